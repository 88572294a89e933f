#pragma once
// The values of a segment read from a value line, as the file readers make it, and the
// limits every segment keeps.
#include "formats/SessionValues.h"
#include "codecs/OrnFormat.h"
#include "model/Segment.h"

#include <cmath>

namespace fuzz {

using sessionfiles::ValuesOf;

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

// The values as a value line, for a failure's message.
inline QString LineOf(const SegValues& v) { return orn::SegmentLine(v); }

} // namespace fuzz
