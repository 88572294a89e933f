// The Editor's value fields and the segment length group on the real window: typing, focus
// bookkeeping, the first-segment lock and which segment the length group shows.
#include "EditorFixture.h"

#include "controls/TimerField.h"
#include "dialogs/TimeDialogs.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

namespace {

// The fixture's session has five segments with differing values, so a store into the wrong one
// shows up. UseDistinct() makes index 2, shown as Segment 3, the current segment and index 3 the
// following one; UseDistinct(1) makes the first segment current and UseDistinct(5) the last, which
// has none following. Field 1 is the frequency, 2 the left pitch, 8 the brightness and 9 the
// volume.
class EditorFields : public EditorTest {
protected:
    // Types into a field as a user does: the field focused and its text selected, then each
    // key pressed and released through the field's own events.
    void TypeInto(fw::TextField* f, const QString& keys)
    {
        // Keyboard focus needs an active window, so the window is activated and waited for before
        // SetFocus. A failed ASSERT leaves only this helper: the calling test runs on and reports
        // its own mismatches as well.
        QWidget* top = static_cast<QWidget*>(&w());
        top->show();
        top->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(top));
        f->SetFocus();
        // Lets the focus change and its handlers finish before the text is selected, so that the
        // first key replaces the old text instead of adding to it.
        QApplication::processEvents();
        ASSERT_TRUE(f->HasFocus());
        f->LineEdit()->selectAll();
        for (QChar k : keys)
            QTest::keyClick(f->LineEdit(), k.toLatin1());
    }
};

} // namespace

TEST_F(EditorFields, TypedDecimalsReachTheSegment)
{
    UseDistinct();
    TypeInto(w().txtORL(1), "0.5");
    EXPECT_EQ(w().txtORL(1)->Text(), "0.5");
    EXPECT_EQ(Globals::sess->seg(2)->Frequency(), 0.5);
    // The keys arrive one at a time, so the field holds 1, then 15, then 150. Only the last is
    // over the percent limit and is cut to 100, and the segment has to end with that limited
    // value, not the typed one.
    TypeInto(w().txtORL(8), "150");
    EXPECT_EQ(w().txtORL(8)->Text(), "100");
    EXPECT_EQ(Globals::sess->seg(2)->Brightness(), 100);
    // The minus and "!" never reach a field.
    TypeInto(w().txtORL(9), "-4!");
    EXPECT_EQ(w().txtORL(9)->Text(), "4");
    EXPECT_EQ(Globals::sess->seg(2)->Volume(), 4);
    EXPECT_TRUE(Globals::Changed);
    EXPECT_FALSE(Globals::sess->isDefault);
    EXPECT_TRUE(w().GridNeedsRefresh);
}

TEST_F(EditorFields, FollowingFieldsWriteTheFollowingSegmentOnly)
{
    UseDistinct();
    TypeInto(w().txtORLNext(2), "300");
    EXPECT_EQ(Globals::sess->seg(3)->PitchLeft(), 300);
    EXPECT_EQ(Globals::sess->seg(2)->PitchLeft(), 130);
    // With the last segment current there is nothing for the following fields to write to. Text
    // set directly and a key release both have to leave the stored values and the Changed flag as
    // they were.
    UseDistinct(5);
    const QList<Values> before = AllValues();
    FormEvent e;
    w().txtORLNext(2)->SetText("300");
    w().txtORLNext_KeyUp(w().txtORLNext(2), e);
    EXPECT_EQ(AllValues(), before);
    EXPECT_FALSE(Globals::Changed);
}

TEST_F(EditorFields, FieldShowsItsFormatWhileTheTextStaysAsTyped)
{
    UseDistinct();
    // Text() and ShownText() are kept apart because a decimal is typed in steps. If "12." were
    // itself turned into "12.00", the next digit would land behind the zeros and 12.5 could not be
    // typed.
    w().txtORL(1)->SetText("12.");
    EXPECT_EQ(w().txtORL(1)->Text(), "12.");
    EXPECT_EQ(w().txtORL(1)->ShownText(), "12.00");
    w().txtORL(8)->SetText("5");
    EXPECT_EQ(w().txtORL(8)->ShownText(), "5");
}

