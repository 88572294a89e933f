#pragma once
// The whole part of a number as a 32-bit integer, the fraction simply dropped. Unlike
// TruncWhole it rounds no float residue away (60 / (60 / 29.0) gives 28). NaN gives 0, values
// beyond the 32-bit range (infinities included) the nearest limit, so no conversion is
// undefined.
#include <cmath>
#include <limits>

namespace fw {

inline int WholePart32(double v)
{
    if (std::isnan(v))
        return 0;
    if (v >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (v <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return int(std::trunc(v));
}

} // namespace fw
