// The music file probe's limits: WAV formats that no real file holds are refused, random bytes
// are no sound, a large file is measured from a bounded read, and a file that shrinks while it
// is read ends where its bytes stop.
#include "framework_base/AudioFileInfo.h"
#include "support/AudioFixtures.h"

#include <QFile>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

#include <cmath>

using fw::AudioKind;

namespace {

struct Fmt {
    quint32 tag, channels, rate, byteRate, blockAlign, bits;
    QByteArray extension;          // what follows the 16 common bytes of the format chunk
    qint64 fmtSize;                // the size the chunk claims (-1: its real size)
};

Fmt F(quint32 tag, quint32 channels, quint32 rate, quint32 byteRate, quint32 blockAlign, quint32 bits,
      const QByteArray& extension = {}, qint64 fmtSize = -1)
{
    return {tag, channels, rate, byteRate, blockAlign, bits, extension, fmtSize};
}

// 16-bit mono at 8 kHz.
const Fmt kPlain = F(1, 1, 8000, 16000, 2, 16);

using audiofix::Le16;
using audiofix::Le32;

// A WAV file of this format with `dataBytes` of sound; the data chunk claims `claimed` bytes
// (-1: what it holds).
QByteArray Wav(const Fmt& f, qint64 dataBytes, qint64 claimed = -1)
{
    QByteArray fmt = Le16(f.tag) + Le16(f.channels) + Le32(f.rate) + Le32(f.byteRate)
                   + Le16(f.blockAlign) + Le16(f.bits) + f.extension;
    QByteArray b = "WAVEfmt " + Le32(quint32(f.fmtSize >= 0 ? f.fmtSize : fmt.size())) + fmt;
    b += "data" + Le32(quint32(claimed >= 0 ? claimed : dataBytes)) + QByteArray(dataBytes, '\x11');
    return "RIFF" + Le32(quint32(b.size())) + b;
}

// The extension of WAVE_FORMAT_EXTENSIBLE: cbSize 22, valid bits, channel mask, and the GUID
// whose first two bytes are the plain format.
QByteArray Extensible(quint32 validBits, quint32 subTag)
{
    return Le16(22) + Le16(validBits) + Le32(0x3F) + Le16(subTag)
         + QByteArray::fromHex("000000001000800000aa00389b71");
}

constexpr double kFrameSeconds = 1152.0 / 44100.0;

// MPEG-1 layer III frames at 44.1 kHz with silent bodies. Each frame's bitrate index cycles
// through `indexes` (one index: constant bitrate), padded as a constant-bitrate encoder pads.
QByteArray Frames(int count, const QList<int>& indexes = {9})
{
    static const int kKbps[] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
    QByteArray out;
    double owed = 0;
    for (int i = 0; i < count; ++i) {
        const int idx = indexes[i % indexes.size()];
        const double exact = 144.0 * kKbps[idx] * 1000 / 44100;
        owed += exact - std::floor(exact);
        const int pad = owed >= 1 ? 1 : 0;
        owed -= pad;
        QByteArray frame(int(std::floor(exact)) + pad, '\0');
        frame[0] = char(0xFF);
        frame[1] = char(0xFB);
        frame[2] = char(idx << 4 | pad << 1);
        frame[3] = char(0x44);
        out += frame;
    }
    return out;
}

bool Write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// A file of `size` bytes that begins with `head` and ends with `tail`, the rest a hole.
bool WriteSparse(const QString& path, const QByteArray& head, qint64 size, const QByteArray& tail = {})
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(head) != head.size() || !f.resize(size))
        return false;
    return tail.isEmpty() || (f.seek(size - tail.size()) && f.write(tail) == tail.size());
}

} // namespace

