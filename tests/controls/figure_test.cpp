// The figure control: its grid of plot areas, its drawing and its pointer event chain.
#include "controls/Figure.h"
#include "controls/Trace.h"
#include "framework_base/Exceptions.h"
#include "framework_ui/GraphicsRecording.h"

#include <QApplication>
#include <QMouseEvent>
#include <QSet>
#include <QTest>
#include <QWidget>
#include "controls/ChartTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Records every figure event as a line; the handlers answer from `take` (by event name).
struct Journal {
    // Filled in the order the handlers run, so comparing the whole list checks both which events
    // came and their sequence.
    QStringList log;
    // Names the events to be taken. Press and click on a trace also need its name, as in
    // "MouseDownTrace B"; the other entries are the bare event name.
    QSet<QString> take;

    // Each handler first logs its line and then returns whether `take` holds its key; true ends
    // the chain. The lambdas keep this journal's address and, through `name`, a reference to the
    // figure, so neither may move or go away while events can still arrive.
    void bind(Figure& f)
    {
        // The index is looked up at the moment of the event, so "g0" is the first plot area as the
        // figure holds it then.
        auto name = [&f](const GraphPtr& g) { return QStringLiteral("g%1").arg(f.IndexOfGraph(g)); };
        f.OnMouseDownTrace = [=, this](Figure&, const GraphPtr& g, const TracePtr& t, int, int, double,
                                       double, int i) {
            log << QStringLiteral("MouseDownTrace %1 %2 %3").arg(name(g), t->DisplayName).arg(i);
            return take.contains("MouseDownTrace " + t->DisplayName);
        };
        f.OnMouseDownBox = [=, this](Figure&, const GraphPtr& g, int, int, double, double) {
            log << "MouseDownBox " + name(g);
            return take.contains("MouseDownBox");
        };
        f.OnMouseDownGraph = [=, this](Figure&, const GraphPtr& g, int, int) {
            log << "MouseDownGraph " + name(g);
            return take.contains("MouseDownGraph");
        };
        // Last in the press chain, so there is nothing to return: no later handler could be kept
        // from running.
        f.OnMouseDownFigure = [this](Figure&, int, int) { log << "MouseDownFigure"; };
        f.OnTraceClick = [=, this](Figure&, const GraphPtr& g, const TracePtr& t, int, int, double, double,
                                   int i) {
            log << QStringLiteral("TraceClick %1 %2 %3").arg(name(g), t->DisplayName).arg(i);
            return take.contains("TraceClick " + t->DisplayName);
        };
        f.OnBoxClick = [=, this](Figure&, const GraphPtr& g, int, int, double, double) {
            log << "BoxClick " + name(g);
            return take.contains("BoxClick");
        };
        f.OnGraphClick = [=, this](Figure&, const GraphPtr& g, int, int) {
            log << "GraphClick " + name(g);
            return take.contains("GraphClick");
        };
        f.OnFigureClick = [this](Figure&, int, int) { log << "FigureClick"; };
        f.OnMouseOverTrace = [=, this](Figure&, const GraphPtr& g, const TracePtr& t, int, int, double,
                                       double, int i) {
            log << QStringLiteral("MouseOverTrace %1 %2 %3").arg(name(g), t->DisplayName).arg(i);
            return take.contains("MouseOverTrace");
        };
        // The only line that carries axis values, so a test can check the mapping from pixels as
        // well as the order.
        f.OnMouseOverBox = [=, this](Figure&, const GraphPtr& g, int, int, double xv, double yv) {
            log << QStringLiteral("MouseOverBox %1 %2 %3").arg(name(g)).arg(xv).arg(yv);
            return take.contains("MouseOverBox");
        };
        f.OnMouseOverGraph = [=, this](Figure&, const GraphPtr& g, int, int) {
            log << "MouseOverGraph " + name(g);
            return take.contains("MouseOverGraph");
        };
        f.OnFigureMouseMove = [this](Figure&, int, int) { log << "MouseMove"; };
    }
};

