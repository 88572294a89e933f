// A segment's values, their limits, and how it shows itself in the Editor page.
#include "model/Segment.h"

#include "formats/codecs/TimeCuts.h"

#include "model/SessionWindowView.h"
#include "model/Session.h"
#include "model/SessionState.h"
#include "platform/framework/base/Exceptions.h"
#include "platform/framework/base/Text.h"

#include <algorithm>
#include <cmath>

namespace {

const QString kORL = QStringLiteral("txtORL");
const QString kORLNext = QStringLiteral("txtORLNext");
const QString kSegTime = QStringLiteral("txtSegTime");

double clampTo(double v, double lo, double hi)
{
    if (!std::isfinite(v))
        return lo;
    return std::clamp(v, lo, hi);
}

QString twoDecimals(double v) { return fw::Format(v, QStringLiteral("0.00")); }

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
    if (w) {
        // In the order of the editor's value fields.
        const SegValues d;
        const double values[10] = {d.SegmentTime, d.Frequency,  d.PitchLeft,  d.PitchRight,
                                   d.PhaseLight,  d.PhaseSound, d.DepthLight, d.DepthSound,
                                   d.Brightness,  d.Volume};
        for (int i = 0; i < 10; ++i)
            w->SetText(kORL, i, fw::Str(values[i]));
    }
    // The starting segment lasts 0 s; the test is on the session's current number.
    if (Globals::sess && Globals::sess->curSegNum() == 1) {
        mSegmentTime = 0;
        if (w) {
            w->SetText(kORL, 0, QStringLiteral("0.00"));
            w->SetText(kSegTime, 0, QStringLiteral("00"));
            w->SetText(kSegTime, 1, QStringLiteral("00"));
            w->SetText(kSegTime, 2, QStringLiteral("0"));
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
    w->SetText(kORL, 0, fw::Str(mSegmentTime));
    w->SetText(kORL, 1, twoDecimals(mFrequency));
    w->SetText(kORL, 2, twoDecimals(mPitchLeft));
    w->SetText(kORL, 3, twoDecimals(mPitchRight));
    w->SetText(kORL, 4, fw::Str(mPhaseLight));
    w->SetText(kORL, 5, fw::Str(mPhaseSound));
    w->SetText(kORL, 6, fw::Str(mDepthLight));
    w->SetText(kORL, 7, fw::Str(mDepthSound));
    w->SetText(kORL, 8, fw::Str(mBrightness));
    w->SetText(kORL, 9, fw::Str(mVolume));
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
    SessionWindowView* w = Globals::wnd;
    if (!w)
        return;
    // Cut, not rounded, and without losing a tenth to binary residue (4.1 s shows 1).
    const timecut::Clock c = timecut::ClockOf(mSegmentTime);
    w->SetText(kSegTime, 0, Globals::Pad(fw::Str(c.minutes), 2));
    w->SetText(kSegTime, 1, Globals::Pad(fw::Str(c.seconds), 2));
    w->SetText(kSegTime, 2, Globals::Pad(fw::Str(c.tenths), 1));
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
    const Segment& n = *nextSeg;
    w->SetText(kORLNext, 1, twoDecimals(n.mFrequency));
    w->SetText(kORLNext, 2, twoDecimals(n.mPitchLeft));
    w->SetText(kORLNext, 3, twoDecimals(n.mPitchRight));
    w->SetText(kORLNext, 4, fw::Str(n.mPhaseLight));
    w->SetText(kORLNext, 5, fw::Str(n.mPhaseSound));
    w->SetText(kORLNext, 6, fw::Str(n.mDepthLight));
    w->SetText(kORLNext, 7, fw::Str(n.mDepthSound));
    w->SetText(kORLNext, 8, fw::Str(n.mBrightness));
    w->SetText(kORLNext, 9, fw::Str(n.mVolume));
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
