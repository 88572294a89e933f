#pragma once
// The songs asked for on the Audio page (Choose Folder, a drop, Open sound file) are read off
// the main thread and added when read: this waits until nothing asked for is still to be added.
#include "support/TestSupport.h"

namespace testsupport {

template <class Window>
inline bool SongsAdded(const Window& w, int boundMs = 30000)
{
    return waitUntil([&] { return w.SongAdditionsPending() == 0; }, boundMs);
}

} // namespace testsupport
