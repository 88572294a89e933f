#pragma once
// Rows of the Wizard's session-type pop-up that the Wizard tests choose.
inline constexpr int kCustom = 0, kSingleFrequency = 9;
