// What mediainfo prints for a music file's length ("--Inform=General;%Duration%") as the song
// player and the Set Length to Music command read it: 0 or a finite length above 0, taken from
// the first line only.
#include "FuzzSupport.h"

#include "mainwindow/player/PlayerServices.h"

#include <cmath>

ORVANE_FUZZ_TARGET
{
    const QString text = fuzz::Text(data, size);
    const double seconds = player::MediaInfoSeconds(text);
    FUZZ_CHECK(std::isfinite(seconds) && seconds >= 0, QString::number(seconds));
    // Whatever follows the first line changes nothing.
    const qsizetype end = text.indexOf(QLatin1Char('\n'));
    if (end >= 0 && end < 200 && !text.left(end).trimmed().isEmpty())
        FUZZ_CHECK(player::MediaInfoSeconds(text.left(end)) == seconds, text);
    return 0;
}
