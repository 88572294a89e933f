/*
 * Runs Globals::CheckForOrvane from a repeating timer, with Globals::oCheck holding the one timer
 * between start and stop.
 */
#include "mainwindow/lifecycle/CardWatch.h"

#include "device/Card.h"
#include "globals/Globals.h"

tmrOHBeat::tmrOHBeat(QObject* parent) : fw::Timer(parent)
{
    Action = [] { Globals::CheckForOrvane(true); };
}

namespace lifecycle {

void StartCardWatch()
{
    if (Globals::oCheck)
        return;
    Globals::oCheck = new tmrOHBeat;
    Globals::oCheck->SetPeriod(10000);
    Globals::oCheck->SetMode(fw::Timer::ModeMultiple);
}

void StopCardWatch()
{
    if (!Globals::oCheck)
        return;
    Globals::oCheck->SetMode(fw::Timer::ModeOff);
    delete Globals::oCheck;
    // Cleared so that a second stop does nothing and a later start makes a new timer.
    Globals::oCheck = nullptr;
}

} // namespace lifecycle
