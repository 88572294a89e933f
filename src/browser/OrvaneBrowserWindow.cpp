/*
 * Shows the card's folders as a tree beside one folder's files, and runs the commands that copy,
 * move, delete, rename, measure and back up. A press or arrow key in the tree remembers a row and
 * arms a timer, whose action fills the file list and applies the factory rule. The rule's flags
 * and the current selection together decide which buttons are enabled, and FocusedList says which
 * list the delete and move commands read. File rows carry their path as row tag, so work that
 * waits on a dialog or a measure keeps paths and looks rows up again.
 */
#include "browser/OrvaneBrowserWindow.h"

#include "shell/Preferences.h"
#include "shell/FileTypes.h"
#include "browser/ActivityWindow.h"
#include "browser/BrowserFiles.h"
#include "browser/OrvaneBrowserDialog.h"
#include "device/Card.h"
#include "device/RSyncShell.h"
#include "globals/Globals.h"
#include "model/Archive.h"
#include "model/Session.h"
#include "model/SessionWindowView.h"
#include "framework_core/Dialogs.h"
#include "framework_core/FileDialogPlace.h"
#include "framework_base/Exceptions.h"
#include "framework_base/RegularFile.h"
#include "framework_core/System.h"
#include "framework_core/Timer.h"
#include "framework_ui/Buttons.h"
#include "framework_ui/Canvas.h"
#include "framework_ui/Graphics.h"
#include "framework_ui/Listbox.h"
#include "framework_ui/Menu.h"
#include "framework_ui/ScreenPlace.h"
#include "framework_ui/TextControls.h"
#include "framework_ui/ValueControls.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QHash>
#include <QSet>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProgressBar>
#include <QShortcut>
#include <QToolTip>
#include <QWidget>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace {

const char* const kFactoryNotice = "Factory files should not be deleted.";
const char* const kGaugeTip = "Click to browse Orvane if mounted.";

// One reader for the whole program, held in a function-local static. It is empty until
// SetSessionReader is called, and Timer1_Action then treats a session like one the reader
// rejected.
browserhooks::SessionReader& sessionReader()
{
    static browserhooks::SessionReader r;
    return r;
}
// Empty until SetFolderOpener is called; a press on the gauge then launches the card's folder
// through the framework.
browserhooks::FolderOpener& folderOpener()
{
    static browserhooks::FolderOpener o;
    return o;
}

// The shape last asked for. SetPointer relies on it to know whether Qt's stack of override cursors
// holds an entry of this window: Standard means it does not.
fw::Cursor& appPointer()
{
    static fw::Cursor c = fw::Cursor::Standard;
    return c;
}

bool Same(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

enum class Kind { Other, Mp3, Wav, Session };

// The program's file types decide; without registered types the extension does.
Kind KindOf(const fw::FolderItem& f)
{
    const QString type = f.Type();
    if (Same(type, QStringLiteral("audio/mp3")))
        return Kind::Mp3;
    if (Same(type, QStringLiteral("audio/wav")))
        return Kind::Wav;
    if (Same(type, QStringLiteral("orl")))
        return Kind::Session;
    // A registered type that is none of the three settles the matter, and the extension is not
    // looked at. A file of type "text/plain" named a.mp3 is therefore Other, while the same file
    // without a type is Mp3.
    if (!type.isEmpty())
        return Kind::Other;
    const QString ext = f.Extension().toLower();
    if (ext == QLatin1String("mp3") || ext == QLatin1String("swa"))
        return Kind::Mp3;
    if (ext == QLatin1String("wav"))
        return Kind::Wav;
    if (ext == QLatin1String("orl"))
        return Kind::Session;
    return Kind::Other;
}

// The card is recognised and its root is still there (a card pulled out is gone before the
// card watch notices).
bool CardPresent()
{
    return !Globals::oVolume.IsNull() && QFileInfo(Globals::oVolume.NativePath()).isDir();
}

// Compares canonical paths, so a link to the card's root or a path with extra parts is still
// recognised as the root. The delete and move commands refuse such an item.
bool IsCardRoot(const fw::FolderItem& item)
{
    if (Globals::oVolume.IsNull() || item.IsNull())
        return false;
    return QFileInfo(item.NativePath()).canonicalFilePath()
           == QFileInfo(Globals::oVolume.NativePath()).canonicalFilePath();
}

// Falls back to the folder name when the system gives the volume no name. Callers have tested that
// oVolume is set before they ask.
QString CardName()
{
    QString name = fw::VolumeName(Globals::oVolume);
    return name.isEmpty() ? Globals::oVolume.Name() : name;
}

fw::BevelButton* Button(fw::Window& w, const char* name, int l, int t, int width, int h, const char* caption)
{
    auto* b = w.Add<fw::BevelButton>(fw::PlaceRecord(name, l, t, width, h));
    b->SetCaption(QString::fromUtf8(caption));
    return b;
}

// Whether the files list holds an item of this name, as the card's file system sees names.
bool FolderHolds(const fw::FolderItem& folder, const QString& name)
{
    return browserfiles::NameTaken(folder.NativePath(), name);
}

// The overwrite question of the copy commands.
fw::MessageDialog::Button AskOverwrite(const QString& name)
{
    // CopyInto reads three answers: Overwrite takes the file into the copy, Keep leaves this one
    // file out, and Cancel ends the whole command before any copy has started.
    fw::MessageDialog d;
    d.Icon = fw::MessageDialog::GraphicCaution;
    d.Message = name + QStringLiteral(" exists. Do you want to overwrite it?");
    d.Explanation = QStringLiteral("File will be replaced or you can keep the original. ");
    d.ActionCaption = QStringLiteral("Overwrite");
    d.AlternateCaption = QStringLiteral("Keep");
    d.CancelCaption = QStringLiteral("Cancel");
    return d.ShowModal();
}

bool AskYes(const QString& question)
{
    return fw::MsgBox(question, fw::MB_YesNo + fw::MB_IconQuestion) == fw::MR_Yes;
}

} // namespace

namespace browserhooks {
void SetSessionReader(SessionReader reader) { sessionReader() = std::move(reader); }
void SetFolderOpener(FolderOpener opener) { folderOpener() = std::move(opener); }
} // namespace browserhooks

// ---- building and life cycle ----

OrvaneBrowserWindow::OrvaneBrowserWindow()
{
    SetTitle(QStringLiteral("Orvane Browser"));
    SetFrame(DocumentFrame);
    SetSize(960, 540);
    SetMinSize(960, 300);
    SetMaxSize(32000, 32000);
    SetResizeable(true);
    SetCloseButton(true);
    SetMinimizeButton(true);
    SetMaximizeButton(false);
    FullScreenButton = false;
    SetHasBackColor(true);
    SetBackColor(QColor(0xC7, 0xDC, 0xE8));
    // The window is destroyed once closed, so a pointer to it must not stay behind; Event_Close
    // and the destructor both clear Globals::wOrvaneBrowser for that reason.
    DeleteOnClose = true;

    BuildForm();
    WirePointerHelp();

    // OnOpen has to be in place before OpenOrShow calls RaiseOpen, or the window would neither
    // take its stored position nor show the volume.
    OnOpen = [this] { Event_Open(); };
    OnClose = [this] { Event_Close(); };
    OnResizing = [this] { Event_Resizing(); };
    OnEnableMenuItems = [this] { Event_EnableMenuItems(); };
}

OrvaneBrowserWindow::~OrvaneBrowserWindow()
{
    // Repeats part of Event_Close for a window that is destroyed without having been closed. The
    // comparison keeps a pointer to a different window intact.
    if (Globals::wOrvaneBrowser == this)
        Globals::wOrvaneBrowser = nullptr;
    Globals::wndList.removeAll(this);
}

