#include "mainwindow/editor/EditorSupport.h"

#include "globals/Globals.h"
#include "model/Session.h"
#include "codecs/SegmentParameters.h"
#include "kits/TheBigUndo.h"

#include <QPointer>

namespace {

using Values = QList<QPair<double SegValues::*, double>>;

// What one step writes into one segment.
struct SegmentWrite {
    std::weak_ptr<Segment> seg;
    Values values;
};
using Writes = QList<SegmentWrite>;

// How deep the commands run that record what they change as one step: a write inside one
// is part of that command's step, not a step of its own.
int gStepDepth = 0;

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

// Whether every segment of the writes is in the session and holds their values: what a step
// put there (or took away) is still there, so putting its other side back loses nothing.
bool Hold(const Writes& writes)
{
    for (const SegmentWrite& write : writes) {
        const SegmentPtr seg = write.seg.lock();
        if (!PlaceOf(seg))
            return false;
        const SegValues v = seg->Values();
        for (const auto& [member, value] : write.values)
            if (v.*member != value)
                return false;
    }
    return true;
}

// The values of a segment that differ between before and after: the two sides of a step.
void Differences(const SegValues& before, const SegValues& after, Values* undo, Values* redo)
{
    for (const segparam::Parameter& p : segparam::All())
        if (before.*p.value != after.*p.value) {
            undo->append({p.value, before.*p.value});
            redo->append({p.value, after.*p.value});
        }
}

// Puts the values into their segments and shows them as the step showed them: the segment
// that was current then becomes current again (the first written one, when that one is gone).
void PutValues(SessionWindow& w, const std::weak_ptr<Segment>& shownWhen, const Writes& writes)
{
    // Node times dragged on the graph go into the segments before anything else changes.
    w.ApplyGraphEdit();
    bool time = false;
    SegmentPtr first;
    for (const SegmentWrite& write : writes) {
        const SegmentPtr seg = write.seg.lock();
        if (!PlaceOf(seg))
            continue;
        if (!first)
            first = seg;
        SegValues v = seg->Values();
        for (const auto& [member, value] : write.values) {
            v.*member = value;
            time = time || member == &SegValues::SegmentTime;
        }
        seg->SetValues(v);
    }
    if (!first)
        return;
    Session& s = *Globals::sess;
    if (time)
        s.CalcTotalTime(false);
    const SegmentPtr shown = shownWhen.lock();
    const int n = PlaceOf(shown) ? PlaceOf(shown) : PlaceOf(first);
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
    w.RefreshEditTrace();
}

// Records the writes as one step of the undo kit.
void Record(SessionWindow& w, const QString& key, const Writes& undo, const Writes& redo)
{
    const std::weak_ptr<Segment> shown = Globals::sess ? Globals::sess->curSeg() : nullptr;
    QPointer<SessionWindow> window(&w);
    auto put = [window, shown](const Writes& writes) {
        if (window)
            PutValues(*window, shown, writes);
    };
    fw::TheBigUndo::ManualChange change;
    change.key = key;
    change.undo = [put, undo] { put(undo); };
    change.redo = [put, redo] { put(redo); };
    change.applies = [window] { return !window.isNull(); };
    // A step waits only while its segments hold what it left there: a later change it did
    // not record (a command, an import, a drag) ends it, so Undo never writes over that change.
    change.undoes = [redo] { return Hold(redo); };
    change.redoes = [undo] { return Hold(undo); };
    fw::TheBigUndo::Record(std::move(change));
}

} // namespace

namespace editor {

void WriteAsStep(SessionWindow& w, const SegmentPtr& seg, const QString& key,
                 const std::function<void()>& write, bool followTrace)
{
    if (!seg)
        return;
    if (gStepDepth > 0) {
        write();   // part of the command that runs it, recorded with that command
        return;
    }
    const SegValues before = seg->Values();
    write();
    Values undo, redo;
    Differences(before, seg->Values(), &undo, &redo);
    if (undo.isEmpty())
        return;
    Record(w, key.isEmpty() ? QString() : key + QLatin1Char('@') + QString::number(quintptr(seg.get())),
           {{seg, undo}}, {{seg, redo}});
    if (followTrace)
        w.RefreshEditTrace();
}

void WriteSessionAsStep(SessionWindow& w, const std::function<void()>& command, bool followTrace)
{
    const std::shared_ptr<Session> session = Globals::sess;
    if (gStepDepth > 0 || !session) {
        command();
        return;
    }
    const std::vector<SegmentPtr> segs = session->segs;
    QList<SegValues> before;
    for (const SegmentPtr& seg : segs)
        before.append(seg ? seg->Values() : SegValues{});
    {
        ++gStepDepth;
        struct Leave { ~Leave() { --gStepDepth; } } leave;
        command();
    }
    // A command that replaced the session or added, removed or moved segments is no step: the
    // steps of the segments it changed end by themselves (Record).
    if (Globals::sess != session || session->segs != segs) {
        if (followTrace && Globals::sess == session)
            w.RefreshEditTrace();
        return;
    }
    Writes undo, redo;
    for (size_t i = 0; i < segs.size(); ++i) {
        if (!segs[i])
            continue;
        Values u, r;
        Differences(before.at(qsizetype(i)), segs[i]->Values(), &u, &r);
        if (!u.isEmpty()) {
            undo.append({segs[i], u});
            redo.append({segs[i], r});
        }
    }
    if (undo.isEmpty())
        return;
    Record(w, QString(), undo, redo);
    if (followTrace)
        w.RefreshEditTrace();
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
