// The PortAudio layer on ALSA's file, null and missing devices, chosen by ALSA_CONFIG_PATH
// before PortAudio starts (it reads the configuration again after each termination).
#include "plugins/AudioOut.h"
#include "plugins/Mixer.h"
#include "plugins/Sound.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <algorithm>
#include <dlfcn.h>
#include <portaudio.h>
#include <thread>
#include <vector>

// This program stands between the layer and PortAudio's two ways of ending a stream, so the
// tests see which one the layer took: Pa_StopStream plays out what the device holds,
// Pa_AbortStream drops it.
namespace {
int gStopStreams = 0;
int gAbortStreams = 0;
// PortAudio is loaded at its first use, not linked: its own functions are looked up in it.
template <class F> F RealPortAudio(const char* name)
{
    static void* const lib = dlopen("libportaudio.so.2", RTLD_NOW | RTLD_LOCAL);
    return reinterpret_cast<F>(lib ? dlsym(lib, name) : nullptr);
}
} // namespace

extern "C" PaError Pa_StopStream(PaStream* stream)
{
    static const auto real = RealPortAudio<PaError (*)(PaStream*)>("Pa_StopStream");
    ++gStopStreams;
    return real(stream);
}

extern "C" PaError Pa_AbortStream(PaStream* stream)
{
    static const auto real = RealPortAudio<PaError (*)(PaStream*)>("Pa_AbortStream");
    ++gAbortStreams;
    return real(stream);
}

namespace {

class AlsaConfig {
public:
    explicit AlsaConfig(const QString& pcm)
    {
        mPath = mDir.filePath("asound.conf");
        QFile f(mPath);
        f.open(QIODevice::WriteOnly);
        f.write(("pcm.!default " + pcm + "\n").toUtf8());
        f.close();
        mOld = qgetenv("ALSA_CONFIG_PATH");
        qputenv("ALSA_CONFIG_PATH", mPath.toUtf8());
    }
    ~AlsaConfig()
    {
        if (mOld.isEmpty())
            qunsetenv("ALSA_CONFIG_PATH");
        else
            qputenv("ALSA_CONFIG_PATH", mOld);
    }
    QString File(const char* name) const { return mDir.filePath(name); }

private:
    QTemporaryDir mDir;
    QString mPath;
    QByteArray mOld;
};

bool WaitInactive(const plugins::AudioOutStream& s, int ms = 20000)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (s.IsStreamActive() == 1 && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return s.IsStreamActive() != 1;
}

} // namespace

TEST(AudioOut, TheFileDeviceCapturesExactlyWhatWasQueued)
{
    QTemporaryDir capDir;
    const QString capture = capDir.filePath("capture.raw");
    AlsaConfig cfg(QString("{ type file slave { pcm { type null } } file \"%1\" format \"raw\" }").arg(capture));
    plugins::AudioOutStream s;
    ASSERT_EQ(s.OpenDefaultStream(2, 44100.0), 0) << qPrintable(s.ErrorText());
    EXPECT_GE(s.FreeSpace(), 44100);
    std::vector<float> left(44100), right(44100);
    for (int i = 0; i < 44100; ++i) {
        left[size_t(i)] = float(i % 100) / 100.0f;
        right[size_t(i)] = -left[size_t(i)];
    }
    ASSERT_TRUE(s.AddFloatAudioStereo(left.data(), right.data(), 44100));
    ASSERT_TRUE(s.AddFloatAudioStereo(left.data(), right.data(), 1000));
    EXPECT_EQ(s.FreeSpace(), 0);   // no whole block fits now
    EXPECT_FALSE(s.AddFloatAudioStereo(left.data(), right.data(), 44100));
    EXPECT_EQ(s.IsStreamActive(), 0);   // not started yet
    ASSERT_EQ(s.Start(), 0);
    ASSERT_TRUE(WaitInactive(s));
    EXPECT_DOUBLE_EQ(s.OutputPosition(), 2.0 * 45100);
    s.Stop();
    s.Close();
    QFile f(capture);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray raw = f.readAll();
    ASSERT_EQ(raw.size(), qsizetype(45100 * 2 * sizeof(float)));
    const float* frames = reinterpret_cast<const float*>(raw.constData());
    EXPECT_FLOAT_EQ(frames[2 * 57], left[57]);
    EXPECT_FLOAT_EQ(frames[2 * 57 + 1], right[57]);
    EXPECT_FLOAT_EQ(frames[2 * 44150], left[50]);
}

