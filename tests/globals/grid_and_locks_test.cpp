// The changed mark, the frequency summary, page tabs, graph times, locked and selected rows and
// the grid rebuild, on small sessions and the main-window double.
#include "support/GridFixture.h"

using namespace Globals;

// ---- the changed mark ----

TEST_F(GlobalsGrid, ChangedMarkIsOneTrailingStar)
{
    // Each row gives the title and flag at the start, then the title after marking and after
    // unmarking. Flag and title can disagree: in the second row the star is there while the flag
    // is off, in the last the flag is on without a star.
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
        // The flag is written directly, since going through handleChanged would touch the title
        // too.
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
    // The global window pointer is taken away for this test and put back at the end, so later code
    // finds the double again.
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
    // The lowest, average and highest frequency, each with two decimals and its band name. The
    // average of 7, 13, 25 and 25.01 is 70.01 / 4 = 17.5025, shown as 17.50. Values below 1 have
    // no leading zero, and band limits are sharp: 3.00 is Delta, 3.02 is Theta.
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
        // Parentheses matter here: they make a list of that many entries of 30, whereas braces
        // would make a list of two numbers.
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
    // The label gets a known text first, so finding it unchanged proves that nothing was written.
    // An empty session has no average to show.
    w.SetText(QStringLiteral("lblLoFreq"), QStringLiteral("10.00 - Alpha"));
    sess->segs.clear();
    CalcFreqInfo();
    EXPECT_EQ(w.Text(QStringLiteral("lblLoFreq")), QStringLiteral("10.00 - Alpha"));
}

// ---- page switching ----

