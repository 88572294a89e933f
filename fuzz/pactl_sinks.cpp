// The sink lists of pactl (`pactl list short sinks` and `pactl list sinks`): the device's sink
// is taken from them and handed to `pactl set-default-sink` as one argument, so whatever is
// found must be a name that names the device and cannot pass for an option.
#include "FuzzSupport.h"

#include "shell/Resources.h"

namespace {

void CheckSink(const QString& sink, const QString& text)
{
    if (sink.isEmpty())
        return;
    FUZZ_CHECK(!sink.startsWith(QLatin1Char('-')), sink);
    FUZZ_CHECK(sink.size() <= 512, QString::number(sink.size()));
    for (const QChar c : sink)
        FUZZ_CHECK(!c.isSpace() && c.category() != QChar::Other_Control, sink);
    FUZZ_CHECK(text.left(Resources::kSinkListLimit).contains(sink), sink);
}

} // namespace

ORVANE_FUZZ_TARGET
{
    const QString text = fuzz::Text(data, size);
    const QString fromShort = Resources::DeviceSinkFrom(text);
    CheckSink(fromShort, text);
    FUZZ_CHECK(fromShort.isEmpty() || fromShort.contains(QLatin1String("orvane"), Qt::CaseInsensitive), fromShort);
    CheckSink(Resources::DeviceSinkFromLong(text), text);
    return 0;
}
