// The sound libraries keep quiet on the console when there is no sound device: ALSA's and
// JACK's own messages are switched off before PortAudio's first set-up, while the program's
// reason for the failure still comes back.
#include "plugins/AudioOut.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <cstdio>
#include <unistd.h>

namespace {

// Everything written to the process's standard error while it lives goes into a file.
class CapturedStderr {
public:
    CapturedStderr()
    {
        mPath = mDir.filePath(QStringLiteral("stderr.txt"));
        std::fflush(stderr);
        mSaved = dup(2);
        FILE* f = std::fopen(mPath.toLocal8Bit().constData(), "w");
        dup2(fileno(f), 2);
        std::fclose(f);
    }
    ~CapturedStderr() { Restore(); }
    QString Text()
    {
        Restore();
        QFile f(mPath);
        return f.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(f.readAll()) : QString();
    }

private:
    void Restore()
    {
        if (mSaved < 0)
            return;
        std::fflush(stderr);
        dup2(mSaved, 2);
        close(mSaved);
        mSaved = -1;
    }
    QTemporaryDir mDir;
    QString mPath;
    int mSaved = -1;
};

} // namespace

TEST(SoundLibraries, NoDeviceGivesTheReasonWithoutTheLibrariesChatter)
{
    QTemporaryDir dir;
    const QString conf = dir.filePath(QStringLiteral("asound.conf"));
    {
        QFile f(conf);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // A default device on a card that is not there, and a PulseAudio server that is not
        // either: ALSA, its plug-ins and PortAudio's JACK probe all have something to say.
        f.write("pcm.!default { type hw card 99 device 0 }\n"
                "pcm.pulse { type pulse }\n");
    }
    const QByteArray oldConf = qgetenv("ALSA_CONFIG_PATH"), oldPulse = qgetenv("PULSE_SERVER");
    qputenv("ALSA_CONFIG_PATH", conf.toUtf8());
    qputenv("PULSE_SERVER", dir.filePath(QStringLiteral("no-server")).toUtf8());

    QString reason;
    bool available = true;
    QString chatter;
    {
        CapturedStderr err;
        available = plugins::DefaultOutputAvailable(&reason);
        // The program's own message still reaches the console.
        std::fprintf(stderr, "OrvaneEditor: no output\n");
        chatter = err.Text();
    }
    oldConf.isEmpty() ? qunsetenv("ALSA_CONFIG_PATH") : qputenv("ALSA_CONFIG_PATH", oldConf);
    oldPulse.isEmpty() ? qunsetenv("PULSE_SERVER") : qputenv("PULSE_SERVER", oldPulse);

    EXPECT_FALSE(available);
    EXPECT_FALSE(reason.isEmpty());
    EXPECT_TRUE(chatter.contains(QStringLiteral("OrvaneEditor: no output"))) << chatter.toStdString();
    const QRegularExpression libraries(QStringLiteral("ALSA|jack|Jack|JACK|PulseAudio|pulse"));
    for (const QString& line : chatter.split(u'\n', Qt::SkipEmptyParts))
        EXPECT_FALSE(libraries.match(line).hasMatch()) << line.toStdString();
    // JACK is told not to start a server of its own.
    EXPECT_EQ(qgetenv("JACK_NO_START_SERVER"), QByteArray("1"));
}
