#pragma once
// The start-up splash: the splash picture and a "Don't Show Again" box, shown modally in the
// middle of the main screen and closed by its own one-shot timer after three seconds. Ticking
// the box stores the preference "Splash Screen" as false (in memory; the file is written when
// the program quits).

namespace Splash {

inline constexpr int kShowMs = 3000;

// Shows it and returns when it has closed.
void ShowModal();

} // namespace Splash
