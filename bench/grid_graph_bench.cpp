// The grid fill and the graph replot on the offscreen main window with a session of 255
// segments, each with one paint, beside a plain QTableWidget sized like the grid (its row
// height, column widths and visible rows) filled with the same texts and painted once.
//
// Each paint goes into one picture kept for the whole run: a new picture of the window's size
// at every iteration is a fresh mapping of several megabytes, whose page faults swung the graph
// figure by an order of magnitude between runs.
#include "BenchWindow.h"

#include "controls/Figure.h"
#include "globals/Globals.h"
#include "model/Session.h"
#include "framework_ui/Controls.h"

#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QTableWidget>
#include <benchmark/benchmark.h>
#include <map>
#include <sys/resource.h>
#include <utility>

namespace {

using bench::BenchWindow;
using bench::Window;

long MinorFaults()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_minflt;
}

// The page faults per iteration from `since` on, as a counter: a steady figure takes few.
void CountFaults(benchmark::State& state, long since)
{
    state.counters["faults_per_iter"] =
        state.iterations() ? double(MinorFaults() - since) / double(state.iterations()) : 0;
}

void Paint(QWidget* widget)
{
    static std::map<std::pair<int, int>, QImage> pictures;
    QImage& img = pictures[{widget->width(), widget->height()}];
    if (img.isNull())
        img = QImage(widget->size(), QImage::Format_ARGB32_Premultiplied);
    QPainter p(&img);
    widget->render(&p);
}

// What the grid fill and one paint of the grid page cost: the 255 rows' texts, checks and
// selection.
void GridFillAndPaint255(benchmark::State& state)
{
    BenchWindow& w = Window();
    bench::Use255Segments();
    w.TabPanel1()->SetValue(3);
    const long faults = MinorFaults();
    for (auto _ : state) {
        Globals::RefreshGridView();
        Paint(w.lstParams()->Widget());
    }
    CountFaults(state, faults);
    state.counters["visible_rows"] = w.lstParams()->VisibleRowCount();
}
BENCHMARK(GridFillAndPaint255)->Unit(benchmark::kMillisecond)->Apply([](auto* b) { bench::Steady(b); });

// The reference for the grid: a plain QTableWidget of the grid's size, row height, column widths
// and so visible rows, filled with the same texts and painted once.
void PlainTableWidget255(benchmark::State& state)
{
    BenchWindow& w = Window();
    bench::Use255Segments();
    w.TabPanel1()->SetValue(3);
    Globals::RefreshGridView();
    fw::Listbox* grid = w.lstParams();
    const auto& vals = Globals::sess->SessVals;
    QTableWidget table;
    table.resize(grid->Widget()->size());
    table.setColumnCount(grid->ColumnCount());
    // The grid draws its rows below its heading with no frame and no horizontal scroll bar.
    table.setFrameShape(QFrame::NoFrame);
    table.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table.verticalHeader()->hide();
    table.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table.verticalHeader()->setDefaultSectionSize(grid->RowHeight());
    table.horizontalHeader()->setFixedHeight(grid->HeaderHeight());
    for (int c = 0; c < grid->ColumnCount(); ++c)
        table.setColumnWidth(c, grid->ColumnWidth(c));
    const long faults = MinorFaults();
    for (auto _ : state) {
        table.clearContents();
        table.setRowCount(0);
        table.setRowCount(int(vals.size()));
        for (int r = 0; r < vals.size(); ++r) {
            auto* lock = new QTableWidgetItem;
            lock->setCheckState(Qt::Unchecked);
            table.setItem(r, 0, lock);
            table.setItem(r, 1, new QTableWidgetItem(QString::number(r + 1)));
            for (int j = 0; j < vals[r].size() && j + 2 < table.columnCount(); ++j)
                table.setItem(r, j + 2, new QTableWidgetItem(vals[r][j]));
        }
        table.selectRow(0);
        Paint(&table);
    }
    CountFaults(state, faults);
    const int rowHeight = table.rowHeight(0);
    state.counters["visible_rows"] = rowHeight > 0 ? table.viewport()->height() / rowHeight : 0;
}
BENCHMARK(PlainTableWidget255)->Unit(benchmark::kMillisecond)->Apply([](auto* b) { bench::Steady(b); });

// The graph page with all nine traces of 255 segments plotted again and painted once.
void GraphPlotNineTraces255(benchmark::State& state)
{
    BenchWindow& w = Window();
    bench::Use255Segments();
    w.TabPanel1()->SetValue(4);
    for (int code = 0; code <= 8; ++code)
        w.bvlGraphSel(code)->SetValue(true);
    FormEvent e;
    const long faults = MinorFaults();
    for (auto _ : state) {
        w.InitializeGraph();
        w.tmrDUT_Action(nullptr, e);
        Paint(w.DUT()->Widget());
    }
    CountFaults(state, faults);
    w.TabPanel1()->SetValue(3);
}
BENCHMARK(GraphPlotNineTraces255)->Unit(benchmark::kMillisecond)->Apply([](auto* b) { bench::Steady(b); });

// A change that refreshes both pages: the grid filled and painted, then the graph replotted
// and painted.
void GridAndGraphTogether255(benchmark::State& state)
{
    BenchWindow& w = Window();
    bench::Use255Segments();
    for (int code = 0; code <= 8; ++code)
        w.bvlGraphSel(code)->SetValue(true);
    FormEvent e;
    const long faults = MinorFaults();
    for (auto _ : state) {
        w.TabPanel1()->SetValue(3);
        Globals::RefreshGridView();
        Paint(w.lstParams()->Widget());
        w.TabPanel1()->SetValue(4);
        w.InitializeGraph();
        w.tmrDUT_Action(nullptr, e);
        Paint(w.DUT()->Widget());
    }
    CountFaults(state, faults);
}
BENCHMARK(GridAndGraphTogether255)->Unit(benchmark::kMillisecond)->Apply([](auto* b) { bench::Steady(b); });

} // namespace