// The order in which controls are added later becomes the tab order. mPanel has to exist before
// the four buttons take it as their parent, and the handlers come after the controls because they
// are attached to the members filled here.
void OrvaneBrowserWindow::BuildForm()
{
    mWheel = Add<fw::ProgressWheel>(fw::PlaceRecord("ProgressWheel1", 20, 508, 16, 16));
    mWheel->SetVisible(false);
    mWheel->LockBottom = true;
    mCreateFolder = Button(*this, "bvlCreateFolder", 20, 14, 114, 30, "Create Folder");
    mGauge = Add<fw::ProgressBar>(fw::PlaceRecord("GraffitiProgress1", 785, 27, 162, 20));
    mGauge->SetMaximum(100);
    mGauge->SetValue(0);
    mGauge->LockLeft = false;
    mGauge->LockRight = true;
    // A click on the bar then does not take the keyboard focus away from the list the user works
    // in.
    mGauge->Widget()->setFocusPolicy(Qt::NoFocus);
    // The free share in whole percent with its sign, over the bar.
    if (auto* bar = qobject_cast<QProgressBar*>(mGauge->Widget())) {
        bar->setTextVisible(true);
        // Qt puts the percentage in place of %p, and the second sign is printed as it stands. With
        // the maximum of 100, a value of 37 reads "37%".
        bar->setFormat(QStringLiteral("%p%"));
        bar->setAlignment(Qt::AlignCenter);
    }
    mGauge->Widget()->setStyleSheet(QStringLiteral(
        "QProgressBar { border: 1px solid #005886; border-radius: 3px; background: #E8E8E8;"
        " color: #000000; text-align: center; }"
        " QProgressBar::chunk { background: qlineargradient(x1:0, y1:0, x2:0, y2:1,"
        " stop:0 #70D5FF, stop:1 #005886); }"));
    mVolume = Add<fw::Label>(fw::PlaceRecord("lblOVolume", 750, 6, 197, 20));
    mVolume->SetTextAlign(2);
    mVolume->LockLeft = false;
    mVolume->LockRight = true;
    mDeleteFolder = Button(*this, "bvlDeleteFolder", 269, 14, 106, 30, "Delete Folder");
    mDeleteFolder->SetEnabled(false);
    mDeleteFiles = Button(*this, "bvlDeleteFiles", 387, 14, 102, 30, "Delete Files");
    mDeleteFiles->SetEnabled(false);
    mAddFiles = Button(*this, "bvlAddFiles", 146, 14, 111, 30, "Add Files");
    mTimer1 = new fw::Timer(this);
    mTimer1->SetPeriod(500);
    // Off until Get Playlist Length is pressed or a folder is chosen with Auto Calculate checked;
    // each of them arms it for a single run.
    mTimer1->SetMode(fw::Timer::ModeOff);
    mBackUp = Button(*this, "bvlBackUpCard", 624, 14, 123, 30, "Back Up Card");
    mLength = Add<fw::Label>(fw::PlaceRecord("Label1", 704, 506, 98, 20));
    mLength->LockLeft = false;
    mLength->LockTop = false;
    mLength->LockRight = true;
    mLength->LockBottom = true;
    mLengthTitle = Add<fw::Label>(fw::PlaceRecord("lblPlaylistLenTitle", 597, 506, 95, 20));
    mLengthTitle->SetText(QStringLiteral("Playlist Length:"));
    mLengthTitle->LockLeft = false;
    mLengthTitle->LockTop = false;
    mLengthTitle->LockRight = true;
    mLengthTitle->LockBottom = true;

    mTree = Add<VolumeBrowserList>(fw::PlaceRecord("VolumeBrowserList1", 20, 56, 540, 429));
    mTree->LockLeft = mTree->LockTop = mTree->LockBottom = true;
    mTree->SetColumnCount(3);
    mTree->SetHasHeading(true);
    mTree->SetHeading(0, QStringLiteral("Items"));
    mTree->SetHeading(1, QStringLiteral("Modification Date"));
    mTree->SetHeading(2, QStringLiteral("Size"));
    mTree->SetColumnWidths(QStringLiteral("40%,40%"));
    // Only the starting value: Timer3_Action sets type 0 when a folder row is chosen and type 1
    // again for a file row.
    mTree->SetSelectionType(1);
    mTree->SetGridLinesVertical(true);
    mTree->ColumnsResizable = true;
    mTree->EnableDrag = true;

    mFiles = Add<fw::Listbox>(fw::PlaceRecord("lstOFiles", 580, 56, 360, 341));
    mFiles->LockLeft = mFiles->LockTop = mFiles->LockRight = mFiles->LockBottom = true;
    mFiles->SetColumnCount(2);
    mFiles->SetHasHeading(true);
    mFiles->SetHeading(0, QStringLiteral("File Name"));
    mFiles->SetHeading(1, QStringLiteral("Duration"));
    mFiles->SetColumnWidths(QStringLiteral("70%"));
    mFiles->SetSelectionType(1);
    mFiles->SetEnableDragReorder(true);
    mFiles->ColumnsResizable = true;
    mFiles->EnableDrag = true;   // the list's open handler switches dragging on

    mRefresh = Button(*this, "btnRefreshList", 462, 506, 96, 22, "Refresh List");
    mRefresh->LockTop = false;
    mRefresh->LockBottom = true;
    mAutoCalc = Add<fw::CheckBox>(fw::PlaceRecord("chkAutoCalc", 814, 506, 114, 20));
    mAutoCalc->SetCaption(QStringLiteral("Auto Calculate"));
    mAutoCalc->LockLeft = false;
    mAutoCalc->LockTop = false;
    mAutoCalc->LockRight = true;
    mAutoCalc->LockBottom = true;
    mTooltip = Add<fw::Label>(fw::PlaceRecord("lblTooltip", 42, 506, 227, 20));
    mTooltip->LockTop = false;
    mTooltip->LockBottom = true;
    mFactory = Add<fw::CheckBox>(fw::PlaceRecord("chkFactoryDeletions", 282, 506, 170, 20));
    mFactory->SetCaption(QStringLiteral("Allow Factory Deletions"));
    mFactory->LockTop = false;
    mFactory->LockBottom = true;
    mTimer2 = new fw::Timer(this);
    mTimer2->SetPeriod(200);
    mTimer2->SetMode(fw::Timer::ModeOff);
    mPanel = Add<fw::Canvas>(fw::PlaceRecord("Canvas1", 580, 405, 360, 87));
    mPanel->LockLeft = mPanel->LockTop = false;
    mPanel->LockRight = mPanel->LockBottom = true;
    mRemoveNums = Button(*this, "bvlRemoveFileNums", 750, 453, 160, 30, "Remove File Numbers");
    mPlaylistLen = Button(*this, "bvlGetPlaylistLen", 600, 453, 138, 30, "Get Playlist Length");
    mNumber = Button(*this, "bvlRenameListOrder", 749, 411, 160, 30, "Number by List Order");
    mDuplicate = Button(*this, "bvlDuplicate", 600, 411, 138, 30, "Duplicate to Folder");
    // The panel's buttons keep their places in it as the window grows.
    for (fw::BevelButton* b : {mRemoveNums, mPlaylistLen, mNumber, mDuplicate}) {
        b->SetParent(mPanel);
        b->LockLeft = b->LockTop = false;
        b->LockRight = b->LockBottom = true;
        b->Widget()->raise();
    }
    mMoveFiles = Button(*this, "bvlMoveFiles", 501, 14, 111, 30, "Move Files");
    mMoveFiles->SetEnabled(false);
    mTimer3 = new fw::Timer(this);
    // With no delay set, the selection work runs as soon as the mouse or key handler that armed
    // the timer has returned to the event loop.
    mTimer3->SetPeriod(0);

    // Tab order follows the order of the Add calls above, so moving one of them also moves the
    // control in the keyboard sequence.
    int tab = 0;
    for (fw::Control* c : Controls())
        c->SetTabIndex(tab++);

    // ---- handlers ----
    mTree->OnMouseDown = [this](int x, int y) { return VolumeBrowserList1_MouseDown(x, y); };
    mTree->OnKeyDown = [this](const QString& key) { return VolumeBrowserList1_KeyDown(key); };
    mTree->OnCellBackgroundPaint = [](fw::Graphics& g, int row, int) {
        // Rows 0, 2, 4 and so on get the tint; odd rows are left unpainted here.
        if (row % 2 == 0) {
            g.ForeColor = QColor(0xE1, 0xEF, 0xF7);
            g.FillRect(0, 0, g.Width(), g.Height());
        }
        return false;
    };
    mTree->OnDragRow = [this](fw::DragItem& drag, int row) {
        const fw::FolderItem item = mTree->RowItem(row);
        if (!item.IsNull())
            drag.Files << item.NativePath();
        return false;
    };
    mTree->OnGotFocus = [this] { VolumeBrowserList1_GotFocus(); };
    // Any change of the tree's selection (a click, a collapse, a rebuild) changes what the
    // delete and move commands would act on.
    mTree->OnChange = [this, own = mTree->OnChange] {
        // The capture took a copy of the tree's own handler before this one replaced it. It runs
        // first, so the tree's bookkeeping is done when the buttons are worked out; the test is
        // needed because calling an empty std::function throws.
        if (own)
            own();
        EnableCommands();
    };
    mTree->OnConstructContextualMenu = [this](fw::MenuItem& base, int, int) {
        MakeVolumeListContextMenu(base);
        return true;
    };
    mTree->OnContextualMenuAction = [this](fw::MenuItem* item) {
        DoVolumeListContextAction(item);
        return false;
    };

    mFiles->OnChange = [this] { lstOFiles_Change(); };
    mFiles->OnDragReorderRows = [](int, int) { return false; };
    mFiles->OnCellAction = [this](int row, int column) { lstOFiles_CellAction(row, column); };
    mFiles->OnCellClick = [this](int row, int column, int x, int y) { return lstOFiles_CellClick(row, column, x, y); };
    mFiles->OnDragRow = [this](fw::DragItem& drag, int row) {
        const fw::FolderItem item = FileRowItem(row);
        if (!item.IsNull())
            drag.Files << item.NativePath();
        return false;
    };
    mFiles->OnGotFocus = [this] { lstOFiles_GotFocus(); };
    mFiles->OnConstructContextualMenu = [this](fw::MenuItem& base, int, int) {
        MakeLstOFilesContextMenu(base);
        return true;
    };
    mFiles->OnContextualMenuAction = [this](fw::MenuItem* item) {
        DoLstOFilesContextAction(item);
        return false;
    };
    // The context limits the key to the file list and its child widgets, so F2 pressed in the tree
    // does not start a rename here. The shortcut belongs to the list's widget and goes with it.
    auto* f2 = new QShortcut(QKeySequence(Qt::Key_F2), mFiles->Widget());
    f2->setContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(f2, &QShortcut::activated, this, [this] { fw::RunGuarded([this] { lstOFiles_RenameKey(); }); });

    mRefresh->OnAction = [this] { btnRefreshList_Action(); };
    mAddFiles->OnAction = [this] { bvlAddFiles_Action(); };
    mDuplicate->OnAction = [this] { bvlDuplicate_Action(); };
    mMoveFiles->OnAction = [this] { bvlMoveFiles_Action(); };
    mDeleteFiles->OnAction = [this] { bvlDeleteFiles_Action(); };
    mDeleteFolder->OnAction = [this] { bvlDeleteFolder_Action(); };
    mCreateFolder->OnAction = [this] { bvlCreateFolder_Action(); };
    mBackUp->OnAction = [this] { bvlBackUpCard_Action(); };
    mRemoveNums->OnAction = [this] { bvlRemoveFileNums_Action(); };
    mNumber->OnAction = [this] { bvlRenameListOrder_Action(); };
    mPlaylistLen->OnAction = [this] { bvlGetPlaylistLen_Action(); };
    mGauge->OnMouseDown = [this](int x, int y) { return GraffitiProgress1_MouseDown(x, y); };
    // The gauge has no entry in PointerHelpTable, so WirePointerHelp, which runs after this and
    // assigns enter and exit handlers, leaves these two in place.
    mGauge->OnMouseEnter = [] { QToolTip::showText(QCursor::pos() + QPoint(0, 20), QString::fromLatin1(kGaugeTip)); };
    mGauge->OnMouseExit = [] { QToolTip::hideText(); };

    mTimer1->Action = [this] { Timer1_Action(); };
    mTimer2->Action = [this] { Show(); };
    mTimer3->Action = [this] { Timer3_Action(); };
    // Runs once as soon as the window is built.
    mTimer3->SetMode(fw::Timer::ModeSingle);
}

// The control names must match those given to PlaceRecord in BuildForm. WirePointerHelp finds the
// controls by them and passes over a name it cannot find, so a renamed control loses its help
// without any message.
const QList<OrvaneBrowserWindow::PointerHelp>& OrvaneBrowserWindow::PointerHelpTable()
{
    static const QList<PointerHelp> table = {
        {QStringLiteral("bvlCreateFolder"), true, true,
         QStringLiteral("Launches a file browser to create a new folder on the Orvane SD card.")},
        {QStringLiteral("bvlAddFiles"), true, true,
         QStringLiteral("Launches a file browser to choose one or more files to add to the selected folder on the Orvane SD card.")},
        {QStringLiteral("bvlDeleteFolder"), true, true,
         QStringLiteral("Deletes the selected folder on the Orvane SD card. Factory folders are protected unless you choose the 'Allow Factory Deletions' checkbox. This action cannot be undone.")},
        {QStringLiteral("bvlDeleteFiles"), true, true,
         QStringLiteral("Deletes the selected files on the Orvane SD card. Files in factory folders are protected unless you choose the 'Allow Factory Deletions' checkbox. This action cannot be undone.")},
        {QStringLiteral("bvlMoveFiles"), true, true,
         QStringLiteral("Launches a file browser to choose one or more files to add to the selected folder on the Orvane SD card.")},
        {QStringLiteral("bvlBackUpCard"), true, true,
         QStringLiteral("Backup the contents of the Orvane SD card to a folder on your hard disk. If this is your first backup it may take awhile. Additional backups will only copy new files and delete ones from the backup that have been removed.")},
        {QStringLiteral("VolumeBrowserList1"), false, true,
         QStringLiteral("A browser for all of the files on the Orvane SD card.")},
        {QStringLiteral("lstOFiles"), true, true,
         QStringLiteral("A list of the specific files in the selected folder.")},
        {QStringLiteral("btnRefreshList"), true, true,
         QStringLiteral("Refreshes the file list above. It is useful if you have added or deleted files outside this software.")},
        {QStringLiteral("chkAutoCalc"), true, true,
         QStringLiteral("Auto calculates the length of files in a folder as you browse it. Only useful if your SD card is mounted by an adapter. Otherwise the calculation is too slow.")},
        {QStringLiteral("chkFactoryDeletions"), true, true,
         QStringLiteral("When checked, allows you to delete files and folders in the factory set. Be advised that this action cannot be undone.")},
        {QStringLiteral("bvlRemoveFileNums"), true, true,
         QStringLiteral("Removes numbers at the beginning of the file name for files in the file list above. Useful to reorder files. Normally used in conjunction with the 'Number by List Order' command.")},
        {QStringLiteral("bvlRenameListOrder"), true, true,
         QStringLiteral("Numbers the files in the file list by their order. This controls the order of the display and playback on the Orvane.")},
        {QStringLiteral("bvlDuplicate"), true, true,
         QStringLiteral("Allows you to copy the selected files to another folder on the SD card. Useful for gathering files in a user folder as a playlist.")},
        {QStringLiteral("bvlGetPlaylistLen"), true, true,
         QStringLiteral("Calculates the total length of audio and ORL files. Depending if the SD card is mounted by USB or an adapter, it may take awhile.")},
        {QStringLiteral("Label1"), false, false,
         QStringLiteral("The total time of the files in the folder displayed in the browser. Works for both audio and ORL.")},
    };
    return table;
}

