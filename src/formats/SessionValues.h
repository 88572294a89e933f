#pragma once
// Between the session's segments and the plain values the codecs work on.
#include "codecs/SegmentValues.h"
#include "model/Session.h"

#include <vector>

namespace sessionfiles {

SegValues ValuesOf(const Segment& s);
QList<SegValues> ValuesOf(const Session& s);
void Apply(Segment& seg, const SegValues& v);

// Reads the records of a basic session image into new segments made by `maker` (so a
// detached session stays quiet). False after the reader's message; `out` is then empty.
// Values beyond the segment limits are brought within them; `held` (when given) is raised by
// the number of values so moved.
bool ReadOrl(const Session& maker, const QByteArray& bytes, std::vector<SegmentPtr>& out,
             int* held = nullptr);
// Reads the segment lines of an internal session text (line ends already the platform's).
// False after "Problem with session structure."; `out` keeps the segments read before.
// Values are held within the limits as ReadOrl holds them.
bool ReadOrnText(const Session& maker, const QString& text, std::vector<SegmentPtr>& out,
                 int* held = nullptr);

} // namespace sessionfiles
