// Graph edit mode: one parameter shown as a single trace whose nodes are dragged, entered by
// "Edit" or the graph context menu and left by "Done", the chart's double click or a page
// change; each way out writes the moved node times back into the segment lengths. Also the
// graph context menu.
#include "controls/Figure.h"
#include "controls/Trace.h"
#include "globals/Globals.h"
#include "mainwindow/editor/EditorSupport.h"
#include "mainwindow/form/SessionWindow.h"
#include "mainwindow/graph/GraphMath.h"
#include "mainwindow/graph/GraphParams.h"
#include "mainwindow/navigation/NavigationTexts.h"
#include "model/Session.h"
#include "framework_base/Text.h"
#include "framework_ui/Controls.h"
#include "framework_ui/Menu.h"

#include <algorithm>

namespace {

const QString kEditHint = QStringLiteral("Alt or Ctrl+Shift for tenths, Ctrl key for hundredths or Shift key for time.");

QList<double> NodeTimes()
{
    const std::shared_ptr<Session>& s = Globals::sess;
    return s ? Globals::CalcGraphTime(int(s->segs.size()) - 1) : QList<double>();
}

// Whether these are still the very segments of the current session, in their order.
bool SameSegments(const QList<std::weak_ptr<Segment>>& kept, const std::vector<SegmentPtr>& now)
{
    if (kept.size() != qsizetype(now.size()))
        return false;
    for (qsizetype i = 0; i < kept.size(); ++i)
        if (!now[size_t(i)] || kept[i].lock() != now[size_t(i)])
            return false;
    return true;
}

} // namespace

void SessionWindow::ForgetEditTrace()
{
    mEditTrace.reset();
    mEditPlotted.clear();
    mEditSession.reset();
    mEditSegments.clear();
}

std::shared_ptr<Segment> SessionWindow::EditSegment(int i) const
{
    const std::shared_ptr<Session>& s = Globals::sess;
    if (!s || s != mEditSession.lock() || i < 0 || i >= mEditSegments.size())
        return nullptr;
    SegmentPtr seg = mEditSegments[i].lock();
    if (!seg || std::find(s->segs.begin(), s->segs.end(), seg) == s->segs.end())
        return nullptr;
    return seg;
}

bool SessionWindow::EditTraceCurrent() const
{
    const std::shared_ptr<Session>& s = Globals::sess;
    if (!s || !mGraph || mGraph->TraceCount() == 0)
        return false;
    const TracePtr trace = mGraph->Trace(0);
    return trace && trace == mEditTrace.lock() && s == mEditSession.lock()
        && SameSegments(mEditSegments, s->segs);
}

bool SessionWindow::ApplyEditNodeTimes()
{
    const std::shared_ptr<Session>& s = Globals::sess;
    if (!s || !mGraph || mGraph->TraceCount() == 0)
        return false;
    // The trace on the graph must be the one edit mode plotted, for the current session: a
    // trace left over from a session since replaced never writes into the new one. Each node
    // writes only into the segments it was plotted for, wherever they stand now.
    const TracePtr trace = mGraph->Trace(0);
    if (!trace || trace != mEditTrace.lock() || s != mEditSession.lock())
        return false;
    const int n = int(mEditSegments.size());
    if (int(trace->x.size()) != n || int(mEditPlotted.size()) != n)
        return false;
    QList<double> lengths;
    for (int i = 0; i < n; ++i) {
        const SegmentPtr seg = EditSegment(i);
        lengths.append(seg ? seg->SegmentTime() : 0.0);
    }
    const auto applied = graphview::LengthsFromNodes(trace->x, mEditPlotted, lengths);
    if (!applied)
        return false;
    bool changed = false;
    for (int i = 0; i < n; ++i) {
        if (applied->at(i) == lengths.at(i))
            continue;
        if (const SegmentPtr seg = EditSegment(i)) {
            seg->SetSegmentTime(applied->at(i));
            changed = true;
        }
    }
    // From here on the trace stands for the lengths as written: what was applied is never
    // applied again, and the nodes stand where the segments now put them.
    mEditPlotted = trace->x;
    if (SameSegments(mEditSegments, s->segs)) {
        const QList<double> stored = NodeTimes();
        if (stored.size() == n && stored != trace->x) {
            trace->x = stored;
            mEditPlotted = stored;
            DUT()->Draw(nullptr);
        }
    }
    if (changed) {
        s->CalcTotalTime(false);
        s->isDefault = false;
        Globals::handleChanged();
        GridNeedsRefresh = true;
        // The length group shows the current segment as it now is.
        if (const SegmentPtr cur = s->curSeg()) {
            navigation::ShowLength(*this, cur->SegmentTime());
            s->DisplaySessPosition(s->CalcSessPosition(s->curSegNum()));
        }
    }
    return changed;
}

