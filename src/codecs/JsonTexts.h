#pragma once
// The two copyable texts of the JSON export: the segment frequencies as a compact JSON array
// of strings and the running segment end times as a comma list.
#include "codecs/SegmentValues.h"

namespace jsonexport {

// A whole value without a point, otherwise rounded to one decimal ("7.8", "0.5").
QString NumberText(double v);
QString FrequencyArray(const QList<SegValues>& segs);
QString RunningTimes(const QList<SegValues>& segs);

} // namespace jsonexport