// The normal end: Drain waits until the ring has been written, then stops the stream the way
// that lets the device play what it holds.
TEST(AudioOut, DrainWritesEverythingQueuedAndLetsTheDevicePlayItOut)
{
    QTemporaryDir capDir;
    const QString capture = capDir.filePath("drained.raw");
    AlsaConfig cfg(QString("{ type file slave { pcm { type null } } file \"%1\" format \"raw\" }").arg(capture));
    plugins::AudioOutStream s;
    ASSERT_EQ(s.OpenDefaultStream(2, 44100.0), 0) << qPrintable(s.ErrorText());
    std::vector<float> left(44100, 0.25f), right(44100, -0.25f);
    ASSERT_TRUE(s.AddFloatAudioStereo(left.data(), right.data(), 44100));
    ASSERT_TRUE(s.AddFloatAudioStereo(left.data(), right.data(), 500));
    const int stops = gStopStreams, aborts = gAbortStreams;
    ASSERT_EQ(s.Start(), 0);
    EXPECT_EQ(s.Drain(), 0);
    EXPECT_EQ(gStopStreams, stops + 1);
    EXPECT_EQ(gAbortStreams, aborts);
    EXPECT_EQ(s.IsStreamActive(), 0);
    EXPECT_DOUBLE_EQ(s.OutputPosition(), 2.0 * 44600);
    s.Stop();   // already ended: nothing more to drop
    s.Close();
    EXPECT_EQ(gAbortStreams, aborts);
    EXPECT_EQ(QFileInfo(capture).size(), qint64(44600 * 2 * sizeof(float)));
}

TEST(AudioOut, StopActsWithinAChunkAndWritesNoMore)
{
    AlsaConfig cfg("{ type null }");
    plugins::AudioOutStream s;
    ASSERT_EQ(s.OpenDefaultStream(2, 44100.0), 0) << qPrintable(s.ErrorText());
    std::vector<float> block(44100, 0.1f);
    ASSERT_TRUE(s.AddFloatAudioStereo(block.data(), block.data(), 44100));
    ASSERT_EQ(s.Start(), 0);
    const int stops = gStopStreams, aborts = gAbortStreams;
    s.Stop();
    EXPECT_EQ(gAbortStreams, aborts + 1);   // what the device holds is dropped
    EXPECT_EQ(gStopStreams, stops);
    const double at = s.OutputPosition();
    EXPECT_EQ(s.IsStreamActive(), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(s.OutputPosition(), at);
    s.Close();
    EXPECT_FALSE(s.AddFloatAudioStereo(block.data(), block.data(), 10));
}

TEST(AudioOut, AMissingDeviceGivesPortAudiosReason)
{
    AlsaConfig cfg("{ type hw card 99 device 0 }");
    plugins::AudioOutStream s;
    EXPECT_NE(s.OpenDefaultStream(2, 44100.0), 0);
    EXPECT_FALSE(s.ErrorText().isEmpty());
    QString reason;
    EXPECT_FALSE(plugins::DefaultOutputAvailable(&reason));
    EXPECT_FALSE(reason.isEmpty());
    EXPECT_EQ(s.FreeSpace(), 0);
}

// The click track's whole way out: a note through the shared mixer and the PortAudio layer
// onto ALSA's file device, where the tone's samples turn up.
TEST(AudioOut, ANoteReachesTheFileDeviceThroughTheMixer)
{
    QTemporaryDir capDir;
    const QString capture = capDir.filePath("notes.raw");
    AlsaConfig cfg(QString("{ type file slave { pcm { type null } } file \"%1\" format \"raw\" }").arg(capture));
    plugins::Mixer::SetOutputFactory({});
    NotePlayer player;
    QString reason;
    ASSERT_TRUE(player.Open(&reason)) << qPrintable(reason);
    ASSERT_TRUE(player.PlayNote(80, 120));
    const std::vector<float> tone = NotePlayer::WoodblockTone(80, 120);
    const qint64 bytes = qint64(tone.size()) * 2 * qint64(sizeof(float));
    ASSERT_TRUE(plugins::Mixer::Shared()->WaitSilent(5000));
    // The null device takes what is queued at once; the file plugin may hold the last part
    // until the stream closes.
    testsupport::waitUntil([&] { return QFileInfo(capture).size() >= bytes; }, 300);
    player.Close();
    EXPECT_FALSE(plugins::Mixer::Shared()->IsOpen());

    QFile f(capture);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray raw = f.readAll();
    ASSERT_GE(raw.size(), bytes);
    const float* frames = reinterpret_cast<const float*>(raw.constData());
    // The tone, the same in both channels, where the mixer put it: at the start.
    for (size_t i : {size_t(10), size_t(100), size_t(1000)}) {
        EXPECT_FLOAT_EQ(frames[2 * i], tone[i]);
        EXPECT_FLOAT_EQ(frames[2 * i + 1], tone[i]);
    }
    EXPECT_GT(*std::max_element(frames, frames + 2 * tone.size()), 0.3f);
}

TEST(AudioOut, NoDeviceLeavesTheNotePlayerClosed)
{
    AlsaConfig cfg("{ type hw card 99 device 0 }");
    plugins::Mixer::SetOutputFactory({});
    NotePlayer player;
    QString reason;
    EXPECT_FALSE(player.Open(&reason));
    EXPECT_FALSE(reason.isEmpty());
    EXPECT_FALSE(player.PlayNote(80, 120));
    EXPECT_FALSE(plugins::Mixer::Shared()->IsOpen());
}