// Two plot areas side by side on an 800 x 300 figure, laid out by a first paint; the left
// one holds two crossing traces A and B.
struct TwoAreas {
    // The figure and its journal live side by side in one object, which keeps the addresses
    // captured by the handlers valid for the whole test.
    Figure f;
    Journal j;
    TracePtr a, b;
    // The argument 1 is the highest index, so two plot areas are made, each 400 wide. The draw has
    // to come before any pixel is asked for, because it sets the cells and margins; binding comes
    // last, so that the journal starts empty.
    TwoAreas()
    {
        f.SetBounds(0, 0, 800, 300);
        f.Initialize(1);
        auto g = f.Graph(0);
        a = g->Plot({0, 10}, {0, 10}, QString());
        a->DisplayName = "A";
        b = g->Plot({0, 10}, {10, 0}, QString());
        b->DisplayName = "B";
        fw::RecordingGraphics rg(800, 300);
        f.Draw(&rg);
        j.bind(f);
    }
    // A runs from (0,0) to (10,10) and B from (0,10) to (10,0), so both pass through (5,5). No
    // data point lies there, only the two lines.
    QPoint centre() const
    {
        auto g = f.Graph(0);
        return {g->Value2PixelX(5), g->Value2PixelY(5)};
    }
};

} // namespace

TEST(FigureLayout, GridsOfInitialize)
{
    // All arguments and results but the count are highest indices, not amounts. With n = 4 there
    // are 5 plot areas, and rows 1, columns 2 mean a grid of 2 by 3 with one cell left empty. -1
    // gives a figure without plot areas.
    struct Case { int n, count, rows, columns; } cases[] = {
        {0, 1, 0, 0}, {1, 2, 0, 1}, {2, 3, 1, 1}, {3, 4, 1, 1}, {4, 5, 1, 2}, {5, 6, 1, 2},
        {6, 7, 2, 2}, {8, 9, 2, 2}, {9, 10, 2, 3}, {12, 13, 3, 3}, {-1, 0, 0, 0},
    };
    for (const auto& c : cases) {
        Figure f;
        f.Initialize(c.n);
        EXPECT_EQ(f.GraphCount(), c.count) << c.n;
        EXPECT_EQ(f.Rows(), c.rows) << c.n;
        EXPECT_EQ(f.Columns(), c.columns) << c.n;
    }
    Figure f;
    f.Initialize(2);
    // Three plot areas sit in a grid of 2 by 2. Cell (1, 1) would be number 1 * 2 + 1 = 3, which
    // does not exist, while (1, 0) is number 2.
    EXPECT_THROW(f.Graph(1, 1), fw::OutOfBoundsException);
    EXPECT_EQ(f.Graph(1, 0), f.Graph(2));
    // The form with two arguments gives the highest row and column, so 2 rows of 3 make 6 areas,
    // and the second row starts at number 3.
    f.Initialize(1, 2);
    EXPECT_EQ(f.GraphCount(), 6);
    EXPECT_EQ(f.Graph(1, 0), f.Graph(3));
    EXPECT_THROW(f.Graph(6), fw::OutOfBoundsException);
    EXPECT_THROW(f.Graph(-1), fw::OutOfBoundsException);
    EXPECT_EQ(f.IndexOfGraph(f.Graph(4)), 4);
    Graph stranger;
    // A plot area that the figure does not hold gives -1 and no exception, unlike Graph with a
    // wrong index.
    EXPECT_EQ(f.IndexOfGraph(&stranger), -1);
}

TEST(FigureLayout, CellsFollowTheControlSize)
{
    Figure f;
    f.SetBounds(0, 0, 500, 300);
    f.Initialize();
    auto g = f.Graph(0);
    EXPECT_EQ(QRect(g->Left(), g->Top(), g->Width(), g->Height()), QRect(0, 0, 500, 300));

    f.SetBounds(0, 0, 881, 300);
    f.Initialize(1);
    // 881 / 2 is cut to 440 for both cells, so the last pixel column on the right belongs to
    // neither.
    EXPECT_EQ(f.Graph(0)->Width(), 440);
    EXPECT_EQ(f.Graph(1)->Left(), 440);
    EXPECT_EQ(f.Graph(1)->Left() + f.Graph(1)->Width(), 880);

    // Each draw lays the cells out for the surface it paints.
    fw::RecordingGraphics rg(600, 200);
    // The surface is 600 wide although the control is 881, and the second cell moves to 600 / 2 =
    // 300. Pixel positions read before a draw may therefore be stale after it.
    f.Draw(&rg);
    EXPECT_EQ(f.Graph(1)->Left(), 300);
    EXPECT_EQ(f.Graph(1)->Height(), 200);

    // Initialize resets the colours and lets the old plot areas go.
    auto old = f.Graph(0);
    f.SetBackGroundColor(Qt::red);
    f.Initialize();
    EXPECT_EQ(f.BackGroundColor(), QColor(0xC0, 0xC0, 0xC0));
    EXPECT_EQ(f.IndexOfGraph(old), -1);
}

