// The keyboard's state as handlers read it, and the application's one tooltip.
#include "framework_core/System.h"
#include "framework_ui/Tooltip.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>
#include <QtTest/QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

// A widget that runs a check while it handles each key or press.
class Probe : public QWidget {
public:
    // Either handler may stay unset; the event is then swallowed without a check.
    std::function<void()> onKey, onPress;
protected:
    void keyPressEvent(QKeyEvent*) override { if (onKey) onKey(); }
    void mousePressEvent(QMouseEvent*) override { if (onPress) onPress(); }
};

class KeyboardState : public ::testing::Test {
protected:
    // The keyboard state is shared by the whole process, so it is cleared before and after each
    // test. Watching starts after the reset.
    void SetUp() override { fw::Keyboard::Reset(); fw::Keyboard::WatchKeys(); }
    void TearDown() override { fw::Keyboard::Reset(); }
};

TEST_F(KeyboardState, ArrowKeysAreDownFromPressToRelease)
{
    Probe p;
    p.show();
    // The state is copied inside the handler, which shows that a key already counts as down while
    // its own press is being handled.
    struct Seen { bool right = false, left = false, up = false; } seen;
    p.onKey = [&] {
        seen.right = fw::Keyboard::AsyncKeyDown(fw::Keyboard::KeyRight);
        seen.left = fw::Keyboard::AsyncKeyDown(fw::Keyboard::KeyLeft);
        seen.up = fw::Keyboard::AsyncKeyDown(fw::Keyboard::KeyUp);
    };
    QTest::keyPress(&p, Qt::Key_Right);
    EXPECT_TRUE(seen.right);
    EXPECT_FALSE(seen.left);
    EXPECT_FALSE(seen.up);
    // The key stays down after the handler has returned, until the release arrives.
    EXPECT_TRUE(fw::Keyboard::AsyncKeyDown(fw::Keyboard::KeyRight));
    QTest::keyRelease(&p, Qt::Key_Right);
    EXPECT_FALSE(fw::Keyboard::AsyncKeyDown(fw::Keyboard::KeyRight));

    // A click is a press and a release: the handler sees the key down, and the check after it sees
    // it up again.
    QTest::keyClick(&p, Qt::Key_Up);
    EXPECT_TRUE(seen.up);
    EXPECT_FALSE(fw::Keyboard::AsyncKeyDown(fw::Keyboard::KeyUp));
    // A code that is no arrow key is never down.
    EXPECT_FALSE(fw::Keyboard::AsyncKeyDown(36));
}

TEST_F(KeyboardState, ModifiersAreThoseOfTheEventBeingHandled)
{
    // The display's own state has no key down (offscreen); the event carries Control and Alt.
    Probe p;
    p.show();
    // Each flag starts at the opposite of what is expected, so the checks fail if the handler
    // never runs.
    bool control = false, alt = false, shift = true;
    p.onPress = [&] {
        control = fw::Keyboard::AsyncControlKey();
        alt = fw::Keyboard::AsyncAltKey();
        shift = fw::Keyboard::AsyncShiftKey();
    };
    QTest::mousePress(&p, Qt::LeftButton, Qt::ControlModifier | Qt::AltModifier, QPoint(5, 5));
    QTest::mouseRelease(&p, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_TRUE(control);
    EXPECT_TRUE(alt);
    EXPECT_FALSE(shift);

    p.onKey = [&] { control = fw::Keyboard::AsyncControlKey(); };
    // control is still true from the mouse press, so a false here proves that the earlier event's
    // modifiers are gone.
    QTest::keyClick(&p, Qt::Key_A, Qt::NoModifier);
    EXPECT_FALSE(control);
    QTest::keyClick(&p, Qt::Key_A, Qt::ControlModifier);
    EXPECT_TRUE(control);
}

TEST_F(KeyboardState, TestsSetTheKeysAndResetReturnsToTheSystem)
{
    fw::Keyboard::SetKeyDown(fw::Keyboard::KeyDown, true);
    // Shift is left set until the end, which gives Reset something to undo.
    fw::Keyboard::SetShiftKey(true);
    EXPECT_TRUE(fw::Keyboard::AsyncKeyDown(fw::Keyboard::KeyDown));
    EXPECT_TRUE(fw::Keyboard::AsyncShiftKey());
    fw::Keyboard::SetKeyDown(fw::Keyboard::KeyDown, false);
    EXPECT_FALSE(fw::Keyboard::AsyncKeyDown(fw::Keyboard::KeyDown));
    fw::Keyboard::Reset();
    EXPECT_FALSE(fw::Keyboard::AsyncKeyDown(fw::Keyboard::KeyDown));
    EXPECT_FALSE(fw::Keyboard::AsyncShiftKey());
}

TEST(Tooltip, ShowReplacesAndHideClearsTheShownText)
{
    // There is one tooltip for the application, so one left over from before is cleared first.
    fw::Tooltip::Hide();
    EXPECT_TRUE(fw::Tooltip::Text().isEmpty());
    fw::Tooltip::Show(QStringLiteral("Segment: 1 Volume: 80%"), 100, 120);
    EXPECT_EQ(fw::Tooltip::Text(), QStringLiteral("Segment: 1 Volume: 80%"));
    EXPECT_EQ(fw::Tooltip::Position(), QPoint(100, 120));
    // Shown without hiding the first: the new text takes its place.
    fw::Tooltip::Show(QStringLiteral("Segment: 2 Volume: 70%"), QPoint(5, 6));
    EXPECT_EQ(fw::Tooltip::Text(), QStringLiteral("Segment: 2 Volume: 70%"));
    EXPECT_TRUE(fw::Tooltip::Visible());
    fw::Tooltip::Hide();
    EXPECT_FALSE(fw::Tooltip::Visible());
    // Something has to be showing, or the empty text would have nothing to hide.
    fw::Tooltip::Show(QStringLiteral("x"), 1, 1);
    fw::Tooltip::Show(QString(), 1, 1);   // an empty text hides
    EXPECT_FALSE(fw::Tooltip::Visible());
}

} // namespace
