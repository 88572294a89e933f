// The kit slider under the pointer: the value under a point, a press on the thumb against a
// press on the track, the drag events of a pointer held still, and the presses that end.
#include "framework_ui/Window.h"
#include "kits/Graffiti.h"

#include "support/TestSupport.h"
#include "support/PropertyRecords.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>

using namespace fw;

namespace {


// A window with the seek bar's slider (141 by 15) that logs its drag and release events.
class SliderPress : public ::testing::Test {
protected:
    void SetUp() override
    {
        s = w.Add<GraffitiSlider>(rec({{"Name", "GraffitiSlider1"}, {"Width", 141}, {"Height", 15},
                                       {"Minimum", 0}, {"Maximum", 300}}));
        s->SetValue(150);
        s->OnThumbDragged = [this] { ++drags; values << s->Value(); };
        s->OnThumbReleased = [this] { ++releases; };
        w.Show();
    }
    void TearDown() override { w.Close(); }

    QWidget* wid() const { return s->Widget(); }
    void Press(int x) { QTest::mousePress(wid(), Qt::LeftButton, {}, QPoint(x, 7)); }
    void Release(int x) { QTest::mouseRelease(wid(), Qt::LeftButton, {}, QPoint(x, 7)); }
    void MoveHeld(int x, int y = 7)
    {
        const QPointF to(x, y);
        QMouseEvent move(QEvent::MouseMove, to, wid()->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(wid(), &move);
    }
    // Waits until the slider has sent more drag events than it had, with no pointer event.
    bool HeldEventsCome(int more)
    {
        const int from = drags;
        return testsupport::waitUntil([&] { return drags >= from + more; }, 10000);
    }

    Window w;
    GraffitiSlider* s = nullptr;
    int drags = 0, releases = 0;
    QList<int> values;
};

} // namespace

TEST(KitsSliderValueAtX, WholePartOfTheShareOfTheWidth)
{
    Window w;
    auto* s = w.Add<GraffitiSlider>(rec({{"Name", "s"}, {"Width", 141}, {"Height", 15},
                                         {"Minimum", 0}, {"Maximum", 300}}));
    struct Case { int min, max, x, value; };
    const std::vector<Case> cases = {
        {0, 300, 70, 148},     // 70 / 141 x 300 = 148.9: the fraction is dropped, not rounded
        {0, 300, 0, 0},
        {0, 300, 1, 2},        // no allowance for the thumb at the left end
        {0, 300, 140, 297},
        {0, 300, 141, 300},
        {0, 300, -30, 0},      // outside: within the range
        {0, 300, 500, 300},
        {0, 60, 137, 58},
        {10, 20, 71, 15},      // from Minimum: 71 / 141 x 10 = 5.03
        {5, 5, 70, 5},         // an empty range
    };
    for (const Case& c : cases) {
        s->SetMinimum(c.min);
        s->SetMaximum(c.max);
        EXPECT_EQ(s->ValueAtX(c.x), c.value) << c.min << ".." << c.max << " at " << c.x;
    }
    // XOfValue is the first x at or past each value, for ranges narrower and wider than the
    // slider.
    for (int max : {60, 141, 300, 1000}) {
        s->SetMinimum(0);
        s->SetMaximum(max);
        for (int v = 0; v <= max; ++v) {
            const int x = s->XOfValue(v);
            ASSERT_GE(s->ValueAtX(x), v) << max << " " << v;
            if (x > 0) {
                ASSERT_LT(s->ValueAtX(x - 1), v) << max << " " << v;
            }
        }
    }
}

TEST_F(SliderPress, APressOnTheThumbGrabsItWithoutMovingIt)
{
    const int thumb = s->ThumbCentre(150);
    Press(thumb + 3);   // off the thumb's centre, still on it
    EXPECT_TRUE(s->IsDragging());
    EXPECT_EQ(s->Value(), 150);
    // Held still, the drag events come all the same, and leave the value where it is.
    ASSERT_TRUE(HeldEventsCome(3));
    EXPECT_EQ(s->Value(), 150);
    // A move sets the value under the pointer.
    MoveHeld(70);
    EXPECT_EQ(s->Value(), 148);
    EXPECT_EQ(values.last(), 148);
    // Off the slider but near it: the drag event comes, the value stays.
    const int before = drags;
    MoveHeld(141 + 10);
    EXPECT_EQ(drags, before + 1);
    EXPECT_EQ(s->Value(), 148);
    // More than 20 pixels away: no drag event at all.
    MoveHeld(141 + 21);
    MoveHeld(60, 7 + 30);
    EXPECT_EQ(drags, before + 1);
    MoveHeld(30);
    EXPECT_EQ(s->Value(), 63);
    Release(30);
    EXPECT_EQ(releases, 1);
    EXPECT_FALSE(s->IsDragging());
    // After the release nothing follows the pointer.
    const int after = drags;
    MoveHeld(100);
    EXPECT_EQ(drags, after);
    EXPECT_EQ(s->Value(), 63);
}

TEST_F(SliderPress, APressOnTheTrackNeverMovesTheSeekBar)
{
    // The seek bar's steps are 0: neither a click nor a long press moves it.
    const int track = s->ThumbCentre(150) - 40;
    Press(track);
    EXPECT_FALSE(s->IsDragging());
    Release(track);
    EXPECT_EQ(s->Value(), 150);
    EXPECT_EQ(drags, 0);       // a click has no drag event
    EXPECT_EQ(releases, 1);    // but its release counts
    // A long press: after its first ten sixtieths of a second the drag events come, held or
    // moved, and the value stays.
    Press(track);
    ASSERT_TRUE(HeldEventsCome(2));
    MoveHeld(10);
    EXPECT_EQ(s->Value(), 150);
    EXPECT_TRUE(std::all_of(values.begin(), values.end(), [](int v) { return v == 150; }));
    Release(10);
    EXPECT_EQ(s->Value(), 150);
    EXPECT_EQ(releases, 2);
}

TEST_F(SliderPress, ATrackPressStepsBySmallChangeAndAClickByLargeChange)
{
    s->SmallChange = 7;
    s->LargeChange = 40;
    struct Case { int value, to, after; };
    // A click steps once by the large change toward the pointer, never past it.
    for (const Case& c : {Case{150, 100, 110}, Case{150, 250, 190}, Case{150, 170, 170}}) {
        s->SetValue(c.value);
        Press(s->XOfValue(c.to));
        Release(s->XOfValue(c.to));
        EXPECT_EQ(s->Value(), c.after) << c.value << " toward " << c.to;
    }
    // Held, it steps by the small change up to the pointer and stays there; its release then
    // adds no large step.
    s->SetValue(150);
    Press(47);   // 47 / 141 x 300 = 100
    ASSERT_TRUE(testsupport::waitUntil([&] { return s->Value() == 100; }, 10000)) << s->Value();
    ASSERT_TRUE(HeldEventsCome(2));
    EXPECT_EQ(s->Value(), 100);
    EXPECT_EQ(values.first(), 143);
    Release(47);
    EXPECT_EQ(s->Value(), 100);
}

TEST_F(SliderPress, APressEndsWhenTheSliderIsDisabledUnderIt)
{
    Press(s->ThumbCentre(150));
    ASSERT_TRUE(s->IsDragging());
    s->SetEnabled(false);
    ASSERT_TRUE(testsupport::waitUntil([&] { return releases == 1; }, 10000));
    EXPECT_FALSE(s->IsDragging());
    const int after = drags;
    Release(s->ThumbCentre(150));
    EXPECT_EQ(releases, 1);
    EXPECT_EQ(drags, after);
}
