#pragma once
// The framework's cooperative thread. A thread's body runs only while the main thread gives
// way (one turn per pass of the event loop) and hands control back only at its own yield
// points (YieldToNext, Sleep, DoEvents). Exactly one of {main thread, threads} runs at any
// time, so data shared between them needs no lock. On the main thread the yield calls do
// nothing.
//
// Each thread has an operating-system thread of its own that waits on a baton; that keeps
// the semantics of stack switching and works with the sanitizers. Threads leave
// user-interface objects alone; hand results to a Timer for that.
#include <QString>
#include <functional>
#include <memory>

namespace fw {

class Thread {
public:
    enum ThreadState { Running = 0, Waiting = 1, Suspended = 2, Sleeping = 3, NotRunning = 4 };

    Thread();
    virtual ~Thread();   // kills a running thread (subclasses overriding Body call Kill() first)
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    // The body, unless a subclass overrides Body().
    std::function<void()> Action;
    // Called on the main thread after the body has ended (also after Kill).
    std::function<void()> Finished;
    int Priority = 5;    // kept for callers; every ready thread gets one turn per pass
    int StackSize = 0;

    // Starts the body at the next turn of the event loop; raises
    // ThreadAlreadyRunningException while it runs. A finished thread can run again.
    void Run();
    // Ends the body at its next yield point (unwinding it); harmless when it is not running.
    void Kill();
    void Suspend();
    void Resume();
    ThreadState State() const;
    bool IsRunning() const;   // started and not yet ended

    // Yield points, for the thread that calls them; nothing happens on the main thread.
    static void YieldToNext();
    static void Sleep(int ms);
    // The thread whose body is running, nullptr on the main thread.
    static Thread* Current();
    static bool OnMainThread();
    // Number of threads started and not yet ended.
    static int LiveCount();

protected:
    virtual void Body();

private:
    struct Impl;
    std::shared_ptr<Impl> d;
    friend struct ThreadScheduler;
};

inline void YieldToNextThread() { Thread::YieldToNext(); }

// Lets the event loop (and so the threads) run: on the main thread a pass of pending events,
// in a thread a yield.
void DoEvents(int maxMs = 0);

} // namespace fw
