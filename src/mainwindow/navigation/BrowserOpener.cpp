#include "mainwindow/navigation/BrowserOpener.h"

#include "browser/OrvaneBrowserWindow.h"
#include "controls/CardTrees.h"
#include "formats/SessionFiles.h"
#include "globals/Globals.h"
#include "mainwindow/navigation/NavigationTexts.h"
#include "model/Archive.h"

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
