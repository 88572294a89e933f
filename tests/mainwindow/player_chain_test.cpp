// The playlist's chain of songs with a stand-in back end, driven from the Audio page's buttons,
// boxes and rows: a song heard to its end whatever its start, Play from a selected row, Loop
// ticked and unticked during a song, songs that cannot be played at their turn, no output at a
// change, and rows deleted within a change.
#include "framework_ui/Buttons.h"
#include "framework_ui/Listbox.h"
#include "support/TestSupport.h"
#include "PlayerFixture.h"

#include <QTest>

using fw::Timer;
using SW = SessionWindow;

namespace {

class PlayerChain : public PlayerTest {
protected:
    static fw::Listbox& List() { return *w().lstAudioPlaylist(); }
    static QWidget* ListWidget() { return List().Widget(); }
    static void ClickRow(int row)
    {
        QTest::mouseClick(ListWidget(), Qt::LeftButton, Qt::NoModifier, List().CellRect(row, 0).center());
    }
    static void Click(fw::Control* c)
    {
        ASSERT_TRUE(c->Enabled()) << qPrintable(c->Name());
        QTest::mouseClick(c->Widget(), Qt::LeftButton);
        Settle();
    }
    // Play on a playlist just dropped (whose last file the drop left loaded): Play and Stop
    // clear it first, so the next Play goes by the selection.
    static void Idle()
    {
        if (w().MoviePlayer1()->GetMovie()) {
            Click(w().btnAudioPlay());
            Click(w().btnAudioStop());
        }
    }
    // Play with no row selected: row 0 plays, and the playlist goes on from it.
    static void PlayFromTop()
    {
        Idle();
        List().SelectNone();
        Click(w().btnAudioPlay());
        ASSERT_EQ(SelectedRow(), 0);
    }
    static QString RowName(int row) { return QFileInfo(List().RowTag(row).toString()).fileName(); }
    static int MessagesSaying(const QString& text)
    {
        int n = 0;
        for (const fw::DialogRecord& r : fw::DialogScript::Records())
            n += r.text == text;
        return n;
    }
};

} // namespace

