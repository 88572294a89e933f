// The Graph page's traces: one per parameter button that is down, the scroll bars' enabled
// state against the recorded data range, the Y grid lines from the "Grid:" step, and the
// deferred replot that runs once after the page is shown.
#include "controls/Figure.h"
#include "controls/Trace.h"
#include "globals/Globals.h"
#include "mainwindow/form/SessionWindow.h"
#include "mainwindow/graph/GraphMath.h"
#include "mainwindow/graph/GraphParams.h"
#include "model/Session.h"
#include "mainwindow/navigation/NavigationTexts.h"
#include "framework_core/Dialogs.h"
#include "framework_base/Text.h"
#include "framework_ui/Controls.h"

#include <utility>

using graphview::Span;

namespace {

const QColor kFigureBack(0xB8, 0xD2, 0xE2);

// These are the x values that tmrDUT_Action hands to PlotData for each plotted parameter.
// CalcGraphTime gets the index of the last segment, which is -1 for a session without segments;
// with no session the list is empty.
QList<double> NodeTimes()
{
    const std::shared_ptr<Session>& s = Globals::sess;
    return s ? Globals::CalcGraphTime(int(s->segs.size()) - 1) : QList<double>();
}

} // namespace

// The array stands in parameter code order, so it must match graphview::Param::code and the arrays
// in PositionSlot and TraceCode. The code is not checked here; PlotData calls this once ByCode has
// found a parameter, which keeps it within 0..8.
std::shared_ptr<Trace>& SessionWindow::TraceSlot(int code)
{
    std::shared_ptr<Trace>* refs[] = {&grPitchLeft, &grPitchRight, &grBrightness, &grLightPhase,
                                       &grLightDepth, &grVolume, &grSoundPhase, &grSoundDepth,
                                       &grFrequency};
    return *refs[code];
}

// Uses the same code order as TraceSlot and the same unchecked 0..8 range. PlotData writes the
// trace's index in the graph here after plotting, and 100 once the trace is gone.
int& SessionWindow::PositionSlot(int code)
{
    int* refs[] = {&grPtchLftIndex, &grPtchRtIndex, &grBrightIndex, &grLgtPhsIndex,
                    &grLgtDepthIndex, &grVolIndex, &grSndPhsIndex, &grSndDepthIndex, &grFreqIndex};
    return *refs[code];
}

int SessionWindow::TraceCode(const std::shared_ptr<Trace>& trace) const
{
    // Empty slots are null too, so without this test a null trace would match the first parameter
    // that has no trace. The search below compares pointers, not names.
    if (!trace)
        return -1;
    const std::shared_ptr<Trace>* refs[] = {&grPitchLeft, &grPitchRight, &grBrightness, &grLightPhase,
                                             &grLightDepth, &grVolume, &grSoundPhase, &grSoundDepth,
                                             &grFrequency};
    for (int code = 0; code <= 8; ++code)
        if (*refs[code] == trace)
            return code;
    return -1;
}

void SessionWindow::InitializeGraph()
{
    if (mGraph)
        mGraph->Initialize();
}

// Edit mode has no flag of its own: it is read from the button's caption. Rewording "Done" on the
// button would make the deferred replot and Auto Fit take edit mode for ordinary viewing.
bool SessionWindow::GraphEditing() const
{
    return bvlEditGraph()->Caption() == QLatin1String("Done");
}

