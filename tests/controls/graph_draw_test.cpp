// The plot area's drawing, compared exactly against the recording surface's fixed metrics
// (a character is round(size * 0.6) pixels wide, the ascent round(size * 0.8)).
#include "controls/Graph.h"
#include "controls/Legend.h"
#include "controls/Trace.h"
#include "framework_base/Exceptions.h"
#include "framework_ui/GraphicsRecording.h"

#include "controls/ChartTestSupport.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

namespace {

// Sets only place and size and leaves the margins to Draw, since how they are worked out is what
// these tests check. The same object is returned, not a copy.
Graph& area(Graph& g, int w = 400, int h = 300)
{
    g.SetLeft(0);
    g.SetTop(0);
    g.SetWidth(w);
    g.SetHeight(h);
    return g;
}

// Counts lines, not occurrences: a line that holds the text twice still counts once.
int countContaining(const QStringList& lines, const QString& part)
{
    int n = 0;
    for (const QString& l : lines)
        n += l.contains(part) ? 1 : 0;
    return n;
}

} // namespace

TEST(GraphDraw, PlainBoxUsesTheBaseMargins)
{
    Graph g;
    area(g);
    g.SetXTick({});
    g.SetYTick({});
    fw::RecordingGraphics rg(400, 300);
    g.Draw(&rg);
    // With no texts or ticks the margins stay at 20 on every side: 400 - 40 = 360 and 300 - 40 =
    // 260.
    EXPECT_EQ(g.BoxDimensions, (QVector<int>{20, 20, 360, 260}));
    EXPECT_EQ(g.MarginLeft(), 20);
    EXPECT_EQ(g.MarginBottom(), 20);
    EXPECT_EQ(rg.Lines(), (QStringList{
        "FillRect 20 20 360 260 color=#ffffff",
        "DrawRect 20 20 360 260 color=#000000 pen=1",
    }));
}

TEST(GraphDraw, TitleAxisLabelsAndTickRoom)
{
    Graph g;
    area(g);
    g.Title = QStringLiteral("Hi");
    g.XLabel = QStringLiteral("Time");
    g.YLabel = QStringLiteral("Hz");
    fw::RecordingGraphics rg(400, 300);
    g.Draw(&rg);
    // Top: 20 + ascent(18) 14 + 10. Bottom: 20 + ascent(14) 11 + 10 + ascent(12) 10 + 3.
    // Left: 20 + 11 + 10 + width("00.00" at 12) 35 + 4.
    EXPECT_EQ(g.MarginTop(), 44);
    EXPECT_EQ(g.MarginBottom(), 54);
    EXPECT_EQ(g.MarginLeft(), 80);
    EXPECT_EQ(g.MarginRight(), 20);
    // What the margins leave over: 400 - 80 - 20 = 300 columns and 300 - 44 - 54 = 202 rows.
    EXPECT_EQ(g.BoxDimensions, (QVector<int>{80, 44, 300, 202}));
    // At size 18 a character is 11 wide, so "Hi" takes 22 and starts at (400 - 22) / 2 = 189. Its
    // baseline is the top margin 44 less 10.
    const QStringList s = rg.LinesOf("DrawString");
    // Centred over the whole area, baseline 10 above the box.
    EXPECT_TRUE(s.contains("DrawString \"Hi\" 189 34 font=Arial size=18 color=#000000"));
    // Under the box's middle, 20 above the area's bottom.
    EXPECT_TRUE(s.contains("DrawString \"Time\" 213 280 font=Arial size=14 color=#000000"));
    // Rotated a quarter turn beside the left edge, at the box's vertical middle.
    EXPECT_EQ(rg.LinesOf("DrawObject"),
              QStringList{"DrawObject StringShape \"Hz\" 25 144 rot=-1.570796 font=Arial size=14 color=#000000"});
}

