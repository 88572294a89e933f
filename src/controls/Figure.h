#pragma once
// The chart control: a canvas holding a grid of plot areas. It paints them through an
// offscreen picture and turns the canvas's pointer events into events that name the plot
// area, the trace and the point under the pointer.
//
// The figure takes the canvas's own OnMouseDown, OnMouseUp, OnMouseMove and OnOpen for itself;
// owners bind the figure's events below instead (the canvas's MouseDrag, DoubleClick,
// MouseEnter and MouseExit stay the owner's). Handlers with a Boolean result end the search
// when they return true; an unbound handler counts as false.
#include "controls/Graph.h"
#include "framework_ui/Canvas.h"

#include <QColor>
#include <QList>
#include <functional>

class Figure : public fw::Canvas, public GraphOwner {
public:
    Figure();
    ~Figure() override;
    QString ClassName() const override { return QStringLiteral("Figure"); }

    // rows + 1 by columns + 1 plot areas (the arguments are the highest indexes).
    virtual void Initialize(int rows, int columns);
    // n + 1 plot areas in a near-square grid, filled row by row.
    virtual void Initialize(int n);
    virtual void Initialize();
    // Both raise fw::OutOfBoundsException outside the list.
    virtual GraphPtr Graph(int row, int column) const;
    virtual GraphPtr Graph(int index) const;
    virtual QList<GraphPtr>& Graphs();
    virtual int GraphCount() const;
    virtual int IndexOfGraph(const ::Graph* graph) const;
    int IndexOfGraph(const GraphPtr& graph) const { return IndexOfGraph(graph.get()); }
    virtual void DeselectAll();
    // Paints the whole figure on g; with no graphics it only asks for a repaint.
    virtual void Draw(fw::Graphics* g);
    void AutoScaleOccured(::Graph* graph, int axis) override;

    QColor FrameColor() const { return mFrameColor; }
    void SetFrameColor(const QColor& c) { mFrameColor = c; }
    QColor BackGroundColor() const { return mBackGroundColor; }
    void SetBackGroundColor(const QColor& c) { mBackGroundColor = c; }
    int Rows() const { return mRows; }
    int Columns() const { return mColumns; }

    bool EnableMouseEvents = true;

    // ---- the figure's events (x, y relative to the figure; values through the plot area) ----
    using GraphEvent = std::function<bool(Figure&, const GraphPtr& graph, int x, int y)>;
    using BoxEvent = std::function<bool(Figure&, const GraphPtr& graph, int x, int y, double xValue,
                                        double yValue)>;
    using TraceEvent = std::function<bool(Figure&, const GraphPtr& graph, const TracePtr& trace, int x,
                                          int y, double xValue, double yValue, int pointIndex)>;
    using PointEvent = std::function<void(Figure&, int x, int y)>;

    GraphEvent OnGraphClick;
    TraceEvent OnTraceClick;
    BoxEvent OnMouseOverBox;
    GraphEvent OnMouseOverGraph;
    PointEvent OnFigureMouseMove;     // the pointer moved over no plot area
    BoxEvent OnBoxClick;
    TraceEvent OnMouseOverTrace;
    PointEvent OnFigureClick;
    TraceEvent OnMouseDownTrace;
    BoxEvent OnMouseDownBox;
    GraphEvent OnMouseDownGraph;
    PointEvent OnMouseDownFigure;
    std::function<void(Figure&, ::Graph& graph, int axis)> OnAutoScale;
    std::function<void(Figure&)> OnFigureOpen;

    // The canvas events the figure handles; public so owners and tests can drive them.
    bool Event_MouseDown(int x, int y);
    void Event_MouseUp(int x, int y);
    void Event_MouseMove(int x, int y);
    void Event_Open();

protected:
    void Paint(fw::Graphics& g, const QList<QRect>& areas) override;
    // EnableMouseEvents, BackGroundColor and FrameColor by name, for property records.
    bool SetClassProperty(const QString& name, const QVariant& value) override;
    bool GetClassProperty(const QString& name, QVariant& out) const override;

private:
    enum class Press { Down, Up };
    bool Search(Press kind, int x, int y);
    void SetGraphLocations(int width, int height);
    void Cleanup();
    void SetDefaults();

    QList<GraphPtr> mGraphs;
    int mRows = 0;
    int mColumns = 0;
    QColor mBackGroundColor = QColor(0xC0, 0xC0, 0xC0);
    QColor mFrameColor = QColor(0, 0, 0);
};
