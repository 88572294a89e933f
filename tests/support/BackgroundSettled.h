#pragma once
// The work the program runs in the background (outside programs, reads that may wait on a
// share) has come back and been applied once nothing is pending.
#include "framework_core/Background.h"
#include "support/TestSupport.h"

namespace testsupport {

inline bool BackgroundSettled(int boundMs = 30000)
{
    return waitUntil([] { return fw::BackgroundWorkPending() == 0; }, boundMs);
}

} // namespace testsupport
