// Song files that lie, through the real window and the real player, on ALSA (a capture file
// behind the null device) and on the tests' own sound server, each in a program of its own: an
// RF64 file and a streaming manifest with MPEG frames inside are no sound files, never MP3s, and
// reach neither a decoder nor the network; a WAV of MPEG audio at one byte a second and an MP3
// whose Xing header claims 0xFFFFFFFF frames are listed at what their sizes can hold, and the
// chain goes on a second after the player tells their error or their end; once nothing plays
// (the chain's end, an error) the output is let go. The chain's boxes, real ones as the user
// meets them, show one at a time, and a box a song's start opens never holds the chain.
#include "support/MessageTexts.h"
#include "support/LoopbackServer.h"
#include "support/OwnProgram.h"
#include "support/PulseServer.h"
#include "support/TestSupport.h"
#include "PlayerFixture.h"
#include "support/BackgroundSettled.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <dlfcn.h>

// The helpers have a namespace of their own: the test files of a batch share one unit.
namespace lying_files {

const QString kNotSound = QStringLiteral("That's not a Movie or a sound file.");

QStringList Boxes() { return testsupport::MessageTexts(); }

// The sound set-up a run plays on, and whether its output is let go: on ALSA the capture file
// is no longer open in this program, on the sound server no playback stream is left.
class SoundSetUp {
public:
    explicit SoundSetUp(bool pulse)
    {
        mCapture = mDir.filePath("capture.raw");
        QString pcm = QStringLiteral("{ type file slave { pcm { type null } } file \"%1\" format \"raw\" }").arg(mCapture);
        if (pulse) {
            mPulse = std::make_unique<testsupport::PulseServer>(QStringList{"module-null-sink sink_name=test"}, "test");
            if (mPulse->ready && mPulse->DrainSink("test"))
                pcm = QStringLiteral("{ type pulse }");
            else
                reason = mPulse->ready ? "parec did not start" : mPulse->reason;
        } else {
            qputenv("PULSE_SERVER", "unix:/nonexistent/orvane-test/native");
        }
        audiofix::WriteFile(mDir.filePath("asound.conf"), ("pcm.!default " + pcm + "\n").toUtf8());
        qputenv("ALSA_CONFIG_PATH", mDir.filePath("asound.conf").toUtf8());
    }
    bool Ready() const { return reason.empty(); }
    bool OutputLetGo() const
    {
        if (mPulse)
            return testsupport::PulseServer::Pactl({"list", "short", "sink-inputs"}).output.trimmed().isEmpty();
        const QDir fds(QStringLiteral("/proc/self/fd"));
        for (const QFileInfo& fd : fds.entryInfoList(QDir::System | QDir::Files | QDir::NoDotAndDotDot))
            if (fd.symLinkTarget() == mCapture)
                return false;
        return true;
    }
    std::string reason;

private:
    QTemporaryDir mDir;
    QString mCapture;
    std::unique_ptr<testsupport::PulseServer> mPulse;
};

// The Audio page's window on GStreamer's own back end and output check, its boxes scripted.
PlayerWindow* OpenRealPlayer()
{
    fw::MoviePlayer::SetBackendFactory(nullptr);
    fw::MoviePlayer::SetOutputCheck(nullptr);
    fw::DialogScript::Begin();
    auto* w = new PlayerWindow;
    w->RaiseOpen();
    Globals::wnd = w;
    return w;
}

// Choose Folder clicked, the folder dialog answered with `folder`.
void ChooseFolder(PlayerWindow& w, const QString& folder)
{
    fw::DialogScript::PushPath(folder);
    QTest::mouseClick(w.btnAudioFolder()->Widget(), Qt::LeftButton);
}

void ClickRow(fw::Listbox* list, int row)
{
    list->SelectNone();
    QTest::mouseClick(list->Widget(), Qt::LeftButton, Qt::NoModifier, list->CellRect(row, 0).center());
}

void PlayLyingFiles(bool pulse)
{
    SoundSetUp sound(pulse);
    if (!sound.Ready())
        GTEST_SKIP() << "no sound server: " << sound.reason;
    ASSERT_TRUE(audiofix::HaveLame()) << "lame is not installed (scripts/setup.sh adds it)";
    testsupport::LoopbackServer server;
    int connections = 0;
    QObject::connect(&server.server, &QTcpServer::newConnection, [&] { ++connections; });
    QTemporaryDir folder, lone;
    // 200 KB that hold no frame: 200 s at MPEG's lowest rate, 1,000 bytes a second.
    audiofix::WriteFile(folder.filePath("1 bad.wav"), audiofix::WavOfMpeg(QByteArray(200000, '\0')));
    audiofix::WriteFile(folder.filePath("2 evil.mp3"), audiofix::DashManifest(server.url("/seg.mp4")));
    audiofix::WriteFile(folder.filePath("3 rf64.wav"), audiofix::Rf64WithFrames());
    ASSERT_TRUE(audiofix::MakeMp3(folder.filePath("4 liar.mp3"), 0.1));
    ASSERT_TRUE(audiofix::ClaimFrames(folder.filePath("4 liar.mp3"), 0xFFFFFFFF));
    {
        // 0.1 s of sound, then 400 KB of nothing: about 100 s at MPEG-1's lowest rate.
        QFile liar(folder.filePath("4 liar.mp3"));
        ASSERT_TRUE(liar.open(QIODevice::Append));
        liar.write(QByteArray(400000, '\0'));
    }
    audiofix::WriteFile(folder.filePath("5 one.wav"), audiofix::WavBytes(0.5, 22050));
    audiofix::WriteFile(lone.filePath("bad.wav"), audiofix::WavOfMpeg(QByteArray(200000, '\0')));

    PlayerWindow* w = OpenRealPlayer();
    fw::Listbox* list = w->lstAudioPlaylist();
    fw::MoviePlayer* mp = w->MoviePlayer1();
    auto playing = [&] { return mp->GetMovie() ? QFileInfo(mp->GetMovie()->Path).fileName() : QString(); };

    ChooseFolder(*w, folder.path());
    ASSERT_TRUE(testsupport::SongsAdded(*w));
    ASSERT_EQ(list->ListCount(), 5);
    // Listed at what their sizes hold (never the 75 hours and 31,000 hours their headers say),
    // far longer than they play.
    EXPECT_LE(list->CellTag(0, 2).toDouble(), 200.0);
    EXPECT_GT(list->CellTag(3, 2).toDouble(), 90.0);
    EXPECT_LT(list->CellTag(3, 2).toDouble(), QFileInfo(folder.filePath("4 liar.mp3")).size() / 4000.0 + 0.01);

    fw::DialogScript::ClearRecords();
    QTest::mouseClick(w->btnAudioPlay()->Widget(), Qt::LeftButton);
    QStringList seen;
    EXPECT_TRUE(testsupport::waitUntil([&] {
        if (!playing().isEmpty() && (seen.isEmpty() || seen.last() != playing()))
            seen << playing();
        return list->ListIndex() == 4 && playing() == "5 one.wav" && !mp->IsPlaying();
    }, 60000)) << qPrintable(seen.join(','));
    // The RF64 file and the manifest are passed over; the song that failed and the one that
    // ended short of its claimed length each hand on to the next.
    EXPECT_EQ(seen, QStringList({"1 bad.wav", "4 liar.mp3", "5 one.wav"}));
    const QStringList told = Boxes();
    ASSERT_EQ(told.size(), 1) << qPrintable(told.join('|'));
    EXPECT_TRUE(told.first().startsWith("The song cannot be played.")) << qPrintable(told.first());
    // The chain has ended: the output is let go.
    EXPECT_TRUE(testsupport::waitUntil([&] { return sound.OutputLetGo(); }, 30000));

    // Played by hand (a double-click on the row), the RF64 file and the manifest are no sound
    // files.
    for (int row : {1, 2}) {
        SCOPED_TRACE(row);
        fw::DialogScript::ClearRecords();
        ClickRow(list, row);
        ASSERT_EQ(list->ListIndex(), row);
        QTest::mouseDClick(list->Widget(), Qt::LeftButton, Qt::NoModifier, list->CellRect(row, 0).center());
        QTest::mouseRelease(list->Widget(), Qt::LeftButton, Qt::NoModifier, list->CellRect(row, 0).center());
        testsupport::BackgroundSettled();
        EXPECT_EQ(Boxes(), QStringList{kNotSound});
        EXPECT_FALSE(mp->IsPlaying());
    }
    EXPECT_EQ(connections, 0);

    // A song that fails, alone in its playlist: once it has told its error the output is let go.
    fw::DialogScript::PushPath(lone.path());
    QTest::mouseClick(w->btnAudioFolder()->Widget(), Qt::LeftButton);
    ASSERT_TRUE(testsupport::SongsAdded(*w));
    ASSERT_EQ(list->ListCount(), 1);
    fw::DialogScript::ClearRecords();
    QTest::mouseClick(w->btnAudioPlay()->Widget(), Qt::LeftButton);
    ASSERT_TRUE(testsupport::waitUntil([&] { return !Boxes().isEmpty(); }, 30000));
    EXPECT_TRUE(Boxes().first().startsWith("The song cannot be played.")) << qPrintable(Boxes().first());
    EXPECT_TRUE(testsupport::waitUntil([&] { return sound.OutputLetGo(); }, 30000));

    Globals::wnd = nullptr;
    delete w;
    fw::DialogScript::End();
}

} // namespace lying_files

