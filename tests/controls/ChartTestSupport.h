#pragma once
// Shared pieces of the chart tests: readable failure messages for Qt texts, and the plot
// area box most of the mapping and drawing examples use.
#include "controls/Graph.h"

#include <QString>
#include <QStringList>
#include <ostream>

// The box of the mapping examples: limits 0..100 on both axes mapped onto columns 30..430
// and rows 220..20.
inline void layOut(Graph& g)
{
    g.SetLeft(10);
    g.SetWidth(441);
    g.SetTop(0);
    g.SetHeight(241);
    g.SetMarginLeft(20);
    g.SetMarginRight(20);
    g.SetMarginTop(20);
    g.SetMarginBottom(20);
    g.SetMinX(0);
    g.SetMaxX(100);
    g.SetMinY(0);
    g.SetMaxY(100);
}
