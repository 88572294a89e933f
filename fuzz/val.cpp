// The number reader every text field and file value goes through: always a finite number,
// and a number it writes reads back to itself.
#include "FuzzSupport.h"

#include "framework_base/Text.h"

#include <cmath>

ORVANE_FUZZ_TARGET
{
    const QString text = fuzz::Text(data, size);
    const double v = fw::Val(text);
    FUZZ_CHECK(std::isfinite(v), text);
    fw::IsNumeric(text);
    const QString written = fw::Str(v);
    FUZZ_CHECK(fw::Val(written) == v || std::fabs(fw::Val(written) - v) <= std::fabs(v) * 1e-6,
               text + " read as " + written);
    return 0;
}
