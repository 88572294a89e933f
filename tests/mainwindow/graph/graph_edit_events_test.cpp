// The Graph page's editing events: the scroll bars' views, the parameter buttons, dragged
// nodes (values in edit mode, times with Shift), the node tooltip and the double click.
#include "mainwindow/GraphGridFixture.h"
#include "mainwindow/graph/GraphEditMath.h"
#include "framework_core/System.h"
#include "framework_ui/Tooltip.h"
#include "support/TestSupport.h"

#include <QtTest/QTest>
#include <cmath>

namespace {

using graphview::Span;

TEST(GraphScrollViews, BarValuesMoveTheViewAcrossTheData)
{
    EXPECT_EQ(graphview::ScrollViewX({0, 600}, {0, 300}, 50), (Span{150, 450}));
    EXPECT_EQ(graphview::ScrollViewX({0, 600}, {0, 300}, 100), (Span{300, 600}));
    EXPECT_EQ(graphview::ScrollViewX({0, 600}, {0, 300}, 0), (Span{0, 300}));
    EXPECT_EQ(graphview::ScrollViewY({0, 100}, {40, 60}, 0, 100), (Span{80, 100}));
    EXPECT_EQ(graphview::ScrollViewY({0, 100}, {40, 60}, 100, 100), (Span{0, 20}));
    // A view as wide as the data: a step of 0 puts it at the start, whatever the value.
    EXPECT_EQ(graphview::ScrollViewX({10, 70}, {10, 70}, 80), (Span{10, 70}));
    EXPECT_EQ(graphview::ScrollViewY({10, 70}, {10, 70}, 30, 100), (Span{10, 70}));
}

TEST(GraphDragValues, ModifiersStepThePointerValue)
{
    struct Case {
        double pointer, top;
        bool alt, control;
        double node, value;
    };
    const Case cases[] = {
        {12.37, 65, true, false, 12.37, 12.3},
        {12.37, 65, false, true, 12.37, 12.37},
        {12.37, 65, false, false, 12.37, 12},
        {12.5, 65, false, false, 12.5, 13},
        {12.37, 65, true, true, 12.37, 12.3},    // Alt comes first
        {80, 65, false, false, 65, 65},          // above the axis top
        {-4, 65, true, false, 0, 0},             // below zero
        {8.2, 65, true, false, 8.2, 8.2},        // no tenth lost to float error
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pointer << " alt " << c.alt << " control " << c.control);
        const graphview::DraggedValue d = graphview::DragValue(c.pointer, c.top, c.alt, c.control);
        EXPECT_DOUBLE_EQ(d.nodeY, c.node);
        EXPECT_DOUBLE_EQ(d.value, c.value);
    }
}

TEST(GraphDragTimes, ANodeStaysBetweenItsNeighboursAndWithin600Seconds)
{
    struct Case {
        double pointer, prev, next;
        std::optional<double> moved;
    };
    const Case cases[] = {
        {41.2, 30, 60, 42},
        {75, 30, 60, 59},
        {10, 30, 60, 31},
        {59.5, 30, 60, 59},              // never onto the next node
        {50, 30, 31, std::nullopt},      // no room: the node stays
        {50, 30, 30, std::nullopt},
        {50, 0, 1000, 400},              // the later segment stays within 600 s
        {900, 0, 1000, 600},             // so does the earlier one
        {31.5, 30.5, 60.5, 32},
        {NAN, 30, 60, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pointer << " between " << c.prev << " and " << c.next);
        EXPECT_EQ(graphview::MoveNodeTime(c.pointer, c.prev, c.next), c.moved);
    }
}

TEST(GraphNodeTexts, EachParameterNamesItsValueAndUnit)
{
    const QString expected[] = {
        QStringLiteral("Segment: 3 Pitch Left: 10.5hz"),
        QStringLiteral("Segment: 3 Pitch Right: 10.5hz"),
        QStringLiteral("Segment: 3 Brightness: 10.5%"),
        QStringLiteral("Segment: 3 Light Phase: 10.5%"),
        QStringLiteral("Segment 3 Light Depth: 10.5%"),
        QStringLiteral("Segment: 3 Volume: 10.5%"),
        QStringLiteral("Segment: 3 Sound Phase: 10.5%"),
        QStringLiteral("Segment: 3 Sound Depth: 10.5%"),
        QStringLiteral("Segment: 3 Frequency: 10.5hz"),
    };
    for (int code = 0; code <= 8; ++code)
        EXPECT_EQ(graphview::NodeText(*graphview::ByCode(code), 3, 10.5), expected[code]);
    EXPECT_EQ(graphview::NodeText(*graphview::ByCode(4), 1, 100), QStringLiteral("Segment 1 Light Depth: 100%"));
    EXPECT_EQ(graphview::FallbackNodeText(4, 90, 12.5), QStringLiteral("4/90.000/12.500"));
    EXPECT_EQ(graphview::FallbackNodeText(1, -1.25, 0), QStringLiteral("1/-1.250/0.000"));
}

