// The segment grid's lock mode ("Show Locks") and edit mode ("Edit Cells"): the parked check
// boxes' action handlers. The mirrors' painting and clicks live with the other mirrors; the
// pointer help of the mirrors and of the info strip's frequency labels is in form/HoverTexts.
#include "globals/Globals.h"
#include "mainwindow/form/SessionWindow.h"
#include "mainwindow/navigation/NavigationTexts.h"
#include "model/Session.h"
#include "framework_base/Text.h"

namespace {

const QString kLocksHidden = QStringLiteral("0,5%,6%,,,,,,,7%");
const QString kLocksShown = QStringLiteral("5%,5%,6%");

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

