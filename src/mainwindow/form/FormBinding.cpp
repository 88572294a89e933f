// Attaching control events to the main window's handlers. Each handler receives the control
// that raised the event and the event's arguments packed in a FormEvent; its result is the
// event's result where the event has one.
#include "mainwindow/form/FormBuilder.h"

#include "controls/Figure.h"
#include "mainwindow/form/SessionWindow.h"
#include "framework_ui/Canvas.h"
#include "framework_ui/Controls.h"
#include "framework_ui/MoviePlayer.h"
#include "kits/ElasticWindow.h"
#include "kits/Graffiti.h"

#include <QPointer>

namespace {

// A copy of this goes into the callbacks Bind installs, so it still holds the handler, control and
// event name after Bind has returned. Window and control are plain pointers that it does not own,
// so both must still exist whenever a callback fires. The call operator is const because the
// lambdas holding the copy are not mutable.
struct Call {
    SessionWindow* w;
    fw::Control* c;
    SessionWindow::Handler h;
    QString name;
    bool operator()(FormEvent& e) const
    {
        // The lambda has already filled in the arguments; adding the name here lets one handler
        // serve several events and tell them apart by e.name.
        e.name = name;
        return (w->*h)(c, e);
    }
};

} // namespace

// Finds the handler by the name made from row and event, then tries the event against the control,
// general events first and class-specific ones after. The first match fills that callback slot and
// returns, so the order of the tests matters. Falling through to the end means this control has no
// slot for the event.
void FormBuilder::Bind(SessionWindow& w, fw::Control* c, const form::ControlRow& row, const QString& ev)
{
    const auto& table = SessionWindow::HandlerTable();
    // A missing handler throws, while a missing slot on the control is merely recorded at the end
    // of the function.
    const auto it = table.constFind(form::HandlerName(row, ev));
    if (it == table.constEnd())
        throw fw::NilObjectException(QStringLiteral("No handler %1").arg(form::HandlerName(row, ev)));
    const Call call{&w, c, it.value(), ev};
    auto is = [&](const char* n) { return ev == QLatin1String(n); };

    // Events every control raises.
    if (auto* fig = dynamic_cast<Figure*>(c); fig && is("Open")) {
        // A Figure has its own open callback. This test must come before the general Open below,
        // which checks no class and would take the event first.
        fig->OnFigureOpen = [call](Figure&) { FormEvent e; call(e); };
        return;
    }
    if (is("Open")) { c->OnOpen = [call] { FormEvent e; call(e); }; return; }
    if (is("MouseEnter")) { c->OnMouseEnter = [call] { FormEvent e; call(e); }; return; }
    if (is("MouseExit")) { c->OnMouseExit = [call] { FormEvent e; call(e); }; return; }
    if (is("GotFocus")) { c->OnGotFocus = [call] { FormEvent e; call(e); }; return; }
    if (is("LostFocus")) { c->OnLostFocus = [call] { FormEvent e; call(e); }; return; }
    if (is("EnableMenuItems")) { c->OnEnableMenuItems = [call] { FormEvent e; call(e); }; return; }
    // A Figure is kept out here, and its own block below has no plain MouseDown either, so such a
    // row ends up in mUnattached. Presses on a Figure arrive through MouseDownFigure,
    // MouseDownGraph, MouseDownBox and MouseDownTrace.
    if (is("MouseDown") && !dynamic_cast<Figure*>(c)) {
        // The handler's result goes back to the control here, whereas MouseUp, MouseDrag and
        // DoubleClick drop it.
        c->OnMouseDown = [call](int x, int y) { FormEvent e; e.x = x; e.y = y; return call(e); };
        return;
    }
    if (is("MouseUp")) { c->OnMouseUp = [call](int x, int y) { FormEvent e; e.x = x; e.y = y; call(e); }; return; }
    if (is("MouseDrag")) {
        c->OnMouseDrag = [call](int x, int y) { FormEvent e; e.x = x; e.y = y; call(e); };
        return;
    }
    if (is("DoubleClick")) {
        c->OnDoubleClick = [call](int x, int y) { FormEvent e; e.x = x; e.y = y; call(e); };
        return;
    }
    // The result matters: txtORL_KeyDown returns true for a key that ValueKeyPasses rejects, and
    // that true travels back through this lambda. KeyUp has no result, so whatever its handler
    // returns is ignored.
    if (is("KeyDown")) { c->OnKeyDown = [call](const QString& k) { FormEvent e; e.key = k; return call(e); }; return; }
    if (is("KeyUp")) { c->OnKeyUp = [call](const QString& k) { FormEvent e; e.key = k; call(e); }; return; }
    if (is("ConstructContextualMenu")) {
        // e.menu points at the caller's base item, to which the handler can add entries; in
        // ContextualMenuAction the same field carries the chosen item instead. A handler should
        // not keep the pointer beyond the call.
        c->OnConstructContextualMenu = [call](fw::MenuItem& base, int x, int y) {
            FormEvent e; e.menu = &base; e.x = x; e.y = y; return call(e);
        };
        return;
    }
    if (is("ContextualMenuAction")) {
        c->OnContextualMenuAction = [call](fw::MenuItem* hit) { FormEvent e; e.menu = hit; return call(e); };
        return;
    }

    // Events of particular classes.
    if (auto* ec = dynamic_cast<fw::ElasticCanvas*>(c); ec && is("Paint")) {
        // Tested before Canvas so that a control matching both casts takes this slot, which
        // returns a result and passes no areas.
        ec->OnElasticPaint = [call](fw::Graphics& g) { FormEvent e; e.g = &g; return call(e); };
        return;
    }
    if (auto* cnv = dynamic_cast<fw::Canvas*>(c); cnv && is("Paint")) {
        cnv->OnPaint = [call](fw::Graphics& g, const QList<QRect>& areas) {
            FormEvent e; e.g = &g; e.areas = areas; call(e);
        };
        return;
    }
    if (auto* tf = dynamic_cast<fw::TextField*>(c); tf && is("TextChange")) {
        tf->OnTextChange = [call] { FormEvent e; call(e); };
        return;
    }
    if (auto* ta = dynamic_cast<fw::TextArea*>(c); ta && is("TextChange")) {
        ta->OnTextChange = [call] { FormEvent e; call(e); };
        return;
    }
    // The button classes share one lambda without arguments; a SegmentedControl also reports which
    // item was hit, in e.index. A control of any other class falls through and is recorded as
    // unattached.
    if (is("Action")) {
        auto plain = [call] { FormEvent e; call(e); };
        if (auto* b = dynamic_cast<fw::PushButton*>(c)) { b->OnAction = plain; return; }
        if (auto* b = dynamic_cast<fw::BevelButton*>(c)) { b->OnAction = plain; return; }
        if (auto* b = dynamic_cast<fw::CheckBox*>(c)) { b->OnAction = plain; return; }
        if (auto* b = dynamic_cast<fw::RadioButton*>(c)) { b->OnAction = plain; return; }
        if (auto* s = dynamic_cast<fw::SegmentedControl*>(c)) {
            s->OnAction = [call](int item) { FormEvent e; e.index = item; call(e); };
            return;
        }
    }
    if (is("ValueChanged")) {
        if (auto* r = dynamic_cast<fw::RangeControl*>(c)) { r->OnValueChanged = [call] { FormEvent e; call(e); }; return; }
        if (auto* r = dynamic_cast<fw::GraffitiSlider*>(c)) { r->OnValueChanged = [call] { FormEvent e; call(e); }; return; }
    }
    // No selection is passed along, so the handler has to read the new state from the control it
    // receives.
    if (is("Change")) {
        if (auto* p = dynamic_cast<fw::PopupMenu*>(c)) { p->OnChange = [call] { FormEvent e; call(e); }; return; }
        if (auto* l = dynamic_cast<fw::Listbox*>(c)) { l->OnChange = [call] { FormEvent e; call(e); }; return; }
        if (auto* p = dynamic_cast<fw::PanelBase*>(c)) { p->OnChange = [call] { FormEvent e; call(e); }; return; }
    }
    if (auto* m = dynamic_cast<fw::MoviePlayer*>(c)) {
        if (is("Play")) { m->OnPlay = [call] { FormEvent e; call(e); }; return; }
        if (is("Stop")) { m->OnStop = [call] { FormEvent e; call(e); }; return; }
    }
    if (auto* a = dynamic_cast<fw::UpDownArrows*>(c)) {
        if (is("Up")) { a->OnUp = [call] { FormEvent e; call(e); }; return; }
        if (is("Down")) { a->OnDown = [call] { FormEvent e; call(e); }; return; }
    }
    if (auto* p = dynamic_cast<fw::PanelBase*>(c); p && is("DragEnter")) {
        p->OnDragEnter = [call] { FormEvent e; call(e); };
        return;
    }
    if (auto* l = dynamic_cast<fw::Listbox*>(c)) {
        if (is("CellBackgroundPaint")) {
            l->OnCellBackgroundPaint = [call](fw::Graphics& g, int row, int col) {
                FormEvent e; e.g = &g; e.row = row; e.column = col; return call(e);
            };
            return;
        }
        if (is("CompareRows")) {
            // Two results leave this handler: the ordering, written through e.compareResult into
            // the caller's variable, and the returned bool. A handler that sets just one leaves
            // the other meaningless.
            l->OnCompareRows = [call](int r1, int r2, int col, int& result) {
                FormEvent e; e.row = r1; e.row2 = r2; e.column = col; e.compareResult = &result; return call(e);
            };
            return;
        }
        if (is("CellTextChange") || is("CellAction")) {
            // Both slots take the same row and column callback. The conditional below yields the
            // chosen member itself, not a copy, so the assignment lands in the list box.
            auto f = [call](int row, int col) { FormEvent e; e.row = row; e.column = col; call(e); };
            (is("CellAction") ? l->OnCellAction : l->OnCellTextChange) = f;
            return;
        }
        if (is("DragReorderRows")) {
            // FormEvent is reused here: the position travels in e.index and the parent in e.row.
            l->OnDragReorderRows = [call](int pos, int parent) { FormEvent e; e.index = pos; e.row = parent; return call(e); };
            return;
        }
        if (is("SortColumn")) {
            l->OnSortColumn = [call](int col) { FormEvent e; e.column = col; return call(e); };
            return;
        }
        if (is("CellKeyDown")) {
            l->OnCellKeyDown = [call](int row, int col, const QString& key) {
                FormEvent e; e.row = row; e.column = col; e.key = key; return call(e);
            };
            return;
        }
        if (is("CellClick")) {
            l->OnCellClick = [call](int row, int col, int x, int y) {
                FormEvent e; e.row = row; e.column = col; e.x = x; e.y = y; return call(e);
            };
            return;
        }
        if (is("DropObject")) {
            // e.drag points at the caller's item and is meant for use during the call. DropObject
            // returns nothing, while DragOver passes the handler's answer back.
            l->OnDropObject = [call](const fw::DragItem& item, int action) {
                FormEvent e; e.drag = &item; e.action = action; call(e);
            };
            return;
        }
        if (is("DragOver")) {
            l->OnDragOver = [call](int x, int y, const fw::DragItem& item, int action) {
                FormEvent e; e.x = x; e.y = y; e.drag = &item; e.action = action; return call(e);
            };
            return;
        }
    }
    if (auto* fig = dynamic_cast<Figure*>(c)) {
        using GP = GraphPtr;
        using TP = TracePtr;
        // Figure events come in four shapes, so four lambdas cover the eleven slots below. The
        // Figure argument is ignored because call already supplies the control.
        auto graphEv = [call](Figure&, const GP& g, int x, int y) {
            FormEvent e; e.graph = g; e.x = x; e.y = y; return call(e);
        };
        auto boxEv = [call](Figure&, const GP& g, int x, int y, double xv, double yv) {
            FormEvent e; e.graph = g; e.x = x; e.y = y; e.xValue = xv; e.yValue = yv; return call(e);
        };
        // The fullest shape: pixel position, axis values, the trace and the index of the point on
        // it.
        auto traceEv = [call](Figure&, const GP& g, const TP& t, int x, int y, double xv, double yv, int pi) {
            FormEvent e; e.graph = g; e.trace = t; e.x = x; e.y = y; e.xValue = xv; e.yValue = yv;
            e.pointIndex = pi; return call(e);
        };
        auto pointEv = [call](Figure&, int x, int y) { FormEvent e; e.x = x; e.y = y; call(e); };
        if (is("MouseOverBox")) { fig->OnMouseOverBox = boxEv; return; }
        if (is("MouseOverGraph")) { fig->OnMouseOverGraph = graphEv; return; }
        if (is("TraceClick")) { fig->OnTraceClick = traceEv; return; }
        if (is("BoxClick")) { fig->OnBoxClick = boxEv; return; }
        if (is("GraphClick")) { fig->OnGraphClick = graphEv; return; }
        if (is("FigureClick")) { fig->OnFigureClick = pointEv; return; }
        if (is("MouseDownTrace")) { fig->OnMouseDownTrace = traceEv; return; }
        if (is("MouseDownGraph")) { fig->OnMouseDownGraph = graphEv; return; }
        if (is("MouseDownFigure")) { fig->OnMouseDownFigure = pointEv; return; }
        if (is("MouseDownBox")) { fig->OnMouseDownBox = boxEv; return; }
        if (is("MouseOverTrace")) { fig->OnMouseOverTrace = traceEv; return; }
    }
    // Reached when no slot matched, for example Action on a list box. The name is kept and
    // building goes on.
    w.mUnattached.append(form::HandlerName(row, ev));
}