TEST(PlayerLyingFiles, OnAlsaInItsOwnProgram)
{
    if (!testsupport::InOwnProgram("PlayerLyingFiles.OnAlsaInItsOwnProgram"))
        GTEST_SKIP() << "run by PlayerLyingFiles.NoneStopsTheChainOrReachesTheNetwork";
    lying_files::PlayLyingFiles(false);
}

TEST(PlayerLyingFiles, OnPulseInItsOwnProgram)
{
    if (!testsupport::InOwnProgram("PlayerLyingFiles.OnPulseInItsOwnProgram"))
        GTEST_SKIP() << "run by PlayerLyingFiles.NoneStopsTheChainOrReachesTheNetwork";
    lying_files::PlayLyingFiles(true);
}

TEST(PlayerLyingFiles, NoneStopsTheChainOrReachesTheNetwork)
{
    if (qEnvironmentVariableIsSet("ORVANE_OWN_PROGRAM"))
        GTEST_SKIP() << "this is a program of one test";
    testsupport::RunInOwnProgram("PlayerLyingFiles.OnAlsaInItsOwnProgram", 150000);
    testsupport::RunInOwnProgram("PlayerLyingFiles.OnPulseInItsOwnProgram", 150000);
}

namespace lying_files {

const QString kNoOutput = QStringLiteral("No audio output device is available.");
const QString kGone = QStringLiteral("Cannot find requested file.");

// Watches the application's message boxes from a timer, which runs in their own event loops:
// records each box's text as it first shows and how many were up at once, and presses OK on the
// one in front once `mayClose` says its moment has come (or at once when more than one is up).
class BoxWatcher {
public:
    explicit BoxWatcher(std::function<bool()> mayClose) : mMayClose(std::move(mayClose))
    {
        QObject::connect(&mTimer, &QTimer::timeout, [this] { Look(); });
        mTimer.start(20);
    }
    QStringList shown;
    int mostAtOnce = 0;
    static int Up() { return int(Boxes().size()); }

private:
    static QList<QMessageBox*> Boxes()
    {
        QList<QMessageBox*> up;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible())
                up << box;
        return up;
    }
    void Look()
    {
        const QList<QMessageBox*> up = Boxes();
        mostAtOnce = std::max(mostAtOnce, int(up.size()));
        for (QMessageBox* box : up)
            if (!box->property("watched").toBool()) {
                box->setProperty("watched", true);
                shown << box->text();
            }
        if (up.isEmpty() || (up.size() == 1 && !mMayClose()))
            return;
        auto* front = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!front || !up.contains(front))
            front = up.last();
        if (QAbstractButton* ok = front->button(QMessageBox::Ok))
            QTest::mouseClick(ok, Qt::LeftButton);
    }
    std::function<bool()> mMayClose;
    QTimer mTimer;
};

