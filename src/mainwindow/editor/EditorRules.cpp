/*
 * Works out what the editor does with typed text, keys, clicks and taps, as plain functions that
 * take values and hand back an answer without touching a window or a segment. Field texts go
 * through ApplyFieldRule, which picks a rule by value kind and lets Replace build the answer.
 * Clipboard records are written and read against the same tag and field list, so both sides must
 * change together. Nothing is remembered between calls except the tap series, which the caller
 * owns and passes in again for each tap.
 */
#include "mainwindow/editor/EditorRules.h"

#include "codecs/SegmentValues.h"
#include "globals/Globals.h"
#include "framework_base/Text.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace editor {

namespace {

// Clamps before it truncates, so with limits 0 and 100 a 12.7 gives 12 and a 250.7 gives 100.
QString WholeText(double v, double lo, double hi)
{
    return fw::Str(double(fw::TruncWhole(std::clamp(v, lo, hi))));
}

FieldRule Replace(const QString& text, const QString& by, std::optional<QString> format)
{
    FieldRule r;
    // A replacement is set only when it differs from the text, so a text that already obeys its
    // rule is reported as unchanged.
    if (by != text)
        r.replacement = by;
    r.format = std::move(format);
    return r;
}

// Frequency and pitch: above the limit gives the limit, a text that is no number the given
// stand-in, a negative number 0.
FieldRule HertzRule(const QString& text, double limit, const QString& notNumeric)
{
    const double v = fw::Val(text);
    const QString twoPlaces = QStringLiteral("0.00");
    if (v > limit)
        return Replace(text, fw::Str(limit), twoPlaces);
    if (!IsTypedNumber(text))
        return Replace(text, notNumeric, twoPlaces);
    if (v < 0)
        return Replace(text, QStringLiteral("0"), twoPlaces);
    return Replace(text, text, twoPlaces);
}

bool IsKey(const QString& key, int code) { return key.size() == 1 && key.at(0).unicode() == code; }

bool CommonKeyPasses(const QString& key)
{
    // An empty key passes; a key text of several characters does not.
    if (key.size() != 1)
        return key.isEmpty();
    const QChar c = key.at(0);
    if (c.isDigit() || c == QLatin1Char('.'))
        return true;
    const int code = c.unicode();
    return code == 8 || code == 127 || (code >= 28 && code <= 31);
}

} // namespace

bool IsTypedNumber(const QString& text)
{
    // The pattern below would match an empty text, so that is refused first.
    if (text.isEmpty())
        return false;
    // The pattern has no sign, so a text such as "-5" can count only through IsNumeric.
    static const QRegularExpression typing(QStringLiteral("^[0-9]*\\.?[0-9]*$"));
    return typing.match(text).hasMatch() || fw::IsNumeric(text);
}

FieldRule ApplyFieldRule(int valType, const QString& text, bool firstSegment)
{
    const double v = fw::Val(text);
    const QString twoPlaces = QStringLiteral("0.00");
    switch (valType) {
    case kPercent: {
        const QString whole = QStringLiteral("0");
        // A cleared field stays empty, so the user can delete the old value and type a new one.
        if (text.isEmpty())
            return Replace(text, text, whole);
        // A percentage is stored whole and within 0..100; the field shows what is stored.
        if (!IsTypedNumber(text) || v > SegmentLimits::kMaxPercent || v < 0 || v != std::floor(v))
            return Replace(text, WholeText(v, 0, SegmentLimits::kMaxPercent), whole);
        return Replace(text, text, whole);
    }
    case kTime:
        // The first segment's time becomes "0" whatever was typed, and the display format is left
        // alone.
        if (firstSegment)
            return Replace(text, QStringLiteral("0"), std::nullopt);
        if (v > SegmentLimits::kMaxTime)
            return Replace(text, fw::Str(SegmentLimits::kMaxTime), twoPlaces);
        // Negative and unreadable texts are both brought into range by the clamp; an empty text is
        // left as it is.
        if (v < 0 || (!text.isEmpty() && !IsTypedNumber(text)))
            return Replace(text, fw::Str(std::clamp(v, 0.0, SegmentLimits::kMaxTime)), twoPlaces);
        return Replace(text, text, twoPlaces);
    case kFrequency:
        return HertzRule(text, SegmentLimits::kMaxFrequency, QStringLiteral("0.01"));
    case kPitch:
        return HertzRule(text, SegmentLimits::kMaxPitch, QStringLiteral("100"));
    default:
        return {};
    }
}