// The song-end timer counts from the start, the sound may start later: while the song still
// plays short of its length the timer is armed again for what is left; at its length it waits
// in short turns for the player's end event, and the next song comes a second after that end.
// A song that no longer plays is not waited for, nor one whose end is never told.
TEST_F(PlayerChain, TheNextSongWaitsUntilTheSongThatPlaysHasBeenHeardToItsEnd)
{
    AddSongs({"long.wav", "a.wav"});
    struct Case {
        const char* what;
        double position;      // where the 300 s song stands when its end timer fires
        bool paused;          // the song no longer plays (a fade's end, a failed output)
        int rearmedMs;        // 0: the next song starts
    };
    const Case cases[] = {
        {"a song that began 2 s late", 298.0, false, 2000},
        {"a song whose sound is half a second behind", 299.5, false, 500},
        {"a song a few milliseconds short of its length", 299.99, false, 100},
        {"a song at its length, its end not yet told", 300.0, false, 100},
        {"a song stopped short of its end", 120.0, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayFromTop();
        ASSERT_EQ(LoadedName(), "long.wav");
        backend().position = c.position;
        if (c.paused)
            w().MoviePlayer1()->Stop();
        Press(&SW::AudioTrackTimer_Action);
        if (c.rearmedMs) {
            EXPECT_EQ(LoadedName(), "long.wav");
            EXPECT_EQ(w().AudioTrackTimer()->Mode(), Timer::ModeSingle);
            EXPECT_EQ(w().AudioTrackTimer()->Period(), c.rearmedMs);
            EXPECT_EQ(w().AudioTimer2()->Mode(), Timer::ModeOff);
            // It plays on to its length, then its end is told: the next song comes a second
            // after it.
            backend().position = 300.0;
            Press(&SW::AudioTrackTimer_Action);
            EXPECT_EQ(LoadedName(), "long.wav");
            EXPECT_EQ(w().AudioTrackTimer()->Period(), 100);
            backend().OnEnded();
            EXPECT_EQ(w().AudioTrackTimer()->Mode(), Timer::ModeSingle);
            EXPECT_EQ(w().AudioTrackTimer()->Period(), 1000);
            Press(&SW::AudioTrackTimer_Action);
        }
        EXPECT_EQ(LoadedName(), "a.wav");
        EXPECT_EQ(w().AudioTimer2()->Mode(), Timer::ModeSingle);
        Click(w().btnAudioStop());
    }
    // An output that never tells the end: the playlist goes on after 30 turns of 100 ms.
    PlayFromTop();
    backend().position = 300.0;
    int turns = 0;
    while (LoadedName() == "long.wav" && turns < 100) {
        Press(&SW::AudioTrackTimer_Action);
        ++turns;
    }
    EXPECT_EQ(turns, 31);
    EXPECT_EQ(LoadedName(), "a.wav");
}

// Play with a row selected plays that row, and the playlist goes on from it.
TEST_F(PlayerChain, PlayFromASelectedRowGoesOnThroughThePlaylist)
{
    AddSongs({"a.wav", "b.wav", "c.wav", "d.wav"});
    Idle();
    ClickRow(1);
    Click(w().btnAudioPlay());
    EXPECT_EQ(LoadedName(), "b.wav");
    EXPECT_EQ(List().SelectedRows(), QList<int>{1});
    EXPECT_EQ(w().AudioTrackTimer()->Mode(), Timer::ModeSingle);
    EXPECT_EQ(w().AudioTrackTimer()->Period(), 1000);
    SongEnds();
    EXPECT_EQ(LoadedName(), "c.wav");
    Press(&SW::AudioTimer2_Action);
    EXPECT_EQ(List().SelectedRows(), QList<int>{2});
    SongEnds();
    EXPECT_EQ(LoadedName(), "d.wav");
}

// Loop ticked during a playlist song repeats it; unticked, the clock runs again and the
// playlist goes on at the end of the song that plays.
TEST_F(PlayerChain, LoopTickedThenUntickedLetsThePlaylistGoOn)
{
    AddSongs({"a.wav", "b.wav", "c.wav"});
    PlayFromTop();
    ASSERT_EQ(w().AudioTrackTimer()->Mode(), Timer::ModeSingle);
    Click(w().chkLoopSong());
    ASSERT_TRUE(w().chkLoopSong()->Value());
    // The song's end: the player starts it again, and the song-end timer, when it comes,
    // starts nothing.
    backend().position = 1.0;
    const int plays = backend().plays;
    backend().OnEnded();
    EXPECT_EQ(backend().plays, plays + 1);
    w().AudioTrackTimer()->SetPeriod(1);
    ASSERT_TRUE(testsupport::waitUntil([] { return w().AudioTrackTimer()->Mode() == Timer::ModeOff; }, 10000));
    EXPECT_EQ(LoadedName(), "a.wav");
    EXPECT_EQ(w().AudioTimer1()->Mode(), Timer::ModeOff);   // a repeat runs without the clock
    // Unticked 0.3 s into a repeat: the rest of the song is armed, and the clock runs.
    backend().position = 0.3;
    Click(w().chkLoopSong());
    ASSERT_FALSE(w().chkLoopSong()->Value());
    EXPECT_EQ(w().AudioTrackTimer()->Mode(), Timer::ModeSingle);
    EXPECT_EQ(w().AudioTrackTimer()->Period(), 700);
    EXPECT_EQ(w().AudioTimer1()->Mode(), Timer::ModeMultiple);
    SongEnds();
    EXPECT_EQ(LoadedName(), "b.wav");
    Press(&SW::AudioTimer2_Action);
    EXPECT_EQ(List().SelectedRows(), QList<int>{1});
    // Unticked while paused: nothing is armed until Play.
    Click(w().btnAudioPause());
    Click(w().chkLoopSong());
    Click(w().chkLoopSong());
    EXPECT_EQ(w().AudioTrackTimer()->Mode(), Timer::ModeOff);
}

// A song that is there but holds no sound (random bytes named .mp3, an empty .wav) is passed
// over at its turn without a message, in list and in shuffle order; one at the end of the list
// ends the playlist as quietly.
TEST_F(PlayerChain, SongsThatCannotBePlayedArePassedOverAtTheirTurn)
{
    QByteArray noise(4096, '\0');
    for (int i = 0; i < noise.size(); ++i)
        noise[i] = char((i * 7919 + 13) % 251);
    audiofix::WriteFile(sDir->filePath("noise.mp3"), noise);
    audiofix::WriteFile(sDir->filePath("empty.wav"), QByteArray());
    ASSERT_FALSE(fw::OpenAsMovie(sDir->filePath("noise.mp3")));
    ASSERT_FALSE(fw::OpenAsMovie(sDir->filePath("empty.wav")));

    // List order: a, noise, empty, b, noise.
    AddSongs({"a.wav", "noise.mp3", "empty.wav", "b.wav", "noise.mp3"});
    ASSERT_EQ(List().ListCount(), 5);
    PlayFromTop();
    SongEnds();
    EXPECT_EQ(LoadedName(), "b.wav");
    EXPECT_TRUE(backend().playing);
    ASSERT_EQ(w().AudioTimer2()->Mode(), Timer::ModeSingle);
    Press(&SW::AudioTimer2_Action);
    EXPECT_EQ(List().SelectedRows(), QList<int>{3});
    const int plays = backend().plays;
    SongEnds();   // only a song that cannot be played is left
    EXPECT_EQ(backend().plays, plays);
    EXPECT_EQ(LoadedName(), "b.wav");
    EXPECT_TRUE(fw::DialogScript::Records().isEmpty()) << qPrintable(fw::DialogScript::LastText());
    Idle();

    // Shuffle order: the entries that cannot be played are stepped over too.
    Click(w().chkShuffle());
    w().ShuffleList = {0, 1, 2, 3, 4};
    Click(w().btnAudioPlay());
    ASSERT_EQ(LoadedName(), "a.wav");
    SongEnds();
    EXPECT_EQ(LoadedName(), "b.wav");
    EXPECT_EQ(w().ShufflePosition, 4);
    Press(&SW::AudioTimer2_Action);
    EXPECT_EQ(List().SelectedRows(), QList<int>{3});
    // Past the last entry a new order begins, and a song that can be played comes from it.
    SongEnds();
    EXPECT_TRUE(LoadedName() == "a.wav" || LoadedName() == "b.wav") << qPrintable(LoadedName());
    EXPECT_TRUE(backend().playing);
    EXPECT_TRUE(fw::DialogScript::Records().isEmpty()) << qPrintable(fw::DialogScript::LastText());
}

// No output at a song change: its message is up while the playlist goes on behind it (the
// advance selects the song, the next song's turn comes), and the same message is not stacked
// on it. With the output back the chain plays again.
TEST_F(PlayerChain, NoOutputAtAChangeShowsOneMessageAndThePlaylistGoesOnBehindIt)
{
    const QString noOutput = QStringLiteral("No audio output device is available.");
    AddSongs({"a.wav", "b.wav", "c.wav", "d.wav"});
    PlayFromTop();
    sOutput = false;
    bool advanced = false, nextTurn = false;
    fw::DialogScript::PushMsgBoxAnswer([&] {
        // The box is up: the advance comes a second after the change, and then the next turn.
        advanced = testsupport::waitUntil([] {
            return SelectedRow() == 1 && w().AudioTrackTimer()->Mode() == Timer::ModeSingle;
        }, 10000);
        if (advanced) {
            w().AudioTrackTimer()->SetPeriod(1);
            nextTurn = testsupport::waitUntil([] { return LoadedName() == "c.wav"; }, 10000);
        }
        return int(fw::MR_OK);
    });
    SongEnds();
    EXPECT_TRUE(advanced);
    EXPECT_TRUE(nextTurn);
    EXPECT_EQ(MessagesSaying(noOutput), 1);
    EXPECT_EQ(fw::DialogScript::PendingAnswers(), 0);
    // The output comes back: the next change plays.
    sOutput = true;
    ASSERT_TRUE(testsupport::waitUntil([] { return SelectedRow() == 2; }, 10000));
    SongEnds();
    EXPECT_EQ(LoadedName(), "d.wav");
    EXPECT_TRUE(backend().playing);
    EXPECT_EQ(MessagesSaying(noOutput), 1);
}

// A row deleted in the second between a song's start by the chain and the advance: the advance
// still selects the song that started, and the next song is the one after it.
TEST_F(PlayerChain, TheAdvanceFollowsRowsDeletedWithinTheChange)
{
    struct Case {
        const char* what;
        std::function<void()> remove;   // removes row 0 (a.wav), selected by a click
    };
    const Case cases[] = {
        {"the Delete key", [] {
             fw::DialogScript::PushMsgBoxResult(fw::MR_Yes);
             ListWidget()->setFocus();
             QTest::keyClick(ListWidget(), Qt::Key_Delete);
         }},
        {"the context menu", [] { Menu("Delete from Playlist"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        AddSongs({"a.wav", "b.wav", "c.wav", "d.wav"});
        PlayFromTop();
        SongEnds();
        ASSERT_EQ(LoadedName(), "b.wav");
        ASSERT_EQ(w().AudioTimer2()->Mode(), Timer::ModeSingle);
        ClickRow(0);
        c.remove();
        ASSERT_EQ(List().ListCount(), 3);
        ASSERT_EQ(RowName(0), "b.wav");
        Press(&SW::AudioTimer2_Action);
        EXPECT_EQ(List().SelectedRows(), QList<int>{0});
        EXPECT_FALSE(w().btnPrevSong()->Enabled());
        SongEnds();
        EXPECT_EQ(LoadedName(), "c.wav");
        Click(w().btnAudioStop());
    }
    // The song that started is the row deleted: the advance selects nothing and the song plays
    // on as the last of the playlist.
    SetUp();
    AddSongs({"a.wav", "b.wav", "c.wav"});
    PlayFromTop();
    SongEnds();
    ASSERT_EQ(LoadedName(), "b.wav");
    ClickRow(1);
    Menu("Delete from Playlist");
    ASSERT_EQ(RowName(1), "c.wav");
    Press(&SW::AudioTimer2_Action);
    EXPECT_TRUE(List().SelectedRows().isEmpty());
    EXPECT_TRUE(backend().playing);
    EXPECT_EQ(LoadedName(), "b.wav");
}

// Choose Folder within a song change replaces the playlist: the advance that was armed for a
// row of the old one selects nothing in the new one.
TEST_F(PlayerChain, ChooseFolderWithinTheChangeLeavesTheNewPlaylistAlone)
{
    AddSongs({"a.wav", "b.wav", "c.wav"});
    PlayFromTop();
    SongEnds();
    ASSERT_EQ(LoadedName(), "b.wav");
    ASSERT_EQ(w().AudioTimer2()->Mode(), Timer::ModeSingle);
    QTemporaryDir other;
    for (const char* n : {"x.wav", "y.wav", "z.wav"})
        audiofix::WriteWav(other.filePath(n), 1.0);
    fw::DialogScript::PushPath(other.path());
    Click(w().btnAudioFolder());
    ASSERT_TRUE(SongsAdded());
    ASSERT_EQ(List().ListCount(), 3);
    ASSERT_TRUE(List().SelectedRows().isEmpty());
    Press(&SW::AudioTimer2_Action);
    EXPECT_TRUE(List().SelectedRows().isEmpty());
    EXPECT_FALSE(w().btnPrevSong()->Enabled());
}
