// Going to a segment by the slider and the current segment field, and the segment tools.
#include "NavigationFixture.h"
#include "support/TestSupport.h"

namespace {

// Moves through sessions by the slider and by the typed number, checks that the fields, headings
// and grid rows keep in step with the current segment, then runs the add, insert, delete,
// duplicate and preview tools. The fixture gives segment n the frequency n, so a list of
// frequencies shows which segments are left and in what order. Grid rows and seg() count from 0,
// the slider and curSegNum from 1. The change flag and the dialog records outlast a call, so tests
// reset them where an earlier step could blur the result.
class SegmentNav : public NavigationTest {};

} // namespace

TEST_F(SegmentNav, GoingToFirstMiddleAndLastSegmentUpdatesFieldsAndHeadings)
{
    UseSession(5);
    // arrows tells whether the length arrows are enabled, which they are not on the first segment.
    // nextEnabled does the same for the nine fields of the next segment, which are disabled on the
    // last one.
    struct Case { int v; bool arrows; bool nextEnabled; const char* next; };
    const Case cases[] = {
        {3, true, true, "Next Segment 4"},
        {1, false, true, "Next Segment 2"},
        {5, true, false, "End of Segments"},
    };
    // Starting in the middle makes the arrows go from enabled to disabled and back, so a state
    // that is only ever set one way would be noticed.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.v);
        GoTo(c.v);
        EXPECT_EQ(Globals::sess->curSegNum(), c.v);
        EXPECT_EQ(Globals::sess->curSeg(), Globals::sess->seg(c.v - 1));
        EXPECT_EQ(Text("txtCurSeg"), QString::number(c.v));
        EXPECT_EQ(w().lblEditing()->Text(), QStringLiteral("Current Segment %1").arg(c.v));
        EXPECT_EQ(w().lblEditingNext()->Text(), QString::fromLatin1(c.next));
        EXPECT_EQ(w().arrowMins()->Enabled(), c.arrows);
        EXPECT_EQ(w().arrowSecs()->Enabled(), c.arrows);
        EXPECT_EQ(w().arrowTenths()->Enabled(), c.arrows);
        for (int i = 1; i <= 9; ++i)
            EXPECT_EQ(w().txtORLNext(i)->Enabled(), c.nextEnabled) << i;
    }
}

// The only segment is both first and last, so the rules for both ends apply at once: no arrows and
// no next segment.
TEST_F(SegmentNav, OneSegmentSessionStaysOnSegmentOne)
{
    UseSession(1);
    GoTo(1);
    EXPECT_EQ(Globals::sess->curSegNum(), 1);
    EXPECT_EQ(Text("txtCurSeg"), "1");
    EXPECT_EQ(w().lblEditingNext()->Text(), "End of Segments");
    EXPECT_FALSE(w().arrowMins()->Enabled());
}

TEST_F(SegmentNav, LengthFieldsShowTheCurrentSegmentOnEveryPage)
{
    UseSession(5);
    Globals::sess->seg(2)->SetSegmentTime(75.5);   // segment 3
    Globals::sess->seg(1)->SetSegmentTime(4.1);    // segment 2: its tenth must not be lost
    // The same three segments are visited on the Editor and the Grid page, since both must show
    // the lengths. Segment 5 keeps its own 50 seconds.
    for (int page : {2, 3}) {
        SCOPED_TRACE(page);
        w().TabPanel1()->SetValue(page);
        GoTo(2);
        EXPECT_EQ(Length(), (QStringList{"00", "04", "1"}));
        GoTo(3);
        EXPECT_EQ(Length(), (QStringList{"01", "15", "5"}));
        GoTo(5);
        EXPECT_EQ(Length(), (QStringList{"00", "50", "0"}));
    }
}

