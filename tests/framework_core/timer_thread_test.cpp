#include "framework_core/EventGuard.h"
#include "framework_core/Thread.h"
#include "framework_core/Timer.h"
#include "support/TestSupport.h"

#include <QElapsedTimer>
#include <QThread>
#include <gtest/gtest.h>

using namespace fw;
using testsupport::waitUntil;

namespace {
// Runs the event loop until a witness timer of the given period has fired `count` times: a
// timer of that period started earlier, had it still been on, would have fired as often.
void LetFire(int periodMs, int count)
{
    Timer witness;
    int fired = 0;
    witness.Action = [&] { ++fired; };
    witness.SetPeriod(periodMs);
    witness.SetMode(Timer::ModeMultiple);
    EXPECT_TRUE(waitUntil([&] { return fired >= count; }, 10000));
}
} // namespace

TEST(Timer, ModesAndPeriod)
{
    Timer single;
    int n1 = 0;
    single.Action = [&] { ++n1; };
    single.SetPeriod(0);
    single.SetMode(Timer::ModeSingle);
    EXPECT_EQ(n1, 0);                     // never inside the call, only on the loop
    EXPECT_TRUE(waitUntil([&] { return n1 == 1; }, 2000));
    EXPECT_EQ(single.Mode(), Timer::ModeOff);   // a single timer switches itself off
    LetFire(0, 20);
    EXPECT_EQ(n1, 1);

    Timer multi;
    int n2 = 0;
    multi.Action = [&] { if (++n2 == 3) multi.SetMode(Timer::ModeOff); };
    multi.SetPeriod(5);
    multi.SetMode(Timer::ModeMultiple);
    EXPECT_TRUE(waitUntil([&] { return n2 == 3; }, 2000));
    LetFire(5, 5);
    EXPECT_EQ(n2, 3);                     // mode 0 stopped it

    Timer off;
    int n3 = 0;
    off.Action = [&] { ++n3; };
    off.SetPeriod(0);
    off.SetMode(Timer::ModeMultiple);
    off.SetEnabled(false);
    LetFire(0, 20);
    EXPECT_EQ(n3, 0);
}

TEST(Timer, ResetPostponesAndExceptionsAreReported)
{
    Timer t;
    QElapsedTimer clock;
    qint64 firedAt = -1;
    t.Action = [&] { firedAt = clock.elapsed(); throw IOException("in a timer"); };
    QStringList reported;
    SetUnhandledExceptionHook([&](const QString& type, const QString& msg, const QString&) { reported << type + ":" + msg; });
    clock.start();
    t.SetPeriod(60);
    t.SetMode(Timer::ModeSingle);
    // 40 ms pass with the event loop held, so the timer cannot fire before Reset however
    // slow or busy the machine is.
    while (clock.elapsed() < 40)
        QThread::msleep(5);
    const qint64 resetAt = clock.elapsed();
    t.Reset();                             // counts 60 ms again from here
    EXPECT_TRUE(waitUntil([&] { return firedAt >= 0; }, 5000));
    EXPECT_GE(firedAt - resetAt, 59);      // milliseconds are whole on both clocks
    EXPECT_GE(firedAt, 99);
    EXPECT_EQ(reported, QStringList{"IOException:in a timer"});
    SetUnhandledExceptionHook({});

    int later = 0;
    Timer::CallLater(0, [&] { ++later; });
    EXPECT_TRUE(waitUntil([&] { return later == 1; }, 1000));
}

TEST(Thread, InterleavesExactlyAtYieldPoints)
{
    QStringList log;
    Thread a, b;
    a.Action = [&] { for (int i = 0; i < 3; ++i) { log << QString("a%1").arg(i); Thread::YieldToNext(); } };
    b.Action = [&] { for (int i = 0; i < 3; ++i) { log << QString("b%1").arg(i); log << QString("b%1'").arg(i); Thread::YieldToNext(); } };
    a.Run();
    b.Run();
    EXPECT_TRUE(log.isEmpty());          // nothing runs until the main thread gives way
    EXPECT_EQ(a.State(), Thread::Running);
    EXPECT_TRUE(waitUntil([&] { return !a.IsRunning() && !b.IsRunning(); }, 5000));
    EXPECT_EQ(log, (QStringList{"a0", "b0", "b0'", "a1", "b1", "b1'", "a2", "b2", "b2'"}));
    EXPECT_EQ(a.State(), Thread::NotRunning);
}

TEST(Thread, TwoThreadsShareACounterWithoutALock)
{
    int counter = 0;   // plain int, no atomic, no mutex
    auto body = [&] {
        for (int i = 0; i < 500; ++i) {
            const int seen = counter;    // read ... (no yield in between)
            counter = seen + 1;          // ... write: nobody can come between
            Thread::YieldToNext();
        }
    };
    Thread a, b;
    a.Action = body;
    b.Action = body;
    a.Run();
    b.Run();
    EXPECT_TRUE(waitUntil([&] { return !a.IsRunning() && !b.IsRunning(); }, 20000));
    EXPECT_EQ(counter, 1000);
}

