#pragma once
// A segment read from a value line, as the file readers make it, and its values.
#include "model/Segment.h"

namespace fuzz {

inline SegValues ValuesOf(const Segment& s)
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

// Whether every value is a finite number within the limits a segment keeps (times are only
// held to be at least 0: the session splits long ones afterwards).
inline bool WithinLimits(const SegValues& v)
{
    const double levels[] = {v.PhaseSound, v.PhaseLight, v.DepthSound, v.DepthLight, v.Volume,
                             v.Brightness};
    auto in = [](double x, double max) { return std::isfinite(x) && x >= 0 && x <= max; };
    for (double l : levels)
        if (!in(l, SegmentLimits::kMaxPercent)) return false;
    return std::isfinite(v.SegmentTime) && v.SegmentTime >= 0
           && in(v.Frequency, SegmentLimits::kMaxFrequency)
           && in(v.PitchLeft, SegmentLimits::kMaxPitch) && in(v.PitchRight, SegmentLimits::kMaxPitch);
}

} // namespace fuzz
