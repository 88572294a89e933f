// Trace, legend and text label drawing against the recording surface.
#include "controls/Graph.h"
#include "controls/Legend.h"
#include "controls/TextLabel.h"
#include "controls/Trace.h"
#include "framework_ui/GraphicsRecording.h"

#include "controls/ChartTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Cuts each recorded line before its colour, pen and font details, so the shape tests compare only
// the call and its coordinates.
QStringList geometry(const QStringList& lines)
{
    QStringList out;
    for (const QString& l : lines)
        out << l.section(QStringLiteral(" color="), 0, 0);
    return out;
}

} // namespace

TEST(TraceDraw, MarkerShapes)
{
    // All markers are centred on 50, 50: the dot is 3 pixels wide from 49, the circle 7 wide from
    // 47. Half the pen is a whole-number division, so a pen of 3 shifts by 1 and a pen of 1 not at
    // all. Style 8 and the unknown 9 draw nothing.
    struct Case { int style; bool solid; int pen; QStringList want; } cases[] = {
        {0, false, 1, {"FillOval 49 49 3 3"}},
        {1, false, 1, {"DrawOval 47 47 7 7"}},
        {1, true, 1, {"FillOval 47 47 7 7"}},
        {2, false, 1, {"DrawLine 47 47 53 53", "DrawLine 47 53 53 47"}},
        {3, false, 1, {"DrawLine 50 47 50 53", "DrawLine 47 50 53 50"}},
        {4, false, 1, {"DrawLine 47 47 53 53", "DrawLine 47 53 53 47", "DrawLine 50 47 50 53",
                       "DrawLine 47 50 53 50"}},
        {5, false, 1, {"DrawPolygon 47 47 47 53 53 53 53 47"}},
        {5, true, 1, {"FillPolygon 47 47 47 53 53 53 53 47"}},
        {6, false, 1, {"DrawPolygon 50 53 53 50 50 47 47 50"}},
        {7, false, 1, {"DrawPolygon 50 46 53 52 47 52"}},
        // Lines and outlines shift by half the pen; dots, circles and filled shapes do not.
        {3, false, 3, {"DrawLine 49 46 49 52", "DrawLine 46 49 52 49"}},
        {7, false, 3, {"DrawPolygon 49 45 52 51 46 51"}},
        {7, true, 3, {"FillPolygon 50 46 53 52 47 52"}},
        {1, false, 3, {"DrawOval 47 47 7 7"}},
        {8, false, 1, {}},
        {9, false, 1, {}},
    };
    for (const auto& c : cases) {
        Trace t(nullptr);
        t.MarkerStyle = c.style;
        t.MarkerSolid = c.solid;
        fw::RecordingGraphics g;
        g.PenWidth = g.PenHeight = c.pen;
        t.DrawMarker(&g, 50, 50);
        QStringList got;
        for (const QString& l : g.Lines())
            got << l.section(QStringLiteral(" color="), 0, 0);
        EXPECT_EQ(got, c.want) << "marker " << c.style << " solid " << c.solid << " pen " << c.pen;
    }
}

TEST(TraceDraw, LinePatterns)
{
    // At width 1 the periods are 7 for style 1, 19 for style 2 and 17 for style 3. The number of
    // periods drawn matches length over period to the nearest whole number: 20 over 7 gives three
    // dashes, 40 over 17 gives two. Dashes are not cut at the line's end, as the last case shows:
    // the line is 3 long, yet its third dash runs from 2 to 10.
    struct Case { int style, width; int x2; QStringList want; } cases[] = {
        {0, 1, 20, {"DrawLine 0 0 20 0"}},
        {1, 1, 20, {"DrawLine 0 0 2 0", "DrawLine 7 0 9 0", "DrawLine 14 0 16 0"}},
        {1, 1, 7, {"DrawLine 0 0 7 0"}},   // no longer than its period: solid
        {3, 1, 40, {"DrawLine 0 0 8 0", "DrawLine 17 0 25 0"}},
        {2, 1, 40, {"DrawLine 0 0 8 0", "DrawLine 12 0 14 0", "DrawLine 19 0 27 0",
                    "DrawLine 31 0 33 0"}},
        {4, 1, 40, {}},
        {7, 1, 40, {}},
        // A broken width still gives a period of at least one pixel.
        {3, -100, 3, {"DrawLine 0 0 8 0", "DrawLine 1 0 9 0", "DrawLine 2 0 10 0"}},
    };
    for (const auto& c : cases) {
        Trace t(nullptr);
        t.LineStyle = c.style;
        t.LineWidth = c.width;
        fw::RecordingGraphics g;
        t.DrawLine(&g, 0, 0, c.x2, 0);
        EXPECT_EQ(geometry(g.Lines()), c.want) << "style " << c.style << " to " << c.x2;
    }
    // The pen shifts the line by half its width.
    Trace t(nullptr);
    fw::RecordingGraphics g;
    // Half of 4 is 2, taken off both x and y, for the stem as well as for the line.
    g.PenWidth = g.PenHeight = 4;
    t.DrawLine(&g, 10, 10, 30, 10);
    t.DrawStem(&g, 10, 50, 20);
    EXPECT_EQ(geometry(g.Lines()), (QStringList{"DrawLine 8 8 28 8", "DrawLine 8 48 8 18"}));
}

