// The segment grid's row events: opening, shading, refused sorting, the press with its Edit
// Cells toggle and context menu, the double click to the Editor, the lock boxes, dragged rows,
// the arrow keys, menu enabling, drops and the pointer's shape and help.
#include "globals/Globals.h"
#include "mainwindow/form/SessionWindow.h"
#include "mainwindow/grid/GridContextMenu.h"
#include "mainwindow/grid/GridRebuild.h"
#include "mainwindow/lifecycle/MenuCommands.h"
#include "mainwindow/navigation/NavigationTexts.h"
#include "model/Session.h"
#include "framework_core/Dialogs.h"
#include "framework_core/System.h"
#include "framework_base/Text.h"
#include "framework_ui/Graphics.h"
#include "framework_ui/Menu.h"
#include "framework_ui/Window.h"
#include "kits/TheBigUndo.h"

#include <algorithm>

namespace {

const QColor kShadedRow(0xE1, 0xEF, 0xF7);

bool Contiguous(const QList<int>& rows)
{
    for (int i = 1; i < rows.size(); ++i)
        if (rows[i] != rows[i - 1] + 1)
            return false;
    return true;
}

// A contextual press has shown the grid's menu itself; the contextual-menu event that follows
// the same press shows none. There is one main window.
bool gGridMenuShownByPress = false;

} // namespace

namespace gridview {

void RebuildFromSegments(SessionWindowView& w)
{
    w.lstSelected.clear();
    w.GridNeedsRefresh = false;
    Globals::RefreshGridView();
}

} // namespace gridview


bool SessionWindow::lstParams_Open(fw::Control*, FormEvent&)
{
    // The grid's size follows the page when the window opens (FitGridToPage); the form's own
    // size stands until then.
    fw::Listbox* grid = lstParams();
    grid->SetColumnType(0, fw::Listbox::TypeCheckbox);
    grid->EnableDrag = true;
    grid->SetEnableDragReorder(true);
    grid->SetHeaderType(-1, 1);
    // The value columns of a set width show their values whole ("13.1737", an imported time):
    // they take what they lack from the columns that share the rest.
    for (int column : {1, 2, 9})
        grid->SetColumnFitsText(column, true);
    fw::TheBigUndo::SetUndosAreManual(grid, true);
    return false;
}

bool SessionWindow::lstParams_CellBackgroundPaint(fw::Control*, FormEvent& e)
{
    if (e.g && e.row >= 0 && e.row % 2 == 0) {
        e.g->ForeColor = kShadedRow;
        e.g->FillRect(0, 0, e.g->Width(), e.g->Height());
    }
    return false;
}

bool SessionWindow::lstParams_CompareRows(fw::Control*, FormEvent& e)
{
    fw::Listbox* grid = lstParams();
    if (e.compareResult) {
        const double a = fw::Val(grid->Cell(e.row, e.column));
        const double b = fw::Val(grid->Cell(e.row2, e.column));
        *e.compareResult = a > b ? 1 : -1;
    }
    return true;
}

bool SessionWindow::lstParams_SortColumn(fw::Control*, FormEvent&) { return true; }

bool SessionWindow::lstParams_MouseDrag(fw::Control* c, FormEvent&)
{
    if (c)
        c->SetMouseCursor(fw::Cursor::ResizeUpDown);
    return false;
}

bool SessionWindow::lstParams_MouseDown(fw::Control* c, FormEvent& e)
{
    fw::Listbox* grid = lstParams();
    const fw::Cursor shape = chkEdit()->Value()    ? fw::Cursor::IBeam
                             : chkLocks()->Value() ? fw::Cursor::Finger
                                                   : fw::Cursor::ResizeUpDown;
    if (c)
        c->SetMouseCursor(shape);
    // Alt flips Edit Cells; where the window manager takes Alt with a click, Control with
    // Shift does (Shift or Control alone extends the selection).
    const bool controlShift = fw::Keyboard::AsyncControlKey() && fw::Keyboard::AsyncShiftKey();
    if ((fw::Keyboard::AsyncAltKey() || controlShift) && !chkLocks()->Value()) {
        chkEdit()->SetValue(!chkEdit()->Value());
        RefreshControl(QStringLiteral("cnvChkEdit"));
        // The click that flips Edit Cells selects its row alone, as a plain click does.
        grid->TakePressAsPlainClick();
    }
    clickRow = grid->RowFromXY(e.x, e.y);
    clickCol = grid->ColumnFromXY(e.x, e.y);
    clickX = e.x;
    clickY = e.y;
    const bool contextual = fw::IsContextualClick();
    gGridMenuShownByPress = contextual;
    const std::shared_ptr<Session>& s = Globals::sess;
    // Only a row that names a segment makes it current.
    if (!s || clickRow < 0 || clickRow >= s->numSegs() || clickRow >= int(s->segs.size()))
        return false;
    sldSeg()->SetValue(clickRow + 1);
    if (!contextual)
        return false;
    grid->TakePressAsPlainClick(false);   // the press goes no further
    fw::MenuItem base(QStringLiteral("ContextualMenu"));
    Globals::MakeContextMenu(base);
    Globals::DoContextAction(base.PopUp());
    return true;
}

