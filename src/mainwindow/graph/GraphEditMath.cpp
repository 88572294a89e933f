/*
 * Turns scroll bar values and pointer positions into axis views, node values, node times and
 * tooltip text. The functions keep no state and change no argument, so the caller has to apply
 * what they return.
 */
#include "mainwindow/graph/GraphEditMath.h"

#include "framework_base/Text.h"

#include <algorithm>
#include <cmath>

namespace graphview {

Span ScrollViewX(Span data, Span view, int value)
{
    const double span = view.Width();
    // One bar unit is a hundredth of the data outside the view: data 0..200 with a view 50 wide
    // steps by 1.5, so value 100 shows 150..200.
    const double step = (data.Width() - span) / 100.0;
    const double lo = data.lo + step * value;
    return {lo, lo + span};
}

Span ScrollViewY(Span data, Span view, int value, int barMax)
{
    const double span = view.Width();
    const double step = (data.Width() - span) / 100.0;
    const double lo = data.lo + step * (barMax - value);
    return {lo, lo + span};
}

DraggedValue DragValue(double pointerValue, double axisTop, bool alt, bool control)
{
    DraggedValue out;
    // NaN fails this comparison and so becomes 0 as well.
    out.nodeY = pointerValue > 0 ? pointerValue : 0;
    double v = out.nodeY;
    if (out.nodeY > axisTop) {
        out.nodeY = axisTop;
        v = axisTop;
    }
    if (alt)
        out.value = fw::TruncDecimals(v, 1);
    else if (control)
        out.value = fw::TruncDecimals(v, 2);
    else
        out.value = fw::Round(v);
    // A negative axisTop gets past the first clamp, so value is reset here while nodeY keeps it.
    if (!std::isfinite(out.value) || out.value < 0)
        out.value = 0;
    return out;
}

std::optional<double> MoveNodeTime(double pointerTime, double prev, double next)
{
    if (!std::isfinite(pointerTime) || !std::isfinite(prev) || !std::isfinite(next))
        return std::nullopt;
    // With prev 10 and next 700 the node may stand from 100 to 610.
    const double lo = std::max(prev + 1, next - kMaxSegmentSeconds);
    const double hi = std::min(next - 1, prev + kMaxSegmentSeconds);
    // Neighbours at 10 and 11.5 give lo 11 and hi 10.5; std::clamp is undefined for such bounds.
    if (lo > hi)
        return std::nullopt;
    return std::clamp(std::ceil(pointerTime), lo, hi);
}

QString NodeText(const Param& p, int segmentNumber, double value)
{
    const bool hz = p.code == 0 || p.code == 1 || p.code == 8;
    const QString prefix = p.code == 4 ? QStringLiteral("Segment ") : QStringLiteral("Segment: ");
    return prefix + QString::number(segmentNumber) + QLatin1Char(' ') + NameOf(p) + QStringLiteral(": ")
        + fw::Str(value) + (hz ? QStringLiteral("hz") : QStringLiteral("%"));
}

QString FallbackNodeText(int segmentNumber, double x, double y)
{
    return QString::number(segmentNumber) + QLatin1Char('/') + fw::Format(x, QStringLiteral("0.000"))
        + QLatin1Char('/') + fw::Format(y, QStringLiteral("0.000"));
}

} // namespace graphview
