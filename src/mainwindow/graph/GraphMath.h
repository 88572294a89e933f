#pragma once
// The Graph page's arithmetic, kept free of controls: zoom steps, scroll bar thumbs, the
// Y grid ticks of a step text, "Set", the edit trace's Y view and the segment lengths that
// moved edit nodes give.
#include <QList>
#include <QString>
#include <optional>

namespace graphview {

// One axis: a view or a data range.
struct Span {
    double lo = 0, hi = 0;
    double Width() const { return hi - lo; }
    bool operator==(const Span&) const = default;
};

enum class Zoom { XOut, XIn, YOut, YIn };

// The view after one zoom step. Zooming in halves the span around its centre; zooming out
// doubles it on X (each edge held to the data range) and widens it by half on Y (free).
Span ZoomStep(Zoom step, Span view, Span data);

// The thumb of the X or Y scroll bar for a view of the data range: the nearest whole number,
// held to 0..100 (0 is the left end on X and the top, the data's upper end, on Y). When the
// view is as wide as the data range no thumb can be computed and current is kept.
int ThumbX(Span view, Span data, int current);
int ThumbY(Span view, Span data, int current);

// The Y grid lines that a step text asks for between lo and hi: the step is the number at
// the start of the text; 0 (or none) gives the two limits, a step that does not fit gives
// none. Nothing (automatic ticks stay) when it would draw more than kMaxGridLines lines.
constexpr int kMaxGridLines = 100;
std::optional<QList<double>> GridTicks(double lo, double hi, const QString& stepText);

// A value with two decimals and no digit before the point for a whole part of 0 (.05).
QString Hundredths(double v);

// What "Set" does with the three Y range fields.
struct SetRequest {
    QString minText, maxText, tickText;
    Span view;     // the graph's Y limits now
    Span data;     // the recorded Y data range
    Span zoom;     // the kept Y zoom window now
    int thumb = 0; // ScrollBarY's value now
};
struct SetResult {
    bool refused = false;      // min is not below max: the message, nothing else
    Span view;                 // the graph's Y limits afterwards
    Span zoom;                 // the kept Y zoom window afterwards
    bool setLimits = false;    // a grid step was given: limits and ticks are laid anew
    bool barEnabled = false;   // ScrollBarY
    int thumb = 0;
};
SetResult ApplySet(const SetRequest& r);
inline const char* kSetRefused = "Minumum value must be less than maximum value.";

// The Y view of the edit trace for its title and the values it plots. recordRange: the
// window's recorded Y data range becomes this view.
struct EditView {
    Span view;
    bool recordRange = true;
};
EditView EditLimits(const QString& title, const QList<double>& values);

// The segment lengths that the edit trace's node times give, for the times the nodes were
// plotted at and the lengths the segments have now: each moved node's shift from its plotted
// time lengthens the segment ending at it and shortens the next one, on today's lengths. A
// segment whose two nodes still stand where they were plotted keeps its length exactly,
// whatever it has become meanwhile; a new length is rounded to hundredths and held to
// 0..600 s; segment 0 keeps its length. Nothing when the node count, the plotted count and
// the segment count differ.
std::optional<QList<double>> LengthsFromNodes(const QList<double>& nodes, const QList<double>& plotted,
                                              const QList<double>& lengths);

} // namespace graphview
