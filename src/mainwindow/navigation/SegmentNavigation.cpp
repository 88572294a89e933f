// Going to a segment: the segment slider, the current segment field and the segment tools
// (Add, Delete, Insert, Duplicate, Preview, Stop) with their hover help.
#include "globals/Globals.h"
#include "mainwindow/form/SessionWindow.h"
#include "mainwindow/lifecycle/MenuCommands.h"
#include "mainwindow/navigation/NavigationTexts.h"
#include "model/Session.h"
#include "framework_core/Dialogs.h"
#include "framework_base/Text.h"

#include "kits/TheBigUndo.h"

#include <QGuiApplication>
#include <QPointer>
#include <algorithm>
#include <cmath>

namespace {

bool HasSession() { return bool(Globals::sess) && !Globals::sess->segs.empty(); }

// The pointer shape over a control; the platform keeps it per control, so the exit handlers
// only need to put the standard one back on the same control.
void PointerShape(fw::Control* c, fw::Cursor shape)
{
    if (c)
        c->SetMouseCursor(shape);
}

void Enable(fw::Control* c, bool on)
{
    if (c)
        c->SetEnabled(on);
}

} // namespace

bool SessionWindow::sldSeg_ValueChanged(fw::Control*, FormEvent&)
{
    const int v = sldSeg()->Value();
    for (fw::Control* a : {static_cast<fw::Control*>(arrowMins()), static_cast<fw::Control*>(arrowSecs()),
                           static_cast<fw::Control*>(arrowTenths())})
        Enable(a, v != 1);
    if (HasSession()) {
        Session& s = *Globals::sess;
        const bool last = v == s.numSegs();
        if (s.numSegs() <= 1) {
            s.SetCurSegNum(1);
            tmpo = 30 * s.curSeg()->Frequency();
            txtCurSeg()->SetText(QStringLiteral("1"));
        } else {
            // The slider's maximum follows the session, but a value past it never becomes current.
            s.SetCurSegNum(std::clamp(v, 1, s.numSegs()));
            tmpo = 30 * s.curSeg()->Frequency();
            if (TabPanel1()->Value() == 4)
                sCoordinates()->SetText(QStringLiteral("Segment: ") + fw::Str(v) + QStringLiteral(" Frequency: ")
                                        + fw::Str(s.curSeg()->Frequency()) + QStringLiteral("hz"));
            txtCurSeg()->SetText(fw::Str(v));
            s.curSeg()->DisplaySeg();
            if (!last) {
                for (int i = 1; i <= 9; ++i)
                    Enable(txtORLNext(i), true);
                s.curSeg()->DisplayNextSeg();
            } else {
                for (int i = 1; i <= 9; ++i)
                    Enable(txtORLNext(i), false);
            }
        }
        if (MouseInScrollBox && v >= 1 && v <= lstParams()->ListCount()) {
            lstParams()->SetScrollPosition(v - 1);
            // Driving the slider selects the shown segment's row alone.
            lstParams()->SetListIndex(v - 1);
            lstSelected.clear();
            lstSelected.append(v - 1);
        }
        s.DisplaySessPosition(s.CalcSessPosition(s.curSegNum()));
        lblEditing()->SetText(QStringLiteral("Current Segment ") + fw::Str(s.curSegNum()));
        if (TabPanel1()->Value() == 2) {
            lblTooltip()->SetText(QStringLiteral("Editing Segment ") + fw::Str(s.curSegNum()));
            Canvas10()->Refresh();
        }
        lblEditingNext()->SetText(last ? QStringLiteral("End of Segments")
                                       : QStringLiteral("Next Segment ") + fw::Str(s.curSegNum() + 1));
        const double phase = s.curSeg()->PhaseLight();
        fw::RadioButton* on = phase == 50 ? rdLightAlt() : phase == 0 ? rdLightSync() : rdLightCustom();
        if (on)
            on->SetProperty(QStringLiteral("Value"), true);
        cnvLightSync()->Refresh();
    }
    return false;
}

