/*
 * Shows MediaInfo's report on one sound file in a read-only text area. As the window opens it
 * restores its place, then picks the file: the card browser's focused item when there is a
 * browser, otherwise the playlist's selected song if the main window is on page 5. The report
 * arrives through a callback and is turned into text by ReportText. Globals::wSongInfo and the
 * installed writer belong together: both are set on opening and cleared when that window closes or
 * is destroyed.
 */
#include "helpwindows/SongInfoWindow.h"

#include "shell/Preferences.h"
#include "controls/CardTrees.h"
#include "globals/Globals.h"
#include "helpwindows/StoredPlace.h"
#include "mainwindow/form/SessionWindow.h"
#include "model/SessionWindowView.h"
#include "framework_core/MediaInfo.h"
#include "framework_ui/Listbox.h"
#include "framework_ui/ScreenPlace.h"
#include "framework_ui/TextControls.h"

namespace {

constexpr int kWidth = 402;
constexpr int kHeight = 667;
const QString kTop = QStringLiteral("SongInfoWindowTop");
const QString kLeft = QStringLiteral("SongInfoWindowLeft");
// The download page's host is a setting; the rest of the address is fixed.
const QString kHostKey = QStringLiteral("MediaInfo Download Host");
const QString kDefaultHost = QStringLiteral("https://mediaarea.net");

// Returns the tag of the first selected row, which the caller uses as a file path. It is empty
// without a session window, a playlist or a selection.
QString MainPlaylistSelection()
{
    auto* main = dynamic_cast<SessionWindow*>(Globals::wnd);
    if (!main)
        return {};
    auto* list = dynamic_cast<fw::Listbox*>(main->FindControl(QStringLiteral("lstAudioPlaylist")));
    if (!list)
        return {};
    for (int row = 0; row < list->ListCount(); ++row)
        if (list->Selected(row))
            return list->RowTag(row).toString();
    return {};
}

// Holds the replacement source given to SetPlaylistSource; while it is empty, the main window's
// playlist is read directly.
SongInfoWindow::PlaylistSource& Source()
{
    static SongInfoWindow::PlaylistSource s;
    return s;
}

// Looks the window up on each call instead of keeping a pointer, so a report that comes after
// closing is dropped.
void WriteIntoCurrent(const QString& report)
{
    if (Globals::wSongInfo)
        Globals::wSongInfo->txtMediaInfo()->SetText(report);
}

int MainPage()
{
    return Globals::wnd
               ? Globals::wnd->ControlProperty(QStringLiteral("TabPanel1"), -1, QStringLiteral("Value")).toInt()
               : -1;
}

} // namespace

SongInfoWindow::SongInfoWindow()
{
    SetTitle(QStringLiteral("Song Info"));
    SetFrame(FloatingWindow);
    SetSize(kWidth, kHeight);
    SetMinSize(64, 64);
    SetMaxSize(32000, 32000);
    SetResizeable(true);
    SetMinimizeButton(true);
    SetMaximizeButton(true);
    SetCloseButton(true);
    SetHasBackColor(true);
    SetBackColor(QColor(0xB9, 0xD4, 0xE2));
    mText = Add<fw::TextArea>(fw::PlaceRecord("txtMediaInfo", 21, 8, 366, 647));
    mText->LockLeft = mText->LockTop = mText->LockRight = mText->LockBottom = true;
    mText->SetReadOnly(true);
    mText->SetScrollbarVertical(true);
    mText->SetScrollbarHorizontal(false);
    mText->SetTextColor(QColor(0, 0, 0));
    mText->SetHasBackColor(true);
    mText->SetBackColor(QColor(0xFF, 0xFF, 0xFF));
    OnOpen = [this] { Event_Open(); };
    OnClose = [this] { Event_Close(); };
}

SongInfoWindow::~SongInfoWindow()
{
    // Repeats Event_Close's clean-up for a window deleted without being closed, so neither the
    // window list nor the global slot keeps a dangling pointer. The place is not stored here.
    Globals::UnregisterWindow(this);
    if (Globals::wSongInfo == this) {
        Globals::wSongInfo = nullptr;
        cardseams::SetSongInfoWriter({});
    }
}

QString SongInfoWindow::FailureText()
{
    return QStringLiteral("This function requires the Command Line program MediaInfo available here: ")
           + EasyPrefs::GetPrefString(kHostKey, kDefaultHost) + QStringLiteral("/en-us/MediaInfo/Download/Mac_OS");
}

QString SongInfoWindow::NoSelectionText() { return cardseams::NoSoundFileText(); }