bool SessionWindow::lstParams_CellClick(fw::Control*, FormEvent&)
{
    if (fw::Timer* t = lstSelTimer())
        t->SetMode(fw::Timer::ModeSingle);
    return false;
}

bool SessionWindow::lstParams_DoubleClick(fw::Control* c, FormEvent&)
{
    if (c)
        c->SetMouseCursor(fw::Cursor::Standard);
    const std::shared_ptr<Session>& s = Globals::sess;
    if (!s || clickRow < 0 || clickRow >= int(s->segs.size()))
        return false;
    sldSeg()->SetValue(clickRow + 1);
    if (chkEdit()->Value())
        return false;
    // The Editor shows the current segment with its own length, as the slider left it.
    Globals::SetActiveTabValue(2);
    TabPanel1()->SetValue(2);
    return false;
}

bool SessionWindow::lstParams_Change(fw::Control*, FormEvent&)
{
    fw::Listbox* grid = lstParams();
    if (grid->ListIndex() > 0 && grid->ColumnCount() > 1) {
        const int last = std::min(grid->LastIndex(), grid->ListCount() - 1);
        for (int r = 0; r <= last; ++r)
            grid->SetCell(r, 1, QString::number(r + 1));
    }
    if (const std::shared_ptr<Session>& s = Globals::sess)
        if (const SegmentPtr& cur = s->curSeg())
            cur->DisplaySeg();
    return false;
}

bool SessionWindow::lstParams_CellAction(fw::Control*, FormEvent& e)
{
    fw::Listbox* grid = lstParams();
    const int row = e.row;
    if (row < 0 || row >= grid->ListCount() || e.column < 0 || e.column >= grid->ColumnCount()
        || grid->EffectiveCellType(row, e.column) != fw::Listbox::TypeCheckbox)
        return false;
    Globals::ListBoxSelectNone();
    QList<int>& locked = Globals::lstParamsChkd;
    if (grid->CellCheck(row, e.column)) {
        grid->SetSelected(row, true);
        if (!locked.contains(row))
            locked.append(row);
        std::sort(locked.begin(), locked.end());
        grid->SetEnableDragReorder(false);
    } else {
        grid->SetSelected(row, false);
        locked.removeAll(row);
        std::sort(locked.begin(), locked.end());
    }
    return false;
}

bool SessionWindow::lstParams_DragReorderRows(fw::Control*, FormEvent& e)
{
    fw::Listbox* grid = lstParams();
    grid->SetMouseCursor(fw::Cursor::Standard);
    // The selection as it is at the drop, not as last captured.
    const QList<int> rows = grid->SelectedRows();
    if (rows.size() >= 2 && !Contiguous(rows)) {
        fw::MsgBox(QStringLiteral("You must select contiguous rows to reorder them."));
        return true;
    }
    const std::shared_ptr<Session>& s = Globals::sess;
    if (!s || rows.isEmpty())
        return true;
    const int first = rows.first();
    const int count = int(rows.size());
    if (count >= s->numSegs()) {
        // The session refuses to move every segment, with its own message.
        s->ReorderSegs(count, first, e.index);
        return true;
    }
    s->ReorderSegs(count, first, e.index);
    s->isDefault = false;
    // The rows are laid anew from the segments (with the moved ones selected), so row r
    // always shows segment r; the list moves none itself.
    s->RefreshViews({.keepGridView = true, .markChanged = true});
    return true;
}

bool SessionWindow::lstParams_KeyDown(fw::Control*, FormEvent&)
{
    if (fw::Keyboard::AsyncKeyDown(fw::Keyboard::KeyUp))
        sldSeg()->SetValue(sldSeg()->Value() - 1);
    else if (fw::Keyboard::AsyncKeyDown(fw::Keyboard::KeyDown))
        sldSeg()->SetValue(sldSeg()->Value() + 1);
    return false;
}

bool SessionWindow::lstParams_EnableMenuItems(fw::Control*, FormEvent&)
{
    SetMenuItemEnabled(QStringLiteral("SegmentToolsLockSelectedRows"), true);
    SetMenuItemEnabled(QStringLiteral("LockAllButSelRows"), true);
    if (!Globals::lstParamsChkd.isEmpty())
        SetMenuItemEnabled(QStringLiteral("SegmentToolsDeleteAllButSelectedRows"), true);
    return false;
}

bool SessionWindow::lstParams_ConstructContextualMenu(fw::Control*, FormEvent& e)
{
    if (gGridMenuShownByPress) {
        gGridMenuShownByPress = false;
        return false;
    }
    if (e.menu)
        Globals::MakeContextMenu(*e.menu);
    return true;
}

bool SessionWindow::lstParams_ContextualMenuAction(fw::Control*, FormEvent&) { return false; }

bool SessionWindow::lstParams_DropObject(fw::Control*, FormEvent& e)
{
    if (!e.drag || e.drag->Files.isEmpty())
        return false;
    // Window managers often take Alt with the pointer: Shift inserts as well.
    lifecycle::DropObject(e.drag->Files.first(), fw::Keyboard::AsyncAltKey() || fw::Keyboard::AsyncShiftKey());
    return false;
}
