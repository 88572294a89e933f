#pragma once
// Music files made by the tests themselves: WAV by a small writer, MP3 by lame, and ID3v2 tags
// of versions 2.2, 2.3 and 2.4 put in front of audio by a small tag writer; and the level of a
// tone in rendered samples.
#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QtEndian>
#include <cmath>
#include <complex>

namespace audiofix {

// The level of one frequency in samples that span whole seconds (count values, every stride-th
// one from x): the amplitude that a single-bin Fourier sum finds there.
inline double ToneLevel(const float* x, size_t count, double hz, size_t stride = 1, double rate = 44100.0)
{
    std::complex<double> sum = 0;
    for (size_t n = 0; n < count; ++n)
        sum += double(x[n * stride]) * std::polar(1.0, -2.0 * M_PI * hz * double(n) / rate);
    return 2.0 * std::abs(sum) / double(count);
}

// A mono 16-bit PCM WAV of the given length; a quiet tone so the data is not all zeros.
inline QByteArray WavBytes(double seconds, int rate = 8000, int channels = 1)
{
    const qint64 frames = qint64(std::llround(seconds * rate));
    const quint32 dataBytes = quint32(frames * channels * 2);
    QByteArray b;
    auto le32 = [&](quint32 v) { char c[4]; qToLittleEndian(v, c); b.append(c, 4); };
    auto le16 = [&](quint16 v) { char c[2]; qToLittleEndian(v, c); b.append(c, 2); };
    b.append("RIFF");
    le32(36 + dataBytes);
    b.append("WAVEfmt ");
    le32(16);
    le16(1);
    le16(quint16(channels));
    le32(quint32(rate));
    le32(quint32(rate * channels * 2));
    le16(quint16(channels * 2));
    le16(16);
    b.append("data");
    le32(dataBytes);
    for (qint64 i = 0; i < frames; ++i) {
        const qint16 s = qint16(2000 * std::sin(2 * M_PI * 440.0 * double(i) / rate));
        for (int c = 0; c < channels; ++c)
            le16(quint16(s));
    }
    return b;
}

inline bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

inline void WriteWav(const QString& path, double seconds, int rate = 8000)
{
    WriteFile(path, WavBytes(seconds, rate));
}

inline bool HaveLame() { return !QStandardPaths::findExecutable(QStringLiteral("lame")).isEmpty(); }

// Encodes a tone of the given length with lame; extra arguments choose CBR/VBR and tags.
inline bool MakeMp3(const QString& path, double seconds, const QStringList& extra = {})
{
    const QString wav = path + QStringLiteral(".src.wav");
    WriteWav(wav, seconds, 44100);
    QProcess p;
    p.start(QStringLiteral("lame"), QStringList{QStringLiteral("--quiet")} + extra + QStringList{wav, path});
    const bool ok = p.waitForFinished(60000) && p.exitCode() == 0;
    QFile::remove(wav);
    return ok;
}

// MPEG-1 layer III frames of 128 kbit/s at 44.1 kHz (417 bytes each), their bodies filled with
// `fill`: headers a reader finds as a stream, holding no real sound.
inline QByteArray MpegFrames(int count, char fill = '\0')
{
    QByteArray out;
    for (int i = 0; i < count; ++i) {
        QByteArray frame(417, fill);
        frame[0] = char(0xFF);
        frame[1] = char(0xFB);
        frame[2] = char(0x90);
        frame[3] = char(0x44);
        out += frame;
    }
    return out;
}

inline QByteArray Le32(quint32 v) { char c[4]; qToLittleEndian(v, c); return QByteArray(c, 4); }
inline QByteArray Le16(quint32 v) { char c[2]; qToLittleEndian(quint16(v), c); return QByteArray(c, 2); }

// An RF64 file (RIFF's form for more than 4 GB) whose format says 8 channels of float at
// 0x7FFFFFFF samples a second, with 6 KB of MPEG frames in a JUNK chunk before it.
inline QByteArray Rf64WithFrames()
{
    const QByteArray junk = MpegFrames(15);
    QByteArray b = "WAVE";
    b += "ds64" + Le32(28) + QByteArray(28, '\0');
    b += "JUNK" + Le32(quint32(junk.size())) + junk;
    b += "fmt " + Le32(16) + Le16(3) + Le16(8) + Le32(0x7FFFFFFF) + Le32(0xFFFFFFE0) + Le16(32) + Le16(32);
    b += "data" + Le32(0xFFFFFFFF) + QByteArray(4096, '\x10');
    return "RF64" + Le32(0xFFFFFFFF) + b;
}

// A streaming manifest (DASH) whose one segment is `segmentUrl`, with six MPEG frame headers
// in a comment: XML that a reader typing by content takes for a stream to fetch.
inline QByteArray DashManifest(const QString& segmentUrl)
{
    return "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n"
           "<MPD xmlns=\"urn:mpeg:dash:schema:mpd:2011\" type=\"static\" mediaPresentationDuration=\"PT10S\" "
           "minBufferTime=\"PT1S\" profiles=\"urn:mpeg:dash:profile:isoff-on-demand:2011\">\n<!-- "
           + MpegFrames(6, 'A')
           + " -->\n<Period><AdaptationSet mimeType=\"audio/mp4\" segmentAlignment=\"true\">"
             "<Representation id=\"1\" bandwidth=\"128000\" codecs=\"mp4a.40.2\" audioSamplingRate=\"44100\">"
             "<BaseURL>" + segmentUrl.toUtf8() + "</BaseURL><SegmentBase indexRange=\"0-99\"/>"
             "</Representation></AdaptationSet></Period></MPD>\n";
}

// A WAV whose format says MPEG audio (0x55) of one byte a second, over `data`.
inline QByteArray WavOfMpeg(const QByteArray& data, quint32 byteRate = 1)
{
    QByteArray b = "WAVEfmt " + Le32(30) + Le16(0x55) + Le16(1) + Le32(22050) + Le32(byteRate) + Le16(1) + Le16(0)
                 + Le16(12) + QByteArray(12, '\0');
    b += "data" + Le32(quint32(data.size())) + data;
    return "RIFF" + Le32(quint32(b.size())) + b;
}

// An MP3 whose Xing (or Info) header claims `frames` frames: a lame file with its count written
// over. False when the file has no such header.
inline bool ClaimFrames(const QString& path, quint32 frames)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadWrite))
        return false;
    QByteArray b = f.readAll();
    qint64 at = b.indexOf("Xing");
    if (at < 0)
        at = b.indexOf("Info");
    if (at < 0 || at > 200 || !(quint8(b[at + 7]) & 1))
        return false;
    qToBigEndian(frames, b.data() + at + 8);
    return f.seek(0) && f.write(b) == b.size();
}

