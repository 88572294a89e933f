#include "framework_core/Timer.h"

#include "framework_core/EventGuard.h"
#include "framework_core/ProgramChange.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThread>
#include <QTimer>

namespace fw {

Timer::Timer(QObject* parent) : QObject(parent), mTimer(new QTimer(this))
{
    // Timers belong to the event loop of the main thread, even when made by a worker.
    if (QCoreApplication::instance() && thread() != QCoreApplication::instance()->thread() && !parent)
        moveToThread(QCoreApplication::instance()->thread());
    mTimer->setTimerType(Qt::PreciseTimer);
    connect(mTimer, &QTimer::timeout, this, &Timer::fire);
}

Timer::~Timer() = default;

void Timer::SetMode(int mode)
{
    mMode = (mode == ModeSingle || mode == ModeMultiple) ? mode : ModeOff;
    restart();
}

void Timer::SetPeriod(int ms)
{
    mPeriod = ms < 0 ? 0 : ms;
    if (mTimer->isActive())
        restart();
}

void Timer::SetEnabled(bool on)
{
    mEnabled = on;
    restart();
}

void Timer::Reset() { restart(); }

bool Timer::IsActive() const { return mTimer->isActive(); }

void Timer::restart()
{
    // A cooperative thread may switch a timer on; the timer itself lives on the main loop.
    if (QThread::currentThread() != thread()) {
        QMetaObject::invokeMethod(this, [this] { restart(); }, Qt::QueuedConnection);
        return;
    }
    mTimer->stop();
    if (mMode == ModeOff || !mEnabled)
        return;
    mTimer->setSingleShot(mMode == ModeSingle);
    mTimer->start(mPeriod);
}

void Timer::fire()
{
    if (mMode == ModeSingle) {
        mMode = ModeOff;
        mTimer->stop();
    }
    if (mMode == ModeOff && !mTimer->isSingleShot() && mTimer->isActive())
        mTimer->stop();
    QPointer<Timer> self(this);
    // What the action puts into the windows is the program's doing, not a user's edit.
    ProgramChange own;
    Guarded([&] {
        if (Action)
            Action();
    });
    if (self)
        emit fired();
}

void Timer::CallLater(int ms, std::function<void()> f)
{
    QObject* ctx = QCoreApplication::instance();
    if (!ctx)
        return;
    QTimer::singleShot(ms < 0 ? 0 : ms, ctx, [f = std::move(f)] {
        ProgramChange own;
        Guarded([&] { if (f) f(); });
    });
}

} // namespace fw
