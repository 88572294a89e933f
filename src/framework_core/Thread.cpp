/*
 * Runs thread bodies one at a time by passing a baton between the main thread and the workers.
 * Run() puts the Impl into live and starts a worker that waits for the baton; a timer on the main
 * thread calls turn(), which lends the baton to each ready thread until the body yields or ends.
 * Ended threads are joined in reap(), and their errors and Finished handlers run on the main
 * thread afterwards. Kill() sets a flag that makes the worker's next wake in yieldFrom() throw
 * KillUnwind.
 */
#include "framework_core/Thread.h"

#include "framework_core/ProgramChange.h"

#include "framework_core/EventGuard.h"
#include "framework_base/Exceptions.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMetaObject>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace fw {

namespace {
// Thrown at a yield point of a killed thread; unwinds its body. Not an std::exception, so
// the body's ordinary handlers let it through.
struct KillUnwind {};
using Clock = std::chrono::steady_clock;
} // namespace

// State of one thread, shared by its Thread object and the scheduler's live list. The fields are
// mostly used without the mutex: they rely on the baton changing hands under it, so that one
// side's writes are visible to the other.
struct Thread::Impl {
    Thread* owner = nullptr;
    std::thread os;
    bool started = false;
    bool finished = false;
    bool killRequested = false;
    bool suspended = false;
    Clock::time_point wakeAt{};
    std::exception_ptr error;
};

struct ThreadScheduler {
    std::mutex m;
    std::condition_variable cv;
    Thread::Impl* baton = nullptr;   // nullptr: the main thread runs
    std::vector<std::shared_ptr<Thread::Impl>> live;
    // A QPointer because the timer is a child of the application object: it turns null when that
    // is destroyed, and ensureTimer() then makes a new one.
    QPointer<QTimer> timer;
    bool inTurn = false;

    static ThreadScheduler& get()
    {
        static ThreadScheduler s;
        return s;
    }

    // Set once in each worker and null on the main thread, which is how the static calls tell the
    // two apart.
    static thread_local Thread::Impl* current;

    // Main thread: lets t run until it yields or ends.
    void handOver(Thread::Impl* t)
    {
        // t must not have finished: its worker is the one that clears the baton, so the wait would
        // otherwise never end.
        std::unique_lock<std::mutex> l(m);
        baton = t;
        cv.notify_all();
        cv.wait(l, [&] { return baton == nullptr; });
    }

    // Worker: gives control back and waits for the next turn.
    void yieldFrom(Thread::Impl* me)
    {
        std::unique_lock<std::mutex> l(m);
        baton = nullptr;
        cv.notify_all();
        // The flag is tested only after the wait, so a kill takes effect when the worker gets the
        // baton again, and the exception leaves from the body's own yield call.
        cv.wait(l, [&] { return baton == me; });
        if (me->killRequested)
            throw KillUnwind{};
    }

    void ensureTimer()
    {
        QCoreApplication* app = QCoreApplication::instance();
        if (!app)
            return;
        // A QTimer can only be started from the thread it lives in, so a worker queues the call to
        // the main thread.
        if (QThread::currentThread() != app->thread()) {
            QMetaObject::invokeMethod(app, [this] { ensureTimer(); }, Qt::QueuedConnection);
            return;
        }
        if (!timer) {
            timer = new QTimer(app);
            QObject::connect(timer, &QTimer::timeout, app, [this] { turn(); });
        }
        // A running timer may be waiting for a distant sleeper; interval 0 makes turn() look at
        // the threads again at once.
        timer->setInterval(0);
        if (!timer->isActive())
            timer->start();
    }

    void reap(const std::shared_ptr<Thread::Impl>& t, std::vector<std::function<void()>>& after)
    {
        // The worker has already set finished and has nothing left but to return, so the join is
        // short. It comes before the erase because the worker uses a raw Impl pointer.
        if (t->os.joinable())
            t->os.join();
        live.erase(std::remove(live.begin(), live.end(), t), live.end());
        if (t->error) {
            auto err = t->error;
            t->error = nullptr;
            after.push_back([err] {
                try {
                    std::rethrow_exception(err);
                } catch (...) {
                    ReportCurrentException();
                }
            });
        }
        if (t->owner && t->owner->Finished) {
            // The handler is copied, so it may destroy the Thread object it belongs to while it
            // runs.
            auto f = t->owner->Finished;
            // What the finish puts into the windows is the program's doing.
            after.push_back([f] { ProgramChange own; Guarded(f); });
        }
    }

    // One pass of the event loop: every ready thread gets one turn.
    void turn()
    {
        if (inTurn)
            return;
        inTurn = true;
        std::vector<std::function<void()>> after;
        // Bodies can start threads and reap() erases them, both changing live during the loop. The
        // copy keeps the iteration valid and the Impls alive; a thread started in this pass gets
        // its first turn in the next.
        const auto snapshot = live;
        for (const auto& t : snapshot) {
            if (t->finished || t->suspended || Clock::now() < t->wakeAt)
                continue;
            handOver(t.get());
            if (t->finished)
                reap(t, after);
        }
        // Idle: wake up for the earliest sleeper, stop when nothing is left.
        if (timer) {
            if (live.empty()) {
                timer->stop();
            } else {
                auto next = Clock::time_point::max();
                bool ready = false;
                for (const auto& t : live) {
                    if (t->suspended)
                        continue;
                    if (Clock::now() >= t->wakeAt)
                        ready = true;
                    next = std::min(next, t->wakeAt);
                }
                int ms = 0;
                if (!ready) {
                    // The cast cuts off fractions, so 1 is added to avoid waking early: 7.6 ms
                    // left becomes 7 + 1 = 8. When only suspended threads are left, next is still
                    // max() and the timer looks in every 50 ms.
                    ms = next == Clock::time_point::max() ? 50
                         : int(std::chrono::duration_cast<std::chrono::milliseconds>(next - Clock::now()).count()) + 1;
                }
                timer->setInterval(std::max(0, ms));
            }
        }
        // Cleared before the callbacks run, so a Finished handler that spins the event loop
        // doesn't stop the other threads from getting turns.
        inTurn = false;
        for (auto& f : after)
            f();
    }
};

