#pragma once
// One plot area of a chart: limits, scales, margins, ticks, look, traces, legend and free
// text labels, and the mapping between data values and pixels of the figure's surface.
//
// Ownership: the figure owns its graphs, a graph owns its traces, legend and text labels.
// The back references (graph -> figure, trace/legend/label -> graph) are weak, so a trace that
// a caller keeps after its graph is gone reports a nil graph instead of touching freed memory.
#include <QColor>
#include <QList>
#include <QString>
#include <QVector>
#include <memory>

namespace fw { class Graphics; }

class Trace;
class Legend;
class TextLabel;

using TracePtr = std::shared_ptr<Trace>;
using LegendPtr = std::shared_ptr<Legend>;
using TextLabelPtr = std::shared_ptr<TextLabel>;
class Graph;

// What a graph needs of the figure that holds it: a weak handle and the refit notice.
class GraphOwner {
public:
    virtual ~GraphOwner();
    virtual void AutoScaleOccured(Graph* graph, int axis) = 0;
    std::weak_ptr<GraphOwner> WeakOwner() const { return mOwnerSelf; }
protected:
    GraphOwner();
private:
    // Owns nothing: it only hands out weak references that expire with the owner.
    std::shared_ptr<GraphOwner> mOwnerSelf;
};

class Graph {
public:
    explicit Graph(GraphOwner* figure = nullptr);
    virtual ~Graph();
    Graph(const Graph&) = delete;
    Graph& operator=(const Graph&) = delete;

    // ---- plotting (traces, stems, labels) ----
    virtual TracePtr Plot(const QVector<double>& y);
    virtual TracePtr Plot(const QVector<double>& x, const QVector<double>& y, const QString& style);
    virtual TracePtr StemPlot(const QVector<double>& x, const QVector<double>& y);
    virtual TracePtr StemPlot(const QVector<double>& y);
    // Index checked: raises fw::OutOfBoundsException outside the list.
    virtual TracePtr Trace(int i) const;
    virtual int IndexOfTrace(const TracePtr& t) const;
    virtual int TraceCount() const;
    virtual QList<TracePtr>& Traces();
    virtual void RemoveTrace(int i);
    virtual LegendPtr Legend() const;
    virtual bool ShowLegend() const;
    virtual void SetShowLegend(bool b);
    virtual TextLabelPtr TextLabel(int i) const;
    virtual int TextLabelCount() const;
    virtual QList<TextLabelPtr>& TextLabels();
    virtual TextLabelPtr AddTextLabel(const QString& text, double x, double y);

    // ---- limits ----
    virtual double MinX() const { return mMinX; }
    virtual void SetMinX(double v) { mMinX = v; }
    virtual double MaxX() const { return mMaxX; }
    virtual void SetMaxX(double v) { mMaxX = v; }
    virtual double MinY() const { return mMinY; }
    virtual void SetMinY(double v) { mMinY = v; }
    virtual double MaxY() const { return mMaxY; }
    virtual void SetMaxY(double v) { mMaxY = v; }
    // Stores the four limits, then rebuilds the ticks.
    virtual void SetLimits(double minX, double maxX, double minY, double maxY);
    // MinX, MaxX, MinY, MaxY.
    virtual QVector<double> Limits() const;
    // Takes exactly four values; any other length changes nothing.
    virtual void SetLimits(const QVector<double>& limits);

    // ---- area and margins (pixels on the figure's surface) ----
    virtual int Left() const { return mLeft; }
    virtual void SetLeft(int v) { mLeft = v; }
    virtual int Top() const { return mTop; }
    virtual void SetTop(int v) { mTop = v; }
    virtual int Width() const { return mWidth; }
    virtual void SetWidth(int v) { mWidth = v; }
    virtual int Height() const { return mHeight; }
    virtual void SetHeight(int v) { mHeight = v; }
    virtual int MarginLeft() const { return mMarginLeft; }
    virtual void SetMarginLeft(int v) { mMarginLeft = v; }
    virtual int MarginTop() const { return mMarginTop; }
    virtual void SetMarginTop(int v) { mMarginTop = v; }
    virtual int MarginRight() const { return mMarginRight; }
    virtual void SetMarginRight(int v) { mMarginRight = v; }
    virtual int MarginBottom() const { return mMarginBottom; }
    virtual void SetMarginBottom(int v) { mMarginBottom = v; }