TEST(AudioProbeLimits, WavFormatsThatNoRealFileHoldsAreRefused)
{
    struct Case { const char* name; Fmt fmt; qint64 data; qint64 claimed; };
    const Case cases[] = {
        {"8 channels of float at 0x7FFFFFFF a second",
         F(3, 8, 0x7FFFFFFF, 0xFFFFFFE0, 32, 32), 264000, -1},
        {"rate 0xFFFFFFFF", F(1, 2, 0xFFFFFFFF, 0xFFFFFFFC, 4, 16), 4000, -1},
        {"rate 0x20000000", F(1, 1, 0x20000000, 0x40000000, 2, 16), 4000, -1},
        {"rate 0", F(1, 1, 0, 0, 2, 16), 4000, -1},
        {"rate 999", F(1, 1, 999, 1998, 2, 16), 4000, -1},
        {"no channels", F(1, 0, 8000, 0, 0, 16), 4000, -1},
        {"65 channels", F(1, 65, 8000, 8000 * 130, 130, 16), 4000, -1},
        {"samples of no bits", F(1, 1, 8000, 0, 0, 0), 4000, -1},
        {"48-bit integer samples", F(1, 1, 8000, 48000, 6, 48), 4000, -1},
        {"16-bit float", F(3, 1, 8000, 16000, 2, 16), 4000, -1},
        {"a block larger than its samples", F(1, 2, 8000, 8000 * 65535, 65535, 16), 4000, -1},
        {"a coded format faster than 64-bit samples", F(2, 1, 8000, 8000 * 9, 256, 4), 4000, -1},
        {"a coded format of no bytes a second", F(2, 1, 8000, 0, 256, 4), 4000, -1},
        // Formats the player has no decoder for.
        {"IMA ADPCM", F(0x11, 1, 22050, 11100, 512, 4, Le16(2) + Le16(1017)), 22200, -1},
        {"GSM 6.10", F(0x31, 1, 8000, 1625, 65, 0, Le16(2) + Le16(320)), 3250, -1},
        {"extensible, more valid bits than its samples hold",
         F(0xFFFE, 2, 48000, 192000, 4, 16, Extensible(24, 1)), 4000, -1},
        {"extensible without its extension", F(0xFFFE, 2, 48000, 192000, 4, 16), 4000, -1},
        {"a format chunk that claims 4 GB", F(1, 1, 8000, 16000, 2, 16, {}, 0xFFFFFFF0), 4000, -1},
        {"a format chunk of 12 bytes", F(1, 1, 8000, 16000, 2, 16, {}, 12), 4000, -1},
        {"data that claims 4 GB and holds nothing", kPlain, 0, 0xFFFFFFFF},
        {"data of one byte of a 2-byte block", kPlain, 1, -1},
        {"empty data", kPlain, 0, -1},
    };
    for (const Case& c : cases) {
        const fw::AudioFileInfo info = fw::ProbeAudioBytes(Wav(c.fmt, c.data, c.claimed));
        EXPECT_EQ(info.kind, AudioKind::None) << c.name;
        EXPECT_EQ(info.seconds, 0) << c.name;
    }
    // Data before any format, and a file that ends inside its format chunk.
    const QByteArray good = Wav(kPlain, 16000);
    QByteArray dataFirst = good.left(12) + good.mid(36) + good.mid(12, 24);
    EXPECT_EQ(fw::ProbeAudioBytes(dataFirst).kind, AudioKind::None);
    EXPECT_EQ(fw::ProbeAudioBytes(good.left(30)).kind, AudioKind::None);
}

