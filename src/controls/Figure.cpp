/*
 * Keeps a grid of plot areas in one list, row by row, paints them and finds which of them a
 * pointer event belongs to. The Initialize overloads rebuild the list and the grid size, and
 * SetGraphLocations turns that size into pixel positions, which the pointer search then relies on.
 * A press or release is offered from the inside out, to traces, box, graph and at last the figure,
 * until a handler returns true. Since Graphs() hands out the list itself, drawing and searching
 * work on copies and raise an exception on a nil graph.
 */
#include "controls/Figure.h"

#include "controls/Trace.h"
#include "framework_base/Exceptions.h"
#include "framework_ui/Graphics.h"
#include "framework_ui/Picture.h"

#include <algorithm>
#include <cmath>

Figure::Figure()
{
    SetDefaults();
    OnMouseDown = [this](int x, int y) { return Event_MouseDown(x, y); };
    OnMouseUp = [this](int x, int y) { Event_MouseUp(x, y); };
    OnMouseMove = [this](int x, int y) { Event_MouseMove(x, y); };
    OnOpen = [this] { Event_Open(); };
}

Figure::~Figure()
{
    // Graphs are shared pointers and can outlive the figure that they were given as owner, so they
    // are initialized and released while it still exists.
    Cleanup();
}

void Figure::SetDefaults()
{
    mBackGroundColor = QColor(0xC0, 0xC0, 0xC0);
    mFrameColor = QColor(0, 0, 0);
}

// Also puts both colours back to their defaults. Since the Initialize overloads come through here,
// colours have to be set after Initialize, not before it.
void Figure::Cleanup()
{
    for (auto& g : mGraphs) {
        if (g)
            g->Initialize();
        g.reset();
    }
    mGraphs.clear();
    SetDefaults();
}

void Figure::Initialize(int rows, int columns)
{
    mRows = std::max(0, rows);
    mColumns = std::max(0, columns);
    Cleanup();
    // Both bounds are included, as the arguments are highest indexes: Initialize(2, 3) makes 3 x 4
    // = 12 graphs. Negative arguments count as 0.
    for (int r = 0; r <= mRows; ++r)
        for (int c = 0; c <= mColumns; ++c)
            mGraphs.append(std::make_shared<::Graph>(this));
    SetGraphLocations(Width(), Height());
}

void Figure::Initialize(int n)
{
    Cleanup();
    const int count = std::max(0, n + 1);
    // For n = 4 there are 5 graphs: the root 2.24 rounds to 2 rows, and 5 / 2 rounded up gives 3
    // columns, so mRows is 1, mColumns is 2 and the sixth cell stays empty. A negative n makes no
    // graphs but still leaves both members at 0.
    mRows = std::max(0, int(std::lround(std::sqrt(double(count)))) - 1);
    mColumns = std::max(0, int(std::ceil(double(count) / (mRows + 1))) - 1);
    for (int i = 0; i < count; ++i)
        mGraphs.append(std::make_shared<::Graph>(this));
    SetGraphLocations(Width(), Height());
}

void Figure::Initialize()
{
    Initialize(0);
}

GraphPtr Figure::Graph(int row, int column) const
{
    // With mColumns at 3 a row holds 4 graphs, so row 1, column 2 is index 2 + 1 * 4 = 6.
    return Graph(column + row * (mColumns + 1));
}

GraphPtr Figure::Graph(int index) const
{
    if (index < 0 || index >= mGraphs.size())
        throw fw::OutOfBoundsException(QStringLiteral("Graph index %1 is out of range (0 to %2)")
                                           .arg(index).arg(mGraphs.size() - 1));
    return mGraphs[index];
}

// Returns the figure's own list, so a caller's changes take effect at once.
QList<GraphPtr>& Figure::Graphs()
{
    return mGraphs;
}

int Figure::GraphCount() const
{
    return int(mGraphs.size());
}

// Compares by identity, not by content; -1 stands for a null or unknown graph.
int Figure::IndexOfGraph(const ::Graph* graph) const
{
    if (!graph)
        return -1;
    for (int i = 0; i < mGraphs.size(); ++i)
        if (mGraphs[i].get() == graph)
            return i;
    return -1;
}

