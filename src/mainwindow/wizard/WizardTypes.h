#pragma once
// The Wizard page's session types and mood slider as pure rules: the values each named type
// writes, the mood word of a slider value, and what a pointer-driven slider value writes into
// the light fields. The handlers (WizardSessionTypes.cpp) only glue them to the window.
#include <QString>
#include <optional>

namespace wizardpanel {

struct SessionTypeValues {
    int mood = 0;
    const char* freq;
    const char* freqHi;
    const char* freqLo;
    const char* sndFreq;
    const char* sndFreqHi;
    const char* sndFreqLo;
    int soundType = 0;   // row of mnuWzSndType
};

// The values of a named type ("Relaxation" .. "Entertainment", "Alpha" .. "Gamma"); none for
// "Custom", "Single Frequency" or any other text.
std::optional<SessionTypeValues> NamedSessionType(const QString& type);

// The word lblMood shows for a slider value; none outside 0-40 (the label keeps its text).
std::optional<QString> MoodWord(int value);

struct MoodFrequencies {
    QString freq, freqHi, freqLo;
};
// The light fields a slider value moved by the user writes: v, v + 2 below 38 (else v),
// v - 2 above 2 (else v).
MoodFrequencies MoodFollow(int value);

// A frequency or segment-length text written by code, held to its field's cap as a key
// release holds typed text: 65 Hz for the light fields, 655 Hz for the sound fields, 600 s for
// the segment length. Other fields and texts within the cap are returned as they are.
QString HoldToCap(const QString& field, const QString& text);

} // namespace wizardpanel
