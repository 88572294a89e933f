#pragma once
// The key of one plot area: a framed box in the plot box with one entry per trace, the name
// right-aligned before a short sample of the trace's line with its marker.
#include "controls/Graph.h"

#include <QColor>

class Legend {
public:
    explicit Legend(Graph* graph);
    // Place codes outside 0..7 become 0 (top right).
    Legend(Graph* graph, int location);
    virtual ~Legend();

    virtual void Draw(fw::Graphics* g);
    virtual void SetLocation(int location);
    virtual int Location() const { return mLocation; }

    std::shared_ptr<Graph> OwnerGraph() const { return mGraph.lock(); }

    int TextSize = 11;
    bool Visible = false;
    QColor BoxColor = QColor(255, 255, 255);
    QColor BoxFrameColor = QColor(0, 0, 0);
    QColor TextColor = QColor(0, 0, 0);

private:
    void SetDefaults();

    int mLocation = 0;
    std::weak_ptr<Graph> mGraph;
};
