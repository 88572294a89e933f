#pragma once
// The Wizard page's entry fields as pure rules of texts and unit: which keys a field takes,
// the cap a key release holds a field to, the segment length the session length and the fade
// times suggest, the low light field's bound and the segment-count hint. The handlers
// (WizardFields.cpp) only glue them to the window.
#include <QString>
#include <optional>

namespace wizardpanel {

// Digits, ".", Delete (127), Backspace (8), "!" and the four arrow keys (28-31) go through;
// every other key is swallowed.
bool KeyPasses(const QString& key);

// The text a key release leaves in a field: above the field's cap the cap itself, else the
// text as it stands. The session length's cap is 36000 in seconds and 600 in minutes and
// frozen; the segment length's 600; the light fields' 65; the sound fields' 655.
QString CapOnKeyUp(const QString& field, const QString& text, int unit);

// The lowest the primary sound frequency may be after a key release in it.
inline constexpr double kSoundFloor = 40;

// The average segment length suggested for a session length and the two fade times: in
// seconds below 10000 (L - fades) / 10, else L / 50; in minutes (and frozen) below 60
// (L * 60 - fades) / 10, else L * 60 / 20. Not held to the segment field's cap of 600, and a
// negative result stands.
QString SuggestedSegLen(const QString& sessLen, const QString& fadeIn, const QString& fadeOut,
                        int unit);

// A session length that counts as missing: empty, or the display format's "0.00".
bool NoSessionLength(const QString& sessLen);

// The low light frequency is never above the high one: the text the low field takes, when
// it must change.
std::optional<QString> LowWithinHigh(const QString& low, const QString& high);

// The number of segments the length settings give at least: whole seconds of the session
// over the segment length's whole part, plus one (1 when the segment length is below a
// second or missing).
int SegmentCountHint(const QString& sessLen, const QString& segLen, int unit);
QString SegmentCountMessage(int count);

// The session length's tool tip for a unit.
QString SessLenToolTip(int unit);

} // namespace wizardpanel