TEST(FigureDraw, BackgroundFrameThenPlotAreasThroughAPicture)
{
    Figure f;
    f.SetBounds(0, 0, 200, 100);
    f.Initialize(1);
    // Without ticks there are no grid lines, marks or labels, and each area comes down to its fill
    // and its frame.
    for (auto& g : f.Graphs()) {
        g->SetXTick({});
        g->SetYTick({});
    }
    f.SetFrameColor(QColor(0, 0, 255));
    fw::RecordingGraphics rg(200, 100);
    f.Draw(&rg);
    // Each cell is 100 wide and keeps a margin of 20 all round, which leaves 60 by 60; the second
    // box starts at 100 + 20 = 120. The picture comes last, in one piece, after everything has
    // been painted into it.
    EXPECT_EQ(rg.Lines(), (QStringList{
        "FillRect 0 0 200 100 color=#c0c0c0",
        "DrawRect 0 0 200 100 color=#0000ff pen=1",
        "FillRect 20 20 60 60 color=#ffffff",
        "DrawRect 20 20 60 60 color=#000000 pen=1",
        "FillRect 120 20 60 60 color=#ffffff",
        "DrawRect 120 20 60 60 color=#000000 pen=1",
        "DrawPicture 200x100 0 0",
    }));

    // Without graphics it only asks for a repaint.
    const int painted = f.PaintCount();
    f.Draw(nullptr);
    // The count stands for paints actually carried out, so a mere request must leave it as it was.
    EXPECT_EQ(f.PaintCount(), painted);

    // One mark of each kind, on the box, on the whole area and on a trace, spread over both areas
    // so that DeselectAll has to visit each of them.
    f.Graph(0)->BoxSelected = true;
    f.Graph(1)->GraphSelected = true;
    f.Graph(0)->Plot({1, 2})->Selected = true;
    f.DeselectAll();
    EXPECT_FALSE(f.Graph(0)->BoxSelected);
    EXPECT_FALSE(f.Graph(1)->GraphSelected);
    EXPECT_FALSE(f.Graph(0)->Trace(0)->Selected);
}

