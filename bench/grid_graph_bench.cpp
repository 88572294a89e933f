// The grid fill and the graph replot on the offscreen main window with a session of 255
// segments, each with one paint, beside a plain QTableWidget of the same size filled with the
// same texts and painted once.
#include "controls/Figure.h"
#include "globals/Globals.h"
#include "mainwindow/form/SessionWindow.h"
#include "model/Session.h"
#include "platform/framework/core/Dialogs.h"
#include "platform/framework/ui/Controls.h"

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QTableWidget>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

class BenchWindow : public SessionWindow {
public:
    using SessionWindow::tmrDUT_Action;
};

// One application and one main window for every benchmark of this file.
BenchWindow& Window()
{
    static BenchWindow* window = nullptr;
    if (!window) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "grid_graph_bench";
        static char* argv[] = {name, nullptr};
        new QApplication(argc, argv);
        // The window and the application live to the end of the run; the process leaves
        // without taking them apart once the figures are written.
        std::atexit([] {
            std::fflush(nullptr);
            std::_Exit(0);
        });
        fw::DialogScript::Begin();
        window = new BenchWindow;
        window->RaiseOpen();
        window->PopupMenu1()->SetListIndex(9);
        window->DUT()->Initialize(0);
        window->mGraph = window->DUT()->Graph(0);
        Globals::wnd = window;
        auto s = std::make_shared<Session>(true);
        s->segs.clear();
        for (int i = 0; i < 255; ++i) {
            SegmentPtr seg = s->MakeSegment(false);
            seg->SetSegmentTime(i == 0 ? 0 : 12.5 + i % 7);
            seg->SetFrequency(4 + (i % 30) * 0.75);
            seg->SetPitchLeft(120 + i % 40);
            seg->SetPitchRight(125 + i % 40);
            seg->SetBrightness(20 + i % 80);
            seg->SetVolume(30 + i % 70);
            s->segs.push_back(seg);
        }
        s->SetNumSegs(255);
        s->NumberSegments();
        s->SetCurSegNum(1);
        s->CalcTotalTime(true);
        s->SetSessVals();
        Globals::sess = s;
        window->TabPanel1()->SetValue(3);
    }
    return *window;
}

void Paint(QWidget* widget)
{
    QImage img(widget->size(), QImage::Format_ARGB32_Premultiplied);
    QPainter p(&img);
    widget->render(&p);
}

void BM_GridFillAndPaint(benchmark::State& state)
{
    BenchWindow& w = Window();
    w.TabPanel1()->SetValue(3);
    for (auto _ : state) {
        Globals::RefreshGridView();
        Paint(w.lstParams()->Widget());
    }
}
BENCHMARK(BM_GridFillAndPaint)->Unit(benchmark::kMillisecond);

void BM_PlainTableFillAndPaint(benchmark::State& state)
{
    BenchWindow& w = Window();
    const auto& vals = Globals::sess->SessVals;
    QTableWidget table;
    table.resize(w.lstParams()->Widget()->size());
    table.setColumnCount(12);
    for (auto _ : state) {
        table.clearContents();
        table.setRowCount(0);
        table.setRowCount(int(vals.size()));
        for (int r = 0; r < vals.size(); ++r) {
            auto* lock = new QTableWidgetItem;
            lock->setCheckState(Qt::Unchecked);
            table.setItem(r, 0, lock);
            table.setItem(r, 1, new QTableWidgetItem(QString::number(r + 1)));
            for (int j = 0; j < vals[r].size(); ++j)
                table.setItem(r, j + 2, new QTableWidgetItem(vals[r][j]));
        }
        table.selectRow(0);
        Paint(&table);
    }
}
BENCHMARK(BM_PlainTableFillAndPaint)->Unit(benchmark::kMillisecond);

void BM_ReplotAllNineAndPaint(benchmark::State& state)
{
    BenchWindow& w = Window();
    w.TabPanel1()->SetValue(4);
    for (int code = 0; code <= 8; ++code)
        w.bvlGraphSel(code)->SetValue(true);
    FormEvent e;
    for (auto _ : state) {
        w.InitializeGraph();
        w.tmrDUT_Action(nullptr, e);
        Paint(w.DUT()->Widget());
    }
    w.TabPanel1()->SetValue(3);
}
BENCHMARK(BM_ReplotAllNineAndPaint)->Unit(benchmark::kMillisecond);

void BM_FillAndPlotTogether(benchmark::State& state)
{
    BenchWindow& w = Window();
    for (int code = 0; code <= 8; ++code)
        w.bvlGraphSel(code)->SetValue(true);
    FormEvent e;
    for (auto _ : state) {
        w.TabPanel1()->SetValue(3);
        Globals::RefreshGridView();
        Paint(w.lstParams()->Widget());
        w.TabPanel1()->SetValue(4);
        w.InitializeGraph();
        w.tmrDUT_Action(nullptr, e);
        Paint(w.DUT()->Widget());
    }
}
BENCHMARK(BM_FillAndPlotTogether)->Unit(benchmark::kMillisecond);

} // namespace
