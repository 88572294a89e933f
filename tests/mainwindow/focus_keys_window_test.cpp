// Focus and keys on the real main window, with real clicks and key presses: the quick buttons
// leave the focus in the value field, swallowed clicks keep it, Space and the arrows after a
// click, Tab through the value groups, and Ctrl+V into a wizard field.
#include "EditorFixture.h"

#include "framework_core/Clipboard.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

namespace {

class FocusKeys : public EditorTest {
protected:
    void ShowWindow()
    {
        QWidget* top = static_cast<QWidget*>(&w());
        top->show();
        top->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(top));
    }
    void TearDown() override
    {
        if (QWidget* f = QApplication::focusWidget())
            f->clearFocus();
        EditorTest::TearDown();
    }
    static void Click(fw::Control* c)
    {
        ASSERT_TRUE(c->Widget()->isVisible());
        QTest::mouseClick(c->Widget(), Qt::LeftButton, {}, QPoint(6, 6));
        QApplication::processEvents();
    }
    // A key pressed and released where the keyboard is: the focused control, else the window.
    void Press(int key, Qt::KeyboardModifiers mods = {})
    {
        QWidget* to = QApplication::focusWidget();
        if (!to)
            to = static_cast<QWidget*>(&w());
        QTest::keyClick(to, Qt::Key(key), mods);
        QApplication::processEvents();
    }
    void ClickInto(fw::TextField* f)
    {
        Click(f);
        ASSERT_TRUE(f->HasFocus());
    }
};

} // namespace

TEST_F(FocusKeys, OsterPitchActsOnTheFocusedFieldsSegmentAndKeepsTheFocus)
{
    UseDistinct();   // segment 3: 6 Hz, pitches 130 and 135, volume 57
    ShowWindow();
    ClickInto(w().txtORL(1));
    const double oster = Globals::OsterCurve(6, 1);   // the pitch the field's focus keeps
    ASSERT_GT(oster, 0);
    Click(w().bvlOster());
    EXPECT_TRUE(w().txtORL(1)->HasFocus());
    EXPECT_EQ(Globals::sess->seg(2)->PitchLeft(), oster);
    EXPECT_EQ(Globals::sess->seg(2)->PitchRight(), oster);
    EXPECT_EQ(fw::Val(w().txtORL(2)->Text()), fw::Val(w().txtORL(3)->Text()));
    EXPECT_NEAR(fw::Val(w().txtORL(2)->Text()), oster, 0.01);
    // Right then Space used to land on Fade Volume and press it.
    Press(Qt::Key_Right);
    Press(Qt::Key_Space);
    EXPECT_EQ(Globals::sess->seg(2)->Volume(), 57);
    EXPECT_TRUE(w().txtORL(1)->HasFocus());
}

TEST_F(FocusKeys, DoublingTheFrequencyLeavesReturnToTheTintedField)
{
    UseDistinct();
    ShowWindow();
    ClickInto(w().txtORL(1));
    Click(w().bvlPitchX81());   // "2x": 6 Hz shows 12, tinted, the segment keeps 6
    EXPECT_EQ(w().txtORL(1)->Text(), "12");
    EXPECT_NE(w().txtORL(1)->BackColor(), QColor(199, 233, 255));
    EXPECT_EQ(Globals::sess->seg(2)->Frequency(), 6);
    Press(Qt::Key_Return);
    EXPECT_EQ(w().txtORL(1)->BackColor(), QColor(199, 233, 255));
    EXPECT_EQ(Globals::sess->seg(2)->Frequency(), 12);
}

TEST_F(FocusKeys, SpaceAfterAddAddsNothingAndRightStepsNoFurther)
{
    UseDistinct(5);
    ShowWindow();
    w().TabPanel1()->SetValue(3);
    if (QWidget* f = QApplication::focusWidget())
        f->clearFocus();
    Click(w().btnAddSeg());
    EXPECT_EQ(Globals::sess->numSegs(), 6);
    EXPECT_EQ(Globals::sess->curSegNum(), 6);
    Press(Qt::Key_Space);
    Press(Qt::Key_Right);
    Press(Qt::Key_Space);
    EXPECT_EQ(Globals::sess->numSegs(), 6);
    Press(Qt::Key_Left);   // the window's arrow keys still step the segments
    EXPECT_EQ(Globals::sess->curSegNum(), 5);
}

