// A trace's style texts, its copies of the data, clipping to the limits and hit testing.
#include "controls/Graph.h"
#include "controls/Trace.h"
#include "framework_base/Exceptions.h"

#include "controls/ChartTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

// Follows a trace from its style text to hit testing. The text sets line, marker, width and
// colour, the trace holds its own data, and the graph's limits and layout decide where a segment
// enters the box and on which pixel a point falls. Tests that ask about pixels call layOut on the
// graph before Contains.
TEST(TraceStyle, TokensChooseIndependently)
{
    const QColor black(0, 0, 0), red(255, 0, 0), blue(0, 0, 255), yellow(0xDD, 0xDD, 0);
    // The numbers are line, marker and width; 0, 8, 1 and black stay when no token sets them.
    // Tokens are split at spaces, so "r:" sets nothing while "r :" sets both. Widths below 1 are
    // passed over, so "0 -1 3" gives 3; fractions are cut, so 2.5 gives 2 and 0.5 leaves 1.
    struct Case { const char* style; int line, marker, width; QColor color; } cases[] = {
        {"", 0, 8, 1, black},
        {"o n", 4, 1, 1, black},
        {"r -- o 2", 3, 1, 2, red},
        {"2 o r --", 3, 1, 2, red},
        {"r:", 0, 8, 1, black},
        {"r :", 1, 8, 1, red},
        {"y", 0, 8, 1, yellow},
        {"x", 0, 2, 1, black},
        {"X", 0, 2, 1, black},
        {"s", 0, 5, 1, black},
        {"S", 0, 5, 1, black},
        {"Triangle", 0, 7, 1, black},
        {"DIAMOND dashdot", 2, 6, 1, black},
        {"-- -", 3, 8, 1, black},
        {"b r", 0, 8, 1, blue},
        {"0 -1 3", 0, 8, 3, black},
        {"-2", 0, 8, 1, black},
        {"wide", 0, 8, 1, black},
        {"2.5", 0, 8, 2, black},
        {"0.5", 0, 8, 1, black},
        {"  r  ", 0, 8, 1, red},
        {"* . +", 0, 4, 1, black},
        {"none point", 4, 0, 1, black},
    };
    for (const auto& c : cases) {
        Trace t(nullptr, {}, {}, QString::fromLatin1(c.style));
        EXPECT_EQ(t.LineStyle, c.line) << c.style;
        EXPECT_EQ(t.MarkerStyle, c.marker) << c.style;
        EXPECT_EQ(t.LineWidth, c.width) << c.style;
        EXPECT_EQ(t.LineColor, c.color) << c.style;
    }
}

TEST(TraceData, KeepsItsOwnCopies)
{
    QVector<double> x{1, 2, 3}, y{4, 5, 6};
    Trace t(nullptr, x, y, QString());
    // QVector shares its buffer until a write, so these edits would show in the trace only if it
    // referred to the caller's vectors.
    x[0] = 100;
    y[2] = -1;
    EXPECT_EQ(t.x, (QVector<double>{1, 2, 3}));
    EXPECT_EQ(t.y, (QVector<double>{4, 5, 6}));

    Trace bare(nullptr);
    EXPECT_TRUE(bare.x.isEmpty());
    EXPECT_EQ(bare.LineStyle, 0);
    EXPECT_EQ(bare.MarkerStyle, 8);
    EXPECT_EQ(bare.LineWidth, 1);
    EXPECT_EQ(bare.LineColor, QColor(0, 0, 0));
    EXPECT_EQ(bare.MarkerSize, 7);
    EXPECT_TRUE(bare.Visible);
}

TEST(TraceClipping, FindEdgePointBranches)
{
    Graph g;
    g.SetLimits(0, 10, 0, 10);
    Trace t(&g);
    // The edge point is where the way from the first point to the second enters the box. From
    // (-2,-6) to (6,10) the slope is 2: at x = 0 it is at y = -2, still outside, so the bottom
    // edge counts and gives (1,0).
    struct Case { double x0, y0, x1, y1; bool ok; double ex, ey; const char* what; } cases[] = {
        {-5, 5, 5, 5, true, 0, 5, "left of the box"},
        {-2, -6, 6, 10, true, 1, 0, "left, meets the bottom first"},
        {-1, -3, 3, -1, false, 0, 0, "left, passes below the corner"},
        {-2, 8, 2, 14, false, 0, 0, "left, passes above the corner"},
        {15, 5, 5, 5, true, 10, 5, "right of the box"},
        {15, 12, 5, 2, true, 10, 7, "right, inside at the edge"},
        {2, -4, 4, 4, true, 3, 0, "below the box"},
        {1, -3, -1, 1, false, 0, 0, "below, crosses the side outside"},
        {5, 15, 5, 5, true, 5, 10, "above, vertical"},
        {5, -5, 5, 5, true, 5, 0, "below, vertical"},
        {-1, -5, -1, 5, false, 0, 0, "vertical left of the box"},
        {5, -1, 8, -1, false, 0, 0, "horizontal below the box"},
        {-5, -1, 5, -1, false, 0, 0, "horizontal, left and below"},
        {-5, 3, -2, 3, false, 0, 0, "stops short of the box"},
        {5, 5, 20, 20, true, 5, 5, "starts inside"},
        {5, 5, 5, 5, true, 5, 5, "a single point inside"},
        {-1, -1, -1, -1, false, 0, 0, "a single point left and below"},
        {5, -2, 5, -2, false, 0, 0, "a single point below"},
    };
    for (const auto& c : cases) {
        double ex = -99, ey = -99;
        const bool ok = t.FindEdgePoint(c.x0, c.y0, c.x1, c.y1, ex, ey);
        EXPECT_EQ(ok, c.ok) << c.what;
        if (c.ok) {
            EXPECT_NEAR(ex, c.ex, 1e-12) << c.what;
            EXPECT_NEAR(ey, c.ey, 1e-12) << c.what;
        } else {
            EXPECT_EQ(ex, -99) << c.what << ": left unchanged on failure";
            EXPECT_EQ(ey, -99) << c.what;
        }
    }
}

