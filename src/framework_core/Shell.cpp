/*
 * Finds an outside program, runs it and collects its output as text. A synchronous run blocks on a
 * local QProcess and fires no handlers. The other modes go through startAsync, which keeps the
 * process in mProc; its signals lead to readOutput for each chunk and to finish at the end. mDone
 * is false from the request until finish, and IsRunning, Write, Close and Terminate all depend on
 * it. RunProgram wraps one synchronous Shell, or hands the call to a test runner when one is set.
 */
#include "framework_core/Shell.h"

#include "framework_core/EventGuard.h"
#include "framework_core/ProgramChange.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QEventLoop>
#include <QTimer>
#include <QPointer>
#include <QProcess>
#include <QThread>

namespace fw {

namespace {

QMap<QString, QString>& programPaths()
{
    static QMap<QString, QString> m;
    return m;
}

ProgramRunner& programRunner()
{
    static ProgramRunner r;
    return r;
}

} // namespace

void SetProgramRunnerForTesting(ProgramRunner runner) { programRunner() = std::move(runner); }
bool HasProgramRunnerForTesting() { return bool(programRunner()); }

void SetProgramPath(const QString& name, const QString& absolutePath)
{
    if (absolutePath.isEmpty())
        programPaths().remove(name);
    else
        programPaths().insert(name, absolutePath);
}

void ClearProgramPaths() { programPaths().clear(); }

QString FindProgram(const QString& program)
{
    if (program.isEmpty())
        return {};
    // A name with a slash is taken only as an absolute path: "bin/tool" gives an empty result and
    // is not looked up further.
    if (program.contains(QLatin1Char('/'))) {
        const QFileInfo fi(program);
        return fi.isAbsolute() && fi.isExecutable() && fi.isFile() ? program : QString();
    }
    // A path set for the name is final. When it is not an executable file the result is empty, and
    // PATH is not tried.
    const QString set = programPaths().value(program);
    if (!set.isEmpty()) {
        const QFileInfo fi(set);
        return fi.isAbsolute() && fi.isExecutable() && fi.isFile() ? set : QString();
    }
    const QStringList dirs = QString::fromLocal8Bit(qgetenv("PATH")).split(QLatin1Char(':'));
    for (const QString& d : dirs) {
        if (d.isEmpty() || !QDir::isAbsolutePath(d))
            continue;   // an empty or relative entry would mean the working folder
        const QFileInfo fi(QDir(d).filePath(program));
        if (fi.isFile() && fi.isExecutable())
            return fi.absoluteFilePath();
    }
    return {};
}

RunResult RunProgram(const QString& program, const QStringList& arguments, int timeoutMs)
{
    if (programRunner())
        return programRunner()(program, arguments);
    Shell sh;
    sh.TimeOut = timeoutMs;
    sh.Execute(program, arguments);
    return {sh.ResultCode(), sh.Result()};
}

Shell::Shell(QObject* parent) : QObject(parent)
{
    // Without a parent the object moves to the main thread, so its queued calls run on that event
    // loop. One with a parent stays, because Qt does not move a child apart from its parent.
    if (QCoreApplication::instance() && thread() != QCoreApplication::instance()->thread() && !parent)
        moveToThread(QCoreApplication::instance()->thread());
}

Shell::~Shell()
{
    if (mProc) {
        // Disconnecting comes first: the wait below can emit finished, which would call handlers
        // on an object being destroyed.
        mProc->disconnect(this);
        if (mProc->state() != QProcess::NotRunning) {
            mProc->kill();
            mProc->waitForFinished(2000);
        }
        delete mProc;
    }
}

void Shell::Execute(const QString& program, const QStringList& arguments)
{
    // The old run is ended before anything is cleared, because Close still appends late output and
    // reports its own completion.
    if (IsRunning())
        Close();
    mResult.clear();
    mUnread.clear();
    mError.clear();
    mCode = 0;
    const QString path = FindProgram(program);
    if (path.isEmpty()) {
        mError = QStringLiteral("The program %1 was not found").arg(program);
        mCode = NotStarted;
        if (Mode != Synchronous) {
            mDone = false;
            // An unstarted process is enough to make IsRunning true until the queued finish runs,
            // so WaitForFinished waits for the report.
            if (!mProc)
                mProc = new QProcess;
            // Reported on the event loop, like every other end of an asynchronous run.
            QMetaObject::invokeMethod(this, [this] { finish(NotStarted); }, Qt::QueuedConnection);
        }
        return;
    }
    if (Mode != Synchronous) {
        startAsync(path, arguments);
        return;
    }
    // A process of its own, so a synchronous run also works from a cooperative thread.
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.setProcessEnvironment(Environment);
    if (!WorkingDirectory.isEmpty())
        p.setWorkingDirectory(WorkingDirectory);
    p.start(path, arguments, QIODevice::ReadWrite);
    if (!p.waitForStarted(10000)) {
        mError = p.errorString();
        mCode = NotStarted;
        return;
    }
    // Gives the program end of input; one that reads standard input would otherwise wait for text
    // that never comes.
    p.closeWriteChannel();
    // Any negative TimeOut becomes -1, Qt's value for no limit. After a timeout, what was printed
    // so far is still kept in the result.
    if (!p.waitForFinished(TimeOut < 0 ? -1 : TimeOut)) {
        p.kill();
        p.waitForFinished(2000);
        mResult = QString::fromLocal8Bit(p.readAll());
        mError = QStringLiteral("The program did not end in time");
        mCode = TimedOut;
        return;
    }
    mResult = QString::fromLocal8Bit(p.readAll());
    // An exit with code 3 gives 3; a crash has no meaningful exit code and gives -1.
    mCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

// Can run twice for one request: a call from another thread only marks the run as open and queues
// itself to the thread that owns this object.
void Shell::startAsync(const QString& program, const QStringList& arguments)
{
    if (QThread::currentThread() != thread()) {
        // Asked from a cooperative thread: the process starts on the main loop.
        mDone = false;
        if (!mProc)
            mProc = new QProcess;   // so IsRunning() holds until then
        QMetaObject::invokeMethod(this, [this, program, arguments] { startAsync(program, arguments); },
                                  Qt::QueuedConnection);
        return;
    }
    // Cut off before deletion, so that no signal of the previous process can end the new run.
    if (mProc)
        mProc->disconnect(this);
    delete mProc;
    mProc = new QProcess;   // owned here, not by a parent, so it never outlives us unnoticed
    mProc->setProcessChannelMode(QProcess::MergedChannels);
    mProc->setProcessEnvironment(Environment);
    if (!WorkingDirectory.isEmpty())
        mProc->setWorkingDirectory(WorkingDirectory);
    mDone = false;
    connect(mProc, &QProcess::readyRead, this, &Shell::readOutput);
    connect(mProc, &QProcess::finished, this, [this](int code, QProcess::ExitStatus st) {
        // Picks up the last output before finish, so Completed sees the whole Result.
        readOutput();
        finish(st == QProcess::NormalExit ? code : -1);
    });
    connect(mProc, &QProcess::errorOccurred, this, [this](QProcess::ProcessError e) {
        // A failed start brings no finished signal, so the run must be ended here. A crash also
        // arrives as an error, but finished follows it.
        if (e == QProcess::FailedToStart) {
            mError = mProc->errorString();
            finish(NotStarted);
        }
    });
    mProc->start(program, arguments, QIODevice::ReadWrite);
    // Only an interactive run keeps its input open for Write.
    if (Mode == Asynchronous)
        mProc->closeWriteChannel();
}

void Shell::readOutput()
{
    if (!mProc)
        return;
    const QString chunk = QString::fromLocal8Bit(mProc->readAll());
    if (chunk.isEmpty())
        return;
    mResult += chunk;
    mUnread += chunk;
    // The handler may delete this Shell. The pointer then becomes null and the signal is skipped.
    QPointer<Shell> self(this);
    // What the handlers put into the windows from the output is the program's doing.
    ProgramChange own;
    Guarded([&] {
        if (DataAvailable)
            DataAvailable();
    });
    if (self)
        emit dataAvailable();
}

void Shell::finish(int code)
{
    // The first end wins. Close can get here twice, through the finished signal raised while it
    // waits and through its own call, yet Completed runs once.
    if (mDone)
        return;
    // Set before the handlers run, so IsRunning is already false inside Completed.
    mDone = true;
    mCode = code;
    QPointer<Shell> self(this);
    ProgramChange own;
    Guarded([&] {
        if (Completed)
            Completed();
    });
    if (self)
        emit completed();
}

bool Shell::IsRunning() const { return mProc && !mDone; }
qint64 Shell::PID() const { return mProc ? mProc->processId() : 0; }

QString Shell::ReadAll()
{
    const QString r = mUnread;
    mUnread.clear();
    return r;
}

void Shell::Write(const QString& text)
{
    if (mProc && !mDone)
        mProc->write(text.toLocal8Bit());
}

void Shell::WriteLine(const QString& text) { Write(text + QLatin1Char('\n')); }

void Shell::Close()
{
    if (!mProc || mDone)
        return;
    mProc->kill();
    mProc->waitForFinished(2000);
    readOutput();
    finish(-1);
}

void Shell::Terminate(int graceMs)
{
    if (!mProc || mDone)
        return;
    // With no process running, no finished signal would follow a terminate request, so Close
    // reports the end itself.
    if (mProc->state() == QProcess::NotRunning) {
        Close();
        return;
    }
    mProc->terminate();
    // Tracks this one process. If a new run replaces it within the grace time, the pointer is null
    // and the timer leaves the new process alone.
    QPointer<QProcess> proc(mProc);
    QTimer::singleShot(graceMs, this, [proc] {
        if (proc && proc->state() != QProcess::NotRunning)
            proc->kill();
    });
}

bool Shell::WaitForFinished(int ms)
{
    if (!IsRunning())
        return true;
    QEventLoop loop;
    connect(this, &Shell::completed, &loop, &QEventLoop::quit);
    if (ms >= 0)
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
    // Either the completion or the timer may have stopped the loop, so the state is asked again.
    // The Completed handler has run by the time the signal stops the loop.
    return !IsRunning();
}

} // namespace fw
