#include "controls/ValueFields.h"

#include "platform/kits/TheBigUndo.h"

#include <QWidget>

ValueFieldRead::ValueFieldRead()
{
    OnOpen = [this] { Event_Open(); };
    OnKeyDown = [this](const QString& key) { return Event_KeyDown(key); };
}

void ValueFieldRead::Event_Open()
{
    SetReadOnly(false);
    SetEnabled(true);
    fw::TheBigUndo::SetUndosAreManual(this, true);
}

bool ValueFieldRead::Event_KeyDown(const QString&)
{
    return true;
}

TimeValRead::TimeValRead()
{
    OnMouseDown = [this](int x, int y) { return Event_MouseDown(x, y); };
    OnKeyDown = [this](const QString& key) { return Event_KeyDown(key); };
}

bool TimeValRead::Event_MouseDown(int, int)
{
    return true;
}

bool TimeValRead::Event_KeyDown(const QString&)
{
    return true;
}

WinCanvas::WinCanvas()
{
    EraseBackground = false;
    // Qt then keeps the old pixels under the canvas instead of painting the parent first.
    Widget()->setAttribute(Qt::WA_OpaquePaintEvent, true);
}

void WinCanvas::Refresh(bool)
{
    fw::Canvas::Refresh(false);
}

void WinCanvas::Invalidate(bool)
{
    fw::Canvas::Refresh(false);
}
