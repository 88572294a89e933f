/*
 * Counts nested scopes in one static record. Its listener hears only the count leaving zero and
 * returning to it. A UserTurn saves the count, zeroes it and later restores it, so scopes opened
 * meanwhile count from zero.
 */
#include "framework_core/ProgramChange.h"

#include "framework_core/EventGuard.h"

namespace fw {

namespace {

struct Listener {
    int depth = 0;   // open scopes of the main thread's current turn
    std::function<void()> begins;
    std::function<void()> ends;
};

Listener& listener()
{
    static Listener l;
    return l;
}

void tell(const std::function<void()>& f)
{
    if (f)
        Guarded(f);
}

} // namespace

ProgramChange::ProgramChange()
{
    // The listener hears the beginning before the scope counts as open.
    if (listener().depth == 0)
        tell(listener().begins);
    ++listener().depth;
}

ProgramChange::~ProgramChange()
{
    if (--listener().depth == 0)
        tell(listener().ends);
}

bool ProgramChange::Active()
{
    return listener().depth > 0;
}

void ProgramChange::SetListener(std::function<void()> begins, std::function<void()> ends)
{
    listener().begins = std::move(begins);
    listener().ends = std::move(ends);
}

UserTurn::UserTurn() : mSetAside(listener().depth)
{
    // With two scopes open, the listener hears one end here and one beginning in the destructor,
    // which then puts the 2 back.
    if (mSetAside == 0)
        return;
    tell(listener().ends);
    listener().depth = 0;
}

UserTurn::~UserTurn()
{
    if (mSetAside == 0)
        return;
    tell(listener().begins);
    listener().depth = mSetAside;
}

} // namespace fw
