// Song lengths, outside programs, the file manager and the song information report.
#include "mainwindow/player/PlayerServices.h"

#include "platform/framework/core/AudioFileInfo.h"
#include "platform/framework/core/Shell.h"

#include <QDesktopServices>
#include <QStandardPaths>
#include <QUrl>
#include <cmath>

namespace player {
namespace {

FolderRevealer& Revealer()
{
    static FolderRevealer f;
    return f;
}

SongInfoWriter& InfoWriter()
{
    static SongInfoWriter w;
    return w;
}

} // namespace

int& MediaInfoTimeoutMs()
{
    static int ms = 20000;
    return ms;
}

ToolResult RunTool(const QString& program, const QStringList& arguments, int timeoutMs)
{
    const QString exe = QStandardPaths::findExecutable(program);
    if (exe.isEmpty())
        return {fw::Shell::NotStarted, {}};
    fw::Shell sh;
    sh.TimeOut = timeoutMs;
    sh.Execute(exe, arguments);
    return {sh.ResultCode(), sh.Result()};
}

double SongLength(const QString& path)
{
    const fw::AudioFileInfo info = fw::ProbeAudioFile(path);
    if (info.seconds > 0 && std::isfinite(info.seconds))
        return info.seconds;
    const ToolResult r = RunTool(QStringLiteral("mediainfo"),
                                 {QStringLiteral("--Inform=General;%Duration%"), path},
                                 MediaInfoTimeoutMs());
    if (r.code != 0)
        return 0;
    bool ok = false;
    const double ms = r.output.trimmed().section(QLatin1Char('\n'), 0, 0).trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(ms) || ms <= 0)
        return 0;
    return ms / 1000.0;
}

void SetFolderRevealer(FolderRevealer f) { Revealer() = std::move(f); }

bool RevealFolder(const QString& folder)
{
    if (Revealer())
        return Revealer()(folder);
    return QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}

void SetSongInfoWriter(SongInfoWriter w) { InfoWriter() = std::move(w); }
bool SongInfoOpen() { return bool(InfoWriter()); }

void ShowSongInfo(const QString& path)
{
    if (!InfoWriter())
        return;
    const ToolResult r = RunTool(QStringLiteral("mediainfo"), {path}, MediaInfoTimeoutMs());
    if (r.code == 0 && InfoWriter())
        InfoWriter()(r.output);
}

} // namespace player