// A folder of two songs, the second deleted once listed, played from the first with real boxes:
// the first song's message, then the gone file's, one after the other.
void FirstSongsBoxThenAGoneFile(const QByteArray& first, const QString& firstsText)
{
    QTemporaryDir folder;
    audiofix::WriteFile(folder.filePath("1 first.wav"), first);
    audiofix::WriteWav(folder.filePath("2 gone.wav"), 1.0, 22050);
    PlayerWindow* w = OpenRealPlayer();
    ChooseFolder(*w, folder.path());
    ASSERT_TRUE(testsupport::SongsAdded(*w));
    ASSERT_EQ(w->lstAudioPlaylist()->ListCount(), 2);
    ASSERT_TRUE(QFile::remove(folder.filePath("2 gone.wav")));
    fw::DialogScript::End();   // the boxes from here on are real
    // A box stays up until the chain has taken its next step (the song-end timer and the
    // advance have both run out).
    BoxWatcher boxes([&] {
        return w->AudioTrackTimer()->Mode() == fw::Timer::ModeOff && w->AudioTimer2()->Mode() == fw::Timer::ModeOff;
    });
    QTest::mouseClick(w->btnAudioPlay()->Widget(), Qt::LeftButton);
    EXPECT_TRUE(testsupport::waitUntil([&] { return boxes.shown.size() >= 2 && BoxWatcher::Up() == 0; }, 60000))
        << qPrintable(boxes.shown.join('|'));
    ASSERT_FALSE(boxes.shown.isEmpty());
    EXPECT_TRUE(boxes.shown.first().startsWith(firstsText)) << qPrintable(boxes.shown.first());
    EXPECT_EQ(boxes.shown.mid(1), QStringList{kGone});
    EXPECT_EQ(boxes.mostAtOnce, 1);
    Globals::wnd = nullptr;
    delete w;
}

} // namespace lying_files

