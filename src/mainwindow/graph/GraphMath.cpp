#include "mainwindow/graph/GraphMath.h"

#include "codecs/SegmentValues.h"
#include "framework_base/Text.h"

#include <algorithm>
#include <cmath>

namespace graphview {

Span ZoomStep(Zoom step, Span view, Span data)
{
    const double w = view.Width();
    switch (step) {
    case Zoom::XOut:
        return {std::max(data.lo, view.lo - w / 2), std::min(data.hi, view.hi + w / 2)};
    case Zoom::XIn:
    case Zoom::YIn:
        return {view.lo + w / 4, view.hi - w / 4};
    case Zoom::YOut:
        return {view.lo - w / 4, view.hi + w / 4};
    }
    return view;
}

namespace {

// (view.lo - data.lo) / step with step = (data span - view span) / 100; nothing when the step
// is 0 or the result is no finite number.
std::optional<double> RawThumb(Span view, Span data)
{
    const double step = (data.Width() - view.Width()) / 100;
    if (step == 0 || !std::isfinite(step))
        return std::nullopt;
    const double v = (view.lo - data.lo) / step;
    if (!std::isfinite(v))
        return std::nullopt;
    return v;
}

int Held(double v) { return int(std::clamp(std::round(v), 0.0, 100.0)); }

} // namespace

int ThumbX(Span view, Span data, int current)
{
    const auto v = RawThumb(view, data);
    return v ? Held(*v) : current;
}

int ThumbY(Span view, Span data, int current)
{
    const auto v = RawThumb(view, data);
    return v ? Held(100 - *v) : current;
}

std::optional<QList<double>> GridTicks(double lo, double hi, const QString& stepText)
{
    double step = fw::Val(stepText);
    if (!std::isfinite(step))
        step = 0;
    if (step == 0)
        return QList<double>{lo, hi};
    const double n = std::floor((hi - lo) / step);
    if (!std::isfinite(n))
        return std::nullopt;
    if (n < 0)
        return QList<double>{};
    if (n + 1 > kMaxGridLines)
        return std::nullopt;
    QList<double> out;
    for (int i = 0; i <= int(n); ++i)
        out.append(lo + i * step);
    return out;
}

QString Hundredths(double v) { return fw::Format(v, QStringLiteral("#.00")); }

SetResult ApplySet(const SetRequest& r)
{
    SetResult out;
    out.view = r.view;
    out.zoom = r.zoom;
    out.thumb = r.thumb;
    const double max = fw::Val(r.maxText);
    const double min = fw::Val(r.minText);
    if (!(min < max)) {
        out.refused = true;
        out.barEnabled = false;
        return out;
    }
    if (!r.minText.isEmpty()) {
        out.view.lo = min;
        out.zoom.lo = min;
    }
    if (!r.maxText.isEmpty()) {
        out.view.hi = max;
        out.zoom.hi = max;
    }
    if (!r.tickText.isEmpty()) {
        out.setLimits = true;
        out.view = out.zoom;
    }
    out.barEnabled = !(r.data == out.zoom);
    if (out.barEnabled)
        out.thumb = ThumbY(out.view, r.data, r.thumb);
    return out;
}

EditView EditLimits(const QString& title, const QList<double>& values)
{
    static const QStringList percent = {
        QStringLiteral("Brightness"), QStringLiteral("Light Depth"), QStringLiteral("Light Phase"),
        QStringLiteral("Sound Depth"), QStringLiteral("Sound Phase"), QStringLiteral("Volume")};
    if (percent.contains(title))
        return {{0, SegmentLimits::kMaxPercent}, true};
    // The pitch view shows the usual tones, up to 600 Hz (below the pitch limit).
    constexpr double kPitchViewTop = 600;
    if (title == QLatin1String("Pitch Left") || title == QLatin1String("Pitch Right"))
        return {{0, kPitchViewTop}, true};
    // The frequency view follows the frequencies plotted.
    double m = 0, M = 0;
    if (!values.isEmpty()) {
        m = *std::min_element(values.begin(), values.end());
        M = *std::max_element(values.begin(), values.end());
    }
    constexpr double kTop = SegmentLimits::kMaxFrequency;
    if (!(M <= kTop && 0 <= m && m <= kTop))
        return {{0, kTop}, true};
    const double lo = m - 3 > 0 ? std::floor(m - 3) : m;
    const double tenAbove = std::floor(m - 3 + 10);
    double hi;
    if (M < tenAbove)
        hi = tenAbove;
    else if (std::ceil(M + 3) < kTop)
        hi = std::ceil(M + 3);
    else
        hi = M;
    // The ten-hertz span never reaches above the frequency ceiling.
    return {{lo, std::min(hi, kTop)}, false};
}

std::optional<QList<double>> LengthsFromNodes(const QList<double>& nodes, const QList<double>& plotted,
                                              const QList<double>& lengths)
{
    if (nodes.size() != lengths.size() || plotted.size() != lengths.size() || lengths.isEmpty())
        return std::nullopt;
    // What a drag did is the shift of its node from where it was plotted: segment i ends at
    // node i, so it grows by node i's shift and shrinks by node i-1's. The shifts go onto the
    // lengths the segments have now, so a length typed since the plot is kept, moved by the
    // drag alone; a segment whose two nodes did not move keeps its length exactly.
    auto shift = [&](int i) { return nodes[i] - plotted[i]; };
    QList<double> out = lengths;
    for (int i = 1; i < nodes.size(); ++i) {
        if (nodes[i] == plotted[i] && nodes[i - 1] == plotted[i - 1])
            continue;
        const double len = std::round((lengths[i] + shift(i) - shift(i - 1)) * 100) / 100;
        if (std::isfinite(len))
            out[i] = std::clamp(len, 0.0, SegmentLimits::kMaxTime);
    }
    return out;
}

} // namespace graphview
