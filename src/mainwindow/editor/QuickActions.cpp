// The Editor page's one-click values: the quick buttons (fades, Ganzfeld, Oster pitch,
// binaural beats, swapped channels), the pitch of a musical note, the pitch multiples and the
// frequency doubling, and the light phase picture. Each acts on the current segment or, after
// a following-segment field had the focus, on the following one; with no following segment
// such an action changes nothing.
#include "mainwindow/editor/EditorRules.h"
#include "mainwindow/editor/EditorSupport.h"
#include "mainwindow/form/HandlerTables.h"
#include "mainwindow/navigation/NavigationTexts.h"

#include "globals/Globals.h"
#include "model/Session.h"
#include "framework_core/Clipboard.h"
#include "framework_base/Text.h"

namespace {

const QColor kPendingColour(252, 252, 225);

QString FieldText(const SessionWindow& w, bool next, int index)
{
    ValueField* f = editor::GroupField(w, next, index);
    return f ? f->Text() : QString();
}

void Hover(fw::Control* c, const QString& help)
{
    editor::Pointer(c, fw::Cursor::Finger);
    navigation::WriteHelp(help);
}

void Leave(fw::Control* c) { editor::Pointer(c, fw::Cursor::Standard); }

// The selected octave segment's 1-based position (1 when none is selected).
int Octave(const SessionWindow& w)
{
    fw::SegmentedControl* octave = w.segmOctave();
    const int i = octave ? octave->SelectedIndex() : -1;
    return i < 0 ? 1 : i + 1;
}

QString NoteText(const SessionWindow& w)
{
    fw::PopupMenu* note = w.pupMusicNote();
    return Globals::SetToMusicalNote(note ? note->ListIndex() : 0, Octave(w));
}

// Frequency times k into both pitch fields, then the segment from the fields.
void PitchMultiple(SessionWindow& w, double k)
{
    const bool next = !w.curSegValSel;
    const QString pitch = fw::Str(fw::Val(FieldText(w, next, 1)) * k);
    editor::WriteGroup(w, next, {{2, pitch}, {3, pitch}});
}

// "2x" and "-2x": the frequency field only, tinted until Return; no segment is written.
void PendingFrequency(SessionWindow& w, const QString& text)
{
    const bool next = !w.curSegValSel;
    if (next && !editor::HasNextSegment())
        return;
    if (ValueField* f = editor::GroupField(w, next, 1)) {
        f->SetText(text);
        f->SetBackColor(kPendingColour);
    }
    w.GridNeedsRefresh = true;
}

// While a press on the light picture chooses a radio, its action writes the phases.
bool gPictureChoice = false;
bool gPresetWritten = false;

void LightPreset(SessionWindow& w, fw::RadioButton* radio, const QString& value)
{
    if (!gPictureChoice || !radio || !radio->Value())
        return;
    gPresetWritten = true;
    editor::WriteGroup(w, !w.curSegValSel, {{4, value}, {5, value}});
}

} // namespace

// ---- quick buttons ----

bool SessionWindow::bvlFadeIn_Action(fw::Control*, FormEvent&)
{
    editor::WriteGroup(*this, !curSegValSel, {{8, QStringLiteral("0")}});
    return false;
}

bool SessionWindow::bvlGanz_Action(fw::Control*, FormEvent&)
{
    editor::WriteGroup(*this, !curSegValSel, {{6, QStringLiteral("0")}});
    return false;
}

bool SessionWindow::bvlVolume_Action(fw::Control*, FormEvent&)
{
    editor::WriteGroup(*this, !curSegValSel, {{9, QStringLiteral("0")}});
    return false;
}

bool SessionWindow::bvlBinauralSwap_Action(fw::Control*, FormEvent&)
{
    const bool next = !curSegValSel;
    const QString left = FieldText(*this, next, 2);
    const QString right = FieldText(*this, next, 3);
    editor::WriteGroup(*this, next, {{2, right}, {3, left}});
    return false;
}

bool SessionWindow::bvlBinaural_Action(fw::Control*, FormEvent&)
{
    const bool next = !curSegValSel;
    const double sum = fw::Val(FieldText(*this, next, 1)) + fw::Val(FieldText(*this, next, 2));
    // The light depth stays: the button makes the sound binaural and nothing else.
    editor::WriteGroup(*this, next, {{3, fw::Str(sum)}, {7, QStringLiteral("0")}});
    return false;
}

bool SessionWindow::bvlOster_Action(fw::Control*, FormEvent&)
{
    const double p = OsterPitch;
    if (p != 0 && (curSegValSel || nextSegValSel)) {
        const QString pitch = fw::Str(p);
        editor::WriteGroup(*this, !curSegValSel, {{2, pitch}, {3, pitch}});
    }
    // The grid is marked whether or not a pitch was written, as every quick action does.
    GridNeedsRefresh = true;
    return false;
}

