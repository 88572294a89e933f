// The changed mark, the frequency summary, page tabs, graph times, locked and selected rows,
// the grid rebuild and the grid's context menu, on small sessions and the main-window double.
#include "globals/Globals.h"
#include "model/Session.h"
#include "platform/framework/core/Dialogs.h"
#include "platform/framework/ui/Menu.h"
#include "support/FakeSessionWindow.h"

#include <gtest/gtest.h>

using namespace Globals;

namespace {

// A list box loses its scroll position when its rows are rebuilt, as the real grid does.
class GridWindow : public FakeSessionWindow {
public:
    // The order matters: the base class rebuilds the rows, then the position drops to 0. Code that
    // restores the scroll position before the rebuild would lose it here, and the tests on
    // scrolling would fail.
    void GridAddSessRows() override
    {
        FakeSessionWindow::GridAddSessRows();
        props[key(QStringLiteral("lstParams"), -1, QStringLiteral("ScrollPosition"))] = 0;
    }
};

// The code under test works on globals: sess, the Changed flag, the lstParamsChkd list of locked
// rows and the window pointer. The fixture brings them to a known state around each test, so no
// test depends on what the one before it left. Tests normally call UseSession first, then Select,
// then the function under test.
class GlobalsGrid : public ::testing::Test {
protected:
    void SetUp() override
    {
        w.title = QStringLiteral("Orvane Basic Session Editor - New Session");
        Changed = false;
        lstParamsChkd.clear();
        // From here on dialogs go to the script, which records them for Messages to read instead
        // of waiting for a user.
        fw::DialogScript::Begin();
    }
    void TearDown() override
    {
        fw::DialogScript::End();
        // The session is global and would outlive the test, so it is released here, along with the
        // locks and the changed flag.
        sess.reset();
        lstParamsChkd.clear();
        Changed = false;
    }

    // A session of segments with these times (other values default), shown in the grid,
    // on the Grid page, with the first segment current.
    void UseSession(const QList<double>& times)
    {
        // The new session's own segments are thrown away, so the rows are exactly the times passed
        // in, one segment for each.
        auto s = std::make_shared<Session>(true);
        s->segs.clear();
        for (double t : times) {
            SegmentPtr seg = s->MakeSegment(false);
            seg->SetSegmentTime(t);
            s->segs.push_back(seg);
        }
        // The segments were pushed straight into the vector, so the count, numbering, current
        // segment and total time have to be brought in line by hand afterwards. Tests that read
        // TotalTime or curSegNum rely on this.
        s->SetNumSegs(int(times.size()));
        s->NumberSegments();
        s->SetCurSegNum(1);
        s->CalcTotalTime(true);
        s->SetSessVals();
        // The session becomes the global one only once it is complete, and before the grid is
        // filled, because the window's fill takes its rows from the session.
        sess = s;
        lstParamsChkd.clear();
        w.FillGridFromSession();
        // The slider counts segments from 1, so its maximum equals the number of segments.
        w.SetControlProperty(QStringLiteral("sldSeg"), -1, QStringLiteral("Maximum"), int(times.size()));
        // Page 3 is the grid page, the same numbering as in the table of tabs in
        // ActiveTabForEveryPage.
        w.SetControlProperty(QStringLiteral("TabPanel1"), -1, QStringLiteral("Value"), 3);
        // Cleared last, so nothing done during the setup counts as a change in the test that
        // follows.
        Changed = false;
    }
    // Replaces the whole selection: rows not listed are deselected. It writes the row flags
    // directly and leaves the window's cached lstSelected alone, so tests that need the cache set
    // it themselves.
    void Select(const QList<int>& rows)
    {
        for (int i = 0; i < w.grid.size(); ++i)
            w.grid[i].selected = rows.contains(i);
    }
    // Reads the flags of the rows and not the cache. The result is ascending because the rows are
    // walked from the top.
    QList<int> Selected() const
    {
        QList<int> r;
        for (int i = 0; i < w.grid.size(); ++i)
            if (w.grid[i].selected)
                r << i;
        return r;
    }
    // Segment times in session order, the short way to check a split or merge. It needs a session:
    // sess must not be null.
    QList<double> Times() const
    {
        QList<double> t;
        for (const auto& s : sess->segs)
            t << s->SegmentTime();
        return t;
    }
    // The texts of the dialogs recorded so far. Loops call ClearRecords before each pass, or the
    // messages of earlier passes would be counted again.
    QStringList Messages() const
    {
        QStringList m;
        for (const auto& r : fw::DialogScript::Records())
            m << r.text;
        return m;
    }
    // A property that was never set also reads as false, since an invalid QVariant converts to
    // false. Expecting false therefore doesn't prove that the value was written.
    bool Prop(const char* control) const
    {
        return w.Prop(QString::fromLatin1(control), QStringLiteral("Value")).toBool();
    }

