// The segment length group under the pages: minutes, seconds and tenths of the current
// segment, typed or stepped with the arrows; the time presets; the session's total length
// and the segment's position. The first segment lasts 0 seconds and the group leaves it so.
#include "mainwindow/form/HandlerTables.h"
#include "mainwindow/editor/EditorRules.h"
#include "mainwindow/editor/EditorSupport.h"
#include "mainwindow/navigation/NavigationTexts.h"

#include "dialogs/TimeDialogs.h"
#include "globals/Globals.h"
#include "model/Session.h"
#include "framework_core/Dialogs.h"
#include "framework_core/System.h"
#include "framework_base/Text.h"
#include "kits/TheBigUndo.h"

#include <QLineEdit>
#include <QPointer>
#include <array>

namespace {

const QString kFirstSegmentNote = QStringLiteral("First segment needs a time of 0 secs.");

bool HasSession() { return Globals::sess && Globals::sess->curSeg(); }
bool OnFirstSegment() { return HasSession() && Globals::sess->curSegNum() == 1; }
bool GridShown(const SessionWindow& w) { return w.TabPanel1()->Value() == 3; }

editor::LengthTexts ShownLength(const SessionWindow& w)
{
    return {w.txtSegTime(0)->Text(), w.txtSegTime(1)->Text(), w.txtSegTime(2)->Text()};
}

void RebuildGridIfShown(SessionWindow& w)
{
    if (!GridShown(w) || !Globals::sess)
        return;
    Globals::sess->SetSessVals();
    w.GridAddSessRows();
    w.GridViewFill();
}

// A length field as the user left it: its text, insertion point and selection.
struct FieldState {
    TimeVal* field = nullptr;
    QString text;
    int cursor = 0;
    int selectionStart = -1;
    int selectionLength = 0;
};

FieldState StateOf(TimeVal* f)
{
    FieldState st;
    st.field = f;
    if (!f)
        return st;
    const QLineEdit* e = f->LineEdit();
    st.text = f->Text();
    st.cursor = e->cursorPosition();
    st.selectionStart = e->selectionStart();
    st.selectionLength = e->selectionLength();
    return st;
}

// Puts back a field that something rewrote while it was being typed into.
void Restore(const FieldState& st)
{
    if (!st.field || st.field->Text() == st.text)
        return;
    st.field->SetText(st.text);
    QLineEdit* e = st.field->LineEdit();
    if (st.selectionStart >= 0 && st.selectionLength > 0)
        e->setSelection(st.selectionStart, st.selectionLength);
    else
        e->setCursorPosition(st.cursor);
}

// The undo key of what is typed into a length field: the keys typed there while it keeps the
// focus are one step, as in a value field.
QString TypingKey(const fw::Control* field)
{
    return field ? field->Name() + QLatin1Char('(') + QString::number(field->Index()) + QLatin1Char(')')
                 : QString();
}

// Stores the three texts into the current segment, as one undo step of that segment (key:
// the typing it joins; empty for a step of its own, an arrow's). While the user types (show
// false) the fields stay exactly as they stand, insertion point and all, so a number on its
// way ("4" towards "45") is not rewritten under the caret; show true rewrites all three from
// the stored time, as the arrows, Return and leaving a field do.
void StoreLength(SessionWindow& w, bool show, const QString& key)
{
    if (!HasSession())
        return;
    std::array<FieldState, 3> typed;
    for (int i = 0; i < 3; ++i)
        typed[size_t(i)] = StateOf(w.txtSegTime(i));
    const editor::LengthTexts texts = ShownLength(w);
    Session& s = *Globals::sess;
    const SegmentPtr seg = s.curSeg();
    // The chart's edit trace keeps the node times dragged on it until they are written back.
    editor::WriteAsStep(w, seg, key, [&] { seg->SetSegTime(texts.minutes, texts.seconds, texts.tenths, show); },
                        false);
    s.CalcTotalTime(false);
    // The grid's rebuild shows the current segment again, the length fields with it.
    RebuildGridIfShown(w);
    editor::FinishEdit(w);
    if (!show)
        for (const FieldState& st : typed)
            Restore(st);
}

// The three fields show the current segment's length as stored.
void ShowStoredLength()
{
    if (HasSession())
        Globals::sess->curSeg()->CalcSegTime();
}

// The field a key went down in, and whether that key's press changed its text: a key
// release stores the length only then, so a key that changes nothing (an arrow, a shortcut
// whose release lands here) neither cuts the stored length to the tenths shown nor marks the
// session changed.
QPointer<fw::Control> gKeyDownIn;
bool gKeyTyped = false;

bool IsReturn(const QString& key)
{
    return key == QString(QChar(13)) || key == QString(QChar(3));
}

void Step(SessionWindow& w, editor::LengthPart part, bool up)
{
    if (!HasSession() || OnFirstSegment())
        return;
    const editor::LengthTexts stepped = editor::StepLength(ShownLength(w), part, up);
    w.txtSegTime(0)->SetText(stepped.minutes);
    w.txtSegTime(1)->SetText(stepped.seconds);
    w.txtSegTime(2)->SetText(stepped.tenths);
    StoreLength(w, true, QString());
}

} // namespace

// ---- the three length fields ----

bool SessionWindow::txtSegTime_KeyDown(fw::Control* c, FormEvent& e)
{
    gKeyDownIn = c;
    gKeyTyped = false;
    if (OnFirstSegment())
        return true;
    // Return ends the entry: the fields show what was stored, in their normal form.
    if (IsReturn(e.key) && HasSession()) {
        StoreLength(*this, true, TypingKey(c));
        return true;
    }
    return !editor::TimeKeyPasses(e.key);
}