void SessionWindow::ApplyGraphEdit()
{
    // The lengths dragged so far are one undo step.
    if (GraphEditing())
        editor::WriteSessionAsStep(*this, [this] { ApplyEditNodeTimes(); }, false);
}

void SessionWindow::FollowSegments()
{
    if (!GraphEditing() || !mGraph || EditTraceCurrent())
        return;
    // The segment list changed under the edit: the times dragged so far go into the segments
    // they were dragged for, and the trace is plotted anew for the segments there are now.
    editor::WriteSessionAsStep(*this, [this] { ApplyEditNodeTimes(); }, false);
    RefreshEditTrace();
}

void SessionWindow::RefreshEditTrace()
{
    if (!mGraph)
        return;
    if (!GraphEditing()) {
        // The Graph page in front plots its parameters anew, as the segments now hold them
        // (after an Undo or Redo made there, say).
        if (TabPanel1()->Value() == 4) {
            InitializeGraph();
            FormEvent e;
            tmrDUT_Action(nullptr, e);
        }
        return;
    }
    // Nodes dragged since the last write go into their segments first.
    ApplyGraphEdit();
    // Another page keeps its own status text; the Graph page shows the edit hint again.
    const QString status = lblTooltip()->Text();
    EnterGraphEdit(PopupMenu1()->ListIndex());
    if (TabPanel1()->Value() != 4 && lblTooltip()->Text() != status) {
        lblTooltip()->SetText(status);
        RefreshControl(QStringLiteral("Canvas10"));
    }
}

void SessionWindow::PlotData1(const QList<double>& x, const QList<double>& y, const QString& yLabel,
                              const QString& title, int /*type*/)
{
    if (!mGraph)
        return;
    Graph& g = *mGraph;
    g.Initialize();
    ForgetEditTrace();
    if (TracePtr t = g.Plot(x, y, QString())) {
        t->DisplayName = QStringLiteral("Trace ") + fw::Str(g.IndexOfTrace(t));
        t->MarkerStyle = 5;
        t->MarkerSolid = true;
        mEditTrace = t;
        mEditPlotted = t->x;
        mEditSession = Globals::sess;
        if (Globals::sess)
            for (const SegmentPtr& seg : Globals::sess->segs)
                mEditSegments.append(seg);
    }
    g.SetYScaleType(0);
    g.XLabel = QStringLiteral("Time in Seconds");
    g.YLabel = yLabel;
    g.Title = title;
    const graphview::EditView ev = graphview::EditLimits(title, y);
    g.SetMinY(ev.view.lo);
    g.SetMaxY(ev.view.hi);
    if (ev.recordRange) {
        MinY = ev.view.lo;
        MaxY = ev.view.hi;
    }
    g.AutoTickY();
    g.SetShowLegend(false);
    DUT()->Draw(nullptr);
}