    // The window must be declared before the scope that refers to it: members are destroyed in
    // reverse order, so the scope ends while the window still exists.
    GridWindow w;
    FakeSessionWindow::Scope scope{ w };
};

} // namespace

// ---- the changed mark ----

TEST_F(GlobalsGrid, ChangedMarkIsOneTrailingStar)
{
    // Title and flag at the start, then the title after marking and after unmarking. In the third
    // row the star inside the name must survive, so only a star at the very end may be cut. In the
    // last row the flag is already on, and the title is left without a star.
    struct Case { const char* title; bool changedBefore; const char* afterSet; const char* afterClear; };
    const Case cases[] = {
        { "Orvane Basic Session Editor - New Session", false,
          "Orvane Basic Session Editor - New Session*", "Orvane Basic Session Editor - New Session" },
        { "Orvane Basic Session Editor - New Session*", false,     // the wizard's own mark
          "Orvane Basic Session Editor - New Session*", "Orvane Basic Session Editor - New Session" },
        { "Orvane Basic Session Editor - my*session", false,        // "*" in the name is kept
          "Orvane Basic Session Editor - my*session*", "Orvane Basic Session Editor - my*session" },
        { "Plain", true, "Plain", "Plain" },                         // already marked: title alone
    };
    for (const auto& c : cases) {
        w.title = QString::fromLatin1(c.title);
        // Set directly so that flag and title can start out of step, which handleChanged would not
        // allow.
        Changed = c.changedBefore;
        handleChanged();
        handleChanged();   // twice: still one mark
        EXPECT_TRUE(Changed);
        EXPECT_EQ(w.title, QString::fromLatin1(c.afterSet)) << c.title;
        removeChanged();
        EXPECT_FALSE(Changed);
        EXPECT_EQ(w.title, QString::fromLatin1(c.afterClear)) << c.title;
        removeChanged();   // no mark left: nothing more is cut
        EXPECT_EQ(w.title, QString::fromLatin1(c.afterClear)) << c.title;
    }
}

TEST_F(GlobalsGrid, ChangedMarkWithoutWindowOnlyKeepsTheFlag)
{
    // Without a window there is no title to mark, but the flag must still follow. The pointer is
    // restored at the end because the fixture's scope set it for the whole test.
    SessionWindowView* keep = wnd;
    wnd = nullptr;
    handleChanged();
    EXPECT_TRUE(Changed);
    removeChanged();
    EXPECT_FALSE(Changed);
    wnd = keep;
}

// ---- frequency summary ----

TEST_F(GlobalsGrid, FrequencySummaryTexts)
{
    // The expected texts for the lowest, average and highest frequency. For 2, 10 and 30 the
    // average is 42 / 3 = 14, shown as 14.00 in the Beta band. Two decimals are kept even for
    // whole numbers, and 0.5 appears as .50 without the leading zero.
    struct Case { QList<double> freqs; const char* lo; const char* avg; const char* hi; };
    const Case cases[] = {
        { { 10 }, "10.00 - Alpha", "10.00 - Alpha", "10.00 - Alpha" },
        { { 2, 10, 30 }, "2.00 - Delta", "14.00 - Beta", "30.00 - Gamma" },
        { { 3, 3, 3.02 }, "3.00 - Delta", "3.01 - Gamma", "3.02 - Theta" },
        { { 3, 3.1 }, "3.00 - Delta", "3.05 - Theta", "3.10 - Theta" },
        { { 0.5 }, ".50 - Delta", ".50 - Delta", ".50 - Delta" },
        { { 7, 13, 25, 25.01 }, "7.00 - Theta", "17.50 - Beta", "25.01 - Gamma" },
    };
    for (const auto& c : cases) {
        // The session gets as many segments as there are frequencies, each of 30 seconds, and the
        // frequencies are then written over the defaults.
        UseSession(QList<double>(c.freqs.size(), 30));
        for (int i = 0; i < c.freqs.size(); ++i)
            sess->segs[size_t(i)]->SetFrequency(c.freqs[i]);
        CalcFreqInfo();
        EXPECT_EQ(w.Text(QStringLiteral("lblLoFreq")), QString::fromLatin1(c.lo));
        EXPECT_EQ(w.Text(QStringLiteral("lblAvgFreq")), QString::fromLatin1(c.avg));
        EXPECT_EQ(w.Text(QStringLiteral("lblHiFreq")), QString::fromLatin1(c.hi));
    }
}

