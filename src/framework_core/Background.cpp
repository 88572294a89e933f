#include "framework_core/Background.h"

#include "framework_core/EventGuard.h"
#include "framework_core/ProgramChange.h"

#include <QCoreApplication>
#include <QMutex>
#include <QProcess>
#include <QThread>

#include <atomic>
#include <memory>

namespace fw {

namespace {

std::atomic<int> gPending{0};

// The main thread's end of one piece of work: a child of the context, so it goes with it. The
// worker hands its result over under the lock, and only while this end still exists.
struct Link {
    QMutex lock;
    QObject* receiver = nullptr;
    bool delivered = false;
};

class Receiver : public QObject {
public:
    Receiver(QObject* context, std::shared_ptr<Link> link) : QObject(context), mLink(std::move(link))
    {
        mLink->receiver = this;
    }
    ~Receiver() override
    {
        const QMutexLocker hold(&mLink->lock);
        if (mLink->receiver == this) {
            mLink->receiver = nullptr;
            --gPending;   // dropped: the context went first
        }
    }

private:
    std::shared_ptr<Link> mLink;
};

} // namespace

void StartInBackground(QObject* context, std::function<void(const Deliver& deliver)> work)
{
    auto link = std::make_shared<Link>();
    ++gPending;
    {
        const QMutexLocker hold(&link->lock);
        new Receiver(context ? context : QCoreApplication::instance(), link);
    }
    // Hands apply to the main thread, once, while the receiver exists: if the receiver goes
    // before the event is handled, Qt drops the event with it.
    auto deliver = [link](std::function<void()> apply) {
        const QMutexLocker hold(&link->lock);
        QObject* receiver = link->receiver;
        if (!receiver || link->delivered)
            return;
        link->delivered = true;
        QMetaObject::invokeMethod(receiver, [link, receiver, apply = std::move(apply)]() {
            {
                const QMutexLocker holdLink(&link->lock);
                if (link->receiver != receiver)
                    return;
                link->receiver = nullptr;
                --gPending;
            }
            receiver->deleteLater();
            if (apply) {
                // What a piece of work found is the program's doing, not the user's.
                const ProgramChange byTheProgram;
                Guarded(apply);
            }
        }, Qt::QueuedConnection);
    };
    QThread* thread = QThread::create([deliver, work = std::move(work)]() mutable {
        Guarded([&] { work(deliver); });
        work = nullptr;
        deliver({});   // work that threw or never delivered: its end still reaches the main thread
    });
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start();
}

void RunProgramInBackground(QObject* context, const QString& program, const QStringList& arguments,
                            int timeoutMs, std::function<void(const RunResult&)> done,
                            const QProcessEnvironment& environment)
{
    if (HasProgramRunnerForTesting()) {
        const RunResult r = RunProgram(program, arguments, timeoutMs);
        StartInBackground(context, [r, done = std::move(done)](const Deliver& deliver) mutable {
            deliver([r, done = std::move(done)] { done(r); });
        });
        return;
    }
    // Found here, on the main thread, where the program paths are set.
    const QString path = FindProgram(program);
    StartInBackground(context, [path, arguments, timeoutMs, environment,
                                done = std::move(done)](const Deliver& deliver) mutable {
        auto hand = [&](const RunResult& r) { deliver([r, done = std::move(done)] { done(r); }); };
        if (path.isEmpty()) {
            hand({Shell::NotStarted, {}});
            return;
        }
        auto p = std::make_unique<QProcess>();
        p->setProcessChannelMode(QProcess::MergedChannels);
        p->setProcessEnvironment(environment);
        p->start(path, arguments, QIODevice::ReadWrite);
        if (!p->waitForStarted(10000)) {
            hand({Shell::NotStarted, {}});
            return;
        }
        p->closeWriteChannel();
        if (!p->waitForFinished(timeoutMs < 0 ? -1 : timeoutMs)) {
            const QString partial = QString::fromLocal8Bit(p->readAll());
            // Told now; a program stuck in the kernel (a read of a share that never answers)
            // does not die of the kill, and QProcess then waits for it here, not on the window.
            hand({Shell::TimedOut, partial});
            p->kill();
            p->waitForFinished(2000);
            return;
        }
        const QString output = QString::fromLocal8Bit(p->readAll());
        hand({p->exitStatus() == QProcess::NormalExit ? p->exitCode() : -1, output});
    });
}

int BackgroundWorkPending() { return gPending.load(); }

} // namespace fw