// Handles one parameter per call. A button that is down plots its values, a button that is up
// takes away the trace in its slot, and a code outside 0..8 changes no trace but still sets the
// labels and redraws.
void SessionWindow::PlotData(const QList<double>& x, const QString& yLabelIn, const QString& title, int code)
{
    if (!mGraph)
        return;
    // This label stands unless a parameter with matching times and values is found below, which
    // then puts its own label in place of the caller's.
    QString yLabel = yLabelIn.isEmpty() ? QStringLiteral("Hz Value") : yLabelIn;
    if (const graphview::Param* p = graphview::ByCode(code)) {
        std::shared_ptr<Trace>& slot = TraceSlot(code);
        if (bvlGraphSel(code)->Value()) {
            const QList<double> values =
                Globals::sess ? graphview::ValuesOf(*p, Globals::sess->segs) : QList<double>();
            // Times and values of different lengths make no trace.
            if (values.size() == x.size()) {
                yLabel = graphview::YLabelOf(*p);
                // Plot can give back no trace; the slot and its position then keep what they held.
                if (TracePtr t = mGraph->Plot(x, values, QString())) {
                    t->DisplayName = graphview::NameOf(*p);
                    t->MarkerStyle = 5;
                    t->LineColor = QColor::fromRgb(p->color);
                    slot = t;
                    PositionSlot(code) = mGraph->IndexOfTrace(t);
                }
            }
        } else if (slot) {
            // The place is asked of the graph by pointer instead of being read from PositionSlot,
            // and it must be found before the slot is reset, because the slot holds that pointer.
            const int at = mGraph->IndexOfTrace(slot);
            slot->Visible = false;
            // A trace the graph no longer holds (it was cleared) only loses its properties.
            if (at >= 0)
                mGraph->RemoveTrace(at);
            slot.reset();
            PositionSlot(code) = 100;
            if (at >= 0)
                RefreshEverything();
        }
    }
    mGraph->XLabel = QStringLiteral("Time in Seconds");
    mGraph->YLabel = yLabel;
    mGraph->Title = title;
    mGraph->SetShowLegend(true);
    DUT()->SetBackGroundColor(kFigureBack);
    DUT()->Draw(nullptr);
}

// A scroll bar is enabled while the view leaves part of the recorded range uncovered. With data
// from 0 to 600, a view of 0 to 300 enables the bar, while 0 to 600 or anything wider disables it.
void SessionWindow::RefreshEverything()
{
    if (!mGraph)
        return;
    const Graph& g = *mGraph;
    ScrollBarX()->SetEnabled(!(g.MaxX() >= MaxX && g.MinX() <= MinX));
    ScrollBarY()->SetEnabled(!(g.MaxY() >= MaxY && g.MinY() <= MinY));
    DUT()->Draw(nullptr);
}

// Works from the graph's present Y range and the text of eTickY, so both must be up to date before
// the call. When GridTicks yields nothing, the graph chooses its own ticks.
void SessionWindow::SetYTickMarks()
{
    if (!mGraph)
        return;
    if (const auto ticks = graphview::GridTicks(mGraph->MinY(), mGraph->MaxY(), eTickY()->Text()))
        mGraph->SetYTick(*ticks);
    else
        mGraph->AutoTickY();
}

// ---- the deferred replot ----

namespace {

// Sets a scroll bar's thumb without running its change handler, so the view stays exact.
void PlaceThumb(fw::ScrollBar* bar, int value)
{
    // With the handler in place, moving the X thumb would run ScrollBarX_ValueChanged, which works
    // out a new view from the whole-number thumb and overwrites ZoomMinX and ZoomMaxX.
    auto handler = std::exchange(bar->OnValueChanged, nullptr);
    bar->SetValue(value);
    bar->OnValueChanged = std::move(handler);
}

} // namespace

bool SessionWindow::tmrDUT_Action(fw::Control*, FormEvent&)
{
    // In edit mode the edit trace stays as it is.
    if (!mGraph || GraphEditing())
        return false;
    // The traces come first because the ranges below are read from the graph after plotting.
    // Buttons that are up are passed over, so no trace is removed here.
    for (int code = 0; code <= 8; ++code)
        if (bvlGraphSel(code)->Value())
            PlotData(NodeTimes(), QString(), QString(), code);
    Graph& g = *mGraph;
    // Two zeros mean that no zoom is kept. The graph's present range then becomes the recorded
    // range, against which the zoom steps and RefreshEverything measure. A kept zoom of 0 to 300
    // is not both zeros and is restored below.
    if (ZoomMinX == 0 && ZoomMaxX == 0) {
        MinX = g.MinX();
        MaxX = g.MaxX();
        ScrollBarX()->SetEnabled(false);
        bZoomXout()->SetEnabled(false);
    } else {
        g.SetMinX(ZoomMinX);
        g.SetMaxX(ZoomMaxX);
        g.AutoTickX();
        // The thumb is placed against the MinX and MaxX recorded earlier; this branch does not
        // renew them.
        PlaceThumb(ScrollBarX(), graphview::ThumbX({ZoomMinX, ZoomMaxX}, {MinX, MaxX}, ScrollBarX()->Value()));
        RefreshEverything();
        bZoomXout()->SetEnabled(true);
    }
    // The Y axis is decided separately, so a kept X zoom can be restored in the same run that
    // records a fresh Y range.
    if (ZoomMinY == 0 && ZoomMaxY == 0) {
        MinY = g.MinY();
        MaxY = g.MaxY();
        ScrollBarY()->SetEnabled(false);
        bZoomYout()->SetEnabled(false);
    } else {
        g.SetMinY(ZoomMinY);
        g.SetMaxY(ZoomMaxY);
        g.AutoTickY();
        PlaceThumb(ScrollBarY(), graphview::ThumbY({ZoomMinY, ZoomMaxY}, {MinY, MaxY}, ScrollBarY()->Value()));
        RefreshEverything();
        bZoomYout()->SetEnabled(true);
    }
    eMinY()->SetText(fw::Str(g.MinY()));
    eMaxY()->SetText(fw::Str(g.MaxY()));
    // The step is a tenth of the visible range: a view from 0 to 55 gives 5.5.
    eTickY()->SetText(graphview::Hundredths((g.MaxY() - g.MinY()) / 10));
    return false;
}

