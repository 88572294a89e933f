// The real player (Qt Multimedia on GStreamer) and the real preview stream (PortAudio) on
// ALSA's null and file devices, chosen by ALSA_CONFIG_PATH.
#include "mainwindow/preview/SoundPreview.h"
#include "model/Session.h"
#include "support/TestSupport.h"
#include "PlayerFixture.h"

#include <QElapsedTimer>

using SW = SessionWindow;

namespace {

class AlsaConfig {
public:
    explicit AlsaConfig(const QString& pcm)
    {
        mPath = mDir.filePath("asound.conf");
        audiofix::WriteFile(mPath, ("pcm.!default " + pcm + "\n").toUtf8());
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

private:
    QTemporaryDir mDir;
    QString mPath;
    QByteArray mOld;
};

class RealPlayerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        sAlsa = new AlsaConfig("{ type null }");
        fw::MoviePlayer::SetBackendFactory(nullptr);
        fw::MoviePlayer::SetOutputCheck(nullptr);
        fw::DialogScript::Begin();
        sDir = new QTemporaryDir;
        for (const char* n : {"one.wav", "two.wav", "three.wav"})
            audiofix::WriteWav(sDir->filePath(n), 1.0, 22050);
        audiofix::WriteWav(sDir->filePath("long.wav"), 60.0, 8000);
        sWindow = new PlayerWindow;
        sWindow->RaiseOpen();
        Globals::wnd = sWindow;
        fw::DialogScript::End();
    }
    static void TearDownTestSuite()
    {
        if (Globals::wnd == sWindow)
            Globals::wnd = nullptr;
        delete sWindow;
        delete sDir;
        delete sAlsa;
        fw::MoviePlayer::SetOutputCheck(nullptr);
    }
    void SetUp() override
    {
        fw::DialogScript::Begin();
        Globals::wnd = sWindow;
        w().chkLoopSong()->SetValue(false);
        w().chkShuffle()->SetValue(false);
        fw::MenuItem clear("Clear Playlist", "Clear Playlist");
        w().DoAudioContextAction(&clear);
        w().sldVolume()->SetValue(256);
        fw::DialogScript::ClearRecords();
    }
    void TearDown() override { fw::DialogScript::End(); }

    static PlayerWindow& w() { return *sWindow; }
    static void Drop(const QStringList& names)
    {
        fw::DragItem drag;
        for (const QString& n : names)
            drag.Files << sDir->filePath(n);
        FormEvent e;
        e.drag = &drag;
        w().lstAudioPlaylist_DropObject(nullptr, e);
    }
    static void Press(bool (SW::*h)(fw::Control*, FormEvent&))
    {
        FormEvent e;
        (w().*h)(nullptr, e);
    }
    static QString Playing()
    {
        auto m = w().MoviePlayer1()->GetMovie();
        return m ? QFileInfo(m->Path).fileName() : QString();
    }

    static inline PlayerWindow* sWindow = nullptr;
    static inline QTemporaryDir* sDir = nullptr;
    static inline AlsaConfig* sAlsa = nullptr;
};

} // namespace

TEST_F(RealPlayerTest, TheChainPlaysToTheLastRowAndStops)
{
    if (audiofix::HaveLame()) {
        ASSERT_TRUE(audiofix::MakeMp3(sDir->filePath("tagged.mp3"), 1.0, {"--id3v2-only", "--tt", "Tagged"}));
    }
    // One drop: its first item chooses the wav walk, which takes the mp3 by its file name too.
    QStringList songs{"one.wav", "two.wav", "three.wav"};
    if (audiofix::HaveLame())
        songs << "tagged.mp3";
    Drop(songs);
    const int last = w().lstAudioPlaylist()->ListCount() - 1;
    Press(&SW::btnAudioPlay_Action);
    ASSERT_TRUE(w().MoviePlayer1()->IsPlaying()) << qPrintable(fw::DialogScript::LastText());
    QStringList seen;
    EXPECT_TRUE(testsupport::waitUntil([&] {
        if (seen.isEmpty() || seen.last() != Playing())
            seen << Playing();
        return w().lstAudioPlaylist()->ListIndex() == last && !w().MoviePlayer1()->IsPlaying();
    }, 60000)) << qPrintable(seen.join(','));
    EXPECT_EQ(seen.first(), "one.wav");
    EXPECT_TRUE(seen.contains("three.wav"));
    EXPECT_TRUE(w().btnAudioPlay()->Enabled());
    EXPECT_TRUE(fw::DialogScript::Records().isEmpty()) << qPrintable(fw::DialogScript::LastText());
}