bool SessionWindow::txtCurSeg_KeyUp(fw::Control*, FormEvent&)
{
    if (!HasSession())
        return false;
    const QString text = txtCurSeg()->Text().trimmed();
    // Only a number naming an existing segment jumps; anything else waits for more typing
    // (the field shows the current number again when it loses the focus).
    bool ok = false;
    const double typed = text.toDouble(&ok);
    if (!ok || !std::isfinite(typed) || typed < 1 || typed > Globals::sess->numSegs())
        return false;
    Globals::ListBoxSelectNone();
    const int n = int(fw::TruncWhole(typed));
    Globals::sess->SetCurSegNum(n);
    sldSeg()->SetValue(n);
    return false;
}

bool SessionWindow::txtCurSeg_Open(fw::Control* control, FormEvent&)
{
    if (!control)
        return false;
    fw::TheBigUndo::SetUndosAreManual(control, true);
    // Text that named no segment gives way to the current number when the user moves on.
    QPointer<SessionWindow> self(this);
    control->OnLostFocus = [self] {
        if (self && HasSession())
            self->txtCurSeg()->SetText(fw::Str(Globals::sess->curSegNum()));
    };
    return false;
}

bool SessionWindow::sldSeg_MouseEnter(fw::Control*, FormEvent&)
{
    PointerShape(sldSeg(), fw::Cursor::ResizeLeftRight);
    lstParams()->SetSelectionType(0);
    MouseInScrollBox = true;
    navigation::WriteHelp(QStringLiteral("The Segment Slider allows you to move between segments."));
    return false;
}

bool SessionWindow::sldSeg_MouseDown(fw::Control*, FormEvent&)
{
    lstParams()->SetScrollPosition(sldSeg()->Value() - 1);
    return false;
}

bool SessionWindow::sldSeg_MouseExit(fw::Control*, FormEvent&)
{
    PointerShape(sldSeg(), fw::Cursor::Standard);
    lstParams()->SetSelectionType(1);
    MouseInScrollBox = false;
    if (TabPanel1()->Value() == 2 && QGuiApplication::mouseButtons() == Qt::NoButton) {
        lblTooltip()->SetText(QStringLiteral("Editing Segment ") + fw::Str(sldSeg()->Value()));
        Canvas10()->Refresh();
    }
    return false;
}

// ---- the segment tool buttons ----
// Delete and Duplicate act on the rows the menu's commands act on (lifecycle::ChooseRun).
// Each button first writes the node times dragged in graph edit mode into the segments, as
// the menu's commands do.

bool SessionWindow::btnDelete_Action(fw::Control*, FormEvent&)
{
    if (fw::MsgBox(QStringLiteral("Are you sure you want to delete selected segments?"), 36) != 6)
        return false;
    if (!HasSession())
        return false;
    Globals::ApplyGraphEdit();
    int count = 0, first = 1;
    if (!lifecycle::ChooseRun(&count, &first))
        return false;
    Globals::sess->DeleteSeg(count, first);
    Globals::handleChanged();   // a refused deletion marks the document too
    TabPanel1()->SetValue(3);
    Globals::SetActiveTabValue(3);
    return false;
}

bool SessionWindow::btnDupe_Action(fw::Control*, FormEvent&)
{
    if (!HasSession())
        return false;
    Globals::ApplyGraphEdit();   // a copy holds the length dragged in graph edit mode
    int count = 0, first = 1;
    if (!lifecycle::ChooseRun(&count, &first))
        return false;
    Globals::sess->DuplicateSeg(count, first);
    btnDelete()->SetEnabled(true);
    TabPanel1()->SetValue(3);
    Globals::SetActiveTabValue(3);
    return false;
}

bool SessionWindow::btnInsert_Action(fw::Control*, FormEvent&)
{
    if (!HasSession())
        return false;
    Globals::ApplyGraphEdit();
    Globals::sess->InsertSeg();
    btnDelete()->SetEnabled(true);
    TabPanel1()->SetValue(3);
    Globals::SetActiveTabValue(3);
    return false;
}

bool SessionWindow::btnAddSeg_Action(fw::Control*, FormEvent&)
{
    if (!HasSession())
        return false;
    Globals::ApplyGraphEdit();
    Globals::sess->AddSeg();
    btnDelete()->SetEnabled(true);
    Enable(txtORL(0), true);
    Enable(arrowMins(), true);
    Enable(arrowSecs(), true);
    Enable(arrowTenths(), true);
    sldSeg()->SetValue(Globals::sess->GetLastSeg());
    TabPanel1()->SetValue(3);
    Globals::SetActiveTabValue(3);
    return false;
}