TEST(FigureEvents, PressChainUntilAHandlerTakesIt)
{
    TwoAreas t;
    const QPoint c = t.centre();
    // Both traces cross at the centre: the lower-indexed trace is asked first.
    EXPECT_TRUE(t.f.Event_MouseDown(c.x(), c.y()));
    // The index -1 says that the line was hit between its points. With no taker the question goes
    // from the traces outwards to the figure, and the press still counts as taken.
    EXPECT_EQ(t.j.log, (QStringList{"MouseDownTrace g0 A -1", "MouseDownTrace g0 B -1", "MouseDownBox g0",
                                    "MouseDownGraph g0", "MouseDownFigure"}));

    t.j.log.clear();
    // A is asked and declines, B takes it, and neither the box, the graph nor the figure hears of
    // the press.
    t.j.take = {"MouseDownTrace B"};
    EXPECT_TRUE(t.f.Event_MouseDown(c.x(), c.y()));
    EXPECT_EQ(t.j.log, (QStringList{"MouseDownTrace g0 A -1", "MouseDownTrace g0 B -1"}));

    // A point reports its index.
    t.j.log.clear();
    t.j.take = {"MouseDownTrace A"};
    auto g = t.f.Graph(0);
    // (10,10) is A's second point, hence index 1. B ends at (10,0), far below, and is not asked.
    t.f.Event_MouseDown(g->Value2PixelX(10), g->Value2PixelY(10));
    EXPECT_EQ(t.j.log, QStringList{"MouseDownTrace g0 A 1"});

    // In the margin: the graph, then the figure.
    t.j.log.clear();
    t.j.take.clear();
    // Column 5 lies within the left margin of at least 20, so the pointer is in the area but
    // outside its box.
    t.f.Event_MouseUp(5, 150);
    EXPECT_EQ(t.j.log, (QStringList{"GraphClick g0", "FigureClick"}));

    // On the column where the two cells meet both are asked, in list order.
    t.j.log.clear();
    t.f.Event_MouseUp(400, 5);
    EXPECT_EQ(t.j.log, (QStringList{"GraphClick g0", "GraphClick g1", "FigureClick"}));

    t.j.log.clear();
    t.j.take = {"BoxClick"};
    // 40 columns right of the crossing the two lines have spread apart, and 5 rows down is close
    // to neither, so the box is the first to be asked.
    t.f.Event_MouseUp(c.x() + 40, c.y() + 5);
    EXPECT_EQ(t.j.log, QStringList{"BoxClick g0"});

    // Switched off: a press raises nothing and is not taken.
    t.j.log.clear();
    t.f.EnableMouseEvents = false;
    EXPECT_FALSE(t.f.Event_MouseDown(c.x(), c.y()));
    t.f.Event_MouseMove(c.x(), c.y());
    EXPECT_TRUE(t.j.log.isEmpty());
}

// Moves follow a shorter chain than presses: after the first plot area under the pointer nothing
// else is asked, even when no handler takes the event.
TEST(FigureEvents, MovesStopAtTheFirstPlotArea)
{
    TwoAreas t;
    const QPoint c = t.centre();
    t.f.Event_MouseMove(c.x() + 40, c.y() + 5);
    // The box handler declined, and still there is no line for the graph or the figure.
    ASSERT_EQ(t.j.log.size(), 1);
    EXPECT_TRUE(t.j.log[0].startsWith("MouseOverBox g0")) << t.j.log[0].toStdString();

    t.j.log.clear();
    t.f.Event_MouseMove(c.x(), c.y());
    // The expected values go through the same QString formatting as in the journal, so the texts
    // agree to the last digit.
    EXPECT_EQ(t.j.log, (QStringList{"MouseOverTrace g0 A -1", "MouseOverTrace g0 B -1",
                                    QStringLiteral("MouseOverBox g0 %1 %2")
                                        .arg(t.f.Graph(0)->Pixel2ValueX(c.x()))
                                        .arg(t.f.Graph(0)->Pixel2ValueY(c.y()))}));

    t.j.log.clear();
    t.j.take = {"MouseOverTrace"};
    t.f.Event_MouseMove(c.x(), c.y());
    EXPECT_EQ(t.j.log, QStringList{"MouseOverTrace g0 A -1"});

    t.j.log.clear();
    // A release at this very spot reports both areas; a move reports the left one alone.
    t.f.Event_MouseMove(400, 5);
    EXPECT_EQ(t.j.log, QStringList{"MouseOverGraph g0"}) << "the shared column belongs to the first";

    t.j.log.clear();
    // The handlers stay bound when the plot areas go. With none left to ask, the figure's own move
    // and click events are reached.
    t.f.Initialize(-1);
    t.f.Event_MouseMove(10, 10);
    t.f.Event_MouseUp(10, 10);
    EXPECT_EQ(t.j.log, (QStringList{"MouseMove", "FigureClick"}));
}

TEST(FigureEvents, AutoScaleReachesTheOwner)
{
    Figure f;
    f.Initialize();
    QList<int> axes;
    // The handler gets the very plot area that was scaled, not a copy, which the address
    // comparison checks.
    f.OnAutoScale = [&](Figure&, Graph& g, int axis) {
        EXPECT_EQ(&g, f.Graph(0).get());
        axes << axis;
    };
    f.Graph(0)->Plot({1, 2, 3});
    // One call to Plot scales each axis once, axis 0 before axis 1.
    EXPECT_EQ(axes, (QList<int>{0, 1}));
}