TEST(GraphDraw, DefaultTicksGridAndLabels)
{
    Graph g;
    area(g);
    fw::RecordingGraphics rg(400, 300);
    g.Draw(&rg);
    // Box 59, 20, 321 x 247: x -1..1 on columns 59..379, y on rows 266..20.
    EXPECT_EQ(g.BoxDimensions, (QVector<int>{59, 20, 321, 247}));
    // The default ticks run from -1 to 1 in steps of 0.2, which makes 11 per axis. The two on the
    // limits get no grid line, so 9 remain for each axis.
    const QStringList lines = rg.Lines();
    EXPECT_EQ(countContaining(lines, "color=#c0c0c0"), 18) << "nine inner grid lines per axis";
    EXPECT_EQ(countContaining(lines, "color=#dfdfdf"), 0) << "no minor grid by default";
    // Tick marks: two per inner tick per axis.
    int marks = 0;
    for (const QString& l : rg.LinesOf("DrawLine"))
        marks += l.contains("color=#000000") ? 1 : 0;
    // 9 inner ticks, a mark at both ends of each, on 2 axes: 9 * 2 * 2.
    EXPECT_EQ(marks, 36);
    // The middle x tick: grid line from the bottom row up, marks inward from both edges.
    EXPECT_TRUE(lines.contains("DrawLine 219 266 219 20 color=#c0c0c0 pen=1"));
    // Zero lies halfway along the 320 steps from column 59, at 59 + 160 = 219. Each mark reaches 5
    // pixels into the box.
    EXPECT_TRUE(lines.contains("DrawLine 219 266 219 261 color=#000000 pen=1"));
    EXPECT_TRUE(lines.contains("DrawLine 219 20 219 25 color=#000000 pen=1"));
    // Labels: the end ticks are labelled, the y labels through "#.00".
    EXPECT_TRUE(lines.contains("DrawString \"-1\" 52 279 font=Arial size=12 color=#000000"));
    // Four characters of 7 pixels and a gap of 4 end at the box's left edge: 59 - 4 - 28 = 27. The
    // pattern drops a leading zero, so -0.8 is written "-.80".
    EXPECT_TRUE(lines.contains("DrawString \"1.00\" 27 25 font=Arial size=12 color=#000000"));
    EXPECT_TRUE(lines.contains("DrawString \"-.80\" 27 246 font=Arial size=12 color=#000000"));
    EXPECT_EQ(rg.LinesOf("DrawString").size(), 22);
}

// The counts match a step of (ticks - 1) / 10 in whole numbers: 20 ticks give step 1 and keep
// every label, 21 give step 2 and 11 labels, 40 give step 3 and 14 labels.
TEST(GraphDraw, YLabelsThinOutAbove11Ticks)
{
    struct Case { int ticks, drawn; } cases[] = {{11, 11}, {20, 20}, {21, 11}, {22, 11}, {40, 14}};
    for (const auto& c : cases) {
        Graph g;
        area(g);
        g.SetMinY(0);
        g.SetMaxY(1000);
        // Without x ticks the DrawString lines are the y labels alone, so their number can be
        // compared directly.
        g.SetXTick({});
        QVector<double> t;
        for (int i = 0; i < c.ticks; ++i)
            t.append(i * 10);
        g.SetYTick(t);
        fw::RecordingGraphics rg(400, 300);
        g.Draw(&rg);
        EXPECT_EQ(rg.LinesOf("DrawString").size(), c.drawn) << c.ticks << " ticks";
    }
}

TEST(GraphDraw, YLabelPatternAndTicksOnTheLimits)
{
    Graph g;
    area(g);
    g.SetLimits(0, 10, 0, 10);
    g.SetXTick({0, 5});
    g.SetYTick({0.5, 2.5, 5, 7});
    // The emptied entry belongs to the tick at 7. Its label is still drawn, and the number pattern
    // turns the empty text into ".00".
    g.YTickLabel[3] = QString();
    fw::RecordingGraphics rg(400, 300);
    g.Draw(&rg);
    QStringList texts;
    for (const QString& l : rg.LinesOf("DrawString"))
        texts << l.section('"', 1, 1);
    EXPECT_EQ(texts, (QStringList{"0", "5", ".50", "2.50", "5.00", ".00"}));
    // The x tick on MinX gets its label but no grid line or marks.
    const int x0 = g.Value2PixelX(0), x5 = g.Value2PixelX(5);
    int atZero = 0, atFive = 0;
    for (const QString& l : rg.LinesOf("DrawLine")) {
        // A line entry reads name, x1, y1, x2, y2, so equal second and fourth words mean a
        // vertical line.
        const QStringList n = l.split(' ');
        if (n[1] != n[3])
            continue;   // only the vertical lines belong to x ticks
        atZero += n[1].toInt() == x0 ? 1 : 0;
        atFive += n[1].toInt() == x5 ? 1 : 0;
    }
    EXPECT_EQ(atZero, 0);
    // One grid line and two marks, the full set for a tick inside the limits.
    EXPECT_EQ(atFive, 3);

    // A single x label adds no room below the box, yet is drawn.
    Graph one;
    area(one);
    one.SetYTick({});
    one.SetXTick({0});
    fw::RecordingGraphics r1(400, 300);
    one.Draw(&r1);
    // A full set of x labels would raise this margin to 20 + 10 + 3 = 33.
    EXPECT_EQ(one.MarginBottom(), 20);
    EXPECT_EQ(r1.LinesOf("DrawString").size(), 1);
}

