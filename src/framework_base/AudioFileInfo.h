#pragma once
// What the program knows of a music file without playing it: whether it is WAV or MPEG audio
// (after an ID3v2 tag) that a player can take, and its length in seconds. Nothing here runs an
// outside program.
//
// A WAV file is taken only when its format is one the player decodes (PCM, float, a-law, mu-law
// or MPEG audio) and holds what real sound files hold (1 to 64 channels, 1,000 to 768,000
// samples a second, sample sizes and block sizes that agree with the format, and at least one
// whole block of sound); anything else is AudioKind::None, so that no player is ever handed
// sizes it cannot bound. Its length comes from the header: data bytes over bytes per second
// (for MPEG audio, never fewer than its lowest rate's 1,000). An MPEG file is taken at a run of
// frame headers that agree with each other, at the start (after an ID3v2 tag and a little
// padding), and never when the file opens as another container or as text (RIFF, RF64, AU,
// Ogg, a playlist, XML), whatever frames lie inside it; its length comes from a Xing, Info or
// VBRI header, bounded by what the file's size holds at the stream's lowest bit rate, else
// from a scan of the frames of its head: the whole file when it is small, else the head and a
// few samples further on give the bytes per second, and the rest of the file is counted at
// that rate.
//
// The file is read with plain reads (never mapped), at most kProbeReadCap bytes in all whatever
// its size: a read that fails, or comes back short because the file shrank or went, ends the
// file where the bytes stopped.
#include <QByteArray>
#include <QString>

#include <functional>

namespace fw {

enum class AudioKind { None, Wav, Mpeg };

struct AudioFileInfo {
    AudioKind kind = AudioKind::None;
    double seconds = 0;      // 0 when the length cannot be read
    int rate = 0;            // samples a second (of the first frame, for MPEG); 0 for None
    int channels = 0;        // 0 for None
    int format = 0;          // a WAV's format tag (1 PCM, 3 float, 6 a-law, 7 mu-law, 0x50 or 0x55
                             // MPEG audio); 0 for MPEG files and None
    qint64 bytesRead = 0;    // what the probe read: never more than kProbeReadCap
};

// The most bytes one probe reads of a file (or of bytes in memory).
inline constexpr qint64 kProbeReadCap = qint64(2) << 20;
// The MPEG head that is scanned frame by frame; a file whose frames end within it is measured
// exactly, a larger one is estimated from it and from samples further on.
inline constexpr qint64 kProbeScanBytes = qint64(1) << 20;

// Reads the file; a file that cannot be opened or is no regular file is AudioKind::None.
AudioFileInfo ProbeAudioFile(const QString& path);
// The same over bytes in memory (the whole file).
AudioFileInfo ProbeAudioBytes(const QByteArray& bytes);

// For tests: called before every read ProbeAudioFile makes of a file, with the file's path and
// the offset of the read (a test shrinks the file there). Null removes it.
void SetAudioProbeReadHook(std::function<void(const QString& path, qint64 offset)> hook);

} // namespace fw