// ---- on the real window ----

class GraphEvents : public GraphGridTest {
protected:
    void SetUp() override
    {
        GraphGridTest::SetUp();
        fw::Keyboard::Reset();
        fw::Tooltip::Hide();
        w().TabPanel1()->SetValue(4);
        w().SetTitle(QStringLiteral("Untitled"));
        w().DraggedPointIndex = -1;
        w().ClickedTrace.reset();
    }
    void TearDown() override
    {
        fw::Keyboard::Reset();
        GraphGridTest::TearDown();
    }
    // Five segments: node times 0, 30, 60, 90, 120 and frequencies 10 .. 14.
    std::shared_ptr<Session> Five(int current = 1)
    {
        QList<SegSpec> specs;
        for (int i = 0; i < 5; ++i)
            specs.append(SegSpec{i == 0 ? 0.0 : 30.0, 10.0 + i, 50.0 + 10 * i});
        auto s = UseSession(specs, current);
        w().sldSeg()->SetValue(current);
        w().GridAddSessRows();
        w().GridViewFill();
        return s;
    }
    QList<double> Nodes() { return Globals::CalcGraphTime(int(Globals::sess->segs.size()) - 1); }
    void Show(int code)
    {
        w().bvlGraphSel(code)->SetValue(true);
        w().PlotData(Nodes(), QString(), QString(), code);
        w().mGraph->AutoFit();
        Layout();
    }
    // Graph edit mode for a PopupMenu1 row.
    void Edit(int popupRow)
    {
        w().PopupMenu1()->SetListIndex(popupRow);
        FormEvent e;
        w().bvlEditGraph_Action(w().bvlEditGraph(), e);
        ASSERT_TRUE(w().GraphEditing());
        Layout();
    }
    // Lays the graph out in the chart by painting it.
    void Layout()
    {
        w().DUT()->Widget()->grab();
        ASSERT_GT(w().mGraph->Width(), 0);
    }
    Graph& G() { return *w().mGraph; }
    QWidget* Chart() { return w().DUT()->Widget(); }
    QPoint NodeAt(int trace, int i)
    {
        const TracePtr t = G().Trace(trace);
        return {G().Value2PixelX(t->x[i]), G().Value2PixelY(t->y[i])};
    }
    QPoint At(double x, double y) { return {G().Value2PixelX(x), G().Value2PixelY(y)}; }
    void Drag(const QPoint& from, const QPoint& to, bool release = true)
    {
        QTest::mousePress(Chart(), Qt::LeftButton, Qt::NoModifier, from);
        QTest::mouseMove(Chart(), to);
        if (release)
            QTest::mouseRelease(Chart(), Qt::LeftButton, Qt::NoModifier, to);
    }
    QList<double> Freqs() const
    {
        QList<double> out;
        for (const SegmentPtr& s : Globals::sess->segs)
            out << s->Frequency();
        return out;
    }
    QList<double> Times() const
    {
        QList<double> out;
        for (const SegmentPtr& s : Globals::sess->segs)
            out << s->SegmentTime();
        return out;
    }
};

TEST_F(GraphEvents, OutsideEditModeAPressAndDragOnlyHoldTheNode)
{
    Five();
    Show(8);
    // A parameter picked, Edit not pressed.
    w().PopupMenu1()->SetListIndex(0);
    for (bool alt : {false, true}) {
        fw::Keyboard::SetAltKey(alt);
        QTest::mousePress(Chart(), Qt::LeftButton, Qt::NoModifier, NodeAt(0, 3));
        EXPECT_EQ(w().DraggedPointIndex, 3);
        QTest::mouseMove(Chart(), NodeAt(0, 3) - QPoint(0, 40));
        EXPECT_EQ(Freqs(), (QList<double>{10, 11, 12, 13, 14}));
        QTest::mouseRelease(Chart(), Qt::LeftButton, Qt::NoModifier, NodeAt(0, 3));
    }
    EXPECT_FALSE(Globals::Changed);
    EXPECT_EQ(w().Title(), QStringLiteral("Untitled"));
    // The release on the node made its segment current and let it go.
    EXPECT_EQ(Globals::sess->curSegNum(), 4);
    EXPECT_EQ(w().DraggedPointIndex, -1);
}