// ---- the Y range fields ----

namespace {

// Digits, the point, delete, backspace, "!" and the four arrow keys reach the field.
bool SwallowKey(const QString& key)
{
    if (fw::IsNumeric(key) || key == QLatin1String("."))
        return false;
    // Control keys are told apart by the code of a single character. Empty or longer key text that
    // is not numeric falls through and is swallowed.
    if (key.size() == 1) {
        const ushort c = key.at(0).unicode();
        if (c == 127 || c == 8 || c == 33 || (c >= 28 && c <= 31))
            return false;
    }
    return true;
}

} // namespace

bool SessionWindow::eMinY_KeyDown(fw::Control*, FormEvent& e) { return SwallowKey(e.key); }
bool SessionWindow::eMaxY_KeyDown(fw::Control*, FormEvent& e) { return SwallowKey(e.key); }
bool SessionWindow::eTickY_KeyDown(fw::Control*, FormEvent& e) { return SwallowKey(e.key); }

namespace {
// Proposes a tenth of the typed range: 5 and 25 give 2. While the field being typed in is empty or
// not yet a number, the step keeps its text.
void ProposeStep(SessionWindow& w, fw::TextField* typed)
{
    const QString t = typed->Text();
    if (!t.isEmpty() && fw::IsNumeric(t))
        w.eTickY()->SetText(fw::Str((fw::Val(w.eMaxY()->Text()) - fw::Val(w.eMinY()->Text())) / 10));
}
} // namespace

// The step is proposed on key up because on key down the field does not yet hold the new
// character.
bool SessionWindow::eMinY_KeyUp(fw::Control*, FormEvent&)
{
    ProposeStep(*this, eMinY());
    return false;
}

bool SessionWindow::eMaxY_KeyUp(fw::Control*, FormEvent&)
{
    ProposeStep(*this, eMaxY());
    return false;
}

// ApplySet decides from the field texts, the view, the data range, the kept zoom and the thumb.
// Nothing in the graph is touched until its answer is known, so a refusal leaves all as it was.
bool SessionWindow::bvlGridLines_Action(fw::Control*, FormEvent&)
{
    if (!mGraph)
        return false;
    Graph& g = *mGraph;
    graphview::SetRequest r;
    r.minText = eMinY()->Text();
    r.maxText = eMaxY()->Text();
    r.tickText = eTickY()->Text();
    r.view = {g.MinY(), g.MaxY()};
    r.data = {MinY, MaxY};
    r.zoom = {ZoomMinY, ZoomMaxY};
    r.thumb = ScrollBarY()->Value();
    const graphview::SetResult out = graphview::ApplySet(r);
    if (out.refused) {
        fw::MsgBox(QString::fromLatin1(graphview::kSetRefused));
        return false;
    }
    // An empty field leaves its bound and its kept zoom alone. The zoom is read back from the
    // graph, so it holds the value the graph took.
    if (!r.minText.isEmpty()) {
        g.SetMinY(out.view.lo);
        ZoomMinY = g.MinY();
    }
    if (!r.maxText.isEmpty()) {
        g.SetMaxY(out.view.hi);
        ZoomMaxY = g.MaxY();
    }
    // The limits use the kept Y zoom, so both bounds must be stored first; the ticks follow
    // because they depend on the resulting range.
    if (out.setLimits) {
        g.SetLimits(MinX, MaxX, ZoomMinY, ZoomMaxY);
        SetYTickMarks();
    }
    RefreshEverything();
    // RefreshEverything has just set the bar from the view, so the state ApplySet chose must be
    // written after it to last.
    ScrollBarY()->SetEnabled(out.barEnabled);
    if (out.barEnabled)
        PlaceThumb(ScrollBarY(), out.thumb);
    return false;
}

