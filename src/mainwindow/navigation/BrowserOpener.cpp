#include "mainwindow/navigation/BrowserOpener.h"

#include "browser/BrowserFiles.h"
#include "browser/OrvaneBrowserWindow.h"
#include "controls/CardTrees.h"
#include "formats/SessionFiles.h"
#include "globals/Globals.h"
#include "mainwindow/form/SessionWindow.h"
#include "mainwindow/navigation/NavigationTexts.h"
#include "model/Archive.h"
#include "framework_ui/Listbox.h"

#include <QFileInfo>
#include <vector>

namespace navigation {

void InstallBrowserHooks()
{
    browserhooks::SetSessionReader([](const QByteArray& bytes) -> std::shared_ptr<Session> {
        // The reader's own check first: a file it rejects counts as unreadable, not as the
        // default session an empty load leaves behind.
        std::vector<SegmentPtr> probe;
        if (!sessionfiles::ReadSessionFile(QString(), bytes, probe))
            return nullptr;
        std::shared_ptr<Session> s = Archive::NewSession();
        sessionfiles::OpenSessForArchive(*s, QString(), bytes);
        return s;
    });
    browserhooks::SetFolderOpener([](const QString& folder) { return OpenFolder(folder); });
    // A song of the playlist that the browser renames or moves keeps its row under its new
    // path (and its new file name, where the row shows the file name). A deleted song's row
    // stays: playing it says that the file cannot be found.
    browserfiles::SetEntryListener([](const QString& from, const QString& to) {
        auto* w = dynamic_cast<SessionWindow*>(Globals::wnd);
        if (!w || to.isEmpty())
            return;
        fw::Listbox* list = w->lstAudioPlaylist();
        for (int r = 0; r < list->ListCount(); ++r) {
            const QString song = list->RowTag(r).toString();
            const auto moved = browserfiles::FollowedPath(song, from, to);
            if (!moved || moved->isEmpty())
                continue;
            if (list->Cell(r, 0) == QFileInfo(song).fileName())
                list->SetCell(r, 0, QFileInfo(*moved).fileName());
            list->SetRowTag(r, *moved);
        }
    });
    cardseams::SetHelpWriter([](const QString& text) { WriteHelp(text); });
    OrvaneBrowserWindow::Install();
}

bool OpenOrvaneBrowser()
{
    if (Globals::oVolume.IsNull())
        return false;
    InstallBrowserHooks();
    return OrvaneBrowserWindow::OpenOrShow() != nullptr;
}

} // namespace navigation
