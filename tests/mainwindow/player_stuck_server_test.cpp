// The music player on a sound server that stops answering (SIGSTOP) in the middle of a song:
// the window answers throughout, whatever the user does meanwhile, and playback goes on once the
// server answers again (SIGCONT).
#include "support/BackgroundSettled.h"
#include "support/OwnProgram.h"
#include "support/PulseServer.h"
#include "support/TestSupport.h"
#include "PlayerFixture.h"

#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <mutex>
#include <sys/inotify.h>
#include <thread>
#include <unistd.h>

using SW = SessionWindow;

namespace {

// ALSA's default device, for the program's clients, goes to the sound server.
class AlsaToPulse {
public:
    AlsaToPulse()
    {
        mPath = mDir.filePath("asound.conf");
        audiofix::WriteFile(mPath, "pcm.!default { type pulse }\n");
        qputenv("ALSA_CONFIG_PATH", mPath.toUtf8());
    }
    ~AlsaToPulse() { qunsetenv("ALSA_CONFIG_PATH"); }

private:
    QTemporaryDir mDir;
    QString mPath;
};

// A process stopped (SIGSTOP) until Resume, and at the latest `limitMs` later: a thread of its
// own starts it again then, so a window frozen on it gets going again and the test can tell how
// long it stood.
class StoppedProcess {
public:
    StoppedProcess(qint64 pid, int limitMs) : mPid(pid_t(pid))
    {
        ::kill(mPid, SIGSTOP);
        mWatch = std::thread([this, limitMs] {
            std::unique_lock<std::mutex> lock(mMutex);
            mCv.wait_for(lock, std::chrono::milliseconds(limitMs), [this] { return mResumed; });
            ::kill(mPid, SIGCONT);
        });
    }
    ~StoppedProcess() { Resume(); }
    void Resume()
    {
        {
            std::lock_guard<std::mutex> lock(mMutex);
            mResumed = true;
        }
        mCv.notify_all();
        if (mWatch.joinable())
            mWatch.join();
    }

private:
    pid_t mPid;
    std::mutex mMutex;
    std::condition_variable mCv;
    bool mResumed = false;
    std::thread mWatch;
};

// How long `f` (a user's action on the window) takes to return, in ms.
template <class F>
qint64 TimedMs(F f)
{
    QElapsedTimer t;
    t.start();
    f();
    return t.elapsed();
}

// How long the event loop takes to run a timer of no delay, in ms.
qint64 RoundTripMs()
{
    bool fired = false;
    return TimedMs([&] {
        QTimer::singleShot(0, [&] { fired = true; });
        testsupport::waitUntil([&] { return fired; }, 60000);
    });
}

// A click in the middle of a control that must be enabled to take it.
void ClickEnabled(fw::Control* c)
{
    ASSERT_TRUE(c->Enabled()) << qPrintable(c->Name());
    QTest::mouseClick(c->Widget(), Qt::LeftButton, {}, c->Widget()->rect().center());
    testsupport::BackgroundSettled();   // a start it asks for has looked at its file
}

} // namespace