TEST_F(SegmentNav, LengthSplitIsExactInTenths)
{
    // Tenths are the risky part, as most of them have no exact binary form: 4.1 - 4 gives
    // 0.0999..., which cut to tenths would be 0 instead of 1. In the same way 599.9 must give 9,
    // 59 and 9.
    struct Case { double t; int m, s, tenths; };
    // Full hours are dropped from the minutes, so 3600.7 gives 0, 0 and 7, and a negative length
    // gives zeros throughout.
    const Case cases[] = {{4.1, 0, 4, 1}, {75.5, 1, 15, 5}, {0.3, 0, 0, 3}, {599.9, 9, 59, 9},
                          {3600.7, 0, 0, 7}, {0, 0, 0, 0}, {-2, 0, 0, 0}};
    for (const Case& c : cases) {
        const navigation::LengthParts p = navigation::SplitLength(c.t);
        EXPECT_EQ(p.minutes, c.m) << c.t;
        EXPECT_EQ(p.seconds, c.s) << c.t;
        EXPECT_EQ(p.tenths, c.tenths) << c.t;
    }
}

TEST_F(SegmentNav, LightPhaseRadioFollowsTheSegmentWithoutChangingIt)
{
    UseSession(4);
    // 50 selects the alternating radio button and 0 the synchronous one; other values, here 25 and
    // 100, fall to the custom one.
    const double phases[] = {50, 0, 25, 100};
    for (int i = 0; i < 4; ++i)
        Globals::sess->seg(i)->SetPhaseLight(phases[i]);
    const char* expected[] = {"rdLightAlt", "rdLightSync", "rdLightCustom", "rdLightCustom"};
    for (int v : {1, 2, 3, 4}) {
        GoTo(v);
        EXPECT_TRUE(w().ControlProperty(QString::fromLatin1(expected[v - 1]), -1, QStringLiteral("Value")).toBool()) << v;
    }
    // Selecting a radio button from code must not write a phase back into the segment, or just
    // visiting segment 3 could replace its 25.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Globals::sess->seg(i)->PhaseLight(), phases[i]);
}

TEST_F(SegmentNav, GraphPageShowsTheCoordinatesLine)
{
    UseSession(4);
    // A marker text: it has to survive GoTo while another page is shown and be replaced once the
    // Graph page is up.
    w().sCoordinates()->SetText(QStringLiteral("untouched"));
    GoTo(2);
    EXPECT_EQ(w().sCoordinates()->Text(), "untouched");
    w().TabPanel1()->SetValue(4);
    GoTo(3);
    EXPECT_EQ(w().sCoordinates()->Text(), "Segment: 3 Frequency: 3hz");
}

TEST_F(SegmentNav, GridFollowsTheSliderOnlyWhileThePointerIsOverIt)
{
    UseSession(6);
    w().lstParams()->SetSelected(0, true);
    GoTo(3);   // by code: the selection stays
    EXPECT_EQ(SelectedRows(), QList<int>{0});

    // Entering the slider is what ties the grid to it: from here on a move to segment 5 selects
    // row 4 and drops row 0. Leaving sets the selection type back and ends the link.
    w().sldSeg_MouseEnter(w().sldSeg(), e);
    EXPECT_EQ(w().lstParams()->SelectionType(), 0);
    GoTo(5);
    EXPECT_EQ(SelectedRows(), QList<int>{4});
    EXPECT_EQ(w().lstSelected, QList<int>{4});
    w().sldSeg_MouseExit(w().sldSeg(), e);
    EXPECT_EQ(w().lstParams()->SelectionType(), 1);
    EXPECT_FALSE(w().MouseInScrollBox);
}

TEST_F(SegmentNav, LeavingTheSliderOnTheEditorPageNamesTheSegment)
{
    UseSession(4);
    GoTo(3);
    w().TabPanel1()->SetValue(3);
    // Another marker: leaving the slider on page 3 keeps it, and only page 2 replaces it with the
    // segment's name.
    w().lblTooltip()->SetText(QStringLiteral("before"));
    w().sldSeg_MouseExit(w().sldSeg(), e);
    EXPECT_EQ(w().lblTooltip()->Text(), "before");
    w().TabPanel1()->SetValue(2);
    w().sldSeg_MouseExit(w().sldSeg(), e);
    EXPECT_EQ(w().lblTooltip()->Text(), "Editing Segment 3");
}

