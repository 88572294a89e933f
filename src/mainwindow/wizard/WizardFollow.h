#pragma once
// The follow timers' rules: what the range fields get after a primary frequency was typed.
#include <QString>
#include <optional>

namespace wizardpanel {

// What a follow timer writes into the range fields after a primary frequency was typed:
// a high below the primary becomes primary + offset, a low further below than the offset (or
// empty) becomes primary - offset; light's low is at least "0.1" and its mood slider follows
// the primary's whole part. Sound reads its primary as at least 40 Hz. Texts are not capped
// here (HoldToCap does that when they are written).
struct FollowWrites {
    std::optional<QString> high, low;
    std::optional<int> mood;
};
FollowWrites LightFollow(const QString& primary, const QString& high, const QString& low);
FollowWrites SoundFollow(const QString& primary, const QString& high, const QString& low);

} // namespace wizardpanel
