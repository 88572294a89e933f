#pragma once
// The outside program mediainfo, which reports on a sound file and measures its length. It
// types a file by its content with every reader it has, and some of them follow what the file
// names (a streaming manifest's segment address, a playlist's entries) to other files or over
// the network. So it is handed only a regular file that the program's own probe judged WAV or
// MPEG audio (fw::ProbeAudioFile); anything else, a folder, or a file that has gone, never
// reaches it and gives kNotSoundFile.
//
// The probe reads the file where mediainfo reads it: on the caller's thread for RunMediaInfo,
// on the background thread for RunMediaInfoInBackground (a share may not answer).
#include "framework_core/Shell.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

namespace fw {

// The code of a run that never started because the file is not sound the program takes.
inline constexpr int kNotSoundFile = -3;

// Whether the file is a regular file the probe judged WAV or MPEG audio.
bool IsSoundFile(const QString& path);

// mediainfo with `options`, then the path as one argument, waiting at most timeoutMs.
RunResult RunMediaInfo(const QStringList& options, const QString& path, int timeoutMs);
// The same off the main thread: done(result) follows on the main thread's event loop, unless
// `context` went first (RunProgramInBackground).
void RunMediaInfoInBackground(QObject* context, const QStringList& options, const QString& path, int timeoutMs,
                              std::function<void(const RunResult&)> done);

} // namespace fw
