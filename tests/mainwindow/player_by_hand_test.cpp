// The Audio page driven with the pointer and the keyboard: Play on a loaded player, rows
// dragged into a new order while a song plays, the delete keys and the song information window
// on a selection change.
#include "controls/CardTrees.h"
#include "framework_ui/Buttons.h"
#include "framework_ui/Listbox.h"
#include "support/TestSupport.h"
#include "support/BackgroundSettled.h"
#include "support/StuckShare.h"
#include "support/TagFixtures.h"
#include "mainwindow/player/PlayerTexts.h"
#include "PlayerFixture.h"

#include <QDir>
#include <QTest>
#include <QTimer>

using fw::Timer;
using SW = SessionWindow;

namespace {

class PlayerByHand : public PlayerTest {
protected:
    static fw::Listbox& List() { return *w().lstAudioPlaylist(); }
    static QWidget* ListWidget() { return List().Widget(); }
    static QPoint RowCentre(int row) { return List().CellRect(row, 0).center(); }
    static void ClickRow(int row) { QTest::mouseClick(ListWidget(), Qt::LeftButton, Qt::NoModifier, RowCentre(row)); }
    static void Click(fw::Control* button)
    {
        ASSERT_TRUE(button->Enabled()) << qPrintable(button->Name());
        QTest::mouseClick(button->Widget(), Qt::LeftButton);
        Settle();
    }
    // The volume slider, by its keys: Home, then Right so many times.
    static void VolumeByKeys(int steps)
    {
        QWidget* slider = w().sldVolume()->Widget();
        slider->setFocus();
        QTest::keyClick(slider, Qt::Key_Home);
        for (int i = 0; i < steps; ++i)
            QTest::keyClick(slider, Qt::Key_Right);
    }
    // The drop left its last file loaded, so Play would start row 0 afresh: Play and Stop
    // clear it first, then the row clicked plays.
    static void PlayRow(int row)
    {
        if (w().MoviePlayer1()->GetMovie()) {
            Click(w().btnAudioPlay());
            Click(w().btnAudioStop());
        }
        ClickRow(row);
        Click(w().btnAudioPlay());
    }
    static void Key(Qt::Key key)
    {
        ListWidget()->setFocus();
        QTest::keyClick(ListWidget(), key);
    }
    // Drags the selected rows with the pointer so that they land above row `to`.
    static void DragSelectedAbove(int from, int to)
    {
        const QPoint above = RowCentre(to) - QPoint(0, List().RowHeight() / 2 - 1);
        QTest::mousePress(ListWidget(), Qt::LeftButton, Qt::NoModifier, RowCentre(from));
        QTest::mouseMove(ListWidget(), RowCentre(from) + QPoint(0, from > to ? -8 : 8));
        QTest::mouseMove(ListWidget(), above);
        QTest::mouseRelease(ListWidget(), Qt::LeftButton, Qt::NoModifier, above);
    }
    static QString RowName(int row) { return QFileInfo(List().RowTag(row).toString()).fileName(); }
};

} // namespace

