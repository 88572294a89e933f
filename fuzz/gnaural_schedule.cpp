// The Gnaural schedule import: the document, its usable voices and each voice's segments.
// Whatever the file, a converted voice holds only values within the editor's limits, the two
// tones as far apart as the beat.
#include "FuzzSupport.h"

#include "codecs/GnauralSchedule.h"

#include <cmath>

ORVANE_FUZZ_TARGET
{
    const Reading<gnaural::Schedule> s = gnaural::Parse(fuzz::Text(data, size));
    if (!s.ok()) {
        FUZZ_CHECK(!s.error().isEmpty());
        return 0;
    }
    for (const gnaural::Voice& v : s->voices) {
        FUZZ_CHECK(!v.label.isEmpty());
        const Reading<gnaural::Conversion> c = gnaural::ToSegments(v);
        if (!c.ok()) {
            FUZZ_CHECK(!c.error().isEmpty());
            continue;
        }
        FUZZ_CHECK(c->segs.size() == v.entries.size());
        for (const SegValues& seg : c->segs) {
            FUZZ_CHECK(std::isfinite(seg.SegmentTime) && seg.SegmentTime >= 0);
            FUZZ_CHECK(seg.Frequency >= 0 && seg.Frequency <= SegmentLimits::kMaxFrequency);
            FUZZ_CHECK(seg.PitchRight >= 0 && seg.PitchLeft <= SegmentLimits::kMaxPitch);
            FUZZ_CHECK(std::fabs(seg.PitchLeft - seg.PitchRight - seg.Frequency) <= 1e-9 * SegmentLimits::kMaxPitch);
            FUZZ_CHECK(seg.Volume > 0 && seg.Volume <= SegmentLimits::kMaxPercent);
        }
    }
    return 0;
}