TEST_F(GraphEvents, EditModeDragsWriteTheSteppedValueAndTheGridShowsIt)
{
    auto s = Five();
    s->isDefault = true;
    Edit(0);   // Frequency
    struct Step {
        bool alt, control, shift;
        int decimals;
    };
    // Control with Shift stands for Alt (tenths), where the window manager takes Alt.
    for (const Step st : {Step{true, false, false, 1}, Step{false, true, false, 2}, Step{false, false, false, 0},
                          Step{false, true, true, 1}}) {
        SCOPED_TRACE(testing::Message() << "alt " << st.alt << " control " << st.control << " shift " << st.shift);
        fw::Keyboard::Reset();
        QTest::mousePress(Chart(), Qt::LeftButton, Qt::NoModifier, NodeAt(0, 3));
        ASSERT_EQ(w().DraggedPointIndex, 3);
        // The modifier held after the press counts.
        fw::Keyboard::SetAltKey(st.alt);
        fw::Keyboard::SetControlKey(st.control);
        fw::Keyboard::SetShiftKey(st.shift);
        const QPoint to = At(90, (G().MinY() + 2 * G().MaxY()) / 3 + 0.0456);
        QTest::mouseMove(Chart(), to);
        const double pointer = G().Pixel2ValueY(to.y());
        const double want = st.decimals == 0 ? std::round(pointer) : fw::TruncDecimals(pointer, st.decimals);
        EXPECT_DOUBLE_EQ(s->segs[3]->Frequency(), want);
        EXPECT_EQ(w().sCoordinates()->Text(), QStringLiteral("Editing(4) ") + fw::Format(want, QStringLiteral("0.00")));
        EXPECT_EQ(fw::Val(w().lstParams()->Cell(3, 3)), want);
        QTest::mouseRelease(Chart(), Qt::LeftButton, Qt::NoModifier, to);
    }
    EXPECT_EQ(w().Title(), QStringLiteral("Untitled*"));
    EXPECT_FALSE(s->isDefault);
    // Above the axis top the value is the top; below zero it is 0.
    fw::Keyboard::Reset();
    QTest::mousePress(Chart(), Qt::LeftButton, Qt::NoModifier, NodeAt(0, 2));
    FormEvent drag;
    drag.x = NodeAt(0, 2).x();
    drag.y = G().Value2PixelY(G().MaxY()) - 30;
    w().DUT_MouseDrag(w().DUT(), drag);
    EXPECT_DOUBLE_EQ(s->segs[2]->Frequency(), std::round(G().MaxY()));
    drag.y = G().Value2PixelY(-3);
    w().DUT_MouseDrag(w().DUT(), drag);
    EXPECT_DOUBLE_EQ(s->segs[2]->Frequency(), 0);
    // The low, average and high frequency labels follow the drag at once.
    const QString low = w().lblLoFreq()->Text(), avg = w().lblAvgFreq()->Text(), high = w().lblHiFreq()->Text();
    Globals::CalcFreqInfo();
    EXPECT_EQ(w().lblLoFreq()->Text(), low);
    EXPECT_EQ(w().lblAvgFreq()->Text(), avg);
    EXPECT_EQ(w().lblHiFreq()->Text(), high);
    QTest::mouseRelease(Chart(), Qt::LeftButton, Qt::NoModifier, NodeAt(0, 2));
}