TEST(StuckSoundServer, TheWindowAnswersWhileTheServerIsStoppedInItsOwnProgram)
{
    if (!testsupport::InOwnProgram("StuckSoundServer.TheWindowAnswersWhileTheServerIsStoppedInItsOwnProgram"))
        GTEST_SKIP() << "run by StuckSoundServer.TheWindowAnswersThroughAStoppedServer";
    testsupport::PulseServer pulse({"module-null-sink sink_name=test"}, "test");
    if (!pulse.ready)
        GTEST_SKIP() << "no sound server: " << pulse.reason;
    ASSERT_TRUE(pulse.DrainSink("test"));
    AlsaToPulse alsa;
    fw::DialogScript::Begin();
    QTemporaryDir dir;
    for (const char* n : {"first.wav", "second.wav"})
        audiofix::WriteWav(dir.filePath(n), 60.0, 8000);
    auto* w = new PlayerWindow;
    w->RaiseOpen();
    Globals::wnd = w;
    fw::MoviePlayer* mp = w->MoviePlayer1();
    auto playing = [&] { return mp->GetMovie() ? QFileInfo(mp->GetMovie()->Path).fileName() : QString(); };
    {
        fw::DragItem drag;
        drag.Files << dir.filePath("first.wav") << dir.filePath("second.wav");
        FormEvent e;
        e.drag = &drag;
        w->lstAudioPlaylist_DropObject(w->lstAudioPlaylist(), e);
    }
    ASSERT_TRUE(testsupport::SongsAdded(*w));
    w->sldVolume()->SetValue(200);
    fw::DialogScript::ClearRecords();
    ClickEnabled(w->btnAudioPlay());
    ASSERT_TRUE(mp->IsPlaying()) << qPrintable(fw::DialogScript::LastText());
    ASSERT_TRUE(testsupport::waitUntil([&] { return mp->Position() > 0.5; }, 60000));
    ASSERT_EQ(playing(), "first.wav");

    // The server stops answering mid-song; it goes on by itself 20 s later, should the window
    // be frozen on it.
    constexpr qint64 kAnswerMs = 3000;
    StoppedProcess stopped(pulse.Pid(), 20000);
    EXPECT_LT(RoundTripMs(), kAnswerMs);
    // Keys on the volume slider: each is taken at once, and the player has the slider's value.
    QWidget* slider = w->sldVolume()->Widget();
    slider->setFocus();
    for (int i = 0; i < 3; ++i)
        EXPECT_LT(TimedMs([&] { QTest::keyClick(slider, Qt::Key_Left); }), kAnswerMs) << "key " << i;
    EXPECT_EQ(w->sldVolume()->Value(), 197);
    EXPECT_EQ(mp->Volume(), 197);
    EXPECT_EQ(w->lblAudioPlayerVolume()->Text(), "76");
    // A song change: Next loads the second song and starts it (it waits for the server).
    EXPECT_LT(TimedMs([&] { ClickEnabled(w->btnNextSong()); }), kAnswerMs);
    EXPECT_EQ(playing(), "second.wav");
    EXPECT_EQ(w->lstAudioPlaylist()->ListIndex(), 1);
    EXPECT_TRUE(mp->IsPlaying());
    EXPECT_LT(mp->Position(), 1.0);   // read at once: the new song's start
    EXPECT_LT(RoundTripMs(), kAnswerMs);
    // The volume again, while the new song waits for the server.
    slider->setFocus();
    for (int i = 0; i < 3; ++i)
        EXPECT_LT(TimedMs([&] { QTest::keyClick(slider, Qt::Key_Right); }), kAnswerMs) << "key " << i;
    EXPECT_EQ(w->sldVolume()->Value(), 200);
    EXPECT_EQ(mp->Volume(), 200);
    // Pause and Play again.
    EXPECT_LT(TimedMs([&] { ClickEnabled(w->btnAudioPause()); }), kAnswerMs);
    EXPECT_FALSE(mp->IsPlaying());
    EXPECT_TRUE(w->btnAudioPlay()->Enabled());
    EXPECT_LT(TimedMs([&] { ClickEnabled(w->btnAudioPlay()); }), kAnswerMs);
    EXPECT_TRUE(mp->IsPlaying());
    EXPECT_EQ(playing(), "second.wav");
    // The clock goes on: the playing time moves on the page.
    const QString before = w->AudioLabel2()->Text();
    EXPECT_TRUE(testsupport::waitUntil([&] { return w->AudioLabel2()->Text() != before; }, 5000)) << qPrintable(before);
    EXPECT_LT(RoundTripMs(), kAnswerMs);

    // The server answers again: the second song plays on.
    stopped.Resume();
    EXPECT_TRUE(testsupport::waitUntil([&] { return playing() == "second.wav" && mp->Position() > 1.0; }, 60000))
        << "playing " << qPrintable(playing()) << " at " << mp->Position();
    EXPECT_TRUE(mp->IsPlaying());
    EXPECT_TRUE(fw::DialogScript::Records().isEmpty()) << qPrintable(fw::DialogScript::LastText());
    ClickEnabled(w->btnAudioStop());
    EXPECT_FALSE(mp->IsPlaying());
    Globals::wnd = nullptr;
    delete w;
    fw::DialogScript::End();
}

TEST(StuckSoundServer, TheWindowAnswersThroughAStoppedServer)
{
    if (qEnvironmentVariableIsSet("ORVANE_OWN_PROGRAM"))
        GTEST_SKIP() << "this is a program of one test";
    testsupport::RunInOwnProgram("StuckSoundServer.TheWindowAnswersWhileTheServerIsStoppedInItsOwnProgram", 180000);
}

