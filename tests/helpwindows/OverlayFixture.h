#pragma once
// Overlays that draw into a recording context and measure with fixed metrics: a space is 4
// units wide, every other character 2, and a line is 15 high whatever the font.
#include "helpwindows/EasyOverlayWindow.h"

#include <QStringList>
#include <memory>

namespace overlaytest {

class FixedMetrics : public helpwin::OverlayTextMetrics {
public:
    double StringWidth(const QString& text, const QString&, double) const override
    {
        double w = 0;
        for (QChar c : text)
            w += c == QLatin1Char(' ') ? 4 : 2;
        return w;
    }
    int TextHeight(const QString&, double) const override { return 15; }
};

// A back end whose contexts all write into one log.
inline helpwin::OverlayBackEnd Recording(const std::shared_ptr<QStringList>& log)
{
    return helpwin::OverlayBackEnd{
        [log](int, int) -> std::unique_ptr<helpwin::OverlayContext> {
            return std::make_unique<helpwin::RecordingOverlayContext>(log);
        },
        std::make_shared<FixedMetrics>()};
}

// A word of n units (n even).
inline QString Word(int units, char c = 'a')
{
    return QString(units / 2, QLatin1Char(c));
}

// The lines of a log from the first one that starts with `op`, `count` lines long.
inline QStringList From(const QStringList& log, const QString& op, int count)
{
    for (int i = 0; i < log.size(); ++i)
        if (log[i].startsWith(op))
            return log.mid(i, count);
    return {};
}

} // namespace overlaytest