    // ---- hit tests and mapping ----
    // Both include the pixel one beyond the right and bottom edge.
    virtual bool Contains(int x, int y) const;
    virtual bool BoxContains(int x, int y) const;
    // Never converts an infinite or undefined number: equal limits, non-positive values on a
    // log axis and values far off the axis give a pixel just outside the box, or one held
    // within a sane band around it.
    virtual int Value2PixelX(double v) const;
    virtual int Value2PixelY(double v) const;
    // The exact inverse of the mapping; the lower limit when the axis has no extent.
    virtual double Pixel2ValueX(int p) const;
    virtual double Pixel2ValueY(int p) const;

    // ---- scales and ticks ----
    virtual int XScaleType() const { return mXScaleType; }
    virtual void SetXScaleType(int t);
    virtual int YScaleType() const { return mYScaleType; }
    virtual void SetYScaleType(int t);
    virtual QVector<double>& XTick() { return mXTick; }
    virtual QVector<double>& YTick() { return mYTick; }
    // Stores the ticks and rebuilds their label texts.
    virtual void SetXTick(const QVector<double>& ticks);
    virtual void SetYTick(const QVector<double>& ticks);
    // 0 for a negative index; raises fw::OutOfBoundsException past the last tick.
    virtual double XTick(int i) const;
    virtual double YTick(int i) const;
    virtual void AutoFit();
    virtual void AutoTick();
    virtual void AutoTickX();
    virtual void AutoTickY();
    virtual void AutoFitX();
    virtual void AutoFitY();

    // ---- look and life cycle ----
    // Drops traces and legend, restores the default look and fits the empty axes.
    virtual void Initialize();
    virtual void Draw(fw::Graphics* g);

    static bool IsDecadeBoundary(double v);
    static double Log10(double v);

    // Weak handle to this graph for the objects that refer back to it.
    std::weak_ptr<Graph> WeakSelf() const { return mSelf; }
    // The owning figure, or nullptr once it is gone or has let this graph go.
    GraphOwner* OwnerFigure() const;
    void DetachFigure();

    // ---- public fields ----
    QList<QString> XTickLabel;
    QList<QString> YTickLabel;
    bool Grid = true;
    bool Box = true;
    QColor BoxColor = QColor(255, 255, 255);
    bool BoxFrame = true;
    QColor BoxFrameColor = QColor(0, 0, 0);
    QColor GridColor = QColor(0xC0, 0xC0, 0xC0);
    int TickLabelSize = 12;
    int TitleSize = 18;
    int AxisLabelSize = 14;
    QString TextFont = QStringLiteral("Arial");
    QString XLabel;
    QString YLabel;
    QString Title;
    bool BoxSelected = false;
    bool GraphSelected = false;
    QVector<int> BoxDimensions = QVector<int>(4, 0);   // left, top, width, height of the last draw
    QColor TextColor = QColor(0, 0, 0);
    QVector<double> XMinorTick;
    QVector<double> YMinorTick;
    bool MinorGrid = false;
    QColor MinorGridColor = QColor(0xDF, 0xDF, 0xDF);

    // Colours handed to new traces in turn.
    static QList<QColor> DefaultColors();

private:
    void Cleanup();
    double SmallestXgt0() const;
    double SmallestYgt0() const;
    // Fits one axis; returns false when no trace holds a point (the axis then gets fixed limits).
    bool FitAxis(bool xAxis);
    void TickAxis(bool xAxis);
    TracePtr AddTrace(const TracePtr& t);
    void NotifyFigure(int axis);

    double mMinX = -1, mMaxX = 1, mMinY = -1, mMaxY = 1;
    QList<QColor> mColors;
    int mLeft = 0, mTop = 0;
    QList<TracePtr> mTraces;
    int mWidth = 0, mHeight = 0;
    std::weak_ptr<GraphOwner> mFigure;
    int mMarginLeft = 0, mMarginTop = 0, mMarginRight = 0, mMarginBottom = 0;
    QVector<double> mXTick, mYTick;
    int mYScaleType = 0;
    LegendPtr mLegend;
    int mXScaleType = 0;
    QList<TextLabelPtr> mTextLabels;
    // Owns nothing: it only hands out weak references that expire with this graph.
    std::shared_ptr<Graph> mSelf;
};

using GraphPtr = std::shared_ptr<Graph>;
