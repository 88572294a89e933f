// The Editor page's value fields: the current segment's txtORL(0..9) and the following
// segment's txtORLNext(1..9). Each field holds its text to its value's limits as it changes,
// swallows keys that cannot make a number, writes itself into its segment on a key release
// that changed its text (or on an edit made without keys: the edit menu, a middle-click
// paste, undo), and on focus chooses which segment the Editor's quick actions address.
#include "mainwindow/editor/EditorRules.h"
#include "mainwindow/editor/EditorSupport.h"
#include "mainwindow/navigation/NavigationTexts.h"

#include "codecs/SegmentParameters.h"
#include "globals/Globals.h"
#include "model/Session.h"
#include "framework_core/System.h"
#include "framework_base/Text.h"
#include "kits/TheBigUndo.h"

#include <QLineEdit>
#include <QPointer>
#include <QVariant>
#include <QWidget>
#include <cmath>

namespace {

const QColor kFieldColour(199, 233, 255);

ValueField* AsField(fw::Control* c) { return dynamic_cast<ValueField*>(c); }

QString EditingText(int segmentNumber)
{
    return QStringLiteral("Editing Segment ") + fw::Str(segmentNumber);
}

} // namespace

namespace editor {

QString FieldHelp(int index)
{
    const QString nl = fw::EndOfLine();
    const QString nl2 = nl + nl;
    switch (index) {
    case 1:
        return QStringLiteral("The frequency setting determines the rate of the flashing lights. Values are from 0.01 Hz "
                              "to 65 Hz. Hertz is cycles per second or how many times the light flashes per second.")
               + nl2 + QStringLiteral("Brain Frequency Ranges:") + nl + QStringLiteral("Delta - 0.1Hz to 4Hz") + nl
               + QStringLiteral("Theta - 4Hz to 8Hz") + nl + QStringLiteral("Alpha - 8Hz to 12Hz") + nl
               + QStringLiteral("Beta - 12Hz to 30Hz") + nl + QStringLiteral("Gamma - 30Hz and above");
    case 2:
    case 3:
        return QStringLiteral("The pitch setting determines the frequency of the %1 sound channel. Values are from 0.01 Hz "
                              "to 655 Hz. Higher frequencies are higher pitches.")
                   .arg(index == 2 ? QStringLiteral("left") : QStringLiteral("right"))
               + nl2
               + QStringLiteral("When the left and right channels are set to the same frequency, the Orvane creates audio "
                                "pulses in sync with the flashes of the light.")
               + nl
               + QStringLiteral("Binaural beats occur when the frequency of the left and right are different. Usually, "
                                "they are offset by the same number as the frequency setting of the light.")
               + (index == 2 ? nl2 : nl)
               + QStringLiteral("Press the binaural beats button to fill in calculated sound pitches.");
    case 4:
        return QStringLiteral("The phase setting determines the coordination of the flashing lights. Values are "
                              "percentages from 0% to 100%.")
               + nl2
               + QStringLiteral("The most useful settings are 0% meaning left and right light channels are in sync, or "
                                "50% meaning that when one light channel is on the other is off.")
               + nl + QStringLiteral("These settings can be described as synchronized and alternating.");
    case 5:
        return QStringLiteral("The phase setting determines the coordination of the left and right sound channels. "
                              "Values are percentages from 0% to 100%.")
               + nl2
               + QStringLiteral("The most useful settings are 0% meaning the left and right sound channels are in sync, "
                                "or 50% meaning that when one channel is on the other is off. ")
               + QStringLiteral("These settings can be described as synchronized and alternating.") + nl2
               + QStringLiteral("Note that alternating sound phase can create the illusion that the audio is panning "
                                "around the head.");
    case 6:
        return QStringLiteral("The depth setting determines the range between the brightest and darkest values of the "
                              "flickering lights. Values are percentages from 0% to 100%.")
               + nl2 + QStringLiteral("The perception of a semi-solid field of light can be created by a depth of 0%")
               + QStringLiteral(" In contrast, the most intense flicker settings are seen at 100%.");
    case 7:
        return QStringLiteral("The depth setting determines the range between the softest and loudest values of the "
                              "pulsing sound tones. Values are percentages from 0% to 100%.")
               + nl2
               + QStringLiteral("Binaural beats are most noticeable at a depth of 0% where there is no perceptible pulse.")
               + QStringLiteral(" You can however create a hybrid audio entrainment session with a mix of binaural beats "
                                "and pulsing tones (isochronic) with middle values of the depth setting.");
    case 8:
        return QStringLiteral("The brightness setting determines the programmed brightness of the lights in both "
                              "channels. Values are percentages from 0% to 100%.")
               + nl2
               + QStringLiteral("Note that you still have control over the overall brightness with the buttons on the "
                                "Orvane console.")
               + QStringLiteral(" The brightness setting is often used to fade up and fade down the lights for a "
                                "pleasant start and stop.")
               + nl2
               + QStringLiteral("Brightness can also effect color perception at different color preset settings as "
                                "selected on the Orvane during playback.");
    case 9:
        return QStringLiteral("The volume setting determines the programmed loudness of the sound in both channels. "
                              "Values are percentages from 0% to 100%.")
               + nl2
               + QStringLiteral("Note that you still have control over the overall volume with the buttons on the "
                                "Orvane console.")
               + QStringLiteral(" The volume setting is often used to fade in and fade out the session volume for a "
                                "pleasant start and stop.");
    default:
        return {};
    }
}

} // namespace editor

