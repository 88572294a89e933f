#pragma once
// The card watch: a repeating timer that checks for the device card every time it fires and
// keeps the card state and its status text up to date. The main window makes the one instance
// (Globals::oCheck) when it opens and stops it when it closes.
#include "framework_core/Timer.h"

class tmrOHBeat : public fw::Timer {
public:
    explicit tmrOHBeat(QObject* parent = nullptr);
};

namespace Globals {

// Makes Globals::oCheck when there is none: 10,000 ms, repeating.
void StartCardWatch();
// Switches the watch off and forgets it.
void StopCardWatch();

} // namespace Globals