void OrvaneBrowserWindow::WirePointerHelp()
{
    for (const PointerHelp& h : PointerHelpTable()) {
        fw::Control* c = FindControl(h.control);
        if (!c)
            continue;
        const bool finger = h.finger;
        const QString text = h.text;
        // Assigned over whatever enter handler the control had, so a control listed in the table
        // cannot keep one set in BuildForm. The two values are captured as copies.
        c->OnMouseEnter = [finger, text] {
            if (finger)
                SetPointer(fw::Cursor::Finger);
            cardseams::WriteHelp(text);
        };
        // Leaving resets the pointer but does not clear the help text. An entry without
        // arrowOnExit keeps the exit handler it had.
        if (h.arrowOnExit)
            c->OnMouseExit = [] { SetPointer(fw::Cursor::Standard); };
    }
}

fw::Cursor OrvaneBrowserWindow::Pointer() { return appPointer(); }

// Keeps at most one entry on Qt's override stack. Going from Standard to Finger pushes one,
// changing between two other shapes replaces it, and going back to Standard pops it. A repeated
// Finger returns at the first test; a second push would leave the hand showing after the one pop.
void OrvaneBrowserWindow::SetPointer(fw::Cursor shape)
{
    if (appPointer() == shape)
        return;
    const bool had = appPointer() != fw::Cursor::Standard;
    appPointer() = shape;
    // The shape is recorded before this test, so Pointer() reports it even in a process without a
    // graphical application, where Qt's cursor calls cannot be used.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    if (shape == fw::Cursor::Standard) {
        if (had)
            QGuiApplication::restoreOverrideCursor();
        return;
    }
    const QCursor cursor(shape == fw::Cursor::Finger ? Qt::PointingHandCursor : Qt::ArrowCursor);
    if (had)
        QGuiApplication::changeOverrideCursor(cursor);
    else
        QGuiApplication::setOverrideCursor(cursor);
}

void OrvaneBrowserWindow::Install()
{
    // Registers a function instead of a pointer: the window is looked up at each call, so users of
    // the view get null after it closes and the new window after it is opened again.
    cardseams::SetBrowser([]() -> CardBrowserView* { return Globals::wOrvaneBrowser; });
}

OrvaneBrowserWindow* OrvaneBrowserWindow::OpenOrShow()
{
    if (Globals::oVolume.IsNull())
        return nullptr;
    Install();
    // One browser at a time: an open window is brought to the front and returned, and no second
    // one is built.
    if (Globals::wOrvaneBrowser) {
        Globals::wOrvaneBrowser->Show();
        Globals::wOrvaneBrowser->raise();
        Globals::wOrvaneBrowser->activateWindow();
        return Globals::wOrvaneBrowser;
    }
    auto* w = new OrvaneBrowserWindow;
    // The open event comes before Show, so the window is placed and its volume line filled before
    // it appears.
    w->RaiseOpen();
    w->Show();
    Globals::wOrvaneBrowser = w;
    w->Show();
    return w;
}

void OrvaneBrowserWindow::Event_Open()
{
    int mainTop = 0, mainLeft = 0;
    // By default 10 below and right of the main window's content, below its menu bar.
    if (auto* main = dynamic_cast<fw::Window*>(Globals::wnd)) {
        const QPoint origin = fw::Window::ContentOrigin(main);
        mainTop = origin.y();
        mainLeft = origin.x();
    }
    // A stored position wins over the default. With no stored one and the main window's content at
    // left 100 and top 60, the window opens at left 110 and top 70.
    const int top = EasyPrefs::GetPrefNumber(QStringLiteral("OrvaneBrowserWindowPositionTop"), mainTop + 10);
    const int left = EasyPrefs::GetPrefNumber(QStringLiteral("OrvaneBrowserWindowPositionLeft"), mainLeft + 10);
    // A place stored on a screen that is no longer there comes back onto one.
    const QRect place = fw::PlaceOnScreen(QRect(left, top, Width(), Height()), QSize(Width(), Height()),
                                          QSize(MinWidth(), MinHeight()));
    move(place.topLeft());

    ShowVolume();
    mTree->SetColumnSortDirection(0, fw::Listbox::SortAscending);
    mTree->SetSortedColumn(0);
    mTree->Sort();
    // Undone by UnregisterWindow in Event_Close, and by the destructor's removeAll if the window
    // never gets that far.
    Globals::wndList.append(this);
}

void OrvaneBrowserWindow::Event_Close()
{
    // Both the timer and the pass are stopped before the window goes. Lengths that arrive later
    // find mLengthPass changed, and SongMeasured then leaves the lists alone.
    mTimer1->SetMode(fw::Timer::ModeOff);
    mLengthPass.reset();
    Globals::UnregisterWindow(this);
    EasyPrefs::SetPrefNumber(QStringLiteral("OrvaneBrowserWindowPositionTop"), Top());
    EasyPrefs::SetPrefNumber(QStringLiteral("OrvaneBrowserWindowPositionLeft"), Left());
    if (Globals::wOrvaneBrowser == this)
        Globals::wOrvaneBrowser = nullptr;
    // The pointing hand set over a control would otherwise stay after the window is gone.
    SetPointer(fw::Cursor::Standard);
    QToolTip::hideText();
}

void OrvaneBrowserWindow::Event_Resizing()
{
    // The 60 taken off are three gaps of 20: left edge, between the lists, right edge. At a width
    // of 960 the tree gets 540 and the file list 360, starting at 580, which are the places
    // BuildForm gives them.
    const int treeWidth = int((Width() - 60) * 0.6);
    const int listWidth = int((Width() - 60) * 0.4);
    mTree->SetBounds(20, mTree->Top(), treeWidth, mTree->Height(), false);
    mFiles->SetBounds(treeWidth + 40, mFiles->Top(), listWidth, mFiles->Height(), false);
}

QStringList OrvaneBrowserWindow::EnabledMenuItems()
{
    QStringList items;
    // The card commands need a recognised card, while song info is enabled with or without one.
    if (!Globals::oVolume.IsNull())
        items << QStringLiteral("mnuSwitchAudioToOrvane") << QStringLiteral("mnuOrvaneBrowser")
              << QStringLiteral("DotClean") << QStringLiteral("Unmount");
    items << QStringLiteral("mnuSongInfo");
    return items;
}

void OrvaneBrowserWindow::Event_EnableMenuItems()
{
    if (!MenuBar())
        return;
    // Only switches items on; nothing here disables one. A name the menu bar does not hold is
    // passed over.
    for (const QString& name : EnabledMenuItems())
        if (fw::MenuItem* m = MenuBar()->Find(name))
            m->Enabled = true;
}

void OrvaneBrowserWindow::ShowVolume()
{
    if (!CardPresent()) {
        // The card is gone: its last free space is no longer true.
        mVolume->SetText(QStringLiteral("Orvane not mounted"));
        mGauge->SetValue(0);
        return;
    }
    // Read from the volume at each call, so this has to run again after the card's contents
    // change; RefreshDisplay does that for the commands.
    const qint64 free = fw::VolumeFreeBytes(Globals::oVolume);
    const qint64 total = fw::VolumeTotalBytes(Globals::oVolume);
    mVolume->SetText(browserfiles::VolumeLabel(CardName(), free, total));
    mGauge->SetValue(browserfiles::FreePercent(free, total));
}

// ---- pointer help: the gauge ----

bool OrvaneBrowserWindow::GraffitiProgress1_MouseDown(int, int)
{
    if (Globals::oVolume.IsNull())
        return false;
    const QString path = Globals::oVolume.NativePath();
    // A hook that is set receives the path and replaces the launch.
    if (folderOpener())
        folderOpener()(path);
    else
        fw::Launch(Globals::oVolume, true);
    return false;
}

// ---- folder selection ----

fw::FolderItem OrvaneBrowserWindow::FileRowItem(int row) const
{
    // The row's tag holds the file's absolute path and is the sole link from a row to its file. A
    // row out of range or without a tag gives a null item, so callers must test IsNull before use.
    if (row < 0 || row >= mFiles->ListCount())
        return {};
    const QVariant tag = mFiles->RowTag(row);
    if (!tag.isValid() || tag.toString().isEmpty())
        return {};
    return fw::FolderItem(tag.toString());
}

int OrvaneBrowserWindow::FileRowOf(const QString& path) const
{
    // Compares absolute paths as text, with letter case, and does not resolve links. Callers use
    // it to find a file's row again after a wait, and -1 tells them that the row has gone.
    const QString wanted = QFileInfo(path).absoluteFilePath();
    for (int r = 0; r < mFiles->ListCount(); ++r) {
        const QVariant tag = mFiles->RowTag(r);
        if (tag.isValid() && !tag.toString().isEmpty() && QFileInfo(tag.toString()).absoluteFilePath() == wanted)
            return r;
    }
    return -1;
}

bool OrvaneBrowserWindow::VolumeBrowserList1_MouseDown(int x, int y)
{
    if (!mAutoCalc->Value() && mTimer1->Mode() == fw::Timer::ModeSingle && mTimer1->IsActive())
        mTimer1->Reset();
    // A press on the tree makes it the list the commands act on, also when it held the keyboard
    // focus already (as it does when the window opens) and so takes no focus event now.
    FocusedList = mTree;
    // A press beside the rows can give a number outside the list. It is stored as it is, because
    // Timer3_Action tells an empty spot from a real row by it; the other users of mSelectedRow
    // test or clamp its range.
    const int row = mTree->RowFromXY(x, y);
    mClickRow = row;
    mSelectedRow = row;
    clickX = x;
    mTimer3->SetMode(fw::Timer::ModeSingle);
    return false;
}

bool OrvaneBrowserWindow::VolumeBrowserList1_KeyDown(const QString& key)
{
    const bool up = key == QString(QChar(30));
    const bool down = key == QString(QChar(31));
    if (!up && !down)
        return true;   // no typing to select a row
    // std::clamp needs an upper bound that is not below the lower one, so an empty tree has to
    // leave here. With 5 rows, a step down from row 4 stays at 4, and a step up from -1 lands on
    // 0.
    const int count = mTree->ListCount();
    if (count == 0)
        return true;
    FocusedList = mTree;   // a row chosen with the keys counts as one clicked
    // The remembered row never leaves the tree's rows.
    mSelectedRow = std::clamp(mSelectedRow + (up ? -1 : 1), 0, count - 1);
    mTree->SetListIndex(mSelectedRow);
    mClickRow = mSelectedRow;
    mTimer3->SetMode(fw::Timer::ModeSingle);
    return true;   // the row is selected here; the tree's own step would move it twice
}

