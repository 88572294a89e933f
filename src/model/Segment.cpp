// A segment's values, their limits, and how it shows itself in the Editor page.
#include "model/Segment.h"

#include "model/SessionWindowView.h"
#include "model/Session.h"
#include "model/SessionState.h"
#include "platform/framework/core/Exceptions.h"
#include "platform/framework/core/Text.h"

#include <algorithm>
#include <cmath>

namespace {

double clampTo(double v, double lo, double hi)
{
    if (!std::isfinite(v))
        return lo;
    return std::clamp(v, lo, hi);
}

// The ten values as the window shows them.
SegValues shownValues(const Segment& s)
{
    SegValues v;
    v.SegmentTime = s.SegmentTime();
    v.Frequency = s.Frequency();
    v.PitchLeft = s.PitchLeft();
    v.PitchRight = s.PitchRight();
    v.PhaseSound = s.PhaseSound();
    v.PhaseLight = s.PhaseLight();
    v.DepthSound = s.DepthSound();
    v.DepthLight = s.DepthLight();
    v.Volume = s.Volume();
    v.Brightness = s.Brightness();
    return v;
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

void Segment::ReadValueLine(const QString& line)
{
    const QStringList fields = fw::Split(fw::Trim(line), QStringLiteral(";"));
    // Field order of the value line; stored one by one so that a short line keeps
    // what it had before the first missing field.
    for (int i = 0; i < 10; ++i) {
        if (i >= fields.size())
            throw fw::OutOfBoundsException(
                QStringLiteral("The segment line has only %1 fields.").arg(fields.size()));
        this->*LineField(i) = fw::Val(fields.at(i));
    }
    HoldToLimits();
}

void Segment::ReadValues(const double (&values)[10])
{
    for (int i = 0; i < 10; ++i)
        this->*LineField(i) = values[i];
    HoldToLimits();
}

double Segment::* Segment::LineField(int i)
{
    static constexpr double Segment::* kFields[10] = {
        &Segment::mSegmentTime, &Segment::mFrequency, &Segment::mPitchLeft, &Segment::mPitchRight,
        &Segment::mPhaseSound, &Segment::mPhaseLight, &Segment::mDepthSound, &Segment::mDepthLight,
        &Segment::mVolume, &Segment::mBrightness,
    };
    return kFields[i];
}

void Segment::HoldToLimits()
{
    // Files come from outside: keep the values within what the device can play. Long
    // times stay, the session splits them at the segment limit afterwards.
    mSegmentTime = std::max(0.0, mSegmentTime);
    mFrequency = clampTo(mFrequency, 0, SegmentLimits::kMaxFrequency);
    mPitchLeft = clampTo(mPitchLeft, 0, SegmentLimits::kMaxPitch);
    mPitchRight = clampTo(mPitchRight, 0, SegmentLimits::kMaxPitch);
    mPhaseSound = clampTo(mPhaseSound, 0, SegmentLimits::kMaxPercent);
    mPhaseLight = clampTo(mPhaseLight, 0, SegmentLimits::kMaxPercent);
    mDepthSound = clampTo(mDepthSound, 0, SegmentLimits::kMaxPercent);
    mDepthLight = clampTo(mDepthLight, 0, SegmentLimits::kMaxPercent);
    mVolume = clampTo(mVolume, 0, SegmentLimits::kMaxPercent);
    mBrightness = clampTo(mBrightness, 0, SegmentLimits::kMaxPercent);
}

void Segment::ApplyDefaults()
{
    const SegValues d;
    mSegmentTime = d.SegmentTime;
    mBrightness = d.Brightness;
    mDepthLight = d.DepthLight;
    mDepthSound = d.DepthSound;
    mFrequency = d.Frequency;
    mPhaseLight = d.PhaseLight;
    mPhaseSound = d.PhaseSound;
    mPitchLeft = d.PitchLeft;
    mPitchRight = d.PitchRight;
    mVolume = d.Volume;
}

void Segment::SetValue(int fieldIndex, const QString& text)
{
    const double v = fw::Val(text);
    using namespace SegmentLimits;
    switch (fieldIndex) {
    case 0:
        mSegmentTime = clampTo(v, 0, kMaxTime);
        if (Globals::sess)
            Globals::sess->CalcTotalTime(false);
        break;
    case 1: mFrequency = clampTo(v, 0, kMaxFrequency); break;
    case 2: mPitchLeft = clampTo(v, 0, kMaxPitch); break;
    case 3: mPitchRight = clampTo(v, 0, kMaxPitch); break;
    case 4: mPhaseLight = clampTo(std::floor(v), 0, kMaxPercent); break;
    case 5: mPhaseSound = clampTo(std::floor(v), 0, kMaxPercent); break;
    case 6: mDepthLight = clampTo(std::floor(v), 0, kMaxPercent); break;
    case 7: mDepthSound = clampTo(std::floor(v), 0, kMaxPercent); break;
    case 8: mBrightness = clampTo(std::floor(v), 0, kMaxPercent); break;
    case 9: mVolume = clampTo(std::floor(v), 0, kMaxPercent); break;
    default: break;
    }
}

void Segment::SetDefaults()
{
    SessionWindowView* w = Globals::wnd;
    if (w)
        w->ShowSegmentDefaults(SegValues());
    // The starting segment lasts 0 s; the test is on the session's current number.
    if (Globals::sess && Globals::sess->curSegNum() == 1) {
        mSegmentTime = 0;
        if (w) {
            w->ShowStartingSegmentLength();
            w->ShowSegmentTime(0);
        }
    } else {
        mSegmentTime = SegValues().SegmentTime;
    }
    const double t = mSegmentTime;
    ApplyDefaults();
    mSegmentTime = t;
}

void Segment::DisplaySeg()
{
    SessionWindowView* w = Globals::wnd;
    if (!w)
        return;
    w->ShowSegment(shownValues(*this));
    CalcSegTime();
}

QStringList Segment::GetValues() const
{
    return {fw::Str(mSegmentTime), fw::Str(mFrequency), fw::Str(mBrightness),
            fw::Str(mPhaseLight),  fw::Str(mDepthLight), fw::Str(mPitchLeft),
            fw::Str(mPitchRight),  fw::Str(mVolume),     fw::Str(mPhaseSound),
            fw::Str(mDepthSound)};
}

void Segment::SetValueIndex(int index, double value)
{
    using namespace SegmentLimits;
    if (!std::isfinite(value))
        return;
    switch (index) {
    case 0: mFrequency = clampTo(value, 0, kMaxFrequency); break;
    case 1: mBrightness = clampTo(value, 0, kMaxPercent); break;
    case 2: mDepthLight = clampTo(value, 0, kMaxPercent); break;
    case 3: mPhaseLight = clampTo(value, 0, kMaxPercent); break;
    case 4: mPitchLeft = clampTo(value, 0, kMaxPitch); break;
    case 5: mPitchRight = clampTo(value, 0, kMaxPitch); break;
    case 6: mVolume = clampTo(value, 0, kMaxPercent); break;
    case 7: mDepthSound = clampTo(value, 0, kMaxPercent); break;
    case 8: mPhaseSound = clampTo(value, 0, kMaxPercent); break;
    default: break;
    }
}

void Segment::CalcSegTime()
{
    if (SessionWindowView* w = Globals::wnd)
        w->ShowSegmentTime(mSegmentTime);
}

void Segment::SetSegTime(const QString& minutes, const QString& seconds, const QString& tenths)
{
    double t = 0;
    if (!minutes.isEmpty())
        t = fw::Val(minutes) * 60;
    if (!seconds.isEmpty())
        t += fw::Val(seconds);
    if (!tenths.isEmpty())
        t += fw::Val(tenths) / 10;
    // One decimal is all the three fields can express; keep it exact (1, 05, 3 -> 65.3).
    mSegmentTime = clampTo(fw::TruncDecimals(t, 6), 0, SegmentLimits::kMaxTime);
    CalcSegTime();
}

void Segment::DisplayNextSeg()
{
    if (!nextSeg)
        SetNextSeg();
    SessionWindowView* w = Globals::wnd;
    if (!nextSeg || !w)
        return;
    w->ShowNextSegment(shownValues(*nextSeg));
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
    return QStringList{fw::Str(mSegmentTime), fw::Str(mFrequency), fw::Str(mPitchLeft),
                       fw::Str(mPitchRight),  fw::Str(mPhaseSound), fw::Str(mPhaseLight),
                       fw::Str(mDepthSound),  fw::Str(mDepthLight), fw::Str(mVolume),
                       fw::Str(mBrightness)}
        .join(QLatin1Char(';'));
}

void Segment::CopyValuesFrom(const Segment& o)
{
    mBrightness = o.mBrightness;
    mFrequency = o.mFrequency;
    mDepthLight = o.mDepthLight;
    mDepthSound = o.mDepthSound;
    mPhaseLight = o.mPhaseLight;
    mPhaseSound = o.mPhaseSound;
    mPitchRight = o.mPitchRight;
    mPitchLeft = o.mPitchLeft;
    mVolume = o.mVolume;
}