TEST_F(GraphEvents, APressHoldsTheNodeUnderItAndAPressElsewhereReleases)
{
    Five();
    Edit(0);
    // Node 1 held, the button released outside the plot box: it stays held.
    QTest::mousePress(Chart(), Qt::LeftButton, Qt::NoModifier, NodeAt(0, 1));
    QTest::mouseRelease(Chart(), Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
    EXPECT_EQ(w().DraggedPointIndex, 1);
    // A later press on node 3 edits node 3.
    Drag(NodeAt(0, 3), At(90, 30));
    EXPECT_EQ(Freqs().at(1), 11);
    EXPECT_NE(Freqs().at(3), 13);
    // A press in the empty box releases, and a drag then writes nothing.
    const QList<double> before = Freqs();
    QTest::mousePress(Chart(), Qt::LeftButton, Qt::NoModifier, At(45, G().MaxY() - 1));
    EXPECT_EQ(w().DraggedPointIndex, -1);
    QTest::mouseMove(Chart(), At(45, 5));
    QTest::mouseRelease(Chart(), Qt::LeftButton, Qt::NoModifier, At(45, 5));
    EXPECT_EQ(Freqs(), before);
    // A node held with no trace (the pointer passed over the graph's margin) drags nothing.
    w().DraggedPointIndex = 2;
    w().ClickedTrace.reset();
    FormEvent e;
    e.x = NodeAt(0, 2).x();
    e.y = At(0, 3).y();
    w().DUT_MouseDrag(w().DUT(), e);
    EXPECT_EQ(Freqs(), before);
}

TEST_F(GraphEvents, ShiftDragsMoveNodeTimesWithinTheirPresentNeighbours)
{
    auto s = Five();
    Edit(0);
    fw::Keyboard::SetShiftKey(true);
    // Node 3 (90 s) moved left towards 40 s stops a second after node 2 (60 s).
    Drag(NodeAt(0, 3), At(40, 13));
    EXPECT_EQ(G().Trace(0)->x[3], 61);
    // Node 2 moved right is bounded by node 3 where it is now, not by its stored 90 s.
    Drag(NodeAt(0, 2), At(100, 12));
    EXPECT_EQ(G().Trace(0)->x[2], 60);
    Drag(NodeAt(0, 2), At(41.2, 12));
    EXPECT_EQ(G().Trace(0)->x[2], 42);
    // The first and last nodes keep their times.
    Drag(NodeAt(0, 0), At(20, 10));
    Drag(NodeAt(0, 4), At(150, 14));
    EXPECT_EQ(G().Trace(0)->x[0], 0);
    EXPECT_EQ(G().Trace(0)->x[4], 120);
    // No segment changes until the edit is applied; the values stay too. The moved nodes
    // are a change of the session at once.
    EXPECT_EQ(Times(), (QList<double>{0, 30, 30, 30, 30}));
    EXPECT_EQ(Freqs(), (QList<double>{10, 11, 12, 13, 14}));
    EXPECT_TRUE(Globals::Changed);
    EXPECT_EQ(w().Title(), QStringLiteral("Untitled*"));

    // The edit-mode double click applies them, leaves edit mode and rebuilds the grid.
    fw::Keyboard::Reset();
    QTest::mouseClick(Chart(), Qt::LeftButton, Qt::NoModifier, At(100, 1));
    FormEvent e;
    ASSERT_EQ(w().PopupMenu1()->ListIndex(), 0);
    ASSERT_TRUE(w().GraphEditing());
    w().DUT_DoubleClick(w().DUT(), e);
    EXPECT_FALSE(w().GraphEditing()) << w().bvlEditGraph()->Caption().toStdString();
    EXPECT_EQ(Times(), (QList<double>{0, 30, 12, 19, 59}));
    EXPECT_EQ(w().bvlEditGraph()->Caption(), QStringLiteral("Edit"));
    EXPECT_EQ(w().PopupMenu1()->ListIndex(), 9);
    EXPECT_TRUE(w().PopupMenu1()->Enabled());
    EXPECT_TRUE(w().bvlGraphSel(8)->Value());
    EXPECT_TRUE(w().bvlGraphSel(0)->Enabled());
    EXPECT_EQ(G().TraceCount(), 1);
    EXPECT_EQ(w().lstParams()->Cell(4, 2), QStringLiteral("59"));
    EXPECT_FALSE(w().GridNeedsRefresh);
    EXPECT_TRUE(Globals::Changed);
    EXPECT_EQ(s->TotalTime(), 120);
}

TEST_F(GraphEvents, ATraceLeftOverFromOtherSegmentsWritesNothing)
{
    // A session of as many segments in the edited one's place, or the edited session's
    // segments made anew in place: "Done" then has no segment of its trace to write into.
    for (bool inPlace : {false, true}) {
        SCOPED_TRACE(inPlace ? "in place" : "another session");
        auto s = Five();
        Edit(0);
        fw::Keyboard::SetShiftKey(true);
        Drag(NodeAt(0, 2), At(40, 12));
        fw::Keyboard::Reset();
        ASSERT_NE(G().Trace(0)->x[2], 60);
        if (inPlace) {
            for (SegmentPtr& seg : s->segs) {
                SegmentPtr fresh = s->MakeSegment(false);
                fresh->SetSegmentTime(seg->SegmentTime());
                seg = fresh;
            }
            s->NumberSegments();
        } else {
            Five();
        }
        Globals::Changed = false;
        FormEvent e;
        w().bvlEditGraph_Action(w().bvlEditGraph(), e);
        EXPECT_FALSE(w().GraphEditing());
        EXPECT_EQ(Times(), (QList<double>{0, 30, 30, 30, 30}));
        EXPECT_FALSE(Globals::Changed);
    }
}

TEST_F(GraphEvents, DoubleClicksLeadToTheEditorOrTheGrid)
{
    auto s = Five(3);
    s->segs[2]->SetSegmentTime(75.4);
    s->segs[3]->SetSegmentTime(10);
    s->CalcTotalTime(true);
    // The slider shows the current segment's length in the length fields.
    w().sldSeg()->SetValue(1);
    w().sldSeg()->SetValue(3);
    Show(8);
    w().lblTooltip()->SetText(QStringLiteral("hint"));
    FormEvent e;
    w().DUT_DoubleClick(w().DUT(), e);
    EXPECT_EQ(w().TabPanel1()->Value(), 2);
    EXPECT_EQ(w().lblTooltip()->Text(), QString());
    // The current segment's own length stays in the length fields.
    EXPECT_EQ(w().txtSegTime(0)->Text(), QStringLiteral("01"));
    EXPECT_EQ(w().txtSegTime(1)->Text(), QStringLiteral("15"));
    EXPECT_EQ(w().txtSegTime(2)->Text(), QStringLiteral("4"));
    w().DUT_DoubleClick(w().DUT(), e);
    EXPECT_EQ(w().txtSegTime(2)->Text(), QStringLiteral("4"));

    // Alt (or Shift) goes to the Grid with the current row alone selected and on top.
    for (bool useShift : {false, true}) {
        fw::Keyboard::Reset();
        (useShift ? fw::Keyboard::SetShiftKey : fw::Keyboard::SetAltKey)(true);
        w().TabPanel1()->SetValue(4);
        w().lstParams()->SetSelected(0, true);
        w().sldSeg()->SetValue(useShift ? 5 : 4);
        w().DUT_DoubleClick(w().DUT(), e);
        EXPECT_EQ(w().TabPanel1()->Value(), 3);
        const int row = useShift ? 4 : 3;
        EXPECT_EQ(w().lstParams()->SelectedRows(), QList<int>{row});
    }
    // A parameter picked without edit mode: only the pointer and focus change.
    fw::Keyboard::Reset();
    w().TabPanel1()->SetValue(4);
    w().PopupMenu1()->SetListIndex(2);
    const QList<double> before = Times();
    w().DUT_DoubleClick(w().DUT(), e);
    EXPECT_EQ(w().TabPanel1()->Value(), 4);
    EXPECT_EQ(Times(), before);
}

TEST_F(GraphEvents, TheTooltipNamesTheTraceUnderThePointer)
{
    Five();
    Show(8);   // Frequency
    Show(6);   // Sound Phase
    Globals::sess->segs[2]->SetPhaseSound(25);
    // Volume picked in PopupMenu1 without edit mode does not rename a Sound Phase node.
    w().PopupMenu1()->SetListIndex(6);
    const int soundPhase = G().IndexOfTrace(w().grSoundPhase);
    ASSERT_GE(soundPhase, 0);
    w().DUT()->Event_MouseMove(NodeAt(soundPhase, 2).x(), NodeAt(soundPhase, 2).y());
    EXPECT_EQ(w().sCoordinates()->Text(), QStringLiteral("Segment: 3 Sound Phase: 25%"));
    EXPECT_EQ(fw::Tooltip::Text(), QStringLiteral("Segment: 3 Sound Phase: 25%"));
    const int freq = G().IndexOfTrace(w().grFrequency);
    w().DUT()->Event_MouseMove(NodeAt(freq, 4).x(), NodeAt(freq, 4).y());
    EXPECT_EQ(fw::Tooltip::Text(), QStringLiteral("Segment: 5 Frequency: 14hz"));
    // On a line between nodes the tooltip goes and the label stays.
    FormEvent e;
    e.trace = G().Trace(freq);
    e.pointIndex = -1;
    EXPECT_TRUE(w().DUT_MouseOverTrace(w().DUT(), e));
    EXPECT_TRUE(fw::Tooltip::Text().isEmpty());
    EXPECT_EQ(w().sCoordinates()->Text(), QStringLiteral("Segment: 5 Frequency: 14hz"));
    // A trace the window does not know gets the fallback text and no tooltip.
    e.trace = std::make_shared<Trace>(nullptr);
    e.pointIndex = 3;
    e.xValue = 90;
    e.yValue = 13.25;
    EXPECT_TRUE(w().DUT_MouseOverTrace(w().DUT(), e));
    EXPECT_EQ(w().sCoordinates()->Text(), QStringLiteral("4/90.000/13.250"));
    EXPECT_TRUE(fw::Tooltip::Text().isEmpty());
    // A node past the segments (removed since the plot) changes nothing.
    e.trace = G().Trace(freq);
    e.pointIndex = 7;
    EXPECT_TRUE(w().DUT_MouseOverTrace(w().DUT(), e));
    EXPECT_EQ(w().sCoordinates()->Text(), QStringLiteral("4/90.000/13.250"));
    // In edit mode the edit trace is named by the edited parameter.
    w().PopupMenu1()->SetListIndex(9);
    Edit(1);   // Brightness
    w().DUT()->Event_MouseMove(NodeAt(0, 1).x(), NodeAt(0, 1).y());
    EXPECT_EQ(fw::Tooltip::Text(), QStringLiteral("Segment: 2 Brightness: 60%"));
    // Leaving the chart hides it.
    w().DUT_MouseExit(w().DUT(), e);
    EXPECT_TRUE(fw::Tooltip::Text().isEmpty());
}

TEST_F(GraphEvents, ReleasesThatNameNoSegmentLeaveTheCurrentOne)
{
    Five(3);
    FormEvent e;
    e.pointIndex = -1;
    EXPECT_TRUE(w().DUT_TraceClick(w().DUT(), e));
    EXPECT_EQ(Globals::sess->curSegNum(), 3);
    e.pointIndex = 9;
    w().DUT_TraceClick(w().DUT(), e);
    EXPECT_EQ(Globals::sess->curSegNum(), 3);
    e.pointIndex = 1;
    w().DUT_TraceClick(w().DUT(), e);
    EXPECT_EQ(Globals::sess->curSegNum(), 2);
}

TEST_F(GraphEvents, ButtonsShowAndHideTracesAndBarsMoveTheView)
{
    Five();
    FormEvent e;
    w().bvlGraphSel(5)->SetValue(true);
    w().bvlGraphSel_Action(w().bvlGraphSel(5), e);
    EXPECT_TRUE(w().grVolume != nullptr);
    EXPECT_EQ(G().TraceCount(), 1);
    w().bvlGraphSel(5)->SetValue(false);
    w().bvlGraphSel_Action(w().bvlGraphSel(5), e);
    EXPECT_EQ(G().TraceCount(), 0);
    EXPECT_FALSE(Globals::Changed);

    w().MinX = 0;
    w().MaxX = 600;
    G().SetMinX(0);
    G().SetMaxX(300);
    w().ScrollBarX()->SetValue(50);
    EXPECT_EQ(Span(G().MinX(), G().MaxX()), (Span{150, 450}));
    EXPECT_EQ(w().ZoomMinX, 150);
    EXPECT_EQ(w().ZoomMaxX, 450);

    w().MinY = 0;
    w().MaxY = 100;
    w().ZoomMinY = 40;
    w().ZoomMaxY = 60;
    G().SetMinY(40);
    G().SetMaxY(60);
    w().ScrollBarY()->SetValue(10);
    w().ScrollBarY()->SetValue(0);
    EXPECT_EQ(Span(G().MinY(), G().MaxY()), (Span{80, 100}));
    EXPECT_EQ(w().ZoomMinY, 40);
    EXPECT_EQ(w().ZoomMaxY, 60);
}

TEST_F(GraphEvents, PointerHelpOfTheChartAndButtons)
{
    QStringList written;
    navigation::SetHelpWriter([&](const QString& t) { written << t; });
    FormEvent e;
    w().DUT_MouseEnter(w().DUT(), e);
    w().Hover_MouseEnter(w().bvlGraphSel(4), e);
    ASSERT_EQ(written.size(), 2);
    const QStringList paragraphs = written.first().split(QStringLiteral("\n\n"));
    ASSERT_EQ(paragraphs.size(), 7);
    EXPECT_TRUE(paragraphs.first().startsWith(QStringLiteral("The Graph Panel shows an overview")));
    EXPECT_TRUE(paragraphs.last().startsWith(QStringLiteral("You can edit the relative time")));
    EXPECT_EQ(written.last(), QStringLiteral("View the setting for Depth of light modulation on all segments."));
}

} // namespace
