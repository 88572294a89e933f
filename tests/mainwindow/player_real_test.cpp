// The real player (GStreamer's playbin) and the real preview stream (PortAudio) on
// ALSA's null and file devices, chosen by ALSA_CONFIG_PATH.
#include "mainwindow/preview/SoundPreview.h"
#include "model/Session.h"
#include "support/PulseServer.h"
#include "support/OwnProgram.h"
#include "support/BackgroundSettled.h"
#include "support/TestSupport.h"
#include "support/UserInput.h"
#include "PlayerFixture.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QProcess>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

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
        // The songs play on a sound server's null sink, which takes the sound at its real pace,
        // so positions move with the clock as on a real device. ALSA's own null device takes it
        // at once, and a song could then end within a moment of a busy machine's pause. The
        // sink's monitor is read as a sound card drains its sink, so a stream runs at once.
        sPulse = new testsupport::PulseServer({"module-null-sink sink_name=test"}, "test");
        if (sPulse->ready && !sPulse->DrainSink("test"))
            std::fprintf(stderr, "Nothing reads the null sink: new streams start at its turns of 2 s\n");
        if (sPulse->ready)
            sAlsa = new AlsaConfig("{ type pulse }");
        else {
            std::fprintf(stderr, "The player tests play on ALSA's null device: %s\n", sPulse->reason.c_str());
            sAlsa = new AlsaConfig("{ type null }");
        }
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
        delete sPulse;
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
        EXPECT_TRUE(testsupport::SongsAdded(w()));
    }
    static void Press(bool (SW::*h)(fw::Control*, FormEvent&))
    {
        FormEvent e;
        (w().*h)(nullptr, e);
        testsupport::BackgroundSettled();   // a start has looked at its file
    }
    static QString Playing()
    {
        auto m = w().MoviePlayer1()->GetMovie();
        return m ? QFileInfo(m->Path).fileName() : QString();
    }

    static inline PlayerWindow* sWindow = nullptr;
    static inline QTemporaryDir* sDir = nullptr;
    static inline AlsaConfig* sAlsa = nullptr;
    static inline testsupport::PulseServer* sPulse = nullptr;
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
    ASSERT_FALSE(seen.isEmpty());
    EXPECT_EQ(seen.first(), "one.wav");
    EXPECT_TRUE(seen.contains("three.wav"));
    EXPECT_TRUE(w().btnAudioPlay()->Enabled());
    EXPECT_TRUE(fw::DialogScript::Records().isEmpty()) << qPrintable(fw::DialogScript::LastText());
}