// Carries out the selection the mouse or key handler stored in mClickRow. A folder row fills the
// file list from that folder; a file row leaves the file list's contents as they are and selects
// the rows of that name. Either way the factory rule follows and sets the buttons.
void OrvaneBrowserWindow::Timer3_Action()
{
    // A press on empty space clears the file list, but one on the scroll bar must not. The bar is
    // taken to be the rightmost 20 units when more rows exist than fit: at a width of 540, x = 530
    // leaves the list alone and x = 300 clears it.
    if (mClickRow < 0 || mClickRow >= mTree->ListCount()) {
        const bool scrollBarShown = mTree->VisibleRowCount() < mTree->ListCount();
        if (!scrollBarShown || clickX < mTree->Width() - 20)
            mFiles->DeleteAllRows();
        EnableCommands();
        return;
    }
    const fw::FolderItem item = mTree->RowItem(mClickRow);
    // The entry may have vanished since the tree was read; the file list and the flags then keep
    // their state.
    if (item.IsNull() || !item.Exists())
        return;
    if (item.Directory()) {
        // Folder rows use selection type 0 and file rows type 1. JobEnded restores a selection of
        // several tree rows only under type 1.
        mTree->SetSelectionType(0);
        mFiles->DeleteAllRows();
        selFolder = item;
        // The pass reads mFiles when the timer fires, by which time FillFileList below has put in
        // the new folder's rows. Without Auto Calculate the old total is blanked, as it belongs to
        // the former folder.
        if (mAutoCalc->Value())
            mTimer1->SetMode(fw::Timer::ModeSingle);
        else
            mLength->SetText(QString());
        FillFileList(item);
        FactoryRuleForFolder(item);
        return;
    }
    mTree->SetSelectionType(1);
    if (mFiles->ListCount() > 0)
        mFiles->SetScrollPosition(mFiles->ListCount() - 1);
    mFiles->SetSortedColumn(0);
    mFiles->SetColumnSortDirection(0, fw::Listbox::SortAscending);
    mFiles->Sort();
    // Sets the state of each row, so an earlier selection is dropped. Names are compared without
    // regard to letter case.
    for (int r = 0; r < mFiles->ListCount(); ++r)
        mFiles->SetSelected(r, Same(mFiles->Cell(r, 0), item.Name()));
    FactoryRuleForTreeFile(item);
}

void OrvaneBrowserWindow::FillFileList(const fw::FolderItem& folder)
{
    mFiles->DeleteAllRows();
    selFolder = folder;
    // Hidden and System bring in dot files and links whose target is missing, which QDir would
    // otherwise leave out. Sorting is left to the list at the end of this method.
    const QFileInfoList entries = QDir(folder.NativePath())
        .entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort);
    for (const QFileInfo& fi : entries) {
        // Real subfolders belong to the tree. A link to a folder is an entry of its own and stays
        // in the list.
        if (fi.isDir() && !fi.isSymLink())
            continue;
        // Names such as "._song.mp3" are the companion files macOS writes on volumes that cannot
        // hold its extra file data; they are not songs of their own.
        if (fi.fileName().startsWith(QLatin1String("._")))
            continue;
        mFiles->AddRow(QStringList{fi.fileName()});
        const int at = mFiles->LastIndex();
        mFiles->SetCell(at, 0, fi.fileName());
        mFiles->SetRowTag(at, fi.absoluteFilePath());
    }
    if (mFiles->ListCount() > 0)
        mFiles->SetScrollPosition(mFiles->ListCount() - 1);
    mFiles->SetSortedColumn(0);
    mFiles->SetColumnSortDirection(0, fw::Listbox::SortAscending);
    mFiles->Sort();
}

void OrvaneBrowserWindow::FactoryRuleForFolder(const fw::FolderItem& folder)
{
    // The three flags follow one test here, and checking Allow Factory Deletions turns it off. The
    // flags take effect through EnableCommands, where DeleteFolderActs still refuses a factory
    // folder even with the box checked.
    const bool factory = !mFactory->Value() && Globals::CheckOFactoryFolder(folder);
    mMayDeleteFolder = !factory;
    mMayDeleteFiles = !factory;
    mMayMoveFiles = !factory;
    mTooltip->SetText(factory ? QString::fromLatin1(kFactoryNotice) : QString());
    EnableCommands();
}

void OrvaneBrowserWindow::FactoryRuleForTreeFile(const fw::FolderItem& file)
{
    // The folder named "3 ORL" has a rule of its own: with one of its files chosen, Delete Folder
    // is off whether or not the file is protected. For a protected file elsewhere,
    // mMayDeleteFolder keeps the value of the selection before.
    const bool inORL = Same(file.Parent().Name(), QStringLiteral("3 ORL"));
    if (!mFactory->Value() && Globals::CheckOFactoryFolder(file)) {
        mMayDeleteFiles = false;
        if (inORL)
            mMayDeleteFolder = false;
        mTooltip->SetText(QString::fromLatin1(kFactoryNotice));
        EnableCommands();
        return;
    }
    mMayDeleteFolder = !inORL;
    mMayMoveFiles = true;
    mMayDeleteFiles = true;
    mTooltip->SetText(QString());
    EnableCommands();
}

// Asks about the file's folder, where the rule for tree files asks about the file itself, and
// exempts a folder with ORL in its name. mMayMoveFiles is not touched. DeleteFilesActs checks each
// selected file again, so an exemption here does not alone enable the button.
void OrvaneBrowserWindow::FactoryRuleForListFile(const fw::FolderItem& file)
{
    const fw::FolderItem parent = file.Parent();
    const bool factory = !mFactory->Value() && Globals::CheckOFactoryFolder(parent)
                         && !parent.Name().contains(QStringLiteral("ORL"), Qt::CaseInsensitive);
    mMayDeleteFolder = !factory;
    mMayDeleteFiles = !factory;
    mTooltip->SetText(factory ? QString::fromLatin1(kFactoryNotice) : QString());
    EnableCommands();
}

// What each command would act on if it were chosen now, read as the command reads it.
bool OrvaneBrowserWindow::DeleteFolderActs() const
{
    // The first folder among the tree's selected rows is the one handled; the card itself and
    // the factory folders are refused, whatever the check box says.
    for (int r : mTree->SelectedRows()) {
        // Files and vanished entries are passed over, and the first real folder gives the answer.
        // If that one is refused, the button is off even when a later selected folder could go,
        // because bvlDeleteFolder_Action stops at it in the same way.
        const fw::FolderItem f = mTree->RowItem(r);
        if (f.IsNull() || !f.Exists() || !f.Directory())
            continue;
        return !IsCardRoot(f) && !Globals::CheckOFactoryFolder(f);
    }
    return false;
}

bool OrvaneBrowserWindow::DeleteFilesActs() const
{
    // A file of the focused list that is not kept as a factory file; a folder row of the file
    // list ends the command there.
    auto deletable = [this](const fw::FolderItem& f) {
        return mFactory->Value() || !Globals::CheckOFactoryFolder(f);
    };
    // The two lists differ as the delete command does: in the tree a folder row is skipped and the
    // search goes on, in the file list it ends the search. With neither list focused so far the
    // answer is false.
    if (FocusedList == mTree) {
        for (int r : mTree->SelectedRows()) {
            const fw::FolderItem f = mTree->RowItem(r);
            if (!f.IsNull() && f.Exists() && !f.Directory() && deletable(f))
                return true;
        }
    } else if (FocusedList == mFiles) {
        for (int r : mFiles->SelectedRows()) {
            const fw::FolderItem f = FileRowItem(r);
            if (f.IsNull() || f.Directory())
                return false;
            if (deletable(f))
                return true;
        }
    }
    return false;
}

bool OrvaneBrowserWindow::MoveFilesActs() const
{
    // The items are moved in order until a factory folder or the card itself, which stays
    // where it is with what follows it.
    const bool fromTree = FocusedList == mTree;
    const fw::Listbox* source = fromTree ? static_cast<const fw::Listbox*>(mTree) : mFiles;
    for (int r : source->SelectedRows()) {
        const fw::FolderItem item = fromTree ? mTree->RowItem(r) : FileRowItem(r);
        if (item.IsNull())
            continue;
        // The first row with an entry decides. If it cannot be moved, bvlMoveFiles_Action stops
        // there and nothing happens; if it can, at least that item is attempted, whatever follows.
        return !(item.Directory() && (Globals::CheckOFactoryFolder(item) || IsCardRoot(item)));
    }
    return false;
}

void OrvaneBrowserWindow::EnableCommands()
{
    // Each button needs both halves: the flag left by the last factory rule, and a selection on
    // which the command would act now. Code that changes a flag, the selection or FocusedList has
    // to call this afterwards, or the buttons show the old state.
    mDeleteFolder->SetEnabled(mMayDeleteFolder && DeleteFolderActs());
    mDeleteFiles->SetEnabled(mMayDeleteFiles && DeleteFilesActs());
    mMoveFiles->SetEnabled(mMayMoveFiles && MoveFilesActs());
}

void OrvaneBrowserWindow::VolumeBrowserList1_GotFocus()
{
    FocusedList = mTree;
    EnableCommands();
}

void OrvaneBrowserWindow::lstOFiles_GotFocus()
{
    FocusedList = mFiles;
    // Delete Folder works on the tree's rows, so it goes off when the file list takes the focus. A
    // click on a file there runs the factory rule, which can set the flag again.
    mMayDeleteFolder = false;
    EnableCommands();
}

void OrvaneBrowserWindow::StartRename(int row)
{
    // The type is set before the edit begins, and lstOFiles_CellAction later ignores any name cell
    // that is not editable.
    mFiles->SetCellType(row, 0, fw::Listbox::TypeEditable);
    // Taken afresh at every edit: a name without "." keeps no extension of an earlier one.
    CellExtension = browserfiles::KeptExtension(mFiles->Cell(row, 0));
    mFiles->EditCell(row, 0);
}

bool OrvaneBrowserWindow::lstOFiles_CellClick(int row, int column, int, int)
{
    if (row < 0 || row >= mFiles->ListCount())
        return false;
    // Alt with a click starts a rename from any column; only a click outside the name column has
    // to open the editor itself.
    if (fw::Keyboard::AsyncAltKey()) {
        // Only the name is edited; the list itself starts the edit of the clicked name cell.
        mFiles->SetCellType(row, 0, fw::Listbox::TypeEditable);
        CellExtension = browserfiles::KeptExtension(mFiles->Cell(row, 0));
        if (column != 0)
            mFiles->EditCell(row, 0);
    } else {
        // A plain click makes both the clicked cell and the name cell normal again, so a name
        // opened for an earlier rename does not stay editable.
        mFiles->SetCellType(row, column, fw::Listbox::TypeNormal);
        if (column != 0)
            mFiles->SetCellType(row, 0, fw::Listbox::TypeNormal);
    }
    const fw::FolderItem item = FileRowItem(row);
    // Folder rows, which Refresh List can put here, do not change the flags.
    if (!item.IsNull() && !item.Directory())
        FactoryRuleForListFile(item);
    return false;
}

void OrvaneBrowserWindow::lstOFiles_RenameKey()
{
    const int row = mFiles->ListIndex();
    if (row >= 0)
        StartRename(row);
}

