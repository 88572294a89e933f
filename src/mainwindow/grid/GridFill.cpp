// The segment grid's rows: rebuilt one per segment, filled from the session's value rows,
// the selection read and written on the grid, and captured shortly after a click.
#include "codecs/SegmentParameters.h"
#include "globals/Globals.h"
#include "mainwindow/form/SessionWindow.h"
#include "model/Session.h"

#include <algorithm>

void SessionWindow::GridAddSessRows()
{
    const std::shared_ptr<Session>& s = Globals::sess;
    fw::Listbox* grid = lstParams();
    if (!s || !grid)
        return;
    grid->DeleteAllRows();
    grid->AddRows(int(s->segs.size()));
}

void SessionWindow::GridViewFill()
{
    const std::shared_ptr<Session>& s = Globals::sess;
    fw::Listbox* grid = lstParams();
    if (!s || !grid)
        return;
    if (!s->SessVals.isEmpty()) {
        // Only rows that the grid, the value rows and the segments all have are written.
        const int rows = std::min({grid->ListCount(), int(s->SessVals.size()), int(s->segs.size())});
        const bool lockColumn = grid->ColumnType(0) == fw::Listbox::TypeCheckbox;
        const int columns = grid->ColumnCount();
        for (int i = 0; i < rows; ++i) {
            const QStringList& vals = s->SessVals.at(i);
            if (lockColumn && Globals::lstParamsChkd.contains(i))
                grid->SetCellCheck(i, 0, true);
            grid->SetCell(i, 1, QString::number(i + 1));
            // The value row holds the values in column order from the first value column.
            for (const segparam::Parameter& p : segparam::All()) {
                const int j = p.gridColumn - segparam::kFirstGridColumn;
                if (j < vals.size() && p.gridColumn < columns)
                    grid->SetCell(i, p.gridColumn, vals.at(j));
            }
        }
    }
    grid->Refresh();
    const int cur = s->curSegNum() - 1;
    if (cur >= 0 && cur < grid->ListCount() && cur < int(s->segs.size()))
        grid->SetSelected(cur, true);
}

QList<int> SessionWindow::GridGetSelected()
{
    fw::Listbox* grid = lstParams();
    return grid ? grid->SelectedRows() : QList<int>();
}

void SessionWindow::SetGridSelected(const QList<int>& rows)
{
    fw::Listbox* grid = lstParams();
    if (!grid)
        return;
    for (int r : rows)
        if (r >= 0 && r < grid->ListCount())
            grid->SetSelected(r, true);
}

void SessionWindow::SwitchToGridView()
{
    const bool editing = GraphEditing();
    Globals::RefreshGridView();
    TabPanel1()->SetValue(3);
    Globals::SetActiveTabValue(3);
    // Leaving graph edit mode may have written node times into the lengths the grid shows.
    if (editing && GridNeedsRefresh) {
        GridNeedsRefresh = false;
        Globals::RefreshGridView();
    }
}

bool SessionWindow::lstSelTimer_Action(fw::Control*, FormEvent&)
{
    lstSelected.clear();
    lstSelected = Globals::GetLstParamsSelectedInt();
    return false;
}