TEST_F(GlobalsGrid, FrequencySummaryOfAnEmptySessionLeavesTheLabels)
{
    UseSession({ 30 });
    // A known text is put in place first, so that an unwritten label can be told from one that was
    // set to something else.
    w.SetText(QStringLiteral("lblLoFreq"), QStringLiteral("10.00 - Alpha"));
    sess->segs.clear();
    CalcFreqInfo();
    EXPECT_EQ(w.Text(QStringLiteral("lblLoFreq")), QStringLiteral("10.00 - Alpha"));
}

// ---- page switching ----

TEST_F(GlobalsGrid, ActiveTabForEveryPage)
{
    // Table position equals page number. The loop also tries -1 and 6, one step outside each end,
    // which must leave the tabs untouched.
    const char* tabs[] = { "bvlHome", "bvlWizard", "bvlEditor", "bvlGrid", "bvlGraph", "bvlAudio" };
    for (int page = -1; page <= 6; ++page) {
        w.props.clear();
        w.calls.clear();
        // The caption "Done" means the graph is being edited. Clearing the properties removed it,
        // so it is set again for each page.
        w.SetControlProperty(QStringLiteral("bvlEditGraph"), -1, QStringLiteral("Caption"),
                             QStringLiteral("Done"));
        SetActiveTabValue(page);
        for (int i = 0; i < 6; ++i) {
            const QVariant v = w.Prop(QString::fromLatin1(tabs[i]), QStringLiteral("Value"));
            if (page < 0 || page > 5)
                EXPECT_FALSE(v.isValid()) << "page " << page << " touched " << tabs[i];
            else
                EXPECT_EQ(v.toBool(), i == page) << "page " << page << " " << tabs[i];
        }
        const bool leftEdit = w.calls.contains(QStringLiteral("ExitGraphEdit"));
        // Graph editing ends when the user goes to a valid page other than the graph, page 4.
        // Pages -1 and 6 do nothing at all, so they must not end it.
        EXPECT_EQ(leftEdit, page >= 0 && page <= 5 && page != 4) << "page " << page;
    }
    // Not in edit mode: nothing to leave.
    w.calls.clear();
    w.SetControlProperty(QStringLiteral("bvlEditGraph"), -1, QStringLiteral("Caption"),
                         QStringLiteral("Edit"));
    SetActiveTabValue(3);
    EXPECT_FALSE(w.calls.contains(QStringLiteral("ExitGraphEdit")));
}

// ---- graph times ----

TEST_F(GlobalsGrid, GraphTimesAreRunningSums)
{
    UseSession({ 0, 30, 45 });
    // The index is inclusive, and each value is the end time of its segment: 0, 0 + 30 = 30, 30 +
    // 45 = 75.
    EXPECT_EQ(CalcGraphTime(2), (QList<double>{ 0, 30, 75 }));
    EXPECT_EQ(CalcGraphTime(9), (QList<double>{ 0, 30, 75 }));   // beyond the last: stops there
    UseSession({ 12.5 });
    EXPECT_EQ(CalcGraphTime(0), (QList<double>{ 12.5 }));
    // Without a session the function gives an empty list and must not reach for segments.
    sess.reset();
    EXPECT_TRUE(CalcGraphTime(3).isEmpty());
}

// ---- locked rows ----

TEST_F(GlobalsGrid, LockedRowTimes)
{
    UseSession({ 30, 5, 12.5 });
    EXPECT_EQ(TimeCalcLockedRows(), 0);
    // The sum takes rows 0 and 2, 30 + 12.5 = 42.5, and leaves out the 5 seconds of row 1.
    lstParamsChkd = { 0, 2 };
    EXPECT_DOUBLE_EQ(TimeCalcLockedRows(), 42.5);
    lstParamsChkd = { 0, 2, 7 };   // a row the session no longer has is skipped
    EXPECT_DOUBLE_EQ(TimeCalcLockedRows(), 42.5);
}

