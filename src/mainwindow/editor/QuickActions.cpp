// The Editor page's one-click values: the quick buttons (fades, Ganzfeld, Oster pitch,
// binaural beats, swapped channels), the pitch of a musical note, the pitch multiples and the
// frequency doubling, and the light phase picture. Each acts on the current segment or, after
// a following-segment field had the focus, on the following one; with no following segment
// such an action changes nothing.
#include "mainwindow/editor/EditorRules.h"
#include "mainwindow/editor/EditorSupport.h"
#include "mainwindow/navigation/NavigationTexts.h"

#include "globals/Globals.h"
#include "model/Session.h"
#include "platform/framework/core/Clipboard.h"
#include "platform/framework/base/Text.h"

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

QString Paragraphs(std::initializer_list<const char*> parts)
{
    QStringList list;
    for (const char* p : parts)
        list << QString::fromUtf8(p);
    return navigation::JoinParagraphs(list);
}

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

bool SessionWindow::bvlFadeIn_MouseEnter(fw::Control* c, FormEvent&)
{
    Hover(c, QStringLiteral("Click to set Brightness of lights to 0. If set on the first segment, the lights will fade "
                            "in. If on the last segment, the lights will fade out."));
    return false;
}

bool SessionWindow::bvlGanz_MouseEnter(fw::Control* c, FormEvent&)
{
    Hover(c, Paragraphs({"The Ganzfeld button sets the Depth of the light modulation to 0. It creates a non-flickering "
                         "field of light.",
                         "Ganzfeld is German for 'complete field'.",
                         "This setting is especially interesting with Random Color Sets on the Orvane."}));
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

bool SessionWindow::bvlBinaural_MouseEnter(fw::Control* c, FormEvent&)
{
    Hover(c, QStringLiteral("Binaural beats are a method of delivering audio entrainment."));
    return false;
}

bool SessionWindow::bvlVolume_MouseEnter(fw::Control* c, FormEvent&)
{
    Hover(c, Paragraphs({"Click to set Volume of the sound to 0. If set on the first segment, the volume will fade in. "
                         "If on the last segment, the volume will fade out.",
                         "If all segments are set to Volume 0 then there will be no sound. This can be useful if you "
                         "intend to use music from the Auxilliary Input of the Orvane.",
                         "Also note that the settings in the segments are independent of the volume control on the "
                         "Orvane console. You can still use its volume buttons to adjust volume to a comfortable "
                         "level."}));
    return false;
}

bool SessionWindow::bvlBinauralSwap_MouseEnter(fw::Control* c, FormEvent&)
{
    Hover(c, QStringLiteral("Swap channels switches the values for left and right sound pitches. It is most useful "
                            "for binaural beats where the frequency in each channel is different."));
    return false;
}

#define EDITOR_STANDARD_EXIT(name)                                       \
    bool SessionWindow::name##_MouseExit(fw::Control* c, FormEvent&)     \
    {                                                                    \
        Leave(c);                                                        \
        return false;                                                    \
    }
EDITOR_STANDARD_EXIT(bvlFadeIn)
EDITOR_STANDARD_EXIT(bvlGanz)
EDITOR_STANDARD_EXIT(bvlBinaural)
EDITOR_STANDARD_EXIT(bvlVolume)
EDITOR_STANDARD_EXIT(bvlBinauralSwap)
EDITOR_STANDARD_EXIT(pupMusicNote)
EDITOR_STANDARD_EXIT(segmOctave)
EDITOR_STANDARD_EXIT(bvlPitchX8)
EDITOR_STANDARD_EXIT(bvlPitchX10)
EDITOR_STANDARD_EXIT(bvlPitchX16)
EDITOR_STANDARD_EXIT(bvlPitchX32)
EDITOR_STANDARD_EXIT(bvlPitchX64)
EDITOR_STANDARD_EXIT(bvlPitchX81)
EDITOR_STANDARD_EXIT(bvlPitchX812)
EDITOR_STANDARD_EXIT(cnvLightSync)
#undef EDITOR_STANDARD_EXIT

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

bool SessionWindow::pupMusicNote_MouseEnter(fw::Control* c, FormEvent&)
{
    Hover(c, QStringLiteral("Select a musical note name from the list to set the Pitch. The value will not be entered "
                            "until the Set button is pressed."));
    return false;
}

bool SessionWindow::segmOctave_MouseEnter(fw::Control* c, FormEvent&)
{
    Hover(c, QStringLiteral("Select an octave range for the musical note by which to set the Pitch. The value will not "
                            "be entered until the Set button is pressed."));
    return false;
}

// ---- pitch multiples and frequency doubling ----

#define EDITOR_PITCH_MULTIPLE(name, factor)                                                           \
    bool SessionWindow::name##_Action(fw::Control*, FormEvent&)                                       \
    {                                                                                                 \
        PitchMultiple(*this, factor);                                                                 \
        return false;                                                                                 \
    }                                                                                                 \
    bool SessionWindow::name##_MouseEnter(fw::Control* c, FormEvent&)                                 \
    {                                                                                                 \
        Hover(c, QStringLiteral("Click to set the Pitch to " #factor " times the value of the Frequency.")); \
        return false;                                                                                 \
    }
EDITOR_PITCH_MULTIPLE(bvlPitchX8, 8)
EDITOR_PITCH_MULTIPLE(bvlPitchX10, 10)
EDITOR_PITCH_MULTIPLE(bvlPitchX16, 16)
EDITOR_PITCH_MULTIPLE(bvlPitchX32, 32)
EDITOR_PITCH_MULTIPLE(bvlPitchX64, 64)
#undef EDITOR_PITCH_MULTIPLE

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

bool SessionWindow::bvlPitchX81_MouseEnter(fw::Control* c, FormEvent&)
{
    Hover(c, QStringLiteral("Click to multiply the current Frequency by 2. You must press the return key in the "
                            "Frequency field to accept the entered value."));
    return false;
}

bool SessionWindow::bvlPitchX812_MouseEnter(fw::Control* c, FormEvent&)
{
    Hover(c, QStringLiteral("Click to divide the current Frequency by 2. You must press the return key in the "
                            "Frequency field to accept the entered value."));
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

bool SessionWindow::cnvLightSync_MouseEnter(fw::Control* c, FormEvent&)
{
    Hover(c, Paragraphs({"These radio buttons set the phase of the light to common effects. The first is the classic "
                         "'synchronized' mode where the lights in both eyes flash together. The second option, "
                         "'alternating' pulses the LEDs out of phase across the eyes creating a 'split' pattern.",
                         "Note that when the alternating setting is chosen, the frequency setting is perceived at half "
                         "of its value. Also, at slow speeds alternating can create an illusion of rotation.",
                         "The custom setting allows you to experiment with values between 0% (0 degrees out of phase) "
                         "to 50% (90 degrees out of phase) to 100% (360 degrees)."}));
    return false;
}

bool SessionWindow::cnvLightSync_Open(fw::Control*, FormEvent&) { return false; }