TEST(Thread, KillRunAndYieldRules)
{
    Thread idle;
    idle.Kill();                          // before Run: harmless
    EXPECT_EQ(idle.State(), Thread::NotRunning);

    Thread::YieldToNext();                // on the main thread: nothing happens
    QElapsedTimer clock;
    clock.start();
    Thread::Sleep(500);
    EXPECT_LT(clock.elapsed(), 400);      // a sleep would take its 500 ms
    EXPECT_TRUE(Thread::OnMainThread());
    EXPECT_EQ(Thread::Current(), nullptr);

    struct Flag { bool* f; ~Flag() { *f = true; } };
    bool unwound = false;
    int passes = 0;
    bool finished = false;
    Thread t;
    t.Finished = [&] { finished = true; };
    t.Action = [&] {
        Flag flag{&unwound};
        EXPECT_EQ(Thread::Current(), &t);
        for (;;) {
            ++passes;
            Thread::YieldToNext();
        }
    };
    t.Run();
    EXPECT_THROW(t.Run(), ThreadAlreadyRunningException);
    EXPECT_TRUE(waitUntil([&] { return passes >= 3; }, 5000));
    t.Kill();                             // unwinds the body at its yield point
    EXPECT_TRUE(unwound);
    EXPECT_TRUE(finished);
    EXPECT_FALSE(t.IsRunning());
    const int after = passes;
    int witnessed = 0;
    Thread witness;                       // a turn at each pass the killed body would have had
    witness.Action = [&] { while (++witnessed < 50) Thread::YieldToNext(); };
    witness.Run();
    EXPECT_TRUE(waitUntil([&] { return !witness.IsRunning(); }, 5000));
    EXPECT_EQ(passes, after);

    // A finished thread runs again.
    passes = 0;
    t.Action = [&] { passes = 42; };
    t.Run();
    EXPECT_TRUE(waitUntil([&] { return passes == 42 && !t.IsRunning(); }, 5000));
}

TEST(Thread, SleepSuspendAndExceptions)
{
    QElapsedTimer clock;
    clock.start();
    qint64 woke = -1;
    Thread sleeper;
    sleeper.Action = [&] { Thread::Sleep(50); woke = clock.elapsed(); };
    sleeper.Run();
    EXPECT_TRUE(waitUntil([&] { return sleeper.State() == Thread::Sleeping || woke >= 0; }, 2000));
    EXPECT_TRUE(waitUntil([&] { return woke >= 0; }, 5000));
    EXPECT_GE(woke, 45);

    // The body has work until it is killed, so it is suspended while it still has work
    // however fast the machine runs it. A second thread, the witness, takes one turn at each
    // pass of the scheduler: the passes it counts are passes the suspended thread sat out.
    int steps = 0;
    Thread s;
    s.Action = [&] { for (;;) { ++steps; Thread::YieldToNext(); } };
    int passes = 0;
    Thread witness;
    witness.Action = [&] { for (;;) { ++passes; Thread::YieldToNext(); } };
    s.Run();
    witness.Run();
    EXPECT_TRUE(waitUntil([&] { return steps >= 2; }, 5000));
    s.Suspend();
    EXPECT_EQ(s.State(), Thread::Suspended);
    const int frozen = steps;
    const int from = passes;
    EXPECT_TRUE(waitUntil([&] { return passes >= from + 50; }, 5000));
    EXPECT_EQ(steps, frozen);
    EXPECT_EQ(s.State(), Thread::Suspended);
    s.Resume();
    EXPECT_EQ(s.State(), Thread::Running);
    EXPECT_TRUE(waitUntil([&] { return steps > frozen; }, 5000));
    s.Kill();
    witness.Kill();

    QStringList reported;
    SetUnhandledExceptionHook([&](const QString& type, const QString& msg, const QString&) { reported << type + ":" + msg; });
    Thread bad;
    bad.Action = [] { Thread::YieldToNext(); throw OutOfBoundsException("in a thread"); };
    bad.Run();
    EXPECT_TRUE(waitUntil([&] { return !reported.isEmpty(); }, 5000));
    EXPECT_EQ(reported, QStringList{"OutOfBoundsException:in a thread"});   // reported on the main thread
    SetUnhandledExceptionHook({});
}

TEST(Thread, DestroyingARunningThreadEndsIt)
{
    bool unwound = false;
    {
        struct Flag { bool* f; ~Flag() { *f = true; } };
        bool started = false;
        Thread t;
        t.Action = [&] { Flag f{&unwound}; started = true; for (;;) Thread::YieldToNext(); };
        t.Run();
        EXPECT_TRUE(waitUntil([&] { return started; }, 5000));
    }
    EXPECT_TRUE(unwound);
    EXPECT_EQ(Thread::LiveCount(), 0);
}

#include "framework_core/Shell.h"

TEST(Thread, MayRunSynchronousShellsAndSwitchTimersOn)
{
    Timer progress;                        // made on the main thread, as windows do
    int fired = 0;
    progress.Action = [&] { ++fired; };
    progress.SetPeriod(0);
    QString output;
    Thread t;
    t.Action = [&] {
        Shell sh;
        sh.Execute("echo", {"from a thread"});
        output = sh.Result();
        progress.SetMode(Timer::ModeSingle);   // handed to the main loop
        Thread::YieldToNext();
    };
    t.Run();
    EXPECT_TRUE(testsupport::waitUntil([&] { return !t.IsRunning() && fired == 1; }, 10000));
    EXPECT_EQ(output, "from a thread\n");
}
