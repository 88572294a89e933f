#pragma once
// The one offscreen application and real main window the window benchmarks share, and the
// 255-segment session they time.
#include "mainwindow/form/SessionWindow.h"

#include <benchmark/benchmark.h>

namespace bench {

class BenchWindow : public SessionWindow {
public:
    using SessionWindow::tmrDUT_Action;
};

// The window, made at the first call with its full opening (the application too). It and the
// application live to the end of the run; the process leaves without taking them apart once
// the figures are written.
BenchWindow& Window();
// Puts a fresh session of 255 segments of 12.5 to 18.5 s in place, the second one current.
void Use255Segments();

// Runs a benchmark ten times and reports, beside the mean and median, the fastest of the ten
// ("_min"). The machines these run on change speed by up to twice within seconds (a plain
// text conversion swings as much as a paint between and within runs), so the mean of one run
// says more about the machine than about the code; the fastest repetition is the figure that
// stays put from run to run.
benchmark::internal::Benchmark* Steady(benchmark::internal::Benchmark* b);

} // namespace bench
