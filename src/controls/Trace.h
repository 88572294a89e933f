#pragma once
// One data series of a plot area: its own copies of the x and y values and its look, read
// once from a short style text of space-separated tokens such as "r -- o 2".
#include "controls/Graph.h"

#include <QColor>
#include <QString>
#include <QVector>
#include <memory>

class Trace {
public:
    // Copies both arrays and reads line style, marker style, width and colour from the style.
    Trace(Graph* graph, const QVector<double>& x, const QVector<double>& y, const QString& style);
    // No points, a solid black line of width 1 and no marker.
    explicit Trace(Graph* graph);
    virtual ~Trace();

    virtual void Draw(fw::Graphics* g);
    // Whether the pixel position lies on a point, a segment or a stem (in that priority).
    // On a point, index receives the point's index; otherwise -1. An empty trace leaves index alone.
    virtual bool Contains(double x, double y, int& index);
    virtual void DrawMarker(fw::Graphics* g, int x, int y);
    virtual void DrawLine(fw::Graphics* g, int x1, int y1, int x2, int y2);
    virtual void DrawStem(fw::Graphics* g, int x, int y1, int y2);

    // Where the segment from the outside end (x0, y0) to (x1, y1) meets the border of the
    // graph's limits. False when the segment does not reach the inside; ex, ey then unchanged.
    bool FindEdgePoint(double x0, double y0, double x1, double y1, double& ex, double& ey) const;

    // The plot area, or nullptr when it is gone.
    std::shared_ptr<Graph> OwnerGraph() const { return mGraph.lock(); }

    QVector<double> x;
    QVector<double> y;
    QColor LineColor = QColor(0, 0, 0);
    int LineStyle = 0;      // 0 solid, 1 dotted, 2 dash-dot, 3 dashed, 4 none
    int MarkerStyle = 8;    // 0 point, 1 circle, 2 x, 3 plus, 4 star, 5 square, 6 diamond, 7 triangle, 8 none
    int LineWidth = 1;
    int MarkerSize = 7;
    bool Selected = false;
    QString DisplayName;
    bool MarkerSolid = false;
    bool Stem = false;
    bool Visible = true;

    static int GetLineStyle(const QString& style);
    static int GetMarkerStyle(const QString& style);
    static int GetLineWidth(const QString& style);
    static QColor GetColor(const QString& style);

private:
    std::shared_ptr<Graph> RequireGraph() const;
    bool LineContains(double x, double y, double x1, double y1, double x2, double y2) const;
    bool MarkerContains(double x, double y, double px, double py) const;

    std::weak_ptr<Graph> mGraph;
};