TEST(GraphDraw, MinorGridAndSelectionFrames)
{
    {
        Graph g;
        area(g);
        g.MinorGrid = true;
        fw::RecordingGraphics rg(400, 300);
        g.Draw(&rg);
        // 11 ticks make 10 gaps, each with 4 minor lines, on 2 axes: 10 * 4 * 2 = 80. With one
        // axis logarithmic, half of them remain.
        EXPECT_EQ(countContaining(rg.Lines(), "color=#dfdfdf"), 80);
        g.SetYScaleType(1);
        // The recording keeps growing from draw to draw, so it is emptied before each new count.
        rg.Clear();
        g.Draw(&rg);
        EXPECT_EQ(countContaining(rg.Lines(), "color=#dfdfdf"), 40) << "no minor lines on a log axis";
        g.Grid = false;
        rg.Clear();
        g.Draw(&rg);
        // MinorGrid is still true here: switching off the main grid takes the minor lines with it.
        EXPECT_EQ(countContaining(rg.Lines(), "color=#dfdfdf"), 0);
        EXPECT_EQ(countContaining(rg.Lines(), "color=#c0c0c0"), 0);
    }
    {
        Graph g;
        area(g);
        g.SetXTick({});
        g.SetYTick({});
        g.GraphSelected = true;
        g.BoxSelected = true;
        g.BoxFrame = false;
        fw::RecordingGraphics rg(400, 300);
        g.Draw(&rg);
        // The area's frame comes before the white fill, the box's frame after it, or the fill
        // would cover its inner half. The box's selection frame is drawn even with BoxFrame off.
        EXPECT_EQ(rg.Lines(), (QStringList{
            "DrawRect 0 0 400 300 color=#9fcfff pen=3",
            "FillRect 20 20 360 260 color=#ffffff",
            "DrawRect 20 20 360 260 color=#9fcfff pen=3",
        }));
        g.GraphSelected = g.BoxSelected = false;
        // Without the box its fill goes too, and as there are no ticks or traces nothing at all is
        // painted.
        g.Box = false;
        rg.Clear();
        g.Draw(&rg);
        EXPECT_TRUE(rg.Lines().isEmpty());
    }
}

TEST(GraphDraw, TracesThenLegendThenLabelsOnTop)
{
    Graph g;
    area(g);
    auto t = g.Plot({-0.5, 0.5}, {-0.5, 0.5}, QStringLiteral("r"));
    t->DisplayName = QStringLiteral("A");
    g.SetShowLegend(true);
    g.AddTextLabel(QStringLiteral("note"), 0, 0);
    fw::RecordingGraphics rg(400, 300);
    g.Draw(&rg);
    const QStringList lines = rg.Lines();
    // On a string list the pattern has to match the whole entry, which is why each ends in .* to
    // cover the rest of the line. The first match counts, so a red sample line in the legend does
    // not matter.
    const int trace = int(lines.indexOf(QRegularExpression("DrawLine .* color=#ff0000.*")));
    const int legend = int(lines.indexOf(QRegularExpression("DrawString \"A\".*")));
    const int label = int(lines.indexOf(QRegularExpression("DrawString \"note\".*")));
    // A missing entry gives -1, and any legend position would pass as greater, so the trace must
    // be found first.
    ASSERT_GE(trace, 0) << rg.Text().toStdString();
    EXPECT_GT(legend, trace);
    EXPECT_GT(label, legend);
    EXPECT_EQ(label, lines.size() - 1);
}

TEST(GraphDraw, NilEntriesRaiseTheNilObjectError)
{
    Graph g;
    area(g);
    g.Plot({1, 2});
    // Appending to the list directly gets a null past Plot. Drawing the area, drawing the legend
    // and fitting the limits each walk the traces, so each is checked for itself.
    g.Traces().append(nullptr);
    g.SetShowLegend(true);
    fw::RecordingGraphics rg(400, 300);
    EXPECT_THROW(g.Draw(&rg), fw::NilObjectException);
    EXPECT_THROW(g.Legend()->Draw(&rg), fw::NilObjectException);
    EXPECT_THROW(g.AutoFit(), fw::NilObjectException);
    // The null trace has to go first, or the next Draw would throw because of it and say nothing
    // about the labels.
    g.Traces().removeLast();
    g.TextLabels().append(nullptr);
    EXPECT_THROW(g.Draw(&rg), fw::NilObjectException);
}
