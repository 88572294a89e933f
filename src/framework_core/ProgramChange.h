#pragma once
// Whose doing a change of the windows is: the user's, or the program's own.
//
// A timer's action, a thread's finish and a result handed over by a process or a socket run
// on their own, with no user at the keys: what they put into the windows (a clock's reading,
// a fade's ramp, a gauge, a text a reply fills in) is the program's doing. Each of those
// entries runs inside a ProgramChange. So does code that fills controls from what it has just
// read (a load), where the user's click only asked for the file.
//
// Scopes nest; the listener hears when the outermost one begins and when it ends. A window
// shown modally, and the pass of events that DoEvents runs, belong to the user whoever
// started them: they run inside a UserTurn, which ends the open scope (as far as the listener
// is concerned) before and begins it again after.
#include <functional>

namespace fw {

class ProgramChange {
public:
    ProgramChange();
    ~ProgramChange();
    ProgramChange(const ProgramChange&) = delete;
    ProgramChange& operator=(const ProgramChange&) = delete;

    // Whether a scope is open (and not set aside by a UserTurn).
    static bool Active();
    // One listener (the undo kit); empty functions remove it.
    static void SetListener(std::function<void()> begins, std::function<void()> ends);
};

class UserTurn {
public:
    UserTurn();
    ~UserTurn();
    UserTurn(const UserTurn&) = delete;
    UserTurn& operator=(const UserTurn&) = delete;

private:
    int mSetAside = 0;
};

} // namespace fw