TEST_F(GlobalsGrid, StoreAndUnlockRows)
{
    UseSession({ 30, 30, 30, 30, 30 });
    StoreCheckedRows(-1, -1);
    EXPECT_TRUE(lstParamsChkd.isEmpty());
    // The cells are locked in the window only, while lstParamsChkd is still empty. The next call
    // has to carry them over, lowest row first.
    w.grid[4].lock = w.grid[1].lock = true;
    StoreCheckedRows(-1, -1);
    EXPECT_EQ(lstParamsChkd, (QList<int>{ 1, 4 }));
    // Row 4 is stored already; passing it again must leave the list without a duplicate.
    StoreCheckedRows(4, -1);
    EXPECT_EQ(lstParamsChkd, (QList<int>{ 1, 4 }));
    UnlockAllRows();
    EXPECT_TRUE(lstParamsChkd.isEmpty());
    EXPECT_TRUE(w.LockedRows().isEmpty());
    lstParamsChkd = { 3 };   // cells and list out of step: the list is emptied anyway
    UnlockAllRows();
    EXPECT_TRUE(lstParamsChkd.isEmpty());
}

TEST_F(GlobalsGrid, ZeroingSkipsLockedRows)
{
    // The list of locked rows decides, not the lock box: rows 1 and 3 are spared with the box off
    // and on.
    for (bool showLocks : { false, true }) {
        UseSession({ 30, 30, 30, 30, 30 });
        w.SetControlProperty(QStringLiteral("chkLocks"), -1, QStringLiteral("Value"), showLocks);
        // Row 9 is beyond the five segments and must be ignored rather than used as an index.
        lstParamsChkd = { 1, 3, 9 };
        VolumeZero();
        BrightnessZero();
        for (int i = 0; i < 5; ++i) {
            const bool locked = (i == 1 || i == 3);
            EXPECT_EQ(sess->segs[size_t(i)]->Volume(), locked ? 100 : 0) << i;
            EXPECT_EQ(sess->segs[size_t(i)]->Brightness(), locked ? 100 : 0) << i;
        }
        EXPECT_TRUE(Changed);
        EXPECT_TRUE(w.title.endsWith(QLatin1Char('*')));
        // Takes the star off the title again, so the check in the next pass can't succeed on the
        // mark of this one.
        removeChanged();
    }
    // UseSession empties the list of locked rows, so this time row 1 is zeroed as well.
    UseSession({ 30, 30 });
    BrightnessZero();
    EXPECT_EQ(sess->segs[0]->Brightness(), 0);
    EXPECT_EQ(sess->segs[1]->Brightness(), 0);
}

// ---- selection helpers ----

TEST_F(GlobalsGrid, SelectionHelpersGiveAscendingRows)
{
    UseSession({ 30, 30, 30, 30, 30 });
    // Selected out of order on purpose; the helpers must return the rows from top to bottom.
    w.SetGridRowSelected(4, true);
    w.SetGridRowSelected(1, true);
    w.SetGridRowSelected(3, true);
    w.SetGridRowSelected(0, false);
    EXPECT_EQ(GetListSelected(), (QList<int>{ 1, 3, 4 }));
    EXPECT_EQ(GetLstParamsSelectedInt(), (QList<int>{ 1, 3, 4 }));
    const auto segs = GetLstParamsSelected();
    // The size is asserted first because the lines below index into the list.
    ASSERT_EQ(segs.size(), 3);
    EXPECT_EQ(segs[0], sess->segs[1]);   // the session's own segments, not copies
    EXPECT_EQ(segs[2], sess->segs[4]);

    // A grid row the session does not have (grid and session out of step) is skipped.
    w.grid.append(FakeSessionWindow::GridRow{ false, true, {} });
    EXPECT_EQ(GetLstParamsSelectedInt(), (QList<int>{ 1, 3, 4 }));
    // This helper asks the window alone and so includes the extra row 5, while the two that look
    // up segments stop at what the session holds.
    EXPECT_EQ(GetListSelected(), (QList<int>{ 1, 3, 4, 5 }));

    sess.reset();
    EXPECT_TRUE(GetLstParamsSelected().isEmpty());
    EXPECT_TRUE(GetLstParamsSelectedInt().isEmpty());
}

TEST_F(GlobalsGrid, SelectNoneEmptiesTheCacheOnlyForTheGrid)
{
    UseSession({ 30, 30, 30 });
    // The row flags and the cache are filled separately, because the test checks that they are
    // cleared under different conditions.
    Select({ 0, 2 });
    w.lstSelected = { 0, 2 };
    // Another list box of the window: its rows are deselected, the grid's cache stays.
    w.props[FakeSessionWindow::key(QStringLiteral("lstPlaylist"), -1, QStringLiteral("ListCount"))] = 2;
    w.props[FakeSessionWindow::key(QStringLiteral("lstPlaylist"), 1, QStringLiteral("Selected"))] = true;
    EXPECT_EQ(GetListSelected(QStringLiteral("lstPlaylist")), (QList<int>{ 1 }));
    ListBoxSelectNone(QStringLiteral("lstPlaylist"));
    EXPECT_TRUE(GetListSelected(QStringLiteral("lstPlaylist")).isEmpty());
    EXPECT_EQ(w.lstSelected, (QList<int>{ 0, 2 }));
    ListBoxSelectNone(QStringLiteral("lstParams"));
    EXPECT_TRUE(Selected().isEmpty());
    EXPECT_TRUE(w.lstSelected.isEmpty());
}

