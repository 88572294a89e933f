#include "framework_core/MediaInfo.h"

#include "framework_base/AudioFileInfo.h"
#include "framework_core/Background.h"

namespace fw {

namespace {

const QString kProgram = QStringLiteral("mediainfo");

} // namespace

bool IsSoundFile(const QString& path)
{
    return !path.isEmpty() && ProbeAudioFile(path).kind != AudioKind::None;
}

RunResult RunMediaInfo(const QStringList& options, const QString& path, int timeoutMs)
{
    if (!IsSoundFile(path))
        return {kNotSoundFile, {}};
    return RunProgram(kProgram, options + QStringList{path}, timeoutMs);
}

void RunMediaInfoInBackground(QObject* context, const QStringList& options, const QString& path, int timeoutMs,
                              std::function<void(const RunResult&)> done)
{
    // The probe first, on a thread of its own; the run follows from the main thread, where the
    // program paths (and a test's stand-in runner) are asked. A context that goes meanwhile
    // drops both.
    const QStringList arguments = options + QStringList{path};
    InBackground<bool>(
        context, [path] { return IsSoundFile(path); },
        [context, arguments, timeoutMs, done = std::move(done)](bool sound) mutable {
            if (!sound) {
                done({kNotSoundFile, {}});
                return;
            }
            RunProgramInBackground(context, kProgram, arguments, timeoutMs, std::move(done));
        });
}

} // namespace fw
