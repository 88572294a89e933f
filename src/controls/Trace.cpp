/*
 * Draws a series of x and y values as a line, markers and stems inside a Graph's limits, and tells
 * whether a pixel position hits it. Style texts are read once, at construction, into plain number
 * codes and a colour that the drawing and hit tests share. Draw sets the pen first, because
 * DrawLine, DrawMarker and DrawStem take its width from the Graphics object, then maps each point
 * through the Graph and clips line segments with FindEdgePoint. Contains repeats the pixel mapping
 * but draws nothing. The Graph is held weakly, so both lock it again on each call.
 */
#include "controls/Trace.h"

#include "framework_base/Exceptions.h"
#include "framework_base/Text.h"
#include "framework_ui/Graphics.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace {

// Pen colour that replaces LineColor while the trace is selected.
const QColor kHighlight(0x9F, 0xCF, 0xFF);

// The tokens of a style text, each trimmed; empty tokens match nothing.
QStringList styleTokens(const QString& style)
{
    QStringList out;
    for (const QString& t : fw::Split(style, QStringLiteral(" ")))
        out.append(fw::Trim(t));
    return out;
}

bool same(const QString& token, const char* word)
{
    return !token.isEmpty() && token.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

// Converting an out-of-range or undefined double to int is undefined behaviour in C++, so such
// values are caught before the cast.
int saturatedInt(double v)
{
    if (!(v == v))
        return 0;
    if (v >= 2147483647.0)
        return std::numeric_limits<int>::max();
    if (v <= -2147483648.0)
        return std::numeric_limits<int>::min();
    return int(v);
}

bool between(double v, double a, double b)
{
    return std::min(a, b) <= v && v <= std::max(a, b);
}

} // namespace

// Each getter scans the whole style text for its own kind of token, so the order between kinds is
// free: "r -- o 2" gives red, line style 3, marker 1 and width 2. The array lengths are not
// compared here but in RequireGraph, when the points are used.
Trace::Trace(Graph* graph, const QVector<double>& xs, const QVector<double>& ys, const QString& style)
{
    if (graph)
        mGraph = graph->WeakSelf();
    // Copies, so later changes to the caller's arrays never reach the trace.
    x = QVector<double>(xs.cbegin(), xs.cend());
    y = QVector<double>(ys.cbegin(), ys.cend());
    LineStyle = GetLineStyle(style);
    MarkerStyle = GetMarkerStyle(style);
    LineWidth = GetLineWidth(style);
    LineColor = GetColor(style);
}

// Starts without points, so Draw and Contains return early until x is filled; the codes mean a
// solid black line, one pixel wide, without markers.
Trace::Trace(Graph* graph)
{
    if (graph)
        mGraph = graph->WeakSelf();
    LineStyle = 0;
    LineWidth = 1;
    LineColor = QColor(0, 0, 0);
    MarkerStyle = 8;
}

Trace::~Trace() = default;

// ---------------------------------------------------------------- style texts

int Trace::GetLineStyle(const QString& style)
{
    // The first token that matches wins, so "-- :" gives 3. Tokens are compared whole, which keeps
    // "-." from also counting as the "." marker.
    for (const QString& t : styleTokens(style)) {
        if (same(t, "-") || same(t, "solid"))
            return 0;
        if (same(t, ":") || same(t, "dotted"))
            return 1;
        if (same(t, "-.") || same(t, "dashdot"))
            return 2;
        if (same(t, "--") || same(t, "dashed"))
            return 3;
        if (same(t, "n") || same(t, "none"))
            return 4;
    }
    return 0;
}

int Trace::GetMarkerStyle(const QString& style)
{
    for (const QString& t : styleTokens(style)) {
        if (same(t, ".") || same(t, "point"))
            return 0;
        if (same(t, "o") || same(t, "circle"))
            return 1;
        if (same(t, "x"))
            return 2;
        if (same(t, "+") || same(t, "plus"))
            return 3;
        if (same(t, "*") || same(t, "star"))
            return 4;
        if (same(t, "s") || same(t, "square"))
            return 5;
        if (same(t, "d") || same(t, "diamond"))
            return 6;
        if (same(t, "t") || same(t, "triangle"))
            return 7;
    }
    // 8 stands for no marker. No token selects it; it is what remains when none matches.
    return 8;
}

int Trace::GetLineWidth(const QString& style)
{
    for (const QString& t : styleTokens(style)) {
        // Zero, negative and undefined numbers fail the test below and the scan goes on. A
        // fraction is cut, so 2.7 gives 2, while 0.5 is cut to 0 and raised to 1.
        const double v = fw::Val(t);
        // A width below one pixel would give no pen at all; it draws as the thinnest line.
        if (v > 0)
            return std::max(1, saturatedInt(v));
    }
    return 1;
}