// ---- grid refresh ----

TEST_F(GlobalsGrid, RefreshKeepsScrollAndSelection)
{
    UseSession({ 30, 30, 30, 30, 30, 30 });
    // Slider value 5 is the fifth segment, row 4. The refresh selects the current row in addition
    // to the cached ones, hence 0, 2 and 4 below.
    w.SetControlProperty(QStringLiteral("sldSeg"), -1, QStringLiteral("Value"), 5);
    w.SetControlProperty(QStringLiteral("lstParams"), -1, QStringLiteral("ScrollPosition"), 3);
    w.lstSelected = { 0, 2, 11, -1 };   // rows that no longer exist are skipped
    sess->segs[0]->SetFrequency(12.5);
    RefreshGridView();
    // GridWindow sets the position to 0 when the rows are rebuilt, so a 3 here means that it was
    // saved before and put back after.
    EXPECT_EQ(w.Prop(QStringLiteral("lstParams"), QStringLiteral("ScrollPosition")).toInt(), 3);
    EXPECT_EQ(Selected(), (QList<int>{ 0, 2, 4 }));
    EXPECT_EQ(w.lstSelected, (QList<int>{ 0, 2, 11, -1 }));
    // The frequency was changed on the segment alone, so equal values show that the cells were
    // filled again.
    EXPECT_EQ(w.grid[0].cells, sess->segs[0]->GetValues());

    w.lstSelected.clear();
    RefreshGridView();
    EXPECT_EQ(Selected(), (QList<int>{ 4 }));
}

// ---- the context menu ----

TEST_F(GlobalsGrid, ContextMenuCaptionsFollowTheModes)
{
    UseSession({ 30, 30 });
    // Nine entries with "-" for the separators. The first two name what a click would do, so they
    // switch with the edit and lock boxes, as the next check shows.
    EXPECT_EQ(ContextMenuCaptions(),
              (QStringList{ "Edit Cells", "Show Locks", "Lock Selected Rows",
                            "Lock All But Selected Rows", "Unlock All Rows", "Insert Session Here",
                            "-", "Selection", "-" }));
    w.SetControlProperty(QStringLiteral("chkEdit"), -1, QStringLiteral("Value"), true);
    w.SetControlProperty(QStringLiteral("chkLocks"), -1, QStringLiteral("Value"), true);
    EXPECT_EQ(ContextMenuCaptions().mid(0, 2), (QStringList{ "Deselect Edit Cells", "Hide Locks" }));
    EXPECT_EQ(ContextSelectionCaptions().size(), 12);
    EXPECT_EQ(ContextSelectionCaptions().first(), QStringLiteral("Split Selected Segments into 2"));
    EXPECT_EQ(ContextSelectionCaptions().last(), QStringLiteral("Set to Volume Value"));

    DoContextAction(QStringLiteral("Deselect Edit Cells"));
    EXPECT_FALSE(Prop("chkEdit"));
    // Besides the value, the drawn check box has to be refreshed, or the screen would keep showing
    // the old state.
    EXPECT_TRUE(w.calls.contains(QStringLiteral("Refresh:cnvChkEdit")));
    EXPECT_FALSE(Changed);
}

TEST_F(GlobalsGrid, ShowAndHideLocksStartWithNoLock)
{
    UseSession({ 30, 30, 30, 30, 30 });
    // Cells and list are both filled, since switching the locks on has to clear both and start
    // afresh.
    w.grid[1].lock = w.grid[4].lock = true;
    lstParamsChkd = { 1, 4 };
    DoContextAction(QStringLiteral("Show Locks"));
    EXPECT_TRUE(lstParamsChkd.isEmpty());
    EXPECT_TRUE(w.LockedRows().isEmpty());
    EXPECT_TRUE(Prop("chkLocks"));
    // Only the list is filled this time, with no matching cell, so hiding must empty it without
    // relying on the cells.
    lstParamsChkd = { 2 };
    DoContextAction(QStringLiteral("Hide Locks"));
    EXPECT_FALSE(Prop("chkLocks"));
    EXPECT_TRUE(lstParamsChkd.isEmpty());
    EXPECT_TRUE(w.calls.contains(QStringLiteral("Refresh:cnvChkLocks")));
}