void OrvaneBrowserWindow::lstOFiles_CellAction(int row, int column)
{
    // Lets through nothing but the end of a name edit: other columns, rows that have gone
    // meanwhile and cells that were not opened for editing are ignored.
    if (column != 0 || row < 0 || row >= mFiles->ListCount()
        || mFiles->EffectiveCellType(row, 0) != fw::Listbox::TypeEditable)
        return;
    fw::FolderItem file = FileRowItem(row);
    if (file.IsNull())
        return;
    const QString typed = mFiles->Cell(row, 0);
    // With ".mp3" kept, typing "Intro" gives "Intro.mp3", while "Intro.MP3" stays as typed because
    // the comparison ignores letter case.
    QString name = typed;
    if (!CellExtension.isEmpty() && !typed.endsWith(CellExtension, Qt::CaseInsensitive))
        name = typed + CellExtension;
    // The typed text is checked before the rename is tried. After a successful rename the tag must
    // take the new path, or FileRowItem would go on naming a file that no longer exists.
    if (browserfiles::ValidName(typed) && browserfiles::RenameEntry(file, name))
        mFiles->SetRowTag(row, file.NativePath());
    // The cell shows what the card holds: the new name, or after a refusal the real one.
    mFiles->SetCell(row, 0, QFileInfo(file.NativePath()).fileName());
}

void OrvaneBrowserWindow::lstOFiles_Change()
{
    EnableCommands();
    if (!cardseams::SongInfoOpen())
        return;
    // Of several selected rows, the first one is reported.
    const QList<int> rows = mFiles->SelectedRows();
    if (rows.isEmpty())
        return;
    const fw::FolderItem item = FileRowItem(rows.first());
    const Kind k = item.IsNull() ? Kind::Other : KindOf(item);
    // A session, a folder or any other kind leaves the info window showing what it had.
    if (k != Kind::Mp3 && k != Kind::Wav)
        return;
    cardseams::ReportSongInfo(item.NativePath());
}

void OrvaneBrowserWindow::StoreSelectedRow()
{
    // Remembers index, name and folder before a command rebuilds the tree, when the selection
    // would be lost. A later selected folder replaces an earlier one: with folders in rows 2 and 5
    // selected, row 5 is kept. The first selected file ends the search with its own folder. With
    // nothing selected, the earlier values stay.
    for (int r = 0; r < mTree->ListCount(); ++r) {
        if (!mTree->Selected(r))
            continue;
        const fw::FolderItem item = mTree->RowItem(r);
        if (item.IsNull() || !item.Exists())
            continue;
        if (item.Directory()) {
            mSelectedRow = r;
            selectedRowName = mTree->Cell(r, 0);
            selFolder = item;
            continue;
        }
        // The file's own folder row: the row that stands for that folder, not merely the
        // first row that shares its name.
        const fw::FolderItem parent = item.Parent();
        selectedRowName = parent.Name();
        selFolder = parent;
        const QString wanted = QFileInfo(parent.NativePath()).absoluteFilePath();
        // Used when no row has the folder's path: the first row of the same name then serves. If
        // there is none either, mSelectedRow keeps its value.
        int byName = -1;
        for (int k = 0; k < mTree->ListCount(); ++k) {
            const fw::FolderItem rowItem = mTree->RowItem(k);
            if (!rowItem.IsNull() && QFileInfo(rowItem.NativePath()).absoluteFilePath() == wanted) {
                mSelectedRow = k;
                return;
            }
            if (byName < 0 && Same(mTree->Cell(k, 0), selectedRowName))
                byName = k;
        }
        if (byName >= 0)
            mSelectedRow = byName;
        return;
    }
}

bool OrvaneBrowserWindow::RestoreSelectedRow()
{
    if (selectedRowName.isEmpty())
        return false;
    // Searches by name because a rebuild can shift the row numbers, and takes the first row that
    // matches. On false the selection is untouched and the caller empties the file list.
    for (int r = 0; r < mTree->ListCount(); ++r) {
        if (Same(mTree->Cell(r, 0), selectedRowName)) {
            mTree->SetListIndex(r);
            return true;
        }
    }
    return false;
}

void OrvaneBrowserWindow::RebuildTree()
{
    // Closing and reopening the top row makes the tree read the card again. The guard covers an
    // empty tree, where there is nothing to reopen, and a top row that is no folder.
    if (mTree->ListCount() > 0 && mTree->RowIsFolder(0)) {
        mTree->SetExpanded(0, false);
        mTree->Refresh();
        mTree->SetExpanded(0, true);
    }
    mTree->SetSortedColumn(0);
    mTree->SetColumnSortDirection(0, fw::Listbox::SortAscending);
    mTree->Sort();
}

void OrvaneBrowserWindow::RefreshDisplay()
{
    mSelByCode = true;
    RebuildTree();
    // A copy is walked, so the tree may change aExpanded while rows are being opened without
    // disturbing the loop. Each index is tested against the present rows, since the tree may have
    // become shorter.
    const QList<int> opened = mTree->aExpanded;
    for (int index : opened)
        if (index >= 0 && index < mTree->ListCount() && mTree->RowIsFolder(index) && !mTree->Expanded(index))
            mTree->SetExpanded(index, true);
    ShowVolume();
    mSelByCode = false;
    EnableCommands();   // the rows the commands would act on may be gone
}

void OrvaneBrowserWindow::btnRefreshList_Action()
{
    // Has to come before RefreshDisplay, which rebuilds the rows the selection is read from.
    // Afterwards the remembered index is selected first, and the row whose path is selFolder's
    // takes over if it is found; if not, the file list stays empty.
    StoreSelectedRow();
    RefreshDisplay();
    if (mSelectedRow >= 0 && mSelectedRow < mTree->ListCount())
        mTree->SetListIndex(mSelectedRow);
    mFiles->DeleteAllRows();
    if (selFolder.IsNull())
        return;
    const QString wanted = QFileInfo(selFolder.NativePath()).absoluteFilePath();
    for (int r = 0; r < mTree->ListCount(); ++r) {
        const fw::FolderItem item = mTree->RowItem(r);
        if (item.IsNull() || QFileInfo(item.NativePath()).absoluteFilePath() != wanted)
            continue;
        mTree->SetListIndex(r);
        if (mTree->RowIsFolder(r) && !mTree->Expanded(r))
            mTree->SetExpanded(r, true);
        // Unlike FillFileList, this reading keeps real subfolders too. That is why the commands
        // working on file rows have to test for folders.
        const QFileInfoList entries = QDir(selFolder.NativePath())
            .entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort);
        for (const QFileInfo& fi : entries) {
            if (fi.fileName().startsWith(QLatin1String("._")))
                continue;
            mFiles->AddRow(QStringList{fi.fileName()});
            const int at = mFiles->LastIndex();
            mFiles->SetCell(at, 0, fi.fileName());
            mFiles->SetRowTag(at, fi.absoluteFilePath());
        }
        return;
    }
}

// ---- context menus ----

bool OrvaneBrowserWindow::MayRenameFromMenu(const fw::FolderItem& file) const
{
    if (file.IsNull() || mFactory->Value())
        return false;
    const fw::FolderItem parent = file.Parent();
    return !Globals::CheckOFactoryFolder(parent)
           && !parent.Name().contains(QStringLiteral("ORL"), Qt::CaseInsensitive);
}

void OrvaneBrowserWindow::MakeVolumeListContextMenu(fw::MenuItem& base)
{
    // DoVolumeListContextAction recognises the items by these texts, so a change here needs the
    // same change there.
    base.AddRow(QStringLiteral("Expand All"));
    base.AddRow(QStringLiteral("Collapse All"));
    base.AddRow(QStringLiteral("-"));
    base.AddRow(QStringLiteral("Get File Info"));
}

void OrvaneBrowserWindow::DoVolumeListContextAction(fw::MenuItem* item)
{
    if (!item)
        return;
    const QString text = item->Text;
    if (Same(text, QStringLiteral("Expand All"))) {
        // ListCount is asked again at each turn. Opening row 2 with three children puts them at
        // rows 3 to 5, where the loop reaches them next, so nested folders open as well.
        for (int r = 0; r < mTree->ListCount(); ++r) {
            const fw::FolderItem f = mTree->RowItem(r);
            if (!f.IsNull() && f.Directory() && mTree->RowIsFolder(r) && !mTree->Expanded(r))
                mTree->SetExpanded(r, true);
        }
    } else if (Same(text, QStringLiteral("Collapse All"))) {
        // Closing the top row takes away the rows below it, so it is opened again afterwards and
        // the card's first level shows.
        for (int r = 0; r < mTree->ListCount(); ++r)
            if (mTree->RowIsFolder(r) && mTree->Expanded(r))
                mTree->SetExpanded(r, false);
        if (mTree->ListCount() > 0 && mTree->RowIsFolder(0))
            mTree->SetExpanded(0, true);
    } else if (Same(text, QStringLiteral("Get File Info"))) {
        Report(*mTree, true);
    }
}

void OrvaneBrowserWindow::MakeLstOFilesContextMenu(fw::MenuItem& base)
{
    // Rename is offered once if some selected row may be renamed. DoLstOFilesContextAction looks
    // for the row with the same test, so it finds the row that caused the offer.
    for (int r = 0; r < mFiles->ListCount(); ++r) {
        if (mFiles->Selected(r) && MayRenameFromMenu(FileRowItem(r))) {
            base.AddRow(QStringLiteral("Rename"));
            break;
        }
    }
    base.AddRow(QStringLiteral("Get File Info"));
}

void OrvaneBrowserWindow::DoLstOFilesContextAction(fw::MenuItem* item)
{
    if (!item)
        return;
    const QString text = item->Text;
    if (Same(text, QStringLiteral("Rename"))) {
        for (int r = 0; r < mFiles->ListCount(); ++r) {
            if (mFiles->Selected(r) && MayRenameFromMenu(FileRowItem(r))) {
                StartRename(r);
                return;
            }
        }
    } else if (Same(text, QStringLiteral("Get File Info"))) {
        Report(*mFiles, false);
    }
}

// Three results: the default kind when neither list has been focused yet, NoSelection when the
// focused list has no selected row, and Item with the first selected row. That item can still be
// null if the row has no entry.
CardBrowserView::FocusedItem OrvaneBrowserWindow::FocusedSelection() const
{
    FocusedItem focused;
    if (!FocusedList)
        return focused;
    const QList<int> rows = FocusedList->SelectedRows();
    if (rows.isEmpty()) {
        focused.kind = FocusedItem::NoSelection;
        return focused;
    }
    focused.kind = FocusedItem::Item;
    focused.item = FocusedList == mTree ? mTree->RowItem(rows.first()) : FileRowItem(rows.first());
    return focused;
}

void OrvaneBrowserWindow::Report(fw::Listbox& list, bool tree)
{
    if (list.ListCount() == 0)
        return;
    // The info window opens before the selection is looked at, so with no row selected it appears
    // but receives no report.
    if (!cardseams::SongInfoOpen())
        cardseams::OpenSongInfo();
    const QList<int> rows = list.SelectedRows();
    if (rows.isEmpty())
        return;
    const fw::FolderItem item = tree ? mTree->RowItem(rows.first()) : FileRowItem(rows.first());
    if (item.IsNull() || !item.Exists())
        return;
    cardseams::ReportSongInfo(item.NativePath());
}

// ---- play length ----