TEST(FigureEvents, RealPointerUnderTheOffscreenPlatform)
{
    TwoAreas t;
    // Drags are kept apart from the journal, so each list can be compared on its own.
    QStringList canvas;
    t.f.OnMouseDrag = [&](int, int) { canvas << "Drag"; };
    t.f.OnDoubleClick = [&](int, int) { t.j.log << "DoubleClick"; };
    // The same size as the surface of the first paint, so the positions from centre() also hold on
    // the real widget.
    t.f.Widget()->resize(800, 300);
    t.f.Widget()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(t.f.Widget()));
    const QPoint c = t.centre();
    // The press has to be taken, or neither the drag nor the click after it would come.
    t.j.take = {"MouseDownBox", "BoxClick"};

    QTest::mousePress(t.f.Widget(), Qt::LeftButton, {}, QPoint(c.x() + 40, c.y() + 5));
    // A move has no button of its own, hence NoButton; the held left button goes into the buttons
    // state, and that is what marks it as a drag.
    QMouseEvent move(QEvent::MouseMove, QPointF(c.x() + 50, c.y() + 5), QPointF(c.x() + 50, c.y() + 5),
                     Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(t.f.Widget(), &move);
    QTest::mouseRelease(t.f.Widget(), Qt::LeftButton, {}, QPoint(c.x() + 50, c.y() + 5));
    // While the button is down the move arrives as a drag, so the journal has no MouseOverBox
    // between press and release.
    EXPECT_EQ(t.j.log, (QStringList{"MouseDownBox g0", "BoxClick g0"}));
    EXPECT_EQ(canvas, QStringList{"Drag"});

    // With the figure's events off the press is not taken: no drag and no click follow.
    t.j.log.clear();
    canvas.clear();
    t.f.EnableMouseEvents = false;
    QTest::mousePress(t.f.Widget(), Qt::LeftButton, {}, QPoint(c.x() + 40, c.y() + 5));
    QApplication::sendEvent(t.f.Widget(), &move);
    QTest::mouseRelease(t.f.Widget(), Qt::LeftButton, {}, QPoint(c.x() + 50, c.y() + 5));
    EXPECT_TRUE(t.j.log.isEmpty());
    EXPECT_TRUE(canvas.isEmpty());

    // A double click: press and release, press and release, then the double click.
    t.f.EnableMouseEvents = true;
    t.j.log.clear();
    // Sent as the platform delivers it: the second press arrives as the double-click event.
    const QPointF at(c.x() + 40, c.y() + 5);
    for (auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                      QEvent::MouseButtonRelease}) {
        // The double-click event is a press too, so it carries the left button as held; after a
        // release no button is.
        const bool down = type != QEvent::MouseButtonRelease;
        QMouseEvent e(type, at, t.f.Widget()->mapToGlobal(at), Qt::LeftButton,
                      down ? Qt::LeftButton : Qt::NoButton, {});
        QApplication::sendEvent(t.f.Widget(), &e);
    }
    // The second press and its release run through the full chain again, and DoubleClick comes
    // only after that second click.
    EXPECT_EQ(t.j.log, (QStringList{"MouseDownBox g0", "BoxClick g0", "MouseDownBox g0", "BoxClick g0",
                                    "DoubleClick"}));
}

TEST(FigureLayout, PropertyRecordKeys)
{
    Figure f;
    // The colour comes as text in the &h form: 00FF00 has only its middle byte set, which is pure
    // green.
    const fw::PropertyRecord record{{"EnableMouseEvents", false}, {"DoubleBuffer", false},
                                    {"EraseBackground", false}, {"FrameColor", "&h00FF00"}};
    EXPECT_TRUE(f.ApplyRecord(record).isEmpty());
    EXPECT_FALSE(f.EnableMouseEvents);
    EXPECT_FALSE(f.EraseBackground);
    EXPECT_EQ(f.FrameColor(), QColor(0, 255, 0));
    // Opening overrides the recorded false for double buffering, but leaves the recorded
    // EraseBackground alone.
    f.RaiseOpen();
    EXPECT_TRUE(f.DoubleBuffer) << "opening turns double buffering on";
    EXPECT_FALSE(f.EraseBackground);
}
