#pragma once
// Scale Session to Exact Time and Set Session to Exact Time: modeless windows over the
// current session's total time, each with a time field whose delayed apply turns the typed
// entry into seconds a pause after the last key release.
#include "dialogs/SegmentToolDialog.h"

#include <optional>

class KeyTimer;
class TimerField;

namespace segtools {

// The OK of Scale Session Time: refused with a message when the field is empty or there is no
// session, silently for a time of 0, and when the session refuses the time (it has said why).
Result ScaleSessionTime(Session* session, const QString& fieldText, double time);

// What the percentage label shows for a new time: its share of the times that scaling
// changes (every segment after the first); empty when there is no such time.
QString ScalePercent(const Session* session, double time);

// The OK of Set Session to Exact Time: the session's exact time with the fades; a fade field
// with text then silences the first or the last segment; long segments are split. Refused
// as ScaleSessionTime is, and nothing is silenced when the session refuses the time.
Result ExactTimeApply(Session* session, const QString& fieldText, double time,
                      const QString& fadeIn, const QString& fadeOut);

// The time field's key filter: the numeric filter with ":" as well.
bool TimeKeyPasses(const QString& key);

// A whole number of seconds as the time field shows it, hh:mm:ss.t.
QString ClockText(double seconds);

} // namespace segtools

// The frame of both time windows: modeless, with the time field and its key timer.
class SessionTimeDialog : public SegmentToolDialog {
    Q_OBJECT
public:
    TimerField* txtSessTime() const { return mTime; }
    KeyTimer* KeyTimer1() const { return mTimer; }
    fw::PushButton* btnTimeOK() const { return mOK; }
    fw::PushButton* btnTimeCancel() const { return mCancel; }
    virtual void btnTimeOK_Action() = 0;

    // Shows the window without waiting, kept above the main window.
    void ShowModeless();

protected:
    SessionTimeDialog(const QString& title, int width, int height, int openOffset);
    void AddTimeField(int left, int top, int width, int height);
    // The time an OK applies: the delayed apply runs first when it is pending or the text was
    // changed without it, so the time is the one shown; none while the field shows text it
    // cannot read.
    std::optional<double> CurrentTime();

    TimerField* mTime = nullptr;
    KeyTimer* mTimer = nullptr;
    fw::PushButton* mOK = nullptr;
    fw::PushButton* mCancel = nullptr;
};

class ScaleTime : public SessionTimeDialog {
    Q_OBJECT
public:
    ScaleTime();
    fw::Label* lblScalePercent() const { return mPercent; }
    void btnTimeOK_Action() override;

    // A new window, named by Globals::wScaleSessTime and shown.
    static ScaleTime* OpenNew();

private:
    fw::Label* mPercent = nullptr;
};

class ExactTime : public SessionTimeDialog {
    Q_OBJECT
public:
    ExactTime();
    fw::TextField* txtFadeIn() const { return mFadeIn; }
    fw::TextField* txtFadeOut() const { return mFadeOut; }
    void btnTimeOK_Action() override;

    // A new window, named by Globals::wExacttime and shown.
    static ExactTime* OpenNew();
    // Opened from the total length: the field holds the session's total time and the delayed
    // apply is armed to turn it into the window's time.
    static ExactTime* OpenWithTotal();

private:
    fw::TextField* mFadeIn = nullptr;
    fw::TextField* mFadeOut = nullptr;
};
