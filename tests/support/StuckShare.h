#pragma once
// A share that stops answering: a folder served through FUSE by a small Python server
// (fusepy), with no caching of names, attributes or contents, so that every look-up, stat and
// read of it goes to the server. Stop() stops the server's process (SIGSTOP): from then on
// every call on the share waits in the kernel, as on a network share whose server went away,
// until Resume(), or until a bound set at Stop() passes (a watchdog resumes it then, so that a
// program that waits on the share on its main thread fails its test instead of hanging it).
// Where FUSE, fusermount or fusepy is missing, `ready` is false and `reason`
// says why (the test skips). The server and the mount end with this object (the server
// resumed first, so nothing is left waiting).
#include "framework_core/Shell.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <mutex>
#include <string>
#include <thread>
#include <sys/prctl.h>

namespace testsupport {

class StuckShare {
public:
    StuckShare()
    {
        if (!dir.isValid()) {
            reason = "no temporary folder";
            return;
        }
        if (!QFileInfo::exists(QStringLiteral("/dev/fuse"))) {
            reason = "no /dev/fuse on this machine";
            return;
        }
        fusermount = fw::FindProgram(QStringLiteral("fusermount3"));
        if (fusermount.isEmpty())
            fusermount = fw::FindProgram(QStringLiteral("fusermount"));
        // Debian's fusepy lies with the system's Python.
        const QString python = QFileInfo::exists(QStringLiteral("/usr/bin/python3"))
                                   ? QStringLiteral("/usr/bin/python3")
                                   : fw::FindProgram(QStringLiteral("python3"));
        if (fusermount.isEmpty() || python.isEmpty()) {
            reason = "fusermount or python3 is not installed (scripts/setup.sh installs fuse3 and python3-fusepy)";
            return;
        }
        QDir(dir.path()).mkpath(QStringLiteral("source"));
        QDir(dir.path()).mkpath(QStringLiteral("share"));
        const QString script = dir.filePath(QStringLiteral("share.py"));
        {
            QFile f(script);
            if (!f.open(QIODevice::WriteOnly)) {
                reason = "cannot write the server's script";
                return;
            }
            f.write(kServer);
        }
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PYTHONPATH"), QStringLiteral("/usr/lib/python3/dist-packages"));
        server.setProcessEnvironment(env);
        server.setProcessChannelMode(QProcess::MergedChannels);
        server.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
        server.start(python, {script, SourcePath(), MountPoint()});
        if (!server.waitForStarted(10000)) {
            reason = "the share's server did not start: " + server.errorString().toStdString();
            return;
        }
        // Up when the mount table shows the share; bounded, since a server that fails ends.
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 20000 && server.state() == QProcess::Running) {
            if (Mounted()) {
                ready = true;
                return;
            }
            server.waitForFinished(100);
        }
        reason = "the share did not come up: " + server.readAll().right(2000).toStdString();
    }
    ~StuckShare()
    {
        EndWatchdog();
        if (server.state() != QProcess::NotRunning) {
            Resume();
            QProcess::execute(fusermount, {QStringLiteral("-u"), QStringLiteral("-z"), MountPoint()});
            server.kill();
            server.waitForFinished(10000);
        }
    }

    // Where the test puts the share's files, and where the program meets them.
    QString SourcePath(const QString& name = {}) const
    {
        return name.isEmpty() ? dir.filePath(QStringLiteral("source")) : dir.filePath(QStringLiteral("source/") + name);
    }
    QString MountPoint() const { return dir.filePath(QStringLiteral("share")); }
    QString Path(const QString& name) const { return MountPoint() + QLatin1Char('/') + name; }

    // Stops the server; it resumes at Resume() or after `boundMs` at the latest.
    void Stop(int boundMs = 60000)
    {
        if (server.state() != QProcess::Running || stopped)
            return;
        EndWatchdog();
        const pid_t pid = pid_t(server.processId());
        ::kill(pid, SIGSTOP);
        // The signal stops each of the server's threads as it next runs: a request that comes
        // meanwhile could still be answered. The share counts as stopped once every thread is.
        QElapsedTimer t;
        t.start();
        while (!AllThreadsStopped(pid) && t.elapsed() < 5000)
            QThread::usleep(200);
        stopped = true;
        resumed = false;
        watchdogResumed = false;
        watchdog = std::thread([this, pid, boundMs] {
            std::unique_lock<std::mutex> lock(mutex);
            if (!wake.wait_for(lock, std::chrono::milliseconds(boundMs), [this] { return resumed; })) {
                ::kill(pid, SIGCONT);
                watchdogResumed = true;
            }
        });
    }
    // Whether the bound of the last Stop passed before Resume: something waited on the share
    // until the watchdog let it go.
    bool ResumedByWatchdog() const { return watchdogResumed; }
    void Resume()
    {
        if (!stopped)
            return;
        ::kill(pid_t(server.processId()), SIGCONT);
        stopped = false;
        EndWatchdog();
    }
    bool ready = false;
    std::string reason;

private:
    // Whether every thread of the process stands stopped ("T" in its stat line).
    static bool AllThreadsStopped(pid_t pid)
    {
        const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
        const QStringList ids = tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        if (ids.isEmpty())
            return false;
        for (const QString& id : ids) {
            QFile f(tasks.filePath(id + QStringLiteral("/stat")));
            if (!f.open(QIODevice::ReadOnly))
                continue;   // a thread that has ended
            const QByteArray line = f.readAll();
            const int close = line.lastIndexOf(')');
            if (close < 0 || close + 2 >= line.size() || line.at(close + 2) != 'T')
                return false;
        }
        return true;
    }
    void EndWatchdog()
    {
        {
            const std::lock_guard<std::mutex> lock(mutex);
            resumed = true;
        }
        wake.notify_all();
        if (watchdog.joinable())
            watchdog.join();
    }
    bool Mounted() const
    {
        QFile f(QStringLiteral("/proc/self/mountinfo"));
        if (!f.open(QIODevice::ReadOnly))
            return false;
        return f.readAll().contains(QFile::encodeName(MountPoint()));
    }
    static constexpr const char* kServer = R"PY(
import errno, os, sys
import fusepy as fuse

class Share(fuse.Operations):
    def __init__(self, root):
        self.root = root
    def _path(self, path):
        return os.path.join(self.root, path.lstrip('/'))
    def getattr(self, path, fh=None):
        try:
            st = os.lstat(self._path(path))
        except OSError as e:
            raise fuse.FuseOSError(e.errno)
        return {k: getattr(st, k) for k in ('st_mode', 'st_size', 'st_uid', 'st_gid', 'st_nlink',
                                            'st_mtime', 'st_atime', 'st_ctime')}
    def readdir(self, path, fh):
        return ['.', '..'] + os.listdir(self._path(path))
    def open(self, path, flags):
        return os.open(self._path(path), os.O_RDONLY)
    def read(self, path, size, offset, fh):
        return os.pread(fh, size, offset)
    def release(self, path, fh):
        os.close(fh)
        return 0

fuse.FUSE(Share(sys.argv[1]), sys.argv[2], foreground=True, nothreads=False, ro=True,
          attr_timeout=0, entry_timeout=0, negative_timeout=0, direct_io=True)
)PY";

    QTemporaryDir dir;
    QProcess server;
    QString fusermount;
    bool stopped = false;
    std::thread watchdog;
    std::mutex mutex;
    std::condition_variable wake;
    bool resumed = false;
    std::atomic<bool> watchdogResumed{false};
};

} // namespace testsupport
