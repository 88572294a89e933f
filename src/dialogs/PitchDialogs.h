/*
 * Four modal dialogs that share one pattern: each keeps plain pointers to its controls, null until
 * they are set, and hands them out through accessors. The segment list, the modal run and the
 * closing steps come from SegmentToolDialog. The Run functions in segtools are the way in, and the
 * matching value rules are ApplyDepth, ApplyPitch, ApplyPitchByBand and ApplyMultiplier.
 */
#pragma once
// Set Depth, Set Pitch, Pitch by Band and the sound multiplier: value dialogs that are handed
// segments and write their depths or pitches.
#include "dialogs/SegmentToolDialog.h"

#include <array>

namespace fw { class BevelButton; class CheckBox; }

class DepthDialog : public SegmentToolDialog {
    Q_OBJECT
public:
    DepthDialog();
    fw::TextField* txtDepth() const { return mField; }
    fw::CheckBox* chkLight() const { return mLight; }
    fw::CheckBox* chkSound() const { return mSound; }
    fw::PushButton* btnDepthOK() const { return mOK; }
    fw::PushButton* btnDepthCancel() const { return mCancel; }
    void btnDepthOK_Action();

private:
    fw::TextField* mField = nullptr;
    // ApplyDepth takes light and sound as two separate flags. With neither set it writes nothing
    // and reports NothingToDo, which Finish answers by closing.
    fw::CheckBox* mLight = nullptr;
    fw::CheckBox* mSound = nullptr;
    fw::PushButton* mOK = nullptr;
    fw::PushButton* mCancel = nullptr;
};

class PitchDialog : public SegmentToolDialog {
    Q_OBJECT
public:
    PitchDialog();
    fw::TextField* txtLeftPitchDialog() const { return mLeft; }
    fw::TextField* txtRightPitchDIalog() const { return mRight; }
    fw::PushButton* btnPitchDialog() const { return mOK; }
    fw::PushButton* btnPitchClose() const { return mCancel; }
    void btnPitchDialog_Action();

private:
    // Either side may stay blank: 200 on the left and nothing on the right changes the left
    // pitches only.
    fw::TextField* mLeft = nullptr;
    fw::TextField* mRight = nullptr;
    fw::PushButton* mOK = nullptr;
    fw::PushButton* mCancel = nullptr;
};

class PitchDialogByBand : public SegmentToolDialog {
    Q_OBJECT
public:
    PitchDialogByBand();
    fw::TextField* txtDelta() const { return mBands[0]; }
    fw::TextField* txtTheta() const { return mBands[1]; }
    fw::TextField* txtAlpha() const { return mBands[2]; }
    fw::TextField* txtBeta() const { return mBands[3]; }
    fw::TextField* txtGamma() const { return mBands[4]; }
    fw::PushButton* btnPitchDialog() const { return mOK; }
    fw::PushButton* btnPitchClose() const { return mCancel; }
    void btnPitchDialog_Action();

private:
    // Index 0 to 4 follows segtools::Band from Delta to Gamma. ApplyPitchByBand looks a text up by
    // int(Band), so the texts must be passed on in this order.
    std::array<fw::TextField*, 5> mBands{};
    fw::PushButton* mOK = nullptr;
    fw::PushButton* mCancel = nullptr;
};

class SoundMultiplier : public SegmentToolDialog {
    Q_OBJECT
public:
    SoundMultiplier();
    // The toggle buttons 8x, 10x, 16x, 32x and 64x, index 0 to 4.
    fw::BevelButton* bvlPitchMulti(int index) const { return mButtons.at(size_t(index)); }
    fw::PushButton* btnPitchDialog() const { return mOK; }
    fw::PushButton* btnPitchClose() const { return mCancel; }
    void btnPitchDialog_Action();
    void bvlPitchMulti_MouseEnter(int index);
    void bvlPitchMulti_MouseExit(int index);

    // Shares its index with the buttons: index 2 is 16x, which takes a 10 Hz segment to 160 Hz.
    static constexpr std::array<int, 5> kMultipliers{8, 10, 16, 32, 64};
    static QString HelpText(int index);

private:
    std::array<fw::BevelButton*, 5> mButtons{};
    // -1 stands for no choice and is no valid index into kMultipliers. ApplyMultiplier refuses a
    // multiplier of 0 or less.
    int mIndexSel = -1;
    fw::PushButton* mOK = nullptr;
    fw::PushButton* mCancel = nullptr;
};

namespace segtools {
// Open the dialog modally over segs; each returns once its dialog has closed.
void RunDepthDialog(const QList<SegmentPtr>& segs);
void RunPitchDialog(const QList<SegmentPtr>& segs);
void RunPitchByBandDialog(const QList<SegmentPtr>& segs);
void RunSoundMultiplierDialog(const QList<SegmentPtr>& segs);
} // namespace segtools
