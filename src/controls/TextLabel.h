#pragma once
// A free text anchored at a data point of a plot area; it follows its point when the
// limits change because the anchor is mapped again at every draw.
#include "controls/Graph.h"

#include <QColor>
#include <QString>

class TextLabel {
public:
    explicit TextLabel(Graph* graph);
    TextLabel(Graph* graph, const QString& text, double x, double y);
    virtual ~TextLabel();

    virtual void Draw(fw::Graphics* g);

    std::shared_ptr<Graph> OwnerGraph() const { return mGraph.lock(); }

    int TextSize = 12;
    bool Visible = true;
    QColor TextColor = QColor(0, 0, 0);
    QString Text;
    double x = 0;
    double y = 0;
    int HorizontalAlignment = 0;   // anchor at the text's 0 start, 1 middle, 2 end
    int VerticalAlignment = 0;     // anchor 0 on the baseline, 1 half a height, 2 a height above it

private:
    void SetDefaults();

    std::weak_ptr<Graph> mGraph;
};