TEST_F(EditorFields, EditWithoutAKeyReleaseIsStored)
{
    UseDistinct();
    fw::Clipboard::SetText("33");
    QLineEdit* edit = w().txtORL(8)->LineEdit();
    // Selecting first makes the paste replace the old text. The store then has to come from the
    // text change itself, since neither a key handler nor a lost focus takes part here.
    edit->selectAll();
    edit->paste();   // the field's own edit menu does this; no key is released
    EXPECT_EQ(w().txtORL(8)->Text(), "33");
    EXPECT_EQ(Globals::sess->seg(2)->Brightness(), 33);
    EXPECT_TRUE(Globals::Changed);
}

TEST_F(EditorFields, RangeLabelAndBinauralButtonFollowTheFrequency)
{
    UseDistinct();
    Aim(false);
    // 26 is the last frequency that leaves the binaural button enabled; 26.01 turns it off. The
    // label has its own limits: both values lie in the Gamma band, which starts at 24.01, so it
    // does not change between them.
    w().txtORL(1)->SetText("26");
    EXPECT_TRUE(w().bvlBinaural()->Enabled());
    EXPECT_EQ(w().lblEdFreq()->Text(), "Frequency value in Gamma Range");
    w().txtORL(1)->SetText("26.01");
    EXPECT_FALSE(w().bvlBinaural()->Enabled());
    // Theta, Alpha and Beta do not meet exactly: Alpha ends at 13 and Beta starts at 13.1, so
    // RangeLabel gives no text for 13.05 and the previous one stays.
    w().txtORL(1)->SetText("13.05");   // in a gap: the label keeps its text
    EXPECT_EQ(w().lblEdFreq()->Text(), "Frequency value in Gamma Range");
    w().txtORLNext(1)->SetText("3");
    EXPECT_EQ(w().lblEdFreqNext()->Text(), "Frequency value in Delta Range");
}

TEST_F(EditorFields, FocusChoosesTheTargetAndShowsTheSegment)
{
    UseDistinct();
    FormEvent e;
    // The handlers are called directly, so this part does not depend on real window focus. Focus
    // in a following field moves the target flags to that segment, and the light radios are set
    // from its phase.
    w().txtORLNext_GotFocus(w().txtORLNext(4), e);
    EXPECT_EQ(w().lblTooltip()->Text(), "Editing Segment 4");
    EXPECT_FALSE(w().curSegValSel);
    EXPECT_TRUE(w().nextSegValSel);
    EXPECT_EQ(Globals::curValue, 40);
    EXPECT_TRUE(w().rdLightCustom()->Value());   // segment 4's light phase is 40
    w().txtORLNext_LostFocus(w().txtORLNext(4), e);
    EXPECT_EQ(w().lblTooltip()->Text(), "");
    EXPECT_FALSE(Globals::Changed);

    // A phase of 50 selects the alternating radio. The focused field below is a pitch field, which
    // shows that the radios follow the segment's light phase whichever of its fields has the
    // focus.
    Globals::sess->seg(2)->SetPhaseLight(50);
    w().txtORL_GotFocus(w().txtORL(2), e);
    EXPECT_EQ(w().lblTooltip()->Text(), "Editing Segment 3");
    EXPECT_TRUE(w().curSegValSel);
    EXPECT_TRUE(w().rdLightAlt()->Value());
    // A changed value marks the document when the field is left.
    w().txtORL(2)->SetText("200");
    w().txtORL_LostFocus(w().txtORL(2), e);
    EXPECT_TRUE(Globals::Changed);

    UseDistinct(5);
    // A known text goes in first, so the check below sees what the handler does to the tooltip and
    // not something left from the steps above.
    w().lblTooltip()->SetText("x");
    w().txtORLNext_GotFocus(w().txtORLNext(1), e);
    EXPECT_EQ(w().lblTooltip()->Text(), "");
}

