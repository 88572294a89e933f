// The basic session file reader: any bytes either read as records or give the reader's
// message; the segments it makes, written back by the writer, read back to the same values.
#include "FuzzSupport.h"
#include "SegmentSupport.h"

#include "codecs/OrlFormat.h"

ORVANE_FUZZ_TARGET
{
    const orl::ReadResult r = orl::Decode(fuzz::Bytes(data, size));
    if (!r.ok) {
        FUZZ_CHECK(!r.error.isEmpty());
        return 0;
    }
    FUZZ_CHECK(r.segs.size() <= SegmentLimits::kMaxSegments);
    QList<SegValues> segs;
    double total = 0;
    for (const SegValues& read : r.segs) {
        Segment s(read, false);   // as the open flow makes its segments
        const SegValues v = fuzz::ValuesOf(s);
        FUZZ_CHECK(fuzz::WithinLimits(v), fuzz::LineOf(read));
        total += v.SegmentTime;
        segs << v;
    }
    if (!orl::CheckForSave(segs).isEmpty())
        return 0;   // a time over 600 s: the session splits it before it can be saved
    const QByteArray image = orl::Encode(segs, total);
    FUZZ_CHECK(image.size() == orl::ImageSize(int(segs.size())));
    const orl::ReadResult again = orl::Decode(image);
    FUZZ_CHECK(again.ok, again.error);
    FUZZ_CHECK(again.segs.size() == segs.size());
    for (int i = 0; i < segs.size(); ++i) {
        Segment s(again.segs[i], false);
        const SegValues v = fuzz::ValuesOf(s), w = segs[i];
        // The first record stores no time; the rest must come back as they were written.
        FUZZ_CHECK((i == 0 || v.SegmentTime == w.SegmentTime) && v.Frequency == w.Frequency
                       && v.PitchLeft == w.PitchLeft && v.PitchRight == w.PitchRight
                       && v.PhaseSound == w.PhaseSound && v.PhaseLight == w.PhaseLight
                       && v.DepthSound == w.DepthSound && v.DepthLight == w.DepthLight
                       && v.Volume == w.Volume && v.Brightness == w.Brightness,
                   fuzz::LineOf(r.segs[i]) + "  became  " + fuzz::LineOf(again.segs[i]));
    }
    return 0;
}