void OrvaneBrowserWindow::bvlGetPlaylistLen_Action()
{
    if (Globals::oVolume.IsNull())
        return;
    // The wheel goes on now and the reading starts from the timer, so the press returns at once.
    // LengthPassDone hides the wheel again.
    mWheel->SetVisible(true);
    mTimer1->SetMode(fw::Timer::ModeSingle);
}

// The state of one length run, shared by Timer1_Action, the background callbacks and mLengthPass.
// A run is current only while mLengthPass points at it; the callbacks of a replaced run keep their
// object alive but stop at that comparison.
struct OrvaneBrowserWindow::LengthPass {
    QStringList songs;      // still to be measured, in the list's order
    int measuring = 0;      // measures started and not yet come
    // Seconds of the songs measured so far. A song that could not be measured, or whose row has
    // gone, adds nothing.
    double music = 0;
    // Seconds of the sessions, written when the list has been read to its end. It stays 0 if a
    // message ended the reading, and showTotal is false in that case.
    double sessions = 0;
    bool showTotal = true;  // false once a session's message ended the pass early
};

namespace {
// At most this many mediainfo runs of a pass at a time.
constexpr int kMeasuresAtOnce = 3;
}

void OrvaneBrowserWindow::Timer1_Action()
{
    // This pass replaces any still measuring: that one's late lengths are dropped.
    const auto pass = std::make_shared<LengthPass>();
    mLengthPass = pass;
    // However the reading of the list ends, the songs found so far are then measured.
    struct StartMeasures {
        OrvaneBrowserWindow* window;
        std::shared_ptr<LengthPass> pass;
        // Runs on each way out of Timer1_Action, the early returns included, and after
        // pass->sessions has been set at the normal end. A list without songs therefore goes
        // straight on to the total.
        ~StartMeasures() { window->MeasureSongs(pass); }
    } startMeasures{this, pass};
    Archive archive(true);
    // The files by path: a reader's message may be up while a copy that ends reads the list
    // again, so each row is looked up afresh before it is written.
    QStringList paths;
    for (int row = 0; row < mFiles->ListCount(); ++row) {
        const fw::FolderItem file = FileRowItem(row);
        if (!file.IsNull())
            paths << file.NativePath();
    }
    for (const QString& path : paths) {
        const fw::FolderItem file(path);
        if (file.Directory() || FileRowOf(path) < 0)
            continue;
        const Kind kind = KindOf(file);
        if (kind == Kind::Mp3) {
            pass->songs << path;
        } else if (kind == Kind::Session) {
            // The open path's reader: a regular file within its cap, or the row says it could
            // not be read.
            QByteArray bytes;
            if (!fw::ReadRegularFile(file.NativePath(), &bytes, nullptr)) {
                mFiles->SetCell(FileRowOf(path), 1, QStringLiteral("?"));
                continue;
            }
            // A file can count as a session by its registered type and still have another
            // extension. Such a file ends the reading: songs found before it are still measured
            // and shown in their rows, but no total appears.
            if (!file.DisplayName().contains(QStringLiteral(".orl"), Qt::CaseInsensitive)) {
                fw::MsgBox(QStringLiteral("File must have .orl extension and be a valid Orvane session."));
                pass->showTotal = false;
                return;
            }
            try {
                // Without a registered reader the result is null, and the row gets the same "?" as
                // a rejected session.
                const std::shared_ptr<Session> s = sessionReader() ? sessionReader()(bytes) : nullptr;
                const int row = FileRowOf(path);
                if (row < 0)
                    continue;
                if (!s) {
                    // Rejected by the reader (after its message): nothing counted.
                    mFiles->SetCell(row, 1, QStringLiteral("?"));
                    continue;
                }
                archive.AppendSess(s);
                archive.CalcTotalTime();
                // A valid tag marks a row as measured and holds the seconds; one from an earlier
                // pass is kept. JobEnded carries tags over when it rebuilds the list.
                if (!mFiles->CellTag(row, 1).isValid())
                    mFiles->SetCellTag(row, 1, s->TotalTime());
                mFiles->SetCell(row, 1, browserfiles::RowLength(s->TotalTime()));
            } catch (...) {
                // An exception from the reader or the archive ends the reading as a wrong
                // extension does: no total, but the songs already found are measured.
                fw::MsgBox(QStringLiteral("Could not create session."));
                pass->showTotal = false;
                return;
            }
        }
    }
    pass->sessions = archive.TotalTime;
}

// Fills the free places with waiting songs and finishes the pass when none is left running. With 5
// songs, 3 start at once; each finished one calls this again and starts the fourth, then the
// fifth; after that the count falls from 3 to 0 and LengthPassDone runs. With no songs it runs
// immediately.
void OrvaneBrowserWindow::MeasureSongs(const std::shared_ptr<LengthPass>& pass)
{
    if (mLengthPass != pass)
        return;
    while (pass->measuring < kMeasuresAtOnce && !pass->songs.isEmpty()) {
        const QString path = pass->songs.takeFirst();
        // Counted before the measure starts, so the decrement in SongMeasured has its match
        // whenever the answer comes.
        ++pass->measuring;
        browserfiles::MeasureMusicInBackground(this, fw::FolderItem(path),
                                               [this, pass, path](std::optional<double> seconds) {
                                                   SongMeasured(pass, path, seconds);
                                               });
    }
    // A count of 0 after the loop also means that no song is waiting, since a waiting one would
    // have taken a free place.
    if (pass->measuring == 0)
        LengthPassDone(pass);
}

void OrvaneBrowserWindow::SongMeasured(const std::shared_ptr<LengthPass>& pass, const QString& path,
                                       std::optional<double> seconds)
{
    // Taken down before the test for a replaced pass; the counter belongs to the pass itself, so
    // an old pass cannot disturb the new one's count.
    --pass->measuring;
    if (mLengthPass != pass)
        return;
    const int row = FileRowOf(path);
    // The file may have been deleted or another folder chosen since the measure began. Its length
    // is then neither shown nor added, but the next song still starts.
    if (row >= 0) {
        if (!seconds) {
            // An unreadable length counts nothing and says so.
            mFiles->SetCell(row, 1, QStringLiteral("?"));
        } else {
            // An already tagged row keeps its shown length, while the new seconds go into the sum
            // in both cases.
            if (!mFiles->CellTag(row, 1).isValid()) {
                mFiles->SetCellTag(row, 1, *seconds);
                mFiles->SetCell(row, 1, browserfiles::RowLength(*seconds));
            }
            pass->music += *seconds;
        }
    }
    MeasureSongs(pass);
}

void OrvaneBrowserWindow::LengthPassDone(const std::shared_ptr<LengthPass>& pass)
{
    // The argument is a pointer held by the caller, not mLengthPass itself, so the pass outlives
    // this reset and its sums can still be read below.
    mLengthPass.reset();
    mWheel->SetVisible(false);
    if (pass->showTotal)
        mLength->SetText(browserfiles::TotalLength(pass->music + pass->sessions));
}

// ---- adding, copying and moving ----

bool OrvaneBrowserWindow::CopyInto(const QList<fw::FolderItem>& files, const fw::FolderItem& folder,
                                   bool bringActivity)
{
    // All questions are asked before the first copy starts, so Cancel at the last of them still
    // leaves the card unchanged. Files answered with Keep do not enter this list, and if none
    // remains nothing is started.
    QList<fw::FolderItem> taken;
    for (const fw::FolderItem& f : files) {
        if (FolderHolds(folder, f.Name())) {
            const fw::MessageDialog::Button b = AskOverwrite(f.Name());
            if (b == fw::MessageDialog::Cancel)
                return false;
            if (b == fw::MessageDialog::Alternate)
                continue;
        }
        taken << f;
    }
    if (taken.isEmpty())
        return false;
    // The full size of each file counts, even where it replaces one, because old and new lie on
    // the card together until the copy is done. The total must be smaller than the free space: an
    // equal amount is refused, and a card that has gone counts as 0 free and refuses any copy.
    const double total = Globals::CalcFileCopySize(taken);
    const double free = Globals::oVolume.IsNull() ? 0.0 : double(fw::VolumeFreeBytes(Globals::oVolume));
    if (!(total < free)) {
        fw::MsgBox(QStringLiteral("There is not enough space to copy the chosen files."));
        return false;
    }
    if (bringActivity)
        ActivityWindow::Shown()->Show();
    // The old file of an "Overwrite" stays until rsync's finished copy takes its place.
    for (const fw::FolderItem& f : taken)
        WatchJob(RSyncShell::StartCopy(f, folder));
    // True means that the copies were started, not that they are finished; JobEnded follows as
    // each of them completes.
    return true;
}

void OrvaneBrowserWindow::WatchJob(RSyncShell* job)
{
    if (!job)
        return;
    // Taken now and captured as a copy, so the handler does not need the job when it runs. Naming
    // this window as the receiver makes Qt drop the connection if the window is destroyed while a
    // copy is still running.
    const fw::FolderItem destination = job->Destination();
    connect(job, &fw::Shell::completed, this, [this, destination] { JobEnded(destination); });
}

