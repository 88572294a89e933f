#pragma once
// The Audio page's texts: song lengths, the playlist total, the player clocks, the volume in
// percent, and the help texts of its controls.
#include <QString>

namespace player {

// Whole seconds in two-digit fields ("00" + digits, cut to the last two characters).
QString TwoDigits(long long n);
// A song's length: "MM:SS" below one hour, "HH:MM:SS" from one hour on (245.9 s: "04:05").
QString LengthText(double seconds);
// Always "HH:MM:SS" (245 s: "00:04:05"); the playlist total and the player clocks.
QString ClockText(double seconds);
// The whole part of volume / 2.56 (256: 100, 205: 80).
int VolumePercent(int volume);
// The whole part of percent x 2.56 (80: 204).
int VolumeFromPercent(double percent);
// The help text a control of the Audio page writes when the pointer enters it; empty for none.
QString AudioHelp(const QString& control);

} // namespace player
