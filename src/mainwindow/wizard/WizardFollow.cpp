/*
 * Decides which range texts must move after a primary frequency changed: light and sound share one
 * helper with their own offsets, and an unset member leaves its field as it stands.
 */
#include "mainwindow/wizard/WizardFollow.h"

#include "framework_base/Text.h"
#include "framework_base/WholePart.h"

#include <algorithm>

namespace wizardpanel {

namespace {

FollowWrites Follow(double p, const QString& high, const QString& low, double offset,
                    bool lowFloor)
{
    FollowWrites f;
    if (fw::Val(high) < p)
        f.high = fw::Str(p + offset);
    if (fw::Val(low) < p - offset || low.isEmpty()) {
        // For light, 1.5 - 2 is -0.5, so the low becomes 0.1; a primary of 10 gives 8.
        if (lowFloor && !(p - offset > 0))
            f.low = QStringLiteral("0.1");
        else
            f.low = fw::Str(p - offset);
    }
    return f;
}

} // namespace

FollowWrites LightFollow(const QString& primary, const QString& high, const QString& low)
{
    const double p = fw::Val(primary);
    FollowWrites f = Follow(p, high, low, 2, true);
    f.mood = fw::WholePart32(p);
    return f;
}

FollowWrites SoundFollow(const QString& primary, const QString& high, const QString& low)
{
    return Follow(std::max(fw::Val(primary), 40.0), high, low, 10, false);
}

} // namespace wizardpanel
