#pragma once
// The one offscreen application and real main window the window benchmarks share, and the
// 255-segment session they time.
#include "mainwindow/form/SessionWindow.h"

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

} // namespace bench
