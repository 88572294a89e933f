// The Graph page's parameter buttons and scroll bars: a button shows or hides its
// parameter's trace; a scroll bar moves the zoomed view across the data range.
#include "controls/Figure.h"
#include "globals/Globals.h"
#include "mainwindow/form/SessionWindow.h"
#include "mainwindow/graph/GraphEditMath.h"
#include "mainwindow/navigation/NavigationTexts.h"
#include "model/Session.h"

namespace {

const char* const kSelectorHelp[] = {
    "View the setting for sound Pitch Left on all segments.",
    "View the setting for sound Pitch Right on all segments.",
    "View the setting for light Brightness on all segments.",
    "View the setting for light Phase on all segments.",
    "View the setting for Depth of light modulation on all segments.",
    "View the setting for sound Volume on all segments.",
    "View the setting for sound Phase on all segments.",
    "View the setting for Depth of sound modulation on all segments.",
    "View the setting for Frequency on all segments.",
};

} // namespace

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

bool SessionWindow::bvlGraphSel_MouseEnter(fw::Control* c, FormEvent&)
{
    if (!c)
        return false;
    c->SetMouseCursor(fw::Cursor::Finger);
    const int code = c->Index();
    if (code >= 0 && code <= 8)
        navigation::WriteHelp(QString::fromLatin1(kSelectorHelp[code]));
    return false;
}

bool SessionWindow::bvlGraphSel_MouseExit(fw::Control* c, FormEvent&)
{
    if (c)
        c->SetMouseCursor(fw::Cursor::Standard);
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