void SessionWindow::EnterGraphEdit(int popupRow)
{
    const graphview::Param* p = graphview::ByPopupRow(popupRow);
    if (!p || !mGraph)
        return;
    const QList<double> values =
        Globals::sess ? graphview::ValuesOf(*p, Globals::sess->segs) : QList<double>();
    PlotData1(NodeTimes(), values, graphview::YLabelOf(*p), graphview::NameOf(*p), 0);
    for (int code = 0; code <= 8; ++code) {
        bvlGraphSel(code)->SetValue(false);
        bvlGraphSel(code)->SetEnabled(false);
    }
    DUT()->Draw(nullptr);
    WriteYRangeFields();
    bvlEditGraph()->SetCaption(QStringLiteral("Done"));
    PopupMenu1()->SetListIndex(p->popupRow);
    PopupMenu1()->SetEnabled(false);
    lblTooltip()->SetText(kEditHint);
    RefreshControl(QStringLiteral("Canvas10"));
}

void SessionWindow::LeaveGraphEdit(bool done)
{
    if (!mGraph)
        return;
    editor::WriteSessionAsStep(*this, [this] { ApplyEditNodeTimes(); }, false);
    ForgetEditTrace();
    Graph& g = *mGraph;
    g.Initialize();
    const graphview::Param* p = graphview::ByPopupRow(PopupMenu1()->ListIndex());
    if (!p)
        p = graphview::ByPopupRow(0);
    for (int code = 0; code <= 8; ++code)
        bvlGraphSel(code)->SetEnabled(true);
    DUT()->Draw(nullptr);
    bvlGraphSel(p->code)->SetValue(true);
    PopupMenu1()->SetListIndex(9);
    PlotData(NodeTimes(), graphview::YLabelOf(*p), graphview::NameOf(*p), p->code);
    FitAndRecord();
    eMinY()->SetText(QString());
    eMaxY()->SetText(QString());
    eTickY()->SetText(QString());
    WriteYRangeFields();
    RefreshEverything();
    if (done)
        GridNeedsRefresh = true;
    bvlEditGraph()->SetCaption(QStringLiteral("Edit"));
    PopupMenu1()->SetEnabled(true);
    bZoomYout()->SetEnabled(true);
    if (done) {
        lblTooltip()->SetText(QString());
        RefreshControl(QStringLiteral("Canvas10"));
    }
}

bool SessionWindow::bvlEditGraph_Action(fw::Control*, FormEvent&)
{
    if (GraphEditing())
        LeaveGraphEdit(true);
    else
        EnterGraphEdit(PopupMenu1()->ListIndex());
    return false;
}

void SessionWindow::ExitGraphEdit()
{
    if (GraphEditing())
        LeaveGraphEdit(false);
}

// ---- the graph context menu ----

void SessionWindow::GraphClosingSteps()
{
    WriteYRangeFields();
    bZoomYout()->SetEnabled(true);
    lblTooltip()->SetText(kEditHint);
    RefreshControl(QStringLiteral("Canvas10"));
}

void SessionWindow::MakeGraphContextMenu(fw::MenuItem& menu)
{
    menu.Append(QStringLiteral("Auto Fit"), QStringLiteral("Auto Fit"));
    menu.AppendSeparator();
    fw::MenuItem* edit = menu.Append(QStringLiteral("Edit"), QStringLiteral("Edit"));
    for (int place = 0; place <= 8; ++place) {
        const QString name = graphview::NameOf(*graphview::BySubmenuPlace(place));
        edit->Append(name, name);
    }
    menu.AppendSeparator();
}

void SessionWindow::DoGraphContextAction(fw::MenuItem* item)
{
    if (!item || !mGraph)
        return;
    if (item->Text == QLatin1String("Auto Fit")) {
        FitAndRecord();
        eMinY()->SetText(QString());
        eMaxY()->SetText(QString());
        eTickY()->SetText(QString());
        RefreshEverything();
        GraphClosingSteps();
        return;
    }
    const graphview::Param* p = graphview::ByName(item->Text);
    if (!p)
        return;
    // A new parameter while editing keeps the node times moved so far.
    if (GraphEditing())
        editor::WriteSessionAsStep(*this, [this] { ApplyEditNodeTimes(); }, false);
    EnterGraphEdit(p->popupRow);
    GraphClosingSteps();
}
