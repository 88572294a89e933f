/*
 * Holds four dialogs that set the depth or the pitch of segments: directly, by band or as a
 * multiple of the frequency. Each OK handler gathers its controls and passes them to an Apply
 * function in segtools, along with the session, the dialog's segments, the checked list and the
 * lock display state. The result goes to Finish. The Run functions at the end are the way in: each
 * makes one dialog, gives it the segments and destroys it afterwards.
 */
#include "dialogs/PitchDialogs.h"

#include "globals/Globals.h"
#include "model/Session.h"
#include "framework_ui/Buttons.h"
#include "framework_ui/TextControls.h"

#include <memory>

using segtools::ShowLocksOn;
using segtools::Track;

namespace {

// A plain label: centred, not bold.
fw::Label* Centred(fw::Label* l)
{
    l->SetTextAlign(1);
    l->SetBold(false);
    return l;
}

// The unique_ptr owns the dialog, so Constructor must be done with it before returning. These
// dialogs do not set DeleteOnClose, as the frequency windows do; with it the dialog would be
// deleted twice.
template <class D>
void RunOver(const QList<SegmentPtr>& segs)
{
    auto d = std::make_unique<D>();
    d->Constructor(segs);
}

} // namespace

// ---- Set Depth ----

DepthDialog::DepthDialog()
    : SegmentToolDialog(QStringLiteral("Set Depth"), 247, 130, 400, true)
{
    AddLabel("lblStartFreqDialog", QStringLiteral("Depth:"), 20, 21, 74, 20);
    mField = AddNumericField("txtDepth", segtools::FieldKind::Percent, 114, 21, 80, 22);
    mLight = Add<fw::CheckBox>(fw::PlaceRecord("chkLight", 45, 53, 66, 20));
    mLight->SetCaption(QStringLiteral("Light"));
    mLight->SetValue(true);
    mSound = Add<fw::CheckBox>(fw::PlaceRecord("chkSound", 138, 53, 71, 20));
    mSound->SetCaption(QStringLiteral("Sound"));
    mSound->SetValue(true);
    mCancel = AddButton("btnDepthCancel", QStringLiteral("Cancel"), 33, 86, 85, 21);
    mOK = AddButton("btnDepthOK", QStringLiteral("OK"), 134, 86, 85, 21);
    // The action is wrapped here, so calling btnDepthOK_Action directly runs it outside AsOneStep.
    mOK->OnAction = [this] { segtools::AsOneStep([this] { btnDepthOK_Action(); }); };
    mCancel->OnAction = [this] { Close(); };
    SetKeyboardOrder({mField, mOK, mCancel, mLight, mSound});
    Track(Globals::wDepth, setWindowVariable, clearWindowVariable);
}

// The percent rule is applied once more at OK and written back first, so ApplyDepth reads the
// corrected text and the field shows the same value. An empty field is left empty for ApplyDepth
// to judge.
void DepthDialog::btnDepthOK_Action()
{
    const QString fixed = segtools::FieldRule(segtools::FieldKind::Percent, mField->Text());
    if (!mField->Text().isEmpty() && fixed != mField->Text())
        mField->SetText(fixed);
    Finish(segtools::ApplyDepth(Globals::sess.get(), Segments(), mField->Text(), mLight->Value(),
                                mSound->Value(), Globals::lstParamsChkd, ShowLocksOn()),
           false);
}

// ---- Set Pitch ----

PitchDialog::PitchDialog()
    : SegmentToolDialog(QStringLiteral("Set Pitch"), 289, 151, 400, true)
{
    auto* title = AddLabel("Label1", QStringLiteral("Set PItch of either or both channels"), 25, 14, 236, 20);
    title->SetTextAlign(0);
    Centred(AddLabel("lblLeftPitchDialog", QStringLiteral("Left Pitch"), 34, 44, 80, 20));
    Centred(AddLabel("lblRightPitchDIalog", QStringLiteral("Right Pitch"), 159, 44, 80, 20));
    mLeft = AddNumericField("txtLeftPitchDialog", segtools::FieldKind::Pitch, 34, 67, 80, 22);
    mRight = AddNumericField("txtRightPitchDIalog", segtools::FieldKind::Pitch, 159, 67, 80, 22);
    mCancel = AddButton("btnPitchClose", QStringLiteral("Cancel"), 24, 110, 113, 20);
    mOK = AddButton("btnPitchDialog", QStringLiteral("OK"), 152, 110, 113, 21);
    mOK->OnAction = [this] { segtools::AsOneStep([this] { btnPitchDialog_Action(); }); };
    mCancel->OnAction = [this] { Close(); };
    SetKeyboardOrder({mLeft, mRight, mOK, mCancel});
    Track(Globals::wSetPitch, setWindowVariable, clearWindowVariable);
}

