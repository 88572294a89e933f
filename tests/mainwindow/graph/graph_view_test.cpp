// The Graph page on the real main window: traces added and removed by the parameter buttons,
// the deferred replot of each opening, the Y range fields, zoom and auto fit, edit mode and
// the chart's context menu.
#include "mainwindow/GraphGridFixture.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QWidget>

namespace {

class GraphPage : public GraphGridTest {
protected:
    Graph& G() { return *w().mGraph; }
    QList<double> Nodes() { return Globals::CalcGraphTime(int(Globals::sess->segs.size()) - 1); }
    void Press(int code, bool down)
    {
        w().bvlGraphSel(code)->SetValue(down);
        w().PlotData(Nodes(), QString(), QString(), code);
    }
    QStringList TraceNames()
    {
        QStringList out;
        for (int i = 0; i < G().TraceCount(); ++i)
            out << G().Trace(i)->DisplayName;
        return out;
    }
    // Opens the Graph page by its tab button and lets the deferred replot run.
    void OpenGraphTab()
    {
        w().bvlGraph_Action(w().bvlGraph(), e);
        ASSERT_EQ(w().tmrDUT()->Mode(), fw::Timer::ModeSingle);
        ASSERT_TRUE(testsupport::waitUntil([&] { return w().tmrDUT()->Mode() == fw::Timer::ModeOff; }, 2000));
    }
    QStringList Fields()
    {
        return {w().eMinY()->Text(), w().eMaxY()->Text(), w().eTickY()->Text()};
    }
    void Click(const char* button)
    {
        static const QHash<QString, SessionWindow::Handler>& table = SessionWindow::HandlerTable();
        (w().*table.value(QString::fromLatin1(button) + QStringLiteral("_Action")))(nullptr, e);
    }
    // A session whose values stay inside the graph's round limits, so fits are easy to read.
    void UseTenSegments()
    {
        QList<SegSpec> specs;
        for (int i = 0; i < 10; ++i)
            specs.append(SegSpec{i == 0 ? 0.0 : 60.0, 10.0 + i, 50.0 + 5 * i, 200});
        UseSession(specs);
    }
};

TEST_F(GraphPage, ButtonsAddAndRemoveTraces)
{
    UseSession({{0, 10, 40}, {30, 12, 60}, {45, 14, 80}});
    Press(2, true);
    ASSERT_EQ(G().TraceCount(), 1);
    TracePtr bright = G().Trace(0);
    EXPECT_EQ(bright->DisplayName, QStringLiteral("Brightness"));
    EXPECT_EQ(bright->LineColor, QColor(0x00, 0xCC, 0xCC));
    EXPECT_EQ(bright->MarkerStyle, 5);
    EXPECT_FALSE(bright->MarkerSolid);
    EXPECT_EQ(bright->x, (QVector<double>{0, 30, 75}));
    EXPECT_EQ(bright->y, (QVector<double>{40, 60, 80}));
    EXPECT_EQ(w().grBrightIndex, 0);
    EXPECT_EQ(G().YLabel, QStringLiteral("% Value"));
    EXPECT_EQ(G().XLabel, QStringLiteral("Time in Seconds"));
    EXPECT_EQ(G().Title, QString());
    EXPECT_TRUE(G().ShowLegend());
    EXPECT_EQ(w().DUT()->BackGroundColor(), QColor(0xB8, 0xD2, 0xE2));

    Press(8, true);
    ASSERT_EQ(G().TraceCount(), 2);
    EXPECT_EQ(G().Trace(1)->LineColor, QColor(0x00, 0x00, 0xFF));
    EXPECT_EQ(w().grFreqIndex, 1);
    EXPECT_EQ(G().YLabel, QStringLiteral("Hz Value"));

    // Releasing Brightness: the Frequency trace moves forward and is still known as such.
    w().MinX = 0; w().MaxX = 75; w().MinY = 0; w().MaxY = 100;
    Press(2, false);
    ASSERT_EQ(G().TraceCount(), 1);
    EXPECT_EQ(w().grBrightIndex, 100);
    EXPECT_EQ(w().grBrightness, nullptr);
    EXPECT_EQ(w().TraceCode(G().Trace(0)), 8);
    EXPECT_EQ(w().TraceCode(bright), -1);
    EXPECT_EQ(G().YLabel, QStringLiteral("Hz Value"));
    EXPECT_TRUE(w().ScrollBarY()->Enabled());   // the fit to 10..14 Hz leaves 0..100 out

    // The last one: an empty graph reading "Hz Value".
    Press(8, false);
    EXPECT_EQ(G().TraceCount(), 0);
    EXPECT_EQ(G().YLabel, QStringLiteral("Hz Value"));
}

TEST_F(GraphPage, AddsOfUnequalListsAndRemovalsOfClearedTracesAreSafe)
{
    UseSession(Times({0, 30, 30}));
    w().bvlGraphSel(0)->SetValue(true);
    w().PlotData({0, 30}, QString(), QString(), 0);   // two times for three segments
    EXPECT_EQ(G().TraceCount(), 0);
    EXPECT_EQ(w().grPitchLeft, nullptr);

    Press(0, true);
    ASSERT_NE(w().grPitchLeft, nullptr);
    G().Initialize();                                 // cleared with the button still down
    Press(0, false);
    EXPECT_EQ(w().grPitchLeft, nullptr);
    EXPECT_EQ(w().grPtchLftIndex, 100);
    EXPECT_EQ(G().TraceCount(), 0);
}

TEST_F(GraphPage, ReplotPlotsEveryButtonDownInCodeOrder)
{
    UseTenSegments();
    for (int code : {8, 2, 0})
        w().bvlGraphSel(code)->SetValue(true);
    w().tmrDUT_Action(nullptr, e);
    EXPECT_EQ(TraceNames(), (QStringList{"Pitch Left", "Brightness", "Frequency"}));
    EXPECT_EQ(w().grPtchLftIndex, 0);
    EXPECT_EQ(w().grBrightIndex, 1);
    EXPECT_EQ(w().grFreqIndex, 2);
    EXPECT_EQ(G().YLabel, QStringLiteral("Hz Value"));
    // No zoom kept: the fitted limits become the data range; bars and zoom-out buttons off.
    EXPECT_EQ(w().MinX, G().MinX());
    EXPECT_EQ(w().MaxX, G().MaxX());
    EXPECT_EQ(w().MinY, G().MinY());
    EXPECT_EQ(w().MaxY, G().MaxY());
    EXPECT_FALSE(w().ScrollBarX()->Enabled());
    EXPECT_FALSE(w().ScrollBarY()->Enabled());
    EXPECT_FALSE(w().bZoomXout()->Enabled());
    EXPECT_FALSE(w().bZoomYout()->Enabled());
    EXPECT_EQ(w().eMinY()->Text(), fw::Str(G().MinY()));
    EXPECT_EQ(w().eMaxY()->Text(), fw::Str(G().MaxY()));
    EXPECT_EQ(w().eTickY()->Text(), fw::Format((G().MaxY() - G().MinY()) / 10, QStringLiteral("#.00")));
}

TEST_F(GraphPage, EachOpeningReplotsOnce)
{
    UseSession(Times({0, 30, 30}));
    OpenGraphTab();
    EXPECT_EQ(TraceNames(), QStringList{"Frequency"});   // none was down
    OpenGraphTab();
    EXPECT_EQ(TraceNames(), QStringList{"Frequency"});   // not plotted over the old one
    EXPECT_EQ(w().TabPanel1()->Value(), 4);
}

TEST_F(GraphPage, RefreshEverythingEnablesBarsWhileDataIsLeftOut)
{
    UseSession(Times({0, 30}));
    w().MinX = 0; w().MaxX = 600; w().MinY = 0; w().MaxY = 100;
    G().SetMinY(0);
    G().SetMaxY(100);
    struct Case { double lo, hi; bool enabled; };
    for (const Case& c : {Case{0, 600, false}, Case{0, 300, true}, Case{10, 610, true}, Case{-10, 600, false}}) {
        G().SetMinX(c.lo);
        G().SetMaxX(c.hi);
        w().RefreshEverything();
        EXPECT_EQ(w().ScrollBarX()->Enabled(), c.enabled) << c.lo << ".." << c.hi;
        EXPECT_FALSE(w().ScrollBarY()->Enabled()) << c.lo << ".." << c.hi;
    }
}

TEST_F(GraphPage, SetAppliesTheYRangeAndAKeptZoomSurvivesAPageChange)
{
    UseTenSegments();
    OpenGraphTab();
    w().eMinY()->SetText(QStringLiteral("10"));
    w().eMaxY()->SetText(QStringLiteral("50"));
    w().eTickY()->SetText(QStringLiteral("5"));
    int thumbEvents = 0;
    auto handler = std::exchange(w().ScrollBarY()->OnValueChanged, [&] { ++thumbEvents; });
    Click("bvlGridLines");
    EXPECT_EQ(G().MinY(), 10);
    EXPECT_EQ(G().MaxY(), 50);
    EXPECT_EQ(G().YTick(), (QVector<double>{10, 15, 20, 25, 30, 35, 40, 45, 50}));
    EXPECT_TRUE(w().ScrollBarY()->Enabled());
    EXPECT_EQ(thumbEvents, 0);   // the thumb is placed with the handler held off
    w().ScrollBarY()->OnValueChanged = std::move(handler);

    // Another page and back: the kept window returns with the automatic ticks.
    w().bvlGrid_Action(w().bvlGrid(), e);
    OpenGraphTab();
    EXPECT_EQ(G().MinY(), 10);
    EXPECT_EQ(G().MaxY(), 50);
    EXPECT_TRUE(w().bZoomYout()->Enabled());
    EXPECT_EQ(w().eTickY()->Text(), QStringLiteral("4.00"));

    // A refused range: the message and nothing else.
    w().eMinY()->SetText(QStringLiteral("30"));
    w().eMaxY()->SetText(QStringLiteral("20"));
    fw::DialogScript::ClearRecords();
    Click("bvlGridLines");
    EXPECT_EQ(fw::DialogScript::LastText(), QStringLiteral("Minumum value must be less than maximum value."));
    EXPECT_EQ(G().MinY(), 10);
    EXPECT_EQ(w().ZoomMinY, 10);
}

TEST_F(GraphPage, YRangeFieldsFilterKeysAndProposeAStep)
{
    struct Key { QString key; bool through; };
    for (const Key& k : {Key{"5", true}, Key{".", true}, Key{"!", true}, Key{QString(QChar(8)), true},
                         Key{QString(QChar(127)), true}, Key{QString(QChar(28)), true},
                         Key{QString(QChar(31)), true}, Key{"-", false}, Key{"a", false},
                         Key{QString(QChar(13)), false}}) {
        e.key = k.key;
        EXPECT_EQ(w().eMinY_KeyDown(w().eMinY(), e), !k.through) << k.key.toStdString();
        EXPECT_EQ(w().eTickY_KeyDown(w().eTickY(), e), !k.through) << k.key.toStdString();
    }
    w().eMinY()->SetText(QStringLiteral("10"));
    w().eMaxY()->SetText(QStringLiteral("5"));
    w().eMaxY_KeyUp(w().eMaxY(), e);
    EXPECT_EQ(w().eTickY()->Text(), QStringLiteral("-0.5"));
    w().eMaxY()->SetText(QStringLiteral("50"));
    w().eMaxY_KeyUp(w().eMaxY(), e);
    EXPECT_EQ(w().eTickY()->Text(), QStringLiteral("4"));
    w().eMinY()->SetText(QString());
    w().eMaxY_KeyUp(w().eMaxY(), e);
    EXPECT_EQ(w().eTickY()->Text(), QStringLiteral("5"));
    w().eMaxY()->SetText(QStringLiteral("5x"));   // not numeric as a whole: no proposal
    w().eMaxY_KeyUp(w().eMaxY(), e);
    EXPECT_EQ(w().eTickY()->Text(), QStringLiteral("5"));
}

TEST_F(GraphPage, ZoomStepsMoveTheViewAndThumbs)
{
    UseTenSegments();
    OpenGraphTab();
    const double lo = w().MinX, hi = w().MaxX, span = hi - lo;
    int thumbEvents = 0;
    auto handler = std::exchange(w().ScrollBarX()->OnValueChanged, [&] { ++thumbEvents; });
    Click("bZoomXin");
    EXPECT_DOUBLE_EQ(G().MinX(), lo + span / 4);
    EXPECT_DOUBLE_EQ(G().MaxX(), hi - span / 4);
    EXPECT_EQ(w().ZoomMinX, G().MinX());
    EXPECT_EQ(w().ScrollBarX()->Value(), 50);
    EXPECT_TRUE(w().ScrollBarX()->Enabled());
    EXPECT_TRUE(w().bZoomXout()->Enabled());
    Click("bZoomXout");
    EXPECT_EQ(G().MinX(), lo);
    EXPECT_EQ(G().MaxX(), hi);
    EXPECT_FALSE(w().bZoomXout()->Enabled());
    EXPECT_FALSE(w().ScrollBarX()->Enabled());
    EXPECT_EQ(thumbEvents, 0);
    w().ScrollBarX()->OnValueChanged = std::move(handler);

    // A kept X window survives a page change.
    Click("bZoomXin");
    w().bvlGrid_Action(w().bvlGrid(), e);
    OpenGraphTab();
    EXPECT_DOUBLE_EQ(G().MinX(), lo + span / 4);
    EXPECT_TRUE(w().bZoomXout()->Enabled());

    // Y: in and out around the centre, the fields rewritten with two decimals.
    const double ylo = G().MinY(), yhi = G().MaxY();
    Click("bZoomYin");
    EXPECT_DOUBLE_EQ(G().MinY(), ylo + (yhi - ylo) / 4);
    EXPECT_EQ(w().eMinY()->Text(), fw::Format(G().MinY(), QStringLiteral("#.00")));
    EXPECT_TRUE(w().bZoomYout()->Enabled());

    // Auto fit: view and data range at once, both bars and X zoom out off.
    Click("bAutoFit");
    EXPECT_EQ(w().ZoomMinX, w().MinX);
    EXPECT_EQ(w().ZoomMaxY, w().MaxY);
    EXPECT_EQ(w().MinX, G().MinX());
    EXPECT_FALSE(w().ScrollBarX()->Enabled());
    EXPECT_FALSE(w().ScrollBarY()->Enabled());
    EXPECT_FALSE(w().bZoomXout()->Enabled());
    EXPECT_FALSE(w().bZoomYout()->Enabled());   // outside edit mode
}

// ---- edit mode ----

TEST_F(GraphPage, EditModeByButtonAndDoneWritesMovedNodeTimes)
{
    auto s = UseSession({{0, 10}, {30, 11}, {30, 12}, {60, 11}});
    OpenGraphTab();
    w().PopupMenu1()->SetListIndex(9);
    Click("bvlEditGraph");
    EXPECT_EQ(w().bvlEditGraph()->Caption(), QStringLiteral("Done"));
    EXPECT_EQ(w().PopupMenu1()->ListIndex(), 0);
    EXPECT_FALSE(w().PopupMenu1()->Enabled());
    for (int i = 0; i <= 8; ++i) {
        EXPECT_FALSE(w().bvlGraphSel(i)->Value()) << i;
        EXPECT_FALSE(w().bvlGraphSel(i)->Enabled()) << i;
    }
    ASSERT_EQ(G().TraceCount(), 1);
    EXPECT_TRUE(G().Trace(0)->MarkerSolid);
    EXPECT_EQ(G().Trace(0)->DisplayName, QStringLiteral("Trace 0"));
    EXPECT_FALSE(G().ShowLegend());
    EXPECT_EQ(G().MinY(), 7);    // frequencies 10..12
    EXPECT_EQ(G().MaxY(), 17);
    EXPECT_EQ(Fields(), (QStringList{"7.00", "17.00", "1.00"}));
    EXPECT_EQ(w().lblTooltip()->Text(), QStringLiteral("Alt or Ctrl+Shift for tenths, Ctrl key for hundredths or Shift key for time."));

    // Showing the Graph page again keeps the edit trace.
    OpenGraphTab();
    EXPECT_EQ(w().bvlEditGraph()->Caption(), QStringLiteral("Done"));
    ASSERT_EQ(G().TraceCount(), 1);
    EXPECT_TRUE(G().Trace(0)->MarkerSolid);
    EXPECT_FALSE(w().bvlGraphSel(8)->Value());

    // Node 2 moved from 60 to 90 s with Shift; "Done" writes the lengths.
    G().Trace(0)->x[2] = 90;
    Globals::Changed = false;
    Click("bvlEditGraph");
    EXPECT_EQ(s->segs[0]->SegmentTime(), 0);
    EXPECT_EQ(s->segs[1]->SegmentTime(), 30);
    EXPECT_EQ(s->segs[2]->SegmentTime(), 60);
    EXPECT_EQ(s->segs[3]->SegmentTime(), 30);
    EXPECT_EQ(s->TotalTime(), 120);
    EXPECT_TRUE(Globals::Changed);
    EXPECT_TRUE(w().GridNeedsRefresh);
    EXPECT_EQ(w().bvlEditGraph()->Caption(), QStringLiteral("Edit"));
    EXPECT_EQ(w().PopupMenu1()->ListIndex(), 9);
    EXPECT_TRUE(w().PopupMenu1()->Enabled());
    EXPECT_TRUE(w().bZoomYout()->Enabled());
    EXPECT_EQ(TraceNames(), QStringList{"Frequency"});
    for (int i = 0; i <= 8; ++i)
        EXPECT_EQ(w().bvlGraphSel(i)->Value(), i == 8) << i;
    EXPECT_EQ(w().ZoomMinX, G().MinX());
    EXPECT_EQ(w().ZoomMaxY, w().MaxY);
    EXPECT_FALSE(w().ScrollBarX()->Enabled());
    EXPECT_FALSE(w().ScrollBarY()->Enabled());
    EXPECT_EQ(w().lblTooltip()->Text(), QString());
}

TEST_F(GraphPage, DoneWithoutMovedNodesWritesNothing)
{
    auto s = UseSession({{30.1, 10}, {30.1, 11}, {30.7, 12}});
    s->isDefault = true;
    OpenGraphTab();
    Click("bvlEditGraph");
    Click("bvlEditGraph");
    EXPECT_EQ(s->segs[1]->SegmentTime(), 30.1);
    EXPECT_EQ(s->segs[2]->SegmentTime(), 30.7);
    EXPECT_FALSE(Globals::Changed);
    EXPECT_TRUE(s->isDefault);

    // A session that changed while editing (a segment fewer): the mode ends without writing.
    Click("bvlEditGraph");
    s->segs.pop_back();
    s->SetNumSegs(2);
    Click("bvlEditGraph");
    EXPECT_EQ(w().bvlEditGraph()->Caption(), QStringLiteral("Edit"));
    EXPECT_EQ(s->segs[1]->SegmentTime(), 30.1);
    EXPECT_FALSE(Globals::Changed);
}

TEST_F(GraphPage, APageChangeEndsEditModeAndKeepsMovedTimes)
{
    auto s = UseSession({{0, 10}, {30, 11}, {30, 12}, {60, 11}});
    OpenGraphTab();
    w().PopupMenu1()->SetListIndex(2);   // Light Depth
    Click("bvlEditGraph");
    EXPECT_EQ(G().MinY(), 0);
    EXPECT_EQ(G().MaxY(), 100);
    EXPECT_EQ(Fields(), (QStringList{".00", "100.00", "10.00"}));
    G().Trace(0)->x[2] = 90;
    w().SwitchToGridView();
    EXPECT_EQ(w().TabPanel1()->Value(), 3);
    EXPECT_TRUE(w().bvlGrid()->Value());
    EXPECT_EQ(w().bvlEditGraph()->Caption(), QStringLiteral("Edit"));
    EXPECT_EQ(s->segs[2]->SegmentTime(), 60);
    EXPECT_EQ(s->segs[3]->SegmentTime(), 30);
    // The Grid page shown by the switch shows the new lengths at once.
    EXPECT_FALSE(w().GridNeedsRefresh);
    EXPECT_EQ(w().lstParams()->Cell(2, 2), QStringLiteral("60"));
    ASSERT_EQ(G().TraceCount(), 1);
    EXPECT_EQ(G().Trace(0)->DisplayName, QStringLiteral("Light Depth"));
    EXPECT_EQ(G().Trace(0)->LineColor, QColor(0x80, 0x00, 0xFF));
    EXPECT_EQ(G().Title, QStringLiteral("Light Depth"));
    EXPECT_EQ(G().YLabel, QStringLiteral("% Value"));
    // Back on the Graph page the mode stays off and the ordinary trace is plotted.
    OpenGraphTab();
    EXPECT_EQ(w().bvlEditGraph()->Caption(), QStringLiteral("Edit"));
    EXPECT_EQ(TraceNames(), QStringList{"Light Depth"});
}

TEST_F(GraphPage, ContextMenuTreeAndActions)
{
    auto s = UseSession({{0, 10}, {30, 11}, {30, 12}, {60, 11}});
    fw::MenuItem root;
    w().MakeGraphContextMenu(root);
    QStringList top, sub;
    for (int i = 0; i < root.Count(); ++i)
        top << root.Item(i)->Text;
    EXPECT_EQ(top, (QStringList{"Auto Fit", "-", "Edit", "-"}));
    fw::MenuItem* edit = root.Item(2);
    for (int i = 0; i < edit->Count(); ++i)
        sub << edit->Item(i)->Text;
    EXPECT_EQ(sub, (QStringList{"Frequency", "Brightness", "Light Phase", "Light Depth", "Pitch Left",
                                "Pitch Right", "Volume", "Sound Phase", "Sound Depth"}));

    OpenGraphTab();
    // A dismissed menu changes nothing.
    const QStringList fields = Fields();
    w().lblTooltip()->SetText(QStringLiteral("kept"));
    w().DoGraphContextAction(nullptr);
    EXPECT_EQ(Fields(), fields);
    EXPECT_EQ(w().lblTooltip()->Text(), QStringLiteral("kept"));
    EXPECT_FALSE(w().bZoomYout()->Enabled());
    EXPECT_EQ(TraceNames(), QStringList{"Frequency"});

    // Auto Fit outside edit mode: the hint, Y zoom out available, the mode untouched.
    w().DoGraphContextAction(root.Item(0));
    EXPECT_TRUE(w().bZoomYout()->Enabled());
    EXPECT_EQ(w().lblTooltip()->Text(), QStringLiteral("Alt or Ctrl+Shift for tenths, Ctrl key for hundredths or Shift key for time."));
    EXPECT_EQ(w().bvlEditGraph()->Caption(), QStringLiteral("Edit"));
    EXPECT_EQ(w().ZoomMaxY, G().MaxY());

    // Each entry selects the chooser row of its own parameter.
    struct Pick { int place, row; };
    for (Pick p : {Pick{7, 8}, Pick{8, 7}, Pick{2, 3}, Pick{3, 2}}) {
        w().DoGraphContextAction(edit->Item(p.place));
        EXPECT_EQ(w().PopupMenu1()->ListIndex(), p.row) << p.place;
        EXPECT_EQ(w().bvlEditGraph()->Caption(), QStringLiteral("Done"));
        EXPECT_EQ(G().Title, edit->Item(p.place)->Text);
    }
    // A new choice while editing keeps the node times moved so far.
    G().Trace(0)->x[2] = 90;
    w().DoGraphContextAction(edit->Item(0));
    EXPECT_EQ(s->segs[2]->SegmentTime(), 60);
    EXPECT_EQ(G().Trace(0)->x, (QVector<double>{0, 30, 90, 120}));
    EXPECT_EQ(w().PopupMenu1()->ListIndex(), 0);
    Click("bvlEditGraph");
}

// The Graph page drawn with three traces and in edit mode. Set ORVANE_GRAPH_SHOTS to a
// folder to keep the pictures.
TEST_F(GraphPage, RendersTracesAndEditMode)
{
    QList<SegSpec> specs;
    for (int i = 0; i < 12; ++i)
        specs.append(SegSpec{i == 0 ? 0.0 : 45.0, 8.0 + (i % 5) * 2, 40.0 + 5 * i, 120.0 + 20 * (i % 4)});
    UseSession(specs);
    for (int code : {0, 2, 8})
        w().bvlGraphSel(code)->SetValue(true);
    OpenGraphTab();
    auto shot = [&](const char* name) {
        QApplication::processEvents();
        QImage img = w().Content()->grab().toImage();
        const QString dir = qEnvironmentVariable("ORVANE_GRAPH_SHOTS");
        if (!dir.isEmpty())
            img.save(QDir(dir).filePath(QString::fromLatin1(name)));
        return img;
    };
    auto count = [](const QImage& img, QRect area, QColor c) {
        int n = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                n += img.pixelColor(x, y) == c;
        return n;
    };
    const QRect chart(w().DUT()->Left(), w().DUT()->Top(), w().DUT()->Width(), w().DUT()->Height());
    const QImage traces = shot("graph-traces.png");
    EXPECT_GT(count(traces, chart, QColor(0xFF, 0x00, 0x00)), 50);   // Pitch Left
    EXPECT_GT(count(traces, chart, QColor(0x00, 0xCC, 0xCC)), 50);   // Brightness
    EXPECT_GT(count(traces, chart, QColor(0x00, 0x00, 0xFF)), 50);   // Frequency
    EXPECT_GT(count(traces, chart, QColor(0xB8, 0xD2, 0xE2)), 500);  // the figure's back

    Click("bvlEditGraph");
    const QImage editing = shot("graph-edit.png");
    EXPECT_GT(count(editing, chart, QColor(0x00, 0x00, 0xFF)), 200);  // the filled markers
    EXPECT_EQ(count(editing, chart, QColor(0xFF, 0x00, 0x00)), 0);
    Click("bvlEditGraph");
}

} // namespace
