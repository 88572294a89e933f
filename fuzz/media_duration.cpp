// What mediainfo prints for a music file's length ("--Inform=General;%Duration%"): the reader
// takes a finite, non-negative number of milliseconds or nothing, and the lengths it gives
// always format into the browser's columns.
#include "FuzzSupport.h"

#include "browser/BrowserFiles.h"

#include <cmath>

ORVANE_FUZZ_TARGET
{
    const QString text = QString::fromUtf8(fuzz::Bytes(data, size));
    const std::optional<double> seconds = browserfiles::ParseDurationMs(text);
    if (seconds) {
        FUZZ_CHECK(std::isfinite(*seconds) && *seconds >= 0, text);
        const QString row = browserfiles::RowLength(*seconds);
        const QString total = browserfiles::TotalLength(*seconds);
        FUZZ_CHECK(row.size() >= 5 && total.size() >= 8, row + QLatin1Char(' ') + total);
    }
    return 0;
}