// Songs chosen one after another while the sound server does not answer: once it answers, the
// last one plays; those replaced while waiting their turn never start a stream of their own.
TEST(StuckSoundServer, OnlyTheLastSongChosenWhileStoppedPlaysInItsOwnProgram)
{
    if (!testsupport::InOwnProgram("StuckSoundServer.OnlyTheLastSongChosenWhileStoppedPlaysInItsOwnProgram"))
        GTEST_SKIP() << "run by StuckSoundServer.OnlyTheLastSongChosenWhileStoppedPlays";
    testsupport::PulseServer pulse({"module-null-sink sink_name=test"}, "test");
    if (!pulse.ready)
        GTEST_SKIP() << "no sound server: " << pulse.reason;
    ASSERT_TRUE(pulse.DrainSink("test"));
    AlsaToPulse alsa;
    fw::DialogScript::Begin();
    QTemporaryDir dir;
    for (const char* n : {"1.wav", "2.wav", "3.wav", "4.wav"})
        audiofix::WriteWav(dir.filePath(n), 60.0, 8000);
    auto* w = new PlayerWindow;
    w->RaiseOpen();
    Globals::wnd = w;
    fw::MoviePlayer* mp = w->MoviePlayer1();
    auto playing = [&] { return mp->GetMovie() ? QFileInfo(mp->GetMovie()->Path).fileName() : QString(); };
    fw::DialogScript::PushPath(dir.path());
    ClickEnabled(w->btnAudioFolder());
    ASSERT_TRUE(testsupport::SongsAdded(*w));
    ASSERT_EQ(w->lstAudioPlaylist()->ListCount(), 4);
    fw::DialogScript::ClearRecords();
    ClickEnabled(w->btnAudioPlay());
    ASSERT_TRUE(testsupport::waitUntil([&] { return mp->Position() > 0.5; }, 60000));
    // The server numbers its streams in the order it makes them, never reusing a number: the
    // streams made from here on are those numbered past the one that plays now. (A watcher of
    // the server's events could miss them, when it had not yet subscribed as the server stopped.)
    auto streamNumber = [] {
        return testsupport::PulseServer::Pactl({"list", "short", "sink-inputs"}).output.section('\t', 0, 0).trimmed();
    };
    const QString first = streamNumber();
    ASSERT_FALSE(first.isEmpty());
    // Who opens the third song from here on (the window read it at its Next, before the
    // server answers again).
    const int opens = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(opens, 0);
    ASSERT_GE(::inotify_add_watch(opens, QFile::encodeName(dir.filePath("3.wav")).constData(), IN_OPEN), 0);
    auto thirdOpened = [&] {
        char buf[4096];
        bool any = false;
        while (::read(opens, buf, sizeof buf) > 0)
            any = true;
        return any;
    };
    {
        StoppedProcess stopped(pulse.Pid(), 20000);
        for (int i = 0; i < 3; ++i)
            ClickEnabled(w->btnNextSong());
        EXPECT_EQ(playing(), "4.wav");
        // The tags of the rows Next selected are read in the background: those reads are done
        // before the watch begins.
        ASSERT_TRUE(testsupport::BackgroundSettled());
        thirdOpened();
        stopped.Resume();
    }
    // Once the server answers, the last song plays in the one stream made for it.
    QString current;
    EXPECT_TRUE(testsupport::waitUntil([&] {
        current = streamNumber();
        return mp->Position() > 0.5 && !current.isEmpty() && current.toInt() > first.toInt();
    }, 60000)) << qPrintable(first + " " + current);
    // Besides the last song's stream, at most the one whose start the stopped server held (the
    // first Next's) is made; the songs queued behind it were dropped unrun.
    EXPECT_EQ(playing(), "4.wav");
    EXPECT_LE(current.toInt() - first.toInt(), 2) << qPrintable(first + " " + current);
    EXPECT_FALSE(thirdOpened());   // its load was dropped unrun
    ::close(opens);
    EXPECT_TRUE(fw::DialogScript::Records().isEmpty()) << qPrintable(fw::DialogScript::LastText());
    ClickEnabled(w->btnAudioStop());
    Globals::wnd = nullptr;
    delete w;
    fw::DialogScript::End();
}

TEST(StuckSoundServer, OnlyTheLastSongChosenWhileStoppedPlays)
{
    if (qEnvironmentVariableIsSet("ORVANE_OWN_PROGRAM"))
        GTEST_SKIP() << "this is a program of one test";
    testsupport::RunInOwnProgram("StuckSoundServer.OnlyTheLastSongChosenWhileStoppedPlaysInItsOwnProgram", 180000);
}
