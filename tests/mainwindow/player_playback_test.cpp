// The Audio page's transport with a stand-in back end: the starts, Pause and Stop, Previous and
// Next, the play order, the volume, Mute, the seek bar and the timers fired by hand.
#include "shell/Preferences.h"
#include "dialogs/AudacityLabel.h"
#include "model/Session.h"
#include "framework_ui/Listbox.h"
#include "framework_ui/TextControls.h"
#include "mainwindow/player/PlayerTexts.h"
#include "PlayerFixture.h"

#include <QTest>

using fw::Timer;
using SW = SessionWindow;

TEST(PlayerTexts, LengthsClocksAndPercents)
{
    struct Len { double s; const char* song; const char* clock; };
    for (const Len& l : {Len{59.9, "00:59", "00:00:59"}, {3599.5, "59:59", "00:59:59"}, {3600, "01:00:00", "01:00:00"},
                         {245.9, "04:05", "00:04:05"}, {3725, "01:02:05", "01:02:05"}, {3904, "01:05:04", "01:05:04"},
                         {360000, "00:00:00", "00:00:00"}, {123 * 3600 + 4, "23:00:04", "23:00:04"}, {0, "00:00", "00:00:00"}}) {
        EXPECT_EQ(player::LengthText(l.s), l.song) << l.s;
        EXPECT_EQ(player::ClockText(l.s), l.clock) << l.s;
    }
    for (auto [v, pct] : {std::pair{256, 100}, {205, 80}, {128, 50}, {1, 0}, {0, 0}})
        EXPECT_EQ(player::VolumePercent(v), pct) << v;
    EXPECT_EQ(player::VolumeFromPercent(80), 204);
}

TEST_F(PlayerTest, PlayFromIdleFollowsTheSelection)
{
    AddSongs({"a.wav", "b.wav", "c.wav", "d.wav"});
    EXPECT_TRUE(w().btnAudioPlay()->Enabled());
    EXPECT_EQ(w().AudioLabel4()->Text(), "00:00:04");
    // Nothing selected: row 0 is selected and plays, its end armed once.
    Press(&SW::btnAudioPlay_Action);
    EXPECT_EQ(SelectedRow(), 0);
    EXPECT_EQ(LoadedName(), "a.wav");
    EXPECT_TRUE(backend().playing);
    EXPECT_EQ(w().AudioTrackTimer()->Mode(), Timer::ModeSingle);
    EXPECT_EQ(w().AudioTrackTimer()->Period(), 1000);
    EXPECT_EQ(w().AudioTimer1()->Mode(), Timer::ModeMultiple);
    EXPECT_FALSE(w().btnAudioPlay()->Enabled());
    EXPECT_TRUE(w().btnAudioFadeOut()->Enabled());
    // Stop: idle, displays reset, multiple selection.
    Press(&SW::btnAudioStop_Action);
    EXPECT_FALSE(w().MoviePlayer1()->GetMovie());
    EXPECT_EQ(w().AudioLabel1()->Text(), "00:00:00");
    EXPECT_EQ(w().lstAudioPlaylist()->SelectionType(), 1);
    for (Timer* t : {w().AudioTimer1(), w().AudioTrackTimer(), w().AudioTimer2(), w().AudioTimer3()})
        EXPECT_EQ(t->Mode(), Timer::ModeOff);
    // Rows 2 and 3 selected: row 2 plays alone, and the playlist goes on from it at its end.
    w().lstAudioPlaylist()->SelectNone();
    w().lstAudioPlaylist()->SetSelected(2, true);
    w().lstAudioPlaylist()->SetSelected(3, true);
    Press(&SW::btnAudioPlay_Action);
    EXPECT_EQ(LoadedName(), "c.wav");
    EXPECT_EQ(w().lstAudioPlaylist()->SelectedRows(), QList<int>{2});
    EXPECT_EQ(w().AudioTrackTimer()->Mode(), Timer::ModeSingle);
    EXPECT_EQ(w().AudioTrackTimer()->Period(), 1000);
}