// Both texts are handed over as typed, so ApplyPitch can tell an empty channel from a number.
void PitchDialog::btnPitchDialog_Action()
{
    Finish(segtools::ApplyPitch(Globals::sess.get(), Segments(), mLeft->Text(), mRight->Text(),
                                Globals::lstParamsChkd, ShowLocksOn()),
           false);
}

// ---- Pitch by Band ----

PitchDialogByBand::PitchDialogByBand()
    : SegmentToolDialog(QStringLiteral("Set Pitch"), 286, 265, 400, true)
{
    AddLabel("Label1", QStringLiteral("Map Pitch to Brainwave Band"), 25, 14, 236, 20)->SetTextAlign(1);
    struct Place { const char* label; const char* labelName; const char* field; const char* text; int left, top; };
    // The order of the rows is the order of mBands and of the texts given to ApplyPitchByBand, so
    // moving a row would give its pitch to another band. There must be a row for every entry of
    // mBands.
    const Place places[] = {
        {"Delta", "lblLeftPitchDialog", "txtDelta", "130.81", 34, 44},
        {"Theta", "lblRightPitchDIalog", "txtTheta", "146.83", 159, 44},
        {"Alpha", "lblLeftPitchDialog1", "txtAlpha", "174.61", 34, 94},
        {"Beta", "lblRightPitchDIalog1", "txtBeta", "196", 159, 94},
        {"Gamma", "lblLeftPitchDialog11", "txtGamma", "220", 93, 151},
    };
    for (size_t i = 0; i < mBands.size(); ++i) {
        const Place& p = places[i];
        Centred(AddLabel(p.labelName, QString::fromLatin1(p.label), p.left, p.top, 80, 20));
        // The field sits 23 pixels below the top of its label: Delta's label is at 44 and its
        // field at 67.
        mBands[i] = AddNumericField(p.field, segtools::FieldKind::Pitch, p.left, p.top + 23, 80, 22);
        mBands[i]->SetText(QString::fromLatin1(p.text));
    }
    mCancel = AddButton("btnPitchClose", QStringLiteral("Cancel"), 20, 224, 113, 20);
    mOK = AddButton("btnPitchDialog", QStringLiteral("OK"), 148, 224, 113, 21);
    mOK->OnAction = [this] { segtools::AsOneStep([this] { btnPitchDialog_Action(); }); };
    mCancel->OnAction = [this] { Close(); };
    // Delta and Theta, the buttons, then Alpha, Beta and Gamma.
    SetKeyboardOrder({mBands[0], mBands[1], mOK, mCancel, mBands[2], mBands[3], mBands[4]});
    Track(Globals::wPitchByBand, setWindowVariable, clearWindowVariable);
}

void PitchDialogByBand::btnPitchDialog_Action()
{
    // Every band is passed, even an empty one, so that a text's position still tells its band.
    QStringList texts;
    for (fw::TextField* f : mBands)
        texts << f->Text();
    Finish(segtools::ApplyPitchByBand(Globals::sess.get(), Segments(), texts, Globals::lstParamsChkd,
                                      ShowLocksOn()),
           false);
}

// ---- Sound multiplier ----

