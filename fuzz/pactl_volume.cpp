// The output of `pactl get-sink-volume`: the output volume window takes the first "NN%" it
// holds, always a whole percent within 0 .. 100, or nothing.
#include "FuzzSupport.h"

#include "helpwindows/AudioVolume.h"

ORVANE_FUZZ_TARGET
{
    const QString text = fuzz::Text(data, size);
    const std::optional<int> v = helpwin::ParseSinkVolume(text);
    if (v)
        FUZZ_CHECK(*v >= 0 && *v <= 100, QStringLiteral("volume %1").arg(*v));
    FUZZ_CHECK(!v || text.contains(QLatin1Char('%')));
    return 0;
}
