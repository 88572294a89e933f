#pragma once
// Work that may wait on another process (mediainfo, pactl) or on a file system that may not
// answer (a share, a card that hangs) runs here, never on the main thread: each piece of work
// gets a thread of its own, and what it found is handed to the main thread's event loop, where
// `done` applies it when it comes. The window answers meanwhile.
//
// A piece of work ends when it ends: there is no cancelling a read stuck in the kernel. Its
// thread is left to it (the program can still quit; a thread stuck at the end dies with it).
// When `context` is destroyed first, the result is dropped unapplied; `done` never runs on a
// window that has gone.
#include "framework_core/Shell.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <utility>

namespace fw {

// The type-free core, called on the main thread: work(deliver) runs on its own thread and
// calls deliver(apply) once with what the main thread is then to run; it may go on after that
// (ending a program that does not die), the result already on its way.
using Deliver = std::function<void(std::function<void()> apply)>;
void StartInBackground(QObject* context, std::function<void(const Deliver& deliver)> work);

// Runs work() (returning a T) on a thread of its own, then done(T) on the main thread.
template <class T, class Work, class Done>
void InBackground(QObject* context, Work work, Done done)
{
    StartInBackground(context, [work = std::move(work), done = std::move(done)](const Deliver& deliver) mutable {
        T result = work();
        deliver([done = std::move(done), result = std::move(result)]() mutable { done(std::move(result)); });
    });
}

// RunProgram off the main thread: done(result) follows on the main thread's event loop (also
// when the program is missing). A stand-in runner (SetProgramRunnerForTesting) is asked on the
// main thread, its result handed over the same way.
void RunProgramInBackground(QObject* context, const QString& program, const QStringList& arguments,
                            int timeoutMs, std::function<void(const RunResult&)> done,
                            const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());

// The number of pieces of work started and not yet applied or dropped (for tests).
int BackgroundWorkPending();

} // namespace fw
