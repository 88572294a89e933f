// The segment grid on the real main window: its rows rebuilt and filled from the session,
// its selection read, written and captured, and its lock and edit modes.
#include "mainwindow/GraphGridFixture.h"
#include "mainwindow/grid/GridContextMenu.h"
#include "support/TestSupport.h"

namespace {

class GridFill : public GraphGridTest {
protected:
    void Rebuild()
    {
        w().GridAddSessRows();
        w().GridViewFill();
    }
    QStringList RowCells(int row) const
    {
        QStringList out;
        for (int c = 1; c < sWindow->lstParams()->ColumnCount(); ++c)
            out << sWindow->lstParams()->Cell(row, c);
        return out;
    }
};

TEST_F(GridFill, RowsFromTheSessionWithTheCurrentSegmentSelected)
{
    UseSession({{0, 10}, {30, 12.5}}, 2);
    fw::Listbox* grid = w().lstParams();
    // Writes by code raise no cell event.
    int cellEvents = 0;
    auto textChange = std::exchange(grid->OnCellTextChange, [&](int, int) { ++cellEvents; });
    auto cellAction = std::exchange(grid->OnCellAction, [&](int, int) { ++cellEvents; });
    Rebuild();
    grid->OnCellTextChange = std::move(textChange);
    grid->OnCellAction = std::move(cellAction);
    EXPECT_EQ(cellEvents, 0);

    ASSERT_EQ(grid->ListCount(), 2);
    EXPECT_EQ(RowCells(0), (QStringList{"1", "0", "10", "100", "0", "100", "180", "180", "100", "0", "100"}));
    EXPECT_EQ(RowCells(1), (QStringList{"2", "30", "12.5", "100", "0", "100", "180", "180", "100", "0", "100"}));
    EXPECT_FALSE(grid->CellCheck(0, 0));
    EXPECT_FALSE(grid->CellCheck(1, 0));
    EXPECT_EQ(SelectedRows(), (QList<int>{1}));
}

TEST_F(GridFill, LockedRowsAreChecked)
{
    UseSession(Times({0, 30, 30}));
    Globals::lstParamsChkd = {0, 2, 7};   // 7 lies beyond the rows and checks nothing
    Rebuild();
    fw::Listbox* grid = w().lstParams();
    EXPECT_TRUE(grid->CellCheck(0, 0));
    EXPECT_FALSE(grid->CellCheck(1, 0));
    EXPECT_TRUE(grid->CellCheck(2, 0));

    // Without the check-box column the fill checks nothing.
    grid->SetColumnType(0, fw::Listbox::TypeNormal);
    Rebuild();
    EXPECT_FALSE(grid->CellCheck(0, 0));
    EXPECT_FALSE(grid->CellCheck(2, 0));
}

TEST_F(GridFill, FillWithoutRebuildKeepsChecksSelectionAndExtraRows)
{
    auto s = UseSession(Times({0, 30, 30, 30}));
    Rebuild();
    fw::Listbox* grid = w().lstParams();
    grid->SetCellCheck(1, 0, true);
    grid->SelectNone();
    grid->SetSelected(0, true);
    // Segments removed, the grid filled without a rebuild: row 3 keeps its old cells.
    s->segs.pop_back();
    s->SetNumSegs(3);
    s->segs[1]->SetFrequency(20);
    s->SetSessVals();
    s->SetCurSegNum(3);
    w().GridViewFill();
    EXPECT_TRUE(grid->CellCheck(1, 0));                 // the fill never unchecks
    EXPECT_EQ(SelectedRows(), (QList<int>{0, 2}));       // the current row is added
    EXPECT_EQ(grid->Cell(1, 3), QStringLiteral("20"));
    EXPECT_EQ(grid->Cell(3, 1), QStringLiteral("4"));   // left as it was
    EXPECT_EQ(grid->ListCount(), 4);
    Rebuild();
    EXPECT_EQ(grid->ListCount(), 3);
}

TEST_F(GridFill, OnlyRowsThatExistEverywhereAreWritten)
{
    auto s = UseSession(Times({0, 30, 30}), 3);
    Rebuild();
    fw::Listbox* grid = w().lstParams();
    // Fewer value rows than segments: the rows without values keep their cells.
    s->segs[0]->SetFrequency(33);
    s->SessVals.removeLast();
    s->SessVals[0][1] = QStringLiteral("33");
    w().GridViewFill();
    EXPECT_EQ(grid->Cell(0, 3), QStringLiteral("33"));
    EXPECT_EQ(grid->Cell(2, 2), QStringLiteral("30"));

    // No value rows at all: no cell is written, yet the current row is selected.
    grid->SelectNone();
    grid->SetCell(0, 3, QStringLiteral("x"));
    s->SessVals.clear();
    w().GridViewFill();
    EXPECT_EQ(grid->Cell(0, 3), QStringLiteral("x"));
    EXPECT_EQ(SelectedRows(), (QList<int>{2}));

    // A current segment beyond the grid's rows selects nothing and fails nothing.
    grid->SelectNone();
    w().GridAddSessRows();
    grid->RemoveRow(2);
    w().GridViewFill();
    EXPECT_TRUE(SelectedRows().isEmpty());
}

TEST_F(GridFill, SelectionIsReadAndAddedOnTheGrid)
{
    UseSession(Times({0, 30, 30, 30, 30, 30}));
    Rebuild();
    fw::Listbox* grid = w().lstParams();
    grid->SelectNone();
    EXPECT_TRUE(w().GridGetSelected().isEmpty());
    grid->SetSelected(5, true);
    grid->SetSelected(3, true);
    EXPECT_EQ(w().GridGetSelected(), (QList<int>{3, 5}));
    EXPECT_TRUE(w().lstSelected.isEmpty());   // reading leaves the kept rows alone

    grid->SelectNone();
    grid->SetSelected(0, true);
    w().SetGridSelected({});
    EXPECT_EQ(SelectedRows(), (QList<int>{0}));
    w().SetGridSelected({4, 2, 9, -1});
    EXPECT_EQ(SelectedRows(), (QList<int>{0, 2, 4}));
}

TEST_F(GridFill, SelectionTimerKeepsTheSelectedRows)
{
    UseSession(Times({0, 30, 30, 30}));
    Rebuild();
    fw::Listbox* grid = w().lstParams();
    grid->SelectNone();
    grid->SetSelected(1, true);
    grid->SetSelected(2, true);
    w().lstSelected = {3};
    fw::Timer* timer = w().lstSelTimer();
    timer->SetMode(fw::Timer::ModeSingle);
    EXPECT_TRUE(testsupport::waitUntil([&] { return w().lstSelected == QList<int>{1, 2}; }, 2000));
    EXPECT_EQ(timer->Mode(), fw::Timer::ModeOff);   // it ran once

    grid->SelectNone();
    w().lstSelTimer_Action(nullptr, e);
    EXPECT_TRUE(w().lstSelected.isEmpty());
}

// ---- lock and edit modes ----

class GridModes : public GridFill {
protected:
    enum class State { Plain, Lock, Edit, Both };
    struct Look {
        QString widths;
        bool dragReorder;
        int cellType;        // of columns 1..11
        bool locksEnabled, editEnabled, wizardEnabled;
    };
    Look Expected(State s, int plainType) const
    {
        switch (s) {
        case State::Plain: return {"0,5%,6%,,,,,,,7%", true, plainType, true, true, true};
        case State::Lock: return {"5%,5%,6%", false, plainType, true, false, false};
        case State::Edit: return {"0,5%,6%,,,,,,,7%", true, fw::Listbox::TypeEditable, false, true, true};
        case State::Both: return {"5%,5%,6%", false, fw::Listbox::TypeEditable, false, false, false};
        }
        return {};
    }
    void ExpectLook(State s, int plainType, const char* step)
    {
        const Look want = Expected(s, plainType);
        fw::Listbox* grid = w().lstParams();
        EXPECT_EQ(grid->ColumnWidths(), want.widths) << step;
        EXPECT_EQ(grid->EnableDragReorder(), want.dragReorder) << step;
        EXPECT_EQ(grid->ColumnType(0), fw::Listbox::TypeCheckbox) << step;
        for (int c = 1; c < grid->ColumnCount(); ++c)
            EXPECT_EQ(grid->ColumnType(c), want.cellType) << step << " column " << c;
        EXPECT_EQ(w().chkLocks()->Value(), s == State::Lock || s == State::Both) << step;
        EXPECT_EQ(w().chkEdit()->Value(), s == State::Edit || s == State::Both) << step;
        EXPECT_EQ(w().chkLocks()->Enabled(), want.locksEnabled) << step;
        EXPECT_EQ(w().chkEdit()->Enabled(), want.editEnabled) << step;
        EXPECT_EQ(w().txtWzSessLen()->Enabled(), want.wizardEnabled) << step;
        EXPECT_EQ(w().txtWzSegLen()->Enabled(), want.wizardEnabled) << step;
        EXPECT_EQ(w().chkWzVary()->Enabled(), want.wizardEnabled) << step;
    }
    void ClickLocks() { w().cnvChkLocks_MouseDown(w().cnvChkLocks(), e); }
    void ClickEdit() { w().cnvChkEdit_MouseDown(w().cnvChkEdit(), e); }
};

TEST_F(GridModes, FourStatesAndTheirTransitions)
{
    UseSession(Times({0, 30, 30}));
    Rebuild();
    const int plain = w().lstParams()->ColumnType(1);
    struct Step { const char* what; std::function<void()> act; State after; const char* mirror; };
    const Step steps[] = {
        {"Edit mirror", [&] { ClickEdit(); }, State::Edit, "cnvChkLocks"},
        {"Locks mirror while editing", [&] { ClickLocks(); }, State::Both, "cnvChkEdit"},
        {"Edit mirror refused under locks", [&] { ClickEdit(); }, State::Both, nullptr},
        {"menu Deselect Edit Cells", [] { Globals::DoContextAction(QStringLiteral("Deselect Edit Cells")); },
         State::Lock, "cnvChkLocks"},
        {"Locks mirror off", [&] { ClickLocks(); }, State::Plain, "cnvChkEdit"},
        {"Locks mirror on", [&] { ClickLocks(); }, State::Lock, "cnvChkEdit"},
        {"menu Edit Cells under locks", [] { Globals::DoContextAction(QStringLiteral("Edit Cells")); },
         State::Both, "cnvChkLocks"},
        {"Locks mirror off while editing", [&] { ClickLocks(); }, State::Edit, "cnvChkEdit"},
        {"Edit mirror off", [&] { ClickEdit(); }, State::Plain, "cnvChkLocks"},
    };
    for (const Step& st : steps) {
        w().repainted.clear();
        st.act();
        // After the first edit mode the plain columns are of the normal type.
        ExpectLook(st.after, st.after == State::Plain || st.after == State::Lock ? fw::Listbox::TypeNormal : plain,
                   st.what);
        // Each handler repaints the mirror of the other box, whose enabled state it set.
        if (st.mirror)
            EXPECT_TRUE(w().repainted.contains(QString::fromLatin1(st.mirror))) << st.what;
        else
            EXPECT_TRUE(w().repainted.isEmpty()) << st.what;   // no handler ran
    }
}

TEST_F(GridModes, LockModeFillsAndFixesTheWizardLength)
{
    // 1,830 s in 61 segments.
    QList<double> times(61, 30);
    times[0] = 30;
    auto s = UseSession(Times(times));
    s->CalcTotalTime(true);
    ASSERT_EQ(s->TotalTime(), 1830);
    Rebuild();
    w().txtWzSessLen()->SetText(QStringLiteral("9"));
    w().bvlTimeSel()->SetCaption(QStringLiteral("mins"));
    ClickLocks();
    EXPECT_EQ(w().txtWzSessLen()->Text(), QStringLiteral("30.5"));
    EXPECT_EQ(w().txtWzSegLen()->Text(), QStringLiteral("30"));
    EXPECT_EQ(w().lblTooltip()->Text(), QStringLiteral("Session Time locked with rows"));
    EXPECT_TRUE(w().repainted.contains(QStringLiteral("Canvas10")));
    EXPECT_TRUE(w().repainted.contains(QStringLiteral("Canvas15")));

    // Off: every lock cleared, the texts kept, the status text emptied.
    w().lstParams()->SetCellCheck(4, 0, true);
    Globals::lstParamsChkd = {4};
    w().lblTooltip()->SetText(QStringLiteral("another part's message"));
    ClickLocks();
    EXPECT_TRUE(Globals::lstParamsChkd.isEmpty());
    EXPECT_FALSE(w().lstParams()->CellCheck(4, 0));
    EXPECT_EQ(w().txtWzSessLen()->Text(), QStringLiteral("30.5"));
    EXPECT_EQ(w().lblTooltip()->Text(), QString());

    // While the wizard counts in seconds the length is written in seconds.
    w().bvlTimeSel()->SetCaption(QStringLiteral("secs"));
    ClickLocks();
    EXPECT_EQ(w().txtWzSessLen()->Text(), QStringLiteral("1830"));
    ClickLocks();
    w().bvlTimeSel()->SetCaption(QStringLiteral("mins"));
}

TEST_F(GridModes, LockCommandsKeepTheirLocksAndShowTheColumn)
{
    UseSession(Times({0, 30, 30, 30}));
    Rebuild();
    fw::Listbox* grid = w().lstParams();
    // With lock mode already on, the grid menu's lock command still shows the Lock column.
    ClickLocks();
    grid->SelectNone();
    grid->SetSelected(1, true);
    grid->SetSelected(3, true);
    Globals::DoContextAction(QStringLiteral("Lock Selected Rows"));
    EXPECT_EQ(grid->ColumnWidths(), QStringLiteral("5%,5%,6%"));
    EXPECT_GT(grid->ColumnWidth(0), 0);
    EXPECT_EQ(Globals::lstParamsChkd, (QList<int>{1, 3}));
    EXPECT_TRUE(grid->CellCheck(1, 0));
    EXPECT_TRUE(grid->CellCheck(3, 0));
    ClickLocks();   // off
    // From the plain state the command switches lock mode on and its locks stay.
    grid->SelectNone();
    grid->SetSelected(2, true);
    Globals::DoContextAction(QStringLiteral("Lock All But Selected Rows"));
    EXPECT_TRUE(w().chkLocks()->Value());
    EXPECT_EQ(Globals::lstParamsChkd, (QList<int>{0, 1, 3}));
    EXPECT_GT(grid->ColumnWidth(0), 0);
    ClickLocks();
}

TEST_F(GridModes, PointerHelpOfTheInfoStrip)
{
    QStringList help;
    navigation::SetHelpWriter([&](const QString& t) { help << t; });
    w().Hover_MouseEnter(w().cnvChkLocks(), e);
    w().Hover_MouseEnter(w().cnvChkEdit(), e);
    w().Hover_MouseEnter(w().lblLoFreq(), e);
    ASSERT_EQ(help.size(), 3);
    EXPECT_TRUE(help[0].startsWith(QStringLiteral("Click the Show Locks checkbox")));
    EXPECT_EQ(help[1].split(fw::EndOfLine() + fw::EndOfLine()).size(), 2);
    EXPECT_EQ(help[2], QStringLiteral("The lowest frequency set in a session and its value range."));
    EXPECT_EQ(w().cnvChkLocks()->MouseCursor(), fw::Cursor::Finger);
    w().Hover_MouseExit(w().cnvChkLocks(), e);
    EXPECT_EQ(w().cnvChkLocks()->MouseCursor(), fw::Cursor::Standard);
    // With the help window closed nothing is written and the labels leave the pointer alone.
    navigation::SetHelpWriter({});
    const fw::Cursor before = w().lblHiFreq()->MouseCursor();
    w().Hover_MouseEnter(w().lblHiFreq(), e);
    EXPECT_EQ(w().lblHiFreq()->MouseCursor(), before);
}

} // namespace
