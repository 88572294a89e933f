/*
 * Puts one typed brightness, volume or frequency into a list of segments, using three small
 * dialogs over a common base. RunValueDialog creates the dialog for the kind and hands it the
 * segments through Constructor; OK_Action then gives segments, kind and field text to ApplyValue
 * and passes the Result to Finish. The base leaves its field and button pointers null, so each
 * derived constructor must set them.
 */
#include "dialogs/ValueDialogs.h"

#include "globals/Globals.h"
#include "model/Session.h"
#include "model/SessionWindowView.h"
#include "framework_base/Text.h"
#include "framework_ui/TextControls.h"

#include <memory>

using segtools::ShowLocksOn;
using segtools::Track;

ValueDialogBase::ValueDialogBase(segtools::ValueKind kind, const QString& title, int width,
                                 int height, bool refreshGridOnClose)
    : SegmentToolDialog(title, width, height, 400, refreshGridOnClose), mKind(kind)
{
}

void ValueDialogBase::OK_Action()
{
    // Low frequencies are raised in the field itself, so the user sees the value that is applied:
    // 0.004 and -3 both become 0.01. An empty field is left empty, so that ApplyValue does not
    // take it for a typed 0.01.
    if (mKind == segtools::ValueKind::Frequency && !mField->Text().isEmpty()
        && fw::Val(mField->Text()) < 0.01)
        mField->SetText(QStringLiteral("0.01"));
    const segtools::Result r = segtools::ApplyValue(Globals::sess.get(), Segments(), mKind,
                                                    mField->Text(), Globals::lstParamsChkd,
                                                    ShowLocksOn());
    Finish(r, mKind == segtools::ValueKind::Frequency);
}

void ValueDialogBase::BuildPercentForm(const char* field, int fieldLeft, const QString& label,
                                       int labelLeft)
{
    mField = AddNumericField(field, segtools::FieldKind::Percent, fieldLeft, 22, 80, 22);
    AddLabel("lblStartFreqDialog", label, labelLeft, 22, 74, 20);
    mOK = AddButton("btnDepthOK", QStringLiteral("OK"), 134, 68, 85, 21);
    mCancel = AddButton("btnDepthCancel", QStringLiteral("Cancel"), 33, 68, 85, 21);
    mOK->OnAction = [this] { segtools::AsOneStep([this] { OK_Action(); }); };
    mCancel->OnAction = [this] { Cancel_Action(); };
}

BrightnessDialog::BrightnessDialog()
    : ValueDialogBase(segtools::ValueKind::Brightness, QStringLiteral("Set Brightness"), 247, 116, true)
{
    BuildPercentForm("txtBrightness", 132, QStringLiteral("Brightness:"), 38);
    Track(Globals::wBrightnessDialog, setWindowVariable, clearWindowVariable);
}

VolumeDialog::VolumeDialog()
    : ValueDialogBase(segtools::ValueKind::Volume, QStringLiteral("Set Volume"), 247, 116, true)
{
    BuildPercentForm("txtVolume", 124, QStringLiteral("Volume:"), 30);
    Track(Globals::wVolumeDialog, setWindowVariable, clearWindowVariable);
}

FrequencyDialog::FrequencyDialog()
    : ValueDialogBase(segtools::ValueKind::Frequency, QStringLiteral("Set Frequency"), 227, 111, false)
{
    const FrequencyForm form = AddFrequencyForm();
    // The form is built elsewhere, so its parts are copied into the base's pointers; OK_Action
    // reads mField.
    mField = form.field;
    mOK = form.ok;
    mCancel = form.cancel;
    mOK->OnAction = [this] { segtools::AsOneStep([this] { OK_Action(); }); };
    mCancel->OnAction = [this] { Cancel_Action(); };
    Track(Globals::wSetFrequency, setWindowVariable, clearWindowVariable);
}

namespace segtools {

void RunValueDialog(ValueKind kind, const QList<SegmentPtr>& segs)
{
    std::unique_ptr<ValueDialogBase> d;
    // A new kind needs its own case here: without one, d stays null and is dereferenced below.
    switch (kind) {
    case ValueKind::Brightness: d = std::make_unique<BrightnessDialog>(); break;
    case ValueKind::Volume: d = std::make_unique<VolumeDialog>(); break;
    case ValueKind::Frequency: d = std::make_unique<FrequencyDialog>(); break;
    }
    // Returns once the dialog has closed, so the unique_ptr can free it at the end of this
    // function.
    d->Constructor(segs);
}

} // namespace segtools