thread_local Thread::Impl* ThreadScheduler::current = nullptr;

Thread::Thread() : d(std::make_shared<Impl>()) { d->owner = this; }

Thread::~Thread()
{
    Kill();
    d->owner = nullptr;
    if (d->os.joinable())
        d->os.join();
}

void Thread::Body()
{
    if (Action)
        Action();
}

bool Thread::IsRunning() const { return d->started && !d->finished; }

void Thread::Run()
{
    auto& s = ThreadScheduler::get();
    if (IsRunning())
        throw ThreadAlreadyRunningException(QStringLiteral("The thread is already running"));
    // Assigning to a std::thread that is still joinable would end the program through
    // std::terminate.
    if (d->os.joinable())
        d->os.join();
    d->started = true;
    d->finished = false;
    d->killRequested = false;
    d->suspended = false;
    d->wakeAt = {};
    d->error = nullptr;
    Impl* self = d.get();
    {
        std::lock_guard<std::mutex> l(s.m);
        s.live.push_back(d);
    }
    d->os = std::thread([self, &s] {
        ThreadScheduler::current = self;
        {
            std::unique_lock<std::mutex> l(s.m);
            s.cv.wait(l, [&] { return s.baton == self; });
        }
        // A thread killed before its first turn skips its body but still goes through the normal
        // ending below, so Finished is called for it too.
        if (!self->killRequested) {
            try {
                if (self->owner)
                    self->owner->Body();
            } catch (const KillUnwind&) {
            } catch (...) {
                // An exception leaving a std::thread function would terminate the program; it is
                // kept here and reap() has it reported on the main thread.
                self->error = std::current_exception();
            }
        }
        std::lock_guard<std::mutex> l(s.m);
        self->finished = true;
        s.baton = nullptr;
        s.cv.notify_all();
    });
    s.ensureTimer();
}

void Thread::Kill()
{
    auto& s = ThreadScheduler::get();
    if (!IsRunning())
        return;
    d->killRequested = true;
    if (ThreadScheduler::current == d.get())
        throw KillUnwind{};
    if (ThreadScheduler::current)
        return;   // another thread asked: this one ends at its next turn
    // The main thread: let it unwind now. A body that swallows the unwinding is asked again.
    auto keep = d;
    // Handing over directly bypasses the checks in turn(), so a suspended or sleeping thread is
    // ended as well. keep holds the Impl even if a callback below destroys this Thread.
    while (!keep->finished)
        s.handOver(keep.get());
    std::vector<std::function<void()>> after;
    s.reap(keep, after);
    for (auto& f : after)
        f();
}

void Thread::Suspend()
{
    if (!IsRunning())
        return;
    // Another thread is already parked at a yield point, so the flag is enough: turn() passes it
    // over. A thread that suspends itself has to yield as well.
    d->suspended = true;
    if (ThreadScheduler::current == d.get())
        ThreadScheduler::get().yieldFrom(d.get());
}

void Thread::Resume()
{
    if (!IsRunning())
        return;
    d->suspended = false;
    ThreadScheduler::get().ensureTimer();
}

Thread::ThreadState Thread::State() const
{
    if (!IsRunning())
        return NotRunning;
    if (d->suspended)
        return Suspended;
    if (Clock::now() < d->wakeAt)
        return Sleeping;
    return Running;   // ready or running: it gets its turn
}

void Thread::YieldToNext()
{
    if (Thread::Impl* me = ThreadScheduler::current)
        ThreadScheduler::get().yieldFrom(me);
}

void Thread::Sleep(int ms)
{
    Thread::Impl* me = ThreadScheduler::current;
    if (!me)
        return;
    // Zero or a negative time amounts to a plain yield. wakeAt is left standing after the sleep,
    // which does no harm since it then lies in the past.
    me->wakeAt = Clock::now() + std::chrono::milliseconds(std::max(0, ms));
    ThreadScheduler::get().yieldFrom(me);
}

Thread* Thread::Current()
{
    Thread::Impl* me = ThreadScheduler::current;
    return me ? me->owner : nullptr;
}

bool Thread::OnMainThread() { return ThreadScheduler::current == nullptr; }

int Thread::LiveCount()
{
    auto& s = ThreadScheduler::get();
    int n = 0;
    for (const auto& t : s.live)
        if (!t->finished)
            ++n;
    return n;
}

void DoEvents(int maxMs)
{
    if (ThreadScheduler::current) {
        Thread::YieldToNext();
        return;
    }
    // The events of the pass are the user's, also when the program's own work gives way.
    UserTurn user;
    if (QCoreApplication::instance())
        QCoreApplication::processEvents(QEventLoop::AllEvents, std::max(0, maxMs));
}

} // namespace fw
