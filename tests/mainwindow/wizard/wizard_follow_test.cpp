// The follow timers' rules: what the range fields and the mood slider get after a typed
// primary frequency.
#include "mainwindow/wizard/WizardFollow.h"

#include <gtest/gtest.h>

using namespace wizardpanel;

TEST(WizardFollow, FollowAfterATypedPrimary)
{
    // The arming key release empties both range fields; the last rows have text again.
    const struct {
        bool light;
        const char *primary, *high, *low;
        std::optional<QString> wroteHigh, wroteLow;
        std::optional<int> mood;
    } rows[] = {
        {true, "10", "", "", "12", "8", 10},
        {true, "7.83", "", "", "9.83", "5.83", 7},
        {true, "2.5", "", "", "4.5", "0.5", 2},
        {true, "2", "", "", "4", "0.1", 2},
        {true, "1.5", "", "", "3.5", "0.1", 1},
        {true, "65", "", "", "67", "63", 65},
        {true, "abc", "", "", std::nullopt, "0.1", 0},
        {true, "10", "10", "12", std::nullopt, std::nullopt, 10},   // high at, low above: stay
        {true, "10", "9", "5", "12", "8", 10},                      // both too far: follow
        {true, "10", "20", "8", std::nullopt, std::nullopt, 10},
        {false, "180", "", "", "190", "170", std::nullopt},
        {false, "40", "", "", "50", "30", std::nullopt},
        {false, "20", "", "", "50", "30", std::nullopt},   // read as at least 40
        {false, "655", "", "", "665", "645", std::nullopt},
        {false, "100", "95", "80", "110", "90", std::nullopt},
        {false, "100", "100", "90", std::nullopt, std::nullopt, std::nullopt},
    };
    for (const auto& r : rows) {
        const QString p = QString::fromLatin1(r.primary);
        const FollowWrites f = r.light ? LightFollow(p, r.high, r.low) : SoundFollow(p, r.high, r.low);
        EXPECT_EQ(f.high, r.wroteHigh) << r.primary << " " << r.high << " " << r.low;
        EXPECT_EQ(f.low, r.wroteLow) << r.primary << " " << r.high << " " << r.low;
        EXPECT_EQ(f.mood, r.mood) << r.primary;
    }
}