TEST(TraceDraw, ClipsSegmentsToTheLimits)
{
    Graph gr;
    layOut(gr);
    // The box spans pixels 30 to 430 across and 20 to 220 down. In the top left corner case the
    // segment reaches x = 0 at about y = 117, already above the limit of 100, so it is dropped
    // although its x and y ranges both overlap the box. In the last case the second point is 0.4
    // pixels right of the first and 0.2 above it, so it falls on the same pixel and only the line
    // to the third point remains.
    struct Case { QVector<double> x, y; QStringList want; const char* what; } cases[] = {
        {{50, 150}, {50, 50}, {"DrawLine 430 120 230 120"}, "end outside: drawn from the edge back"},
        {{-50, 50}, {50, 50}, {"DrawLine 30 120 230 120"}, "start outside"},
        {{50, 50}, {50, -50}, {"DrawLine 230 220 230 120"}, "vertical through the bottom"},
        {{-50, 150}, {50, 50}, {"DrawLine 430 120 30 120"}, "through the box"},
        {{-50, -10}, {10, 90}, {}, "both left"},
        {{-10, 20}, {-20, -10}, {}, "both below"},
        {{-20, 10}, {90, 130}, {}, "past the top left corner"},
        {{0, 0.1, 100}, {0, 0.1, 0}, {"DrawLine 30 220 430 220"}, "a repeated pixel draws once"},
    };
    for (const auto& c : cases) {
        Trace t(&gr, c.x, c.y, QString());
        fw::RecordingGraphics g;
        t.Draw(&g);
        EXPECT_EQ(geometry(g.Lines()), c.want) << c.what;
    }
}

