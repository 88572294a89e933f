// Handlers that later parts of the program fill in: each does nothing yet and reports the
// event as not handled. A part that implements one takes its line out of this list.
#include "mainwindow/form/SessionWindow.h"

#define SW_DEFAULT_HANDLERS(X) \
    X(cnvLightSync1, MouseEnter) \
    X(Timer2, Action) \
    X(hbThread, Run) \
    X(bvlShop, MouseEnter) \
    X(bvlShop, MouseExit) \
    X(wndInitTimer, Action) \
    X(ToolbarTimer, Action) \
    X(WinTooltipRefresh, Action) \

#define SW_EMPTY_HANDLER(c, e) \
    bool SessionWindow::c##_##e(fw::Control*, FormEvent&) { return false; }
SW_DEFAULT_HANDLERS(SW_EMPTY_HANDLER)
#undef SW_EMPTY_HANDLER
