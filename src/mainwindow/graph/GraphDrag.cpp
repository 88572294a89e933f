// The chart's pointer events: a press on a node holds it, a drag in graph edit mode changes
// the held node's value (or with Shift its time on the trace), a release on a node makes its
// segment current, a contextual press in the plot box offers the graph menu, and the node
// under the resting pointer is named in a tooltip.
#include "controls/Figure.h"
#include "controls/Trace.h"
#include "globals/Globals.h"
#include "mainwindow/editor/EditorSupport.h"
#include "mainwindow/form/SessionWindow.h"
#include "mainwindow/graph/GraphEditMath.h"
#include "mainwindow/grid/GridRebuild.h"
#include "model/Session.h"
#include "framework_core/System.h"
#include "framework_base/Text.h"
#include "framework_ui/Menu.h"
#include "framework_ui/Tooltip.h"
#include "kits/TheBigUndo.h"

#include <QCursor>

namespace {

int SegmentCount()
{
    const std::shared_ptr<Session>& s = Globals::sess;
    return s ? int(s->segs.size()) : 0;
}

} // namespace

bool SessionWindow::DUT_MouseDownTrace(fw::Control*, FormEvent& e)
{
    ClickedTrace = e.trace;
    // The node under this press is held; a press on a line between nodes holds none.
    DraggedPointIndex = e.pointIndex >= 0 ? e.pointIndex : -1;
    // What this press drags is an undo step of its own, not more of the last drag.
    fw::TheBigUndo::CloseStep();
    return DraggedPointIndex >= 0;
}

bool SessionWindow::DUT_MouseDownBox(fw::Control*, FormEvent&)
{
    ClickedTrace.reset();
    DraggedPointIndex = -1;
    if (fw::IsContextualClick()) {
        fw::MenuItem base(QStringLiteral("ContextualMenu"));
        MakeGraphContextMenu(base);
        DoGraphContextAction(base.PopUp());
    }
    return false;
}

bool SessionWindow::DUT_MouseDownGraph(fw::Control*, FormEvent&)
{
    ClickedTrace.reset();
    DraggedPointIndex = -1;
    return false;
}

bool SessionWindow::DUT_MouseDownFigure(fw::Control*, FormEvent&)
{
    ClickedTrace.reset();
    DraggedPointIndex = -1;
    return false;
}

bool SessionWindow::DUT_MouseDrag(fw::Control*, FormEvent& e)
{
    fw::Tooltip::Hide();
    const int i = DraggedPointIndex;
    const int popup = PopupMenu1()->ListIndex();
    const graphview::Param* param = graphview::ByPopupRow(popup);
    // Outside edit mode a drag only holds the node.
    if (i < 0 || popup < 0 || popup >= 9 || !param || !GraphEditing() || !ClickedTrace || !mGraph)
        return false;
    const std::shared_ptr<Session>& s = Globals::sess;
    // Only the edit trace edits, and node i writes into the segment it was plotted for: a
    // trace left over from another segment list writes into none.
    if (!s || ClickedTrace != mEditTrace.lock())
        return false;
    Trace& t = *ClickedTrace;
    const int last = int(t.x.size()) - 1;
    if (i > last || i >= int(t.y.size()))
        return false;
    const SegmentPtr seg = EditSegment(i);
    if (!seg)
        return false;
    const GraphPtr g0 = DUT()->Graph(0);
    // Control with Shift stands for Alt where the window manager takes Alt with a drag: Shift
    // alone moves the node in time.
    const bool controlShift = fw::Keyboard::AsyncShiftKey() && fw::Keyboard::AsyncControlKey();
    if (fw::Keyboard::AsyncShiftKey() && !controlShift) {
        // Only a node with a neighbour on each side moves in time. A moved node is a change
        // of the session at once, though its time is applied only when a command needs it.
        if (i > 0 && i < last)
            if (const auto moved = graphview::MoveNodeTime(g0->Pixel2ValueX(e.x), t.x[i - 1], t.x[i + 1]))
                if (*moved != t.x[i]) {
                    t.x[i] = *moved;
                    s->isDefault = false;
                    Globals::handleChanged();
                }
    } else {
        // Alt and Control are read at each step, so holding one after the press works.
        const bool alt = fw::Keyboard::AsyncAltKey() || controlShift;
        const bool control = !alt && fw::Keyboard::AsyncControlKey();
        const graphview::DraggedValue d =
            graphview::DragValue(g0->Pixel2ValueY(e.y), mGraph->MaxY(), alt, control);
        // The whole drag of the node, from press to release, is one undo step.
        editor::WriteAsStep(*this, seg, QStringLiteral("DUT"),
                            [&] { seg->SetValueIndex(param->popupRow, d.value); }, false);
        // The node and the label show what the segment holds: a value beyond the
        // parameter's limit (an axis raised above it) is held at the limit.
        const double held = ((*seg).*(param->get))();
        t.y[i] = held == d.value ? d.nodeY : held;
        sCoordinates()->SetText(QStringLiteral("Editing(") + QString::number(i + 1) + QStringLiteral(") ")
                                + fw::Format(held, QStringLiteral("0.00")));
        Globals::CalcFreqInfo();
        s->isDefault = false;
        Globals::handleChanged();
        if ((alt || control) && held < mGraph->MinY()) {
            mGraph->SetMinY(held);
            mGraph->AutoTickY();
        }
    }
    ZoomMinY = mGraph->MinY();
    ZoomMaxY = mGraph->MaxY();
    DUT()->Draw(nullptr);
    gridview::RebuildFromSegments(*this);
    return false;
}