TEST_F(GlobalsGrid, LockSelectedAndAllButSelected)
{
    UseSession({ 30, 30, 30, 30, 30, 30 });
    // Row 1 is locked beforehand to show that the action replaces the locks: afterwards 2 and 5
    // are locked and 1 is free.
    lstParamsChkd = { 1 };
    w.grid[1].lock = true;
    Select({ 2, 5 });
    DoContextAction(QStringLiteral("Lock Selected Rows"));
    EXPECT_EQ(lstParamsChkd, (QList<int>{ 2, 5 }));
    EXPECT_EQ(w.LockedRows(), (QList<int>{ 2, 5 }));
    EXPECT_TRUE(Prop("chkLocks"));
    EXPECT_EQ(w.Prop(QStringLiteral("lstParams"), QStringLiteral("ColumnWidths")).toString(),
              QStringLiteral("0,5%,6%"));

    // Of the rows 0 to 5, all but 1 and 2 are locked. Row 2 was locked by the step before and is
    // released, so this action replaces the old locks too.
    Select({ 1, 2 });
    DoContextAction(QStringLiteral("Lock All But Selected Rows"));
    EXPECT_EQ(lstParamsChkd, (QList<int>{ 0, 3, 4, 5 }));
    EXPECT_EQ(w.LockedRows(), (QList<int>{ 0, 3, 4, 5 }));
    EXPECT_FALSE(Changed);   // locks leave the changed mark alone

    DoContextAction(QStringLiteral("Unlock All Rows"));
    EXPECT_TRUE(lstParamsChkd.isEmpty());
    EXPECT_FALSE(Prop("chkLocks"));
    // Unlocking must also leave these two wizard controls usable.
    EXPECT_TRUE(w.Enabled(QStringLiteral("txtWzSessLen")));
    EXPECT_TRUE(w.Enabled(QStringLiteral("chkWzVary")));
}

TEST_F(GlobalsGrid, SplitHalvesEachSelectedSegment)
{
    UseSession({ 0, 30, 30, 45 });
    sess->segs[2]->SetFrequency(12);
    Select({ 2 });
    DoContextAction(QStringLiteral("Split Selected Segments into 2"));
    // Row 2 of 30 seconds becomes two rows of 15, so the total stays 0 + 30 + 30 + 45 = 105. The
    // second half takes over the other values, such as the frequency of 12.
    EXPECT_EQ(Times(), (QList<double>{ 0, 30, 15, 15, 45 }));
    EXPECT_EQ(sess->segs[3]->Frequency(), 12);
    EXPECT_EQ(sess->TotalTime(), 105);
    EXPECT_EQ(w.grid.size(), 5);             // the grid shows the new rows
    EXPECT_TRUE(Changed);
}

TEST_F(GlobalsGrid, SplitStopsAtAShortSegment)
{
    UseSession({ 0, 2, 30 });
    Select({ 1 });
    DoContextAction(QStringLiteral("Split Selected Segments into 2"));
    // A segment of 2 seconds is already too short to split. Nothing was split before it, so the
    // session must not be marked as changed.
    EXPECT_EQ(Messages(), QStringList{ "Segment time should not be less than 1 sec." });
    EXPECT_EQ(Times(), (QList<double>{ 0, 2, 30 }));
    EXPECT_FALSE(Changed);

    // 10 s at row 1 is split, then the 2 s segment stops the run; what was split is shown.
    fw::DialogScript::ClearRecords();
    // Splitting row 1 moves the later rows down by one, so the segment selected as row 4 is at row
    // 5 when its turn comes. The first split is kept, which gives six rows and sets the changed
    // mark.
    UseSession({ 0, 10, 30, 30, 2 });
    Select({ 1, 4 });
    DoContextAction(QStringLiteral("Split Selected Segments into 2"));
    EXPECT_EQ(Messages(), QStringList{ "Segment time should not be less than 1 sec." });
    EXPECT_EQ(Times(), (QList<double>{ 0, 5, 5, 30, 30, 2 }));
    EXPECT_EQ(w.grid.size(), 6);
    EXPECT_TRUE(Changed);
}

