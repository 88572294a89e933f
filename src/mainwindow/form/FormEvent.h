#pragma once
// The arguments of one control event as the main window's handlers receive them: every
// handler takes the control that raised the event first and this record after it, and its
// Boolean result is the event's result where the event has one (true: handled).
#include <QList>
#include <QRect>
#include <QString>
#include <memory>

class Graph;
class Trace;

namespace fw {
class Graphics;
class Timer;
class Thread;
class MenuItem;
struct DragItem;
}

struct FormEvent {
    QString name;                        // "KeyUp", "Paint", ...
    int x = 0, y = 0;                    // pointer position in the control
    QString key;                         // KeyDown / KeyUp / CellKeyDown
    fw::Graphics* g = nullptr;           // Paint, CellBackgroundPaint
    QList<QRect> areas;                  // Paint: areas to redraw
    int row = -1, column = -1;           // list cells; CompareRows: row1 in row
    int row2 = -1;                       // CompareRows: row2
    int* compareResult = nullptr;        // CompareRows: result by reference
    int index = -1;                      // segmented-control item, new position of a row drag
    fw::MenuItem* menu = nullptr;        // ConstructContextualMenu base / chosen item
    const fw::DragItem* drag = nullptr;  // drops and drags
    int action = 0;                      // drag action
    std::shared_ptr<Graph> graph;        // chart events
    std::shared_ptr<Trace> trace;
    double xValue = 0, yValue = 0;
    int pointIndex = -1;
    fw::Timer* timer = nullptr;          // a timer's Action (the control is then null)
    fw::Thread* thread = nullptr;        // a thread's Run (the control is then null)
};