QColor Trace::GetColor(const QString& style)
{
    for (const QString& t : styleTokens(style)) {
        if (same(t, "b") || same(t, "blue"))
            return QColor(0x00, 0x00, 0xFF);
        if (same(t, "g") || same(t, "green"))
            return QColor(0x00, 0xCC, 0x00);
        if (same(t, "r") || same(t, "red"))
            return QColor(0xFF, 0x00, 0x00);
        if (same(t, "c") || same(t, "cyan"))
            return QColor(0x00, 0xCC, 0xCC);
        if (same(t, "m") || same(t, "magenta"))
            return QColor(0xFF, 0x00, 0xFF);
        if (same(t, "y") || same(t, "yellow"))
            return QColor(0xDD, 0xDD, 0x00);
    }
    return QColor(0, 0, 0);
}

// ---------------------------------------------------------------- drawing

std::shared_ptr<Graph> Trace::RequireGraph() const
{
    auto g = mGraph.lock();
    if (!g)
        throw fw::NilObjectException(QStringLiteral("The trace has no plot area"));
    // Points are read by the index of x, so a shorter y would be read past its end. Surplus y
    // values are allowed and ignored.
    if (y.size() < x.size())
        throw fw::OutOfBoundsException(
            QStringLiteral("The trace has %1 x values but only %2 y values").arg(x.size()).arg(y.size()));
    return g;
}

void Trace::Draw(fw::Graphics* g)
{
    if (!g || !Visible)
        return;
    if (MarkerStyle == 8 && LineStyle == 4)
        return;
    if (Selected) {
        g->ForeColor = kHighlight;
        g->PenWidth = g->PenHeight = LineWidth + 2;
    } else {
        g->ForeColor = LineColor;
        g->PenWidth = g->PenHeight = LineWidth;
    }
    // Tested before RequireGraph, so an empty trace without a plot area draws nothing instead of
    // throwing.
    if (x.isEmpty())
        return;
    const auto gr = RequireGraph();
    const double minX = gr->MinX(), maxX = gr->MaxX(), minY = gr->MinY(), maxY = gr->MaxY();
    auto inside = [&](double a, double b) { return minX <= a && a <= maxX && minY <= b && b <= maxY; };

    for (qsizetype i = 0; i < x.size(); ++i) {
        const double x1 = x[i], y1 = y[i];
        const int px1 = gr->Value2PixelX(x1), py1 = gr->Value2PixelY(y1);
        double x0 = 0, y0 = 0;
        if (i > 0) {
            x0 = x[i - 1];
            y0 = y[i - 1];
            // A point on the same pixel as its predecessor adds nothing visible. The line stays
            // joined, because the next segment starts from the last point of such a run, which
            // shares that pixel.
            if (gr->Value2PixelX(x0) == px1 && gr->Value2PixelY(y0) == py1)
                continue;
        }
        if (MarkerStyle != 8 && inside(x1, y1))
            DrawMarker(g, px1, py1);

        if (Stem && minX <= x1 && x1 <= maxX) {
            // With 0 and the value both beyond the same limit, no part of the stem is in the box.
            // Otherwise both ends are held to the limits: for limits 2 to 10 and a value of 15,
            // the stem runs from 2 to 10.
            const bool under = 0 < minY && y1 < minY, over = 0 > maxY && y1 > maxY;
            if (!under && !over) {
                auto hold = [&](double v) { return v < minY ? minY : (v > maxY ? maxY : v); };
                DrawStem(g, gr->Value2PixelX(x1), gr->Value2PixelY(hold(0)), gr->Value2PixelY(hold(y1)));
            }
        }

        if (i > 0 && LineStyle != 4) {
            double ax = x0, ay = y0, bx = x1, by = y1;
            // Both ends beyond the same side cannot cross the box. A slanted segment that passes
            // outside a corner gets through here and is turned down by FindEdgePoint.
            if ((ax < minX && bx < minX) || (ax > maxX && bx > maxX) || (ay < minY && by < minY)
                || (ay > maxY && by > maxY))
                continue;
            double ex = 0, ey = 0;
            if (!inside(ax, ay)) {
                if (!FindEdgePoint(ax, ay, bx, by, ex, ey))
                    continue;
                ax = ex;
                ay = ey;
            }
            if (!inside(bx, by)) {
                // Clip from the outside end, so the pattern starts at the box edge.
                std::swap(ax, bx);
                std::swap(ay, by);
                if (!FindEdgePoint(ax, ay, bx, by, ex, ey))
                    continue;
                ax = ex;
                ay = ey;
            }
            DrawLine(g, gr->Value2PixelX(ax), gr->Value2PixelY(ay), gr->Value2PixelX(bx),
                     gr->Value2PixelY(by));
        }
    }
}