// No output device (ALSA's default names a card that is not there, no sound server answers).
TEST(PlayerBoxes, NoOutputThenAGoneFileInItsOwnProgram)
{
    if (!testsupport::InOwnProgram("PlayerBoxes.NoOutputThenAGoneFileInItsOwnProgram"))
        GTEST_SKIP() << "run by PlayerBoxes.TheChainShowsOneBoxAtATime";
    QTemporaryDir dir;
    audiofix::WriteFile(dir.filePath("asound.conf"), "pcm.!default { type hw card 99 device 0 }\n");
    qputenv("ALSA_CONFIG_PATH", dir.filePath("asound.conf").toUtf8());
    qputenv("PULSE_SERVER", "unix:/nonexistent/orvane-test/native");
    lying_files::FirstSongsBoxThenAGoneFile(audiofix::WavBytes(1.0, 22050), lying_files::kNoOutput);
}

// A song whose playback fails (MPEG audio in a WAV that holds no frame), on the tests' own
// sound server.
TEST(PlayerBoxes, AFailedSongThenAGoneFileInItsOwnProgram)
{
    if (!testsupport::InOwnProgram("PlayerBoxes.AFailedSongThenAGoneFileInItsOwnProgram"))
        GTEST_SKIP() << "run by PlayerBoxes.TheChainShowsOneBoxAtATime";
    testsupport::PulseServer pulse({"module-null-sink sink_name=test"}, "test");
    if (!pulse.ready)
        GTEST_SKIP() << "no sound server: " << pulse.reason;
    ASSERT_TRUE(pulse.DrainSink("test"));
    lying_files::FirstSongsBoxThenAGoneFile(audiofix::WavOfMpeg(QByteArray(20000, '\0')), "The song cannot be played.");
}

TEST(PlayerBoxes, TheChainShowsOneBoxAtATime)
{
    if (qEnvironmentVariableIsSet("ORVANE_OWN_PROGRAM"))
        GTEST_SKIP() << "this is a program of one test";
    testsupport::RunInOwnProgram("PlayerBoxes.NoOutputThenAGoneFileInItsOwnProgram", 120000);
    testsupport::RunInOwnProgram("PlayerBoxes.AFailedSongThenAGoneFileInItsOwnProgram", 120000);
}

