#include "mainwindow/editor/EditorSupport.h"

#include "globals/Globals.h"
#include "model/Session.h"

namespace editor {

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
    for (const auto& [index, text] : writes)
        if (ValueField* f = GroupField(w, next, index))
            seg->SetValue(index, f->Text());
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