TEST_F(GlobalsGrid, ActiveTabForEveryPage)
{
    // The position in this table is the page number, from 0 for bvlHome to 5 for bvlAudio. The
    // loop runs one step past both ends to cover invalid pages.
    const char* tabs[] = { "bvlHome", "bvlWizard", "bvlEditor", "bvlGrid", "bvlGraph", "bvlAudio" };
    for (int page = -1; page <= 6; ++page) {
        w.props.clear();
        w.calls.clear();
        // The caption "Done" is what marks graph editing as active. It has to be set in each pass
        // because the properties were just cleared.
        w.SetControlProperty(QStringLiteral("bvlEditGraph"), -1, QStringLiteral("Caption"),
                             QStringLiteral("Done"));
        SetActiveTabValue(page);
        for (int i = 0; i < 6; ++i) {
            // An invalid QVariant means the property was never written, which is how an untouched
            // tab differs from one set to false.
            const QVariant v = w.Prop(QString::fromLatin1(tabs[i]), QStringLiteral("Value"));
            if (page < 0 || page > 5)
                EXPECT_FALSE(v.isValid()) << "page " << page << " touched " << tabs[i];
            else
                EXPECT_EQ(v.toBool(), i == page) << "page " << page << " " << tabs[i];
        }
        const bool leftEdit = w.calls.contains(QStringLiteral("ExitGraphEdit"));
        // Editing is left on the way to a valid page other than 4, the graph page itself. An
        // invalid page must change nothing, so it doesn't end editing either.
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
    // The argument is the last row to include. Each entry adds its own segment: 0, then 0 + 30 =
    // 30, then 30 + 45 = 75.
    EXPECT_EQ(CalcGraphTime(2), (QList<double>{ 0, 30, 75 }));
    EXPECT_EQ(CalcGraphTime(9), (QList<double>{ 0, 30, 75 }));   // beyond the last: stops there
    UseSession({ 12.5 });
    EXPECT_EQ(CalcGraphTime(0), (QList<double>{ 12.5 }));
    sess.reset();
    EXPECT_TRUE(CalcGraphTime(3).isEmpty());
}

// ---- locked rows ----

TEST_F(GlobalsGrid, LockedRowTimes)
{
    UseSession({ 30, 5, 12.5 });
    EXPECT_EQ(TimeCalcLockedRows(), 0);
    lstParamsChkd = { 0, 2 };
    // Rows 0 and 2 last 30 and 12.5 seconds, together 42.5.
    EXPECT_DOUBLE_EQ(TimeCalcLockedRows(), 42.5);
    lstParamsChkd = { 0, 2, 7 };   // a row the session no longer has is skipped
    EXPECT_DOUBLE_EQ(TimeCalcLockedRows(), 42.5);
}

TEST_F(GlobalsGrid, StoreAndUnlockRows)
{
    UseSession({ 30, 30, 30, 30, 30 });
    StoreCheckedRows(-1, -1);
    EXPECT_TRUE(lstParamsChkd.isEmpty());
    // Only the lock cells are set here. StoreCheckedRows has to read them into lstParamsChkd, in
    // ascending order.
    w.grid[4].lock = w.grid[1].lock = true;
    StoreCheckedRows(-1, -1);
    EXPECT_EQ(lstParamsChkd, (QList<int>{ 1, 4 }));
    // Row 4 is already in the list, so naming it must not add it twice.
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
    // Locks count whether or not the lock box is ticked: both passes expect the same rows to be
    // spared.
    for (bool showLocks : { false, true }) {
        UseSession({ 30, 30, 30, 30, 30 });
        w.SetControlProperty(QStringLiteral("chkLocks"), -1, QStringLiteral("Value"), showLocks);
        // Row 9 doesn't exist in a session of five and must be passed over. Rows 1 and 3 keep the
        // default of 100.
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
        removeChanged();
    }
    // Row 1 was locked a moment ago and is zeroed now, so a newly set up session has to start
    // without locks.
    UseSession({ 30, 30 });
    BrightnessZero();
    EXPECT_EQ(sess->segs[0]->Brightness(), 0);
    EXPECT_EQ(sess->segs[1]->Brightness(), 0);
}

// ---- selection helpers ----

TEST_F(GlobalsGrid, SelectionHelpersGiveAscendingRows)
{
    UseSession({ 30, 30, 30, 30, 30 });
    // Rows are selected as 4, 1, 3 to show that the result follows the row order and not the order
    // of selection.
    w.SetGridRowSelected(4, true);
    w.SetGridRowSelected(1, true);
    w.SetGridRowSelected(3, true);
    w.SetGridRowSelected(0, false);
    EXPECT_EQ(GetListSelected(), (QList<int>{ 1, 3, 4 }));
    EXPECT_EQ(GetLstParamsSelectedInt(), (QList<int>{ 1, 3, 4 }));
    const auto segs = GetLstParamsSelected();
    ASSERT_EQ(segs.size(), 3);
    EXPECT_EQ(segs[0], sess->segs[1]);   // the session's own segments, not copies
    EXPECT_EQ(segs[2], sess->segs[4]);

    // A grid row the session does not have (grid and session out of step) is skipped.
    w.grid.append(FakeSessionWindow::GridRow{ false, true, {} });
    EXPECT_EQ(GetLstParamsSelectedInt(), (QList<int>{ 1, 3, 4 }));
    // GetListSelected looks at the list box alone, so it still reports the extra row 5 that the
    // session-based helpers leave out.
    EXPECT_EQ(GetListSelected(), (QList<int>{ 1, 3, 4, 5 }));

    sess.reset();
    EXPECT_TRUE(GetLstParamsSelected().isEmpty());
    EXPECT_TRUE(GetLstParamsSelectedInt().isEmpty());
}

TEST_F(GlobalsGrid, SelectNoneEmptiesTheCacheOnlyForTheGrid)
{
    UseSession({ 30, 30, 30 });
    Select({ 0, 2 });
    // The selected rows and the cached list are separate state and are set one by one, so the test
    // can see which of them a call clears.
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
    // The slider counts segments from 1, so the value 5 makes row 4 current. That is why row 4
    // turns up in the selection although it isn't in the cache.
    w.SetControlProperty(QStringLiteral("sldSeg"), -1, QStringLiteral("Value"), 5);
    w.SetControlProperty(QStringLiteral("lstParams"), -1, QStringLiteral("ScrollPosition"), 3);
    w.lstSelected = { 0, 2, 11, -1 };   // rows that no longer exist are skipped
    // The frequency changes behind the grid's back, so row 0 can match the segment's values again
    // only if the refresh refills the cells.
    sess->segs[0]->SetFrequency(12.5);
    RefreshGridView();
    EXPECT_EQ(w.Prop(QStringLiteral("lstParams"), QStringLiteral("ScrollPosition")).toInt(), 3);
    EXPECT_EQ(Selected(), (QList<int>{ 0, 2, 4 }));
    // The refresh reads the cache but must not tidy it: the rows that don't exist stay in the
    // list.
    EXPECT_EQ(w.lstSelected, (QList<int>{ 0, 2, 11, -1 }));
    EXPECT_EQ(w.grid[0].cells, sess->segs[0]->GetValues());

    w.lstSelected.clear();
    RefreshGridView();
    EXPECT_EQ(Selected(), (QList<int>{ 4 }));
}
