/*
 * Turns field texts into numbers and writes them into segments. The Apply function behind each
 * dialog checks its input, lets TargetsIn pair the segments with their present rows, and passes a
 * setter to ApplyToTargets, which does the writing and counting. The rows are looked up at each
 * apply because the lock list holds row numbers. FieldRule corrects a text while it is typed;
 * PercentOf, FrequencyOf and PitchOf hold the number to its range again when it is applied.
 */
#include "dialogs/SegmentTools.h"

#include "codecs/SegmentValues.h"
#include "model/Session.h"
#include "framework_base/Text.h"

#include <algorithm>
#include <cmath>

namespace segtools {

namespace {
// FieldRule writes the same number as the text "0.01", so the two have to change together.
constexpr double kMinFrequency = 0.01;
using SegmentLimits::kMaxFrequency;
using SegmentLimits::kMaxPercent;
using SegmentLimits::kMaxPitch;
} // namespace

bool KeyPasses(const QString& key)
{
    if (key.isEmpty())
        return false;
    // The trim comparison turns down a key text with blanks around the digit, should IsNumeric
    // accept it.
    if (fw::IsNumeric(key) && key.trimmed() == key)
        return true;
    if (key == QLatin1String("."))
        return true;
    const int code = key.at(0).unicode();
    // Control keys arrive as character codes: 8 is backspace, 127 forward delete, 28 to 31 the
    // arrows, and 33 is "!". Only the first character is looked at.
    return code == 127 || code == 8 || code == 33 || (code >= 28 && code <= 31);
}

QString FieldRule(FieldKind kind, const QString& text)
{
    const double n = fw::Val(text);
    switch (kind) {
    case FieldKind::Percent:
        if (n > kMaxPercent)
            return fw::Str(kMaxPercent);
        if (n < 0)
            return QStringLiteral("0");
        return text;
    case FieldKind::Frequency:
        // A frequency of 70 becomes 65 at once, but 0 may stay: typing 0.5 passes through 0, so
        // the lower limit has to wait for FrequencyOf.
        if (n > kMaxFrequency)
            return fw::Str(kMaxFrequency);
        if (!fw::IsNumeric(text))
            return QStringLiteral("0.01");
        return text;
    case FieldKind::Pitch:
        if (n > kMaxPitch)
            return fw::Str(kMaxPitch);
        if (!fw::IsNumeric(text))
            return QStringLiteral("100");
        return text;
    }
    return text;
}

bool HeldAtLimit(FieldKind kind, const QString& text)
{
    const double n = fw::Val(text);
    switch (kind) {
    case FieldKind::Percent: return n > kMaxPercent;
    case FieldKind::Frequency: return n > kMaxFrequency;
    case FieldKind::Pitch: return n > kMaxPitch;
    }
    return false;
}

QString DisplayFormat(FieldKind kind)
{
    return kind == FieldKind::Percent ? QStringLiteral("0") : QStringLiteral("0.00");
}

QList<Target> TargetsIn(const Session& session, const QList<SegmentPtr>& segs)
{
    QList<Target> out;
    for (const SegmentPtr& seg : segs) {
        // Finds the segment by its pointer, not its values. The order of segs is kept, and a
        // segment listed twice gives two targets.
        const auto it = std::find(session.segs.begin(), session.segs.end(), seg);
        out.append({seg, it == session.segs.end() ? -1 : int(it - session.segs.begin())});
    }
    return out;
}

bool Skipped(int row, const QList<int>& locked, bool showLocks)
{
    return !locked.isEmpty() && showLocks && locked.contains(row);
}

Result ApplyToTargets(const QList<Target>& targets, const QList<int>& locked, bool showLocks,
                      const std::function<void(Segment&)>& set)
{
    Result r;
    for (const Target& t : targets) {
        // A segment that left the session while the dialog was open is not written.
        if (!t.seg || t.row < 0 || Skipped(t.row, locked, showLocks))
            continue;
        set(*t.seg);
        // Counts writes, not differences: a segment that already had the value still counts, and
        // the result is Applied.
        ++r.changed;
    }
    r.outcome = r.changed > 0 ? Outcome::Applied : Outcome::NothingToDo;
    return r;
}

QString EmptyMessage(ValueKind kind)
{
    switch (kind) {
    case ValueKind::Brightness: return QStringLiteral("You must set a brightness value");
    case ValueKind::Volume: return QStringLiteral("You must set a volume value");
    case ValueKind::Frequency: return QStringLiteral("You must set a frequency value");
    }
    return {};
}

double PercentOf(const QString& text)
{
    const double v = fw::Val(text);
    // The finite test comes first because clamp would let a NaN through. 120 gives 100, and 37.5
    // stays 37.5.
    return std::isfinite(v) ? std::clamp(v, 0.0, 100.0) : 0.0;
}

double FrequencyOf(const QString& text)
{
    return std::clamp(fw::Val(text), kMinFrequency, kMaxFrequency);
}

Result ApplyValue(Session* session, const QList<SegmentPtr>& segs, ValueKind kind,
                  const QString& text, const QList<int>& locked, bool showLocks)
{
    if (text.isEmpty() || !session)
        return {Outcome::Refused, EmptyMessage(kind), 0};
    const QList<Target> targets = TargetsIn(*session, segs);
    switch (kind) {
    case ValueKind::Brightness: {
        // Worked out once and captured by value, so all targets get the same number.
        const double v = PercentOf(text);
        return ApplyToTargets(targets, locked, showLocks, [v](Segment& s) { s.SetBrightness(v); });
    }
    case ValueKind::Volume: {
        const double v = PercentOf(text);
        return ApplyToTargets(targets, locked, showLocks, [v](Segment& s) { s.SetVolume(v); });
    }
    case ValueKind::Frequency: {
        const double v = FrequencyOf(text);
        return ApplyToTargets(targets, locked, showLocks, [v](Segment& s) { s.SetFrequency(v); });
    }
    }
    return {};
}

double PitchOf(const QString& text)
{
    const double v = fw::Val(text);
    return std::isfinite(v) ? std::clamp(v, 0.0, kMaxPitch) : 0.0;
}

Result ApplyDepth(Session* session, const QList<SegmentPtr>& segs, const QString& text, bool light,
                  bool sound, const QList<int>& locked, bool showLocks)
{
    // Tested before the two flags, so an empty text is refused even with neither depth chosen.
    if (text.isEmpty() || !session)
        return {Outcome::Refused, QStringLiteral("You must set a depth value"), 0};
    if (!light && !sound)
        return {};
    const double v = PercentOf(text);
    return ApplyToTargets(TargetsIn(*session, segs), locked, showLocks, [=](Segment& s) {
        if (light)
            s.SetDepthLight(v);
        if (sound)
            s.SetDepthSound(v);
    });
}

Result ApplyPitch(Session* session, const QList<SegmentPtr>& segs, const QString& left,
                  const QString& right, const QList<int>& locked, bool showLocks)
{
    // Unlike ApplyDepth, blank input is no refusal here: the result is NothingToDo and carries no
    // message.
    if (!session || (left.isEmpty() && right.isEmpty()))
        return {};
    const double l = PitchOf(left);
    const double r = PitchOf(right);
    return ApplyToTargets(TargetsIn(*session, segs), locked, showLocks, [&](Segment& s) {
        // The text is tested again because a blank side has a number in l or r too, and writing it
        // would overwrite a pitch the user left alone.
        if (!left.isEmpty())
            s.SetPitchLeft(l);
        if (!right.isEmpty())
            s.SetPitchRight(r);
    });
}

Band BandOf(double f)
{
    // Written as a negation so that NaN, which fails every comparison, lands in None along with
    // negative numbers.
    if (!(f >= 0))
        return Band::None;
    if (f <= 3)
        return Band::Delta;
    // Each test relies on the ones above it, so the order matters: 8 is Theta, 8.01 is already
    // Alpha, and anything above 24 is Gamma.
    if (f <= 8)
        return Band::Theta;
    if (f <= 13)
        return Band::Alpha;
    if (f <= 24)
        return Band::Beta;
    return Band::Gamma;
}

Result ApplyPitchByBand(Session* session, const QList<SegmentPtr>& segs, const QStringList& bandTexts,
                        const QList<int>& locked, bool showLocks)
{
    if (!session)
        return {};
    const QList<Target> targets = TargetsIn(*session, segs);
    // The enum value is the list index. QStringList::value gives an empty string past the end, so
    // a short list acts like blank fields.
    auto textOf = [&](Band b) { return bandTexts.value(int(b)); };
    // Every field the pass needs is checked before anything is written.
    for (const Target& t : targets) {
        // The same test as in ApplyToTargets, and the two must agree: a locked segment does not
        // force its band to be filled in.
        if (!t.seg || t.row < 0 || Skipped(t.row, locked, showLocks))
            continue;
        const Band b = BandOf(t.seg->Frequency());
        if (b != Band::None && textOf(b).isEmpty())
            return {Outcome::Refused, QStringLiteral("All values must be filled in"), 0};
    }
    QList<Target> inBand;
    // Segments without a band are dropped here. Left in, they would look up index 5, past the five
    // texts, and have their pitches overwritten.
    for (const Target& t : targets)
        if (t.seg && BandOf(t.seg->Frequency()) != Band::None)
            inBand << t;
    return ApplyToTargets(inBand, locked, showLocks, [&](Segment& s) {
        const double p = PitchOf(textOf(BandOf(s.Frequency())));
        s.SetPitchLeft(p);
        s.SetPitchRight(p);
    });
}

Pitches MultipliedPitches(double f, double left, double right, int multiplier)
{
    constexpr double kFloor = 80;
    const double m = double(multiplier);
    Pitches p;
    p.left = std::max(f * m, kFloor);
    // Equal pitches stay equal. At 5 Hz and 8x the product 40 is raised to 80 on both sides; at 20
    // Hz and 64x, 1280 is held to 655.
    if (right == left) {
        p.left = std::min(p.left, kMaxPitch);
        p.right = p.left;
        return p;
    }
    // At 10 Hz and 16x this gives 160 and 170.
    p.right = p.left + f;
    if (p.right > kMaxPitch) {
        p.right = kMaxPitch;
        // Both sides move down together to keep the beat: 12 Hz at 64x starts as 768 and 780 and
        // ends as 643 and 655.
        p.left = std::max(kMaxPitch - f, 0.0);
    }
    return p;
}

Result ApplyMultiplier(Session* session, const QList<SegmentPtr>& segs, int multiplier,
                       const QList<int>& locked, bool showLocks)
{
    if (multiplier <= 0 || !session)
        return {Outcome::Refused, QStringLiteral("You must select a multiplier button."), 0};
    return ApplyToTargets(TargetsIn(*session, segs), locked, showLocks, [&](Segment& s) {
        // Both old pitches are read before either is written, because their equality decides
        // whether the segment keeps a beat.
        const Pitches p = MultipliedPitches(s.Frequency(), s.PitchLeft(), s.PitchRight(), multiplier);
        s.SetPitchLeft(p.left);
        s.SetPitchRight(p.right);
    });
}

} // namespace segtools
