// The shared benchmark window.
#include "BenchWindow.h"

#include "globals/Globals.h"
#include "model/Session.h"
#include "framework_core/Dialogs.h"

#include <QApplication>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace bench {

// Builds the shared window once, loads the timed session into the globals and sets how benchmarks
// repeat. The first Window call creates the application, then the window, then its session through
// Use255Segments; later calls return the same window. Use255Segments replaces Globals::sess, so
// calling it again drops edits made to the former session.
BenchWindow& Window()
{
    static BenchWindow* window = nullptr;
    if (!window) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        // QApplication refers to argc and argv for its whole life, so they must be static.
        static int argc = 1;
        static char name[] = "orvane_bench";
        static char* argv[] = {name, nullptr};
        new QApplication(argc, argv);
        std::atexit([] {
            // _Exit does not flush stdio, so figures still buffered would be lost without this.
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
        Use255Segments();
        window->TabPanel1()->SetValue(3);
    }
    return *window;
}

void Use255Segments()
{
    auto s = std::make_shared<Session>(true);
    s->segs.clear();
    for (int i = 0; i < 255; ++i) {
        SegmentPtr seg = s->MakeSegment(false);
        // For i = 31 this gives 12.5 + 3 = 15.5 s; segment 0 lasts 0 s.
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
    Globals::lstParamsChkd.clear();
}

benchmark::internal::Benchmark* Steady(benchmark::internal::Benchmark* b)
{
    return b->Repetitions(10)
        ->ReportAggregatesOnly(true)
        ->ComputeStatistics("min", [](const std::vector<double>& v) {
            // On an empty range min_element returns end(), which must not be dereferenced.
            return v.empty() ? 0.0 : *std::min_element(v.begin(), v.end());
        });
}

} // namespace bench