void Figure::SetGraphLocations(int width, int height)
{
    for (int r = 0; r <= mRows; ++r)
        for (int c = 0; c <= mColumns; ++c) {
            const int k = c + r * (mColumns + 1);
            // A grid made from a count can have more cells than graphs.
            if (k >= mGraphs.size() || !mGraphs[k])
                continue;
            ::Graph& g = *mGraphs[k];
            g.SetWidth(int(width / double(mColumns + 1)));
            g.SetHeight(int(height / double(mRows + 1)));
            // Positions come from the full width rather than from adding up cut widths, so
            // rounding does not pile up: 101 pixels in 3 columns give lefts 0, 33 and 67, not 66.
            // The product is taken in 64 bits so that it cannot overflow an int.
            g.SetLeft(int(double(qint64(width) * c) / (mColumns + 1)));
            g.SetTop(int(double(qint64(height) * r) / (mRows + 1)));
        }
}

void Figure::DeselectAll()
{
    for (const GraphPtr& g : mGraphs) {
        if (!g)
            throw fw::NilObjectException(QStringLiteral("A graph of the figure is nil"));
        // Nil traces are skipped here, while a nil graph raises. No repaint is requested, so the
        // caller has to ask for one.
        for (const TracePtr& t : g->Traces())
            if (t)
                t->Selected = false;
        g->BoxSelected = false;
        g->GraphSelected = false;
    }
}

void Figure::AutoScaleOccured(::Graph* graph, int axis)
{
    if (OnAutoScale && graph)
        OnAutoScale(*this, *graph, axis);
}

void Figure::Draw(fw::Graphics* g)
{
    if (!g) {
        Refresh(true);
        return;
    }
    auto pic = g->NewPicture(g->Width(), g->Height(), 32);
    fw::Graphics& pg = pic->Graphics();
    pg.ForeColor = mBackGroundColor;
    pg.FillRect(0, 0, pic->Width(), pic->Height());
    pg.PenWidth = pg.PenHeight = 1;
    pg.ForeColor = mFrameColor;
    pg.DrawRect(0, 0, pic->Width(), pic->Height());
    // Positions are worked out again for the size being painted, so a resized figure needs no
    // other call. Pointer searches after this use the same positions.
    SetGraphLocations(pic->Width(), pic->Height());
    // A copy: a graph's drawing must not see the list change under it.
    const QList<GraphPtr> graphs = mGraphs;
    for (const GraphPtr& gr : graphs) {
        if (!gr)
            throw fw::NilObjectException(QStringLiteral("A graph of the figure is nil"));
        gr->Draw(&pg);
    }
    g->DrawPicture(*pic, 0, 0);
}

void Figure::Paint(fw::Graphics& g, const QList<QRect>& areas)
{
    // The areas are ignored because Draw repaints the whole figure.
    Q_UNUSED(areas);
    Draw(&g);
}

void Figure::Event_Open()
{
    DoubleBuffer = true;
    EraseBackground = false;
    // Called after the two settings above, so that the owner's handler can still change them.
    if (OnFigureOpen)
        OnFigureOpen(*this);
}