TEST_F(PlayerByHand, PlayResumesOnlyAPausedSongAndElseStartsRowZeroAfresh)
{
    QTemporaryDir other;
    for (const char* n : {"x.wav", "y.wav"})
        audiofix::WriteWav(other.filePath(n), 1.0);
    struct Case {
        const char* what;
        std::function<void()> before;   // leaves a movie loaded, Play enabled
        const char* first;              // the song that row 0 then holds
    };
    const Case cases[] = {
        {"a song that ended", [] {
             PlayRow(2);
             ASSERT_EQ(LoadedName(), "c.wav");
             backend().position = 1.0;
             backend().OnEnded();
         }, "a.wav"},
        {"a paused song of a playlist that Choose Folder replaced", [&] {
             PlayRow(1);
             backend().position = 0.5;
             Click(w().btnAudioPause());
             fw::DialogScript::PushPath(other.path());
             Click(w().btnAudioFolder());
         }, "x.wav"},
        {"a playing song of a playlist that Choose Folder replaced", [&] {
             PlayRow(1);
             backend().position = 0.5;
             fw::DialogScript::PushPath(other.path());
             Click(w().btnAudioFolder());
         }, "x.wav"},
        {"a paused song deleted from the playlist", [] {
             PlayRow(1);
             backend().position = 0.5;
             Click(w().btnAudioPause());
             ClickRow(1);
             fw::DialogScript::PushMsgBoxResult(fw::MR_Yes);
             Key(Qt::Key_Delete);
             ASSERT_EQ(List().ListCount(), 3);
         }, "a.wav"},
        {"the last dropped file, loaded and not started", [] {}, "a.wav"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        AddSongs({"a.wav", "b.wav", "c.wav"});
        AddSongs({"d.wav"});   // a drop onto a playlist that can play loads its last file
        ASSERT_TRUE(w().MoviePlayer1()->GetMovie());
        ASSERT_EQ(QFileInfo(w().MoviePlayer1()->GetMovie()->Path).fileName(), "d.wav");
        c.before();
        ASSERT_TRUE(w().MoviePlayer1()->GetMovie());
        Click(w().btnAudioPlay());
        EXPECT_EQ(LoadedName(), c.first);
        EXPECT_EQ(backend().position, 0.0);
        EXPECT_TRUE(backend().playing);
        EXPECT_TRUE(List().Selected(0));
        EXPECT_FALSE(w().btnPrevSong()->Enabled());
        EXPECT_TRUE(w().btnNextSong()->Enabled());
        EXPECT_EQ(w().AudioTrackTimer()->Mode(), Timer::ModeSingle);   // the playlist goes on
        EXPECT_FALSE(w().btnAudioPlay()->Enabled());
        EXPECT_TRUE(w().btnAudioFadeOut()->Enabled());
        Click(w().btnAudioStop());
    }

    // Pause, then Play: the paused song goes on from where it stood, its row selected again.
    SetUp();
    AddSongs({"a.wav", "long.wav", "c.wav"});
    ClickRow(1);
    Click(w().btnAudioPlay());
    backend().position = 100.5;
    Click(w().btnAudioPause());
    ClickRow(2);
    Click(w().btnAudioPlay());
    EXPECT_EQ(LoadedName(), "long.wav");
    EXPECT_DOUBLE_EQ(backend().position, 100.5);
    EXPECT_EQ(List().SelectedRows(), QList<int>{1});
    EXPECT_EQ(w().AudioTrackTimer()->Period(), 199500);
}

TEST_F(PlayerByHand, DraggedRowsKeepThePlayingSongAndTheChainGoesOnFromTheSelection)
{
    AddSongs({"a.wav", "b.wav", "c.wav", "long.wav"});
    Click(w().btnAudioPlay());   // row 0 plays, its end armed
    for (int i = 0; i < 3; ++i)
        Click(w().btnNextSong());
    ASSERT_EQ(LoadedName(), "long.wav");
    ASSERT_EQ(List().SelectedRows(), QList<int>{3});
    // The playing last row is dragged to the top; the selection goes with it.
    DragSelectedAbove(3, 0);
    ASSERT_EQ(RowName(0), "long.wav");
    ASSERT_EQ(RowName(1), "a.wav");
    ASSERT_EQ(List().SelectedRows(), QList<int>{0});
    // Pause and Play: the same song resumes at its place, its new row selected.
    backend().position = 20;
    Click(w().btnAudioPause());
    Click(w().btnAudioPlay());
    EXPECT_EQ(LoadedName(), "long.wav");
    EXPECT_DOUBLE_EQ(backend().position, 20.0);
    EXPECT_EQ(List().SelectedRows(), QList<int>{0});
    // At its end the row after the selected one plays.
    SongEnds();
    EXPECT_EQ(LoadedName(), "a.wav");

    // The song-end timer goes by the first selected row, not by the row that was loaded.
    ClickRow(2);   // b.wav, while a.wav plays
    SongEnds();
    EXPECT_EQ(LoadedName(), "c.wav");
    ClickRow(3);   // the last row: the playlist ends there
    const int plays = backend().plays;
    SongEnds();
    EXPECT_EQ(backend().plays, plays);
}

TEST_F(PlayerByHand, PreviousAndNextFollowThePlayingRowThatIsDragged)
{
    struct Case {
        const char* what;
        int playing;     // the row that plays, clicked and dragged
        int above;       // dropped above this row (4: below the last)
        int landsAt;
        bool prev, next;
    };
    const Case cases[] = {
        {"the first row to the bottom", 0, 4, 3, true, false},
        {"the last row to the top", 3, 0, 0, false, true},
        {"the first row between the others", 0, 2, 1, true, true},
        {"a middle row to the bottom", 1, 4, 3, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        AddSongs({"a.wav", "b.wav", "c.wav", "d.wav"});
        PlayRow(c.playing);
        const QString song = LoadedName();
        ASSERT_EQ(RowName(c.playing), song);
        const int rh = List().RowHeight();
        const QPoint drop = c.above < List().ListCount() ? RowCentre(c.above) - QPoint(0, rh / 2 - 1)
                                                         : RowCentre(List().ListCount() - 1) + QPoint(0, rh / 2 - 1);
        QTest::mousePress(ListWidget(), Qt::LeftButton, Qt::NoModifier, RowCentre(c.playing));
        QTest::mouseMove(ListWidget(), RowCentre(c.playing) + QPoint(0, c.above > c.playing ? 8 : -8));
        QTest::mouseMove(ListWidget(), drop);
        QTest::mouseRelease(ListWidget(), Qt::LeftButton, Qt::NoModifier, drop);
        ASSERT_EQ(RowName(c.landsAt), song);
        ASSERT_EQ(List().SelectedRows(), QList<int>{c.landsAt});
        EXPECT_EQ(w().btnPrevSong()->Enabled(), c.prev);
        EXPECT_EQ(w().btnNextSong()->Enabled(), c.next);
        // Each enabled button plays the row beside the dragged song's new place.
        if (c.next) {
            Click(w().btnNextSong());
            EXPECT_EQ(LoadedName(), RowName(c.landsAt + 1));
        } else if (c.prev) {
            Click(w().btnPrevSong());
            EXPECT_EQ(LoadedName(), RowName(c.landsAt - 1));
        }
        Click(w().btnAudioStop());
    }
}

TEST_F(PlayerByHand, TheNextSongStillComesAtTheEndOfASongFadedOut)
{
    // Ten minutes: the fade from 10 (eleven ticks of 100 ms) ends long before the song does,
    // however a busy machine holds the ticks up; the song's end is then brought forward.
    audiofix::WriteWav(File("fading.wav"), 600.0, 8000);
    AddSongs({"fading.wav", "a.wav"});
    VolumeByKeys(10);
    ASSERT_EQ(w().sldVolume()->Value(), 10);
    Click(w().btnAudioPlay());   // row 0, its end armed
    ASSERT_EQ(LoadedName(), "fading.wav");
    ASSERT_EQ(backend().volume, 10);
    Click(w().btnAudioFadeOut());
    // Eleven ticks of a tenth of a second, each of which a busy machine may hold up.
    ASSERT_TRUE(testsupport::waitUntil([] { return !w().MoviePlayer1()->IsPlaying(); }, 30000));
    EXPECT_EQ(backend().volume, 0);
    EXPECT_TRUE(w().btnAudioPlay()->Enabled());
    // The song's end stays armed through the fade; it comes now instead of in ten minutes.
    ASSERT_EQ(w().AudioTrackTimer()->Mode(), fw::Timer::ModeSingle);
    w().AudioTrackTimer()->SetPeriod(1);
    // At the faded song's end the next song starts, at 80 % as after any start at 0.
    EXPECT_TRUE(testsupport::waitUntil([] { return LoadedName() == "a.wav" && backend().playing; }, 10000));
    EXPECT_EQ(backend().volume, 205);
    EXPECT_EQ(w().sldVolume()->Value(), 205);
    EXPECT_EQ(w().lblAudioPlayerVolume()->Text(), "80");
    // A second later the playlist selection follows it.
    EXPECT_TRUE(testsupport::waitUntil([] { return List().SelectedRows() == QList<int>{1}; }, 5000));
}

// Loop ticked while a song plays, then Fade Out: the fade's end stops the song, and that stop
// starts the same song again from its start, now at volume 0 (the slider the fade left at 0).
TEST_F(PlayerByHand, AFadeWithLoopOnStartsTheSongAgainAtVolumeZero)
{
    audiofix::WriteWav(File("fading.wav"), 3.0);
    AddSongs({"fading.wav", "a.wav"});
    VolumeByKeys(10);
    ASSERT_EQ(w().sldVolume()->Value(), 10);
    ClickRow(0);
    Click(w().btnAudioPlay());
    ASSERT_EQ(LoadedName(), "fading.wav");
    backend().position = 1.5;   // the song has played for a while
    QTest::mouseClick(w().chkLoopSong()->Widget(), Qt::LeftButton);
    ASSERT_TRUE(w().chkLoopSong()->Value());
    const int plays = backend().plays;
    Click(w().btnAudioFadeOut());
    ASSERT_TRUE(testsupport::waitUntil([] { return w().AudioTimer3()->Mode() == Timer::ModeOff; }, 5000));
    EXPECT_EQ(LoadedName(), "fading.wav");
    EXPECT_TRUE(backend().playing);
    EXPECT_TRUE(w().MoviePlayer1()->IsPlaying());
    EXPECT_EQ(backend().plays, plays + 1);
    EXPECT_EQ(backend().position, 0.0);
    EXPECT_EQ(backend().volume, 0);
    EXPECT_EQ(w().MoviePlayer1()->Volume(), 0);
    EXPECT_TRUE(fw::DialogScript::Records().isEmpty()) << qPrintable(fw::DialogScript::LastText());
    QTest::mouseClick(w().chkLoopSong()->Widget(), Qt::LeftButton);
}

TEST_F(PlayerByHand, OnlyDeleteRemovesSongsNotBackspace)
{
    AddSongs({"a.wav", "b.wav", "c.wav"});
    ClickRow(1);
    Key(Qt::Key_Backspace);
    EXPECT_TRUE(fw::DialogScript::Records().isEmpty()) << qPrintable(fw::DialogScript::LastText());
    EXPECT_EQ(List().ListCount(), 3);
    fw::DialogScript::PushMsgBoxResult(fw::MR_Yes);
    Key(Qt::Key_Delete);
    EXPECT_EQ(fw::DialogScript::LastText(), "Are you sure you want to delete the selected songs from the list?");
    EXPECT_EQ(List().ListCount(), 2);
    EXPECT_EQ(RowName(1), "c.wav");
}

TEST_F(PlayerByHand, ASelectionChangeBringsTheOpenSongInformationWindowToTheFront)
{
    QTemporaryDir bin;
    const QString script = bin.filePath("mediainfo");
    audiofix::WriteFile(script, "#!/bin/sh\necho \"report on $1\"\n");
    QFile::setPermissions(script, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QByteArray oldPath = qgetenv("PATH");
    qputenv("PATH", bin.path().toUtf8() + ":" + oldPath);
    AddSongs({"a.wav", "b.wav"});
    // A stand-in of the window: opened through the opener and brought to the front through
    // the raiser, as the program's own is, and its report area the writer.
    int shown = 0, opened = 0;
    QStringList reports;
    cardseams::SetSongInfoOpener([&] {
        ++opened;
        player::SetSongInfoWriter([&](const QString& r) { reports << r; });
    });
    cardseams::SetSongInfoRaiser([&] { ++shown; });
    ClickRow(0);
    EXPECT_EQ(shown, 0);   // no window open: none opens
    EXPECT_EQ(opened, 0);
    player::OpenSongInfo();
    opened = 0;
    ClickRow(1);
    EXPECT_EQ(shown, 1);
    ASSERT_TRUE(testsupport::BackgroundSettled());
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports.last().trimmed(), "report on " + File("b.wav"));
    ClickRow(0);
    EXPECT_EQ(shown, 2);
    ASSERT_TRUE(testsupport::BackgroundSettled());
    EXPECT_EQ(reports.last().trimmed(), "report on " + File("a.wav"));
    EXPECT_EQ(opened, 0);   // an open window is only brought to the front
    qputenv("PATH", oldPath);
    cardseams::SetSongInfoOpener({});
    cardseams::SetSongInfoRaiser({});
}

TEST_F(PlayerByHand, ARowWhoseSongLiesOnAShareThatStopsAnsweringLeavesTheWindowAnswering)
{
    testsupport::StuckShare share;
    if (!share.ready)
        GTEST_SKIP() << "no share that can be stopped: " << share.reason;
    AddSongs({"a.wav"});
    // A tagged song on the share, dropped while the share answers.
    ASSERT_TRUE(audiofix::WriteFile(share.SourcePath("tagged.mp3"),
                                    tagfix::WithAudio(audiofix::Tag(3)
                                                          .Text("TIT2", QStringLiteral("Dawn"))
                                                          .Text("TPE1", QStringLiteral("Artist"))
                                                          .Text("TALB", QStringLiteral("Album"))
                                                          .Bytes())));
    fw::DragItem drag;
    drag.Files = {share.Path("tagged.mp3")};
    FormEvent e;
    e.drag = &drag;
    w().lstAudioPlaylist_DropObject(nullptr, e);
    ASSERT_EQ(List().ListCount(), 2);
    ASSERT_TRUE(testsupport::BackgroundSettled());

    share.Stop();
    ClickRow(1);
    // The click has returned with the tag's read waiting on the share: the song shows its own
    // name meanwhile, a timer fires and the volume slider takes its keys.
    EXPECT_EQ(SelectedRow(), 1);
    EXPECT_EQ(w().lblSoundFile()->Text(), "tagged.mp3");
    EXPECT_GE(fw::BackgroundWorkPending(), 1);
    bool fired = false;
    QTimer::singleShot(20, &w(), [&] { fired = true; });
    ASSERT_TRUE(testsupport::waitUntil([&] { return fired; }, 10000));
    VolumeByKeys(7);
    EXPECT_EQ(w().sldVolume()->Value(), 7);
    EXPECT_EQ(w().lblSoundFile()->Text(), "tagged.mp3");
    EXPECT_EQ(w().SelectedSongTags(), nullptr);
    // The share answers again: the tag is shown when its read ends.
    share.Resume();
    ASSERT_TRUE(testsupport::BackgroundSettled());
    EXPECT_EQ(w().lblSoundFile()->Text(), "Artist-Album-Dawn");
    ASSERT_NE(w().SelectedSongTags(), nullptr);

    // A read that comes after another row was chosen is dropped: the later song's line stays.
    share.Stop();
    ClickRow(0);
    ClickRow(1);
    EXPECT_EQ(w().lblSoundFile()->Text(), "tagged.mp3");
    ClickRow(0);
    EXPECT_EQ(w().lblSoundFile()->Text(), "a.wav");
    share.Resume();
    ASSERT_TRUE(testsupport::BackgroundSettled());
    EXPECT_EQ(w().lblSoundFile()->Text(), "a.wav");
    EXPECT_EQ(w().SelectedSongTags(), nullptr);
}

TEST_F(PlayerByHand, ALengthOnlyMediainfoReadsComesWhileTheWindowAnswers)
{
    // mediainfo measures what the program's own reader cannot (a song it cannot parse); this
    // one waits until the test lets it answer, as one stuck on a slow file does.
    QTemporaryDir bin;
    ASSERT_TRUE(bin.isValid());
    const QString release = bin.filePath("release");
    const QString script = bin.filePath("mediainfo");
    audiofix::WriteFile(script, QStringLiteral("#!/bin/sh\nwhile [ ! -e '%1' ]; do sleep 0.05; done\necho 150000\n")
                                    .arg(release).toUtf8());
    QFile::setPermissions(script, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    fw::SetProgramPath(QStringLiteral("mediainfo"), script);
    const int oldLimit = player::MediaInfoTimeoutMs();
    player::MediaInfoTimeoutMs() = 60000;
    AddSongs({"a.wav"});
    const QString odd = File("odd.mp3");
    ASSERT_TRUE(audiofix::WriteFile(odd, QByteArray(3000, '\x5A')));
    fw::DragItem drag;
    drag.Files = {odd};
    FormEvent e;
    e.drag = &drag;
    w().lstAudioPlaylist_DropObject(nullptr, e);
    // The drop has returned with mediainfo still running: the row is there with no length yet,
    // a timer fires and the volume slider takes its keys.
    ASSERT_EQ(List().ListCount(), 2);
    EXPECT_EQ(List().Cell(1, 2), "00:00");
    EXPECT_EQ(fw::BackgroundWorkPending(), 1);
    bool fired = false;
    QTimer::singleShot(20, &w(), [&] { fired = true; });
    ASSERT_TRUE(testsupport::waitUntil([&] { return fired; }, 10000));
    VolumeByKeys(4);
    EXPECT_EQ(w().sldVolume()->Value(), 4);
    EXPECT_EQ(List().Cell(1, 2), "00:00");
    // mediainfo answers: its length reaches the row and the playlist's total.
    QFile(release).open(QIODevice::WriteOnly);
    ASSERT_TRUE(testsupport::BackgroundSettled());
    EXPECT_EQ(List().Cell(1, 2), "02:30");
    EXPECT_EQ(w().AudioLabel4()->Text(), player::ClockText(w().PlaylistLen));
    EXPECT_NEAR(w().PlaylistLen, List().CellTag(0, 2).toDouble() + 150, 1e-9);

    // A length that comes after its row went is dropped.
    QFile::remove(release);
    w().lstAudioPlaylist_DropObject(nullptr, e);
    ASSERT_EQ(List().ListCount(), 3);
    const double before = w().PlaylistLen;
    fw::DialogScript::PushMsgBoxResult(fw::MR_Yes);
    List().SetListIndex(2);
    Key(Qt::Key_Delete);
    ASSERT_EQ(List().ListCount(), 2);
    QFile(release).open(QIODevice::WriteOnly);
    ASSERT_TRUE(testsupport::BackgroundSettled());
    EXPECT_EQ(List().ListCount(), 2);
    EXPECT_DOUBLE_EQ(w().PlaylistLen, before);
    player::MediaInfoTimeoutMs() = oldLimit;
    fw::SetProgramPath(QStringLiteral("mediainfo"), QString());
}