// The advance is armed before the next song starts: the no-output box that start opens (a real
// one, which waits for the user) does not hold the playlist, whose advance selects the new row
// behind it.
TEST_F(PlayerTest, ABoxTheNextSongsStartOpensNeverHoldsTheChain)
{
    AddSongs({"a.wav", "b.wav", "c.wav"});
    QTest::mouseClick(w().btnAudioPlay()->Widget(), Qt::LeftButton);
    Settle();
    ASSERT_TRUE(w().MoviePlayer1()->IsPlaying());
    ASSERT_EQ(SelectedRow(), 0);
    sOutput = false;   // the output goes away before the next song
    fw::DialogScript::End();
    bool advancedBehindTheBox = false;
    QElapsedTimer bound;
    bound.start();
    lying_files::BoxWatcher boxes([&] {
        // Closed once the advance has run behind it; a watch of 30 s at most, should it never.
        advancedBehindTheBox = SelectedRow() == 1;
        return advancedBehindTheBox || bound.elapsed() > 30000;
    });
    // The song plays to its end and the player tells it; the song-end timer brings the next.
    backend().position = w().MoviePlayer1()->Duration();
    backend().OnEnded();
    EXPECT_TRUE(testsupport::waitUntil([&] { return !boxes.shown.isEmpty() && lying_files::BoxWatcher::Up() == 0; }, 60000));
    EXPECT_EQ(boxes.shown, QStringList{lying_files::kNoOutput});
    EXPECT_TRUE(advancedBehindTheBox);
    EXPECT_EQ(SelectedRow(), 1);
    fw::DialogScript::Begin();
}

// The main thread never asks GStreamer for the position of the song that plays: the back end's
// thread reads it and keeps it. GStreamer's log names the thread of every position query its
// sink is asked.
TEST(PlayerPosition, ReadOffTheMainThreadInItsOwnProgram)
{
    if (!testsupport::InOwnProgram("PlayerPosition.ReadOffTheMainThreadInItsOwnProgram"))
        GTEST_SKIP() << "run by PlayerPosition.TheMainThreadNeverAsksGStreamer";
    QTemporaryDir dir;
    const QString log = dir.filePath("gst.log");
    qputenv("GST_DEBUG", "basesink:6");
    qputenv("GST_DEBUG_FILE", log.toUtf8());
    qputenv("GST_DEBUG_NO_COLOR", "1");
    audiofix::WriteFile(dir.filePath("asound.conf"), "pcm.!default { type null }\n");
    qputenv("ALSA_CONFIG_PATH", dir.filePath("asound.conf").toUtf8());
    qputenv("PULSE_SERVER", "unix:/nonexistent/orvane-test/native");
    // GLib's name of this thread, as the log gives it.
    using ThreadSelf = void* (*)();
    const auto threadSelf = reinterpret_cast<ThreadSelf>(::dlsym(RTLD_DEFAULT, "g_thread_self"));
    ASSERT_TRUE(threadSelf);
    const QByteArray mainThread = "0x" + QByteArray::number(quintptr(threadSelf()), 16);
    audiofix::WriteWav(dir.filePath("song.wav"), 30.0, 8000);
    PlayerWindow* w = lying_files::OpenRealPlayer();
    lying_files::ChooseFolder(*w, dir.path());
    ASSERT_TRUE(testsupport::SongsAdded(*w));
    ASSERT_EQ(w->lstAudioPlaylist()->ListCount(), 1);
    QTest::mouseClick(w->btnAudioPlay()->Widget(), Qt::LeftButton);
    // The page's clock asks the position each second, and so does this wait, many times.
    const QString clock = w->AudioLabel1()->Text();
    EXPECT_TRUE(testsupport::waitUntil([&] {
        return w->MoviePlayer1()->Position() > 1.5 && w->AudioLabel1()->Text() != clock;
    }, 60000));
    QTest::mouseClick(w->btnAudioStop()->Widget(), Qt::LeftButton);
    Globals::wnd = nullptr;
    delete w;
    fw::DialogScript::End();
    QFile f(log);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    int asked = 0;
    QList<QByteArray> fromMain;
    for (const QByteArray& line : f.readAll().split('\n')) {
        if (!line.contains("position query"))
            continue;
        ++asked;
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() > 2 && fields[2].toLower() == mainThread)
            fromMain << line.left(300);
    }
    EXPECT_GT(asked, 0);   // the back end's thread asked
    EXPECT_TRUE(fromMain.isEmpty()) << fromMain.size() << " from the main thread, the first: "
                                    << fromMain.value(0).constData();
}

TEST(PlayerPosition, TheMainThreadNeverAsksGStreamer)
{
    if (qEnvironmentVariableIsSet("ORVANE_OWN_PROGRAM"))
        GTEST_SKIP() << "this is a program of one test";
    testsupport::RunInOwnProgram("PlayerPosition.ReadOffTheMainThreadInItsOwnProgram", 120000);
}