// Timers and threads are not controls, so their handlers receive a null control and must work from
// e.timer or e.thread.
void FormBuilder::BindNonVisual(SessionWindow& w, const form::ControlRow& row, const QString& ev)
{
    const auto& table = SessionWindow::HandlerTable();
    const auto it = table.constFind(form::HandlerName(row, ev));
    if (it == table.constEnd())
        throw fw::NilObjectException(QStringLiteral("No handler %1").arg(form::HandlerName(row, ev)));
    const SessionWindow::Handler h = it.value();
    SessionWindow* win = &w;
    // The maps are searched by lower-case name, so entries must be stored that way; otherwise the
    // lookup gives null and the event counts as unattached.
    const QString key = QString::fromUtf8(row.name).toLower();
    if (fw::Timer* t = w.mTimers.value(key).get(); t && ev == QLatin1String("Action")) {
        // The timer is captured as a raw pointer, so its own Action does not keep it alive; the
        // entry in mTimers does that. The thread below is handled alike.
        t->Action = [win, h, t, ev] { FormEvent e; e.name = ev; e.timer = t; (win->*h)(nullptr, e); };
        return;
    }
    if (fw::Thread* t = w.mThreads.value(key).get(); t && ev == QLatin1String("Run")) {
        t->Action = [win, h, t, ev] { FormEvent e; e.name = ev; e.thread = t; (win->*h)(nullptr, e); };
        return;
    }
    w.mUnattached.append(form::HandlerName(row, ev));
}