TEST(TraceDraw, MarkersStemsSkipsAndPen)
{
    Graph gr;
    layOut(gr);
    {
        // Markers only inside the limits (edges included); a repeated pixel draws once.
        Trace t(&gr, {0, 50, 50.1, 150}, {100, 50, 50.1, 50}, QStringLiteral("n ."));
        fw::RecordingGraphics g;
        t.Draw(&g);
        EXPECT_EQ(geometry(g.Lines()), (QStringList{"FillOval 29 19 3 3", "FillOval 229 119 3 3"}));
    }
    {
        // Stems from 0, held to the y limits, only within the x limits.
        gr.SetMinY(-100);
        // The three stems cover the cases in turn: -50 runs down from 0, 150 is cut at the upper
        // limit of 100, and the point at x = 150 is out of range and gets none. Only the DrawLine
        // calls are compared, because the circles are recorded as well.
        Trace t(&gr, {50, 75, 150}, {-50, 150, 10}, QStringLiteral("n o"));
        t.Stem = true;
        fw::RecordingGraphics g;
        t.Draw(&g);
        const int zero = gr.Value2PixelY(0), minus = gr.Value2PixelY(-50), top = gr.Value2PixelY(100);
        EXPECT_EQ(geometry(g.LinesOf("DrawLine")),
                  (QStringList{QStringLiteral("DrawLine 230 %1 230 %2").arg(zero).arg(minus),
                               QStringLiteral("DrawLine 330 %1 330 %2").arg(zero).arg(top)}));
        // The stem base moves from 0 up to the new lower limit. The pixels are asked for again
        // since the scale has changed too.
        gr.SetMinY(20);
        g.Clear();
        t.Draw(&g);
        const int base = gr.Value2PixelY(20);
        EXPECT_EQ(geometry(g.LinesOf("DrawLine")),
                  (QStringList{QStringLiteral("DrawLine 330 %1 330 %2").arg(base).arg(top)}))
            << "a stem of a value below MinY is gone; one above starts at MinY";
        // The graph is shared with the blocks below, which rely on limits of 0 to 100.
        gr.SetMinY(0);
    }
    {
        Trace t(&gr, {0, 100}, {0, 100}, QStringLiteral("-- 2"));
        t.Selected = true;
        fw::RecordingGraphics g;
        t.Draw(&g);
        ASSERT_FALSE(g.Lines().isEmpty());
        for (const QString& l : g.Lines())
            EXPECT_TRUE(l.endsWith("color=#9fcfff pen=4")) << l.toStdString();
        // The period stays that of width 2 (18 pixels) while the pen is 4 wide.
        ASSERT_FALSE(g.Lines().isEmpty());
        // The first dash is 8 long on a slope of 400 across to 200 up, so it goes about 7 right
        // and 4 up, from 30, 220 to 37, 216. Half the pen of 4 then takes 2 off each coordinate.
        EXPECT_EQ(g.Lines().first(), "DrawLine 28 218 35 214 color=#9fcfff pen=4");
    }
    {
        Trace hidden(&gr, {0, 100}, {0, 100}, QStringLiteral("o"));
        hidden.Visible = false;
        // With neither a line nor a marker in its format, even the stem at 100 is not drawn. The
        // stems further up came with a circle marker.
        Trace bare(&gr, {0, 100}, {0, 100}, QStringLiteral("n"));
        bare.Stem = true;
        fw::RecordingGraphics g;
        hidden.Draw(&g);
        bare.Draw(&g);
        EXPECT_TRUE(g.Lines().isEmpty());
    }
}

TEST(LegendDraw, EmptyAndTwoEntries)
{
    Graph gr;
    // Only the plot box is set, as the legend is placed from it alone. Its right edge is 380, so
    // an empty legend 52 wide, kept 5 pixels off the edges, starts at 380 - 52 - 5 = 323 and at 20
    // + 5 = 25.
    gr.BoxDimensions = {20, 20, 360, 260};
    auto legend = std::make_shared<Legend>(&gr);
    EXPECT_FALSE(legend->Visible);
    legend->Visible = true;
    fw::RecordingGraphics g;
    legend->Draw(&g);
    EXPECT_EQ(g.Lines(), (QStringList{"FillRect 323 25 52 10 color=#ffffff",
                                      "DrawRect 323 25 52 10 color=#000000 pen=1"}));

    // The traces are added after the legend was built, so the legend must read the graph's list
    // each time it draws.
    auto a = gr.Plot({1, 2}, {1, 2}, QStringLiteral("r o"));
    a->DisplayName = QStringLiteral("Pitch Left");
    auto b = gr.Plot({1, 2}, {1, 2}, QStringLiteral("b n s"));
    b->DisplayName = QStringLiteral("Frequency");
    b->Visible = false;   // hidden traces are listed too
    g.Clear();
    legend->Draw(&g);
    // Names 70 and 63 wide at size 11: column 71, box 122 x 32, line height 11.
    EXPECT_EQ(g.Lines(), (QStringList{
        "FillRect 253 25 122 32 color=#ffffff",
        "DrawRect 253 25 122 32 color=#000000 pen=1",
        "DrawString \"Pitch Left\" 259 36 wrap=122 condense font=Arial size=11 color=#000000",
        "DrawOval 349 28 7 7 color=#ff0000 pen=1",
        "DrawLine 334 31 370 31 color=#ff0000 pen=1",
        "DrawString \"Frequency\" 266 47 wrap=122 condense font=Arial size=11 color=#000000",
        "DrawPolygon 349 39 349 45 355 45 355 39 color=#0000ff pen=1",
    }));
}

