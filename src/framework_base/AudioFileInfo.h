#pragma once
// What the program knows of a music file without playing it: whether it is WAV or MPEG audio
// (after an ID3v2 tag) and its length in seconds. WAV lengths come from the header (data bytes
// over bytes per second); MP3 lengths from a Xing, Info or VBRI header, else from a scan of the
// frames. Nothing here runs an outside program.
#include <QByteArray>
#include <QString>

namespace fw {

enum class AudioKind { None, Wav, Mpeg };

struct AudioFileInfo {
    AudioKind kind = AudioKind::None;
    double seconds = 0;      // 0 when the length cannot be read
};

// The largest file probed (far above any song); a larger one is AudioKind::None.
inline constexpr qint64 kMaxProbeBytes = qint64(1) << 30;

// Reads the file; a file that cannot be opened, is no regular file or is larger than
// kMaxProbeBytes is AudioKind::None.
AudioFileInfo ProbeAudioFile(const QString& path);
// The same over bytes in memory (the whole file).
AudioFileInfo ProbeAudioBytes(const QByteArray& bytes);

} // namespace fw