std::optional<QString> RangeLabel(double f)
{
    // Both ends of a band belong to it, so 24 is Beta and anything above it Gamma. A NaN fails
    // every comparison and gets no label.
    const char* band = nullptr;
    if (f >= 0 && f <= 3.5)
        band = "Delta";
    else if (f >= 3.51 && f <= 7.99)
        band = "Theta";
    else if (f >= 8 && f <= 13)
        band = "Alpha";
    else if (f >= 13.1 && f <= 24)
        band = "Beta";
    else if (f > 24)
        band = "Gamma";
    if (!band)
        return std::nullopt;
    return QStringLiteral("Frequency value in %1 Range").arg(QLatin1String(band));
}

bool IsReturnKey(const QString& key) { return IsKey(key, 3) || IsKey(key, 13); }

bool ValueKeyPasses(const QString& key, bool controlDown)
{
    return controlDown || CommonKeyPasses(key) || IsReturnKey(key);
}

bool TimeKeyPasses(const QString& key, bool controlDown)
{
    return controlDown || CommonKeyPasses(key);
}

// ---- clipboard record ----

QString RecordTag(RecordKind kind)
{
    switch (kind) {
    case RecordKind::Full: return QStringLiteral("Full Segment");
    case RecordKind::Light: return QStringLiteral("Light Values");
    case RecordKind::Sound: return QStringLiteral("Sound Values");
    }
    return {};
}

QList<int> RecordFields(RecordKind kind)
{
    switch (kind) {
    // The light and sound lists split these nine fields between them without overlap. The length
    // of a list is also the count ReadRecord demands.
    case RecordKind::Full: return {1, 2, 3, 4, 5, 6, 7, 8, 9};
    case RecordKind::Light: return {1, 4, 6, 8};
    case RecordKind::Sound: return {2, 3, 5, 7, 9};
    }
    return {};
}

QString WriteRecord(RecordKind kind, const QStringList& values)
{
    // Values are joined without escaping, so none may contain a comma: it would add a piece and
    // ReadRecord would refuse the record.
    return (QStringList{RecordTag(kind)} + values).join(QLatin1Char(','));
}

std::optional<QStringList> ReadRecord(RecordKind kind, const QString& text)
{
    // Empty pieces are kept, so an empty value still counts. A full record needs 10 pieces, a
    // light one 5 and a sound one 6, tag included.
    const QStringList pieces = text.split(QLatin1Char(','));
    if (pieces.size() != RecordFields(kind).size() + 1
        || pieces.first().compare(RecordTag(kind), Qt::CaseInsensitive) != 0)
        return std::nullopt;
    return pieces.mid(1);
}

QString PasteRefusal(bool lightMenu, RecordKind kind)
{
    // The light menu's message is chosen before the record kind is looked at.
    if (lightMenu)
        return QStringLiteral("Clipboard doesn't contain valid light values.");
    return kind == RecordKind::Full ? QStringLiteral("Clipboard doesn't contain valid segment values.")
                                    : QStringLiteral("Clipboard doesn't contain valid sound values.");
}

QString NoNextSegmentMessage()
{
    return QStringLiteral("There is no next segment to paste into.");
}

// ---- tap tempo ----