TEST_F(FocusKeys, TheHomePagesEditorButtonLeavesNoFieldToTypeInto)
{
    UseDistinct();
    ShowWindow();
    w().TabPanel1()->SetValue(0);
    if (QWidget* f = QApplication::focusWidget())
        f->clearFocus();
    const QList<Values> before = AllValues();
    Click(w().bvlHomeEdit());
    EXPECT_EQ(w().TabPanel1()->Value(), 2);
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(w().txtSegTime(i)->HasFocus()) << i;
    Press(Qt::Key_5);
    for (int s = 0; s < 5; ++s)
        EXPECT_EQ(Globals::sess->seg(s)->SegmentTime(), before[s][0]) << s;
}

TEST_F(FocusKeys, ClicksTheFieldsSwallowLeaveTheFocusInTheValueField)
{
    UseDistinct();
    ShowWindow();
    ClickInto(w().txtORL(4));
    // The read-only position fields, and the length fields while the first segment is current.
    Click(w().txtSessTime(1));
    EXPECT_TRUE(w().txtORL(4)->HasFocus());
    GoTo(1);
    Click(w().txtSegTime(1));
    EXPECT_TRUE(w().txtORL(4)->HasFocus());
    GoTo(2);
    Click(w().txtSegTime(1));
    EXPECT_TRUE(w().txtSegTime(1)->HasFocus());
}

TEST_F(FocusKeys, TabRunsThroughTheLightGroupsInTheirOrder)
{
    UseDistinct();
    ShowWindow();
    ClickInto(w().txtORL(1));
    const QStringList texts = FieldTexts(false);
    QList<int> order;
    for (int i = 0; i < 3; ++i) {
        Press(Qt::Key_Tab);
        for (int f = 1; f <= 9; ++f)
            if (w().txtORL(f)->HasFocus())
                order << f;
    }
    // Frequency, phase, brightness, depth.
    EXPECT_EQ(order, (QList<int>{4, 8, 6}));
    Press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(w().txtORL(8)->HasFocus());
    // The following segment's light group runs from the depth to the frequency.
    ClickInto(w().txtORLNext(6));
    order.clear();
    for (int i = 0; i < 3; ++i) {
        Press(Qt::Key_Tab);
        for (int f = 1; f <= 9; ++f)
            if (w().txtORLNext(f)->HasFocus())
                order << f;
    }
    EXPECT_EQ(order, (QList<int>{8, 4, 1}));
    // No value was typed on the way.
    EXPECT_EQ(FieldTexts(false), texts);
}

TEST_F(FocusKeys, CtrlKeysInAValueFieldAreTheMenusAndTheFieldsOwn)
{
    UseDistinct();
    ShowWindow();
    ClickInto(w().txtORL(8));   // brightness 67
    fw::Clipboard::SetText("42");
    w().txtORL(8)->SelectAll();
    Press(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(w().txtORL(8)->Text(), "42");
    EXPECT_EQ(Globals::sess->seg(2)->Brightness(), 42);
    // Ctrl+A selects, Ctrl+C copies; neither reaches the filter or changes the segment.
    Press(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(w().txtORL(8)->SelText(), "42");
    Press(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(fw::Clipboard::Text(), "42");
    EXPECT_EQ(Globals::sess->seg(2)->Brightness(), 42);
}

TEST_F(FocusKeys, CtrlVPastesANumberIntoAWizardField)
{
    UseDistinct();
    ShowWindow();
    w().TabPanel1()->SetValue(1);
    fw::TextField* len = w().txtWzFreq();
    ClickInto(len);
    len->SelectAll();
    fw::Clipboard::SetText("45");
    Press(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(len->Text(), "45");
    // The key filter is for keys: a pasted text goes in whole, and the key release that follows
    // holds its number to the field's cap.
    len->SelectAll();
    fw::Clipboard::SetText("1e3");
    Press(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(len->Text(), "65");
}
