// Handlers that later parts of the program fill in: each does nothing yet and reports the
// event as not handled. A part that implements one takes its line out of this list.
#include "mainwindow/form/SessionWindow.h"

#define SW_DEFAULT_HANDLERS(X) \
    X(rdSndPhase, Action) \
    X(rdLightPhase, Action) \
    X(cnvWz, Open) \
    X(txtWzSessLen, KeyDown) \
    X(txtWzSessLen, KeyUp) \
    X(txtWzSessLen, TextChange) \
    X(txtWzSessLen, MouseEnter) \
    X(txtWzSessLen, Open) \
    X(txtWzSessLen, MouseExit) \
    X(txtWzFreq, KeyDown) \
    X(txtWzFreq, MouseUp) \
    X(txtWzFreq, TextChange) \
    X(txtWzFreq, KeyUp) \
    X(txtWzFreq, MouseEnter) \
    X(txtWzFreq, Open) \
    X(txtWzFreq, MouseExit) \
    X(txtWzFreqHi, KeyDown) \
    X(txtWzFreqHi, KeyUp) \
    X(txtWzFreqHi, MouseEnter) \
    X(txtWzFreqHi, Open) \
    X(txtWzFreqHi, MouseExit) \
    X(txtWzFreqLo, KeyDown) \
    X(txtWzFreqLo, KeyUp) \
    X(txtWzFreqLo, TextChange) \
    X(txtWzFreqLo, MouseEnter) \
    X(txtWzFreqLo, Open) \
    X(txtWzFreqLo, MouseExit) \
    X(txtWzSndFreqLo, KeyDown) \
    X(txtWzSndFreqLo, KeyUp) \
    X(txtWzSndFreqLo, TextChange) \
    X(txtWzSndFreqLo, MouseEnter) \
    X(txtWzSndFreqLo, Open) \
    X(txtWzSndFreqLo, MouseExit) \
    X(txtWzSndFreqHi, KeyDown) \
    X(txtWzSndFreqHi, KeyUp) \
    X(txtWzSndFreqHi, MouseEnter) \
    X(txtWzSndFreqHi, TextChange) \
    X(txtWzSndFreqHi, Open) \
    X(txtWzSndFreqHi, MouseExit) \
    X(txtWzSndFreq, KeyDown) \
    X(txtWzSndFreq, KeyUp) \
    X(txtWzSndFreq, MouseEnter) \
    X(txtWzSndFreq, TextChange) \
    X(txtWzSndFreq, Open) \
    X(txtWzSndFreq, MouseExit) \
    X(txtWzSegLen, KeyDown) \
    X(txtWzSegLen, KeyUp) \
    X(txtWzSegLen, TextChange) \
    X(txtWzSegLen, MouseEnter) \
    X(txtWzSegLen, Open) \
    X(txtWzSegLen, MouseExit) \
    X(Canvas11, MouseEnter) \
    X(Canvas11, MouseExit) \
    X(Canvas11, Open) \
    X(Canvas13, MouseEnter) \
    X(Canvas13, MouseExit) \
    X(Canvas13, Open) \
    X(Canvas14, MouseEnter) \
    X(Canvas14, MouseExit) \
    X(Canvas14, Open) \
    X(Canvas15, MouseEnter) \
    X(Canvas15, MouseExit) \
    X(Canvas15, Open) \
    X(txtWzFadeInTime, TextChange) \
    X(txtWzFadeInTime, MouseEnter) \
    X(txtWzFadeInTime, MouseExit) \
    X(txtWzFadeInTime, Open) \
    X(txtWzFadeOuttime, TextChange) \
    X(txtWzFadeOuttime, MouseEnter) \
    X(txtWzFadeOuttime, MouseExit) \
    X(txtWzFadeOuttime, Open) \
    X(Canvas20, MouseEnter) \
    X(Canvas20, MouseExit) \
    X(Canvas20, Open) \
    X(chkSyncLightSnd, Action) \
    X(chkSyncLightSnd, MouseEnter) \
    X(chkSyncLightSnd, MouseExit) \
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
