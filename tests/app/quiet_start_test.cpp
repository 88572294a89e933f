// The built program starts on a machine without sound without a word from the sound
// libraries: no ALSA card, no PulseAudio server, no JACK server, and standard error holds no
// line of ALSA, JACK or PulseAudio by the time the started program waits for the user. By then
// it has not loaded what it loads at first use: Qt Network, GStreamer, PortAudio, libzip.
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <chrono>
#include <csignal>
#include <thread>

namespace {

// The state letter and the processor time (clock ticks) of the process's main thread.
bool ReadStat(qint64 pid, char& state, qint64& ticks)
{
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray s = f.readAll();
    const QList<QByteArray> fields = s.mid(s.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return false;
    state = fields[0].isEmpty() ? '?' : fields[0][0];
    ticks = fields[11].toLongLong() + fields[12].toLongLong();
    return true;
}

// Waits until the program sits in its event loop: its main thread asleep at ten samples in a
// row, a tenth of a second apart, having used almost no processor time meanwhile. False when
// the program ended or did not settle within the bound.
bool WaitUntilIdle(QProcess& p, int boundMs)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(boundMs);
    int quiet = 0;
    qint64 lastTicks = -1;
    while (std::chrono::steady_clock::now() < end) {
        if (p.state() != QProcess::Running)
            return false;
        char state = '?';
        qint64 ticks = 0;
        if (!ReadStat(p.processId(), state, ticks))
            return false;
        quiet = (state == 'S' && lastTicks >= 0 && ticks - lastTicks <= 1) ? quiet + 1 : 0;
        lastTicks = ticks;
        if (quiet >= 10)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

} // namespace

TEST(BuiltProgram, StartsWithoutSoundWithoutTheSoundLibrariesChatter)
{
    const QString program = testsupport::builtProgram();
    ASSERT_TRUE(QFileInfo(program).isExecutable()) << program.toStdString();
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    QDir(home.path()).mkpath(QStringLiteral(".config"));
    {
        QFile prefs(QDir(home.path()).filePath(QStringLiteral(".config/com.orvane.basiceditor")));
        ASSERT_TRUE(prefs.open(QIODevice::WriteOnly));
        prefs.write("Splash Screen=false\n");
        QFile alsa(QDir(home.path()).filePath(QStringLiteral("asound.conf")));
        ASSERT_TRUE(alsa.open(QIODevice::WriteOnly));
        alsa.write("pcm.!default { type hw card 99 device 0 }\n");
    }
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), QDir(home.path()).filePath(QStringLiteral(".config")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
    env.insert(QStringLiteral("ALSA_CONFIG_PATH"), QDir(home.path()).filePath(QStringLiteral("asound.conf")));
    env.insert(QStringLiteral("PULSE_SERVER"), QDir(home.path()).filePath(QStringLiteral("no-server")));
    env.remove(QStringLiteral("JACK_NO_START_SERVER"));
    env.remove(QStringLiteral("JACK_DEFAULT_SERVER"));
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(home.path());
    p.start(program, {});
    ASSERT_TRUE(p.waitForStarted(30000));
    const bool idle = WaitUntilIdle(p, 120000);
    QByteArray mapped;
    {
        QFile maps(QStringLiteral("/proc/%1/maps").arg(p.processId()));
        if (maps.open(QIODevice::ReadOnly))
            mapped = maps.readAll();
    }
    ::kill(pid_t(p.processId()), SIGTERM);
    if (!p.waitForFinished(30000)) {
        p.kill();
        p.waitForFinished(10000);
    }
    ASSERT_TRUE(idle) << "the program did not settle after its start:\n"
                      << p.readAllStandardError().toStdString();
    const QString err = QString::fromLocal8Bit(p.readAllStandardError());
    const QRegularExpression libraries(QStringLiteral("ALSA|jack|Jack|JACK|PulseAudio|pulse"));
    for (const QString& line : err.split(u'\n', Qt::SkipEmptyParts))
        EXPECT_FALSE(libraries.match(line).hasMatch()) << line.toStdString();
    ASSERT_FALSE(mapped.isEmpty());
    for (const char* later : {"libQt6Network", "liborvane_qtnet", "libgstreamer", "liborvane_gstmovie",
                              "libportaudio", "libzip"})
        EXPECT_FALSE(mapped.contains(later)) << later << " is loaded at the start";
}