TEST(LegendDraw, PlacesAndOverflow)
{
    // The centred places halve the free space: 20 + (360 - 52) / 2 = 174 across and 20 + (260 -
    // 10) / 2 = 145 down. The codes 9 and -1 fall back to place 0, the top right corner.
    struct Case { int code, x, y; } cases[] = {
        {0, 323, 25}, {1, 25, 25}, {2, 323, 265}, {3, 25, 265},
        {4, 174, 25}, {5, 174, 265}, {6, 323, 145}, {7, 25, 145}, {9, 323, 25}, {-1, 323, 25},
    };
    for (const auto& c : cases) {
        Graph gr;
        gr.BoxDimensions = {20, 20, 360, 260};
        Legend legend(&gr, c.code);
        legend.Visible = true;
        fw::RecordingGraphics g;
        legend.Draw(&g);
        ASSERT_FALSE(g.Lines().isEmpty());
        EXPECT_EQ(g.Lines().first(), QStringLiteral("FillRect %1 %2 52 10 color=#ffffff").arg(c.x).arg(c.y))
            << "place " << c.code;
    }

    // Three entries of 14-pixel lines in a box 40 high: cut to 30, and only "..." fits.
    Graph gr;
    gr.BoxDimensions = {0, 0, 301, 40};
    for (int i = 0; i < 3; ++i)
        gr.Plot({1})->DisplayName = QStringLiteral("n%1").arg(i);
    Legend legend(&gr, 2);
    legend.Visible = true;
    legend.TextSize = 14;
    fw::RecordingGraphics g;
    legend.Draw(&g);
    // Box 68 x 52, placed from the full height (above the plot box), drawn 30 high.
    const QStringList lines = g.Lines();
    // Background, frame and one text. A line needs 14 pixels on top of the 10 of padding, so one
    // line takes 24 of the 30 and a second would need 38. The top comes from the uncut height, 40
    // - 52 - 5 = -17, and the text's baseline lies 14 below that.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], "FillRect 228 -17 68 30 color=#ffffff");
    EXPECT_EQ(lines[2], "DrawString \"...\" 234 -3 wrap=68 condense font=Arial size=14 color=#000000");
}

TEST(TextLabelDraw, Alignments)
{
    Graph gr;
    layOut(gr);
    // The point 50, 50 is pixel 230, 120. Horizontal codes 0, 1 and 2 start, centre and end the
    // text there, so "ab", 14 wide, starts at 216. Vertical code 0 puts the baseline on the point,
    // 2 moves it down by the full text height and 1 by half of it, where 7.5 drops to 7.
    struct Case { int size, h, v; QString text; int x, y; } cases[] = {
        {12, 0, 0, "a", 230, 120},
        {12, 1, 0, "a", 227, 120},    // 7 wide: -3.5 drops to -3
        {13, 1, 0, "a", 226, 120},    // 8 wide
        {12, 2, 0, "ab", 216, 120},
        {15, 0, 2, "a", 230, 135},    // one line 15 high
        {15, 0, 1, "a", 230, 127},
        {12, 3, -1, "a", 230, 120},   // unknown codes draw as 0
    };
    for (const auto& c : cases) {
        TextLabel l(&gr, c.text, 50, 50);
        EXPECT_EQ(l.TextSize, 12);
        l.TextSize = c.size;
        l.HorizontalAlignment = c.h;
        l.VerticalAlignment = c.v;
        fw::RecordingGraphics g;
        l.Draw(&g);
        EXPECT_EQ(g.Lines(), QStringList{QStringLiteral("DrawString \"%1\" %2 %3 font=Arial size=%4 color=#000000")
                                             .arg(c.text).arg(c.x).arg(c.y).arg(c.size)})
            << c.h << "/" << c.v;
    }
    TextLabel hidden(&gr, QStringLiteral("x"), 0, 0);
    hidden.Visible = false;
    fw::RecordingGraphics g;
    hidden.Draw(&g);
    gr.TextFont = QStringLiteral("Courier");
    // Unlike trace points, labels are not held to the limits: 30 + 200 * 4 = 830 and 220 + 10 * 2
    // = 240 lie outside the box and are still drawn. The single recorded line also shows that the
    // hidden label drew nothing.
    TextLabel outside(&gr, QStringLiteral("far"), 200, -10);
    outside.Draw(&g);
    EXPECT_EQ(g.Lines(), QStringList{QStringLiteral("DrawString \"far\" 830 240 font=Courier size=12 color=#000000")});
}