TEST_F(PlayerTest, PauseThenPlayResumesTheLoadedSong)
{
    AddSongs({"long.wav", "a.wav"});
    Press(&SW::btnAudioPlay_Action);
    backend().position = 100.5;
    Press(&SW::btnAudioPause_Action);
    EXPECT_FALSE(backend().playing);
    EXPECT_EQ(w().AudioTrackTimer()->Mode(), Timer::ModeOff);
    EXPECT_TRUE(w().btnAudioPlay()->Enabled());
    w().lstAudioPlaylist()->SetListIndex(1);
    Press(&SW::btnAudioPlay_Action);
    EXPECT_TRUE(backend().playing);
    EXPECT_EQ(LoadedName(), "long.wav");
    EXPECT_DOUBLE_EQ(backend().position, 100.5);
    EXPECT_EQ(SelectedRow(), 0);
    EXPECT_EQ(w().AudioTrackTimer()->Period(), 199500);
    EXPECT_FALSE(w().btnPrevSong()->Enabled());
    EXPECT_TRUE(w().btnNextSong()->Enabled());
}

TEST_F(PlayerTest, ShuffleStartsAtTheFirstEntryAndNamesTheNext)
{
    AddSongs({"a.wav", "b.wav", "c.wav"});
    w().chkShuffle()->SetValue(true);
    Press(&SW::chkShuffle_Action);
    EXPECT_FALSE(w().chkLoopSong()->Enabled());
    w().ShuffleList = {2, 0, 1};
    w().lstAudioPlaylist()->SetSelected(1, true);
    Press(&SW::btnAudioPlay_Action);
    EXPECT_EQ(LoadedName(), "c.wav");
    EXPECT_EQ(w().ShufflePosition, 1);
    // Next plays the named entries, then a new order begins at its first entry.
    Press(&SW::btnNextSong_Action);
    EXPECT_EQ(LoadedName(), "a.wav");
    EXPECT_FALSE(w().btnPrevSong()->Enabled());
    Press(&SW::btnNextSong_Action);
    EXPECT_EQ(LoadedName(), "b.wav");
    EXPECT_EQ(w().ShufflePosition, 3);
    Press(&SW::btnNextSong_Action);
    EXPECT_EQ(w().ShufflePosition, 1);
    QList<int> order = w().ShuffleList;
    std::sort(order.begin(), order.end());
    EXPECT_EQ(order, (QList<int>{0, 1, 2}));
    EXPECT_EQ(LoadedName(), QFileInfo(w().lstAudioPlaylist()->RowTag(w().ShuffleList[0]).toString()).fileName());
}

TEST_F(PlayerTest, PreviousAndNextByTheList)
{
    AddSongs({"a.wav", "b.wav", "c.wav"});
    fw::Listbox* list = w().lstAudioPlaylist();
    struct Step { int selected; bool next; int plays; bool prevOn, nextOn; };
    const Step steps[] = {
        {1, true, 2, true, false},     // the second-last row: the last plays, Next off
        {2, true, 2, true, false},     // Next on the last row does nothing
        {1, false, 0, false, true},    // Previous from row 1 plays row 0 and switches itself off
        {0, false, -1, false, true},   // Previous on row 0 plays nothing new
    };
    for (const Step& s : steps) {
        list->SelectNone();
        list->SetSelected(s.selected, true);
        w().btnPrevSong()->SetEnabled(true);
        w().btnNextSong()->SetEnabled(true);
        const QString before = w().MoviePlayer1()->GetMovie() ? LoadedName() : QString();
        Press(s.next ? &SW::btnNextSong_Action : &SW::btnPrevSong_Action);
        if (s.plays >= 0 && !(s.next && s.selected == 2)) {
            EXPECT_EQ(LoadedName(), QFileInfo(list->RowTag(s.plays).toString()).fileName()) << s.selected;
            EXPECT_EQ(SelectedRow(), s.plays);
        } else {
            EXPECT_EQ(w().MoviePlayer1()->GetMovie() ? LoadedName() : QString(), before);
        }
        if (!(s.next && s.selected == 2)) {
            EXPECT_EQ(w().btnPrevSong()->Enabled(), s.prevOn) << s.selected << s.next;
            EXPECT_EQ(w().btnNextSong()->Enabled(), s.nextOn) << s.selected << s.next;
        }
    }
    // A one-song playlist in shuffle order: Next plays it again and leaves both buttons off.
    Menu("Clear Playlist");
    AddSongs({"a.wav"});
    w().chkShuffle()->SetValue(true);
    Press(&SW::chkShuffle_Action);
    Press(&SW::btnAudioPlay_Action);
    Press(&SW::btnNextSong_Action);
    EXPECT_EQ(LoadedName(), "a.wav");
    EXPECT_FALSE(w().btnPrevSong()->Enabled());
    EXPECT_FALSE(w().btnNextSong()->Enabled());
}