// Finds where the segment enters the box, going from its first end, which is therefore the one the
// caller passes as outside. With limits 0 to 10 on both axes, (-2, 14) to (8, 4) meets x = 0 at y
// = 12, above the box, so the top edge is tried and gives (2, 10). On false the two outputs are
// left untouched.
bool Trace::FindEdgePoint(double x0, double y0, double x1, double y1, double& exOut, double& eyOut) const
{
    const auto gr = mGraph.lock();
    if (!gr)
        throw fw::NilObjectException(QStringLiteral("The trace has no plot area"));
    const double minX = gr->MinX(), maxX = gr->MaxX(), minY = gr->MinY(), maxY = gr->MaxY();
    // A vertical segment has no slope and a horizontal one no x for a given y: both are
    // handled without dividing by zero.
    const bool vertical = x1 == x0;
    const double m = vertical ? 0.0 : (y1 - y0) / (x1 - x0);
    const double c = y0 - x0 * m;
    double ex, ey;

    // Answers false for a horizontal line, which has no single x for a given y.
    auto xAtY = [&](double yy, double& out) {
        if (vertical) {
            out = x0;
            return true;
        }
        if (m == 0)
            return false;
        out = (yy - c) / m;
        return true;
    };

    if (x0 < minX || x0 > maxX) {
        if (vertical)
            return false;
        ex = x0 < minX ? minX : maxX;
        ey = c + ex * m;
        if (ey < minY || ey > maxY) {
            ey = ey < minY ? minY : maxY;
            if (!xAtY(ey, ex) || !(minX <= ex && ex <= maxX))
                return false;
        }
    } else if (y0 < minY || y0 > maxY) {
        ey = y0 < minY ? minY : maxY;
        if (!xAtY(ey, ex))
            return false;
        if (ex < minX || ex > maxX) {
            ex = ex < minX ? minX : maxX;
            ey = c + ex * m;
            if (!(minY <= ey && ey <= maxY))
                return false;
        }
    } else {
        ex = x0;
        ey = y0;
    }
    // The crossing was computed on the endless line, so it must also lie within the segment: (-4,
    // 5) to (-1, 5) would otherwise be given the point (0, 5).
    if (!between(ex, x0, x1) || !between(ey, y0, y1))
        return false;
    exOut = ex;
    eyOut = ey;
    return true;
}

void Trace::DrawLine(fw::Graphics* g, int x1, int y1, int x2, int y2)
{
    if (!g)
        return;
    // Half the pen width, rounded down, so a pen of 3 moves the line one pixel up and left.
    const int h = g->PenWidth / 2;
    x1 -= h;
    y1 -= h;
    x2 -= h;
    y2 -= h;
    if (LineStyle == 0) {
        g->DrawLine(x1, y1, x2, y2);
        return;
    }
    if (LineStyle < 1 || LineStyle > 3)
        return;

    struct Piece { double a, b; };
    // The period follows LineWidth, not the pen, so selecting a trace does not stretch its
    // pattern. It is 64 bits wide so that adding to a very large width cannot overflow.
    qint64 period;
    QList<Piece> pieces;
    switch (LineStyle) {
    case 1: period = qint64(LineWidth) + 6; pieces = {{0, 2}}; break;
    case 2: period = qint64(LineWidth) + 18; pieces = {{0, 8}, {12, 14}}; break;
    default: period = qint64(LineWidth) + 16; pieces = {{0, 8}}; break;
    }
    // A period under one pixel would never advance along the line.
    const double P = double(std::max<qint64>(1, period));
    const double dx = double(x2) - x1, dy = double(y2) - y1;
    const double len = std::sqrt(dx * dx + dy * dy);
    // A line no longer than one period is drawn solid. As P is at least 1, this also keeps a zero
    // length from reaching the division in at().
    if (len <= P) {
        g->DrawLine(x1, y1, x2, y2);
        return;
    }
    // A dashed line of width 2 has period 18; over 100 pixels that is 5.56, rounded to 6 dashes,
    // the last from 90 to 98.
    const qint64 count = qint64(fw::Round(len / P));
    auto at = [&](double t, int& px, int& py) {
        px = int(fw::Round(x1 + t / len * dx));
        py = int(fw::Round(y1 + t / len * dy));
    };
    for (qint64 j = 0; j < count; ++j) {
        for (const Piece& p : pieces) {
            int ax, ay, bx, by;
            at(j * P + p.a, ax, ay);
            at(j * P + p.b, bx, by);
            g->DrawLine(ax, ay, bx, by);
        }
    }
}

