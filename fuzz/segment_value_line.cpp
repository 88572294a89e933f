// One segment value line, as a file or the clipboard gives it: read onto the defaults and onto
// zeros, it either throws the short-line error or leaves every value within the limits.
#include "FuzzSupport.h"
#include "SegmentSupport.h"

#include <exception>

ORVANE_FUZZ_TARGET
{
    const QString line = fuzz::Text(data, size);
    for (bool noDefaults : {false, true}) {
        try {
            Segment s(noDefaults, QString(), false);
            s.ReadValueLine(line);
            FUZZ_CHECK(fuzz::WithinLimits(fuzz::ValuesOf(s)), line);
        } catch (const std::exception&) {
        }
    }
    return 0;
}