TEST(AudioProbeLimits, RealWavFormatsAreTakenWithTheirLengths)
{
    struct Case { const char* name; Fmt fmt; qint64 data; qint64 claimed; double seconds; int channels; };
    const Case cases[] = {
        {"8 channels of float at 48 kHz", F(3, 8, 48000, 48000 * 32, 32, 32), 48000 * 32 / 2, -1, 0.5, 8},
        {"24-bit stereo at 96 kHz", F(1, 2, 96000, 96000 * 6, 6, 24), 96000 * 6, -1, 1.0, 2},
        {"8-bit mono at 1 kHz", F(1, 1, 1000, 1000, 1, 8), 3000, -1, 3.0, 1},
        {"64-bit float at 768 kHz", F(3, 1, 768000, 768000 * 8, 8, 64), 768000 * 8 / 4, -1, 0.25, 1},
        {"20-bit samples in 3 bytes", F(1, 2, 44100, 44100 * 6, 6, 20), 44100 * 6, -1, 1.0, 2},
        {"mu-law telephone sound", F(7, 1, 8000, 8000, 1, 8), 16000, -1, 2.0, 1},
        {"extensible 24-bit in 32, 6 channels",
         F(0xFFFE, 6, 48000, 48000 * 24, 24, 32, Extensible(24, 1)), 48000 * 24, -1, 1.0, 6},
        {"MPEG audio, by its byte rate", F(0x55, 2, 22050, 16000, 1, 0, Le16(12) + QByteArray(12, 0)), 32000, -1, 2.0, 2},
        // A byte rate below MPEG's lowest (8 kbit/s) would make a few bytes last for hours.
        {"MPEG audio of 1 byte a second", F(0x55, 1, 22050, 1, 1, 0), 3000, -1, 3.0, 1},
        {"64 channels", F(1, 64, 8000, 8000 * 128, 128, 16), 8000 * 128, -1, 1.0, 64},
        // A recording cut short, and one written as a stream, count what the file holds.
        {"data that claims more than there is", kPlain, 8000, 16000, 0.5, 1},
        {"data that claims 4 GB", kPlain, 16000, 0xFFFFFFFF, 1.0, 1},
    };
    for (const Case& c : cases) {
        const fw::AudioFileInfo info = fw::ProbeAudioBytes(Wav(c.fmt, c.data, c.claimed));
        EXPECT_EQ(info.kind, AudioKind::Wav) << c.name;
        EXPECT_DOUBLE_EQ(info.seconds, c.seconds) << c.name;
        EXPECT_EQ(info.channels, c.channels) << c.name;
        EXPECT_EQ(info.rate, int(c.fmt.rate)) << c.name;
    }
}

TEST(AudioProbeLimits, RandomBytesAndEmptyFilesAreNoSound)
{
    QTemporaryDir dir;
    // Random bytes hold a frame header here and there, and now and then one whose next frame
    // starts with a header too; a stream is a run of frames that agree.
    for (quint32 seed = 1; seed <= 40; ++seed) {
        QRandomGenerator rng(seed);
        QByteArray bytes(256 * 1024, Qt::Uninitialized);
        rng.fillRange(reinterpret_cast<quint32*>(bytes.data()), bytes.size() / 4);
        const fw::AudioFileInfo info = fw::ProbeAudioBytes(bytes);
        EXPECT_EQ(info.kind, AudioKind::None) << "seed " << seed << ": " << info.seconds << " s";
    }
    // Two frame headers in a row amid noise are no stream either.
    QByteArray noise(8192, '\x5A');
    noise.replace(100, 836, Frames(2));
    EXPECT_EQ(fw::ProbeAudioBytes(noise).kind, AudioKind::None);
    // A short stream that runs to the end of the file is one.
    EXPECT_EQ(fw::ProbeAudioBytes(Frames(2)).kind, AudioKind::Mpeg);
    EXPECT_NEAR(fw::ProbeAudioBytes(Frames(2)).seconds, 2 * kFrameSeconds, 1e-9);

    const QString empty = dir.filePath("empty.wav");
    ASSERT_TRUE(Write(empty, {}));
    EXPECT_EQ(fw::ProbeAudioFile(empty).kind, AudioKind::None);
    EXPECT_EQ(fw::ProbeAudioFile(dir.path()).kind, AudioKind::None);
}