void Trace::DrawMarker(fw::Graphics* g, int x, int y)
{
    if (!g)
        return;
    const int s = MarkerSize, hs = s / 2;
    const bool lines = MarkerStyle >= 2 && MarkerStyle <= 4;
    const bool outlined = MarkerStyle >= 5 && MarkerStyle <= 7 && !MarkerSolid;
    // Markers made of lines and hollow polygons get the same half-pen shift as DrawLine; the dot,
    // the circle and the solid shapes do not.
    if (lines || outlined) {
        x -= g->PenWidth / 2;
        y -= g->PenWidth / 2;
    }
    auto polygon = [&](const QList<int>& pts) {
        if (MarkerSolid)
            g->FillPolygon(pts);
        else
            g->DrawPolygon(pts);
    };
    switch (MarkerStyle) {
    case 0:
        g->FillOval(x - 1, y - 1, 3, 3);
        break;
    case 1:
        if (MarkerSolid)
            g->FillOval(x - hs, y - hs, s, s);
        else
            g->DrawOval(x - hs, y - hs, s, s);
        break;
    case 2:
    case 4:
        g->DrawLine(x - hs, y - hs, x + hs, y + hs);
        g->DrawLine(x - hs, y + hs, x + hs, y - hs);
        if (MarkerStyle == 2)
            break;
        // The star is the diagonal cross plus the upright one, so style 4 goes on into the plus.
        [[fallthrough]];
    case 3:
        g->DrawLine(x, y - hs, x, y + hs);
        g->DrawLine(x - hs, y, x + hs, y);
        break;
    case 5:
        polygon({x - hs, y - hs, x - hs, y + hs, x + hs, y + hs, x + hs, y - hs});
        break;
    case 6:
        polygon({x, y + hs, x + hs, y, x, y - hs, x - hs, y});
        break;
    case 7:
        // Two thirds of the height lie above the point, which puts the triangle's centroid there:
        // size 9 reaches 6 pixels up and 3 down.
        polygon({x, y - (2 * s) / 3, x + hs, y + s / 3, x - hs, y + s / 3});
        break;
    default:
        break;
    }
}

void Trace::DrawStem(fw::Graphics* g, int x, int y1, int y2)
{
    if (!g)
        return;
    const int d = g->PenWidth / 2;
    // Always one solid line, whatever LineStyle says.
    g->DrawLine(x - d, y1 - d, x - d, y2 - d);
}

// ---------------------------------------------------------------- hit testing

bool Trace::MarkerContains(double px0, double py0, double px, double py) const
{
    // The hit zone is a square reaching at least 3 pixels each way, so small markers, and points
    // without one, can still be hit.
    const int t = MarkerStyle == 8 ? 3 : std::max(3, MarkerSize / 2);
    return std::fabs(px - px0) <= t && std::fabs(py - py0) <= t;
}

bool Trace::LineContains(double px, double py, double x1, double y1, double x2, double y2) const
{
    const double len = std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1));
    if (!(len > 0))
        return false;
    // The cross product over the length is the distance to the endless line; the two end distances
    // then keep the hit near the segment. For (0, 0) to (10, 0), the position (12, 2) hits, while
    // (14, 0) is 14 from the first end, over the 13 allowed.
    const double d = std::fabs((x2 - x1) * (y1 - py) - (x1 - px) * (y2 - y1)) / len;
    const double d1 = std::hypot(px - x1, py - y1), d2 = std::hypot(px - x2, py - y2);
    return d < 3 && d1 <= len + 3 && d2 <= len + 3;
}

// Markers are tested before lines and stems, so a hit on a point reports its index. A line or stem
// hit returns true with index -1, and an empty trace returns false without setting index, so
// callers must check both results.
bool Trace::Contains(double px, double py, int& index)
{
    if (x.isEmpty())
        return false;
    const auto gr = RequireGraph();

    struct Pix { int x, y, index; };
    QList<Pix> list;
    for (qsizetype i = 0; i < x.size(); ++i) {
        const int ppx = gr->Value2PixelX(x[i]), ppy = gr->Value2PixelY(y[i]);
        // Neighbouring points on one pixel are merged under the index of the first, which also
        // avoids zero-length segments in the line test.
        if (list.isEmpty() || list.last().x != ppx || list.last().y != ppy)
            list.append({ppx, ppy, int(i)});
    }
    index = -1;
    for (const Pix& p : list) {
        if (MarkerContains(px, py, p.x, p.y)) {
            index = p.index;
            return true;
        }
    }
    if (LineStyle != 4 && x.size() >= 2) {
        for (qsizetype k = 1; k < list.size(); ++k)
            if (LineContains(px, py, list[k - 1].x, list[k - 1].y, list[k].x, list[k].y))
                return true;
    }
    if (Stem) {
        // Stems are tested from the pixel of value 0, without Draw's hold to the limits.
        const int base = gr->Value2PixelY(0);
        for (const Pix& p : list)
            if (LineContains(px, py, p.x, base, p.x, p.y))
                return true;
    }
    return false;
}
