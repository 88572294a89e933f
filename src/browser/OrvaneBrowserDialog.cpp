/*
 * Runs a modal folder chooser for the mounted card and hands the caller an absolute folder path or
 * an empty string. RunDialog builds a new window, captions its choose button and blocks in
 * ShowModal; the button handlers write theReturnValue and close, and RunDialog reads that value
 * afterwards. Globals::oVolume is shared with the rest of the program and can become null while a
 * dialog is up, so it is tested again after each wait. With a script set, no window is built and
 * the script's answer passes the same card test.
 */
#include "browser/OrvaneBrowserDialog.h"

#include "device/Card.h"
#include "controls/CardTrees.h"
#include "globals/Globals.h"
#include "model/SessionWindowView.h"
#include "framework_core/Dialogs.h"
#include "framework_base/FolderItem.h"
#include "framework_ui/Buttons.h"
#include "framework_ui/TextControls.h"

#include <QDir>
#include <QFileInfo>

namespace {

const char* const kChooseCaption = "Copy to Selected Folder";

// A folder's path as the callers take it: absolute, clean, without a closing slash.
QString FolderPath(const QString& path) { return QDir::cleanPath(QFileInfo(path).absoluteFilePath()); }

// The null test comes first, so IsOnCard is asked only while a card is recognised. isDir follows
// symbolic links, so a link to a folder passes that part.
bool IsCardFolder(const QString& path)
{
    return !Globals::oVolume.IsNull() && QFileInfo(path).isDir() && Globals::IsOnCard(path);
}

// The card folder a tree row stands for: a folder row's own folder, a file row's folder; ""
// when the row's entry is gone or no longer on the card.
QString RowFolder(const VolumeBrowserListDialog& tree, int row)
{
    const fw::FolderItem item = tree.RowItem(row);
    if (item.IsNull() || !item.Exists())
        return {};
    const QFileInfo info(item.NativePath());
    // For a file row at /card/Songs/a.mp3 this gives /card/Songs; for the folder row /card/Songs
    // it gives the same path.
    const QString folder = info.isDir() ? info.absoluteFilePath() : info.absolutePath();
    return IsCardFolder(folder) ? FolderPath(folder) : QString();
}

} // namespace

OrvaneBrowserDialogWindow::OrvaneBrowserDialogWindow()
{
    SetTitle(QStringLiteral("Orvane Browser"));
    SetFrame(MovableModal);
    SetSize(491, 607);
    SetMinSize(64, 64);
    SetMaxSize(32000, 32000);
    SetResizeable(true);
    SetMinimizeButton(false);
    SetMaximizeButton(false);
    SetCloseButton(true);
    SetHasBackColor(true);
    SetBackColor(QColor(0xB9, 0xD4, 0xE2));

    mTree = OrvaneBrowserDialogContainer::AddTo(*this, 20, 45);
    mCopy = Add<fw::BevelButton>(fw::PlaceRecord("bvlBrowseCopy", 20, 557, 180, 30));
    mCopy->SetCaption(QString::fromLatin1(kChooseCaption));
    mLabel = Add<fw::Label>(fw::PlaceRecord("Label1", 28, 13, 443, 20));
    mLabel->SetText(QStringLiteral("Select the Folder you wish to copy the current session to."));
    mLabel->SetBold(true);
    mCancel = Add<fw::BevelButton>(fw::PlaceRecord("bvlBrowseCancel", 365, 557, 106, 30));
    mCancel->SetCaption(QStringLiteral("Cancel"));
    mCreate = Add<fw::BevelButton>(fw::PlaceRecord("bvlBrowseCopy1", 221, 557, 123, 30));
    mCreate->SetCaption(QStringLiteral("Create Folder"));

    mCopy->OnAction = [this] { bvlBrowseCopy_Action(); };
    mCreate->OnAction = [this] { bvlBrowseCopy1_Action(); };
    mCancel->OnAction = [this] { bvlBrowseCancel_Action(); };
    OnOpen = [this] { Event_Open(); };
}

void OrvaneBrowserDialogWindow::Event_Open()
{
    // The cast yields null when there is no main window or it is of another type; the placing is
    // then skipped.
    if (auto* main = dynamic_cast<fw::Window*>(Globals::wnd))
        PlaceFrom(main, 350, 10);
}

