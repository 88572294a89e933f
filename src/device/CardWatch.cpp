/*
 * Runs the card check from a repeating timer, held in Globals::oCheck between start and stop.
 */
#include "device/CardWatch.h"

#include "device/Card.h"
#include "globals/Globals.h"

tmrOHBeat::tmrOHBeat(QObject* parent) : fw::Timer(parent)
{
    Action = [] { Globals::CheckForOrvane(true); };
}

namespace Globals {

void StartCardWatch()
{
    if (oCheck)
        return;
    oCheck = new tmrOHBeat;
    oCheck->SetPeriod(10000);
    oCheck->SetMode(fw::Timer::ModeMultiple);
}

void StopCardWatch()
{
    if (!oCheck)
        return;
    oCheck->SetMode(fw::Timer::ModeOff);
    delete oCheck;
    // Cleared so that StartCardWatch can make a new timer later.
    oCheck = nullptr;
}

} // namespace Globals
