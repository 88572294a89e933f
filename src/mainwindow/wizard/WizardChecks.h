#pragma once
// The Wizard page's checks before Generate and Append, as pure functions of the page's texts
// and unit: the first failing check gives its message, and some give a corrected segment
// length to write back. The handlers (WizardButtons.cpp) only glue them to the window.
#include <QString>
#include <optional>

namespace wizardpanel {

// Units of the session length (bvlTimeSel's menu value).
inline constexpr int kMinutes = 0, kSeconds = 1, kFrozen = 2;

struct PanelTexts {
    QString sessLen, segLen;
    QString freq, freqHi, freqLo;
    QString sndFreq, sndFreqHi, sndFreqLo;
    QString fadeInTime, fadeOutTime;
    int unit = kMinutes;
    bool fadeIn = true, fadeOut = true, vary = false;

    double N() const;   // the session length as typed
    double G() const;   // the segment length
    // The session length in seconds: minutes and frozen count as minutes.
    double S() const;
};

struct Refusal {
    QString message;
    std::optional<QString> segLenFix;   // text to write into txtWzSegLen
    bool beep = false;
};

inline const QString kCorrect = QStringLiteral("Please correct your settings.");

// Filled fields, one minute in seconds, a segment of at least a second, a session of at
// least twice the segment (Generate's and Append's steps 2 to 5).
std::optional<Refusal> CheckLengths(const PanelTexts& p);
// Minutes above 60 ask "Total session time is greater than 1 hour. Continue?".
bool AsksHourQuestion(const PanelTexts& p);
// The light and the sound frequency order (Generate only).
std::optional<Refusal> CheckFrequencyOrder(const PanelTexts& p);
// The fades fit into the session (Generate only; not in frozen).
std::optional<Refusal> CheckFades(const PanelTexts& p);
// Append: the settings plan room for the locked rows (lockedCount rows of the grid).
std::optional<Refusal> CheckLockedCells(const PanelTexts& p, int lockedCount);

// The arguments Generate and Append hand to the segment length calculation.
struct TimesArgs {
    double total = 0, vary = 0;
    int count = 10;
    double segLen = 0, fadeIn = 0, fadeOut = 0;
    int fractional = 0;
    bool withFades = true;
};
TimesArgs GenerateTimesArgs(const PanelTexts& p);
TimesArgs AppendTimesArgs(const PanelTexts& p);

// Settings that plan more segments than a session holds, before anything is drawn: the
// length over the segment length, plus the opening segment and the fades (Generate) or the
// present segments (Append).
std::optional<Refusal> CheckPlannedCount(const TimesArgs& a, int presentSegments);

} // namespace wizardpanel

namespace wizardpanel {

// The units selector: what choosing a unit does to the session length field. Conversion
// happens only on a real change between seconds and minutes (frozen counts as minutes):
// seconds to minutes divides from 60 up and keeps smaller numbers, minutes to seconds
// multiplies. Frozen needs a session of more than one segment.
struct UnitChoice {
    int unit = kMinutes;                  // the unit in force afterwards
    std::optional<QString> text;          // the field's new text, when it changes
    bool refused = false;                 // frozen refused: back to minutes, with a message
    bool lockLengths = false;             // frozen: the length settings are disabled
    bool unlockLengths = false;           // the enabling rule may run
};
UnitChoice ChooseUnit(int previous, int chosen, const QString& text, int numSegs);
// The caption of a unit: "mins", "secs", "frozen".
QString UnitCaption(int unit);
// The unit a caption names; minutes for anything else.
int UnitOfCaption(const QString& caption);
inline const QString kNotEnoughSegments =
    QStringLiteral("There are currently not enough segments to use this function.");

} // namespace wizardpanel