// Shows the result of a finished copy if its destination is the folder on display. Rebuilding
// empties both lists, so the method first saves by path what the user sees, then reads tree and
// folder again, and last writes the file rows back in the right order.
void OrvaneBrowserWindow::JobEnded(const fw::FolderItem& destination)
{
    auto path = [](const fw::FolderItem& f) { return QFileInfo(f.NativePath()).absoluteFilePath(); };
    if (selFolder.IsNull() || destination.IsNull() || path(selFolder) != path(destination))
        return;
    // The list shows that folder while the tree's selected row is the folder or a file in it.
    const int treeRow = mTree->ListIndex();
    const fw::FolderItem treeItem = treeRow >= 0 && treeRow < mTree->ListCount() ? mTree->RowItem(treeRow)
                                                                                 : fw::FolderItem();
    if (treeItem.IsNull() || (path(treeItem) != path(selFolder) && path(treeItem.Parent()) != path(selFolder)))
        return;
    // What the user made of the lists stays: the file list's order (dragged rows, which
    // "Number by List Order" follows), its measured lengths and its selection, and every
    // selected tree row. The new files join the list.
    struct KeptRow {
        QStringList cells;
        QList<QVariant> cellTags;
    };
    // At least one column is saved, so the file name is kept in any case.
    const int columns = std::max(1, mFiles->ColumnCount());
    QStringList oldOrder;
    QHash<QString, KeptRow> kept;
    QSet<QString> selectedFiles;
    for (int r = 0; r < mFiles->ListCount(); ++r) {
        const fw::FolderItem f = FileRowItem(r);
        if (f.IsNull())
            continue;
        const QString p = path(f);
        KeptRow row;
        for (int c = 0; c < columns; ++c) {
            row.cells << mFiles->Cell(r, c);
            row.cellTags << mFiles->CellTag(r, c);
        }
        oldOrder << p;
        kept.insert(p, row);
        if (mFiles->Selected(r))
            selectedFiles.insert(p);
    }
    // The tree's current row is left out because SetListIndex restores it first; these rows are
    // then added to that selection.
    QStringList selectedTree;
    for (int r : mTree->SelectedRows()) {
        const fw::FolderItem item = mTree->RowItem(r);
        if (!item.IsNull() && path(item) != path(treeItem))
            selectedTree << path(item);
    }
    // FillFileList assigns selFolder from its argument, so a separate copy is passed and the two
    // are not the same object.
    const fw::FolderItem folder = selFolder;
    RefreshDisplay();
    for (int r = 0; r < mTree->ListCount(); ++r) {
        const fw::FolderItem item = mTree->RowItem(r);
        if (!item.IsNull() && path(item) == path(treeItem)) {
            mTree->SetListIndex(r);
            break;
        }
    }
    // Several rows can be put back only while the tree allows several, which is type 1, the one
    // used for file rows.
    if (!selectedTree.isEmpty() && mTree->SelectionType() == 1)
        for (int r = 0; r < mTree->ListCount(); ++r) {
            const fw::FolderItem item = mTree->RowItem(r);
            if (!item.IsNull() && selectedTree.contains(path(item)))
                mTree->SetSelected(r, true);
        }
    FillFileList(folder);   // the folder as it is now, in name order

    // byName is the folder as just read, added holds the paths that were not listed before, and
    // freshCells has the new texts, used for rows without saved ones.
    QStringList byName, added;
    QHash<QString, QStringList> freshCells;
    for (int r = 0; r < mFiles->ListCount(); ++r) {
        const fw::FolderItem f = FileRowItem(r);
        if (f.IsNull())
            continue;
        const QString p = path(f);
        byName << p;
        if (!kept.contains(p))
            added << p;
        QStringList cells;
        for (int c = 0; c < columns; ++c)
            cells << mFiles->Cell(r, c);
        freshCells.insert(p, cells);
    }
    // A list still in name order takes the new files in their places; a list in an order of
    // the user's keeps it, with the new files after it.
    QStringList stillThere;
    for (const QString& p : oldOrder)
        if (freshCells.contains(p))
            stillThere << p;
    QStringList keptByName;
    for (const QString& p : byName)
        if (kept.contains(p))
            keptByName << p;
    // Say the list showed a, c, d and b arrives. The known files by name are a, c, d, the same as
    // the order shown, so the result is a, b, c, d. Had the user dragged the rows to c, a, d, the
    // two would differ and the result would be c, a, d, b.
    const QStringList order = keptByName == stillThere ? byName : stillThere + added;
    mFiles->DeleteAllRows();
    for (const QString& p : order) {
        // The iterator must be compared with constEnd before it is read: for a file that has just
        // arrived there is nothing saved, and its fresh cells are used.
        const auto k = kept.constFind(p);
        const QStringList cells = k != kept.constEnd() ? k->cells : freshCells.value(p);
        mFiles->AddRow(cells);
        const int at = mFiles->LastIndex();
        for (int c = 0; c < cells.size(); ++c) {
            mFiles->SetCell(at, c, cells[c]);
            // Only valid tags are written, since the length pass takes a valid tag to mean that
            // the row was measured already. QList::value gives an invalid variant for an index out
            // of range.
            if (k != kept.constEnd() && k->cellTags.value(c).isValid())
                mFiles->SetCellTag(at, c, k->cellTags.value(c));
        }
        mFiles->SetRowTag(at, p);
        mFiles->SetSelected(at, selectedFiles.contains(p));
    }
}

void OrvaneBrowserWindow::bvlAddFiles_Action()
{
    if (Globals::oVolume.IsNull())
        return;
    fw::FileDialogOptions o;
    o.title = QStringLiteral("Select Orvane Compatible Files");
    o.prompt = QStringLiteral("File Types: mp3,wav, or orl");
    o.acceptCaption = QStringLiteral("Select Files");
    o.initialFolder = fw::SpecialFolder::Documents().NativePath();
    // The three kinds together, then each on its own.
    const QList<FileType> kinds = {FileTypes1::Mp3(), FileTypes1::AudioWav(), FileTypes1::OrvaneBasicSession()};
    QStringList globs;
    for (const FileType& k : kinds)
        for (const QString& e : k.ExtensionList())
            globs << QLatin1Char('*') + e;
    o.filters = QStringList{QStringLiteral("mp3, wav or orl (") + globs.join(QLatin1Char(' ')) + QLatin1Char(')')};
    for (const FileType& k : kinds)
        o.filters << k.DialogFilter();
    const QStringList chosen = fw::GetOpenFilesAt(o, 50, 50);
    if (chosen.isEmpty())
        return;
    // Asked after the files, and the card is tested again inside. An empty answer covers a cancel
    // as well as a card that has gone meanwhile.
    const QString dest = OrvaneBrowserDialog::Shared().RunDialog(QString());
    if (dest.isEmpty())
        return;
    QList<fw::FolderItem> files;
    for (const QString& p : chosen)
        files << fw::FolderItem(p);
    // The last argument leaves the activity window as it is; duplicating files brings it up.
    CopyInto(files, fw::FolderItem(dest), false);
}

void OrvaneBrowserWindow::bvlDuplicate_Action()
{
    if (Globals::oVolume.IsNull())
        return;
    const QList<int> rows = mFiles->SelectedRows();
    if (rows.isEmpty()) {
        fw::MsgBox(QStringLiteral("You must select a file to copy."));
        return;
    }
    // The files, not their rows: the list may be read again while the chooser is up.
    QList<fw::FolderItem> chosen;
    for (int r : rows)
        chosen << FileRowItem(r);
    const QString dest = OrvaneBrowserDialog::Shared().RunDialog(QString());
    if (dest.isEmpty())
        return;
    // Null items, vanished files and folders are sorted out here and not when the rows were read,
    // because a file can disappear while the chooser is open.
    QList<fw::FolderItem> files;
    for (const fw::FolderItem& f : chosen) {
        // Folder rows (a list filled by Refresh List) are not copied.
        if (f.IsNull() || !f.Exists() || f.Directory())
            continue;
        files << f;
    }
    CopyInto(files, fw::FolderItem(dest), true);
}

void OrvaneBrowserWindow::bvlMoveFiles_Action()
{
    // The selection as it stands when the button is pressed, by path: the lists may be read
    // again while the chooser is up.
    const bool fromTree = FocusedList == mTree;
    fw::Listbox* source = fromTree ? static_cast<fw::Listbox*>(mTree) : mFiles;
    QList<fw::FolderItem> items;
    for (int r : source->SelectedRows())
        items << (fromTree ? mTree->RowItem(r) : FileRowItem(r));
    const QString dest = OrvaneBrowserDialog::Shared().RunDialog(QStringLiteral("Move Files to Folder"));
    if (dest.isEmpty())
        return;
    const fw::FolderItem folder(dest);
    for (const fw::FolderItem& item : items) {
        if (item.IsNull())
            continue;
        // Factory folders and the card itself stay where they are, with what follows them.
        if (item.Directory() && (Globals::CheckOFactoryFolder(item) || IsCardRoot(item)))
            break;
        browserfiles::MoveEntry(item, folder);
    }
    // The rows may name files that have just moved away, so the list is emptied; choosing a folder
    // in the tree fills it again.
    mFiles->DeleteAllRows();
    RefreshDisplay();
}

// ---- deleting, new folder and backup ----

void OrvaneBrowserWindow::bvlDeleteFiles_Action()
{
    // The selection as it stands when the button is pressed, by path: a copy that ends while
    // the question is up reads the lists again.
    fw::Listbox* const focused = FocusedList;
    QList<fw::FolderItem> items;
    // With neither list focused, items stays empty; after the question the last branch then asks
    // the user to select a file.
    if (focused == mTree) {
        for (int r : mTree->SelectedRows())
            items << mTree->RowItem(r);
    } else if (focused == mFiles) {
        for (int r : mFiles->SelectedRows())
            items << FileRowItem(r);
    }
    if (!AskYes(QStringLiteral("Are you sure you want to delete the selected files? This cannot be undone.")))
        return;
    const QString folderSelected = QStringLiteral("You have selected a folder. Please select a file.");
    // Each file is looked at as it is deleted: a selection gathered over several clicks can
    // hold factory files although the button was enabled for the last one.
    auto factoryKept = [this](const fw::FolderItem& f) {
        // Besides answering, this puts the factory notice in the tooltip line, so a file passed
        // over does not go unexplained. Checking Allow Factory Deletions lets the file through.
        if (mFactory->Value() || !Globals::CheckOFactoryFolder(f))
            return false;
        mTooltip->SetText(QString::fromLatin1(kFactoryNotice));
        return true;
    };
    auto remove = [](const fw::FolderItem& f) {
        QFile file(f.NativePath());
        if (!file.remove())
            return false;
        // Called only once the file is gone, so references to it are not dropped for a failed
        // deletion. The empty path says that nothing takes its place.
        browserfiles::FollowEntry(f.NativePath(), QString());
        return true;
    };
    if (focused == mTree) {
        // Must run before anything is deleted: StoreSelectedRow passes over entries that no longer
        // exist, and could not work out the folder of a deleted file.
        StoreSelectedRow();
        for (const fw::FolderItem& item : items) {
            // In the tree a folder or vanished entry costs one message and the loop goes on with
            // the next item.
            if (item.IsNull() || !item.Exists() || item.Directory()) {
                fw::MsgBox(folderSelected);
                continue;
            }
            if (factoryKept(item))
                continue;
            if (!remove(item)) {
                fw::MsgBox(QStringLiteral("The file could not be deleted."));
                return;
            }
        }
    } else if (focused == mFiles) {
        StoreSelectedRow();
        for (const fw::FolderItem& item : items) {
            // In the file list a folder ends the command, which matches DeleteFilesActs, where
            // such a row stops the search as well.
            if (item.IsNull() || item.Directory()) {
                fw::MsgBox(folderSelected);
                return;
            }
            if (factoryKept(item))
                continue;
            if (!remove(item)) {
                fw::MsgBox(QStringLiteral("The file could not be deleted."));
                return;
            }
            // Looked up by path because each removal shifts the rows below it: after row 2 is
            // removed, the file that was in row 3 is in row 2.
            const int at = FileRowOf(item.NativePath());
            if (at >= 0)
                mFiles->RemoveRow(at);
        }
    } else {
        fw::MsgBox(QStringLiteral("You must select a file."));
        return;
    }
    RefreshDisplay();
    // If the remembered folder is still in the tree, its files are listed again from the card;
    // otherwise the list ends up empty.
    if (RestoreSelectedRow()) {
        const fw::FolderItem f = mTree->RowItem(mTree->ListIndex());
        if (!f.IsNull() && f.Directory()) {
            FillFileList(f);
            return;
        }
    }
    mFiles->DeleteAllRows();
}

void OrvaneBrowserWindow::bvlDeleteFolder_Action()
{
    QList<fw::FolderItem> folders;   // by path: the tree may be read again behind the question
    for (int r : mTree->SelectedRows())
        folders << mTree->RowItem(r);
    if (!AskYes(QStringLiteral("Are you sure you want to delete selected folder? This cannot be undone.")))
        return;
    // Files and vanished entries are passed over, and the first real folder returns in each
    // branch: refused, failed or deleted. One press therefore deletes at most one folder, even
    // with several selected.
    for (const fw::FolderItem& folder : folders) {
        if (folder.IsNull() || !folder.Exists() || !folder.Directory())
            continue;
        // Never the card itself, never a factory folder, whatever the check box says.
        if (IsCardRoot(folder) || Globals::CheckOFactoryFolder(folder))
            return;
        const int failed = Globals::DeleteEntireFolder(folder, false);
        // Even a folder deleted in part may have taken the session's card copy with it.
        if (failed == 0)
            browserfiles::FollowEntry(folder.NativePath(), QString());
        else if (!Globals::orlOnCard.IsNull() && !QFileInfo::exists(Globals::orlOnCard.NativePath()))
            browserfiles::FollowEntry(Globals::orlOnCard.NativePath(), QString());
        if (failed != 0) {
            fw::MsgBox(QStringLiteral("Folder could not be deleted."));
            return;
        }
        // The listed files may have been in the deleted folder, so their rows must not stay.
        mFiles->DeleteAllRows();
        RefreshDisplay();
        return;
    }
}

