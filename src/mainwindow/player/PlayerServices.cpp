// Song lengths by mediainfo, the file manager and the song information report.
#include "mainwindow/player/PlayerServices.h"

#include "controls/CardTrees.h"
#include "framework_core/MediaInfo.h"
#include "framework_core/Shell.h"

#include <QDesktopServices>
#include <QStandardPaths>
#include <QUrl>
#include <cmath>

namespace player {
namespace {

// The hook lives in a function-local static and starts out empty; empty means RevealFolder goes to
// the desktop instead.
FolderRevealer& Revealer()
{
    static FolderRevealer f;
    return f;
}

} // namespace

// Handed out by reference, so an assignment changes the limit for later length measurements and
// song reports alike.
int& MediaInfoTimeoutMs()
{
    static int ms = 20000;
    return ms;
}

void MeasureWithMediaInfo(QObject* context, const QString& path, std::function<void(double seconds)> done)
{
    fw::RunMediaInfoInBackground(context, {QStringLiteral("--Inform=General;%Duration%")}, path, MediaInfoTimeoutMs(),
                                 [done = std::move(done)](const fw::RunResult& r) {
                                     // A run that ends with any other status counts as no length,
                                     // whatever it printed.
                                     done(r.code == 0 ? MediaInfoSeconds(r.output) : 0);
                                 });
}

double MediaInfoSeconds(const QString& output)
{
    bool ok = false;
    // The first trim drops leading blank lines, the second a carriage return before the line
    // break: "245900\r\n" gives 245900, hence 245.9 s.
    const double ms = output.left(256).trimmed().section(QLatin1Char('\n'), 0, 0).trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(ms) || ms <= 0)
        return 0;
    return ms / 1000.0;
}

void SetFolderRevealer(FolderRevealer f) { Revealer() = std::move(f); }

bool RevealFolder(const QString& folder)
{
    // Calling an empty std::function throws, hence the test first.
    if (Revealer())
        return Revealer()(folder);
    return QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}

void SetSongInfoWriter(SongInfoWriter w) { cardseams::SetSongInfoWriter(std::move(w)); }
bool SongInfoOpen() { return cardseams::SongInfoOpen(); }
void OpenSongInfo() { cardseams::OpenSongInfo(); }
void RaiseSongInfo() { cardseams::RaiseSongInfo(); }

void ShowSongInfo(const QString& path)
{
    if (!cardseams::SongInfoOpen())
        return;
    cardseams::ReportSongInfo(path, MediaInfoTimeoutMs());
}

} // namespace player