TEST_F(SegmentNav, TypedNumberJumpsWithinBoundsAndIgnoresTheRest)
{
    UseSession(12);
    // A row selected beforehand shows that a jump by number clears the grid selection.
    w().lstParams()->SetSelected(5, true);
    w().txtCurSeg()->SetText(QStringLiteral("1"));
    w().txtCurSeg_KeyUp(w().txtCurSeg(), e);
    EXPECT_EQ(Globals::sess->curSegNum(), 1);
    EXPECT_TRUE(SelectedRows().isEmpty());
    w().txtCurSeg()->SetText(QStringLiteral("12"));
    w().txtCurSeg_KeyUp(w().txtCurSeg(), e);
    EXPECT_EQ(w().sldSeg()->Value(), 12);
    EXPECT_EQ(Globals::sess->curSegNum(), 12);

    // 13 is one past the last segment and 0 one before the first; the others are empty, negative,
    // not a number or in exponent form. The slider and current segment stay at 12, and the field
    // keeps what was typed.
    for (const char* bad : {"13", "0", "", "-3", "abc", "1e9"}) {
        SCOPED_TRACE(bad);
        w().txtCurSeg()->SetText(QString::fromLatin1(bad));
        w().txtCurSeg_KeyUp(w().txtCurSeg(), e);
        EXPECT_EQ(Globals::sess->curSegNum(), 12);
        EXPECT_EQ(w().sldSeg()->Value(), 12);
        EXPECT_EQ(Text("txtCurSeg"), QString::fromLatin1(bad));
    }
    // Moving on restores the current number.
    ASSERT_TRUE(w().txtCurSeg()->OnLostFocus);
    w().txtCurSeg()->OnLostFocus();
    // The field still held the last refused entry, so the 12 can only come from the focus handler.
    EXPECT_EQ(Text("txtCurSeg"), "12");
}

TEST_F(SegmentNav, AddAppendsADefaultSegmentAndShowsTheGrid)
{
    UseSession(3);
    // Starts on the Editor page so that the switch to the grid is a visible effect of the button.
    w().TabPanel1()->SetValue(2);
    w().btnAddSeg_Action(w().btnAddSeg(), e);
    EXPECT_EQ(Globals::sess->numSegs(), 4);
    EXPECT_EQ(Globals::sess->curSegNum(), 4);
    EXPECT_EQ(w().sldSeg()->Value(), 4);
    EXPECT_EQ(w().TabPanel1()->Value(), 3);
    EXPECT_EQ(PressedTab(), 3);
    EXPECT_TRUE(Globals::Changed);
    EXPECT_TRUE(w().btnDelete()->Enabled());
    EXPECT_TRUE(w().arrowMins()->Enabled());
    EXPECT_EQ(w().lstParams()->ListCount(), 4);
}

TEST_F(SegmentNav, InsertPlacesADefaultSegmentAfterTheCurrentOne)
{
    UseSession(6);
    // With segment 4 current, the new one becomes number 5, and the old segment 5 is then found at
    // index 5, as number 6.
    GoTo(4);
    w().btnInsert_Action(w().btnInsert(), e);
    EXPECT_EQ(Globals::sess->numSegs(), 7);
    EXPECT_EQ(Globals::sess->curSegNum(), 5);
    EXPECT_EQ(Globals::sess->seg(5)->Frequency(), 5);   // the old segment 5 moved to 6
    EXPECT_EQ(w().TabPanel1()->Value(), 3);
    EXPECT_TRUE(Globals::Changed);
}