TEST_F(PlayerTest, MissingAndUnplayableSongsStartNothing)
{
    AddSongs({"a.wav", "b.wav"});
    w().lstAudioPlaylist()->SetRowTag(0, File("gone.wav"));
    w().lstAudioPlaylist()->SetRowTag(1, File("notes.txt"));
    Press(&SW::btnAudioPlay_Action);
    EXPECT_EQ(fw::DialogScript::LastText(), "Cannot find requested file.");
    EXPECT_FALSE(w().MoviePlayer1()->GetMovie());
    EXPECT_TRUE(w().btnAudioPlay()->Enabled());
    w().lstAudioPlaylist()->SetListIndex(1);
    Press(&SW::btnAudioPlay_Action);
    EXPECT_EQ(fw::DialogScript::LastText(), "That's not a Movie or a sound file.");
    EXPECT_EQ(w().AudioTrackTimer()->Mode(), Timer::ModeOff);
    // No output device: the player says so and starts nothing.
    w().lstAudioPlaylist()->SetRowTag(0, File("a.wav"));
    w().lstAudioPlaylist()->SetListIndex(0);
    sOutput = false;
    Press(&SW::btnAudioPlay_Action);
    EXPECT_EQ(fw::DialogScript::LastText(), "No audio output device is available.");
    EXPECT_FALSE(w().MoviePlayer1()->IsPlaying());
    EXPECT_TRUE(w().btnAudioPlay()->Enabled());
}

TEST_F(PlayerTest, VolumeMuteAndTheRememberedSetting)
{
    AddSongs({"a.wav"});
    for (auto [v, text] : {std::pair{256, "100"}, {205, "80"}, {128, "50"}, {1, "0"}, {0, "0"}}) {
        w().sldVolume()->SetValue(v);
        EXPECT_EQ(w().lblAudioPlayerVolume()->Text(), text) << v;
    }
    // A start with the slider at 0 plays at 205.
    Press(&SW::btnAudioPlay_Action);
    EXPECT_EQ(backend().volume, 205);
    EXPECT_EQ(w().sldVolume()->Value(), 205);
    // Mute puts the slider, and with it the setting, at 0; a start while muted raises it to
    // 205 and plays there, and Mute still restores its own volume; 0 saved gives 256.
    Press(&SW::PushButton2_Action);
    EXPECT_EQ(backend().volume, 0);
    EXPECT_EQ(EasyPrefs::GetPrefNumber("Audio Player Volume", -1), 0);
    Press(&SW::btnAudioStop_Action);
    Press(&SW::btnAudioPlay_Action);
    EXPECT_EQ(backend().volume, 205);
    Press(&SW::PushButton2_Action);
    EXPECT_EQ(backend().volume, 205);
    w().sldVolume()->SetValue(0);
    Press(&SW::PushButton2_Action);
    Press(&SW::PushButton2_Action);
    EXPECT_EQ(w().sldVolume()->Value(), 256);
    EXPECT_EQ(backend().volume, 256);
}

TEST_F(PlayerTest, TheSliderMovedWhileMutedGivesThePlayerItsVolume)
{
    AddSongs({"a.wav"});
    w().sldVolume()->SetValue(200);
    Press(&SW::btnAudioPlay_Action);
    fw::Control* mute = w().FindControl("PushButton2");
    ASSERT_NE(mute, nullptr);
    QTest::mouseClick(mute->Widget(), Qt::LeftButton, {}, mute->Widget()->rect().center());
    EXPECT_EQ(backend().volume, 0);
    EXPECT_EQ(w().sldVolume()->Value(), 0);
    // The user moves the slider up while muted: the player follows it.
    QWidget* slider = w().sldVolume()->Widget();
    QTest::keyClick(slider, Qt::Key_PageUp);
    ASSERT_GT(w().sldVolume()->Value(), 0);
    EXPECT_EQ(backend().volume, w().sldVolume()->Value());
    QTest::keyClick(slider, Qt::Key_PageUp);
    EXPECT_EQ(backend().volume, w().sldVolume()->Value());
    // Mute is still in force: its next press restores the volume from before it.
    QTest::mouseClick(mute->Widget(), Qt::LeftButton, {}, mute->Widget()->rect().center());
    EXPECT_EQ(backend().volume, 200);
    EXPECT_EQ(w().sldVolume()->Value(), 200);
}