TEST_F(GlobalsGrid, SplitWithoutSelectionStillRebuilds)
{
    UseSession({ 0, 30 });
    Select({});
    // Earlier calls are forgotten, so a GridViewFill found below must come from this action.
    w.calls.clear();
    DoContextAction(QStringLiteral("Split Selected Segments into 2"));
    EXPECT_EQ(Times(), (QList<double>{ 0, 30 }));
    EXPECT_TRUE(w.calls.contains(QStringLiteral("GridViewFill")));
    EXPECT_TRUE(Changed);
}

TEST_F(GlobalsGrid, MergeNeedsOneContiguousRun)
{
    UseSession({ 0, 30, 30, 30, 30, 30 });
    // Three selections that are no run: two rows with a gap, a run with a straggler, and nothing
    // at all. Cache and row flags agree here; the case where they differ follows after the loop.
    for (const QList<int>& rows : { QList<int>{ 3, 5 }, QList<int>{ 1, 2, 4 }, QList<int>{} }) {
        fw::DialogScript::ClearRecords();
        Select(rows);
        w.lstSelected = rows;
        DoContextAction(QStringLiteral("Merge Segments"));
        EXPECT_EQ(Messages(), QStringList{ "You must select contiguous rows to merge them." });
        EXPECT_EQ(sess->segs.size(), 6u);
        EXPECT_FALSE(Changed);
    }
    // The cache says contiguous, the live selection does not: the live selection decides.
    fw::DialogScript::ClearRecords();
    Select({ 1, 2, 5 });
    w.lstSelected = { 1, 2 };
    DoContextAction(QStringLiteral("Merge Segments"));
    EXPECT_EQ(Messages(), QStringList{ "You must select contiguous rows to merge them." });
    EXPECT_EQ(sess->segs.size(), 6u);
}

TEST_F(GlobalsGrid, MergeOfThreeRows)
{
    UseSession({ 0, 30, 30, 20, 25, 30 });
    Select({ 2, 3, 4 });
    w.lstSelected = { 2, 3, 4 };
    DoContextAction(QStringLiteral("Merge Segments"));
    EXPECT_TRUE(Messages().isEmpty()) << Messages().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Times(), (QList<double>{ 0, 30, 30, 45, 30 }));
    // The current segment counts from 1, so 3 is row 2, the first of the rows that were selected.
    EXPECT_EQ(sess->curSegNum(), 3);
    EXPECT_EQ(Selected(), (QList<int>{ 2, 3 }));
    EXPECT_EQ(w.Prop(QStringLiteral("lstSelTimer"), QStringLiteral("Mode")).toInt(), 1);
    EXPECT_EQ(w.grid.size(), 5);
    EXPECT_TRUE(Changed);
}

TEST_F(GlobalsGrid, DirectSetItemsChangeSelectedRowsLockedOrNot)
{
    UseSession({ 0, 30, 30 });
    // The selected row is also locked. Unlike VolumeZero and BrightnessZero, these menu items
    // don't look at the locks, so the row must change all the same.
    lstParamsChkd = { 1 };
    // Both phases start away from 0, otherwise "Set to Synchronized" could do nothing and still
    // pass.
    sess->segs[1]->SetPhaseLight(50);
    sess->segs[1]->SetPhaseSound(25);
    Select({ 1 });
    DoContextAction(QStringLiteral("Set to Synchronized"));
    EXPECT_EQ(sess->segs[1]->PhaseLight(), 0);
    EXPECT_EQ(sess->segs[1]->PhaseSound(), 0);
    EXPECT_TRUE(Changed);

    Select({ 1, 2 });
    DoContextAction(QStringLiteral("Set to Alternating"));
    // Alternating sets both phases to 50. Row 2 is checked because row 1 went through the step
    // before.
    EXPECT_EQ(sess->segs[2]->PhaseLight(), 50);
    EXPECT_EQ(sess->segs[2]->PhaseSound(), 50);

    sess->segs[1]->SetPitchLeft(180);
    sess->segs[1]->SetFrequency(10);
    sess->segs[2]->SetPitchLeft(650);
    sess->segs[2]->SetFrequency(30);
    // Each rebuild selects the current row and the cached rows again; select afresh.
    Select({ 1, 2 });
    DoContextAction(QStringLiteral("Set to Binaural"));
    // Binaural makes the right pitch the left pitch plus the frequency: 180 + 10 = 190. For row 2
    // that would be 650 + 30 = 680, which is held at the limit of 655. The sound depth goes to 0.
    EXPECT_EQ(sess->segs[1]->PitchRight(), 190);
    EXPECT_EQ(sess->segs[1]->DepthSound(), 0);
    EXPECT_EQ(sess->segs[2]->PitchRight(), 655);   // kept within the highest pitch

    Select({ 1, 2 });
    DoContextAction(QStringLiteral("Set to Isochronic"));
    // Isochronic undoes this: the right pitch equals the left again, 180, and the sound depth
    // returns to 100.
    EXPECT_EQ(sess->segs[1]->PitchRight(), 180);
    EXPECT_EQ(sess->segs[1]->DepthSound(), 100);
    EXPECT_EQ(sess->segs[0]->DepthSound(), 100);   // not selected: untouched
}