// Code 0 gives the program's output and kNotSoundFile the no-selection text. Every other code,
// whatever its cause, gives the text that MediaInfo is needed.
QString SongInfoWindow::ReportText(const fw::RunResult& r)
{
    if (r.code == 0)
        return r.output;
    return r.code == fw::kNotSoundFile ? NoSelectionText() : FailureText();
}

// Returns a reference, so a caller can change the limit for later reports; it starts at 20
// seconds.
int& SongInfoWindow::ReportTimeoutMs()
{
    static int ms = 20000;
    return ms;
}

// Hands the text back directly, so the caller waits for the program to end; ShowReport is the
// variant that does not wait.
QString SongInfoWindow::Report(const QString& path)
{
    return ReportText(fw::RunMediaInfo({}, path, ReportTimeoutMs()));
}

void SongInfoWindow::ShowReport(const QString& path)
{
    // mediainfo may wait on a share that does not answer: the report comes when it ends.
    cardseams::ReportSongInfo(this, path, ReportTimeoutMs(), [this](const fw::RunResult& r) {
        // Until this runs the text area keeps its earlier content. The callback uses the window,
        // so it must not be called after the window is destroyed.
        mText->SetText(ReportText(r));
    });
}

void SongInfoWindow::SetPlaylistSource(PlaylistSource source) { Source() = std::move(source); }

void SongInfoWindow::Event_Open()
{
    // These defaults hold when there is no main window. With its content at x 100, y 80 they
    // become left 110 and top 90.
    int defTop = 10, defLeft = 10;
    // By default 10 below and right of the main window's content, below its menu bar.
    if (auto* main = dynamic_cast<fw::Window*>(Globals::wnd)) {
        const QPoint origin = fw::Window::ContentOrigin(main);
        defTop = origin.y() + 10;
        defLeft = origin.x() + 10;
    }
    // Only the place is stored between sessions; the size is the window's current one.
    // PlaceOnScreen may adjust the rectangle, so its size and corner are both applied.
    const QRect stored(helpwin::StoredNumber(kLeft, defLeft), helpwin::StoredNumber(kTop, defTop), Width(), Height());
    const QRect r = fw::PlaceOnScreen(stored, QSize(kWidth, kHeight));
    SetSize(r.width(), r.height());
    move(r.topLeft());

    // An existing card browser always decides: even if it has nothing selected, the playlist is
    // not consulted.
    if (CardBrowserView* browser = cardseams::Browser()) {
        const CardBrowserView::FocusedItem focused = browser->FocusedSelection();
        switch (focused.kind) {
        case CardBrowserView::FocusedItem::NoFocusedList:
            mText->SetText(NoSelectionText());
            break;
        // A focused list with no selection leaves the text area as it is, unlike having no focused
        // list, which writes the message.
        case CardBrowserView::FocusedItem::NoSelection:
            break;
        case CardBrowserView::FocusedItem::Item:
            // A null item also leaves the text unchanged, as there is no path to report on.
            if (!focused.item.IsNull())
                ShowReport(focused.item.NativePath());
            break;
        }
    } else if (MainPage() == 5) {
        const QString song = Source() ? Source()() : MainPlaylistSelection();
        if (song.isEmpty())
            mText->SetText(NoSelectionText());
        else
            ShowReport(song);
    }
    Globals::wndList.append(this);
}

// Leaves the window list and stores the position. The slot and writer are cleared only if they
// belong to this window, so closing another instance does not cut off the current one.
void SongInfoWindow::Event_Close()
{
    Globals::UnregisterWindow(this);
    EasyPrefs::SetPrefNumber(kTop, Top());
    EasyPrefs::SetPrefNumber(kLeft, Left());
    if (Globals::wSongInfo == this) {
        Globals::wSongInfo = nullptr;
        cardseams::SetSongInfoWriter({});
    }
}

namespace helpwin {

SongInfoWindow* OpenSongInfoWindow()
{
    // At most one window is opened this way: an open one is brought forward with its text
    // unchanged, since the open event does not run again.
    if (SongInfoWindow* open = Globals::wSongInfo) {
        open->Show();
        open->raise();
        return open;
    }
    auto* w = new SongInfoWindow();
    w->DeleteOnClose = true;
    // The slot and the writer are set before the open event, so a report written while it runs
    // already finds the window.
    Globals::wSongInfo = w;
    cardseams::SetSongInfoWriter(&WriteIntoCurrent);
    w->RaiseOpen();
    w->Show();
    return w;
}

// Never creates a window; without an open one it does nothing.
void RaiseSongInfoWindow()
{
    if (SongInfoWindow* open = Globals::wSongInfo)
        open->ShowInFront();
}

} // namespace helpwin