TEST_F(PlayerTest, SeekMovesTheSongSilentlyUntilRelease)
{
    AddSongs({"long.wav"});
    w().sldVolume()->SetValue(200);
    Press(&SW::btnAudioPlay_Action);
    fw::GraffitiSlider* bar = w().GraffitiSlider1();
    bar->SetMaximum(300);
    bar->SetValue(int(70.0 / 141.0 * 300));
    bar->OnThumbDragged();
    EXPECT_DOUBLE_EQ(backend().position, 148);
    EXPECT_EQ(backend().volume, 0);
    EXPECT_EQ(w().AudioTrackTimer()->Period(), 152000);
    bar->OnThumbReleased();
    EXPECT_EQ(backend().volume, 200);   // the slider's own volume, not 199 through the label
}

TEST_F(PlayerTest, TheChainRunsToTheLastRowInListOrder)
{
    AddSongs({"a.wav", "b.wav", "c.wav"});
    Press(&SW::btnAudioPlay_Action);
    for (const char* next : {"b.wav", "c.wav"}) {
        SongEnds();
        EXPECT_EQ(LoadedName(), next);
        EXPECT_EQ(w().AudioTimer2()->Mode(), Timer::ModeSingle);
        Press(&SW::AudioTimer2_Action);
        EXPECT_EQ(QFileInfo(w().lstAudioPlaylist()->RowTag(SelectedRow()).toString()).fileName(), next);
        EXPECT_EQ(w().AudioTrackTimer()->Mode(), Timer::ModeSingle);
    }
    EXPECT_FALSE(w().btnNextSong()->Enabled());
    EXPECT_TRUE(w().btnPrevSong()->Enabled());
    const int plays = backend().plays;
    SongEnds();   // the last row ends the playlist
    EXPECT_EQ(backend().plays, plays);
}

// An output that cannot be had at one song change (a device held for a moment) is said, and
// the playlist goes on: the advance still selects that song and arms its end, and the song
// after it plays once the output is back.
TEST_F(PlayerTest, AChangeWithoutAnOutputDoesNotEndThePlaylist)
{
    AddSongs({"a.wav", "b.wav", "c.wav"});
    Press(&SW::btnAudioPlay_Action);
    sOutput = false;
    SongEnds();
    EXPECT_EQ(fw::DialogScript::LastText(), "No audio output device is available.");
    EXPECT_FALSE(w().MoviePlayer1()->IsPlaying());
    EXPECT_EQ(LoadedName(), "b.wav");
    ASSERT_EQ(w().AudioTimer2()->Mode(), Timer::ModeSingle);
    sOutput = true;
    Press(&SW::AudioTimer2_Action);
    EXPECT_EQ(SelectedRow(), 1);
    ASSERT_EQ(w().AudioTrackTimer()->Mode(), Timer::ModeSingle);
    SongEnds();
    EXPECT_EQ(LoadedName(), "c.wav");
    EXPECT_TRUE(backend().playing);
}

TEST_F(PlayerTest, TheNextSongsEndIsArmedForItsWholeLength)
{
    // The advance runs a second after the song-end timer started the next song; the next
    // song's end is armed for its whole length, so each step comes about a second after the end.
    AddSongs({"a.wav", "long.wav", "b.wav"});
    Press(&SW::btnAudioPlay_Action);
    SongEnds();
    ASSERT_EQ(LoadedName(), "long.wav");
    backend().position = 1;
    Press(&SW::AudioTimer2_Action);
    EXPECT_EQ(w().AudioTrackTimer()->Mode(), Timer::ModeSingle);
    EXPECT_EQ(w().AudioTrackTimer()->Period(), 300000);
}

TEST_F(PlayerTest, TheChainWalksAWholeShuffleOrderIntoANewOne)
{
    AddSongs({"a.wav", "b.wav", "c.wav"});
    w().chkShuffle()->SetValue(true);
    Press(&SW::chkShuffle_Action);
    w().ShuffleList = {2, 0, 1};
    Press(&SW::btnAudioPlay_Action);
    EXPECT_EQ(LoadedName(), "c.wav");
    for (const char* next : {"a.wav", "b.wav"}) {
        SongEnds();
        EXPECT_EQ(LoadedName(), next);
        Press(&SW::AudioTimer2_Action);
    }
    SongEnds();
    EXPECT_EQ(w().ShufflePosition, 1);
    EXPECT_EQ(LoadedName(), QFileInfo(w().lstAudioPlaylist()->RowTag(w().ShuffleList[0]).toString()).fileName());
    // A position past the end of a shortened order starts a new one at entry 0.
    w().ShufflePosition = 7;
    SongEnds();
    EXPECT_EQ(w().ShufflePosition, 1);
}