TEST_F(EditorFields, RealFocusSurvivesTheGroupMenu)
{
    UseDistinct();
    QWidget* top = static_cast<QWidget*>(&w());
    top->show();
    top->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(top));
    w().txtORL(2)->SetFocus();
    QApplication::processEvents();
    ASSERT_TRUE(w().txtORL(2)->HasFocus());
    EXPECT_TRUE(w().curSegValSel);
    EXPECT_EQ(w().lblTooltip()->Text(), "Editing Segment 3");
    // The choice is queued before the event is sent, because the menu is opened and answered while
    // sendEvent runs. The volume of 0 proves that the choice was carried out; the focus checks
    // after it would mean little if no menu had opened.
    fw::MenuScript::PushChoice("Fade Volume");
    QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(5, 5), w().grpSoundCur()->Widget()->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(w().grpSoundCur()->Widget(), &menu);
    EXPECT_EQ(Globals::sess->seg(2)->Volume(), 0);
    EXPECT_TRUE(w().txtORL(2)->HasFocus());
    EXPECT_EQ(w().lblTooltip()->Text(), "Editing Segment 3");
}

TEST_F(EditorFields, TypingFortyFiveIntoTheSeconds)
{
    UseDistinct();
    TypeInto(w().txtSegTime(1), "45");
    EXPECT_EQ(w().txtSegTime(1)->Text(), "45");
    EXPECT_EQ(Globals::sess->seg(2)->SegmentTime(), 45);
    EXPECT_TRUE(Globals::Changed);
    // A typed value the fields cannot show as typed stays as typed while the field is typed
    // into, and is shown as stored once it is left.
    TypeInto(w().txtSegTime(1), "75");
    // 75 seconds are stored as typed and not carried into the minutes yet. Rewriting the field to
    // 15 in the middle of typing would change the text under the user's cursor.
    EXPECT_EQ(Length(), (QStringList{"00", "75", "0"}));
    EXPECT_EQ(Globals::sess->seg(2)->SegmentTime(), 75);
    // Leaving a field pads it.
    TypeInto(w().txtSegTime(0), "2");
    // Moving the focus to the minutes first turned the display of 75 seconds into 01:15. The typed
    // 2 then replaces the 01, which gives 2 * 60 + 15 = 135 seconds and not 2 * 60 + 75 = 195.
    EXPECT_EQ(Length(), (QStringList{"2", "15", "0"}));
    FormEvent e;
    w().txtSegTime_LostFocus(w().txtSegTime(0), e);
    EXPECT_EQ(w().txtSegTime(0)->Text(), "02");
    EXPECT_EQ(Globals::sess->seg(2)->SegmentTime(), 135);
}