TEST(AudioProbeLimits, ALargeFileIsMeasuredFromABoundedRead)
{
    QTemporaryDir dir;
    struct Case { const char* name; QList<int> indexes; int frames; double tolerance; };
    const Case cases[] = {
        // 26 minutes at 128 kbps: 25 MB, counted at the rate of the head and the samples, within
        // 0.1 % for a variable bitrate.
        {"constant bitrate", {9}, 60000, 0.05},
        {"variable bitrate without a header", {5, 9, 14, 11, 7}, 60000, 2.0},
        // Small enough to be scanned whole: exact.
        {"a song within the scanned head", {9, 10}, 2000, 1e-6},
    };
    for (const Case& c : cases) {
        const QString p = dir.filePath("long.mp3");
        const QByteArray bytes = Frames(c.frames, c.indexes);
        ASSERT_TRUE(Write(p, bytes));
        const fw::AudioFileInfo info = fw::ProbeAudioFile(p);
        EXPECT_EQ(info.kind, AudioKind::Mpeg) << c.name;
        EXPECT_NEAR(info.seconds, c.frames * kFrameSeconds, c.tolerance) << c.name;
        EXPECT_LE(info.bytesRead, std::min<qint64>(bytes.size(), fw::kProbeReadCap)) << c.name;
        // The same from memory.
        EXPECT_DOUBLE_EQ(fw::ProbeAudioBytes(bytes).seconds, info.seconds) << c.name;
    }
    // 900 MB, almost all of it a damaged stretch (a hole of zeros) between frames: a bounded
    // read still, and a finite length.
    const QString big = dir.filePath("big.mp3");
    const qint64 size = qint64(900) << 20;
    ASSERT_TRUE(WriteSparse(big, Frames(5000), size, Frames(5000)));
    const fw::AudioFileInfo info = fw::ProbeAudioFile(big);
    EXPECT_EQ(info.kind, AudioKind::Mpeg);
    EXPECT_TRUE(std::isfinite(info.seconds) && info.seconds > 5000 * kFrameSeconds) << info.seconds;
    EXPECT_GT(info.bytesRead, 0);
    EXPECT_LE(info.bytesRead, fw::kProbeReadCap);
}

TEST(AudioProbeLimits, AFileThatShrinksWhileReadEndsWhereItsBytesStop)
{
    QTemporaryDir dir;
    auto unhook = qScopeGuard([] { fw::SetAudioProbeReadHook(nullptr); });
    // A 900 MB song file cut to its first 200 KB by another program once the probe has read
    // its head (as when a card or a share goes, the reads then come back short or fail).
    const QString big = dir.filePath("big.mp3");
    const qint64 size = qint64(900) << 20;
    const QByteArray frames = Frames(6000);
    ASSERT_TRUE(WriteSparse(big, frames, size, frames));
    const qint64 cut = 200 * 1024;
    bool truncated = false;
    int reads = 0;
    fw::SetAudioProbeReadHook([&](const QString& path, qint64) {
        if (++reads == 2)
            truncated = QFile::resize(path, cut);
    });
    fw::AudioFileInfo info = fw::ProbeAudioFile(big);
    EXPECT_TRUE(truncated);
    EXPECT_EQ(info.kind, AudioKind::Mpeg);
    EXPECT_GT(info.seconds, 0);
    EXPECT_LE(info.seconds, double(cut) / 417 * kFrameSeconds);
    EXPECT_LE(info.bytesRead, cut + 128 * 1024);

    // A WAV whose format chunk is gone by the time it is read is no sound.
    const QString wav = dir.filePath("cut.wav");
    ASSERT_TRUE(Write(wav, Wav(kPlain, 16000)));
    truncated = false;
    fw::SetAudioProbeReadHook([&](const QString& path, qint64 offset) {
        if (!truncated && offset >= 12)
            truncated = QFile::resize(path, 14);
    });
    info = fw::ProbeAudioFile(wav);
    EXPECT_TRUE(truncated);
    EXPECT_EQ(info.kind, AudioKind::None);
}