TEST_F(SegmentNav, DeleteAsksFirstAndActsOnTheChosenRun)
{
    const QString kAsk = "Are you sure you want to delete selected segments?";
    const QString kGap = "The selected rows must follow one another. Please check your selection.";
    // rows are the grid rows to select, answer is the reply to the question (6 for Yes, 7 for No),
    // left the frequencies that remain, acts whether anything is deleted, and last the final
    // message.
    struct Case { QList<int> rows; int answer; QList<double> left; bool acts; QString last; };
    const Case cases[] = {
        {{}, 7, {1, 2, 3, 4, 5, 6}, false, kAsk},   // No: nothing
        {{}, 6, {1, 3, 4, 5, 6}, true, kAsk},       // no row selected: the current segment (2)
        {{0}, 6, {1, 3, 4, 5, 6}, true, kAsk},      // one row: still the current segment (2)
        {{2, 3, 4}, 6, {1, 2, 6}, true, kAsk},      // rows 3 to 5
        {{1, 4}, 6, {1, 2, 3, 4, 5, 6}, false, kGap},   // a gap: refused, nothing changes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows.size());
        UseSession(6);
        GoTo(2);
        // Clears whatever selection the set-up left, so that exactly the rows of the case are
        // selected.
        Globals::ListBoxSelectNone();
        for (int r : c.rows)
            w().lstParams()->SetSelected(r, true);
        // Reset after the set-up, so that only the button can set it again.
        Globals::Changed = false;
        w().TabPanel1()->SetValue(2);
        fw::DialogScript::PushMsgBoxResult(c.answer);
        w().btnDelete_Action(w().btnDelete(), e);
        EXPECT_EQ(fw::DialogScript::LastText(), c.last);
        // Rows 2 to 4 are segments 3 to 5, so frequencies 1, 2 and 6 remain.
        QList<double> left;
        for (const SegmentPtr& s : Globals::sess->segs)
            left << s->Frequency();
        EXPECT_EQ(left, c.left);
        EXPECT_EQ(Globals::Changed, c.acts);
        EXPECT_EQ(w().TabPanel1()->Value(), c.acts ? 3 : 2);
        EXPECT_EQ(w().lstParams()->ListCount(), int(left.size()));
    }
}

// Unlike a selection with a gap, which leaves the flag and the page alone, this refusal still sets
// the change flag and moves on to the grid.
TEST_F(SegmentNav, DeletingEverySegmentIsRefusedButStillMarksTheDocument)
{
    UseSession(3);
    for (int r = 0; r < 3; ++r)
        w().lstParams()->SetSelected(r, true);
    fw::DialogScript::PushMsgBoxResult(6);
    w().btnDelete_Action(w().btnDelete(), e);
    EXPECT_EQ(Globals::sess->numSegs(), 3);
    EXPECT_TRUE(Globals::Changed);
    EXPECT_EQ(w().TabPanel1()->Value(), 3);
}

TEST_F(SegmentNav, DuplicateCopiesTheRunRightAfterIt)
{
    UseSession(4);
    GoTo(2);
    Globals::ListBoxSelectNone();
    // Rows 1 and 2 are segments 2 and 3. Their copies go in behind segment 3 as a block, which
    // gives 1, 2, 3, 2, 3, 4.
    w().lstParams()->SetSelected(1, true);
    w().lstParams()->SetSelected(2, true);
    w().btnDupe_Action(w().btnDupe(), e);
    QList<double> freqs;
    for (const SegmentPtr& s : Globals::sess->segs)
        freqs << s->Frequency();
    EXPECT_EQ(freqs, (QList<double>{1, 2, 3, 2, 3, 4}));
    EXPECT_TRUE(Globals::Changed);
    EXPECT_TRUE(w().btnDelete()->Enabled());
    EXPECT_EQ(w().TabPanel1()->Value(), 3);

    // Rows 2 and 4 with a gap between them: refused, nothing copied.
    UseSession(4);
    Globals::ListBoxSelectNone();
    w().lstParams()->SetSelected(1, true);
    w().lstParams()->SetSelected(3, true);
    // The first half set the flag, so it is cleared before checking that a refusal leaves it
    // alone.
    Globals::Changed = false;
    w().TabPanel1()->SetValue(2);
    w().btnDupe_Action(w().btnDupe(), e);
    EXPECT_EQ(Globals::sess->numSegs(), 4);
    EXPECT_EQ(fw::DialogScript::LastText(),
              "The selected rows must follow one another. Please check your selection.");
    EXPECT_FALSE(Globals::Changed);
    EXPECT_EQ(w().TabPanel1()->Value(), 2);
}