TEST(TraceHitTest, MarkerToleranceFollowsTheMarkerSize)
{
    Graph g;
    layOut(g);
    Trace t(&g, {0, 50, 100}, {0, 50, 0}, QStringLiteral("n o"));   // pixels (30,220) (230,120) (430,220)
    int index = 99;
    // A marker reaches half its size, rounded down: 7 gives 3, 9 gives 4, 10 gives 5. Style 8
    // stays at 3 even with size 20.
    struct Case { int size, style; double dx; bool hit; } cases[] = {
        {7, 1, 3, true}, {7, 1, 4, false}, {9, 1, 4, true}, {9, 1, 5, false},
        {10, 1, 5, true}, {10, 1, 6, false}, {20, 8, 3, true}, {20, 8, 4, false},
    };
    for (const auto& c : cases) {
        t.MarkerSize = c.size;
        t.MarkerStyle = c.style;
        index = 99;
        // dx is added on both axes, so the hit area is a square: 3 right and 3 down is about 4.2
        // pixels away and still hits.
        EXPECT_EQ(t.Contains(230 + c.dx, 120 + c.dx, index), c.hit) << c.size << "/" << c.dx;
        EXPECT_EQ(index, c.hit ? 1 : -1);
    }
}

TEST(TraceHitTest, SegmentsStemsAndPriority)
{
    Graph g;
    layOut(g);
    Trace t(&g, {0, 50, 100}, {0, 50, 0}, QString());
    // The segment runs 200 pixels right and 100 up; stepping along its normal from the midpoint
    // (130,170) makes the offset the true distance, 2 for a hit and 3 for a miss.
    const double nx = 1 / std::sqrt(5.0), ny = 2 / std::sqrt(5.0);   // normal of the first segment
    int index = 99;
    EXPECT_TRUE(t.Contains(130 + 2 * nx, 170 + 2 * ny, index));
    // A hit on a line returns true with -1, so the index alone cannot tell it from a miss.
    EXPECT_EQ(index, -1);
    EXPECT_FALSE(t.Contains(130 + 3 * nx, 170 + 3 * ny, index));
    // Near a point and its segments: the point wins, with its index.
    EXPECT_TRUE(t.Contains(231, 121, index));
    EXPECT_EQ(index, 1);
    // On the line two pixels beyond the last point: inside that point's box.
    EXPECT_TRUE(t.Contains(432, 221, index));
    EXPECT_EQ(index, 2);

    t.LineStyle = 4;
    EXPECT_FALSE(t.Contains(130, 170, index)) << "no line, no segment hits";

    Trace stem(&g, {50}, {50}, QStringLiteral("o n"));
    stem.Stem = true;
    // The stem runs from the point's row 120 down to row 220, the row of value 0, and is hit
    // although the style draws no line.
    EXPECT_TRUE(stem.Contains(230, 200, index));
    EXPECT_EQ(index, -1);
    EXPECT_TRUE(stem.Contains(230, 222, index)) << "two beyond the base row";
    EXPECT_FALSE(stem.Contains(230, 224, index));
    EXPECT_FALSE(stem.Contains(234, 200, index));

    // Stems reach outside the limits too.
    Trace low(&g, {50}, {-30}, QStringLiteral("n"));
    low.Stem = true;
    EXPECT_TRUE(low.Contains(230, 260, index));
}

TEST(TraceHitTest, OddTraces)
{
    Graph g;
    layOut(g);
    int index = 42;
    Trace empty(&g, {}, {}, QString());
    EXPECT_FALSE(empty.Contains(30, 220, index));
    // With no points the index is not written at all, unlike a miss on a filled trace, which sets
    // -1.
    EXPECT_EQ(index, 42);

    Trace one(&g, {50}, {50}, QString());
    EXPECT_FALSE(one.Contains(230, 130, index)) << "a single point has no segment";

    Trace same(&g, {50, 50.1, 80}, {50, 50.1, 50}, QString());
    EXPECT_TRUE(same.Contains(230, 120, index));
    EXPECT_EQ(index, 0) << "points on one pixel report the first";

    Trace hidden(&g, {200}, {50}, QString());   // outside the limits, and hidden
    hidden.Visible = false;
    // Contains looks at neither Visible nor the limits, so a caller that wants only visible traces
    // has to test that itself.
    EXPECT_TRUE(hidden.Contains(g.Value2PixelX(200), 120, index));
    EXPECT_EQ(index, 0);

    Trace ragged(&g, {1, 2, 3}, {1, 2, 3}, QString());
    ragged.y.removeLast();
    // The pixel (30,30) is far from the first two points, so no early hit can end the search
    // before the missing third y.
    EXPECT_THROW(ragged.Contains(30, 30, index), fw::OutOfBoundsException);
}
