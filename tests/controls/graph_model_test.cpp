// The plot area's model: mapping, hit tests, ticks, auto fit, plotting and its lists.
#include "controls/Graph.h"
#include "controls/Legend.h"
#include "controls/TextLabel.h"
#include "controls/Trace.h"
#include "framework_base/Exceptions.h"

#include "controls/ChartTestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

namespace {

// Acts as the graph's owner and keeps the auto fit reports in arrival order, so a test can check
// both how many came and which axis was first.
class Recorder : public GraphOwner {
public:
    void AutoScaleOccured(Graph* graph, int axis) override { calls.append({graph, axis}); }
    QList<QPair<Graph*, int>> calls;
};

QVector<double> range(double from, double step, int n)
{
    QVector<double> v;
    for (int i = 0; i < n; ++i)
        v.append(from + i * step);
    return v;
}

void expectValues(const QVector<double>& got, const QVector<double>& want)
{
    ASSERT_EQ(got.size(), want.size());
    for (qsizetype i = 0; i < got.size(); ++i)
        EXPECT_NEAR(got[i], want[i], 1e-9 * std::max(1.0, std::fabs(want[i]))) << "at " << i;
}

} // namespace

// One unit is 4 pixels across and 2 pixels up, from a box corner at 30, 20: x = 50 gives 30 + 200
// = 230, and y = 25 gives 220 - 50 = 170, since y pixels grow downwards. Pixel 10 is left of the
// box and maps to -5, so the inverse extrapolates instead of clamping.
TEST(GraphMapping, LinearAxes)
{
    Graph g;
    layOut(g);
    EXPECT_EQ(g.Value2PixelX(0), 30);
    EXPECT_EQ(g.Value2PixelX(50), 230);
    EXPECT_EQ(g.Value2PixelX(100), 430);
    EXPECT_DOUBLE_EQ(g.Pixel2ValueX(130), 25);
    EXPECT_DOUBLE_EQ(g.Pixel2ValueX(10), -5);
    EXPECT_EQ(g.Value2PixelY(0), 220);
    EXPECT_EQ(g.Value2PixelY(100), 20);
    EXPECT_EQ(g.Value2PixelY(25), 170);
    EXPECT_DOUBLE_EQ(g.Pixel2ValueY(120), 50);
}

TEST(GraphMapping, LogAxis)
{
    Graph g;
    layOut(g);
    // At this width each of the three decades is exactly 100 pixels wide, so 10 lands on 30 + 100
    // = 130, and pixel 80 is half a decade in, which is 10^0.5.
    g.SetWidth(341);   // w = 300
    g.SetXScaleType(1);
    g.SetMinX(1);
    g.SetMaxX(1000);
    EXPECT_EQ(g.Value2PixelX(10), 130);
    EXPECT_EQ(g.Value2PixelX(100), 230);
    EXPECT_NEAR(g.Pixel2ValueX(80), std::sqrt(10.0), 1e-12);
}

TEST(GraphMapping, DegenerateAxesGiveAPixelJustOutsideTheBox)
{
    Graph g;
    layOut(g);
    // Equal limits: the value on the limit is undefined, one beyond it infinitely far.
    g.SetMinX(5);
    // Without a span the mapping cannot divide by it. 29 is one pixel before the box, and 431 is
    // one past 430, where an upper limit normally lands. The inverse answers with the common limit
    // itself.
    g.SetMaxX(5);
    EXPECT_EQ(g.Value2PixelX(5), 29);
    EXPECT_EQ(g.Value2PixelX(6), 431);
    EXPECT_EQ(g.Value2PixelX(4), 29);
    EXPECT_DOUBLE_EQ(g.Pixel2ValueX(100), 5);
    g.SetMinY(7);
    g.SetMaxY(7);
    EXPECT_EQ(g.Value2PixelY(7), 221);
    EXPECT_DOUBLE_EQ(g.Pixel2ValueY(100), 7);

    // Non-positive values on a log axis lie below its lowest decade.
    Graph l;
    layOut(l);
    l.SetYScaleType(1);
    l.SetMinY(1);
    l.SetMaxY(100);
    EXPECT_EQ(l.Value2PixelY(0), 221);
    EXPECT_EQ(l.Value2PixelY(-3), 221);
    l.SetXScaleType(1);
    // Zero has no logarithm, so the whole axis counts as degenerate: even 10, which lies between
    // the limits, goes to 29. The inverse only has to stay finite here.
    l.SetMinX(0);   // a caller's non-positive log limit
    l.SetMaxX(100);
    EXPECT_EQ(l.Value2PixelX(10), 29);
    EXPECT_TRUE(std::isfinite(l.Pixel2ValueX(50)));

    // Huge values stay within a sane band instead of overflowing the pixel type.
    layOut(g);
    // The graph needs the usable range that laying it out again has just restored. With equal
    // limits, 1e300 would give exactly 431 and the strict comparison below would fail.
    const int far = g.Value2PixelX(1e300);
    EXPECT_GT(far, 431);
    EXPECT_LT(far, 100000);
    const int nearSide = g.Value2PixelX(-1e300);
    EXPECT_LT(nearSide, 29);
    EXPECT_GT(nearSide, -100000);
    // Converting infinity or NaN to an int is undefined in C++, so both have fixed pixels:
    // infinity sits just past the far edge, nearer than 1e300 does, and NaN just before the near
    // one.
    EXPECT_EQ(g.Value2PixelX(std::numeric_limits<double>::infinity()), 431);
    EXPECT_EQ(g.Value2PixelX(std::numeric_limits<double>::quiet_NaN()), 29);
}

