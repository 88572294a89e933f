// The main window's opening place and size from the preferences.
#include "shell/Preferences.h"
#include "mainwindow/lifecycle/WindowGeometry.h"

#include <gtest/gtest.h>

namespace {

// Checks how stored window preferences and three fixed sizes become an opening place and size. The
// preferences are shared static state, so they are reset before and after each test, and a test
// must store its values before it calls Restore().
class OpeningGeometry : public ::testing::Test {
protected:
    void SetUp() override { EasyPrefs::Reset(); }
    void TearDown() override { EasyPrefs::Reset(); }
    lifecycle::Geometry Restore()
    {
        return lifecycle::RestoredGeometry(QSize(1440, 900), QSize(1440, 877), QSize(1024, 667));
    }
};

TEST_F(OpeningGeometry, WithoutPreferencesTheWindowIsCentredAtItsDesignSize)
{
    const lifecycle::Geometry g = Restore();
    EXPECT_EQ(g.left, 208);
    // Centring uses the 900 high first size, not the 877 of the second: (900 - 667) / 2 = 116.5,
    // so either rounding passes.
    EXPECT_TRUE(g.top == 116 || g.top == 117) << g.top;
    EXPECT_EQ(g.width, 1024);
    EXPECT_EQ(g.height, 667);
}

TEST_F(OpeningGeometry, StoredValuesAreHeldToTheScreenAndTheDesignSize)
{
    struct Case { int top, left, width, height; lifecycle::Geometry want; };
    // Sizes below 1024 x 667 are raised one dimension at a time: 800 x 700 gives 1024 x 700.
    // Negative positions are kept.
    const Case cases[] = {
        {10, 20, 800, 700, {10, 20, 1024, 700}},
        {878, 1441, 1200, 600, {0, 0, 1200, 667}},    // beyond the available area
        {877, 1440, 1024, 667, {877, 1440, 1024, 667}}, // equal to it: used as stored
        {-30, -5, 1300, 800, {-30, -5, 1300, 800}},
    };
    // Each pass overwrites all four preferences, so no reset is needed between cases.
    for (const Case& c : cases) {
        EasyPrefs::SetPrefNumber(QStringLiteral("Window Top"), c.top);
        EasyPrefs::SetPrefNumber(QStringLiteral("Window Left"), c.left);
        EasyPrefs::SetPrefNumber(QStringLiteral("Window Width"), c.width);
        EasyPrefs::SetPrefNumber(QStringLiteral("Window Height"), c.height);
        const lifecycle::Geometry g = Restore();
        EXPECT_EQ(g.top, c.want.top) << c.top;
        EXPECT_EQ(g.left, c.want.left) << c.left;
        EXPECT_EQ(g.width, c.want.width) << c.width;
        EXPECT_EQ(g.height, c.want.height) << c.height;
    }
}

} // namespace
