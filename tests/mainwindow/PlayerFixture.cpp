// The player fixture's bodies (PlayerFixture.h), compiled once for every test file that uses
// them.
#include "PlayerFixture.h"

// Runs the player tests on a real window with a fake movie back end and an output check that tests
// can switch. The back end factory is installed before the window is built, and the song files
// live in a temporary directory shared by the suite. SetUp empties the playlist through its own
// menu command, and songs are then added by a simulated drop.
void PlayerTest::SetUpTestSuite()
{
    fw::MoviePlayer::SetBackendFactory([] { return std::make_unique<FakeMovieBackend>(); });
    fw::MoviePlayer::SetOutputCheck([] { return sOutput; });
    fw::DialogScript::Begin();
    sDir = new QTemporaryDir;
    for (const char* n : {"a.wav", "b.wav", "c.wav", "d.wav", "e.wav"})
        audiofix::WriteWav(sDir->filePath(n), 1.0);
    audiofix::WriteWav(sDir->filePath("long.wav"), 300.0, 1000);
    audiofix::WriteFile(sDir->filePath("notes.txt"), "not music");
    sWindow = new PlayerWindow;
    sWindow->RaiseOpen();
    Globals::wnd = sWindow;
    fw::DialogScript::End();
}

void PlayerTest::TearDownTestSuite()
{
    if (Globals::wnd == sWindow)
        Globals::wnd = nullptr;
    delete sWindow;
    sWindow = nullptr;
    delete sDir;
    fw::MoviePlayer::SetBackendFactory(nullptr);
    fw::MoviePlayer::SetOutputCheck(nullptr);
}

void PlayerTest::SetUp()
{
    fw::DialogScript::Begin();
    Globals::wnd = sWindow;
    sOutput = true;
    w().chkLoopSong()->SetValue(false);
    w().chkShuffle()->SetValue(false);
    // Songs still arriving would land in the playlist after it was cleared.
    EXPECT_TRUE(SongsAdded());   // nothing of an earlier test is still being added
    Menu("Clear Playlist");
    w().sldVolume()->SetValue(256);
    w().audioMuted = false;
    w().audioCntr = 0;
    // Clearing comes last, so dialogs raised by the reset itself do not count in a test.
    fw::DialogScript::ClearRecords();
}

void PlayerTest::TearDown()
{
    player::SetSongInfoWriter(nullptr);
    player::SetFolderRevealer(nullptr);
    navigation::SetHelpWriter(nullptr);
    fw::DialogScript::End();
}

void PlayerTest::AddSongs(const QStringList& names)
{
    fw::DragItem drag;
    for (const QString& n : names)
        drag.Files << File(n.toUtf8().constData());
    FormEvent e;
    e.drag = &drag;
    w().lstAudioPlaylist_DropObject(w().lstAudioPlaylist(), e);
    EXPECT_TRUE(SongsAdded());
}

void PlayerTest::SongEnds()
{
    if (FakeMovieBackend::last && w().MoviePlayer1()->GetMovie()) {
        backend().position = w().MoviePlayer1()->Duration();
        // The end is reported only for a playing movie. A paused one just has its position moved,
        // yet the timer handler still runs afterwards, as that is where the window reacts.
        if (w().MoviePlayer1()->IsPlaying() && backend().OnEnded)
            backend().OnEnded();
    }
    Press(&SessionWindow::AudioTrackTimer_Action);
}