TEST_F(PlayerTest, ClockTickShowsPositionAndProgress)
{
    AddSongs({"long.wav"});
    Press(&SW::btnAudioPlay_Action);
    backend().position = 149.2;
    Press(&SW::AudioTimer1_Action);
    EXPECT_EQ(w().AudioLabel1()->Text(), "00:02:30");
    EXPECT_EQ(w().AudioLabel2()->Text(), "00:00:01");
    EXPECT_EQ(w().GraffitiRadialProgress1()->Value(), 49);
    EXPECT_EQ(w().GraffitiSlider1()->Maximum(), 300);
    EXPECT_EQ(w().GraffitiSlider1()->Value(), 149);
    FormEvent e;
    e.index = 1;
    w().SegmentedControl1_Action(nullptr, e);
    EXPECT_EQ(w().GraffitiRadialProgress1()->Value(), 0);   // 1 s of a 300 s playlist
}

TEST_F(PlayerTest, FadeOutStopsForGoodAndCountsEachFadeFromZero)
{
    AddSongs({"a.wav", "b.wav"});
    w().sldVolume()->SetValue(10);
    Press(&SW::btnAudioPlay_Action);
    Press(&SW::btnAudioFadeOut_Action);
    for (int tick = 1; tick <= 10; ++tick) {
        Press(&SW::AudioTimer3_Action);
        ASSERT_TRUE(w().MoviePlayer1()->IsPlaying()) << tick;
        EXPECT_EQ(w().sldVolume()->Value(), backend().volume);
    }
    EXPECT_EQ(backend().volume, 0);
    EXPECT_EQ(EasyPrefs::GetPrefNumber("Audio Player Volume", -1), 10);   // a fade leaves the setting
    Press(&SW::AudioTimer3_Action);
    EXPECT_FALSE(w().MoviePlayer1()->IsPlaying());
    EXPECT_EQ(w().AudioTimer3()->Mode(), Timer::ModeOff);
    EXPECT_EQ(w().AudioTrackTimer()->Mode(), Timer::ModeSingle);   // the next song still comes
    EXPECT_EQ(w().FadeSteps(), 0);
    EXPECT_TRUE(w().btnAudioPlay()->Enabled());
    // A fade cut short by Stop leaves its count, the next fade starts from 0 all the same.
    Press(&SW::btnAudioPlay_Action);
    Press(&SW::btnAudioFadeOut_Action);
    for (int i = 0; i < 5; ++i)
        Press(&SW::AudioTimer3_Action);
    Press(&SW::btnAudioStop_Action);
    Press(&SW::btnAudioPlay_Action);
    Press(&SW::btnAudioFadeOut_Action);
    EXPECT_EQ(w().FadeSteps(), 0);
}

TEST_F(PlayerTest, LoopRepeatsAtTheEndAndNeverArmsTheSongEnd)
{
    AddSongs({"a.wav", "b.wav"});
    w().chkLoopSong()->SetValue(true);
    Press(&SW::chkLoopSong_Action);
    EXPECT_FALSE(w().chkShuffle()->Enabled());
    EXPECT_FALSE(w().GraffitiSlider1()->Enabled());
    Press(&SW::btnAudioPlay_Action);
    EXPECT_EQ(w().AudioTrackTimer()->Mode(), Timer::ModeOff);
    w().lstAudioPlaylist()->SetListIndex(0);
    Press(&SW::btnNextSong_Action);
    EXPECT_EQ(LoadedName(), "b.wav");
    EXPECT_EQ(w().AudioTrackTimer()->Mode(), Timer::ModeOff);
    const int plays = backend().plays;
    backend().OnEnded();
    EXPECT_EQ(backend().plays, plays + 1);   // the same song again
    EXPECT_TRUE(w().MoviePlayer1()->IsPlaying());
    Press(&SW::AudioTrackTimer_Action);       // starts nothing while Loop is ticked
    EXPECT_EQ(backend().plays, plays + 1);
    Press(&SW::btnAudioPause_Action);         // a pause is no end: no restart
    EXPECT_FALSE(w().MoviePlayer1()->IsPlaying());
}