SoundMultiplier::SoundMultiplier()
    : SegmentToolDialog(QStringLiteral("Set Pitch as Multiplier"), 288, 131, 350, true)
{
    auto* title = AddLabel("lblPitchfromFreq", QStringLiteral("Pitch by Frequency Multiplier"), 52, 16, 216, 18);
    title->SetTextAlign(0);
    title->SetBold(false);
    // These positions follow the multiplier index, not the order of creation: index 0, the 8x
    // button, is leftmost at 52 although it is made last.
    const int lefts[] = {52, 90, 128, 166, 205};
    // Made in the order 10x, 16x, 32x, 64x, 8x, which is also their focus order after OK and
    // Cancel.
    for (int i : {1, 2, 3, 4, 0}) {
        auto* b = Add<fw::BevelButton>(fw::PlaceRecord("bvlPitchMulti", lefts[i], 46, 32, 22));
        // All five buttons share one record name, so the index is what tells them apart.
        b->SetIndex(i);
        b->SetButtonType(1);
        b->CaptionAlign = 3;
        b->SetCaption(QString::number(kMultipliers[size_t(i)]) + QLatin1Char('x'));
        // The index is captured by value, because the loop variable is gone when the mouse event
        // arrives.
        b->OnMouseEnter = [this, i] { bvlPitchMulti_MouseEnter(i); };
        b->OnMouseExit = [this, i] { bvlPitchMulti_MouseExit(i); };
        mButtons[size_t(i)] = b;
    }
    mCancel = AddButton("btnPitchClose", QStringLiteral("Cancel"), 27, 87, 113, 20);
    mOK = AddButton("btnPitchDialog", QStringLiteral("OK"), 155, 87, 113, 21);
    mOK->OnAction = [this] { segtools::AsOneStep([this] { btnPitchDialog_Action(); }); };
    mCancel->OnAction = [this] { Close(); };
    SetKeyboardOrder({mOK, mCancel, mButtons[1], mButtons[2], mButtons[3], mButtons[4], mButtons[0]});
    Track(Globals::wSoundMultiplier, setWindowVariable, clearWindowVariable);
}

// Index 2 gives the text for 16 times the frequency.
QString SoundMultiplier::HelpText(int index)
{
    return QStringLiteral("Click to set the Pitch to %1 times the value of the Frequency.")
        .arg(kMultipliers.at(size_t(index)));
}

void SoundMultiplier::bvlPitchMulti_MouseEnter(int index)
{
    mButtons.at(size_t(index))->SetMouseCursor(fw::Cursor::Finger);
    segtools::WriteHelp(HelpText(index));
}

// Only the cursor is put back; the help text written on entry is left standing.
void SoundMultiplier::bvlPitchMulti_MouseExit(int index)
{
    mButtons.at(size_t(index))->SetMouseCursor(fw::Cursor::Standard);
}

void SoundMultiplier::btnPitchDialog_Action()
{
    // The largest multiplier that is down now wins; none down chooses none.
    mIndexSel = -1;
    // The loop runs to the end and keeps the last button that is down. The multipliers rise with
    // the index, so with 10x and 32x both down, index 3 replaces index 1 and 32 is used.
    for (int i = 0; i < int(mButtons.size()); ++i)
        if (mButtons[size_t(i)]->Value())
            mIndexSel = i;
    // With no button down the index stays -1 and the multiplier becomes 0, which leaves that case
    // to ApplyMultiplier.
    const int m = mIndexSel >= 0 && mIndexSel < int(kMultipliers.size()) ? kMultipliers[size_t(mIndexSel)] : 0;
    Finish(segtools::ApplyMultiplier(Globals::sess.get(), Segments(), m, Globals::lstParamsChkd,
                                     ShowLocksOn()),
           false);
}

namespace segtools {

// The template above is private to this file, so these functions are how other code reaches the
// dialogs without naming their classes.
void RunDepthDialog(const QList<SegmentPtr>& segs) { RunOver<DepthDialog>(segs); }
void RunPitchDialog(const QList<SegmentPtr>& segs) { RunOver<PitchDialog>(segs); }
void RunPitchByBandDialog(const QList<SegmentPtr>& segs) { RunOver<PitchDialogByBand>(segs); }
void RunSoundMultiplierDialog(const QList<SegmentPtr>& segs) { RunOver<SoundMultiplier>(segs); }

} // namespace segtools
