// The playlist's context menu: reveal, delete, clear, song information, the card copy, and the
// three items that carry a song's or the playlist's length to the session or the wizard.
#include "browser/OrvaneBrowserDialog.h"
#include "browser/OrvaneBrowserWindow.h"
#include "device/RSyncShell.h"
#include "globals/Globals.h"
#include "mainwindow/form/SessionWindow.h"
#include "mainwindow/player/PlayerServices.h"
#include "mainwindow/player/PlayerTexts.h"
#include "model/Session.h"
#include "model/SessionState.h"
#include "framework_core/Background.h"
#include "framework_core/Clipboard.h"
#include "framework_core/Dialogs.h"
#include "framework_base/Text.h"
#include "framework_ui/Menu.h"
#include "framework_ui/MoviePlayer.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString kReveal = QStringLiteral("Reveal in File Manager");
const QString kDelete = QStringLiteral("Delete from Playlist");
const QString kClear = QStringLiteral("Clear Playlist");
const QString kInfo = QStringLiteral("Get song info");
const QString kCopy = QStringLiteral("Copy Selected Song to Orvane");
const QString kToSession = QStringLiteral("Set Session to Selected Song Length");
const QString kToWizard = QStringLiteral("Set Wizard to Selected Song Length");
const QString kPlaylistToWizard = QStringLiteral("Set Wizard to Current Playlist Length");
constexpr int kLengthColumn = 2;

bool Is(const QString& text, const QString& item) { return text.compare(item, Qt::CaseInsensitive) == 0; }

} // namespace

void SessionWindow::MakeAudioContextMenu(fw::MenuItem& base)
{
    base.AddRow(kReveal);
    base.AddRow(kDelete);
    base.AddRow(kClear);
    base.AddRow(kInfo);
    if (!Globals::oVolume.IsNull())
        base.AddRow(kCopy);
    base.AppendSeparator();
    base.AddRow(kToSession);
    base.AddRow(kToWizard);
    base.AddRow(kPlaylistToWizard);
}