// A tag of one version: frames appended in order, padding optional.
class Tag {
public:
    explicit Tag(int major, quint8 flags = 0) : mMajor(major), mFlags(flags) {}

    static QByteArray SyncSafe(quint32 v)
    {
        QByteArray b(4, 0);
        b[0] = char((v >> 21) & 0x7F);
        b[1] = char((v >> 14) & 0x7F);
        b[2] = char((v >> 7) & 0x7F);
        b[3] = char(v & 0x7F);
        return b;
    }
    static QByteArray Plain32(quint32 v)
    {
        QByteArray b(4, 0);
        qToBigEndian(v, b.data());
        return b;
    }

    // A frame whose body is given whole (encoding byte included).
    Tag& Frame(const QByteArray& id, const QByteArray& body)
    {
        QByteArray size;
        if (mMajor == 2) {
            size = Plain32(quint32(body.size())).mid(1);
        } else if (mMajor == 3) {
            size = Plain32(quint32(body.size()));
        } else {
            size = SyncSafe(quint32(body.size()));
        }
        return Raw(id + size + (mMajor == 2 ? QByteArray() : QByteArray(2, 0)) + body);
    }
    Tag& Text(const QByteArray& id, const QString& text, int encoding = 0)
    {
        QByteArray body(1, char(encoding));
        if (encoding == 3)
            body += text.toUtf8();
        else if (encoding == 1) {
            body += QByteArray("\xFF\xFE", 2);
            for (QChar ch : text) { body += char(ch.unicode() & 0xFF); body += char(ch.unicode() >> 8); }
        } else
            body += text.toLatin1();
        return Frame(id, body);
    }
    Tag& Apic(const QByteArray& data)
    {
        if (mMajor == 2)
            return Frame("PIC", QByteArray(1, 0) + "PNG" + char(3) + QByteArray(1, 0) + data);
        return Frame("APIC", QByteArray(1, 0) + "image/png" + char(0) + char(3) + QByteArray(1, 0) + data);
    }
    Tag& Raw(const QByteArray& bytes) { mBody += bytes; return *this; }
    Tag& Padding(int n) { mBody += QByteArray(n, 0); return *this; }
    // The extended header, as the version counts its size.
    Tag& Extended(int restBytes)
    {
        mFlags |= 0x40;
        mExt = (mMajor == 3 ? Plain32(quint32(restBytes)) : SyncSafe(quint32(restBytes + 4)))
             + QByteArray(restBytes, 0);
        return *this;
    }

    QByteArray Bytes(qint64 sizeOverride = -1) const
    {
        const QByteArray area = mExt + mBody;
        const quint32 size = sizeOverride >= 0 ? quint32(sizeOverride) : quint32(area.size());
        return QByteArray("ID3") + char(mMajor) + char(0) + char(mFlags) + SyncSafe(size) + area;
    }

private:
    int mMajor;
    quint8 mFlags;
    QByteArray mExt;
    QByteArray mBody;
};

} // namespace audiofix
