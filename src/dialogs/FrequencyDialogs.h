#pragma once
// The frequency ramp, the session's start and end frequency and Scale Session Frequencies:
// modeless windows that read the current session (and the grid's selection) when OK is pressed.
#include "dialogs/SegmentToolDialog.h"

namespace segtools {

// The first block of at least three adjacent rows among the sorted selected rows; count 0
// when there is none.
struct Run {
    int first = -1;
    int count = 0;
};
Run FirstRun(const QList<int>& selectedRows);

// The frequencies of a ramp of n segments from start to end, cut to hundredths; the inner
// ones zigzag by the offset in pairs (-, -, +, +, ...).
QList<double> RampValues(double start, double end, double offset, int n);

// The frequency a start or end field's text gives: a value not above 0 counts as 0.01.
double RampEndpoint(const QString& text);

// The frequency ramp's OK over the session and the grid's selected rows. Results are held to
// 0.01-65 Hz; the message of an applied ramp says how many were.
Result ApplyRamp(Session* session, const QList<int>& selectedRows, const QString& start,
                 const QString& end, const QString& offset);

// The OK of Set Ramp Start (last false) or Set Ramp End (last true).
Result ApplySessionEdgeFrequency(Session* session, bool last, const QString& text);

// Scale Session Frequencies' OK over the set: the lowest becomes low and the highest high,
// splitting the set at its mean, each result cut to hundredths and held to 0.01-65 Hz.
// An empty set and a lowest frequency of 0 Hz are refused with a message.
Result ScaleFrequencies(const QList<SegmentPtr>& set, double low, double high);

// How many results were held to the range, as the ramp and the scaling report it.
QString HeldMessage(int held);

} // namespace segtools

class FrequencyRamp : public SegmentToolDialog {
    Q_OBJECT
public:
    FrequencyRamp();
    fw::TextField* txtStartFreqDialog() const { return mStart; }
    fw::TextField* txtEndFreqDialog() const { return mEnd; }
    fw::TextField* txtOffsetFreqDialog() const { return mOffset; }
    fw::PushButton* btnFreqDialog() const { return mOK; }
    fw::PushButton* PushButton1() const { return mCancel; }
    void btnFreqDialog_Action();

    // The open window, or a new one, named by Globals::wFreqRamp and shown.
    static FrequencyRamp* OpenOrShow();

private:
    fw::TextField* mStart = nullptr;
    fw::TextField* mEnd = nullptr;
    fw::TextField* mOffset = nullptr;
    fw::PushButton* mOK = nullptr;
    fw::PushButton* mCancel = nullptr;
};

// Set Ramp Start and Set Ramp End: one frequency into the first or the last segment.
class SessionEdgeFrequencyDialog : public SegmentToolDialog {
    Q_OBJECT
public:
    fw::TextField* txtFreq() const { return mField; }
    fw::PushButton* btnFreqOK() const { return mOK; }
    fw::PushButton* btnFreqCancel() const { return mCancel; }
    void btnFreqOK_Action();

protected:
    SessionEdgeFrequencyDialog(const QString& title, bool last);

private:
    bool mLast;
    fw::TextField* mField = nullptr;
    fw::PushButton* mOK = nullptr;
    fw::PushButton* mCancel = nullptr;
};

class RampSessionStartDialog : public SessionEdgeFrequencyDialog {
    Q_OBJECT
public:
    RampSessionStartDialog();
    static RampSessionStartDialog* OpenOrShow();
};

class RampSessionEndDialog : public SessionEdgeFrequencyDialog {
    Q_OBJECT
public:
    RampSessionEndDialog();
    static RampSessionEndDialog* OpenOrShow();
};

class ScaleSessionFreqVals : public SegmentToolDialog {
    Q_OBJECT
public:
    ScaleSessionFreqVals();
    fw::TextField* txtLoFreqDialog() const { return mLow; }
    fw::TextField* txtHiFreqDialog() const { return mHigh; }
    fw::PushButton* btnFreqDialog() const { return mOK; }
    fw::PushButton* PushButton1() const { return mCancel; }
    void btnFreqDialog_Action();

    // True: OK scales the segments of the grid's selected rows; false: the whole session.
    bool isSelection = false;

    // A new window, named by Globals::wScaleFreqVals and shown.
    static ScaleSessionFreqVals* OpenNew(bool selection);

private:
    fw::TextField* mLow = nullptr;
    fw::TextField* mHigh = nullptr;
    fw::PushButton* mOK = nullptr;
    fw::PushButton* mCancel = nullptr;
};
