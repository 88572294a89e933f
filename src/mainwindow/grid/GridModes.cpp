// The segment grid's lock mode ("Show Locks") and edit mode ("Edit Cells"): the parked check
// boxes' action handlers, and the pointer help of their mirrors and of the info strip's
// frequency labels. The mirrors' painting and clicks live with the other mirrors.
#include "globals/Globals.h"
#include "mainwindow/form/SessionWindow.h"
#include "mainwindow/navigation/NavigationTexts.h"
#include "model/Session.h"
#include "platform/framework/base/Text.h"

namespace {

const QString kLocksHidden = QStringLiteral("0,5%,6%,,,,,,,7%");
const QString kLocksShown = QStringLiteral("5%,5%,6%");

void PointerShape(fw::Control* c, fw::Cursor shape)
{
    if (c)
        c->SetMouseCursor(shape);
}

} // namespace

bool SessionWindow::chkLocks_Action(fw::Control*, FormEvent&)
{
    fw::Listbox* grid = lstParams();
    const bool on = chkLocks()->Value();
    if (on) {
        grid->SetColumnWidths(kLocksShown);
        grid->SetEnableDragReorder(false);
        chkEdit()->SetEnabled(false);
        RefreshControl(QStringLiteral("cnvChkEdit"));
        if (const std::shared_ptr<Session>& s = Globals::sess) {
            // The wizard reads the session length in the unit its button shows.
            const bool seconds = bvlTimeSel()->Caption() == QLatin1String("secs");
            const double total = s->TotalTime();
            txtWzSessLen()->SetText(fw::Str(seconds ? total : total / 60.0));
            if (s->numSegs() > 0)
                txtWzSegLen()->SetText(fw::Str(total / double(s->numSegs())));
            lblTooltip()->SetText(QStringLiteral("Session Time locked with rows"));
            RefreshControl(QStringLiteral("Canvas10"));
        }
        txtWzSessLen()->SetEnabled(false);
        txtWzSegLen()->SetEnabled(false);
        chkWzVary()->SetEnabled(false);
        RefreshControl(QStringLiteral("Canvas15"));
    } else {
        Globals::UnlockAllRows();
        grid->SetColumnWidths(kLocksHidden);
        grid->SetEnableDragReorder(true);
        chkEdit()->SetEnabled(true);
        RefreshControl(QStringLiteral("cnvChkEdit"));
        txtWzSessLen()->SetEnabled(true);
        txtWzSegLen()->SetEnabled(true);
        chkWzVary()->SetEnabled(true);
        RefreshControl(QStringLiteral("Canvas15"));
        lblTooltip()->SetText(QString());
        RefreshControl(QStringLiteral("Canvas10"));
    }
    return false;
}

bool SessionWindow::chkEdit_Action(fw::Control*, FormEvent&)
{
    fw::Listbox* grid = lstParams();
    const bool on = chkEdit()->Value();
    const int type = on ? fw::Listbox::TypeEditable : fw::Listbox::TypeNormal;
    for (int column = grid->ColumnCount() - 1; column >= 1; --column)
        grid->SetColumnType(column, type);
    chkLocks()->SetEnabled(!on);
    RefreshControl(QStringLiteral("cnvChkLocks"));
    return false;
}

// ---- pointer help ----

bool SessionWindow::cnvChkLocks_MouseEnter(fw::Control* c, FormEvent&)
{
    PointerShape(c, fw::Cursor::Finger);
    navigation::WriteHelp(QStringLiteral(
        "Click the Show Locks checkbox to reveal the first column of checkboxes. Here you can select "
        "rows that will not be affected by the randomization of the Wizard."));
    return false;
}

bool SessionWindow::cnvChkEdit_MouseEnter(fw::Control* c, FormEvent&)
{
    PointerShape(c, fw::Cursor::Finger);
    navigation::WriteHelp(navigation::JoinParagraphs({
        QStringLiteral("Click the Edit Cells checkbox to put the Grid View into an edit mode that allows "
                       "you to enter values directly by clicking a cell and typing a new value."),
        QStringLiteral("You can also hold down the Option/Alt key and click on a cell to enter and exit "
                       "Edit Cells mode."),
    }));
    return false;
}

bool SessionWindow::cnvChkLocks_MouseExit(fw::Control* c, FormEvent&)
{
    PointerShape(c, fw::Cursor::Standard);
    return false;
}

bool SessionWindow::cnvChkEdit_MouseExit(fw::Control* c, FormEvent&)
{
    PointerShape(c, fw::Cursor::Standard);
    return false;
}

bool SessionWindow::cnvChkLocks_Open(fw::Control*, FormEvent&) { return false; }
bool SessionWindow::cnvChkEdit_Open(fw::Control*, FormEvent&) { return false; }

bool SessionWindow::lblLoFreq_MouseEnter(fw::Control*, FormEvent&)
{
    navigation::WriteHelp(QStringLiteral("The lowest frequency set in a session and its value range."));
    return false;
}

bool SessionWindow::lblAvgFreq_MouseEnter(fw::Control*, FormEvent&)
{
    navigation::WriteHelp(QStringLiteral(
        "Shows a calculated value for the average frequency of all segments in a session. Also the "
        "value range of the average frequency is shown."));
    return false;
}

bool SessionWindow::lblHiFreq_MouseEnter(fw::Control*, FormEvent&)
{
    navigation::WriteHelp(QStringLiteral("The highest frequency set in the session and its value range."));
    return false;
}
