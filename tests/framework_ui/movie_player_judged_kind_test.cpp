// The movie player's GStreamer back end decodes a file only as the kind it was judged to be: a
// file whose content is another kind (an RF64 file whose format no sound card takes, a streaming
// manifest that names a server) is refused with "That's not a Movie or a sound file.", reaches
// no other reader and no network, whatever GStreamer's environment says; and once the song is
// refused the output is let go. On ALSA's null device and on the tests' own sound server, each
// in a program of its own (a file that kills the player is seen from outside).
#include "framework_base/DialogScript.h"
#include "framework_ui/MoviePlayer.h"
#include "support/MessageTexts.h"
#include "support/AudioFixtures.h"
#include "support/LoopbackServer.h"
#include "support/OwnProgram.h"
#include "support/PulseServer.h"
#include "support/TestSupport.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QString kNotSound = QStringLiteral("That's not a Movie or a sound file.");

QStringList Boxes() { return testsupport::MessageTexts(); }

// Plays each file judged as a kind it is not, then a real song, on the sound set-up the test
// made.
void PlayFilesJudgedAsAnotherKind()
{
    // playbin3 in place of playbin, for a player that would still build on one.
    qputenv("USE_PLAYBIN3", "1");
    testsupport::LoopbackServer server;
    int connections = 0;
    QObject::connect(&server.server, &QTcpServer::newConnection, [&] { ++connections; });
    QTemporaryDir dir;
    const QString rf64 = dir.filePath("rf64.wav"), manifest = dir.filePath("evil.mp3"), song = dir.filePath("one.wav");
    const QString changed = dir.filePath("changed.wav");
    audiofix::WriteWav(changed, 1.0, 22050);
    ASSERT_TRUE(audiofix::WriteFile(rf64, audiofix::Rf64WithFrames()));
    ASSERT_TRUE(audiofix::WriteFile(manifest, audiofix::DashManifest(server.url("/seg.mp4"))));
    audiofix::WriteWav(song, 1.0, 44100);
    fw::MoviePlayer::SetBackendFactory(nullptr);
    fw::MoviePlayer::SetOutputCheck(nullptr);
    fw::MoviePlayer player;
    auto judged = [](const QString& path, fw::AudioKind kind, int format = 0, int rate = 0, int channels = 0) {
        auto m = std::make_shared<fw::Movie>();
        m->Path = path;
        m->Kind = kind;
        m->Duration = 1;
        m->Format = format;
        m->Rate = rate;
        m->Channels = channels;
        return m;
    };
    // Each is refused, or stops as what it was judged to be does (MPEG frames found in it are
    // decoded as MPEG audio and end): none reaches another reader, the network or the sink with
    // sizes no sound card takes.
    struct Case { const char* name; std::shared_ptr<fw::Movie> movie; bool refused; };
    const Case cases[] = {
        {"RF64 as a float WAV", judged(rf64, fw::AudioKind::Wav, 3, 44100, 2), false},
        {"RF64 as MPEG audio", judged(rf64, fw::AudioKind::Mpeg), false},
        {"a manifest as MPEG audio", judged(manifest, fw::AudioKind::Mpeg), false},
        {"a manifest as a PCM WAV", judged(manifest, fw::AudioKind::Wav, 1, 44100, 2), false},
        // The file was changed after it was judged: its stream is not what was judged.
        {"a WAV of 22,050 Hz judged at 44,100 Hz", judged(changed, fw::AudioKind::Wav, 1, 44100, 1), true},
        {"a PCM WAV judged as a-law", judged(changed, fw::AudioKind::Wav, 6, 22050, 1), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fw::DialogScript::ClearRecords();
        player.SetMovie(c.movie);
        ASSERT_TRUE(player.Play());
        EXPECT_TRUE(testsupport::waitUntil([&] { return !player.IsPlaying(); }, 30000));
        const QStringList told = Boxes();
        if (c.refused) {
            EXPECT_EQ(told, QStringList{kNotSound});
        }
        for (const QString& t : told)
            EXPECT_TRUE(t == kNotSound || t.startsWith("The song cannot be played.")) << qPrintable(t);
        EXPECT_EQ(connections, 0);
    }
    // A real song plays on the same set-up: the refusals were the files', not the output's.
    fw::DialogScript::ClearRecords();
    player.SetMovie(judged(song, fw::AudioKind::Wav, 1, 44100, 1));
    ASSERT_TRUE(player.Play());
    EXPECT_TRUE(testsupport::waitUntil([&] { return player.Position() > 0.2 || !Boxes().isEmpty(); }, 30000));
    EXPECT_GT(player.Position(), 0.2);
    EXPECT_EQ(Boxes(), QStringList{});
    player.SetMovie(nullptr);
    EXPECT_EQ(connections, 0);
}

class AlsaNull {
public:
    AlsaNull()
    {
        audiofix::WriteFile(mDir.filePath("asound.conf"), "pcm.!default { type null }\n");
        qputenv("ALSA_CONFIG_PATH", mDir.filePath("asound.conf").toUtf8());
        qputenv("PULSE_SERVER", "unix:/nonexistent/orvane-test/native");
    }

private:
    QTemporaryDir mDir;
};

} // namespace

TEST(JudgedKind, OnAlsaInItsOwnProgram)
{
    if (!testsupport::InOwnProgram("JudgedKind.OnAlsaInItsOwnProgram"))
        GTEST_SKIP() << "run by JudgedKind.AFileIsDecodedOnlyAsItsJudgedKind";
    AlsaNull alsa;
    PlayFilesJudgedAsAnotherKind();
}

TEST(JudgedKind, OnPulseInItsOwnProgram)
{
    if (!testsupport::InOwnProgram("JudgedKind.OnPulseInItsOwnProgram"))
        GTEST_SKIP() << "run by JudgedKind.AFileIsDecodedOnlyAsItsJudgedKind";
    testsupport::PulseServer pulse({"module-null-sink sink_name=test"}, "test");
    if (!pulse.ready)
        GTEST_SKIP() << "no sound server: " << pulse.reason;
    ASSERT_TRUE(pulse.DrainSink("test"));
    PlayFilesJudgedAsAnotherKind();
}

TEST(JudgedKind, AFileIsDecodedOnlyAsItsJudgedKind)
{
    if (qEnvironmentVariableIsSet("ORVANE_OWN_PROGRAM"))
        GTEST_SKIP() << "this is a program of one test";
    testsupport::RunInOwnProgram("JudgedKind.OnAlsaInItsOwnProgram", 120000);
    testsupport::RunInOwnProgram("JudgedKind.OnPulseInItsOwnProgram", 120000);
}
