// WAV header and MPEG audio frame reading for the lengths of music files, over bounded reads.
#include "framework_base/AudioFileInfo.h"
#include "framework_base/RegularFile.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace fw {
namespace {

std::function<void(const QString&, qint64)>& ReadHook()
{
    static std::function<void(const QString&, qint64)> hook;
    return hook;
}

// Where the probe's bytes come from: reads at an offset, kProbeReadCap bytes in all. A read
// that gives fewer bytes than the source was thought to hold (the file shrank, went, or failed
// to read) moves the end to where the bytes stopped; nothing past it is read again.
class Source {
public:
    virtual ~Source() = default;
    qint64 size() const { return mSize; }
    qint64 bytesRead() const { return mRead; }
    QByteArray read(qint64 at, qint64 len)
    {
        if (at < 0 || len <= 0 || at >= mSize)
            return {};
        len = std::min({len, mSize - at, kProbeReadCap - mRead});
        if (len <= 0)
            return {};
        QByteArray b = fetch(at, len);
        if (b.size() > len)
            b.truncate(len);
        mRead += b.size();
        if (b.size() < len)
            mSize = at + b.size();
        return b;
    }

protected:
    virtual QByteArray fetch(qint64 at, qint64 len) = 0;
    qint64 mSize = 0;

private:
    qint64 mRead = 0;
};

class MemorySource : public Source {
public:
    explicit MemorySource(const QByteArray& bytes) : mBytes(bytes) { mSize = bytes.size(); }

private:
    QByteArray fetch(qint64 at, qint64 len) override { return mBytes.mid(at, len); }
    const QByteArray& mBytes;
};

class FileSource : public Source {
public:
    FileSource(QFile& file, const QString& path) : mFile(file), mPath(path) { mSize = file.size(); }

private:
    QByteArray fetch(qint64 at, qint64 len) override
    {
        if (ReadHook())
            ReadHook()(mPath, at);
        if (!mFile.seek(at))
            return {};
        QByteArray b(len, Qt::Uninitialized);
        qint64 got = 0;
        while (got < len) {
            const qint64 n = mFile.read(b.data() + got, len - got);
            if (n <= 0)
                break;
            got += n;
        }
        b.truncate(got);
        return b;
    }
    QFile& mFile;
    QString mPath;
};

struct Span {
    const uchar* p;
    qint64 n;
    explicit Span(const QByteArray& b) : p(reinterpret_cast<const uchar*>(b.constData())), n(b.size()) {}
    quint32 u8(qint64 i) const { return i >= 0 && i < n ? p[i] : 0; }
    quint32 le16(qint64 i) const { return u8(i) | u8(i + 1) << 8; }
    quint32 le32(qint64 i) const { return u8(i) | u8(i + 1) << 8 | u8(i + 2) << 16 | u8(i + 3) << 24; }
    quint32 be32(qint64 i) const { return u8(i) << 24 | u8(i + 1) << 16 | u8(i + 2) << 8 | u8(i + 3); }
    bool is(qint64 i, const char* tag) const
    {
        const qint64 len = qint64(std::strlen(tag));
        return i >= 0 && i + len <= n && std::memcmp(p + i, tag, size_t(len)) == 0;
    }
};

// ---- WAV -------------------------------------------------------------------------------------

constexpr int kMaxChannels = 64;
constexpr quint32 kMinRate = 1000, kMaxRate = 768000;
constexpr quint32 kMaxFmtBytes = 1024;   // the largest format chunk of a real file is ~50 bytes
constexpr int kMaxChunks = 256;

enum WavTag : quint32 { kPcm = 1, kFloat = 3, kALaw = 6, kMuLaw = 7, kMpeg = 0x50, kMp3 = 0x55, kExtensible = 0xFFFE };

// The least a second of MPEG audio takes (8 kbit/s, MPEG-2.5's lowest rate): a length read from
// a header is never more than the bytes that hold it last at this rate.
constexpr double kMpegLeastBytesPerSecond = 1000;

struct WavFormat {
    quint32 tag = 0, channels = 0, rate = 0, byteRate = 0, blockAlign = 0, bits = 0;
};

// The bytes a second of sound takes, or 0 when the format holds what no real file holds.
double WavBytesPerSecond(const WavFormat& f)
{
    if (f.channels < 1 || f.channels > kMaxChannels || f.rate < kMinRate || f.rate > kMaxRate
        || f.blockAlign < 1 || f.bits > 64)
        return 0;
    const quint32 container = (f.bits + 7) / 8;
    bool plain = true;   // samples stored as they are: the block is one sample of each channel
    switch (f.tag) {
    case kPcm:
        if (f.bits < 1 || f.bits > 32)
            return 0;
        break;
    case kFloat:
        if (f.bits != 32 && f.bits != 64)
            return 0;
        break;
    case kALaw:
    case kMuLaw:
        if (f.bits != 8)
            return 0;
        break;
    case kMpeg:
    case kMp3:
        plain = false;
        break;
    default:
        return 0;   // a format the player has no decoder for
    }
    if (plain) {
        if (f.blockAlign != f.channels * container)
            return 0;
        return double(f.rate) * f.blockAlign;
    }
    // MPEG audio: its byte rate, never more than the plainest 64-bit samples would take, nor less
    // than MPEG's lowest rate (a smaller one would make a few bytes last for hours).
    if (f.byteRate < 1 || double(f.byteRate) > double(f.rate) * f.channels * 8)
        return 0;
    return std::max<double>(f.byteRate, kMpegLeastBytesPerSecond);
}

WavFormat ReadFmt(const Span& s)
{
    WavFormat f;
    f.tag = s.le16(0);
    f.channels = s.le16(2);
    f.rate = s.le32(4);
    f.byteRate = s.le32(8);
    f.blockAlign = s.le16(12);
    f.bits = s.le16(14);
    if (f.tag == kExtensible) {
        // cbSize, valid bits, channel mask, then the sub-format's GUID, whose first two bytes
        // are the plain format's tag.
        const quint32 valid = s.le16(18);
        if (s.n < 40 || s.le16(16) < 22 || valid > f.bits) {
            f.tag = 0;
            f.channels = 0;   // refused
        } else {
            f.tag = s.le16(24);
            if (f.tag == kExtensible)
                f.channels = 0;
        }
    }
    return f;
}

bool IsWav(const Span& head) { return head.is(0, "RIFF") && head.is(8, "WAVE"); }

AudioFileInfo ProbeWav(Source& src)
{
    AudioFileInfo info;
    WavFormat fmt;
    double bytesPerSecond = 0;
    qint64 at = 12;
    for (int i = 0; i < kMaxChunks; ++i) {
        const QByteArray h = src.read(at, 8);
        if (h.size() < 8)
            return info;
        const Span hs(h);
        const quint32 size = hs.le32(4);
        if (hs.is(0, "fmt ")) {
            if (size < 16 || size > kMaxFmtBytes)
                return info;
            const QByteArray body = src.read(at + 8, size);
            if (body.size() < qint64(size))
                return info;
            fmt = ReadFmt(Span(body));
            bytesPerSecond = WavBytesPerSecond(fmt);
            if (bytesPerSecond <= 0)
                return info;
        } else if (hs.is(0, "data")) {
            // A data chunk that claims more than the file holds (a recording cut short, or one
            // written as a stream) counts what is there; one without a whole block is no sound.
            const qint64 available = std::min<qint64>(size, src.size() - (at + 8));
            if (bytesPerSecond <= 0 || available < qint64(fmt.blockAlign))
                return info;
            info.kind = AudioKind::Wav;
            info.format = int(fmt.tag);
            info.rate = int(fmt.rate);
            info.channels = int(fmt.channels);
            info.seconds = double(available) / bytesPerSecond;
            return info;
        }
        at += 8 + qint64(size) + (size & 1);
    }
    return info;
}

// ---- MPEG audio --------------------------------------------------------------------------------

struct Frame {
    bool valid = false;
    int length = 0;          // bytes
    int samples = 0;         // per channel
    int rate = 0;
    int version = 0;         // 1, 2 (also 2.5)
    bool mono = false;
    quint32 kind = 0;        // the header bits that every frame of a stream shares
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
    f.kind = h & 0xFFFE0C00u;   // sync, version, layer and sample rate
    f.valid = f.length >= 4;
    return f;
}

// Frames that follow one another and agree: a stream starts at `at` when the next three frames
// are there, or when its frames run to the end of the span and the span ends the file.
constexpr int kChainFrames = 3;

bool StreamStartsAt(const Span& s, qint64 at, bool spanEndsFile)
{
    const Frame first = ParseFrame(s, at);
    if (!first.valid)
        return false;
    qint64 next = at + first.length;
    for (int i = 0; i < kChainFrames; ++i) {
        if (next == s.n)
            return spanEndsFile;
        const Frame f = ParseFrame(s, next);
        if (!f.valid || f.kind != first.kind)
            return false;
        next += f.length;
    }
    return true;
}

qint64 FindStream(const Span& s, qint64 from, qint64 to, bool spanEndsFile)
{
    for (qint64 at = std::max<qint64>(from, 0); at < std::min(to, s.n); ++at)
        if (s.u8(at) == 0xFF && StreamStartsAt(s, at, spanEndsFile))
            return at;
    return -1;
}

// The frames of a span from `at` on: their seconds and bytes. A damaged stretch is passed over
// up to the next frame of the same stream; the work is in step with the span, which is bounded.
struct Tally {
    double seconds = 0;
    qint64 bytes = 0;
    qint64 end = 0;          // just past the last frame counted
};

Tally CountFrames(const Span& s, qint64 at, quint32 kind)
{
    Tally t;
    while (at < s.n) {
        const Frame fr = ParseFrame(s, at);
        if (fr.valid && fr.kind == kind && at + fr.length <= s.n) {
            t.seconds += double(fr.samples) / fr.rate;
            t.bytes += fr.length;
            at += fr.length;
            t.end = at;
            continue;
        }
        ++at;
    }
    return t;
}

qint64 Id3Size(const Span& s)
{
    if (!s.is(0, "ID3") || s.n < 10)
        return 0;
    const qint64 size = qint64(s.u8(6) & 0x7F) << 21 | qint64(s.u8(7) & 0x7F) << 14
                      | qint64(s.u8(8) & 0x7F) << 7 | qint64(s.u8(9) & 0x7F);
    return 10 + size + ((s.u8(5) & 0x10) ? 10 : 0);
}

// Whether the bytes that open a file (after an ID3v2 tag) are another kind of file: a container
// or a text (a playlist, a streaming manifest, markup). Such a file is that kind, never MPEG
// audio because frames lie somewhere inside it.
bool StartsAsOtherKind(const Span& s)
{
    static const char* const kSignatures[] = {
        "RIFF", "RIFX", "RF64", "BW64", "FORM", ".snd", "OggS", "fLaC", "MThd", "wvpk", "MAC ",
        "TTA1", "MPCK", "MP+", "#!AMR", "ADIF", "FLV", "PK\x03\x04", "\x1A\x45\xDF\xA3",
        "\x30\x26\xB2\x75", "\xEF\xBB\xBF", "#EXT", "[playlist]"};
    for (const char* sig : kSignatures)
        if (s.is(0, sig))
            return true;
    if (s.is(4, "ftyp") || s.is(4, "moov") || s.is(4, "mdat"))
        return true;
    // Text: its first bytes printable, or markup after blank space.
    qint64 i = 0;
    while (i < s.n && i < 4096 && (s.u8(i) == ' ' || s.u8(i) == '\t' || s.u8(i) == '\r' || s.u8(i) == '\n'))
        ++i;
    if (s.u8(i) == '<')
        return true;
    const qint64 textBytes = std::min<qint64>(s.n, 16);
    if (textBytes == 0)
        return false;
    for (qint64 k = 0; k < textBytes; ++k) {
        const quint32 c = s.u8(k);
        if (!(c >= 0x20 && c < 0x7F) && c != '\t' && c != '\r' && c != '\n')
            return false;
    }
    return true;
}

// The bytes allowed before the first frame: zero bytes (a tag's padding that its size left out)
// as far as the first frame is looked for, other bytes (the rest of a frame a cut began in) no
// more than two of the longest frames take.
constexpr qint64 kMaxJunkBytes = 2 * 2881;

bool LittlePaddingBefore(const Span& s, qint64 firstAt)
{
    qint64 junk = 0;
    for (qint64 i = 0; i < firstAt; ++i)
        if (s.u8(i) != 0 && ++junk > kMaxJunkBytes)
            return false;
    return true;
}

// The longest a stream of `bytes` can play: its bytes at the lowest bit rate of its version and
// layer.
double MostSeconds(const Frame& f, qint64 bytes, int layer)
{
    static const int kLeastKbps[2][3] = {{32, 32, 32}, {32, 8, 8}};
    const double bytesPerSecond = kLeastKbps[f.version == 1 ? 0 : 1][std::clamp(layer, 1, 3) - 1] * 1000.0 / 8.0;
    return double(std::max<qint64>(bytes, 0)) / bytesPerSecond;
}

constexpr qint64 kFindBytes = 65536;           // where the first frame is looked for
constexpr qint64 kHeadBytes = kFindBytes + 4 * 2884;   // with room for the frames that confirm it
constexpr qint64 kSampleBytes = 65536;
constexpr int kSamples = 3;

AudioFileInfo ProbeMpeg(Source& src, const QByteArray& fileHead)
{
    AudioFileInfo info;
    const qint64 start = Id3Size(Span(fileHead));
    const QByteArray head = start == 0 ? fileHead : src.read(start, kHeadBytes);
    const Span hs(head);
    if (StartsAsOtherKind(hs))
        return info;
    const qint64 firstAt = FindStream(hs, 0, kFindBytes, start + hs.n >= src.size());
    if (firstAt < 0 || !LittlePaddingBefore(hs, firstAt))
        return info;
    const Frame f = ParseFrame(hs, firstAt);
    const int layer = 4 - int(hs.be32(firstAt) >> 17 & 3);
    // What a header claims is bounded by what the rest of the file can hold.
    const double most = MostSeconds(f, src.size() - start - firstAt, layer);
    info.kind = AudioKind::Mpeg;
    info.rate = f.rate;
    info.channels = f.mono ? 1 : 2;
    const qint64 side = f.version == 1 ? (f.mono ? 17 : 32) : (f.mono ? 9 : 17);
    const qint64 xing = firstAt + 4 + side;
    if (hs.is(xing, "Xing") || hs.is(xing, "Info")) {
        const quint32 flags = hs.be32(xing + 4);
        if (flags & 1) {
            const quint32 frames = hs.be32(xing + 8);
            if (frames > 0) {
                info.seconds = std::min(double(frames) * f.samples / f.rate, most);
                return info;
            }
        }
    }
    if (hs.is(firstAt + 36, "VBRI")) {
        const quint32 frames = hs.be32(firstAt + 36 + 14);
        if (frames > 0) {
            info.seconds = std::min(double(frames) * f.samples / f.rate, most);
            return info;
        }
    }
    // The head, frame by frame: the whole stream when it ends there.
    const qint64 scanFrom = start + firstAt;
    const QByteArray scan = head.mid(firstAt) + src.read(start + hs.n, kProbeScanBytes - (hs.n - firstAt));
    const qint64 scanEnd = scanFrom + scan.size();
    Tally total = CountFrames(Span(scan), 0, f.kind);
    const double headSeconds = total.seconds;
    if (scanEnd >= src.size() || total.bytes <= 0) {
        info.seconds = headSeconds;
        return info;
    }
    // A larger file: samples spread over the rest give the stream's bytes per second, and the
    // rest is counted at that rate.
    const qint64 restFrom = scanFrom + total.end;   // a frame the read cut belongs to the rest
    qint64 end = src.size();
    if (end - 128 >= restFrom && Span(src.read(end - 128, 3)).is(0, "TAG"))
        end -= 128;   // an ID3v1 tag is no sound
    end = std::min(end, src.size());
    for (int i = 1; i <= kSamples && end > restFrom; ++i) {
        const qint64 at = restFrom + (end - restFrom - kSampleBytes) * i / (kSamples + 1);
        const QByteArray sample = src.read(std::max(at, restFrom), kSampleBytes);
        const Span ss(sample);
        const qint64 from = FindStream(ss, 0, ss.n, false);
        if (from >= 0) {
            const Tally t = CountFrames(ss, from, f.kind);
            total.seconds += t.seconds;
            total.bytes += t.bytes;
        }
        end = std::min(end, src.size());
    }
    const double rest = double(std::max<qint64>(0, end - restFrom));
    info.seconds = headSeconds + rest * total.seconds / double(total.bytes);
    return info;
}

AudioFileInfo Probe(Source& src)
{
    const QByteArray head = src.read(0, kHeadBytes);
    AudioFileInfo info = IsWav(Span(head)) ? ProbeWav(src) : ProbeMpeg(src, head);
    if (!std::isfinite(info.seconds) || info.seconds < 0)
        info.seconds = 0;
    if (info.kind == AudioKind::None)
        info = AudioFileInfo{};
    info.bytesRead = src.bytesRead();
    return info;
}

} // namespace

AudioFileInfo ProbeAudioBytes(const QByteArray& bytes)
{
    MemorySource src(bytes);
    return Probe(src);
}

AudioFileInfo ProbeAudioFile(const QString& path)
{
    // A regular file only, checked on what was opened (a FIFO would hold the open).
    QFile f;
    if (!OpenRegularFile(path, f, QIODevice::Unbuffered))
        return {};
    FileSource src(f, path);
    if (src.size() <= 0)
        return {};
    return Probe(src);
}

void SetAudioProbeReadHook(std::function<void(const QString& path, qint64 offset)> hook)
{
    ReadHook() = std::move(hook);
}

} // namespace fw