// ---- pointer help and open handlers ----

// ---- zoom and auto fit ----

void SessionWindow::FitAndRecord()
{
    // The graph is used unchecked here and in WriteYRangeFields; callers test mGraph first.
    Graph& g = *mGraph;
    g.AutoFit();
    // After a fit the view, the kept zoom and the recorded range are equal. The next deferred
    // replot restores this range as a zoom, unless both bounds are 0.
    ZoomMinX = MinX = g.MinX();
    ZoomMaxX = MaxX = g.MaxX();
    ZoomMinY = MinY = g.MinY();
    ZoomMaxY = MaxY = g.MaxY();
}

void SessionWindow::WriteYRangeFields()
{
    const Graph& g = *mGraph;
    eMaxY()->SetText(graphview::Hundredths(g.MaxY()));
    eMinY()->SetText(graphview::Hundredths(g.MinY()));
    eTickY()->SetText(graphview::Hundredths((g.MaxY() - g.MinY()) / 10));
}

// The step picks the axis. The new view is worked out within the recorded range, then stored as
// the kept zoom so that a later replot returns to it.
void SessionWindow::GraphZoom(int stepIndex)
{
    if (!mGraph)
        return;
    const auto step = graphview::Zoom(stepIndex);
    Graph& g = *mGraph;
    if (step == graphview::Zoom::XOut || step == graphview::Zoom::XIn) {
        const Span data{MinX, MaxX};
        const Span view = graphview::ZoomStep(step, {g.MinX(), g.MaxX()}, data);
        g.SetMinX(view.lo);
        ZoomMinX = g.MinX();
        g.SetMaxX(view.hi);
        ZoomMaxX = g.MaxX();
        g.AutoTickX();
        PlaceThumb(ScrollBarX(), graphview::ThumbX(view, data, ScrollBarX()->Value()));
        WriteYRangeFields();
        // Zooming in always gives something to zoom out of. Zooming out turns its button off only
        // when the view has reached both recorded ends exactly.
        if (step == graphview::Zoom::XIn)
            bZoomXout()->SetEnabled(true);
        else if (ZoomMinX == MinX && ZoomMaxX == MaxX)
            bZoomXout()->SetEnabled(false);
    } else {
        const Span data{MinY, MaxY};
        const Span view = graphview::ZoomStep(step, {g.MinY(), g.MaxY()}, data);
        g.SetMinY(view.lo);
        ZoomMinY = g.MinY();
        g.SetMaxY(view.hi);
        ZoomMaxY = g.MaxY();
        // The fields must be written before the ticks are set: SetYTickMarks reads eTickY, which
        // would still hold the step of the former range.
        WriteYRangeFields();
        SetYTickMarks();
        PlaceThumb(ScrollBarY(), graphview::ThumbY(view, data, ScrollBarY()->Value()));
        if (step == graphview::Zoom::YIn)
            bZoomYout()->SetEnabled(true);
        else if (ZoomMinY == MinY && ZoomMaxY == MaxY)
            bZoomYout()->SetEnabled(false);
    }
    RefreshEverything();
}

bool SessionWindow::bZoomXout_Action(fw::Control*, FormEvent&) { GraphZoom(int(graphview::Zoom::XOut)); return false; }
bool SessionWindow::bZoomXin_Action(fw::Control*, FormEvent&) { GraphZoom(int(graphview::Zoom::XIn)); return false; }
bool SessionWindow::bZoomYout_Action(fw::Control*, FormEvent&) { GraphZoom(int(graphview::Zoom::YOut)); return false; }
bool SessionWindow::bZoomYin_Action(fw::Control*, FormEvent&) { GraphZoom(int(graphview::Zoom::YIn)); return false; }

bool SessionWindow::bAutoFit_Action(fw::Control*, FormEvent&)
{
    if (!mGraph)
        return false;
    FitAndRecord();
    WriteYRangeFields();
    RefreshEverything();
    // The fitted view covers the recorded range, so there is nothing to zoom out to; in edit mode
    // the Y button stays enabled nonetheless.
    bZoomYout()->SetEnabled(GraphEditing());
    bZoomXout()->SetEnabled(false);
    return false;
}
