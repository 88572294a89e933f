/*
 * Lets the user pick one voice from a list of labels and returns its row number, or -1 after
 * Cancel. ChooseVoice builds the dialog on the stack, fills the list and calls RunDialog, which
 * waits in ShowModal until a button handler has set theReturnValue and closed the window. Globals
 * holds plain pointers to the dialog meanwhile, so they must be cleared before it is destroyed.
 */
#include "formats/GNauralDialog.h"

#include "formats/GnauralChooser.h"
#include "globals/Globals.h"
#include "model/SessionWindowView.h"
#include "framework_core/Dialogs.h"
#include "framework_ui/Listbox.h"
#include "framework_ui/TextControls.h"

GNauralDialog::GNauralDialog()
{
    SetTitle(QStringLiteral("Select GNaural Voices"));
    SetFrame(MovableModal);
    SetSize(600, 400);
    SetMinSize(64, 64);
    SetMaxSize(32000, 32000);
    SetResizeable(true);
    SetHasBackColor(true);
    SetBackColor(QColor(0xB9, 0xD4, 0xE2));
    mLabel = Add<fw::Label>(fw::PlaceRecord("lblGVoiceDialog", 20, 30, 540, 22));
    mLabel->SetText(QStringLiteral("Untitled"));
    mList = Add<fw::Listbox>(fw::PlaceRecord("gVoiceList", 20, 83, 560, 241));
    mList->SetColumnCount(1);
    mOK = Add<fw::PushButton>(fw::PlaceRecord("btnGOK", 500, 345, 80, 20));
    mOK->SetCaption(QStringLiteral("OK"));
    mOK->SetDefault(true);
    mCancel = Add<fw::PushButton>(fw::PlaceRecord("btnGCancel", 408, 345, 80, 20));
    mCancel->SetCaption(QStringLiteral("Cancel"));
    mCancel->Cancel = true;
    mList->OnCellClick = [this](int row, int column, int x, int y) {
        return gVoiceList_CellClick(row, column, x, y);
    };
    mOK->OnAction = [this] { btnGOK_Action(); };
    mCancel->OnAction = [this] { btnGCancel_Action(); };
    OnOpen = [this] { Event_Open(); };
    OnClose = [this] { Event_Close(); };
}

GNauralDialog::~GNauralDialog()
{
    Globals::UnregisterWindow(this);
    // The comparison keeps this destructor from clearing the variable when it already names
    // another dialog.
    if (Globals::wGnauralVoiceList == this)
        Globals::wGnauralVoiceList = nullptr;
}

bool GNauralDialog::gVoiceList_CellClick(int, int, int, int)
{
    // The list selects the clicked row itself; OK reads the selection, so a row highlighted
    // with the arrow keys counts as one clicked.
    return false;
}

void GNauralDialog::btnGOK_Action()
{
    const int row = mList->ListIndex();
    // A negative index means no row is selected; the dialog stays open so the user can choose one
    // or cancel.
    if (row < 0) {
        fw::MsgBox(QStringLiteral("You must select a voice to import."));
        return;
    }
    // Rows are added in the order of the labels, so the row number is also the index into the
    // caller's list: 0 is the first label. It is set before Close because RunDialog reads it once
    // ShowModal returns.
    theReturnValue = row;
    Close();
}

// Cancel, Escape and the close box choose nothing, whatever row is highlighted.
void GNauralDialog::btnGCancel_Action()
{
    theReturnValue = -1;
    Close();
}

void GNauralDialog::Event_Open()
{
    if (Globals::wnd) {
        // If the main window is not an fw::Window, only the placing is skipped; the dialog is
        // still registered below.
        if (auto* main = dynamic_cast<fw::Window*>(Globals::wnd))
            PlaceFrom(main, 200, 10);
    }
    Globals::wndList.append(this);
}

void GNauralDialog::Event_Close()
{
    Globals::UnregisterWindow(this);
    Globals::wGnauralVoiceList = nullptr;
}

int GNauralDialog::RunDialog()
{
    ShowModal();
    return theReturnValue;
}

int GNauralDialog::ChooseVoice(const QStringList& labels)
{
    GNauralDialog d;
    Globals::wGnauralVoiceList = &d;
    d.lblGVoiceDialog()->SetText(QStringLiteral("There are ") + QString::number(labels.size())
                                 + QStringLiteral(" audio voices in the selected schedule. "
                                                  "Choose which one to import."));
    for (const QString& l : labels)
        d.gVoiceList()->AddRow(l);
    const int chosen = d.RunDialog();
    // Repeats the clean-up of Event_Close, so that no global still points at d when it goes out of
    // scope on return.
    Globals::UnregisterWindow(&d);
    Globals::wGnauralVoiceList = nullptr;
    return chosen;
}

// A plain function for callers that need only the chosen index and not the dialog class.
int ChooseGnauralVoice(const QStringList& labels) { return GNauralDialog::ChooseVoice(labels); }