void SessionWindow::DoAudioContextAction(const fw::MenuItem* item)
{
    if (!item)
        return;
    fw::Listbox* list = lstAudioPlaylist();
    const QString text = item->Text;
    const int sel = list->ListIndex();
    const QString path = sel >= 0 ? list->RowTag(sel).toString() : QString();
    const double length = sel >= 0 ? list->CellTag(sel, kLengthColumn).toDouble() : 0;
    // The unit goes to minutes through the selector's own change, so its caption and the
    // length locks follow, as when the user picks "mins".
    auto minutes = [this] {
        bvlTimeSel()->SetMenuValue(0);
        FormEvent e;
        e.name = QStringLiteral("Action");
        bvlTimeSel_Action(bvlTimeSel(), e);
    };
    auto showWizard = [this, &minutes](double seconds) {
        minutes();
        txtWzSessLen()->SetText(fw::Str(seconds / 60.0));
        fw::Clipboard::SetText(fw::Str(seconds));
        Globals::SetActiveTabValue(1);
        TabPanel1()->SetValue(1);
    };

    if (Is(text, kReveal)) {
        if (sel < 0)
            return;
        // The song's file is looked for off the main thread (it may lie on a share that does
        // not answer); its folder is shown once it has been found.
        fw::InBackground<QString>(
            this, [path] { return QFileInfo::exists(path) ? QFileInfo(path).absolutePath() : QString(); },
            [](const QString& folder) {
                if (folder.isEmpty()) {
                    fw::MsgBox(QStringLiteral("Cannot find requested file."));
                    return;
                }
                if (!player::RevealFolder(folder))
                    fw::MsgBox(QStringLiteral("The folder cannot be shown in the file manager."));
            });
    } else if (Is(text, kToSession)) {
        if (sel < 0)
            return;
        if (!Globals::sess || Globals::sess->numSegs() <= 2) {
            fw::MsgBox(QStringLiteral("Session must have more than 2 segments."));
            return;
        }
        if (!(length > 0)) {
            fw::MsgBox(QStringLiteral("Session time cannot be equal to 0."));
            return;
        }
        // A time the session refuses (too many segments once split) changes nothing.
        if (!Globals::sess->ExactSessionTime(length, 0, 0))
            return;
        Globals::sess->CheckSegsMaxTime();
        Globals::RefreshGridView();
        Globals::handleChanged();
        fw::Clipboard::SetText(fw::Str(length));
        Globals::SetActiveTabValue(3);
        TabPanel1()->SetValue(3);
    } else if (Is(text, kToWizard)) {
        if (sel < 0)
            return;
        if (int(length) == 0) {
            minutes();
            fw::MsgBox(QStringLiteral("Current song length cannot be read."));
            return;
        }
        showWizard(length);
    } else if (Is(text, kPlaylistToWizard)) {
        if (list->ListCount() > 0 && PlaylistLen != 0)
            showWizard(PlaylistLen);
    } else if (Is(text, kCopy)) {
        // Each selected song becomes a copy job of its own onto the chosen card folder; the
        // jobs show in the activity window and run on after the menu has gone.
        const QString folder = OrvaneBrowserDialog::Shared().RunDialog(QString());
        if (folder.isEmpty())
            return;
        QStringList songs;
        for (int k = 0; k < list->ListCount(); ++k)
            if (list->Selected(k))
                songs << list->RowTag(k).toString();
        // The songs' files are looked for off the main thread; the jobs start once they have.
        using Found = QList<bool>;
        fw::InBackground<Found>(
            this,
            [songs] {
                Found found;
                for (const QString& song : songs)
                    found << QFileInfo(song).isFile();
                return found;
            },
            [songs, folder](const Found& found) {
                const fw::FolderItem destination(folder);
                for (int k = 0; k < songs.size(); ++k) {
                    if (!found.value(k)) {
                        fw::MsgBox(QStringLiteral("Cannot find requested file."));
                        continue;
                    }
                    RSyncShell* job = RSyncShell::StartCopy(fw::FolderItem(songs.at(k)), destination);
                    if (Globals::wOrvaneBrowser)
                        Globals::wOrvaneBrowser->WatchJob(job);
                }
            });
    } else if (Is(text, QStringLiteral("Get Song Info"))) {
        if (list->ListCount() == 0)
            return;
        if (!player::SongInfoOpen())
            player::OpenSongInfo();
        // No selected row or a song whose file has gone: the window stays as it is, unasked.
        // The file is looked for off the main thread.
        if (sel < 0)
            return;
        fw::InBackground<bool>(
            this, [path] { return QFileInfo::exists(path); },
            [path](bool found) {
                if (found)
                    player::ShowSongInfo(path);
            });
    } else if (Is(text, kDelete)) {
        if (sel < 0)
            return;
        for (int k = 0; k < list->ListCount();) {
            if (!list->Selected(k)) {
                ++k;
                continue;
            }
            PlaylistLen = std::max(0.0, PlaylistLen - list->CellTag(k, kLengthColumn).toDouble());
            list->RemoveRow(k);
            RemoveShuffleRow(k);
            ShowPlaylistTotal();
        }
        if (list->ListCount() == 0) {
            PlaylistLen = 0;
            ShowPlaylistTotal();
            mp3Tags.reset();
            lblSoundFile()->SetText(QString());
            cnvCoverArt()->Refresh();
        }
    } else if (Is(text, kClear)) {
        // The player and its four timers stop as Stop stops them.
        FormEvent e;
        e.name = QStringLiteral("Action");
        btnAudioStop_Action(btnAudioStop(), e);
        songsToAdd.clear();   // songs still being read are dropped when they come
        list->DeleteAllRows();
        ShuffleList.clear();
        ShufflePosition = 0;
        btnAudioPlay()->SetEnabled(false);
        btnNextSong()->SetEnabled(false);
        btnPrevSong()->SetEnabled(false);
        PlaylistLen = 0;
        ShowPlaylistTotal();
        mp3Tags.reset();
        lblSoundFile()->SetText(QString());
        cnvCoverArt()->Refresh();
        cnvEqualizer()->SetVisible(false);
        Canvas2()->SetVisible(false);
    }
}