TEST_F(PlayerTest, ClearPlaylistStopsThePlayerAndItsTimers)
{
    AddSongs({"a.wav", "b.wav"});
    Press(&SW::btnAudioPlay_Action);
    Press(&SW::btnAudioFadeOut_Action);
    w().AudioTimer2()->SetMode(Timer::ModeSingle);
    Menu("clear playlist");
    EXPECT_EQ(w().lstAudioPlaylist()->ListCount(), 0);
    EXPECT_FALSE(w().MoviePlayer1()->GetMovie());
    for (Timer* t : {w().AudioTimer1(), w().AudioTrackTimer(), w().AudioTimer2(), w().AudioTimer3()})
        EXPECT_EQ(t->Mode(), Timer::ModeOff);
    EXPECT_TRUE(w().PlayOrder().isEmpty());
    EXPECT_EQ(w().AudioLabel4()->Text(), "00:00:00");
    EXPECT_FALSE(w().btnAudioPlay()->Enabled());
    SongEnds();
    Press(&SW::AudioTimer2_Action);
    EXPECT_FALSE(w().MoviePlayer1()->GetMovie());
}

TEST_F(PlayerTest, DoubleClickPlaysTheRowUnderThePointer)
{
    AddSongs({"a.wav", "b.wav"});
    const QRect cell = w().lstAudioPlaylist()->CellRect(1, 0);
    FormEvent e;
    e.x = cell.center().x();
    e.y = cell.center().y();
    w().lstAudioPlaylist_DoubleClick(nullptr, e);
    Settle();
    EXPECT_EQ(LoadedName(), "b.wav");
    EXPECT_EQ(w().AudioTrackTimer()->Mode(), Timer::ModeSingle);
    Press(&SW::btnAudioStop_Action);
    e.y = w().lstAudioPlaylist()->Height() - 2;   // below the rows
    w().lstAudioPlaylist_DoubleClick(nullptr, e);
    Settle();
    EXPECT_FALSE(w().MoviePlayer1()->GetMovie());
}

TEST_F(PlayerTest, TheClockTickSelectsTheLabelOfThePlayingSegment)
{
    // A session made from three labels (segments of 0, 5, 7.5 and 7.5 s), the way a user
    // makes one, then a song played beside it.
    const QString labels = sDir->filePath("ticks.txt");
    audiofix::WriteFile(labels, "5\t5\tA\n12.5\t12.5\tB\n20\t20\tC\n");
    Globals::sess = std::make_shared<Session>(true);
    AudacityLabel* win = AudacityLabel::OpenEmpty();
    fw::DialogScript::PushPath(labels);
    win->btnLoadAudacity_Action();
    Globals::Changed = false;
    win->btnCreateSessFromAudacity_Action();
    ASSERT_EQ(Globals::sess->numSegs(), 4);
    fw::Listbox* rows = win->lstAudacityLabels();
    ASSERT_EQ(rows->ListCount(), 3);
    AddSongs({"long.wav"});
    Press(&SW::btnAudioPlay_Action);

    struct Tick { double position; const char* label; int row; };
    for (const Tick& t : {Tick{6, "Segment 2", 1}, {13, "Segment 3", 2}, {1, "Segment 1", 0},
                          {25, "Segment 0", -1}, {8, "Segment 2", 1}}) {
        backend().position = t.position;
        Press(&SW::AudioTimer1_Action);
        EXPECT_EQ(w().lblAudioSegDisplay()->Text(), t.label) << t.position;
        EXPECT_EQ(rows->ListIndex(), t.row) << t.position;
        EXPECT_EQ(rows->SelectedRows().size(), t.row < 0 ? 0 : 1) << t.position;
    }

    // The default session names no segment and selects no row.
    rows->SetListIndex(-1);
    Globals::sess->isDefault = true;
    backend().position = 13;
    Press(&SW::AudioTimer1_Action);
    EXPECT_EQ(rows->ListIndex(), -1);
    EXPECT_EQ(w().lblAudioSegDisplay()->Text(), "Segment 2");
    Globals::sess->isDefault = false;
    win->Close();

    // A label window with fewer rows than the session has segments: a segment past the last
    // label selects none.
    AudacityLabel* empty = AudacityLabel::OpenEmpty();
    EXPECT_NO_THROW(Press(&SW::AudioTimer1_Action));
    EXPECT_EQ(w().lblAudioSegDisplay()->Text(), "Segment 3");
    EXPECT_EQ(empty->lstAudacityLabels()->ListIndex(), -1);
    empty->Close();
    EXPECT_EQ(Globals::wAudacityLabel, nullptr);
    Press(&SW::btnAudioStop_Action);
    Globals::sess.reset();
}
