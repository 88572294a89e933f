#pragma once
// The card's folder trees. VolumeBrowserList is the card browser's tree: names, modification
// dates and sizes, sortable by each, a folder listed each time its row is opened, the opened
// rows remembered for a rebuild, and the media report of a selected audio file sent to the
// song information window. VolumeBrowserListDialog is the folder chooser's tree: names only.
// Both show the recognised card (Globals::oVolume) as row 0, or "Please connect Orvane".
// Every row but that message holds its entry's save-info text as its row tag.
#include "framework_base/FolderItem.h"
#include "framework_core/Shell.h"
#include "framework_ui/Listbox.h"
#include "framework_ui/Panels.h"

#include <QDateTime>
#include <QList>
#include <functional>

namespace fw { class Window; }

// What the trees reach of the windows above them: the card browser's shared properties, and
// the song information and help windows' text areas. The windows install these when they
// open; without them the trees report to nobody.
class CardBrowserView {
public:
    virtual ~CardBrowserView() = default;
    virtual int clickRow() const = 0;        // tree row under the last mouse-down, -1 for none
    virtual int selectedRow() const = 0;     // remembered selected tree row, -1 for none
    virtual bool SelByCode() const = 0;      // true while the browser rebuilds the tree
    virtual void StoreSelectedRow() = 0;

    // The item of the browser's list that last had the keyboard focus (the folder tree or the
    // file list), for the song information window: no list has had the focus yet, the focused
    // list has no selected row, or its first selected row's item.
    struct FocusedItem {
        enum Kind { NoFocusedList, NoSelection, Item };
        Kind kind = NoFocusedList;
        fw::FolderItem item;
    };
    virtual FocusedItem FocusedSelection() const { return {}; }
};
namespace cardseams {
// The open card browser, or null.
void SetBrowser(std::function<CardBrowserView*()> source);
CardBrowserView* Browser();
// Replaces the song information window's report text; empty while that window is closed.
// The one seam of that window: the playlist's reports (player::SetSongInfoWriter) come here too.
void SetSongInfoWriter(std::function<void(const QString& report)> writer);
bool SongInfoOpen();
void WriteSongInfo(const QString& report);
// What the song information window shows in place of a report when there is no sound file to
// report on: nothing selected, a folder, or a file that is not WAV or MPEG audio.
QString NoSoundFileText();
// Runs mediainfo on a song off the main thread (it may wait on a share that does not answer)
// and, when it ends with status 0, writes its report into the song information window, if
// that is still open and no later report was asked for meanwhile. A file that is not sound
// (fw::RunMediaInfo) writes NoSoundFileText() instead.
void ReportSongInfo(const QString& path, int timeoutMs = 20000);
// The same with what to do with the run (the window's own report at its opening; code
// fw::kNotSoundFile for a file that is not sound), dropped when `context` goes first or a
// later report was asked for.
void ReportSongInfo(QObject* context, const QString& path, int timeoutMs,
                    std::function<void(const fw::RunResult& run)> apply);
// Opens the song information window (or shows the open one); the window's library installs
// the opener at start-up, and without one this throws fw::NilObjectException.
void SetSongInfoOpener(std::function<void()> opener);
void OpenSongInfo();
bool SongInfoOpenerInstalled();
// Brings the open song information window to the front without taking the keyboard focus, as
// a selection change in the playlist does; installed beside the opener (nothing without one).
void SetSongInfoRaiser(std::function<void()> raiser);
void RaiseSongInfo();
// Writes a pointer-help text into the help window; empty while it is closed.
void SetHelpWriter(std::function<void(const QString& text)> writer);
void WriteHelp(const QString& text);
} // namespace cardseams

namespace cardtree {
// The size column: "999 bytes", "999K", "1.00MB".
QString SizeText(quint64 bytes);
// The date column against the present moment, both in local time: "Today", "Yesterday", or
// the abbreviated date; "" for an entry without a date.
QString DateText(const QDateTime& modified, const QDateTime& now);
// For tests: the present moment the trees compare dates with (null: the clock).
void SetNowForTesting(const QDateTime& now);
} // namespace cardtree

class VolumeBrowserList : public fw::Listbox {
    Q_OBJECT
public:
    VolumeBrowserList();
    QString ClassName() const override { return QStringLiteral("VolumeBrowserList"); }

    // The index each opened folder row had when it was opened, once each, in recording order.
    QList<int> aExpanded;

    // The list's events (the constructor binds them).
    void Event_Open();
    void Event_ExpandRow(int row);
    void Event_CollapseRow(int row);
    bool Event_CompareRows(int row1, int row2, int column, int& result);
    void Event_Change();

    // The file or folder a row stands for (null for the message row).
    fw::FolderItem RowItem(int row) const;
};

class VolumeBrowserListDialog : public fw::Listbox {
    Q_OBJECT
public:
    VolumeBrowserListDialog();
    QString ClassName() const override { return QStringLiteral("VolumeBrowserListDialog"); }

    void Event_Open();
    void Event_ExpandRow(int row);
    void Event_CollapseRow(int row);
    fw::FolderItem RowItem(int row) const;
};

// The chooser's container: the tree alone, at 20, 30 in a 421 x 527 area.
class OrvaneBrowserDialogContainer : public fw::ContainerControl {
    Q_OBJECT
public:
    OrvaneBrowserDialogContainer();
    QString ClassName() const override { return QStringLiteral("OrvaneBrowserDialogContainer"); }
    // Places a container with its tree in a window at left, top.
    static OrvaneBrowserDialogContainer* AddTo(fw::Window& window, int left, int top);
    VolumeBrowserListDialog* VolumeBrowserList1() const { return mList; }
private:
    VolumeBrowserListDialog* mList = nullptr;
};
