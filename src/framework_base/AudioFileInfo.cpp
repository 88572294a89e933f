// WAV header and MPEG audio frame reading for the lengths of music files.
#include "framework_base/AudioFileInfo.h"

#include <QFile>
#include <QFileInfo>

#include <cstring>

namespace fw {
namespace {

struct Span {
    const uchar* p;
    qint64 n;
    quint32 u8(qint64 i) const { return i >= 0 && i < n ? p[i] : 0; }
    quint32 le32(qint64 i) const { return u8(i) | u8(i + 1) << 8 | u8(i + 2) << 16 | u8(i + 3) << 24; }
    quint32 be32(qint64 i) const { return u8(i) << 24 | u8(i + 1) << 16 | u8(i + 2) << 8 | u8(i + 3); }
    bool is(qint64 i, const char* tag) const
    {
        const qint64 len = qint64(std::strlen(tag));
        return i >= 0 && i + len <= n && std::memcmp(p + i, tag, size_t(len)) == 0;
    }
};

AudioFileInfo ProbeWav(const Span& s)
{
    AudioFileInfo info;
    if (!s.is(0, "RIFF") || !s.is(8, "WAVE"))
        return info;
    quint32 byteRate = 0;
    qint64 at = 12;
    while (at + 8 <= s.n) {
        const quint32 size = s.le32(at + 4);
        if (s.is(at, "fmt ") && size >= 16) {
            byteRate = s.le32(at + 16);
        } else if (s.is(at, "data")) {
            info.kind = AudioKind::Wav;
            const qint64 available = std::min<qint64>(size, s.n - (at + 8));
            if (byteRate > 0)
                info.seconds = double(available) / double(byteRate);
            return info;
        }
        at += 8 + qint64(size) + (size & 1);
    }
    return info;
}

struct Frame {
    bool valid = false;
    int length = 0;          // bytes
    int samples = 0;         // per channel
    int rate = 0;
    int version = 0;         // 1, 2 (also 2.5)
    bool mono = false;
};

Frame ParseFrame(const Span& s, qint64 at)
{
    static const int kBitrates[2][3][15] = {
        {{0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
         {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
         {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320}},
        {{0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
         {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
         {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160}}};
    static const int kRates[3][3] = {{44100, 48000, 32000}, {22050, 24000, 16000}, {11025, 12000, 8000}};
    Frame f;
    if (at < 0 || at + 4 > s.n)
        return f;
    const quint32 h = s.be32(at);
    if ((h & 0xFFE00000u) != 0xFFE00000u)
        return f;
    const int verBits = int(h >> 19) & 3, layerBits = int(h >> 17) & 3;
    const int brIdx = int(h >> 12) & 15, srIdx = int(h >> 10) & 3;
    if (verBits == 1 || layerBits == 0 || brIdx == 0 || brIdx == 15 || srIdx == 3)
        return f;
    const int layer = 4 - layerBits;                   // 1, 2, 3
    const int v = verBits == 3 ? 0 : 1;                 // table row: MPEG-1 or MPEG-2/2.5
    const int rateRow = verBits == 3 ? 0 : verBits == 2 ? 1 : 2;
    const int bitrate = kBitrates[v][layer - 1][brIdx] * 1000;
    f.rate = kRates[rateRow][srIdx];
    const int pad = int(h >> 9) & 1;
    if (layer == 1) {
        f.samples = 384;
        f.length = (12 * bitrate / f.rate + pad) * 4;
    } else if (layer == 2 || v == 0) {
        f.samples = 1152;
        f.length = 144 * bitrate / f.rate + pad;
    } else {
        f.samples = 576;
        f.length = 72 * bitrate / f.rate + pad;
    }
    f.version = v == 0 ? 1 : 2;
    f.mono = ((h >> 6) & 3) == 3;
    f.valid = f.length >= 4;
    return f;
}

qint64 SkipId3(const Span& s)
{
    if (!s.is(0, "ID3") || s.n < 10)
        return 0;
    const qint64 size = qint64(s.u8(6) & 0x7F) << 21 | qint64(s.u8(7) & 0x7F) << 14
                      | qint64(s.u8(8) & 0x7F) << 7 | qint64(s.u8(9) & 0x7F);
    return 10 + size + ((s.u8(5) & 0x10) ? 10 : 0);
}

AudioFileInfo ProbeMpeg(const Span& s)
{
    AudioFileInfo info;
    const qint64 start = SkipId3(s);
    // The first frame: a header whose next frame is a header too (or the file's end).
    qint64 first = -1;
    for (qint64 at = start; at < std::min<qint64>(s.n, start + 65536); ++at) {
        const Frame f = ParseFrame(s, at);
        if (!f.valid)
            continue;
        const qint64 next = at + f.length;
        if (next == s.n || (next < s.n && ParseFrame(s, next).valid)) {
            first = at;
            break;
        }
    }
    if (first < 0)
        return info;
    info.kind = AudioKind::Mpeg;
    const Frame f = ParseFrame(s, first);
    const qint64 side = f.version == 1 ? (f.mono ? 17 : 32) : (f.mono ? 9 : 17);
    const qint64 xing = first + 4 + side;
    if (s.is(xing, "Xing") || s.is(xing, "Info")) {
        const quint32 flags = s.be32(xing + 4);
        if (flags & 1) {
            const quint32 frames = s.be32(xing + 8);
            if (frames > 0) {
                info.seconds = double(frames) * f.samples / f.rate;
                return info;
            }
        }
    }
    if (s.is(first + 36, "VBRI")) {
        const quint32 frames = s.be32(first + 36 + 14);
        if (frames > 0) {
            info.seconds = double(frames) * f.samples / f.rate;
            return info;
        }
    }
    // A scan of the frames; a damaged stretch is passed over up to the next header.
    double secs = 0;
    qint64 at = first;
    while (at < s.n) {
        const Frame fr = ParseFrame(s, at);
        if (fr.valid && at + fr.length <= s.n) {
            secs += double(fr.samples) / fr.rate;
            at += fr.length;
            continue;
        }
        ++at;
    }
    info.seconds = secs;
    return info;
}

} // namespace

AudioFileInfo ProbeAudioBytes(const QByteArray& bytes)
{
    const Span s{reinterpret_cast<const uchar*>(bytes.constData()), bytes.size()};
    AudioFileInfo info = ProbeWav(s);
    if (info.kind == AudioKind::None)
        info = ProbeMpeg(s);
    return info;
}

AudioFileInfo ProbeAudioFile(const QString& path)
{
    // A regular file only (a FIFO would hold the open), and none past the cap: the scan of
    // the frames takes time in step with the size.
    const QFileInfo fi(path);
    if (!fi.isFile() || fi.size() > kMaxProbeBytes)
        return {};
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const qint64 n = f.size();
    if (n <= 0 || n > kMaxProbeBytes)
        return {};
    if (uchar* mapped = f.map(0, n)) {
        const Span s{mapped, n};
        AudioFileInfo info = ProbeWav(s);
        if (info.kind == AudioKind::None)
            info = ProbeMpeg(s);
        f.unmap(mapped);
        return info;
    }
    return ProbeAudioBytes(f.readAll());
}

} // namespace fw
