#include "mainwindow/editor/EditorSupport.h"

#include "globals/Globals.h"
#include "model/Session.h"
#include "codecs/SegmentParameters.h"
#include "kits/TheBigUndo.h"

#include <QPointer>

namespace {

using Values = QList<QPair<double SegValues::*, double>>;

// The segment's 1-based place in the current session; 0 when it is not there.
int PlaceOf(const SegmentPtr& seg)
{
    const auto& s = Globals::sess;
    if (!s || !seg)
        return 0;
    for (size_t i = 0; i < s->segs.size(); ++i)
        if (s->segs[i] == seg)
            return int(i) + 1;
    return 0;
}

// Puts the values into the segment and shows it as the step showed it: the segment that was
// current then becomes current again (the written one, when that one is gone).
void PutValues(SessionWindow& w, const SegmentPtr& seg, const SegmentPtr& shown, const Values& values)
{
    if (!PlaceOf(seg))
        return;
    // Node times dragged on the graph go into the segments before anything else changes.
    w.ApplyGraphEdit();
    SegValues v = seg->Values();
    bool time = false;
    for (const auto& [member, value] : values) {
        v.*member = value;
        time = time || member == &SegValues::SegmentTime;
    }
    seg->SetValues(v);
    Session& s = *Globals::sess;
    if (time)
        s.CalcTotalTime(false);
    const int n = PlaceOf(shown) ? PlaceOf(shown) : PlaceOf(seg);
    if (auto* slider = w.sldSeg()) {
        if (slider->Value() != n) {
            slider->SetValue(n);   // its change handler shows the segment
        } else {
            FormEvent e;
            w.sldSeg_ValueChanged(slider, e);
        }
    }
    editor::FinishEdit(w);
    if (w.GridPageShown()) {
        Globals::RefreshGridView();
        w.GridNeedsRefresh = false;
    }
}

} // namespace

namespace editor {

void WriteAsStep(SessionWindow& w, const SegmentPtr& seg, const QString& key,
                 const std::function<void()>& write)
{
    if (!seg)
        return;
    const SegValues before = seg->Values();
    write();
    const SegValues after = seg->Values();
    Values undo, redo;
    for (const segparam::Parameter& p : segparam::All())
        if (before.*p.value != after.*p.value) {
            undo.append({p.value, before.*p.value});
            redo.append({p.value, after.*p.value});
        }
    if (undo.isEmpty())
        return;
    const std::weak_ptr<Segment> target = seg;
    const std::weak_ptr<Segment> shown = Globals::sess ? Globals::sess->curSeg() : nullptr;
    QPointer<SessionWindow> window(&w);
    auto put = [window, target, shown](const Values& values) {
        if (window)
            PutValues(*window, target.lock(), shown.lock(), values);
    };
    fw::TheBigUndo::ManualChange change;
    change.key = key.isEmpty() ? QString() : key + QLatin1Char('@') + QString::number(quintptr(seg.get()));
    change.undo = [put, undo] { put(undo); };
    change.redo = [put, redo] { put(redo); };
    change.applies = [window, target] { return window && PlaceOf(target.lock()) > 0; };
    fw::TheBigUndo::Record(std::move(change));
}

bool HasNextSegment()
{
    const auto& s = Globals::sess;
    if (!s || !s->curSeg())
        return false;
    const int next = s->curSeg()->SegmentNumber() + 1;
    return next >= 1 && next < s->numSegs() && next < int(s->segs.size());
}

SegmentPtr TargetSegment(bool next)
{
    const auto& s = Globals::sess;
    if (!s || !s->curSeg())
        return nullptr;
    if (!next)
        return s->curSeg();
    return HasNextSegment() ? s->segs[size_t(s->curSeg()->SegmentNumber() + 1)] : nullptr;
}

ValueField* GroupField(const SessionWindow& w, bool next, int index)
{
    return next ? w.txtORLNext(index) : w.txtORL(index);
}

void FinishEdit(SessionWindow& w)
{
    w.CalcFreqInfo();
    w.GridNeedsRefresh = true;
    if (Globals::sess)
        Globals::sess->isDefault = false;
    Globals::handleChanged();
}

bool WriteGroup(SessionWindow& w, bool next, const FieldWrites& writes)
{
    const SegmentPtr seg = TargetSegment(next);
    if (!seg)
        return false;
    for (const auto& [index, text] : writes)
        if (ValueField* f = GroupField(w, next, index))
            f->SetText(text);
    WriteAsStep(w, seg, QString(), [&] {
        for (const auto& [index, text] : writes)
            if (ValueField* f = GroupField(w, next, index))
                seg->SetValue(index, f->Text());
    });
    FinishEdit(w);
    return true;
}

void ShowStatus(SessionWindow& w, const QString& text)
{
    if (fw::Label* tip = w.lblTooltip())
        tip->SetText(text);
    if (fw::Control* strip = w.Canvas10())
        strip->Refresh();
}

void Pointer(fw::Control* c, fw::Cursor shape)
{
    if (c)
        c->SetMouseCursor(shape);
}

void ShowLightPhase(SessionWindow& w, double phase)
{
    fw::RadioButton* on = phase == 50 ? w.rdLightAlt() : phase == 0 ? w.rdLightSync() : w.rdLightCustom();
    for (fw::RadioButton* r : {w.rdLightSync(), w.rdLightAlt(), w.rdLightCustom()})
        if (r && r != on)
            r->SetProperty(QStringLiteral("Value"), false);
    if (on)
        on->SetProperty(QStringLiteral("Value"), true);
    if (fw::Control* picture = w.cnvLightSync())
        picture->Refresh();
}

} // namespace editor
