#pragma once
// The arithmetic of the Graph page's editing events, kept free of controls: the view that a
// scroll bar value shows, a dragged node's value and time, and the node tooltip's text.
#include "codecs/SegmentValues.h"
#include "mainwindow/graph/GraphMath.h"
#include "mainwindow/graph/GraphParams.h"

#include <QString>
#include <optional>

namespace graphview {

// The view of the same width moved across the data range by a scroll bar value (0..100).
// On X, 0 shows the start of the data; on Y, 0 (the bar's top) shows the top of the data
// and barMax its bottom. A view as wide as the data range stays at the range's start.
Span ScrollViewX(Span data, Span view, int value);
Span ScrollViewY(Span data, Span view, int value, int barMax);

// A node dragged to a pointer value: nodeY is where the node is drawn (0 below the zero
// line, the axis top above it), value what the segment gets: tenths with Alt, hundredths
// with Control (the rest dropped), else the nearest whole number.
struct DraggedValue {
    double nodeY = 0;
    double value = 0;
};
DraggedValue DragValue(double pointerValue, double axisTop, bool alt, bool control);

// The time a node moved to the pointer's time takes between its neighbours' present times
// prev and next: the pointer time rounded up to a whole second, at least a second after prev
// and before next, and no further than kMaxSegmentSeconds from either, so that both
// segments meeting at the node stay within 0..600 s. Nothing when no time fits.
constexpr double kMaxSegmentSeconds = SegmentLimits::kMaxTime;
std::optional<double> MoveNodeTime(double pointerTime, double prev, double next);

// The node tooltip of a parameter's node: "Segment: 3 Frequency: 10.5hz" (Light Depth's
// prefix has no colon). The fallback when no parameter is known: "3/12.500/40.000".
QString NodeText(const Param& p, int segmentNumber, double value);
QString FallbackNodeText(int segmentNumber, double x, double y);

} // namespace graphview
