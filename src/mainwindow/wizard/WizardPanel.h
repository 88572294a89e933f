#pragma once
// What the Wizard page's handler files share.
#include <QString>

class SessionWindowView;

namespace wizardpanel {

// Applies a unit to the units selector: caption, menu value and the length controls'
// enabling; the user's choice (convert) also converts the session length.
void ApplyUnit(SessionWindowView& w, int chosen, bool convert);

// Writes a frequency or segment-length text held to its field's cap (HoldToCap).
void Write(SessionWindowView& w, const char* control, const QString& text);

// The primary sound frequency's 40 Hz floor, applied before a command reads the field; a
// raised value fills the sound range as the follow timer does.
void SoundFloor(SessionWindowView& w);
// Fills the sound range from the primary sound frequency (the follow timer's action).
void FollowSound(SessionWindowView& w);

// While one lives, a change of the mood slider comes from code: it names the mood but does
// not write the light fields, even with the pointer resting over the slider.
class MoodSetByCode {
public:
    MoodSetByCode();
    ~MoodSetByCode();
    MoodSetByCode(const MoodSetByCode&) = delete;
    MoodSetByCode& operator=(const MoodSetByCode&) = delete;
    static bool Active();
};

} // namespace wizardpanel