// Offers the point to the handlers for a press or a release and returns true once one accepts it.
// A handler that returns false passes it on, to the next trace, then the box, the graph and any
// further graph containing the point. Outside the box only the graph handler is asked.
bool Figure::Search(Press kind, int x, int y)
{
    const bool down = kind == Press::Down;
    const TraceEvent& onTrace = down ? OnMouseDownTrace : OnTraceClick;
    const BoxEvent& onBox = down ? OnMouseDownBox : OnBoxClick;
    const GraphEvent& onGraph = down ? OnMouseDownGraph : OnGraphClick;
    // Copies: a handler may rebuild the figure or its traces while the search runs.
    const QList<GraphPtr> graphs = mGraphs;
    for (const GraphPtr& g : graphs) {
        if (!g)
            throw fw::NilObjectException(QStringLiteral("A graph of the figure is nil"));
        if (!g->Contains(x, y))
            continue;
        if (g->BoxContains(x, y)) {
            const QList<TracePtr> traces = g->Traces();
            for (const TracePtr& t : traces) {
                if (!t)
                    throw fw::NilObjectException(QStringLiteral("A trace of the graph is nil"));
                // Filled in by Contains and handed to the handler as the point index.
                int index = -1;
                if (t->Contains(x, y, index) && onTrace
                    && onTrace(*this, g, t, x, y, g->Pixel2ValueX(x), g->Pixel2ValueY(y), index))
                    return true;
            }
            if (onBox && onBox(*this, g, x, y, g->Pixel2ValueX(x), g->Pixel2ValueY(y)))
                return true;
        }
        if (onGraph && onGraph(*this, g, x, y))
            return true;
    }
    return false;
}

bool Figure::Event_MouseDown(int x, int y)
{
    if (!EnableMouseEvents)
        return false;
    // The figure's own handler is the last resort, and the press is reported as handled whether or
    // not anyone accepted it.
    if (!Search(Press::Down, x, y) && OnMouseDownFigure)
        OnMouseDownFigure(*this, x, y);
    return true;
}

void Figure::Event_MouseUp(int x, int y)
{
    if (!Search(Press::Up, x, y) && OnFigureClick)
        OnFigureClick(*this, x, y);
}

// Unlike Search, this stops at the first graph containing the point. A trace handler returning
// true keeps the box handler from being called; the results of the box and graph handlers are
// ignored, and the graph handler runs only outside the box.
void Figure::Event_MouseMove(int x, int y)
{
    if (!EnableMouseEvents)
        return;
    const QList<GraphPtr> graphs = mGraphs;
    for (const GraphPtr& g : graphs) {
        if (!g)
            throw fw::NilObjectException(QStringLiteral("A graph of the figure is nil"));
        if (!g->Contains(x, y))
            continue;
        if (g->BoxContains(x, y)) {
            const QList<TracePtr> traces = g->Traces();
            for (const TracePtr& t : traces) {
                if (!t)
                    throw fw::NilObjectException(QStringLiteral("A trace of the graph is nil"));
                int index = -1;
                if (t->Contains(x, y, index) && OnMouseOverTrace
                    && OnMouseOverTrace(*this, g, t, x, y, g->Pixel2ValueX(x), g->Pixel2ValueY(y), index))
                    return;
            }
            if (OnMouseOverBox)
                OnMouseOverBox(*this, g, x, y, g->Pixel2ValueX(x), g->Pixel2ValueY(y));
        } else if (OnMouseOverGraph) {
            OnMouseOverGraph(*this, g, x, y);
        }
        return;
    }
    if (OnFigureMouseMove)
        OnFigureMouseMove(*this, x, y);
}

bool Figure::SetClassProperty(const QString& n, const QVariant& v)
{
    auto is = [&](const char* k) { return n.compare(QLatin1String(k), Qt::CaseInsensitive) == 0; };
    if (is("EnableMouseEvents")) { EnableMouseEvents = v.toBool(); return true; }
    // A value that gives no valid colour fails this test and goes on to the canvas, leaving the
    // present colour unchanged. Names match without regard to case.
    if (is("BackGroundColor") && fw::ToColor(v).isValid()) { mBackGroundColor = fw::ToColor(v); return true; }
    if (is("FrameColor") && fw::ToColor(v).isValid()) { mFrameColor = fw::ToColor(v); return true; }
    return fw::Canvas::SetClassProperty(n, v);
}

bool Figure::GetClassProperty(const QString& n, QVariant& out) const
{
    auto is = [&](const char* k) { return n.compare(QLatin1String(k), Qt::CaseInsensitive) == 0; };
    if (is("EnableMouseEvents")) { out = EnableMouseEvents; return true; }
    if (is("BackGroundColor")) { out = mBackGroundColor; return true; }
    if (is("FrameColor")) { out = mFrameColor; return true; }
    return fw::Canvas::GetClassProperty(n, out);
}
