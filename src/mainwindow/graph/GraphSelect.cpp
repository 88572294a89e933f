// The Graph page's parameter buttons and scroll bars: a button shows or hides its
// parameter's trace; a scroll bar moves the zoomed view across the data range.
#include "controls/Figure.h"
#include "globals/Globals.h"
#include "mainwindow/form/SessionWindow.h"
#include "mainwindow/graph/GraphEditMath.h"
#include "mainwindow/navigation/NavigationTexts.h"
#include "model/Session.h"

bool SessionWindow::bvlGraphSel_Action(fw::Control* c, FormEvent&)
{
    const int code = c ? c->Index() : -1;
    if (code < 0 || code > 8)
        return false;
    const std::shared_ptr<Session>& s = Globals::sess;
    const QList<double> times = s ? Globals::CalcGraphTime(int(s->segs.size()) - 1) : QList<double>();
    PlotData(times, QString(), QString(), code);
    RefreshEverything();
    return false;
}

bool SessionWindow::ScrollBarX_ValueChanged(fw::Control*, FormEvent&)
{
    if (!mGraph)
        return false;
    Graph& g = *mGraph;
    const graphview::Span view =
        graphview::ScrollViewX({MinX, MaxX}, {g.MinX(), g.MaxX()}, ScrollBarX()->Value());
    g.SetMinX(view.lo);
    ZoomMinX = g.MinX();
    g.SetMaxX(view.hi);
    ZoomMaxX = g.MaxX();
    g.AutoTickX();
    RefreshEverything();
    return false;
}

bool SessionWindow::ScrollBarY_ValueChanged(fw::Control*, FormEvent&)
{
    if (!mGraph)
        return false;
    Graph& g = *mGraph;
    fw::ScrollBar* bar = ScrollBarY();
    // The kept vertical zoom stays: the next replot returns to it.
    const graphview::Span view =
        graphview::ScrollViewY({MinY, MaxY}, {g.MinY(), g.MaxY()}, bar->Value(), bar->Maximum());
    g.SetMinY(view.lo);
    g.SetMaxY(view.hi);
    SetYTickMarks();
    RefreshEverything();
    return false;
}

bool SessionWindow::ScrollBarX_MouseDown(fw::Control*, FormEvent&) { return false; }
bool SessionWindow::ScrollBarX_MouseDrag(fw::Control*, FormEvent&) { return false; }