TEST(GraphHitTests, ContainsAndBoxContainsIncludeTheFarEdges)
{
    Graph g;
    layOut(g);
    // Both tests include their far edge, so the box accepts 431 and 221, one pixel beyond 430 and
    // 220, where the upper x limit and the lower y limit are drawn.
    struct Case { int x, y; bool area, box; } cases[] = {
        {10, 0, true, false},      // area corner; the box starts at 30, 20
        {451, 241, true, false},   // Left + Width, Top + Height: still in the area
        {452, 100, false, false},
        {30, 100, true, true},
        {431, 100, true, true},    // Left + Width - MarginRight
        {29, 100, true, false},
        {432, 100, true, false},
        {100, 20, true, true},
        {100, 221, true, true},
        {100, 19, true, false},
        {100, 222, true, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(g.Contains(c.x, c.y), c.area) << c.x << "," << c.y;
        EXPECT_EQ(g.BoxContains(c.x, c.y), c.box) << c.x << "," << c.y;
    }
}

TEST(GraphTicks, LabelsFollowTheScale)
{
    Graph g;
    const QVector<double> twelve{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 20, 30};
    g.SetXTick(twelve);
    EXPECT_EQ(g.XTickLabel.size(), 12);
    EXPECT_EQ(g.XTickLabel[10], "20");

    // With 12 ticks on a log axis only the powers of ten keep a text. The others hold empty
    // strings, so labels and ticks still share their indexes. One tick fewer, and the 5 has its
    // label back.
    g.SetXScaleType(1);
    g.SetXTick(twelve);
    ASSERT_EQ(g.XTickLabel.size(), 12);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(g.XTickLabel[i], i == 0 ? "1" : i == 9 ? "10" : "") << i;
    g.SetXTick(twelve.mid(0, 11));
    EXPECT_EQ(g.XTickLabel[4], "5");

    g.SetYScaleType(1);
    g.SetYTick({0.01, 0.02, 0.03, 0.04, 0.05, 0.06, 0.07, 0.08, 0.09, 0.1, 0.2, 0.3});
    EXPECT_EQ(g.YTickLabel[0], ".01");
    EXPECT_EQ(g.YTickLabel[1], "");
    EXPECT_EQ(g.YTickLabel[9], ".1");
}

TEST(GraphTicks, IndexedReadsAndLimitsArray)
{
    Graph g;
    // A negative index answers 0 without throwing, while an index past the 11 default ticks
    // throws.
    EXPECT_EQ(g.XTick(-1), 0);
    EXPECT_DOUBLE_EQ(g.XTick(0), -1);
    EXPECT_DOUBLE_EQ(g.YTick(10), 1);
    EXPECT_THROW(g.XTick(11), fw::OutOfBoundsException);
    EXPECT_THROW(g.YTick(11), fw::OutOfBoundsException);

    // An array of three values changes nothing, not even the x limits. Four values are taken as
    // min x, max x, min y, max y, and the ticks are renewed with them: ten steps of 1 on x and of
    // 5 on y.
    g.SetLimits(QVector<double>{0, 10, 5});
    expectValues(g.Limits(), {-1, 1, -1, 1});
    g.SetLimits(QVector<double>{0, 10, 0, 50});
    expectValues(g.Limits(), {0, 10, 0, 50});
    EXPECT_DOUBLE_EQ(g.XTick(10), 10);
    EXPECT_DOUBLE_EQ(g.YTick(1), 5);

    // Moving one limit alone leaves the ticks as they were.
    g.SetMaxX(20);
    EXPECT_DOUBLE_EQ(g.XTick(10), 10);
    EXPECT_EQ(g.XTickLabel[10], "10");
}

TEST(GraphTicks, EqualOrReversedLimitsClearTicksLabelsAndMinorTicks)
{
    Graph g;
    // Ten intervals with four minor ticks each. Checking this first shows that the empty lists
    // below were really cleared.
    ASSERT_EQ(g.XMinorTick.size(), 40);
    g.SetLimits(3, 3, 5, 1);
    EXPECT_TRUE(g.XTick().isEmpty());
    EXPECT_TRUE(g.XTickLabel.isEmpty());
    EXPECT_TRUE(g.XMinorTick.isEmpty());
    EXPECT_TRUE(g.YTick().isEmpty());
    EXPECT_TRUE(g.YTickLabel.isEmpty());
    EXPECT_TRUE(g.YMinorTick.isEmpty());
}

TEST(GraphTicks, LogAxes)
{
    Graph g;
    g.SetXScaleType(1);
    g.SetYScaleType(1);
    // On x the decades run from 1 to 1000 and are then trimmed to 5 to 500. On y, log10(5) = 0.7
    // rounds to 1 and log10(500) = 2.7 to 3, so the ticks start at 10 and 5 to 9 get none,
    // although they are within the limits.
    g.SetLimits(5, 500, 5, 500);
    // x takes the whole decades round its limits, y rounds them.
    expectValues(g.XTick(), {5, 6, 7, 8, 9, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 200, 300, 400, 500});
    expectValues(g.YTick(), {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 200, 300, 400, 500});

    // A non-positive lower limit is raised to the smallest positive data value.
    Graph h;
    h.SetXScaleType(1);
    h.Plot({5, 50}, {1, 2}, QString());
    h.SetMinX(0);
    h.SetMaxX(100);
    // The tick pass changes the limit itself and not just the first tick, so MinX reads 5
    // afterwards.
    h.AutoTickX();
    EXPECT_DOUBLE_EQ(h.MinX(), 5);
    expectValues(h.XTick(), {5, 6, 7, 8, 9, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100});
}

TEST(GraphTicks, DecadeBoundaries)
{
    for (double v : {0.001, 1.0, 1000.0, 100000.0})
        EXPECT_TRUE(Graph::IsDecadeBoundary(v)) << v;
    // 999.99 keeps any rounding tolerance small, as its logarithm is only about 4e-6 short of 3.
    // Zero and negative values have no logarithm and must answer false.
    for (double v : {2.0, 999.99, 0.0, -10.0})
        EXPECT_FALSE(Graph::IsDecadeBoundary(v)) << v;
}

TEST(GraphAutoFit, LinearExamples)
{
    // The expected limits are the data's ends moved outward to a multiple of 10 for the spans 37
    // and 262, of 100 for 570 and 650, and of 1 for 14. Data without a span gets one unit on
    // either side.
    struct Case { QVector<double> data; double lo, hi; } cases[] = {
        {{0, 10, 37}, 0, 40},
        {{-12, 100, 250}, -20, 250},
        {{30, 600}, 0, 600},
        {{0, 650}, 0, 700},
        {{0, 14}, 0, 14},
        {{3, 3, 3}, 2, 4},
    };
    for (const auto& c : cases) {
        Graph g;
        g.Plot(c.data, c.data, QString());
        EXPECT_NEAR(g.MinX(), c.lo, 1e-12) << c.data.size();
        EXPECT_NEAR(g.MaxX(), c.hi, 1e-12) << c.data.size();
        EXPECT_NEAR(g.MinY(), c.lo, 1e-12);
        EXPECT_NEAR(g.MaxY(), c.hi, 1e-12);
        EXPECT_EQ(g.XTick().size(), 11);
        EXPECT_EQ(g.XMinorTick.size(), 40);
    }

    Graph g;
    g.Plot({0, 10, 37}, {1, 2, 3}, QString());
    expectValues(g.XTick(), range(0, 4, 11));
    // A major step of 4 is split into fifths of 0.8. The fourth minor tick is 3.2 and the fifth is
    // 4.8, because 4 already has a major tick.
    EXPECT_DOUBLE_EQ(g.XMinorTick[0], 0.8);
    EXPECT_DOUBLE_EQ(g.XMinorTick[3], 3.2);
    EXPECT_DOUBLE_EQ(g.XMinorTick[4], 4.8);
    // std::remainder measures to the nearest multiple on either side, so a minor tick just below a
    // major one is caught too.
    for (double m : g.XMinorTick)
        EXPECT_GT(std::fabs(std::remainder(m, 4.0)), 1e-9) << m;
}

TEST(GraphAutoFit, EmptyGraphAndLogAxes)
{
    // Declared before the graph, which calls back through this pointer, so that it is destroyed
    // after it.
    Recorder fig;
    Graph g(&fig);
    expectValues(g.XTick(), range(-1, 0.2, 11));
    g.SetXScaleType(1);
    EXPECT_DOUBLE_EQ(g.MinX(), 1);
    EXPECT_DOUBLE_EQ(g.MaxX(), 10);
    expectValues(g.XTick(), {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    EXPECT_TRUE(fig.calls.isEmpty()) << "an empty graph's fit is not reported";

    // Zero cannot lie on a log axis, so the fit starts from 0.5, taken down to 0.1, and 37 is
    // taken up to 100. Three decades of nine ticks plus the closing 100 make 28.
    g.Plot({0, 0.5, 37}, {1, 2, 3}, QString());
    EXPECT_DOUBLE_EQ(g.MinX(), 0.1);
    EXPECT_DOUBLE_EQ(g.MaxX(), 100);
    EXPECT_EQ(g.XTick().size(), 28);
    EXPECT_NEAR(g.XTick(0), 0.1, 1e-12);
    EXPECT_NEAR(g.XTick(27), 100, 1e-12);
    ASSERT_EQ(fig.calls.size(), 2);
    EXPECT_EQ(fig.calls[0], qMakePair(&g, 0));
    EXPECT_EQ(fig.calls[1], qMakePair(&g, 1));

    // No positive data at all: one to ten.
    Graph n;
    n.SetYScaleType(1);
    n.Plot({1, 2}, {-5, 0}, QString());
    EXPECT_DOUBLE_EQ(n.MinY(), 1);
    EXPECT_DOUBLE_EQ(n.MaxY(), 10);
}

TEST(GraphAutoFit, EmptyTracesAreSkippedAndHiddenTracesCount)
{
    Graph g;
    auto empty = g.Plot({}, {}, QString());
    ASSERT_TRUE(empty);
    EXPECT_DOUBLE_EQ(g.MinX(), -1);
    EXPECT_DOUBLE_EQ(g.MaxX(), 1);
    auto t = g.Plot({0, 10, 37}, {0, 1, 2}, QString());
    EXPECT_DOUBLE_EQ(g.MaxX(), 40);
    // The fit ignores visibility, so hiding a trace does not move the axes.
    t->Visible = false;
    g.AutoFit();
    EXPECT_DOUBLE_EQ(g.MaxX(), 40);
}

TEST(GraphPlot, ColoursLengthsAndImplicitX)
{
    Graph g;
    EXPECT_EQ(g.Plot({1, 2, 3}, {1, 2, 3, 4}, QString()), nullptr);
    EXPECT_EQ(g.TraceCount(), 0);

    const auto colors = Graph::DefaultColors();
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(g.Plot({5, 7, 9})->LineColor, colors[i % 6]) << i;
    EXPECT_EQ(g.Plot({1}, {1}, QStringLiteral("r"))->LineColor, QColor(255, 0, 0));
    auto t = g.Trace(0);
    expectValues(t->x, {0, 1, 2});
    EXPECT_EQ(t->LineStyle, 0);
    EXPECT_EQ(t->MarkerStyle, 8);

    // The default colour follows the number of traces now in the list, not the number of plots
    // made. After the removal two are left, so the new trace takes colors[2], the same colour as
    // the trace from the third plot.
    Graph h;
    h.Plot({1});
    h.Plot({1});
    h.Plot({1});
    h.RemoveTrace(1);
    EXPECT_EQ(h.Plot({1})->LineColor, colors[2]);
}

TEST(GraphPlot, StemsKeepZeroInRange)
{
    struct Case { QVector<double> y; double lo, hi; } cases[] = {
        {{2, 3, 4}, 0, 4},
        {{-4, -3, -2}, -4, 0},
        {{-1, 1}, -1, 1},
    };
    for (const auto& c : cases) {
        Graph g;
        auto t = g.StemPlot(c.y);
        ASSERT_TRUE(t);
        EXPECT_TRUE(t->Stem);
        EXPECT_TRUE(t->MarkerSolid);
        EXPECT_EQ(t->MarkerStyle, 1);
        // Style 4 draws no line between the points, which leaves only stems and markers.
        EXPECT_EQ(t->LineStyle, 4);
        EXPECT_DOUBLE_EQ(g.MinY(), c.lo);
        EXPECT_DOUBLE_EQ(g.MaxY(), c.hi);
        EXPECT_DOUBLE_EQ(g.YTick(0), c.lo);
    }
    Graph l;
    l.SetYScaleType(1);
    l.StemPlot({2, 30});
    EXPECT_DOUBLE_EQ(l.MinY(), 2) << "the log tick pass raises the stem base to the data";
}

TEST(GraphLists, IndexesAreChecked)
{
    Graph g;
    auto a = g.Plot({1, 2});
    // It names the graph as its owner but is not in the list. Membership goes by the list alone,
    // so its index is -1, and removing by that index throws and leaves the list as it was.
    auto stranger = std::make_shared<Trace>(&g);
    EXPECT_EQ(g.IndexOfTrace(a), 0);
    EXPECT_EQ(g.IndexOfTrace(stranger), -1);
    EXPECT_EQ(g.IndexOfTrace(nullptr), -1);
    EXPECT_THROW(g.RemoveTrace(g.IndexOfTrace(stranger)), fw::OutOfBoundsException);
    EXPECT_EQ(g.TraceCount(), 1);
    EXPECT_THROW(g.Trace(1), fw::OutOfBoundsException);
    EXPECT_THROW(g.Trace(-1), fw::OutOfBoundsException);
    EXPECT_THROW(g.TextLabel(0), fw::OutOfBoundsException);

    // The lists handed out are the graph's own.
    g.Traces().append(stranger);
    EXPECT_EQ(g.TraceCount(), 2);
    auto label = g.AddTextLabel(QStringLiteral("here"), 1, 2);
    EXPECT_EQ(g.TextLabelCount(), 1);
    EXPECT_EQ(g.TextLabel(0), label);
    EXPECT_EQ(g.TraceCount(), 2);
}

TEST(GraphLifeCycle, InitializeResetsTheLookAndKeepsLabels)
{
    Graph g;
    g.SetYScaleType(1);
    g.Plot({1, 2}, {3, 40}, QString());
    g.SetShowLegend(true);
    g.AddTextLabel(QStringLiteral("a"), 0, 0);
    g.Title = QStringLiteral("T");
    g.Grid = false;
    g.MinorGrid = true;
    g.Initialize();
    EXPECT_EQ(g.TraceCount(), 0);
    EXPECT_EQ(g.Legend(), nullptr);
    EXPECT_FALSE(g.ShowLegend());
    EXPECT_EQ(g.TextLabelCount(), 1);
    EXPECT_TRUE(g.Title.isEmpty());
    EXPECT_TRUE(g.Grid);
    EXPECT_TRUE(g.MinorGrid);
    EXPECT_EQ(g.YScaleType(), 1);
    // The log scale survives Initialize, so the refit of the now empty graph gives 1 to 10 and not
    // the linear -1 to 1.
    EXPECT_DOUBLE_EQ(g.MinY(), 1);
    EXPECT_DOUBLE_EQ(g.MaxY(), 10);
    EXPECT_EQ(g.Plot({1})->LineColor, QColor(0, 0, 255));

    // Even switching the legend off creates one, so a null legend and a hidden legend are
    // different states.
    g.SetShowLegend(false);
    ASSERT_NE(g.Legend(), nullptr);
    EXPECT_FALSE(g.ShowLegend());

    g.SetXScaleType(2);
    EXPECT_EQ(g.XScaleType(), 0);
    g.SetXScaleType(-1);
    EXPECT_EQ(g.XScaleType(), 0);
}

TEST(GraphLifeCycle, ChildrenOutlivingTheirGraphSeeNoGraph)
{
    // These shared pointers keep the trace and the legend alive past the block. The graph has to
    // clear their links to it when it is destroyed, or they would be left with a dangling pointer.
    TracePtr t;
    LegendPtr l;
    {
        Graph g;
        t = g.Plot({1, 2});
        l = g.Legend();
        EXPECT_NE(t->OwnerGraph(), nullptr);
    }
    EXPECT_EQ(t->OwnerGraph(), nullptr);
    EXPECT_EQ(l->OwnerGraph(), nullptr);
    int index = 5;
    EXPECT_THROW(t->Contains(0, 0, index), fw::NilObjectException);
}
