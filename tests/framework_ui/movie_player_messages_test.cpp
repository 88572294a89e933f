// The movie player's messages from its back end: an output that fails to open after a start
// that went ahead, and one message at a time while its box is up.
#include "framework_core/Dialogs.h"
#include "framework_ui/MoviePlayer.h"
#include "support/AudioFixtures.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A back end that fails when the test says so, as GStreamer's does from its own thread.
class FailingBackend : public fw::MovieBackend {
public:
    static inline FailingBackend* last = nullptr;
    FailingBackend() { last = this; }
    ~FailingBackend() override { if (last == this) last = nullptr; }
    void Load(const fw::Movie&) override {}
    void Unload() override {}
    void Play() override {}
    void Pause() override {}
    void SetVolume(int) override {}
    double Position() const override { return 0; }
    void SetPosition(double) override {}
    void Fail(const QString& text) { OnError(text); }
};

class MoviePlayerMessages : public ::testing::Test {
protected:
    void SetUp() override
    {
        fw::MoviePlayer::SetBackendFactory([] { return std::make_unique<FailingBackend>(); });
        fw::DialogScript::Begin();
        for (const char* n : {"a.wav", "b.wav", "c.wav"})
            audiofix::WriteWav(dir.filePath(n), 1.0);
    }
    void TearDown() override
    {
        fw::DialogScript::End();
        fw::MoviePlayer::SetBackendFactory(nullptr);
    }
    std::shared_ptr<fw::Movie> Song(const char* name) { return fw::OpenAsMovie(dir.filePath(name)); }
    QTemporaryDir dir;
};

} // namespace

TEST_F(MoviePlayerMessages, AnOutputThatFailsAfterTheStartStopsItWithItsMessage)
{
    fw::MoviePlayer player;
    int stops = 0;
    player.OnStop = [&] { ++stops; };
    player.SetMovie(Song("a.wav"));
    ASSERT_TRUE(player.Play());
    EXPECT_FALSE(player.OutputRefused());
    FailingBackend::last->Fail("No audio output device is available.");
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_TRUE(player.OutputRefused());
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(fw::DialogScript::LastText(), "No audio output device is available.");
    // The next song starts afresh.
    player.SetMovie(Song("b.wav"));
    EXPECT_FALSE(player.OutputRefused());
}

TEST_F(MoviePlayerMessages, ASongThatFailsWhileTheBoxOfAnotherIsUpAddsNoBox)
{
    fw::MoviePlayer player;
    player.SetMovie(Song("a.wav"));
    ASSERT_TRUE(player.Play());
    // While the first box is up the window's timers run on: the next song starts and fails.
    fw::DialogScript::PushMsgBoxAnswer([&] {
        player.SetMovie(Song("b.wav"));
        EXPECT_TRUE(player.Play());
        FailingBackend::last->Fail("The song cannot be played.\n\nb");
        EXPECT_FALSE(player.IsPlaying());
        return fw::MR_OK;
    });
    FailingBackend::last->Fail("The song cannot be played.\n\na");
    ASSERT_EQ(fw::DialogScript::Records().size(), 1);
    EXPECT_EQ(fw::DialogScript::LastText(), "The song cannot be played.\n\na");
    // Once it is closed, a song that fails says so again.
    player.SetMovie(Song("c.wav"));
    ASSERT_TRUE(player.Play());
    FailingBackend::last->Fail("The song cannot be played.\n\nc");
    ASSERT_EQ(fw::DialogScript::Records().size(), 2);
    EXPECT_EQ(fw::DialogScript::LastText(), "The song cannot be played.\n\nc");
}
