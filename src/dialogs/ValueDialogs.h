#pragma once
// Set Brightness, Set Volume and Set Frequency: one typed value into every segment handed over.
#include "dialogs/SegmentToolDialog.h"

class ValueDialogBase : public SegmentToolDialog {
    Q_OBJECT
public:
    fw::TextField* Field() const { return mField; }
    fw::PushButton* OkButton() const { return mOK; }
    fw::PushButton* CancelButton() const { return mCancel; }
    void OK_Action();
    void Cancel_Action() { Close(); }

protected:
    ValueDialogBase(segtools::ValueKind kind, const QString& title, int width, int height,
                    bool refreshGridOnClose);
    // The form of Set Brightness and Set Volume: a percent field with its label, OK and Cancel.
    void BuildPercentForm(const char* field, int fieldLeft, const QString& label, int labelLeft);
    segtools::ValueKind mKind;
    fw::TextField* mField = nullptr;
    fw::PushButton* mOK = nullptr;
    fw::PushButton* mCancel = nullptr;
};

class BrightnessDialog : public ValueDialogBase {
    Q_OBJECT
public:
    BrightnessDialog();
    fw::TextField* txtBrightness() const { return mField; }
    fw::PushButton* btnDepthOK() const { return mOK; }
    fw::PushButton* btnDepthCancel() const { return mCancel; }
};

class VolumeDialog : public ValueDialogBase {
    Q_OBJECT
public:
    VolumeDialog();
    fw::TextField* txtVolume() const { return mField; }
    fw::PushButton* btnDepthOK() const { return mOK; }
    fw::PushButton* btnDepthCancel() const { return mCancel; }
};

class FrequencyDialog : public ValueDialogBase {
    Q_OBJECT
public:
    FrequencyDialog();
    fw::TextField* txtFreq() const { return mField; }
    fw::PushButton* btnFreqOK() const { return mOK; }
    fw::PushButton* btnFreqCancel() const { return mCancel; }
};

namespace segtools {
// Opens the dialog of the kind modally over segs; returns once it has closed.
void RunValueDialog(ValueKind kind, const QList<SegmentPtr>& segs);
} // namespace segtools