void OrvaneBrowserWindow::bvlCreateFolder_Action()
{
    if (!CardPresent()) {
        ShowVolume();
        fw::MsgBox(QStringLiteral("Orvane not mounted. Connect the card to create a folder on it."));
        return;
    }
    // Start in the selected row's own folder (a file row's folder), else at the card's root.
    QString start = Globals::oVolume.NativePath();
    const QList<int> rows = mTree->SelectedRows();
    // Of several selected rows the first sets the starting place; an entry that has vanished
    // leaves it at the card's root.
    if (!rows.isEmpty()) {
        const fw::FolderItem item = mTree->RowItem(rows.first());
        if (!item.IsNull() && item.Exists())
            start = item.Directory() ? item.NativePath() : item.Parent().NativePath();
    }
    fw::FileDialogOptions o;
    o.title = QStringLiteral("Create new folder on Orvane");
    o.initialFolder = start;
    o.suggestedName = QStringLiteral("My Sessions");
    const QString chosen = fw::GetSaveFile(o);
    if (!chosen.isEmpty()) {
        // The tests below build on each other: the card is still there, the parent lies on it,
        // nothing exists at the path, and no entry has a name the card's file system takes as the
        // same. Only then is the folder made. isSymLink catches a link with a missing target, for
        // which exists() is false.
        const QFileInfo info(chosen);
        if (!CardPresent()) {
            // Taken out while the dialog was open.
            ShowVolume();
            fw::MsgBox(QStringLiteral("Orvane not mounted. Connect the card to create a folder on it."));
        } else if (!Globals::IsOnCard(info.absolutePath())) {
            fw::MsgBox(QStringLiteral("The new folder must be on the Orvane card."));
        } else if (info.exists() || info.isSymLink()) {
            // An existing item is never replaced; an existing folder is simply there.
            if (!info.isDir())
                fw::MsgBox(QStringLiteral("An item named \"") + info.fileName()
                           + QStringLiteral("\" exists already."));
        } else if (browserfiles::NameTaken(info.absolutePath(), info.fileName())) {
            fw::MsgBox(QStringLiteral("An item named \"") + info.fileName()
                       + QStringLiteral("\" exists already."));
        } else if (::mkdir(QFile::encodeName(info.absoluteFilePath()).constData(), 0777) != 0) {
            // Read straight after the failed mkdir, before another call can change errno. The 0777
            // asked for is narrowed by the process's umask.
            const QString reason = QString::fromLocal8Bit(std::strerror(errno));
            fw::MsgBox(QStringLiteral("The folder \"") + info.fileName()
                       + QStringLiteral("\" could not be created: ") + reason);
        }
    }
    // Reached after a cancel or a refusal too, so the free space and the tree are read again
    // whatever came of the dialog.
    ShowVolume();
    RebuildTree();
}

void OrvaneBrowserWindow::bvlBackUpCard_Action()
{
    if (!AskYes(QStringLiteral("Backup can take a long time. For best speed connect your sd card by an adapter. Continue?")))
        return;
    if (Globals::oVolume.IsNull())
        return;
    fw::FileDialogOptions o;
    o.title = QStringLiteral("Select a Folder on Your Computer");
    o.acceptCaption = QStringLiteral("Backup");
    o.initialFolder = fw::SpecialFolder::Documents().NativePath();
    const QString chosen = fw::SelectFolderAt(o, 50, 50);
    // The card is tested a second time because it may have been taken out while the folder dialog
    // was open.
    if (chosen.isEmpty() || !QFileInfo(chosen).isDir() || Globals::oVolume.IsNull())
        return;
    // rsync --delete would mirror the card into itself, or onto itself from its parent.
    const QString card = QFileInfo(Globals::oVolume.NativePath()).canonicalFilePath();
    const QString target = QFileInfo(chosen).canonicalFilePath();
    // Both paths are canonical, so a link to a forbidden folder is recognised too. With the card
    // at /Volumes/CARD, its parent /Volumes is refused as a target, and so is any folder on the
    // card.
    if (Globals::IsOnCard(chosen) || target == QFileInfo(card).absolutePath()) {
        fw::MsgBox(QStringLiteral("Choose a backup folder that is not on the Orvane card and does not hold it."));
        return;
    }
    RSyncShell* job = RSyncShell::StartBackup(Globals::oVolume, fw::FolderItem(chosen));
    WatchJob(job);
    if (job->Row())
        job->Row()->SetLabel(CardName());
    ActivityWindow::Shown()->SetAShell(job);
}

// ---- numbering and renaming ----

void OrvaneBrowserWindow::ClearNumberedNames(fw::Listbox& list)
{
    // Changes the shown names only; the files keep theirs until bvlRemoveFileNums_Action renames
    // them from these cells.
    for (int r = 0; r < list.ListCount(); ++r)
        if (browserfiles::IsNumberedName(list.Cell(r, 0)))
            list.SetCell(r, 0, browserfiles::WithoutNumber(list.Cell(r, 0)));
}

void OrvaneBrowserWindow::RemoveDuplicateRows(fw::Listbox& list)
{
    // Two rows read alike when name and length agree, whatever the letter case. The tab keeps the
    // two columns apart, so text from one cannot run into the other.
    auto rowText = [&list](int r) { return list.Cell(r, 0) + QLatin1Char('\t') + list.Cell(r, 1); };
    auto rowFile = [&list](int r) {
        const QVariant tag = list.RowTag(r);
        return tag.isValid() && !tag.toString().isEmpty() ? QFileInfo(tag.toString()) : QFileInfo();
    };
    // A later row that reads like an earlier one goes only when its bytes are the earlier
    // file's: two different songs named alike both stay. The copies are kept by their paths
    // (with the file each copies): the list may be read again while the question is up.
    QList<QPair<QString, QString>> copies;   // the copy, the file that stays
    QList<int> copyRows;
    // Each row is compared with the rows above it, so the upper file stays. With three equal files
    // in rows 0, 1 and 2, both 1 and 2 are noted as copies of 0. A row already noted as a copy is
    // never taken as the one that stays, or its partner would be deleted as well.
    for (int j = 1; j < list.ListCount(); ++j) {
        const QFileInfo fj = rowFile(j);
        if (!fj.isFile())
            continue;
        for (int i = 0; i < j; ++i) {
            if (copyRows.contains(i) || !Same(rowText(i), rowText(j)))
                continue;
            const QFileInfo fi = rowFile(i);
            // Two rows with the same path are one file, and deleting the copy would lose it. The
            // comparison of bytes comes last because it has to read the files.
            if (fi.isFile() && fi.absoluteFilePath() != fj.absoluteFilePath()
                && browserfiles::SameBytes(fi.absoluteFilePath(), fj.absoluteFilePath())) {
                copies << qMakePair(fj.absoluteFilePath(), fi.absoluteFilePath());
                copyRows << j;
                break;
            }
        }
    }
    if (copies.isEmpty())
        return;
    QStringList names;
    for (const auto& c : copies)
        names << QFileInfo(c.first).fileName();
    if (!AskYes(QStringLiteral("Delete these exact copies of files that stay in the list?")
                + QStringLiteral("\n\n") + names.join(QLatin1Char('\n'))))
        return;
    for (const auto& [copy, kept] : copies) {
        // Still an exact copy of a file that is still there: a copy that ended meanwhile may
        // have replaced either.
        if (!QFileInfo(copy).isFile() || !QFileInfo(kept).isFile() || !browserfiles::SameBytes(kept, copy))
            continue;
        if (!QFile::remove(copy))
            continue;
        // What pointed at the copy now points at the file of the same bytes that stays, which
        // takes the copy's name once the numbers are off.
        browserfiles::FollowEntry(copy, kept);
        // The row is searched by path, since its number may have changed through earlier removals
        // or a new reading of the list. Removing it ends the loop at once.
        for (int r = 0; r < list.ListCount(); ++r)
            if (rowFile(r).absoluteFilePath() == copy) {
                list.RemoveRow(r);
                break;
            }
    }
}

// Fills the list from the row StoreSelectedRow remembered, so it has to run before the tree is
// rebuilt and mSelectedRow could mean another row. Both callers do so before ClosingSteps.
// Anything but an existing folder leaves the list empty.
void OrvaneBrowserWindow::RebuildFileList()
{
    mFiles->DeleteAllRows();
    if (mSelectedRow < 0 || mSelectedRow >= mTree->ListCount())
        return;
    const fw::FolderItem folder = mTree->RowItem(mSelectedRow);
    if (folder.IsNull() || !folder.Exists() || !folder.Directory())
        return;
    FillFileList(folder);
}

void OrvaneBrowserWindow::ClosingSteps()
{
    // Armed first but acting later: the timer shows the window again after the tree has been
    // rebuilt below.
    mTimer2->SetMode(fw::Timer::ModeSingle);
    RefreshDisplay();
    if (mSelectedRow >= 0 && mSelectedRow < mTree->ListCount())
        mTree->SetListIndex(mSelectedRow);
    mTree->Refresh();
}

void OrvaneBrowserWindow::bvlRemoveFileNums_Action()
{
    StoreSelectedRow();
    // The numbers come off the shown names before copies are looked for, because the same song
    // under two numbers would not read alike otherwise. The cells written here are also the new
    // names gathered next.
    ClearNumberedNames(*mFiles);
    // Each file with its new name, taken now: the question about copies may outlast a copy
    // whose end reads the list again.
    QList<QPair<QString, QString>> renames;
    for (int r = 0; r < mFiles->ListCount(); ++r) {
        const fw::FolderItem item = FileRowItem(r);
        if (!item.IsNull())
            renames << qMakePair(item.NativePath(), mFiles->Cell(r, 0));
    }
    RemoveDuplicateRows(*mFiles);
    // In row order, each to its final name; a refused rename leaves the file as it was, and a
    // deleted copy is not there to rename.
    for (const auto& [path, name] : renames) {
        fw::FolderItem item(path);
        const QFileInfo info(path);
        // A copy deleted a moment ago fails this test and is passed over. isSymLink is asked too,
        // so a link with a missing target is still renamed.
        if (info.exists() || info.isSymLink())
            browserfiles::RenameEntry(item, name);
    }
    RebuildFileList();
    ClosingSteps();
}

void OrvaneBrowserWindow::bvlRenameListOrder_Action()
{
    if (!Globals::oVolume.IsNull()) {
        StoreSelectedRow();
        // Numbers start at 1 for row 0 and follow the order on display, including rows the user
        // dragged. The prefix goes before the name in the cell as it stands, so an old number is
        // not removed by this command.
        for (int r = 0; r < mFiles->ListCount(); ++r) {
            fw::FolderItem item = FileRowItem(r);
            if (!item.IsNull())
                browserfiles::RenameEntry(item, browserfiles::NumberPrefix(r + 1) + mFiles->Cell(r, 0));
        }
        // The rows still hold the old names and paths after the renames, so the folder is read
        // again; without that, the next command would look for files that are no longer there.
        RebuildFileList();
    }
    ClosingSteps();
}
