// The real player (GStreamer's playbin) on a sound server's null sink that nothing reads: such a
// sink takes sound in turns of 2 s, so a new stream starts only at its next turn, later than
// the song-end timer counts from, as a slow output (a headset over the air) starts late.
#include "support/PulseServer.h"
#include "support/BackgroundSettled.h"
#include "support/TestSupport.h"
#include "PlayerFixture.h"

#include <QMap>
#include <QScopeGuard>
#include <QTest>

#include <cstdio>

namespace {

class UndrainedSinkTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // No DrainSink: the sink keeps its own turns.
        sPulse = new testsupport::PulseServer({"module-null-sink sink_name=idle"}, "idle");
        if (!sPulse->ready)
            std::fprintf(stderr, "No sound server for the undrained sink: %s\n", sPulse->reason.c_str());
        fw::MoviePlayer::SetBackendFactory(nullptr);
        fw::MoviePlayer::SetOutputCheck(nullptr);
        fw::DialogScript::Begin();
        sDir = new QTemporaryDir;
        for (const char* n : {"one.wav", "two.wav", "three.wav"})
            audiofix::WriteWav(sDir->filePath(n), 1.0, 22050);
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
        delete sPulse;
    }
    void SetUp() override
    {
        if (!sPulse->ready)
            GTEST_SKIP() << "no sound server: " << sPulse->reason;
        fw::DialogScript::Begin();
        Globals::wnd = sWindow;
    }
    void TearDown() override { fw::DialogScript::End(); }

    static PlayerWindow& w() { return *sWindow; }
    static QString Playing()
    {
        auto m = w().MoviePlayer1()->GetMovie();
        return m ? QFileInfo(m->Path).fileName() : QString();
    }

    static inline PlayerWindow* sWindow = nullptr;
    static inline QTemporaryDir* sDir = nullptr;
    static inline testsupport::PulseServer* sPulse = nullptr;
};

} // namespace

// Each song of the chain plays to its length, and the player tells its end (its output has
// played the last of it), before the next one is loaded, however late its sound began.
TEST_F(UndrainedSinkTest, EverySongOfAChainIsHeardToItsEnd)
{
    const QStringList names{"one.wav", "two.wav", "three.wav"};
    fw::DragItem drag;
    for (const QString& n : names)
        drag.Files << sDir->filePath(n);
    FormEvent e;
    e.drag = &drag;
    w().lstAudioPlaylist_DropObject(w().lstAudioPlaylist(), e);
    ASSERT_TRUE(testsupport::SongsAdded(w()));
    ASSERT_EQ(w().lstAudioPlaylist()->ListCount(), 3);
    // The drop left its last song loaded: Play and Stop make the player idle, then Play with
    // no row selected starts row 0.
    QTest::mouseClick(w().btnAudioPlay()->Widget(), Qt::LeftButton);
    testsupport::BackgroundSettled();   // the start has looked at its file
    QTest::mouseClick(w().btnAudioStop()->Widget(), Qt::LeftButton);
    w().lstAudioPlaylist()->SelectNone();
    QTest::mouseClick(w().btnAudioPlay()->Widget(), Qt::LeftButton);
    testsupport::BackgroundSettled();   // the start has looked at its file
    ASSERT_TRUE(w().MoviePlayer1()->IsPlaying()) << qPrintable(fw::DialogScript::LastText());
    QStringList order;
    QMap<QString, double> highest;   // each song's farthest position while it was loaded
    QStringList told;                // the songs whose end the player told (all heard)
    QStringList cut;                 // the songs replaced before their end was told
    fw::MoviePlayer* mp = w().MoviePlayer1();
    const std::function<void()> windowsStop = mp->OnStop;
    mp->OnStop = [&] {
        if (mp->Duration() > 0 && mp->Position() >= mp->Duration())
            told << Playing();
        windowsStop();
    };
    const auto restore = qScopeGuard([&] { mp->OnStop = windowsStop; });
    QString current;
    EXPECT_TRUE(testsupport::waitUntil([&] {
        const QString now = Playing();
        if (now != current) {
            if (!current.isEmpty() && !told.contains(current))
                cut << current;
            current = now;
            order << now;
        }
        if (!now.isEmpty())
            highest[now] = std::max(highest.value(now), w().MoviePlayer1()->Position());
        return w().lstAudioPlaylist()->ListIndex() == 2 && !w().MoviePlayer1()->IsPlaying()
               && highest.value("three.wav") > 0;
    }, 60000)) << qPrintable(order.join(','));
    EXPECT_EQ(order, names);
    EXPECT_TRUE(cut.isEmpty()) << "replaced before their end: " << qPrintable(cut.join(','));
    EXPECT_EQ(told, names);
    for (const QString& n : names)
        EXPECT_GE(highest.value(n), 0.98) << qPrintable(n) << " was cut at " << highest.value(n) << " s";
    EXPECT_TRUE(fw::DialogScript::Records().isEmpty()) << qPrintable(fw::DialogScript::LastText());
    QTest::mouseClick(w().btnAudioStop()->Widget(), Qt::LeftButton);
}