namespace {

// The text-change rule of both arrays.
void FieldTextChange(SessionWindow& w, fw::Control* c, bool next, double& osterPitch)
{
    ValueField* f = AsField(c);
    if (!f || !Globals::sess)
        return;
    const editor::FieldRule rule =
        editor::ApplyFieldRule(f->valType, f->Text(), Globals::sess->curSegNum() == 1);
    if (rule.format)
        f->SetFormat(*rule.format);
    if (rule.replacement) {
        f->SetText(*rule.replacement);   // runs this rule again on the replacement
        return;
    }
    if (f->Index() != 1)
        return;
    const double v = fw::Val(f->Text());
    if (!next) {
        fw::BevelButton* binaural = w.bvlBinaural();
        if (v > 26) {
            if (binaural)
                binaural->SetEnabled(false);
        } else {
            if (w.curSegValSel)
                osterPitch = Globals::OsterCurve(v, 1);
            if (binaural)
                binaural->SetEnabled(true);
        }
    }
    if (const auto label = editor::RangeLabel(v))
        if (fw::Label* l = next ? w.lblEdFreqNext() : w.lblEdFreq())
            l->SetText(*label);
}

// Writes a field into its segment as a key release does; the following group only while
// there is a following segment.
void StoreField(SessionWindow& w, fw::Control* c, bool next)
{
    ValueField* f = AsField(c);
    if (!f)
        return;
    const SegmentPtr seg = editor::TargetSegment(next);
    if (!seg)
        return;
    editor::WriteAsStep(w, seg, f->Name() + QLatin1Char('(') + QString::number(f->Index()) + QLatin1Char(')'),
                        [&] { seg->SetValue(f->Index(), f->Text()); });
    editor::FinishEdit(w);
}

// The text a field held when the key now going down was pressed there. A key release stores
// the field only when its key changed the text, or when Return took a pending frequency (the
// tinted field) as it is: a release whose press went elsewhere (the menu shortcut that put
// the focus here, a Tab from the field before) or that changed nothing (an arrow key,
// Ctrl+S) stores and marks nothing.
const char* const kTextAtKeyDown = "orvaneTextAtKeyDown";
const char* const kTakePending = "orvaneTakePending";

void NoteKeyDown(fw::Control* c, bool takePending)
{
    if (!c || !c->Widget())
        return;
    c->Widget()->setProperty(kTextAtKeyDown, c->Property(QStringLiteral("Text")).toString());
    if (takePending)
        c->Widget()->setProperty(kTakePending, true);
}

bool KeyChangedText(fw::Control* c)
{
    if (!c || !c->Widget())
        return false;
    QWidget* w = c->Widget();
    const QVariant before = w->property(kTextAtKeyDown);
    const bool pending = w->property(kTakePending).toBool();
    w->setProperty(kTextAtKeyDown, QVariant());
    w->setProperty(kTakePending, QVariant());
    return pending || (before.isValid() && before.toString() != c->Property(QStringLiteral("Text")).toString());
}

bool FieldKeyDown(fw::Control* c, const QString& key)
{
    const bool takePending = editor::IsReturnKey(key) && c && c->BackColor() != kFieldColour;
    NoteKeyDown(c, takePending);
    if (!editor::ValueKeyPasses(key))
        return true;
    if (takePending)
        c->SetBackColor(kFieldColour);
    return false;
}

// An edit made without a key release (the field's edit menu, a middle-click paste, undo or
// redo) is stored as a key release stores it. The editor reports a user's edit just before
// the text change, so the field is noted here and stored once its rule has run.
QPointer<ValueField> gEditedByUser;

void NoteUserEdits(fw::Control* c)
{
    ValueField* f = AsField(c);
    if (!f)
        return;
    QPointer<ValueField> field(f);
    QObject::connect(f->LineEdit(), &QLineEdit::textEdited, f, [field] { gEditedByUser = field; });
}

// Whether the field shows a value its segment does not hold: a change of its text that was
// never stored. A stored change marked the document when it was stored, and a save since then
// is the reference the document is measured from, so leaving the field marks nothing more.
bool ShowsUnstoredValue(fw::Control* c)
{
    ValueField* f = AsField(c);
    if (!f)
        return true;
    const segparam::Parameter* p = segparam::ByEditorField(f->Index());
    const SegmentPtr seg = editor::TargetSegment(f->Name() == QLatin1String("txtORLNext"));
    if (!p || !seg)
        return true;
    double shown = fw::Val(f->Text());
    if (p->decimals == 0)
        shown = std::floor(shown);
    return shown != seg->Values().*p->value;
}

void StoreUserEdit(SessionWindow& w, fw::Control* c, bool next)
{
    if (!c || gEditedByUser.data() != c)
        return;
    gEditedByUser = nullptr;
    StoreField(w, c, next);
}

} // namespace