TEST_F(EditorFields, LengthArrowsStoreWithinTheModelsLimit)
{
    struct Case { double start; const char* arrow; bool up; double stored; const char* shown; };
    // The limit of 600 seconds comes from the store, not from the step: one minute up from 9:30
    // gives the texts 10:30, or 630 seconds, which are then held to 600 and shown as 10:00.0.
    // Tenths stop at 0 and 9 without a carry, so 30.9 stays 30.9.
    const Case cases[] = {
        {599, "secs", true, 600, "10:00.0"},  {600, "secs", true, 600, "10:00.0"},
        {570, "mins", true, 600, "10:00.0"},  {60, "secs", false, 59, "00:59.0"},
        {0, "secs", false, 0, "00:00.0"},     {30.9, "tenths", true, 30.9, "00:30.9"},
        {30, "tenths", true, 30.1, "00:30.1"}, {30, "tenths", false, 30, "00:30.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.arrow) + " " + std::to_string(c.start));
        UseDistinct();
        Globals::sess->seg(2)->SetSegmentTime(c.start);
        Globals::sess->seg(2)->CalcSegTime();
        FormEvent e;
        const QString a = c.arrow;
        if (a == "secs")
            c.up ? w().LengthArrow_Up(w().arrowSecs(), e) : w().LengthArrow_Down(w().arrowSecs(), e);
        else if (a == "mins")
            c.up ? w().LengthArrow_Up(w().arrowMins(), e) : w().LengthArrow_Down(w().arrowMins(), e);
        else
            c.up ? w().LengthArrow_Up(w().arrowTenths(), e) : w().LengthArrow_Down(w().arrowTenths(), e);
        EXPECT_NEAR(Globals::sess->seg(2)->SegmentTime(), c.stored, 1e-9);
        const QStringList l = Length();
        EXPECT_EQ(l[0] + ":" + l[1] + "." + l[2], c.shown);
        // The flag is expected for each case, even where the length does not move, as with one
        // second up from 600.
        EXPECT_TRUE(Globals::Changed);
    }
}

TEST_F(EditorFields, FirstSegmentKeepsItsZeroLength)
{
    UseDistinct(1);
    const QList<Values> before = AllValues();
    FormEvent e;
    // Each way into the length is tried in turn: key, mouse, text set directly, arrow and preset.
    // Setting the text goes past the key handler, so refusing keys alone would not keep the zero;
    // the code that stores has to hold it too.
    e.key = "5";
    EXPECT_TRUE(w().txtSegTime_KeyDown(w().txtSegTime(1), e));
    EXPECT_TRUE(w().txtSegTime_MouseDown(w().txtSegTime(1), e));
    w().txtSegTime(1)->SetText("5");
    w().txtSegTime_KeyUp(w().txtSegTime(1), e);
    w().LengthArrow_Up(w().arrowSecs(), e);
    w().bvlTimePreset()->SetProperty("MenuValue", 5);
    w().bvlTimePreset_Action(w().bvlTimePreset(), e);
    EXPECT_EQ(AllValues(), before);
    EXPECT_FALSE(Globals::Changed);
    w().cnvSegTime_MouseEnter(w().cnvSegTime(), e);
    EXPECT_EQ(w().lblTooltip()->Text(), "First segment needs a time of 0 secs.");
    w().cnvSegTime_MouseExit(w().cnvSegTime(), e);
    EXPECT_EQ(w().lblTooltip()->Text(), "");
    // The hidden length field of the first segment reads 0 whatever is set.
    w().txtORL(0)->SetText("45");
    EXPECT_EQ(w().txtORL(0)->Text(), "0");
}

TEST_F(EditorFields, TotalLengthClickOpensTheExactTimeWindowWithTheTotal)
{
    UseDistinct();
    // The total is worked out before it is read, so the window's text is compared with a current
    // value: 0 + 20 + 30 + 40 + 50 = 140 seconds.
    Globals::sess->CalcTotalTime(false);
    const double total = Globals::sess->TotalTime();
    FormEvent e;
    EXPECT_FALSE(w().txtPos_MouseDown(w().txtPos(0), e));
    ExactTime* d = Globals::wExacttime;
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(d->txtSessTime()->Text(), segtools::ClockText(total));
    EXPECT_EQ(d->txtSessTime()->Text(), w().txtPos(0)->Text());
    EXPECT_NE(d->KeyTimer1()->Mode(), 0);   // the delayed apply is armed
    // OK at once uses the time the field shows: the four segments after the first share it.
    d->btnTimeOK()->Push();
    // OK does not wait for the timer armed above. The 140 seconds are split evenly over indices 1
    // to 4, 35 each; index 0 is left out of the split because the first segment keeps a length of
    // 0.
    for (int i = 1; i < 5; ++i)
        EXPECT_DOUBLE_EQ(Globals::sess->seg(i)->SegmentTime(), total / 4) << i;
    EXPECT_EQ(Globals::wExacttime, nullptr);
    EXPECT_TRUE(Globals::Changed);

    // Two segments or fewer: nothing opens.
    UseSession(2);
    EXPECT_FALSE(w().txtPos_MouseDown(w().txtPos(0), e));
    EXPECT_EQ(Globals::wExacttime, nullptr);
}

TEST_F(EditorFields, TimePresetsSetTheCurrentSegment)
{
    UseDistinct();
    FormEvent e;
    // The action takes the chosen entry from MenuValue, so the property has to be set before the
    // action is called. Entry 4 stands for 90 seconds, shown as 01:30.
    w().bvlTimePreset()->SetProperty("MenuValue", 4);
    w().bvlTimePreset_Action(w().bvlTimePreset(), e);
    EXPECT_EQ(Globals::sess->seg(2)->SegmentTime(), 90);
    EXPECT_EQ(Length(), (QStringList{"01", "30", "0"}));
    EXPECT_EQ(Text("txtPos", 0), "00:03:20.0");   // 0 + 20 + 90 + 40 + 50
    EXPECT_TRUE(Globals::Changed);
}

TEST_F(EditorFields, LengthGroupShowsTheCurrentSegmentOnTheEditorPage)
{
    UseDistinct();
    // The current segment lasts 30 seconds and the following one 40, so the texts alone tell which
    // of them the group shows, before and after the page is chosen.
    EXPECT_EQ(Length(), (QStringList{"00", "30", "0"}));
    FormEvent e;
    w().bvlEditor_Action(w().bvlEditor(), e);
    EXPECT_EQ(Length(), (QStringList{"00", "30", "0"}));
    // A store from the group goes to the segment it shows.
    w().LengthArrow_Up(w().arrowSecs(), e);
    EXPECT_EQ(Globals::sess->seg(2)->SegmentTime(), 31);
    EXPECT_EQ(Globals::sess->seg(3)->SegmentTime(), 40);
}

TEST_F(EditorFields, TapSeriesOnAFakeClockFillsTheFrequencyField)
{
    UseDistinct();
    Aim(false);
    double now = 0;
    // The lambda reads the local variable by reference, so each assignment in the loop moves the
    // clock. The source counts microseconds, hence the factor of 1000 on the millisecond values.
    fw::SetMicrosecondsSource([&] { return now; });
    FormEvent e;
    for (double ms : {0.0, 480.0, 975.0}) {
        now = ms * 1000;
        w().bvlTapTempo_Action(w().bvlTapTempo(), e);
    }
    // Two beats in 975 ms make 487.5 ms each, and 60000 / 487.5 rounds to a tempo of 123. The
    // field shows a thirtieth of the tempo, 123 / 30 = 4.10.
    EXPECT_EQ(w().txtORL(1)->Text(), "4.10");
    EXPECT_EQ(w().txtORL(1)->BackColor(), QColor(252, 252, 225));
    EXPECT_EQ(w().bvlTapTempo()->Caption(), "123.00");
    EXPECT_TRUE(w().btnTapTempoPlay()->Enabled());
    EXPECT_EQ(Globals::sess->seg(2)->Frequency(), 6);   // until a key release
    // One step up raises the tempo to 124, and 124 / 30 gives 4.13. The arrow works on the tempo
    // here, not on the last digit of the frequency.
    w().UpDownArrows1_Up(w().UpDownArrows1(), e);
    EXPECT_EQ(w().txtORL(1)->Text(), "4.13");
}

TEST_F(EditorFields, TheFollowingUnitLabelToggles)
{
    FormEvent e;
    w().lblFrequencyNextHz()->SetText("Hz");
    w().lblFrequencyNextHz_MouseDown(nullptr, e);
    EXPECT_EQ(w().lblFrequencyNextHz()->Text(), "BPM");
    w().lblFrequencyNextHz_MouseDown(nullptr, e);
    EXPECT_EQ(w().lblFrequencyNextHz()->Text(), "Hz");
}

TEST_F(EditorFields, OpeningAWindowLeavesTheClipboardAlone)
{
    // A complete, valid record is used, so clearing or rewriting the clipboard while the window
    // opens would be noticed.
    fw::Clipboard::SetText("Full Segment,1,2,3,4,5,6,7,8,9");
    auto* other = new NavWindow;
    other->RaiseOpen();
    EXPECT_EQ(fw::Clipboard::Text(), "Full Segment,1,2,3,4,5,6,7,8,9");
    delete other;
    // The global is pointed back at the fixture's window once the second one is deleted, so that
    // later code does not reach a window that no longer exists.
    Globals::wnd = sWindow;
}