bool SessionWindow::bvlOster_MouseEnter(fw::Control* c, FormEvent&)
{
    if (OsterPitch != 0)
        if (fw::BevelButton* b = bvlOster())
            b->SetCaption(fw::Str(OsterPitch) + QStringLiteral("Hz"));
    Hover(c, QStringLiteral("Click to set the pitch of the sound to a recommended value from the Oster curve. The "
                            "curve maps the range of frequencies in which binaural beats are most noticeable."));
    return false;
}

bool SessionWindow::bvlOster_MouseExit(fw::Control* c, FormEvent&)
{
    if (fw::BevelButton* b = bvlOster())
        b->SetCaption(QStringLiteral("Oster Pitch"));
    Leave(c);
    return false;
}

// ---- pitch by musical note ----

bool SessionWindow::bvlSetPitch_Action(fw::Control*, FormEvent&)
{
    const QString pitch = NoteText(*this);
    editor::WriteGroup(*this, !curSegValSel, {{2, pitch}, {3, pitch}});
    return false;
}

bool SessionWindow::pupMusicNote_Change(fw::Control*, FormEvent&)
{
    fw::Clipboard::SetText(NoteText(*this));
    return false;
}

bool SessionWindow::segmOctave_Action(fw::Control* c, FormEvent& e) { return pupMusicNote_Change(c, e); }

bool SessionWindow::bvlSetPitch_MouseEnter(fw::Control* c, FormEvent&)
{
    editor::Pointer(c, fw::Cursor::Finger);
    if (fw::Label* preview = lblAudioPitch())
        preview->SetText(NoteText(*this) + QStringLiteral("Hz"));
    navigation::WriteHelp(QStringLiteral("Click to accept the musical note and octave value set in the previous "
                                         "controls. A preview of the value in hertz is displayed below."));
    return false;
}

bool SessionWindow::bvlSetPitch_MouseExit(fw::Control* c, FormEvent&)
{
    Leave(c);
    if (fw::Label* preview = lblAudioPitch())
        preview->SetText(QString());
    return false;
}

// ---- pitch multiples and frequency doubling ----

// The pitch multiple buttons (handlers::PitchMultiples): both pitches become the frequency
// times the button's factor.
bool SessionWindow::PitchMultiple_Action(fw::Control* c, FormEvent&)
{
    if (const handlers::PitchMultipleRow* row = c ? handlers::FindPitchMultiple(c->Name()) : nullptr)
        PitchMultiple(*this, row->factor);
    return false;
}

bool SessionWindow::bvlPitchX81_Action(fw::Control*, FormEvent&)
{
    PendingFrequency(*this, fw::Str(fw::Val(FieldText(*this, !curSegValSel, 1)) * 2));
    return false;
}

bool SessionWindow::bvlPitchX812_Action(fw::Control*, FormEvent&)
{
    PendingFrequency(*this, editor::HalfText(fw::Val(FieldText(*this, !curSegValSel, 1))));
    return false;
}

// ---- light phase picture ----

bool SessionWindow::cnvLightSync_MouseDown(fw::Control*, FormEvent& e)
{
    fw::RadioButton* sync = rdLightSync();
    fw::RadioButton* alt = rdLightAlt();
    fw::RadioButton* custom = rdLightCustom();
    const editor::LightChoice choice = editor::LightBand(e.x, e.y, sync ? sync->Width() : 0, sync ? sync->Height() : 0,
                                                         alt ? alt->Width() : 0, custom ? custom->Width() : 0);
    fw::RadioButton* chosen = choice == editor::LightChoice::Synchronized ? sync
                              : choice == editor::LightChoice::Alternating ? alt
                              : choice == editor::LightChoice::Custom      ? custom
                                                                           : nullptr;
    if (chosen) {
        gPictureChoice = true;
        gPresetWritten = false;
        for (fw::RadioButton* r : {sync, alt, custom})
            if (r && r != chosen)
                r->SetValue(false);
        chosen->SetValue(true);   // its action writes the phases
        // A choice that was already selected raises no action; it writes all the same.
        if (!gPresetWritten && chosen != custom) {
            FormEvent ev;
            if (chosen == sync)
                rdLightSync_Action(sync, ev);
            else
                rdLightAlt_Action(alt, ev);
        }
        gPictureChoice = false;
        if (fw::Control* picture = cnvLightSync())
            picture->Refresh();
    }
    GridNeedsRefresh = true;
    return false;
}

bool SessionWindow::rdLightSync_Action(fw::Control*, FormEvent&)
{
    LightPreset(*this, rdLightSync(), QStringLiteral("0"));
    return false;
}

bool SessionWindow::rdLightAlt_Action(fw::Control*, FormEvent&)
{
    LightPreset(*this, rdLightAlt(), QStringLiteral("50"));
    return false;
}