std::optional<TapResult> Tap(TapSeries& s, double nowMs)
{
    if (s.taps == 0) {
        s.t1 = nowMs;
        s.taps = 1;
        return std::nullopt;
    }
    if (s.taps == 1) {
        s.t2 = nowMs;
        s.taps = 2;
        return std::nullopt;
    }
    s.t3 = nowMs;
    // Taps at 1000, 1500 and 2020 ms give intervals of 500 and 520, a mean of 510, a tempo of 118
    // and a frequency of about 3.92.
    s.subS = s.t2 - s.t1;
    s.subS1 = s.t3 - s.t2;
    s.subT = (s.subS + s.subS1) / 2;
    // The series is reset before the mean is checked, so a series without a result also makes way
    // for a new one. The intervals stay readable.
    s.taps = 0;
    s.t1 = s.t2 = s.t3 = 0;
    // Written as a negation so that NaN is refused along with zero and negative means, before the
    // division.
    if (!(s.subT > 0))
        return std::nullopt;
    const double bpm = 60000 / s.subT;
    return TapResult{fw::Round(bpm), bpm / 30};
}

QString TempoText(double value) { return fw::Format(value, QStringLiteral("#.00")); }

std::optional<double> BeatMs(double tempo)
{
    if (!(tempo > 0) || !std::isfinite(tempo))
        return std::nullopt;
    // Tempos above 3000 would give beats shorter than 20 ms and are held there.
    return std::max(60000 / tempo, kShortestBeatMs);
}

// ---- segment length ----

LengthTexts StepLength(LengthTexts t, LengthPart part, bool up)
{
    const int step = up ? 1 : -1;
    switch (part) {
    case LengthPart::Minutes: {
        const double n = fw::Val(t.minutes) + step;
        t.minutes = n < 0 ? QStringLiteral("00") : n > 10 ? QStringLiteral("10") : fw::Str(n);
        break;
    }
    case LengthPart::Seconds: {
        const double n = fw::Val(t.seconds) + step;
        const double minutes = fw::Val(t.minutes);
        // Stepping up from 59 carries: "01" and "59" become "02" and "00".
        if (up && n > 59) {
            t.seconds = QStringLiteral("00");
            t.minutes = fw::Str(minutes + 1);
        } else if (!up && (n < 0 || n > 59)) {
            // Stepping down from 00 borrows a minute, so "02" and "00" become "01" and "59"; with
            // no minute left the seconds stay at "00".
            if (minutes > 0) {
                t.seconds = QStringLiteral("59");
                t.minutes = fw::Str(minutes - 1);
            } else {
                t.seconds = QStringLiteral("00");
            }
        } else {
            t.seconds = fw::Str(n);
        }
        break;
    }
    case LengthPart::Tenths: {
        const double n = fw::Val(t.tenths) + step;
        // Tenths stop at 0 and 9 and never carry into the seconds.
        t.tenths = n > 9 ? QStringLiteral("9") : n < 0 ? QStringLiteral("0") : fw::Str(n);
        break;
    }
    }
    // Padding runs whichever part was stepped, so a minute of "5" shows as "05".
    t.minutes = Globals::Pad(t.minutes, 2);
    t.seconds = Globals::Pad(t.seconds, 2);
    return t;
}

double LengthSeconds(const LengthTexts& t)
{
    // "02", "30" and "5" give 120 + 30 + 0.5 = 150.5 seconds.
    double s = 0;
    if (!t.minutes.isEmpty())
        s = fw::Val(t.minutes) * 60;
    if (!t.seconds.isEmpty())
        s += fw::Val(t.seconds);
    if (!t.tenths.isEmpty())
        s += fw::Val(t.tenths) / 10;
    return s;
}

// ---- light pattern picture ----

LightChoice LightBand(int x, int y, int syncWidth, int syncHeight, int altWidth, int customWidth)
{
    // Tested first, so Synchronized wins wherever its height reaches into the rows below. The
    // other two bands have no left edge.
    if (x >= 13 && x <= syncWidth && y >= 11 && y <= syncHeight)
        return LightChoice::Synchronized;
    if (x <= altWidth && y >= 36 && y <= 57)
        return LightChoice::Alternating;
    if (x <= customWidth && y >= 61)
        return LightChoice::Custom;
    return LightChoice::None;
}

// At least one decimal is shown and a second only when needed: 10 gives "5.0", 10.5 gives "5.25".
QString HalfText(double frequency) { return fw::Format(frequency / 2, QStringLiteral("0.0#")); }

} // namespace editor
