#include "codecs/OrlFormat.h"

#include "codecs/SegmentParameters.h"
#include "framework_base/Text.h"

#include <algorithm>
#include <cmath>

QString CheckSegLimits(const QList<SegValues>& segs)
{
    for (int i = 0; i < segs.size(); ++i) {
        for (const segparam::Parameter& c : segparam::All()) {
            const double v = segs[i].*c.value;
            if (!std::isfinite(v) || v < 0 || v > c.max)
                return QStringLiteral("Segment %1: %2 %3 lies outside 0 to %4.")
                    .arg(i + 1).arg(QString::fromLatin1(c.name), fw::Str(v), fw::Str(c.max));
        }
    }
    return {};
}

int HoldSegLimits(SegValues& s)
{
    int held = 0;
    for (const segparam::Parameter& c : segparam::All()) {
        double& v = s.*c.value;
        const double within = std::isfinite(v) ? std::clamp(v, 0.0, c.max) : 0.0;
        if (!(within == v)) {
            v = within;
            ++held;
        }
    }
    return held;
}

namespace orl {

QString StructureMessage() { return QStringLiteral("Problem with session structure."); }
QString EndOfFileMessage() { return QStringLiteral("End of file reached. Check file structure."); }

QString CheckForSave(const QList<SegValues>& segs)
{
    if (segs.isEmpty())
        return QStringLiteral("The session has no segments.");
    if (segs.size() > SegmentLimits::kMaxSegments)
        return QStringLiteral("The session has %1 segments; a session file holds at most %2. "
                              "Segment %3 and the ones after it cannot be saved.")
            .arg(segs.size()).arg(SegmentLimits::kMaxSegments).arg(SegmentLimits::kMaxSegments + 1);
    return CheckSegLimits(segs);
}

namespace {

// The six levels of a record, in their order in the file.
constexpr double SegValues::*kLevels[6] = {&SegValues::PhaseSound, &SegValues::PhaseLight,
                                           &SegValues::DepthSound, &SegValues::DepthLight,
                                           &SegValues::Volume,     &SegValues::Brightness};

// Hundredths cut (not rounded) from the value, without losing one to float error
// (2.3 s is 230 hundredths, not 229); the low 16 bits are kept.
quint16 Hundredths(double v)
{
    return quint16(quint64(fw::TruncWhole(v * 100)) & 0xFFFF);
}

quint8 Level(double percent)
{
    double l = std::ceil(percent * 2.55);
    if (!(l > 0)) return 0;
    if (l > 255) return 255;
    return quint8(l);
}

void PutWord(QByteArray& b, int pos, quint16 w)
{
    b[pos] = char(w & 0xFF);
    b[pos + 1] = char(w >> 8);
}

void PutLevels(QByteArray& b, int pos, const SegValues& s)
{
    for (int i = 0; i < 6; ++i)
        b[pos + i] = char(Level(s.*kLevels[i]));
}

} // namespace

QByteArray Encode(const QList<SegValues>& segs, double totalTime)
{
    const int n = int(segs.size());
    if (n < 1 || n > SegmentLimits::kMaxSegments)
        return {};
    QByteArray b(ImageSize(n), '\0');
    b[0] = char(n);
    b[2] = char(11);
    PutWord(b, 4, quint16(quint64(fw::TruncWhole(totalTime)) & 0xFFFF));
    // First segment: its time is not stored.
    int p = HeaderSize + 1;
    const SegValues& f = segs[0];
    PutWord(b, p, Hundredths(f.Frequency));
    PutWord(b, p + 2, Hundredths(f.PitchLeft));
    PutWord(b, p + 4, Hundredths(f.PitchRight));
    PutLevels(b, p + 6, f);
    p += 12;
    for (int k = 1; k < n; ++k) {
        const SegValues& s = segs[k];
        PutWord(b, p, Hundredths(s.SegmentTime));
        PutWord(b, p + 2, Hundredths(s.Frequency));
        PutWord(b, p + 4, Hundredths(s.PitchLeft));
        PutWord(b, p + 6, Hundredths(s.PitchRight));
        PutLevels(b, p + 8, s);
        p += RecordSize;
    }
    return b;
}

namespace {

// A stored number of hundredths as the value it stands for. h / 100.0 is the double nearest
// to the exact hundredths, as the two-decimal text "h/100.h%100" reads back.
double FromHundredths(int h) { return double(h) / 100.0; }

// A stored level as the whole percentage it stands for: cut, not rounded, so that a level
// written from a whole percentage (rounded up) reads back as that percentage.
double FromLevel(quint8 b) { return std::floor(double(b) / 2.55); }

} // namespace

ReadResult Decode(const QByteArray& bytes)
{
    ReadResult r;
    const int size = int(bytes.size());
    auto at = [&](int q) { return quint8(bytes[q]); };
    auto word = [&](int q) { return int(at(q)) + 256 * int(at(q + 1)); };

    const int n = size == 0 ? 0 : (int(at(0)) + (size > 1 ? int(at(1)) : 0)) % 256;
    if (n == 0) {
        r.ok = true;
        return r;
    }
    // The data start: the image written by this editor has zeros in bytes 6 to 21 and the
    // first frequency at 22 (whose low byte can itself be zero, as for 5.12 Hz). Files that
    // do not follow that layout start at the first non-zero byte from offset 6.
    int p = size;
    bool headerZero = size >= HeaderSize + 1;
    for (int q = 6; headerZero && q <= HeaderSize; ++q)
        if (at(q) != 0) headerZero = false;
    if (headerZero) {
        p = HeaderSize + 1;
    } else {
        for (int q = 6; q < size; ++q)
            if (at(q) != 0) { p = q; break; }
    }

    for (int k = 1; k <= n; ++k) {
        // The first record stores no time: the first segment starts the session at 0 s.
        const bool first = k == 1;
        const int record = first ? FirstRecordSize - 1 : RecordSize;
        if (p + record > size) { r.error = EndOfFileMessage(); return r; }
        SegValues s;
        int q = p;
        if (first) {
            s.SegmentTime = 0;
        } else {
            s.SegmentTime = FromHundredths(word(q));
            q += 2;
        }
        s.Frequency = FromHundredths(word(q));
        s.PitchLeft = FromHundredths(word(q + 2));
        s.PitchRight = FromHundredths(word(q + 4));
        for (int i = 0; i < 6; ++i)
            s.*kLevels[i] = FromLevel(at(q + 6 + i));
        p += record;
        r.segs << s;
    }
    r.ok = true;
    return r;
}

} // namespace orl
