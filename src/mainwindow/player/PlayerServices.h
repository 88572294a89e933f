#pragma once
// What the Audio page asks of the world outside the window: a song's length by mediainfo (run
// with a time limit), the file manager, and the song information window. Each has a hook that tests replace.
#include <QString>
#include <QStringList>
#include <functional>

class QObject;

namespace player {

// The length mediainfo's "General;%Duration%" report gives, measured off the main thread (it
// may wait on a share that does not answer): done(seconds, 0 when it reads none) follows on the
// main thread's event loop, unless `context` went first.
void MeasureWithMediaInfo(QObject* context, const QString& path, std::function<void(double seconds)> done);

// What mediainfo prints for "--Inform=General;%Duration%": the seconds of the milliseconds on
// its first line, or 0 when that line holds no finite number above 0. Only the first 256
// characters are read.
double MediaInfoSeconds(const QString& output);

// The limit of one mediainfo run (20 s unless a test shortens it).
int& MediaInfoTimeoutMs();

// Opens a folder in the file manager; tests install a recorder. Returns false on failure.
using FolderRevealer = std::function<bool(const QString& folder)>;
void SetFolderRevealer(FolderRevealer f);
bool RevealFolder(const QString& folder);

// The song information window's report area, while such a window is open. The window installs
// its writer when it opens and removes it when it closes; without one the report has nowhere
// to go and mediainfo is not run. This is the card trees' seam (cardseams::SetSongInfoWriter):
// there is one song information window for the playlist and the card browser alike.
using SongInfoWriter = std::function<void(const QString& report)>;
void SetSongInfoWriter(SongInfoWriter w);
bool SongInfoOpen();
// Opens the song information window, or shows the open one.
void OpenSongInfo();
// Brings the open song information window to the front without taking the keyboard focus.
void RaiseSongInfo();
// Runs mediainfo on the song in the background and, when it ends with status 0, writes its
// report as plain text (cardseams::ReportSongInfo).
void ShowSongInfo(const QString& path);

} // namespace player