// A file that opens as another kind (a container, a playlist, markup) is that kind, whatever MPEG
// frames lie inside it; an MP3 with a little padding before its first frame is still one.
TEST(AudioProbeLimits, FilesThatOpenAsAnotherKindAreNoMpegAudio)
{
    const QByteArray frames = Frames(40);
    struct Case { const char* name; QByteArray bytes; };
    const Case others[] = {
        {"RF64 with frames in a JUNK chunk", audiofix::Rf64WithFrames()},
        {"a streaming manifest with frames in a comment", audiofix::DashManifest("http://127.0.0.1:8765/seg.mp4")},
        {"RIFF of another form", "RIFF" + Le32(8 + frames.size()) + "AVI LIST" + frames},
        {"AU", ".snd" + QByteArray(20, '\0') + frames},
        {"Ogg", "OggS" + QByteArray(60, '\0') + frames},
        {"an ISO media file", QByteArray(4, '\0') + "ftypM4A " + frames},
        {"a playlist", "#EXTM3U\nhttp://127.0.0.1:8765/a.mp3\n" + frames},
        {"a list of addresses", "http://127.0.0.1:8765/a.mp3\r\n" + frames},
        {"markup after blank space", "\n  \t<html><body>" + frames},
        {"the same behind an ID3v2 tag", audiofix::Tag(3).Text("TIT2", "x").Bytes() + "<?xml?>" + frames},
        {"frames after 8 KB of other bytes", QByteArray(8192, '\x42') + frames},
    };
    for (const Case& c : others) {
        const fw::AudioFileInfo info = fw::ProbeAudioBytes(c.bytes);
        EXPECT_EQ(info.kind, AudioKind::None) << c.name;
    }
    const Case mp3s[] = {
        {"frames from the first byte", frames},
        {"zero bytes before the first frame", QByteArray(20000, '\0') + frames},
        {"the rest of a cut frame before the first", frames.mid(100, 300) + frames},
        {"an ID3v2 tag, then zero bytes", audiofix::Tag(4).Text("TIT2", "x").Bytes() + QByteArray(3000, '\0') + frames},
    };
    for (const Case& c : mp3s) {
        const fw::AudioFileInfo info = fw::ProbeAudioBytes(c.bytes);
        EXPECT_EQ(info.kind, AudioKind::Mpeg) << c.name;
        EXPECT_NEAR(info.seconds, 40 * kFrameSeconds, 2 * kFrameSeconds) << c.name;
    }
}

// A length read from a header is bounded by what the file can hold at the format's lowest rate:
// a Xing or VBRI header that claims 0xFFFFFFFF frames, a WAV of MPEG audio at one byte a second.
TEST(AudioProbeLimits, AHeadersLengthIsBoundedByTheFilesSize)
{
    QByteArray xing = Frames(5);
    xing.replace(36, 12, "Xing" + QByteArray::fromHex("00000001") + QByteArray::fromHex("FFFFFFFF"));
    QByteArray vbri = Frames(5);
    vbri.replace(36, 18, "VBRI" + QByteArray(10, '\0') + QByteArray::fromHex("FFFFFFFF"));
    // MPEG-1 layer III at its lowest rate, 32 kbit/s: 4,000 bytes a second.
    for (const QByteArray& liar : {xing, vbri}) {
        const fw::AudioFileInfo info = fw::ProbeAudioBytes(liar);
        EXPECT_EQ(info.kind, AudioKind::Mpeg);
        EXPECT_GT(info.seconds, 0);
        EXPECT_LE(info.seconds, liar.size() / 4000.0);
    }
    // A true count stands.
    QByteArray honest = Frames(40);
    honest.replace(36, 12, "Xing" + QByteArray::fromHex("00000001") + QByteArray::fromHex("00000028"));
    EXPECT_DOUBLE_EQ(fw::ProbeAudioBytes(honest).seconds, 40 * kFrameSeconds);
    // MPEG audio in a WAV: 2,085 bytes of data at the lowest rate (1,000 bytes a second).
    const fw::AudioFileInfo wav = fw::ProbeAudioBytes(audiofix::WavOfMpeg(QByteArray(2085, '\0')));
    EXPECT_EQ(wav.kind, AudioKind::Wav);
    EXPECT_EQ(wav.format, 0x55);
    EXPECT_DOUBLE_EQ(wav.seconds, 2.085);
}
