// Edit Cells mode: each change of a cell's text is held within its column's limits and
// written into the row's segment at once; the keys that reach a cell being edited.
#include "codecs/SegmentParameters.h"
#include "globals/Globals.h"
#include "mainwindow/editor/EditorSupport.h"
#include "mainwindow/form/SessionWindow.h"
#include "mainwindow/grid/GridRules.h"
#include "model/Session.h"

namespace {

void WriteColumn(Segment& seg, int column, double v)
{
    if (const segparam::Parameter* p = segparam::ByGridColumn(column)) {
        SegValues values = seg.Values();
        values.*p->value = v;
        seg.SetValues(values);
    }
}

} // namespace

bool SessionWindow::lstParams_CellTextChange(fw::Control*, FormEvent& e)
{
    fw::Listbox* grid = lstParams();
    const int row = e.row, column = e.column;
    if (row < 0 || row >= grid->ListCount() || column < 0 || column >= grid->ColumnCount())
        return false;
    if (!chkEdit()->Value() && grid->EffectiveCellType(row, column) != fw::Listbox::TypeEditable)
        return false;
    const std::shared_ptr<Session>& s = Globals::sess;
    // A row past the segments names none.
    if (!s || row >= int(s->segs.size()) || !s->segs[size_t(row)])
        return false;
    if (const std::optional<QString> number = gridrules::SegNumberBack(row, column, grid->Cell(row, column))) {
        fw::ListboxCellEditor* editor = grid->ActiveCell();
        if (editor && editor->Row() == row && editor->Column() == column)
            editor->SetText(*number);   // raises this handler again, which finds the number
        else
            grid->SetCell(row, column, *number);
        return false;
    }
    const std::optional<gridrules::HeldCell> held = gridrules::HoldCellText(row, column, grid->Cell(row, column));
    if (!held)
        return false;
    if (held->replaced) {
        fw::ListboxCellEditor* editor = grid->ActiveCell();
        if (editor && editor->Row() == row && editor->Column() == column)
            editor->SetText(held->text);   // raises this handler again with the held text
        else
            grid->SetCell(row, column, held->text);
    }
    const SegmentPtr seg = s->segs[size_t(row)];
    // Typing into one cell is one undo step, as typing into a field is.
    editor::WriteAsStep(*this, seg, QStringLiteral("lstParams(") + QString::number(column) + QLatin1Char(')'),
                        [&] { WriteColumn(*seg, column, held->value); });
    // The length group under the pages shows the current segment's length as now stored.
    const segparam::Parameter* p = segparam::ByGridColumn(column);
    if (p && p->value == &SegValues::SegmentTime && seg == s->curSeg())
        seg->CalcSegTime();
    s->CalcTotalTime(false);
    Globals::CalcFreqInfo();
    s->SetSessVals();
    s->isDefault = false;
    Globals::handleChanged();
    return false;
}

bool SessionWindow::lstParams_CellKeyDown(fw::Control*, FormEvent& e)
{
    return gridrules::SwallowCellKey(e.row, e.column, e.key);
}