TEST_F(GlobalsGrid, DismissedMenuRebuildsAndRestoresScroll)
{
    UseSession({ 0, 30, 30 });
    w.SetControlProperty(QStringLiteral("lstParams"), -1, QStringLiteral("ScrollPosition"), 2);
    w.calls.clear();
    // With no item chosen the grid is still rebuilt. The rebuild drops the scroll position to 0 in
    // this window, so the 2 expected below has to be put back afterwards, and the changed mark
    // must stay off.
    DoContextAction(QString());
    EXPECT_TRUE(w.calls.contains(QStringLiteral("GridViewFill")));
    EXPECT_EQ(w.Prop(QStringLiteral("lstParams"), QStringLiteral("ScrollPosition")).toInt(), 2);
    EXPECT_FALSE(Changed);
}

TEST_F(GlobalsGrid, ItemsOfLaterWindowsSaySoPlainly)
{
    UseSession({ 0, 30 });
    Select({ 1 });
    for (const char* item : { "Scale Frequency of Selected Segments",
                              "Set to Frequency Value", "Set to Pitch Value", "Set to Depth Value",
                              "Set to Brightness Value", "Set to Volume Value" }) {
        // Cleared for each item, so exactly one message has to come from this item alone.
        fw::DialogScript::ClearRecords();
        DoContextAction(QString::fromLatin1(item));
        ASSERT_EQ(Messages().size(), 1) << item;
        EXPECT_TRUE(Messages().first().endsWith(QStringLiteral("is not available yet."))) << item;
    }
    EXPECT_EQ(Times(), (QList<double>{ 0, 30 }));
    EXPECT_FALSE(Changed);
}

TEST_F(GlobalsGrid, ContextMenuAsFrameworkItems)
{
    UseSession({ 0, 30, 30 });
    fw::MenuItem base;
    MakeContextMenu(base);
    // Asserted because the lines below index up to item 8. The nine entries include both
    // separators, at 6 and 8, with the submenu between them.
    ASSERT_EQ(base.Count(), 9);
    EXPECT_TRUE(base.Item(6)->IsSeparator());
    EXPECT_TRUE(base.Item(8)->IsSeparator());
    fw::MenuItem* selection = base.Item(7);
    EXPECT_EQ(selection->Text, QStringLiteral("Selection"));
    ASSERT_EQ(selection->Count(), 12);
    QStringList sub;
    for (int i = 0; i < selection->Count(); ++i) {
        sub << selection->Item(i)->Text;
        EXPECT_TRUE(selection->Item(i)->Enabled);
        EXPECT_FALSE(selection->Item(i)->Checked);
    }
    // The submenu must carry the same captions in the same order as the list, because the caption
    // is what the action is chosen by.
    EXPECT_EQ(sub, ContextSelectionCaptions());

    // The chosen item is dispatched by its caption.
    Select({ 1 });
    // The phase starts at 0, so the 50 below can only come from the dispatched item.
    sess->segs[1]->SetPhaseLight(0);
    DoContextAction(selection->Item(3));   // "Set to Alternating"
    EXPECT_EQ(sess->segs[1]->PhaseLight(), 50);
    // The cast picks the overload that takes a menu item. There is nothing to check afterwards;
    // the call just has to cope with a null item.
    DoContextAction(static_cast<const fw::MenuItem*>(nullptr));
}

TEST_F(GlobalsGrid, InsertSessionHereAsksForTheFile)
{
    UseSession({ 0, 30 });
    Select({ 1 });
    DoContextAction(QStringLiteral("Insert Session Here"));
    // Exactly one dialog is expected, the one that asks for a file. Had the action failed earlier,
    // a message box would be recorded instead, so the recorded texts are printed on failure.
    ASSERT_EQ(fw::DialogScript::Records().size(), 1) << Messages().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(fw::DialogScript::Records().first().kind, QStringLiteral("Open"))
        << Messages().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Times(), (QList<double>{ 0, 30 }));   // the dialog was cancelled: nothing inserted
}