TEST_F(SegmentNav, StopBeforeAnyPreviewDoesNothingAndPreviewComesBack)
{
    UseSession(3);
    w().btnPreviewStop_Action(w().btnPreviewStop(), e);
    EXPECT_TRUE(fw::DialogScript::Records().isEmpty());
    EXPECT_TRUE(w().btnPreview()->Enabled());
    w().btnPreview_Action(w().btnPreview(), e);
    EXPECT_FALSE(w().btnPreview()->Enabled());
    w().btnPreviewStop_Action(w().btnPreviewStop(), e);
    // The preview thread may still be running when the stop handler returns, so the test polls
    // until it has ended and the button is enabled again.
    EXPECT_TRUE(testsupport::waitUntil([&] {
        return !w().ASPreviewThread()->IsRunning() && w().btnPreview()->Enabled();
    }, 10000));
}

TEST_F(SegmentNav, HoverTextsGoOnlyToAnOpenHelpWindow)
{
    UseSession(3);
    w().Hover_MouseEnter(w().btnAddSeg(), e);
    EXPECT_TRUE(help.isEmpty());
    OpenHelp();
    w().Hover_MouseEnter(w().btnAddSeg(), e);
    w().Hover_MouseEnter(w().txtTotalSeg(), e);
    w().Hover_MouseEnter(w().btnPreview(), e);
    // Hovering over Preview changes the grid's selection type, just as entering the slider does,
    // and leaving has to set it back.
    EXPECT_EQ(w().lstParams()->SelectionType(), 0);
    w().Hover_MouseExit(w().btnPreview(), e);
    EXPECT_EQ(w().lstParams()->SelectionType(), 1);
    // Three texts for three enters: the first hover came before the help window was open, and the
    // exit adds nothing.
    ASSERT_EQ(help.size(), 3);
    EXPECT_EQ(help[0], "Adds a new segment at the end of the current session.");
    EXPECT_EQ(help[1], "The total number of segments in the session.");
    EXPECT_TRUE(help[2].startsWith("Previews the current segment"));
    EXPECT_EQ(w().btnAddSeg()->MouseCursor(), fw::Cursor::Finger);
}

TEST_F(SegmentNav, RefusedAdditionsAtTheLimitLeaveTheDocumentUnchanged)
{
    // 255 segments is the limit, so one more must be refused.
    UseSession(255);
    GoTo(3);
    // Kept to prove that a refusal does not alter the window title either.
    const QString title = w().Title();
    // The four ways to add a segment, two menu items and two buttons, must all be stopped by the
    // same limit with the same message.
    struct Case { const char* name; std::function<void()> run; } cases[] = {
        {"Add menu", [&] { w().HandleMenuItem(QStringLiteral("AddSegment")); }},
        {"Jump menu", [&] { w().HandleMenuItem(QStringLiteral("AddJumpSegment")); }},
        {"Add button", [&] { w().btnAddSeg_Action(w().btnAddSeg(), e); }},
        {"Insert button", [&] { w().btnInsert_Action(w().btnInsert(), e); }},
    };
    for (const Case& c : cases) {
        Globals::Changed = false;
        // Without clearing, the message of the previous case would satisfy the check for this one.
        fw::DialogScript::ClearRecords();
        c.run();
        EXPECT_EQ(Globals::sess->numSegs(), 255) << c.name;
        EXPECT_EQ(fw::DialogScript::LastText(), "A session can hold at most 255 segments.") << c.name;
        EXPECT_FALSE(Globals::Changed) << c.name;
        EXPECT_EQ(w().Title(), title) << c.name;
    }
}