TEST_F(RealPlayerTest, PauseResumesLoopRepeatsAndFadeStops)
{
    // A song long enough that its end (and the next song) cannot come while the test waits,
    // however late a busy machine lets it look; every wait is for a state, never for a time.
    Drop({"long.wav", "one.wav"});
    Press(&SW::btnAudioPlay_Action);
    ASSERT_TRUE(testsupport::waitUntil([&] { return w().MoviePlayer1()->Position() > 1.0; }, 60000));
    Press(&SW::btnAudioPause_Action);
    EXPECT_FALSE(w().MoviePlayer1()->IsPlaying());
    // The pause takes effect once the output has played what it already held: the position
    // stops moving.
    double paused = w().MoviePlayer1()->Position();
    QElapsedTimer still;
    still.start();
    ASSERT_TRUE(testsupport::waitUntil([&] {
        const double p = w().MoviePlayer1()->Position();
        if (p != paused) {
            paused = p;
            still.restart();
        }
        return still.elapsed() >= 250;
    }, 60000));
    ASSERT_LT(paused, 30.0);
    // Paused, the position stands.
    testsupport::waitUntil([] { return false; }, 300);
    EXPECT_NEAR(w().MoviePlayer1()->Position(), paused, 0.15);
    // Play resumes where it stood (never from the start) and the position moves on from there.
    Press(&SW::btnAudioPlay_Action);
    EXPECT_TRUE(w().MoviePlayer1()->IsPlaying());
    EXPECT_EQ(Playing(), "long.wav");
    EXPECT_NEAR(w().MoviePlayer1()->Position(), paused, 0.15);
    double lowest = w().MoviePlayer1()->Position();
    EXPECT_TRUE(testsupport::waitUntil([&] {
        lowest = std::min(lowest, w().MoviePlayer1()->Position());
        return w().MoviePlayer1()->Position() > paused + 0.2;
    }, 60000));
    EXPECT_GE(lowest, paused - 0.15);
    EXPECT_EQ(Playing(), "long.wav");
    // Stop resets.
    Press(&SW::btnAudioStop_Action);
    EXPECT_FALSE(w().MoviePlayer1()->GetMovie());
    EXPECT_EQ(w().AudioLabel1()->Text(), "00:00:00");
    // Loop on the one-second song: it starts again at its end.
    w().lstAudioPlaylist()->SetListIndex(1);
    w().chkLoopSong()->SetValue(true);
    Press(&SW::chkLoopSong_Action);
    Press(&SW::btnAudioPlay_Action);
    bool late = false, restarted = false;
    testsupport::waitUntil([&] {
        const double p = w().MoviePlayer1()->Position();
        if (p > 0.7)
            late = true;
        if (late && p < 0.4 && w().MoviePlayer1()->IsPlaying())
            restarted = true;
        return restarted;
    }, 60000);
    EXPECT_TRUE(restarted);
    EXPECT_EQ(Playing(), "one.wav");
    // A fade from 10 ends on its 11th tick and stops the song for good.
    w().sldVolume()->SetValue(10);
    Press(&SW::btnAudioFadeOut_Action);
    EXPECT_TRUE(testsupport::waitUntil([&] { return !w().MoviePlayer1()->IsPlaying(); }, 60000));
    EXPECT_EQ(w().MoviePlayer1()->Volume(), 0);
    // Stopped for good: no Loop restart follows.
    testsupport::waitUntil([] { return false; }, 1500);
    EXPECT_FALSE(w().MoviePlayer1()->IsPlaying());
    w().chkLoopSong()->SetValue(false);
    Press(&SW::chkLoopSong_Action);
}

TEST_F(RealPlayerTest, NoDeviceMeansNoStart)
{
    Drop({"one.wav"});
    AlsaConfig missing("{ type hw card 99 device 0 }");
    Press(&SW::btnAudioPlay_Action);
    EXPECT_EQ(fw::DialogScript::LastText(), "No audio output device is available.");
    EXPECT_FALSE(w().MoviePlayer1()->IsPlaying());
}

TEST_F(RealPlayerTest, ThePreviewPlaysOnTheRealStream)
{
    auto s = std::make_shared<Session>(true);
    s->segs.clear();
    for (double t : {10.0, 1.0}) {
        SegmentPtr seg = s->MakeSegment(false);
        seg->SetSegmentTime(t);
        s->segs.push_back(seg);
    }
    s->SetNumSegs(2);
    s->NumberSegments();
    s->isDefault = false;
    s->SetCurSegNum(1);
    Globals::sess = s;
    auto run = [&] {
        w().btnPreview()->SetEnabled(true);
        Press(&SW::btnPreview_Action);
        return testsupport::waitUntil([&] {
            return !w().ASPreviewThread()->IsRunning() && w().btnPreview()->Enabled();
        }, 60000);
    };
    {
        QTemporaryDir capDir;
        const QString capture = capDir.filePath("capture.raw");
        AlsaConfig file(QString("{ type file slave { pcm { type null } } file \"%1\" format \"raw\" }").arg(capture));
        ASSERT_TRUE(run());
        EXPECT_TRUE(fw::DialogScript::Records().isEmpty()) << qPrintable(fw::DialogScript::LastText());
        EXPECT_EQ(QFileInfo(capture).size(), qint64(44100 * 2 * sizeof(float)));
        EXPECT_EQ(w().ASPreviewProgress, 300);
    }
    {
        AlsaConfig missing("{ type hw card 99 device 0 }");
        ASSERT_TRUE(run());
        EXPECT_TRUE(fw::DialogScript::LastText().startsWith("No audio output device is available for the preview."))
            << qPrintable(fw::DialogScript::LastText());
    }
    Globals::sess.reset();
}