void OrvaneBrowserDialogWindow::bvlBrowseCopy_Action()
{
    // The card may have gone while the chooser was open.
    theReturnValue.clear();
    if (!Globals::oVolume.IsNull()) {
        VolumeBrowserListDialog* tree = mTree->VolumeBrowserList1();
        const int r = tree->ListIndex();
        // Row 0 stands for the card itself, and a negative index means no usable row, so both
        // choose the card's root.
        if (r < 1) {
            theReturnValue = FolderPath(Globals::oVolume.NativePath());
        } else {
            // The row's own entry decides, never a top folder that shares the row's name.
            theReturnValue = RowFolder(*tree, r);
        }
    }
    // Closes with an empty result too, which RunDialog passes on as nothing chosen.
    Close();
}

void OrvaneBrowserDialogWindow::bvlBrowseCopy1_Action()
{
    if (Globals::oVolume.IsNull())
        return;
    // Cleared before the dialog, so a cancelled or refused creation leaves an empty result while
    // the window stays open.
    theReturnValue.clear();
    // Start in the selected row's own folder, else at the card's root.
    QString start = Globals::oVolume.NativePath();
    VolumeBrowserListDialog* tree = mTree->VolumeBrowserList1();
    const int r = tree->ListIndex();
    if (r >= 1 && !RowFolder(*tree, r).isEmpty())
        start = RowFolder(*tree, r);
    fw::FileDialogOptions o;
    o.title = QStringLiteral("Create new folder on Orvane");
    o.initialFolder = start;
    o.suggestedName = QStringLiteral("New Music Folder");
    const QString chosen = fw::GetSaveFile(o);
    if (chosen.isEmpty())
        return;   // stays open; a later choice decides
    if (Globals::oVolume.IsNull()) {
        fw::MsgBox(QStringLiteral("The Orvane card is no longer connected."));
        return;
    }
    // The parent folder is tested, because the chosen folder itself need not exist yet.
    const QFileInfo info(chosen);
    if (!Globals::IsOnCard(info.absolutePath()) || !QFileInfo(info.absolutePath()).isDir()) {
        fw::MsgBox(QStringLiteral("The new folder must be on the Orvane card."));
        return;
    }
    // exists() follows a link and is false when its target is missing, so isSymLink is asked as
    // well to notice such a link.
    if (info.exists() || info.isSymLink()) {
        // An existing folder is used as it is; any other item is never replaced.
        if (!IsCardFolder(chosen) || info.isSymLink()) {
            fw::MsgBox(QStringLiteral("An item named \"") + info.fileName()
                       + QStringLiteral("\" exists already and is not a folder."));
            return;
        }
    } else if (!QDir().mkdir(info.absoluteFilePath()) || !IsCardFolder(chosen)) {
        fw::MsgBox(QStringLiteral("The folder \"") + info.fileName()
                   + QStringLiteral("\" could not be created on the Orvane card."));
        return;
    }
    theReturnValue = FolderPath(chosen);
    Close();
}

void OrvaneBrowserDialogWindow::bvlBrowseCancel_Action()
{
    theReturnValue.clear();
    Close();
}

OrvaneBrowserDialog& OrvaneBrowserDialog::Shared()
{
    // Built at the first call and kept until the program ends, so mCaption and mScript outlast a
    // single run.
    static OrvaneBrowserDialog d;
    return d;
}

QString OrvaneBrowserDialog::RunDialog(const QString& caption)
{
    // Set at each run, so a caption from an earlier caller does not carry over.
    mCaption = caption.isEmpty() ? QString::fromLatin1(kChooseCaption) : caption;
    if (mScript) {
        const QString chosen = mScript(mCaption);
        if (chosen.isEmpty() || Globals::oVolume.IsNull())
            return {};
        if (!IsCardFolder(chosen)) {
            fw::MsgBox(QStringLiteral("The chosen folder is not on the Orvane card."));
            return {};
        }
        return FolderPath(chosen);
    }
    // Lives on the stack, so the result has to be read before this method returns. Closing the
    // window without a button leaves theReturnValue empty.
    OrvaneBrowserDialogWindow window;
    window.bvlBrowseCopy()->SetCaption(mCaption);
    window.ShowModal();
    const QString chosen = window.ReturnValue();
    // A closed card leaves nothing to copy to.
    if (chosen.isEmpty() || !IsCardFolder(chosen))
        return {};
    return chosen;
}
