#pragma once
// A real sound server for the tests that need one (see PulseServer below).
#include "framework_base/FolderItem.h"
#include "framework_core/Shell.h"

#include <QElapsedTimer>
#include <QList>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>

#include <csignal>
#include <string>
#include <sys/prctl.h>

namespace testsupport {

// A PulseAudio server of its own, in a temporary runtime folder, with the modules given (null
// sinks, say) and `defaultSink` as its default. While it runs, the test program's sound
// clients (pactl, ALSA's pulse plugin) reach this server only. It ends with this object, and
// with the test program should that end first. Where it cannot start, `ready` is false and
// `reason` says why. Its null sinks run undrained, in turns of 2 s, as a slow output does, until
// DrainSink reads one as a sound card drains its sink.
class PulseServer {
public:
    PulseServer(const QStringList& modules, const QString& defaultSink)
    {
        if (!dir.isValid()) {
            reason = "no temporary folder";
            return;
        }
        const QString pulse = fw::FindProgram(QStringLiteral("pulseaudio"));
        if (pulse.isEmpty() || fw::FindProgram(QStringLiteral("pactl")).isEmpty()) {
            reason = "pulseaudio or pactl is not installed";
            return;
        }
        const QString socket = dir.filePath(QStringLiteral("native"));
        for (const char* name : {"XDG_RUNTIME_DIR", "PULSE_RUNTIME_PATH", "PULSE_SERVER", "HOME"})
            saved.append({name, qgetenv(name), qEnvironmentVariableIsSet(name)});
        qputenv("XDG_RUNTIME_DIR", dir.path().toUtf8());
        qputenv("PULSE_RUNTIME_PATH", dir.path().toUtf8());
        qputenv("HOME", dir.path().toUtf8());   // no cookie or settings of the user's
        qunsetenv("PULSE_SERVER");
        server.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
        server.setProcessChannelMode(QProcess::MergedChannels);
        server.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
        QStringList args = {"-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no",
                            "--disable-shm=yes", "--log-target=stderr"};
        for (const QString& m : modules)
            args << "-L" << m;
        args << "-L" << "module-native-protocol-unix auth-anonymous=1 socket=" + socket;
        server.start(pulse, args);
        if (!server.waitForStarted(10000)) {
            reason = "pulseaudio did not start: " + server.errorString().toStdString();
            return;
        }
        // The clients of this program find this server, whatever their own search would find.
        qputenv("PULSE_SERVER", ("unix:" + socket).toUtf8());
        // Up when pactl gets an answer; bounded, since a server that fails ends or never answers.
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 20000 && server.state() == QProcess::Running) {
            if (Pactl({"info"}).code == 0) {
                ready = Pactl({"set-default-sink", defaultSink}).code == 0;
                break;
            }
            server.waitForFinished(100);   // returns at once should the server end
        }
        if (!ready)
            reason = "pulseaudio did not answer: " + server.readAll().right(2000).toStdString();
    }
    ~PulseServer()
    {
        if (reader.state() != QProcess::NotRunning) {
            reader.kill();
            reader.waitForFinished(10000);
        }
        if (server.state() != QProcess::NotRunning) {
            server.kill();
            server.waitForFinished(10000);
        }
        for (const Saved& s : saved) {
            if (s.set)
                qputenv(s.name, s.value);
            else
                qunsetenv(s.name);
        }
    }
    // Reads the sink's monitor in 20 ms turns to the end of the server, as a sound card drains
    // its sink. A null sink that nothing reads runs in turns of 2 s, and a stream it gets, or
    // one that runs again after a seek, starts only at its next turn. False when parec cannot
    // start.
    bool DrainSink(const QString& sink)
    {
        const QString parec = fw::FindProgram(QStringLiteral("parec"));
        if (!ready || parec.isEmpty())
            return false;
        reader.setStandardOutputFile(QProcess::nullDevice());
        reader.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
        reader.start(parec, {"-d", sink + ".monitor", "--latency-msec=20"});
        return reader.waitForStarted(10000);
    }
    static fw::RunResult Pactl(const QStringList& args) { return fw::RunProgram(QStringLiteral("pactl"), args, 10000); }
    static QString DefaultSink() { return Pactl({"get-default-sink"}).output.trimmed(); }
    // The server's process (0 when it did not start), for a test that stops it for a while.
    qint64 Pid() const { return server.processId(); }

    bool ready = false;
    std::string reason;

private:
    struct Saved {
        const char* name;
        QByteArray value;
        bool set;
    };
    QTemporaryDir dir;
    QProcess server;
    QProcess reader;
    QList<Saved> saved;
};

} // namespace testsupport