bool SessionWindow::txtSegTime_KeyUp(fw::Control* c, FormEvent&)
{
    const bool typed = gKeyTyped && c && gKeyDownIn.data() == c;
    gKeyDownIn = nullptr;
    gKeyTyped = false;
    if (typed && HasSession() && !OnFirstSegment())
        StoreLength(*this, false, TypingKey(c));
    return false;
}

bool SessionWindow::txtSegTime_TextChange(fw::Control* c, FormEvent&)
{
    if (!c)
        return false;
    auto* f = static_cast<TimeVal*>(c);
    const bool byUser = f->TakeUserEdit();
    if (c->Index() == 2) {
        const double v = fw::Val(f->Text());
        if (v > 9)
            f->SetText(QStringLiteral("9"));
        else if (v < 0)
            f->SetText(QStringLiteral("0"));
    }
    // An edit that no key release follows (a paste, cut or delete from a menu, a middle-click
    // paste, a drop) is stored as typing is; typing itself is stored again on the release.
    // The first segment keeps its 0 s, and its fields show it again.
    if (byUser && c == gKeyDownIn.data())
        gKeyTyped = true;
    if (byUser && HasSession()) {
        if (OnFirstSegment())
            ShowStoredLength();
        else
            StoreLength(*this, false, TypingKey(c));
    }
    return false;
}

bool SessionWindow::txtSegTime_LostFocus(fw::Control* c, FormEvent&)
{
    // Leaving a field ends the entry: the fields show the stored length in their normal form
    // (every edit was stored as it was made). Without a session the text is only widened.
    if (HasSession()) {
        ShowStoredLength();
    } else if (c && c->Index() != 2) {
        auto* f = static_cast<TimeVal*>(c);
        f->SetText(Globals::Pad(f->Text(), 2));
    }
    return false;
}

bool SessionWindow::txtSegTime_GotFocus(fw::Control*, FormEvent&) { return false; }

bool SessionWindow::txtSegTime_MouseDown(fw::Control*, FormEvent&) { return OnFirstSegment(); }

// The fields show whichever segment is current: their undo steps are the stores into their
// segment (StoreLength), not the texts they happen to show.
bool SessionWindow::txtSegTime_Open(fw::Control* c, FormEvent&)
{
    if (c)
        fw::TheBigUndo::SetUndosAreManual(c, true);
    return false;
}

// ---- the arrows ----

// The arrows of the length fields (handlers::LengthArrows): each steps its part.
bool SessionWindow::LengthArrow_Up(fw::Control* c, FormEvent&)
{
    if (const handlers::LengthArrowRow* row = c ? handlers::FindLengthArrow(c->Name()) : nullptr)
        Step(*this, row->part, true);
    return false;
}

bool SessionWindow::LengthArrow_Down(fw::Control* c, FormEvent&)
{
    if (const handlers::LengthArrowRow* row = c ? handlers::FindLengthArrow(c->Name()) : nullptr)
        Step(*this, row->part, false);
    return false;
}

bool SessionWindow::cnvSegTime_MouseEnter(fw::Control*, FormEvent&)
{
    if (OnFirstSegment())
        editor::ShowStatus(*this, kFirstSegmentNote);
    navigation::WriteHelp(QStringLiteral("Setting for Segment Length in Minutes:Seconds:Tenths. You can enter numbers "
                                         "directly in the boxes using your keyboard. Or you can use the up or down "
                                         "arrow buttons to increment or decrement the value."));
    return false;
}

bool SessionWindow::cnvSegTime_MouseExit(fw::Control*, FormEvent&)
{
    if (OnFirstSegment())
        editor::ShowStatus(*this, QString());
    return false;
}

// ---- time presets, total length and position ----

bool SessionWindow::bvlTimePreset_Action(fw::Control* c, FormEvent&)
{
    static const char* const kMinutes[] = {"", "", "", "1", "1", "5"};
    static const char* const kSeconds[] = {"", "10", "30", "", "30", ""};
    if (HasSession() && !OnFirstSegment()) {
        const int item = c ? c->Property(QStringLiteral("MenuValue")).toInt() : 0;
        if (item >= 1 && item <= 5) {
            const SegmentPtr seg = Globals::sess->curSeg();
            editor::WriteAsStep(*this, seg, QString(), [&] {
                seg->SetSegTime(QString::fromLatin1(kMinutes[item]), QString::fromLatin1(kSeconds[item]), QString());
            }, false);
            Globals::sess->CalcTotalTime(false);
            editor::FinishEdit(*this);
        }
        Globals::handleChanged();
    }
    if (GridShown(*this) && Globals::sess) {
        RebuildGridIfShown(*this);
        Globals::handleChanged();
    }
    return false;
}

bool SessionWindow::bvlTimePreset_MouseEnter(fw::Control* c, FormEvent&)
{
    editor::Pointer(c, fw::Cursor::Finger);
    if (OnFirstSegment())
        editor::ShowStatus(*this, kFirstSegmentNote);
    navigation::WriteHelp(QStringLiteral("Presets for common segment lengths. Select an item from the list and it will "
                                         "update the time of the current segment."));
    return false;
}

bool SessionWindow::bvlTimePreset_MouseExit(fw::Control* c, FormEvent&)
{
    editor::Pointer(c, fw::Cursor::Standard);
    editor::ShowStatus(*this, QString());
    return false;
}

bool SessionWindow::txtPos_MouseDown(fw::Control*, FormEvent&)
{
    // The window opens with the session's total time, turned into its time a pause later.
    if (HasSession() && Globals::sess->numSegs() > 2)
        ExactTime::OpenWithTotal();
    return false;
}

bool SessionWindow::txtSessTime_Open(fw::Control* c, FormEvent&)
{
    if (c)
        fw::TheBigUndo::SetUndosAreManual(c, true);
    return false;
}