// Songs changed since they were listed, through GStreamer: one replaced by a file that holds no
// sound is passed over by the chain without a word, one deleted ends the chain with its message;
// played by hand the replaced one says it holds no sound and nothing plays for it.
TEST_F(RealPlayerTest, TheChainPassesOverASongReplacedByNoSoundAndEndsAtOneDeleted)
{
    QTemporaryDir dir;
    const QStringList names{"1 first.wav", "2 replaced.wav", "3 third.wav", "4 gone.wav"};
    QStringList paths;
    for (const QString& n : names) {
        audiofix::WriteWav(dir.filePath(n), 0.5, 22050);
        paths << dir.filePath(n);
    }
    ASSERT_TRUE(userinput::DropFiles(w().lstAudioPlaylist()->Widget(), paths));
    ASSERT_TRUE(testsupport::BackgroundSettled());
    ASSERT_EQ(w().lstAudioPlaylist()->ListCount(), 4);
    audiofix::WriteFile(dir.filePath("2 replaced.wav"), QByteArray(20000, 'x'));
    ASSERT_TRUE(QFile::remove(dir.filePath("4 gone.wav")));
    Press(&SW::btnAudioPlay_Action);   // the drop's file was loaded: the playlist starts at row 0
    ASSERT_TRUE(w().MoviePlayer1()->IsPlaying()) << qPrintable(fw::DialogScript::LastText());
    QStringList seen;
    EXPECT_TRUE(testsupport::waitUntil([&] {
        if (!Playing().isEmpty() && (seen.isEmpty() || seen.last() != Playing()))
            seen << Playing();
        return !fw::DialogScript::Records().isEmpty() && !w().MoviePlayer1()->IsPlaying();
    }, 60000)) << qPrintable(seen.join(','));
    EXPECT_EQ(seen, QStringList({"1 first.wav", "3 third.wav"}));
    ASSERT_EQ(fw::DialogScript::Records().size(), 1);
    EXPECT_EQ(fw::DialogScript::LastText(), "Cannot find requested file.");
    EXPECT_EQ(w().lstAudioPlaylist()->ListIndex(), 2);

    // By hand: a double-click on the replaced song.
    Press(&SW::btnAudioStop_Action);
    fw::DialogScript::ClearRecords();
    fw::Listbox* list = w().lstAudioPlaylist();
    const QPoint at = list->CellRect(1, 0).center();
    QTest::mouseClick(list->Widget(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(list->Widget(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(list->Widget(), Qt::LeftButton, Qt::NoModifier, at);
    ASSERT_TRUE(testsupport::BackgroundSettled());
    EXPECT_EQ(fw::DialogScript::LastText(), "That's not a Movie or a sound file.");
    EXPECT_EQ(fw::DialogScript::Records().size(), 1);
    EXPECT_FALSE(w().MoviePlayer1()->GetMovie());
    EXPECT_TRUE(w().btnAudioPlay()->Enabled());
    EXPECT_FALSE(w().btnAudioPause()->Enabled());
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
    // A fade from 10 ends on its 11th tick; with Loop on, its stop starts the song again from
    // its start at volume 0, and the song plays on (the position moves) without a sound.
    w().sldVolume()->SetValue(10);
    Press(&SW::btnAudioFadeOut_Action);
    EXPECT_TRUE(testsupport::waitUntil([&] { return w().AudioTimer3()->Mode() == fw::Timer::ModeOff; }, 60000));
    EXPECT_EQ(w().MoviePlayer1()->Volume(), 0);
    EXPECT_TRUE(w().MoviePlayer1()->IsPlaying());
    EXPECT_EQ(Playing(), "one.wav");
    EXPECT_LT(w().MoviePlayer1()->Position(), 0.4);
    EXPECT_TRUE(testsupport::waitUntil([&] { return w().MoviePlayer1()->Position() > 0.5; }, 60000));
    w().chkLoopSong()->SetValue(false);
    Press(&SW::chkLoopSong_Action);
    Press(&SW::btnAudioStop_Action);
}

// The sound server's playback streams, by their index (empty without a server of the tests').
QStringList SinkInputs()
{
    QStringList ids;
    const fw::RunResult r = testsupport::PulseServer::Pactl({"list", "short", "sink-inputs"});
    for (const QString& line : r.output.split('\n', Qt::SkipEmptyParts))
        ids << line.section('\t', 0, 0).trimmed();
    return ids;
}

// Loop plays a short song again and again: each time it starts from 0 and plays to its end,
// however many times it has ended before (the position tells the song moving, where a stalled
// player stands still while it still counts as playing). On a sound server every repeat goes on
// in the stream the song began in: a new stream starts only at the server's next turn, which
// leaves a gap between the repeats.
TEST_F(RealPlayerTest, LoopPlaysAShortSongAgainAndAgain)
{
    const QString name = audiofix::HaveLame() ? "loop.mp3" : "loop.wav";
    if (audiofix::HaveLame())
        ASSERT_TRUE(audiofix::MakeMp3(sDir->filePath(name), 1.0));
    else
        audiofix::WriteWav(sDir->filePath(name), 1.0, 44100);
    Drop({name});
    QTest::mouseClick(w().chkLoopSong()->Widget(), Qt::LeftButton);
    ASSERT_TRUE(w().chkLoopSong()->Value());
    QTest::mouseClick(w().btnAudioPlay()->Widget(), Qt::LeftButton);
    testsupport::BackgroundSettled();   // the start has looked at its file
    ASSERT_TRUE(w().MoviePlayer1()->IsPlaying()) << qPrintable(fw::DialogScript::LastText());
    constexpr int kRepeats = 6;
    int repeats = 0;
    double highest = 0;
    QStringList firstStreams;
    QList<QStringList> streams;   // the server's streams at each repeat
    testsupport::waitUntil([&] {
        const double p = w().MoviePlayer1()->Position();
        if (firstStreams.isEmpty() && sPulse->ready && p > 0.1)
            firstStreams = SinkInputs();
        highest = std::max(highest, p);
        if (highest > 0.7 && p < 0.3 && p > 0) {   // back at the start after playing to about its end
            ++repeats;
            highest = p;
            if (sPulse->ready)
                streams << SinkInputs();
        }
        return repeats >= kRepeats;
    }, 90000);
    EXPECT_GE(repeats, kRepeats) << "standing at " << w().MoviePlayer1()->Position() << " s";
    if (sPulse->ready) {
        EXPECT_EQ(firstStreams.size(), 1) << qPrintable(firstStreams.join(','));
        for (const QStringList& at : streams)
            EXPECT_EQ(at.join(QLatin1Char(',')), firstStreams.join(QLatin1Char(',')));
    }
    EXPECT_TRUE(w().MoviePlayer1()->IsPlaying());
    EXPECT_EQ(Playing(), name);
    EXPECT_TRUE(fw::DialogScript::Records().isEmpty()) << qPrintable(fw::DialogScript::LastText());
    QTest::mouseClick(w().chkLoopSong()->Widget(), Qt::LeftButton);
    QTest::mouseClick(w().btnAudioStop()->Widget(), Qt::LeftButton);
    EXPECT_FALSE(w().MoviePlayer1()->IsPlaying());
}

// The seek bar's thumb dragged while a song plays moves it there; it plays on from there to its
// end, and the next song comes and plays.
TEST_F(RealPlayerTest, ASongSoughtWhilePlayingPlaysToItsEndAndTheNextComes)
{
    Drop({"long.wav", "one.wav"});
    QTest::mouseClick(w().btnAudioPlay()->Widget(), Qt::LeftButton);
    testsupport::BackgroundSettled();   // the start has looked at its file
    ASSERT_TRUE(w().MoviePlayer1()->IsPlaying()) << qPrintable(fw::DialogScript::LastText());
    fw::GraffitiSlider* bar = w().GraffitiSlider1();
    // The clock's first tick gives the bar the song's length.
    ASSERT_TRUE(testsupport::waitUntil([&] { return bar->Maximum() == 60 && w().MoviePlayer1()->Position() > 0.2; },
                                       60000));
    QWidget* wid = bar->Widget();
    const int y = wid->height() / 2;
    QTest::mousePress(wid, Qt::LeftButton, {}, QPoint(bar->ThumbCentre(bar->Value()), y));
    ASSERT_TRUE(bar->IsDragging());
    const QPointF to(bar->XOfValue(58), y);
    QMouseEvent move(QEvent::MouseMove, to, wid->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(wid, &move);
    EXPECT_EQ(bar->Value(), 58);
    EXPECT_EQ(w().MoviePlayer1()->Volume(), 0);   // silent while the thumb is held
    QTest::mouseRelease(wid, Qt::LeftButton, {}, to.toPoint());
    EXPECT_EQ(Playing(), "long.wav");
    EXPECT_NEAR(w().MoviePlayer1()->Position(), 58.0, 0.5);
    EXPECT_EQ(w().MoviePlayer1()->Volume(), w().sldVolume()->Value());   // back from the drag's silence
    // It plays on from there (a stalled stream would stand at 58 while counting as playing),
    // then the song-end timer brings the next song, which plays too.
    double highest = 0;
    EXPECT_TRUE(testsupport::waitUntil([&] {
        if (Playing() == "long.wav")
            highest = std::max(highest, w().MoviePlayer1()->Position());
        return Playing() == "one.wav" && w().MoviePlayer1()->Position() > 0.3;
    }, 60000)) << "playing " << qPrintable(Playing()) << " at " << w().MoviePlayer1()->Position();
    EXPECT_GT(highest, 58.5);
    EXPECT_TRUE(fw::DialogScript::Records().isEmpty()) << qPrintable(fw::DialogScript::LastText());
    QTest::mouseClick(w().btnAudioStop()->Widget(), Qt::LeftButton);
    EXPECT_FALSE(w().MoviePlayer1()->IsPlaying());
}

TEST_F(RealPlayerTest, NoDeviceMeansNoStart)
{
    Drop({"one.wav"});
    // No device: ALSA's default names a card that is not there, and no sound server answers.
    AlsaConfig missing("{ type hw card 99 device 0 }");
    const QByteArray server = qgetenv("PULSE_SERVER");
    qputenv("PULSE_SERVER", "unix:/nonexistent/orvane-test/native");
    const auto restore = qScopeGuard([&] {
        if (server.isEmpty())
            qunsetenv("PULSE_SERVER");
        else
            qputenv("PULSE_SERVER", server);
    });
    // The start goes ahead (telling would wait on the output) and the output that fails to
    // open then stops it, with the message.
    Press(&SW::btnAudioPlay_Action);
    EXPECT_TRUE(testsupport::waitUntil([] { return !fw::DialogScript::Records().isEmpty(); }, 60000));
    EXPECT_EQ(fw::DialogScript::LastText(), "No audio output device is available.");
    EXPECT_FALSE(w().MoviePlayer1()->IsPlaying());
    EXPECT_TRUE(w().MoviePlayer1()->OutputRefused());
    EXPECT_TRUE(w().btnAudioPlay()->Enabled());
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

// The preview's whole way: a session's percentages through the preview's scaling and the
// synthesis onto ALSA's file device. Each run plays a steady passage (the next segment holds
// the current one's values), and the captured samples hold each tone at the level worked out
// here by hand from the segment's values.
TEST_F(RealPlayerTest, ThePreviewsCapturedTonesFollowTheSegmentsValues)
{
    struct Values { double f, pl, pr, bri, vol, dl, ds, phl, phs; };
    // Binaural: 200 Hz left, 210 Hz right, pulsing at 10 Hz.
    const Values binaural{10, 200, 210, 80, 60, 100, 50, 25, 0};
    // Isochronic at 300 Hz in both ears, the sound's pulse opposite in the right ear.
    const Values iso{7, 300, 300, 40, 100, 30, 100, 0, 50};
    auto s = std::make_shared<Session>(true);
    s->segs.clear();
    for (const auto& [v, seconds] : {std::pair{binaural, 10.0}, {binaural, 1.0}, {iso, 10.0}, {iso, 1.0}}) {
        SegmentPtr seg = s->MakeSegment(false);
        seg->SetSegmentTime(seconds);
        seg->SetFrequency(v.f);
        seg->SetPitchLeft(v.pl);
        seg->SetPitchRight(v.pr);
        seg->SetBrightness(v.bri);
        seg->SetVolume(v.vol);
        seg->SetDepthLight(v.dl);
        seg->SetDepthSound(v.ds);
        seg->SetPhaseLight(v.phl);
        seg->SetPhaseSound(v.phs);
        s->segs.push_back(seg);
    }
    s->SetNumSegs(4);
    s->NumberSegments();
    s->isDefault = false;
    Globals::sess = s;

    // Levels in the left channel, and in left + right where the phases show.
    struct Level { const char* what; double hz; bool sum; double level; };
    struct Run { int current; QList<Level> levels; };   // current: segment 1 or 3, 1-based
    const Run runs[] = {
        // volume 60 % x 0.003 / 2 = 0.09, brightness 80 % x 0.001 / 2 = 0.04; a depth d puts
        // level x d / 4 at each sideband: sound 50 % gives 0.01125, light 100 % 0.01. The light
        // phase of 25 % (90 degrees) leaves left + right sidebands of 0.01 x sqrt(2).
        {1, {{"left ear tone", 200, false, 0.09}, {"left sideband below", 190, false, 0.01125},
             {"left sideband above", 210, false, 0.01125}, {"light tone", 19250, false, 0.04},
             {"light sideband below", 19240, false, 0.01}, {"light sideband above", 19260, false, 0.01},
             {"light tone, both", 19250, true, 0.08}, {"light sidebands, both", 19260, true, 0.01 * std::sqrt(2.0)}}},
        // volume 100 % gives 0.15, brightness 40 % 0.02; sound depth 100 % gives 0.0375 a
        // sideband, light depth 30 % 0.0015. The sound phase of 50 % (180 degrees) cancels the
        // ear tone's sidebands in left + right; the light's, in phase, add.
        {3, {{"left ear tone", 300, false, 0.15}, {"left sideband below", 293, false, 0.0375},
             {"left sideband above", 307, false, 0.0375}, {"light tone", 19250, false, 0.02},
             {"light sideband below", 19243, false, 0.0015}, {"light sideband above", 19257, false, 0.0015},
             {"ear tone, both", 300, true, 0.3}, {"ear sidebands, both", 307, true, 0.0},
             {"light sidebands, both", 19243, true, 0.003}}},
    };
    for (const Run& run : runs) {
        SCOPED_TRACE(run.current);
        s->SetCurSegNum(run.current);
        QTemporaryDir capDir;
        const QString capture = capDir.filePath("capture.raw");
        AlsaConfig file(QString("{ type file slave { pcm { type null } } file \"%1\" format \"raw\" }").arg(capture));
        w().btnPreview()->SetEnabled(true);
        Press(&SW::btnPreview_Action);
        ASSERT_TRUE(testsupport::waitUntil([&] {
            return !w().ASPreviewThread()->IsRunning() && w().btnPreview()->Enabled();
        }, 15000));
        EXPECT_TRUE(fw::DialogScript::Records().isEmpty()) << qPrintable(fw::DialogScript::LastText());
        QFile f(capture);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray raw = f.readAll();
        ASSERT_EQ(raw.size(), qint64(44100 * 2 * sizeof(float)));   // one second, two channels
        const float* frames = reinterpret_cast<const float*>(raw.constData());
        std::vector<float> both(44100);
        for (size_t i = 0; i < both.size(); ++i)
            both[i] = frames[2 * i] + frames[2 * i + 1];
        for (const Level& l : run.levels) {
            const double got = l.sum ? audiofix::ToneLevel(both.data(), both.size(), l.hz)
                                     : audiofix::ToneLevel(frames, 44100, l.hz, 2);
            EXPECT_NEAR(got, l.level, 2e-5) << l.what << " at " << l.hz << " Hz";
        }
        // The right ear has its own tone, as large as the left's, and none of the left's.
        const double rightTone = run.current == 1 ? 210 : 300;
        EXPECT_NEAR(audiofix::ToneLevel(frames + 1, 44100, rightTone, 2), run.current == 1 ? 0.09 : 0.15, 2e-5);
        if (run.current == 1) {
            EXPECT_NEAR(audiofix::ToneLevel(frames + 1, 44100, 200, 2), 0.01125, 2e-5);   // its sideband below
        }
    }
    Globals::sess.reset();
}


// The tests below each run in a program of their own (support/OwnProgram.h): there the test's
// sound libraries start for the first time, and a program that freezes is seen from outside
// instead of hanging the whole run.
namespace {

using testsupport::InOwnProgram;
using testsupport::RunInOwnProgram;

// The main thread's pulse, watched from a thread of its own: when the event loop has not run
// for thirty seconds (longer than any wait of the program's own) the window no longer answers, and the program ends at once with the text
// given (the song it stood at), so a freeze is told apart from a slow machine.
class Heartbeat {
public:
    Heartbeat()
    {
        mBeat = Now();
        QObject::connect(&mTimer, &QTimer::timeout, [this] { mBeat = Now(); });
        mTimer.start(100);
        mWatch = std::thread([this] {
            while (!mStop) {
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
                if (Now() - mBeat > 30000) {
                    std::fprintf(stderr, "THE WINDOW STOPPED ANSWERING at %s\n", mAt.load());
                    std::fflush(stderr);
                    ::_exit(9);
                }
            }
        });
    }
    ~Heartbeat()
    {
        mStop = true;
        mWatch.join();
    }
    // The text of what the program does now (kept alive by the caller).
    void At(const char* what) { mAt = what; }

private:
    static qint64 Now()
    {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now().time_since_epoch()).count();
    }
    QTimer mTimer;
    std::atomic<qint64> mBeat{0};
    std::atomic<const char*> mAt{"the start"};
    std::atomic<bool> mStop{false};
    std::thread mWatch;
};

std::vector<std::string> EnvironmentNow()
{
    std::vector<std::string> all;
    for (char** e = environ; e && *e; ++e)
        all.emplace_back(*e);
    return all;
}

} // namespace

// A folder of short songs played through, each song's end starting the next on the song-end
// timer, under a real sound server: the window answers through every change, every song
// plays, in order, and nothing is said.
TEST_F(RealPlayerTest, SongChainInItsOwnProgram)
{
    if (!InOwnProgram("RealPlayerTest.SongChainInItsOwnProgram"))
        GTEST_SKIP() << "run by SongChanges.TheWindowAnswersThroughEveryAutomaticSongChange";
    if (!sPulse->ready)
        GTEST_SKIP() << "no sound server: " << sPulse->reason;
    QTemporaryDir folder;
    constexpr int kSongs = 16;
    QStringList names;
    for (int i = 0; i < kSongs; ++i) {
        names << QString("song %1.mp3").arg(i, 2, 10, QLatin1Char('0'));
        const QString path = folder.filePath(names.last());
        if (audiofix::HaveLame())
            ASSERT_TRUE(audiofix::MakeMp3(path, 0.5));
        else
            audiofix::WriteWav(path, 0.5, 44100);   // the same way through the decoder
    }
    // Choose Folder, then Play: row 0 plays and each song's end starts the next.
    fw::DialogScript::PushPath(folder.path());
    QTest::mouseClick(w().btnAudioFolder()->Widget(), Qt::LeftButton);
    ASSERT_TRUE(testsupport::SongsAdded(w()));
    ASSERT_EQ(w().lstAudioPlaylist()->ListCount(), kSongs);
    Heartbeat heartbeat;
    fw::DialogScript::ClearRecords();
    QTest::mouseClick(w().btnAudioPlay()->Widget(), Qt::LeftButton);
    testsupport::BackgroundSettled();   // the start has looked at its file
    ASSERT_TRUE(w().MoviePlayer1()->IsPlaying()) << qPrintable(fw::DialogScript::LastText());
    QStringList seen;
    QByteArray at;
    QElapsedTimer t;
    t.start();
    EXPECT_TRUE(testsupport::waitUntil([&] {
        if (seen.isEmpty() || seen.last() != Playing()) {
            seen << Playing();
            at = seen.last().toUtf8();
            heartbeat.At(at.constData());
            std::fprintf(stderr, "%6.1f s: %s\n", t.elapsed() / 1000.0, at.constData());
        }
        return w().lstAudioPlaylist()->ListIndex() == kSongs - 1 && !w().MoviePlayer1()->IsPlaying();
    }, 240000)) << qPrintable(seen.join(','));
    EXPECT_EQ(seen, names);
    EXPECT_TRUE(fw::DialogScript::Records().isEmpty()) << qPrintable(fw::DialogScript::LastText());
}

TEST(SongChanges, TheWindowAnswersThroughEveryAutomaticSongChange)
{
    if (qEnvironmentVariableIsSet("ORVANE_OWN_PROGRAM"))
        GTEST_SKIP() << "this is a program of one test";
    RunInOwnProgram("RealPlayerTest.SongChainInItsOwnProgram", 280000);
}

// Other threads read the environment at any time (the sound server's client, GStreamer's
// streaming threads, PortAudio's), so once a song plays nothing may change it: a variable
// added then moves the table they read from under them. Playing music starts GStreamer and
// its sink for the first time in this program.
TEST_F(RealPlayerTest, EnvironmentStandsWhileSoundRunsInItsOwnProgram)
{
    if (!InOwnProgram("RealPlayerTest.EnvironmentStandsWhileSoundRunsInItsOwnProgram"))
        GTEST_SKIP() << "run by SoundEnvironment.NothingChangesTheEnvironmentOnceSoundRuns";
    char** const table = environ;
    const std::vector<std::string> before = EnvironmentNow();
    Drop({"long.wav"});
    QTest::mouseClick(w().btnAudioPlay()->Widget(), Qt::LeftButton);
    testsupport::BackgroundSettled();   // the start has looked at its file
    ASSERT_TRUE(w().MoviePlayer1()->IsPlaying()) << qPrintable(fw::DialogScript::LastText());
    ASSERT_TRUE(testsupport::waitUntil([&] { return w().MoviePlayer1()->Position() > 0.2; }, 60000));
    QTest::mouseClick(w().btnAudioStop()->Widget(), Qt::LeftButton);
    EXPECT_EQ(EnvironmentNow(), before);
    EXPECT_EQ(environ, table);
}

TEST(SoundEnvironment, NothingChangesTheEnvironmentOnceSoundRuns)
{
    if (qEnvironmentVariableIsSet("ORVANE_OWN_PROGRAM"))
        GTEST_SKIP() << "this is a program of one test";
    RunInOwnProgram("RealPlayerTest.EnvironmentStandsWhileSoundRunsInItsOwnProgram", 120000);
}
