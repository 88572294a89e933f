// Handlers that later parts of the program fill in: each does nothing yet and reports the
// event as not handled. A part that implements one takes its line out of this list.
#include "mainwindow/form/SessionWindow.h"

#define SW_DEFAULT_HANDLERS(X) \
    X(lstParams, CellBackgroundPaint) \
    X(lstParams, CompareRows) \
    X(lstParams, CellTextChange) \
    X(lstParams, MouseDown) \
    X(lstParams, DragReorderRows) \
    X(lstParams, Change) \
    X(lstParams, DoubleClick) \
    X(lstParams, Open) \
    X(lstParams, SortColumn) \
    X(lstParams, MouseEnter) \
    X(lstParams, MouseExit) \
    X(lstParams, MouseDrag) \
    X(lstParams, CellAction) \
    X(lstParams, EnableMenuItems) \
    X(lstParams, ConstructContextualMenu) \
    X(lstParams, ContextualMenuAction) \
    X(lstParams, KeyDown) \
    X(lstParams, CellKeyDown) \
    X(lstParams, CellClick) \
    X(lstParams, DropObject) \
    X(bvlGraphSel, Action) \
    X(bvlGraphSel, MouseEnter) \
    X(bvlGraphSel, MouseExit) \
    X(ScrollBarX, ValueChanged) \
    X(ScrollBarX, MouseDrag) \
    X(ScrollBarX, MouseDown) \
    X(ScrollBarY, ValueChanged) \
    X(DUT, MouseOverBox) \
    X(DUT, MouseOverGraph) \
    X(DUT, TraceClick) \
    X(DUT, BoxClick) \
    X(DUT, GraphClick) \
    X(DUT, FigureClick) \
    X(DUT, MouseDownTrace) \
    X(DUT, MouseDrag) \
    X(DUT, MouseDownGraph) \
    X(DUT, MouseDownFigure) \
    X(DUT, MouseDownBox) \
    X(DUT, MouseOverTrace) \
    X(DUT, DoubleClick) \
    X(DUT, MouseEnter) \
    X(DUT, MouseExit) \
    X(DUT, Open) \
    X(cnvLightSync1, MouseEnter) \
    X(Timer2, Action) \
    X(hbThread, Run) \
    X(bvlShop, MouseEnter) \
    X(bvlShop, MouseExit) \
    X(bvlAudioDev, Action) \
    X(Thread1, Run) \
    X(wndInitTimer, Action) \
    X(MetronomeTimer, Action) \
    X(btnSetAudioDevice, Action) \
    X(cmbAudioMenu, Change) \
    X(ToolbarTimer, Action) \
    X(WinTooltipRefresh, Action) \

#define SW_EMPTY_HANDLER(c, e) \
    bool SessionWindow::c##_##e(fw::Control*, FormEvent&) { return false; }
SW_DEFAULT_HANDLERS(SW_EMPTY_HANDLER)
#undef SW_EMPTY_HANDLER