// ---- the current segment's fields ----

bool SessionWindow::txtORL_TextChange(fw::Control* c, FormEvent&)
{
    FieldTextChange(*this, c, false, OsterPitch);
    StoreUserEdit(*this, c, false);
    return false;
}

bool SessionWindow::txtORL_KeyDown(fw::Control* c, FormEvent& e) { return FieldKeyDown(c, e.key); }

bool SessionWindow::txtORL_KeyUp(fw::Control* c, FormEvent&)
{
    if (KeyChangedText(c))
        StoreField(*this, c, false);
    return false;
}

bool SessionWindow::txtORL_GotFocus(fw::Control* c, FormEvent&)
{
    const QString status = EditingText(sldSeg()->Value());
    if (lblTooltip()->Text() != status)
        editor::ShowStatus(*this, status);
    Globals::curValue = c ? fw::Val(c->Property(QStringLiteral("Text")).toString()) : 0;
    curSegValSel = true;
    nextSegValSel = false;
    OsterPitch = Globals::OsterCurve(fw::Val(txtORL(1)->Text()), 1);
    if (Globals::sess && Globals::sess->curSeg())
        editor::ShowLightPhase(*this, Globals::sess->curSeg()->PhaseLight());
    return false;
}

bool SessionWindow::txtORL_LostFocus(fw::Control* c, FormEvent&)
{
    editor::ShowStatus(*this, QString());
    if (c && fw::Val(c->Property(QStringLiteral("Text")).toString()) != Globals::curValue
        && ShowsUnstoredValue(c))
        Globals::handleChanged();
    OsterPitch = 0;
    return false;
}

// The fields show whichever segment is current: their undo steps are the stores into their
// segment (editor::WriteAsStep), not the texts they happen to show.
bool SessionWindow::txtORL_Open(fw::Control* c, FormEvent&)
{
    NoteUserEdits(c);
    fw::TheBigUndo::SetUndosAreManual(c, true);
    return false;
}

// ---- the following segment's fields ----

bool SessionWindow::txtORLNext_TextChange(fw::Control* c, FormEvent&)
{
    FieldTextChange(*this, c, true, OsterPitch);
    StoreUserEdit(*this, c, true);
    return false;
}

bool SessionWindow::txtORLNext_KeyDown(fw::Control* c, FormEvent& e) { return FieldKeyDown(c, e.key); }

bool SessionWindow::txtORLNext_KeyUp(fw::Control* c, FormEvent&)
{
    if (KeyChangedText(c))
        StoreField(*this, c, true);
    return false;
}

bool SessionWindow::txtORLNext_GotFocus(fw::Control* c, FormEvent&)
{
    Globals::curValue = c ? fw::Val(c->Property(QStringLiteral("Text")).toString()) : 0;
    curSegValSel = false;
    nextSegValSel = true;
    OsterPitch = Globals::OsterCurve(fw::Val(txtORLNext(1)->Text()), 1);
    if (const SegmentPtr next = editor::TargetSegment(true))
        editor::ShowLightPhase(*this, next->PhaseLight());
    const int slider = sldSeg()->Value();
    if (!Globals::sess || slider == Globals::sess->numSegs()) {
        editor::ShowStatus(*this, QString());
    } else {
        const QString status = EditingText(slider + 1);
        if (lblTooltip()->Text() != status)
            editor::ShowStatus(*this, status);
    }
    return false;
}

bool SessionWindow::txtORLNext_LostFocus(fw::Control* c, FormEvent& e) { return txtORL_LostFocus(c, e); }

bool SessionWindow::txtORLNext_Open(fw::Control* c, FormEvent&)
{
    NoteUserEdits(c);
    fw::TheBigUndo::SetUndosAreManual(c, true);
    return false;
}

// ---- range labels and the page ----