bool SessionWindow::DUT_TraceClick(fw::Control*, FormEvent& e)
{
    ClickedTrace.reset();
    DraggedPointIndex = -1;
    DUT()->DeselectAll();
    // A release on a line between nodes names no segment.
    if (e.pointIndex >= 0 && e.pointIndex < SegmentCount())
        sldSeg()->SetValue(e.pointIndex + 1);
    return true;
}

bool SessionWindow::DUT_BoxClick(fw::Control*, FormEvent&)
{
    fw::Tooltip::Hide();
    DUT()->DeselectAll();
    if (mGraph)
        mGraph->BoxSelected = true;
    DUT()->Draw(nullptr);
    return true;
}

bool SessionWindow::DUT_GraphClick(fw::Control*, FormEvent& e)
{
    fw::Tooltip::Hide();
    DUT()->DeselectAll();
    if (e.graph)
        e.graph->GraphSelected = true;
    DUT()->Draw(nullptr);
    return true;
}

bool SessionWindow::DUT_FigureClick(fw::Control*, FormEvent&)
{
    fw::Tooltip::Hide();
    DUT()->DeselectAll();
    DUT()->Draw(nullptr);
    return false;
}

bool SessionWindow::DUT_MouseOverBox(fw::Control*, FormEvent&)
{
    DUT()->SetMouseCursor(fw::Cursor::Standard);
    fw::Tooltip::Hide();
    ClickedTrace.reset();
    DraggedPointIndex = -1;
    return true;
}

bool SessionWindow::DUT_MouseOverGraph(fw::Control*, FormEvent& e)
{
    if (!e.graph)
        return false;
    DUT()->SetMouseCursor(fw::Cursor::Standard);
    ClickedTrace.reset();
    return true;
}

bool SessionWindow::DUT_MouseOverTrace(fw::Control*, FormEvent& e)
{
    const int i = e.pointIndex;
    if (i < 0) {
        DUT()->SetMouseCursor(fw::Cursor::Standard);
        fw::Tooltip::Hide();
        return true;
    }
    // A node of a graph plotted before segments were removed names none: nothing changes.
    if (i >= SegmentCount())
        return true;
    // The trace's own parameter; in edit mode the one trace is the chosen parameter's.
    const graphview::Param* p = GraphEditing() ? graphview::ByPopupRow(PopupMenu1()->ListIndex())
                                               : graphview::ByCode(TraceCode(e.trace));
    if (p) {
        const SegmentPtr& seg = Globals::sess->segs[size_t(i)];
        const QString text = graphview::NodeText(*p, i + 1, seg ? ((*seg).*(p->get))() : 0.0);
        sCoordinates()->SetText(text);
        fw::Tooltip::Show(text, QCursor::pos() + QPoint(0, 20));
    } else {
        sCoordinates()->SetText(graphview::FallbackNodeText(i + 1, e.xValue, e.yValue));
    }
    DUT()->SetMouseCursor(fw::Cursor::Finger);
    return true;
}
