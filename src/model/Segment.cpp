// A segment's values, their limits, and how it shows itself in the Editor page.
#include "model/Segment.h"

#include "codecs/SegmentParameters.h"

#include "model/SessionWindowView.h"
#include "model/Session.h"
#include "model/SessionState.h"
#include "framework_base/Exceptions.h"
#include "framework_base/Text.h"

#include <algorithm>
#include <cmath>

namespace {

double clampTo(double v, double lo, double hi)
{
    if (!std::isfinite(v))
        return lo;
    return std::clamp(v, lo, hi);
}

// A value held within what the device can play: 0 to the row's limit, except the time, which
// is only held to be at least 0 (the session splits long times at the limit afterwards).
double heldOnRead(const segparam::Parameter& p, double v)
{
    return p.id == segparam::Time ? std::max(0.0, v) : clampTo(v, 0, p.max);
}

} // namespace

Segment::Segment(bool noDefaults, const QString& line, bool show)
{
    if (!noDefaults)
        ApplyDefaults();
    if (!line.isEmpty())
        ReadValueLine(line);
    if (show)
        DisplaySeg();
}

Segment::Segment(const SegValues& values, bool show)
    : mValues(values)
{
    HoldToLimits();
    if (show)
        DisplaySeg();
}

void Segment::ReadValueLine(const QString& line)
{
    const QStringList fields = fw::Split(fw::Trim(line), QStringLiteral(";"));
    // Field order of the value line; stored one by one so that a short line keeps
    // what it had before the first missing field.
    for (int i = 0; i < segparam::kCount; ++i) {
        if (i >= fields.size())
            throw fw::OutOfBoundsException(
                QStringLiteral("The segment line has only %1 fields.").arg(fields.size()));
        mValues.*segparam::ByLine(i).value = fw::Val(fields.at(i));
    }
    HoldToLimits();
}

void Segment::ReadValues(const double (&values)[segparam::kCount])
{
    for (int i = 0; i < segparam::kCount; ++i)
        mValues.*segparam::ByLine(i).value = values[i];
    HoldToLimits();
}

void Segment::HoldToLimits()
{
    // Files come from outside: keep the values within what the device can play.
    for (const segparam::Parameter& p : segparam::All())
        mValues.*p.value = heldOnRead(p, mValues.*p.value);
}

void Segment::ApplyDefaults()
{
    mValues = SegValues();
}

void Segment::SetValue(int fieldIndex, const QString& text)
{
    const segparam::Parameter* p = segparam::ByEditorField(fieldIndex);
    if (!p)
        return;
    double v = fw::Val(text);
    // A percentage is stored whole: the typed text is cut to its whole part.
    if (p->decimals == 0)
        v = std::floor(v);
    mValues.*p->value = clampTo(v, 0, p->max);
    if (p->id == segparam::Time && Globals::sess)
        Globals::sess->CalcTotalTime(false);
}

void Segment::SetDefaults()
{
    SessionWindowView* w = Globals::wnd;
    if (w)
        w->ShowSegmentDefaults(SegValues());
    // The starting segment lasts 0 s; the test is on the session's current number.
    if (Globals::sess && Globals::sess->curSegNum() == 1) {
        mValues.SegmentTime = 0;
        if (w) {
            w->ShowStartingSegmentLength();
            w->ShowSegmentTime(0);
        }
    } else {
        mValues.SegmentTime = SegValues().SegmentTime;
    }
    const double t = mValues.SegmentTime;
    ApplyDefaults();
    mValues.SegmentTime = t;
}

void Segment::DisplaySeg()
{
    SessionWindowView* w = Globals::wnd;
    if (!w)
        return;
    w->ShowSegment(mValues);
    CalcSegTime();
}

QStringList Segment::GetValues() const
{
    QStringList row;
    row.resize(segparam::kCount);
    for (const segparam::Parameter& p : segparam::All())
        row[p.gridColumn - segparam::kFirstGridColumn] = fw::Str(mValues.*p.value);
    return row;
}

void Segment::SetValueIndex(int index, double value)
{
    if (!std::isfinite(value))
        return;
    if (const segparam::Parameter* p = segparam::ByGraphPopupRow(index))
        mValues.*p->value = clampTo(value, 0, p->max);
}

void Segment::CalcSegTime()
{
    if (SessionWindowView* w = Globals::wnd)
        w->ShowSegmentTime(mValues.SegmentTime);
}

void Segment::SetSegTime(const QString& minutes, const QString& seconds, const QString& tenths,
                         bool show)
{
    double t = 0;
    if (!minutes.isEmpty())
        t = fw::Val(minutes) * 60;
    if (!seconds.isEmpty())
        t += fw::Val(seconds);
    if (!tenths.isEmpty())
        t += fw::Val(tenths) / 10;
    // One decimal is all the three fields can express; keep it exact (1, 05, 3 -> 65.3).
    mValues.SegmentTime = clampTo(fw::TruncDecimals(t, 6), 0, SegmentLimits::kMaxTime);
    if (show)
        CalcSegTime();
}

void Segment::DisplayNextSeg()
{
    if (!nextSeg)
        SetNextSeg();
    SessionWindowView* w = Globals::wnd;
    if (!nextSeg || !w)
        return;
    w->ShowNextSegment(nextSeg->Values());
}

void Segment::SetNextSeg()
{
    const std::shared_ptr<Session>& s = Globals::sess;
    if (!s)
        return;
    const int next = mSegmentNumber + 1;
    if (s->segs.size() >= 2 && s->numSegs() != next && next >= 1
        && next < int(s->segs.size()))
        nextSeg = s->segs[size_t(next)];
}

QString Segment::ValueLine() const
{
    QStringList fields;
    for (const segparam::Parameter& p : segparam::All())
        fields << fw::Str(mValues.*p.value);
    return fields.join(QLatin1Char(';'));
}

void Segment::CopyValuesFrom(const Segment& o)
{
    for (const segparam::Parameter& p : segparam::All())
        if (p.id != segparam::Time)
            mValues.*p.value = o.mValues.*p.value;
}
