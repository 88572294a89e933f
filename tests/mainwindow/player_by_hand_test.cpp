// The Audio page driven with the pointer and the keyboard: Play on a loaded player, rows
// dragged into a new order while a song plays, the delete keys, the song information window
// on a selection change, songs added from a share that stops answering, and starts on songs on
// a share that stops answering or changed since they were listed.
#include "browser/OrvaneBrowserDialog.h"
#include "controls/CardTrees.h"
#include "framework_base/AudioFileInfo.h"
#include "framework_ui/Buttons.h"
#include "framework_ui/Listbox.h"
#include "support/BackgroundSettled.h"
#include "support/MessageTexts.h"
#include "support/StuckShare.h"
#include "support/TagFixtures.h"
#include "support/TestSupport.h"
#include "support/UserInput.h"
#include "mainwindow/player/PlayerTexts.h"
#include "PlayerFixture.h"

#include <QDir>
#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QUrl>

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
             ASSERT_TRUE(SongsAdded());
         }, "x.wav"},
        {"a playing song of a playlist that Choose Folder replaced", [&] {
             PlayRow(1);
             backend().position = 0.5;
             fw::DialogScript::PushPath(other.path());
             Click(w().btnAudioFolder());
             ASSERT_TRUE(SongsAdded());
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
    ASSERT_TRUE(SongsAdded());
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
    // mediainfo measures what the program's own reader could not: a song still being written
    // when it was dropped (no sound yet), whole by the time it is measured, and mediainfo is
    // handed only a file that is sound then. This mediainfo waits until the test lets it
    // answer, as one stuck on a slow file does.
    QTemporaryDir bin;
    ASSERT_TRUE(bin.isValid());
    const QString release = bin.filePath("release");
    const QString ranFile = bin.filePath("ran");
    const QString script = bin.filePath("mediainfo");
    audiofix::WriteFile(script, QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$2\" >> '%2'\n"
                                               "while [ ! -e '%1' ]; do sleep 0.05; done\necho 150000\n")
                                    .arg(release, ranFile).toUtf8());
    QFile::setPermissions(script, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    fw::SetProgramPath(QStringLiteral("mediainfo"), script);
    const int oldLimit = player::MediaInfoTimeoutMs();
    player::MediaInfoTimeoutMs() = 60000;
    AddSongs({"a.wav"});
    const QString odd = File("odd.mp3");
    const QByteArray unfinished(3000, '\x5A');
    ASSERT_TRUE(audiofix::WriteFile(odd, unfinished));
    // The rest of the song arrives just before the measure reads it (off the main thread). Each
    // drop reads the file twice there: as it is added (still no sound), then for the measure.
    QThread* mainThread = QThread::currentThread();
    auto reads = std::make_shared<int>(0);
    fw::SetAudioProbeReadHook([odd, mainThread, reads](const QString& path, qint64 offset) {
        if (path == odd && offset == 0 && QThread::currentThread() != mainThread && ++*reads % 2 == 0)
            audiofix::WriteFile(odd, audiofix::WavBytes(0.5));
    });
    struct HookOff {
        ~HookOff() { fw::SetAudioProbeReadHook({}); }
    } hookOff;
    // The songs mediainfo was handed, one a line.
    auto ranBy = [&ranFile] {
        QFile f(ranFile);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    fw::DragItem drag;
    drag.Files = {odd};
    FormEvent e;
    e.drag = &drag;
    w().lstAudioPlaylist_DropObject(nullptr, e);
    // The song has been added with mediainfo still running: the row is there with no length
    // yet, a timer fires and the volume slider takes its keys.
    ASSERT_TRUE(SongsAdded());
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
    ASSERT_TRUE(audiofix::WriteFile(odd, unfinished));
    w().lstAudioPlaylist_DropObject(nullptr, e);
    ASSERT_TRUE(SongsAdded());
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
    ASSERT_EQ(ranBy(), (odd + "\n" + odd + "\n").toUtf8());

    // A song that is still no sound when it is measured (a streaming manifest under an MP3's
    // name) never reaches mediainfo and keeps no length.
    fw::SetAudioProbeReadHook({});
    const QString manifest = File("stream.mp3");
    ASSERT_TRUE(audiofix::WriteFile(manifest, audiofix::DashManifest(QStringLiteral("http://127.0.0.1:9/seg.mp4"))));
    drag.Files = {manifest};
    w().lstAudioPlaylist_DropObject(nullptr, e);
    ASSERT_TRUE(testsupport::BackgroundSettled());
    ASSERT_EQ(List().ListCount(), 3);
    EXPECT_EQ(List().Cell(2, 2), "00:00");
    EXPECT_DOUBLE_EQ(w().PlaylistLen, before);
    EXPECT_EQ(ranBy(), (odd + "\n" + odd + "\n").toUtf8());
    player::MediaInfoTimeoutMs() = oldLimit;
    fw::SetProgramPath(QStringLiteral("mediainfo"), QString());
}

// ---- adding songs from a share that stops answering: the window answers while they are read,
// and the rows come, in the order the user asked for them, once the share answers again ----

namespace {

class AddingSongs : public PlayerTest {
protected:
    static fw::Listbox& List() { return *w().lstAudioPlaylist(); }
    static void Click(fw::Control* button)
    {
        ASSERT_TRUE(button->Enabled()) << qPrintable(button->Name());
        QTest::mouseClick(button->Widget(), Qt::LeftButton);
    }
    static void ChooseFolder(const QString& folder)
    {
        fw::DialogScript::PushPath(folder);
        Click(w().btnAudioFolder());
    }
    static void OpenSoundFile(const QString& path)
    {
        fw::DialogScript::PushPath(path);
        Click(w().btnOpenSoundFile());
    }
    // The files dropped on the playlist, as a user drags them there from the file manager.
    static void DropFiles(const QStringList& paths) { ASSERT_TRUE(userinput::DropFiles(List().Widget(), paths)); }
    // The window answers: a timer of the test fires and the volume slider takes its keys.
    static void WindowAnswers(int volumeSteps)
    {
        bool fired = false;
        QTimer::singleShot(20, &w(), [&] { fired = true; });
        ASSERT_TRUE(testsupport::waitUntil([&] { return fired; }, 10000));
        QWidget* slider = w().sldVolume()->Widget();
        slider->setFocus();
        QTest::keyClick(slider, Qt::Key_Home);
        for (int i = 0; i < volumeSteps; ++i)
            QTest::keyClick(slider, Qt::Key_Right);
        EXPECT_EQ(w().sldVolume()->Value(), volumeSteps);
    }
    static QStringList Names()
    {
        QStringList names;
        for (int r = 0; r < List().ListCount(); ++r)
            names << List().Cell(r, 0);
        return names;
    }
    static QStringList Lengths()
    {
        QStringList lengths;
        for (int r = 0; r < List().ListCount(); ++r)
            lengths << List().Cell(r, 2);
        return lengths;
    }
    // Every row is in the play order once, and carries its judged song of its own file.
    static void RowsAreWhole()
    {
        QList<int> order = w().PlayOrder();
        std::sort(order.begin(), order.end());
        QList<int> rows;
        for (int r = 0; r < List().ListCount(); ++r) {
            rows << r;
            const auto movie = w().RowMovie(r);
            ASSERT_TRUE(movie) << r;
            EXPECT_EQ(movie->Path, List().RowTag(r).toString());
        }
        EXPECT_EQ(order, rows);
        EXPECT_EQ(w().AudioLabel4()->Text(), player::ClockText(w().PlaylistSeconds()));
    }
};

#define SHARE_OR_SKIP(share)                                                     \
    testsupport::StuckShare share;                                               \
    if (!share.ready)                                                            \
        GTEST_SKIP() << "no share that can be stopped: " << share.reason;         \
    if (!audiofix::HaveLame())                                                   \
        GTEST_SKIP() << "lame is not installed (scripts/setup.sh adds it)"

// A folder of songs on the share: a tagged mp3, two wavs and a note, named for the natural order.
void FillShare(testsupport::StuckShare& share)
{
    ASSERT_TRUE(audiofix::MakeMp3(share.SourcePath("Track9.mp3"), 1.0,
                                  {"--id3v2-only", "--tt", "Dawn", "--ta", "Artist", "--tl", "Album"}));
    audiofix::WriteWav(share.SourcePath("track10.wav"), 3.0);
    audiofix::WriteWav(share.SourcePath("a.wav"), 2.0);
    audiofix::WriteFile(share.SourcePath("notes.txt"), "not music");
}

} // namespace

TEST_F(AddingSongs, ChooseFolderOnAShareThatStopsAnsweringAddsItsSongsWhenItAnswers)
{
    SHARE_OR_SKIP(share);
    FillShare(share);
    AddSongs({"long.wav"});
    share.Stop();
    ChooseFolder(share.MountPoint());
    // The playlist has emptied at once; its songs are being read.
    EXPECT_EQ(List().ListCount(), 0);
    EXPECT_EQ(w().AudioLabel4()->Text(), "00:00:00");
    WindowAnswers(5);
    EXPECT_EQ(List().ListCount(), 0);
    EXPECT_EQ(w().SongAdditionsPending(), 1);

    share.Resume();
    ASSERT_TRUE(SongsAdded());
    EXPECT_EQ(Names(), (QStringList{"a.wav", "Dawn", "track10.wav"}));
    EXPECT_EQ(List().Cell(1, 1), "Artist");
    EXPECT_EQ(List().Cell(0, 1), "");
    EXPECT_EQ(Lengths(), (QStringList{"00:02", "00:01", "00:03"}));
    EXPECT_EQ(w().AudioLabel4()->Text(), "00:00:06");
    RowsAreWhole();
    EXPECT_TRUE(w().btnAudioPlay()->Enabled());
    EXPECT_TRUE(w().btnNextSong()->Enabled());
}

// Clear Playlist while dropped songs are still being read: the playlist stays empty when the
// share answers, and a folder chosen after it fills it as usual.
TEST_F(AddingSongs, ClearPlaylistDropsSongsStillBeingRead)
{
    SHARE_OR_SKIP(share);
    FillShare(share);
    AddSongs({"long.wav"});
    share.Stop();
    DropFiles({share.Path("a.wav"), share.Path("track10.wav")});
    WindowAnswers(3);
    ASSERT_EQ(List().ListCount(), 1);
    ASSERT_EQ(w().SongAdditionsPending(), 1);
    ASSERT_TRUE(userinput::ChooseInContextMenu(List().Widget(), QStringLiteral("Clear Playlist")));
    EXPECT_EQ(w().SongAdditionsPending(), 0);
    share.Resume();
    ASSERT_TRUE(testsupport::BackgroundSettled());
    EXPECT_EQ(List().ListCount(), 0);
    EXPECT_EQ(w().AudioLabel4()->Text(), "00:00:00");
    EXPECT_TRUE(w().PlayOrder().isEmpty());

    ChooseFolder(share.MountPoint());
    ASSERT_TRUE(SongsAdded());
    EXPECT_EQ(Names(), (QStringList{"a.wav", "Dawn", "track10.wav"}));
}

TEST_F(AddingSongs, ADropFromAShareThatStopsAnsweringAddsItsSongsWhenItAnswers)
{
    SHARE_OR_SKIP(share);
    FillShare(share);
    AddSongs({"a.wav", "long.wav"});
    AddSongs({"c.wav"});   // a drop onto a playlist that can play loads its last file
    ASSERT_EQ(LoadedName(), "c.wav");
    share.Stop();
    DropFiles({share.Path("track10.wav"), share.Path("notes.txt"), share.Path("a.wav")});
    EXPECT_EQ(List().ListCount(), 3);
    WindowAnswers(9);
    // A row deleted meanwhile: the songs that come are added after those that are left.
    ASSERT_EQ(List().Cell(1, 0), "long.wav");
    QTest::mouseClick(List().Widget(), Qt::LeftButton, Qt::NoModifier, List().CellRect(1, 0).center());
    fw::DialogScript::PushMsgBoxResult(fw::MR_Yes);
    List().Widget()->setFocus();
    QTest::keyClick(List().Widget(), Qt::Key_Delete);
    ASSERT_EQ(List().ListCount(), 2);
    EXPECT_EQ(LoadedName(), "c.wav");

    share.Resume();
    ASSERT_TRUE(SongsAdded());
    EXPECT_EQ(Names(), (QStringList{"a.wav", "c.wav", "track10.wav", "a.wav"}));
    EXPECT_EQ(List().RowTag(3).toString(), share.Path("a.wav"));
    EXPECT_EQ(Lengths(), (QStringList{"00:01", "00:01", "00:03", "00:02"}));
    EXPECT_EQ(w().AudioLabel4()->Text(), "00:00:07");
    RowsAreWhole();
    // The drop's last file is loaded, as its row's song.
    ASSERT_TRUE(w().MoviePlayer1()->GetMovie());
    EXPECT_EQ(w().MoviePlayer1()->GetMovie(), w().RowMovie(3));
    EXPECT_EQ(backend().loaded, share.Path("a.wav"));
}

TEST_F(AddingSongs, OpenSoundFileOnAShareThatStopsAnsweringAddsOrRefusesTheFileWhenItAnswers)
{
    SHARE_OR_SKIP(share);
    FillShare(share);
    audiofix::WriteFile(share.SourcePath("noise.wav"), QByteArray(4096, 'x'));
    AddSongs({"a.wav"});

    // A file that is no sound: refused once it has been read, and no row is left behind.
    share.Stop();
    OpenSoundFile(share.Path("noise.wav"));
    WindowAnswers(3);
    EXPECT_EQ(List().ListCount(), 1);
    EXPECT_EQ(testsupport::MessageTexts(), QStringList{});
    share.Resume();
    ASSERT_TRUE(SongsAdded());
    EXPECT_EQ(testsupport::MessageTexts(), QStringList{"That's not a Movie or a sound file."});
    EXPECT_EQ(Names(), QStringList{"a.wav"});
    RowsAreWhole();

    // A song: added, loaded and selected once it has been read.
    fw::DialogScript::ClearRecords();
    share.Stop();
    OpenSoundFile(share.Path("Track9.mp3"));
    WindowAnswers(6);
    EXPECT_EQ(List().ListCount(), 1);
    share.Resume();
    ASSERT_TRUE(SongsAdded());
    EXPECT_EQ(testsupport::MessageTexts(), QStringList{});
    EXPECT_EQ(Names(), (QStringList{"a.wav", "Track9.mp3"}));
    EXPECT_EQ(List().Cell(1, 1), "Artist");
    EXPECT_EQ(Lengths(), (QStringList{"00:01", "00:01"}));
    EXPECT_TRUE(List().Selected(1));
    EXPECT_EQ(backend().loaded, share.Path("Track9.mp3"));
    EXPECT_EQ(w().MoviePlayer1()->GetMovie(), w().RowMovie(1));
    RowsAreWhole();
}

TEST_F(AddingSongs, ASecondChooseFolderReplacesOneStillBeingRead)
{
    SHARE_OR_SKIP(share);
    FillShare(share);
    QTemporaryDir local;
    for (const char* n : {"x.wav", "y.wav"})
        audiofix::WriteWav(local.filePath(n), 1.0);
    share.Stop();
    ChooseFolder(share.MountPoint());
    WindowAnswers(2);
    // The second folder's songs come while the first is still being read; the first's never do.
    ChooseFolder(local.path());
    ASSERT_TRUE(testsupport::waitUntil([] { return List().ListCount() == 2; }, 30000));
    EXPECT_EQ(Names(), (QStringList{"x.wav", "y.wav"}));
    share.Resume();
    ASSERT_TRUE(SongsAdded());
    ASSERT_TRUE(testsupport::BackgroundSettled());
    EXPECT_EQ(Names(), (QStringList{"x.wav", "y.wav"}));
    EXPECT_EQ(w().AudioLabel4()->Text(), "00:00:02");
    RowsAreWhole();
}

TEST_F(AddingSongs, ADropWhileAFolderIsBeingReadAddsItsSongsAfterTheFolders)
{
    SHARE_OR_SKIP(share);
    FillShare(share);
    share.Stop();
    ChooseFolder(share.MountPoint());
    DropFiles({File("d.wav"), File("e.wav")});
    WindowAnswers(4);
    EXPECT_EQ(List().ListCount(), 0);
    share.Resume();
    ASSERT_TRUE(SongsAdded());
    EXPECT_EQ(Names(), (QStringList{"a.wav", "Dawn", "track10.wav", "d.wav", "e.wav"}));
    EXPECT_EQ(w().AudioLabel4()->Text(), "00:00:08");
    RowsAreWhole();
}

// Starts on songs whose files may have changed since they were listed: songs on a share that
// stops answering (the window answers while it waits, the right song plays once the share
// answers, only the latest start counts), and songs deleted or replaced by a file that holds no
// sound, played by hand and in the chain.
namespace {

class PlayerShare : public AddingSongs {
protected:
    static QWidget* ListWidget() { return List().Widget(); }
    static QPoint RowCentre(int row) { return List().CellRect(row, 0).center(); }
    // A click that returns at once, whatever its start waits on.
    static void ClickNow(fw::Control* c)
    {
        ASSERT_TRUE(c->Enabled()) << qPrintable(c->Name());
        QTest::mouseClick(c->Widget(), Qt::LeftButton);
    }
    static void ClickRow(int row) { QTest::mouseClick(ListWidget(), Qt::LeftButton, Qt::NoModifier, RowCentre(row)); }
    static void DoubleClickRowNow(int row)
    {
        ClickRow(row);
        QTest::mouseDClick(ListWidget(), Qt::LeftButton, Qt::NoModifier, RowCentre(row));
        QTest::mouseRelease(ListWidget(), Qt::LeftButton, Qt::NoModifier, RowCentre(row));
    }
    static void Drop(const QStringList& paths)
    {
        DropFiles(paths);
        ASSERT_TRUE(testsupport::BackgroundSettled());
    }
    // Play and Stop clear the file the drop left loaded, so the next Play goes by the selection.
    static void Idle()
    {
        if (w().MoviePlayer1()->GetMovie()) {
            ClickNow(w().btnAudioPlay());
            Settle();
            ClickNow(w().btnAudioStop());
        }
    }
    static QStringList Boxes() { return testsupport::MessageTexts(); }
};

} // namespace

// Next, several quick Nexts, a Stop, a double-click, Play and the song-end chain, each while the
// share holding the songs has stopped answering: the click returns and the window answers
// meanwhile (nothing waits on the share until its watchdog lets it go); once the share answers
// the song asked for last plays, on its row, and an earlier start's late result is dropped.
TEST_F(PlayerShare, StartsOnAStoppedShareWaitOffTheMainThreadAndOnlyTheLastPlays)
{
    testsupport::StuckShare share;
    if (!share.ready)
        GTEST_SKIP() << "no share that can be stopped: " << share.reason;
    constexpr int kBoundMs = 20000;
    QStringList paths;
    for (const char* n : {"s0.wav", "s1.wav", "s2.wav", "s3.wav", "s4.wav"}) {
        audiofix::WriteWav(share.SourcePath(n), 2.0);
        paths << share.Path(n);
    }
    Drop(paths);
    ASSERT_EQ(List().ListCount(), 5);
    Idle();
    List().SelectNone();
    ClickNow(w().btnAudioPlay());
    Settle();
    ASSERT_EQ(LoadedName(), "s0.wav");
    ASSERT_EQ(SelectedRow(), 0);
    FormEvent e;
    // The song that plays reaches its end and its player tells it, then the song-end timer.
    auto songEnds = [&] {
        backend().position = w().MoviePlayer1()->Duration();
        if (backend().OnEnded)
            backend().OnEnded();
        w().AudioTrackTimer_Action(nullptr, e);
    };

    // Next: the song that plays goes on until the next one is there; its end meanwhile waits
    // for the song asked for.
    share.Stop(kBoundMs);
    ClickNow(w().btnNextSong());
    EXPECT_EQ(SelectedRow(), 1);
    WindowAnswers(7);
    EXPECT_EQ(LoadedName(), "s0.wav");
    songEnds();
    EXPECT_FALSE(share.ResumedByWatchdog());
    share.Resume();
    ASSERT_TRUE(testsupport::BackgroundSettled());
    EXPECT_EQ(LoadedName(), "s1.wav");
    EXPECT_TRUE(backend().playing);
    EXPECT_EQ(List().SelectedRows(), QList<int>{1});
    EXPECT_TRUE(w().btnPrevSong()->Enabled());
    EXPECT_TRUE(w().btnNextSong()->Enabled());
    EXPECT_EQ(w().AudioTrackTimer()->Mode(), Timer::ModeSingle);
    EXPECT_EQ(w().AudioTrackTimer()->Period(), 2000);

    // Two quick Nexts: only the last one's song plays, loaded and started once.
    int plays = backend().plays;
    share.Stop(kBoundMs);
    ClickNow(w().btnNextSong());
    ClickNow(w().btnNextSong());
    EXPECT_EQ(SelectedRow(), 3);
    WindowAnswers(9);
    EXPECT_FALSE(share.ResumedByWatchdog());
    share.Resume();
    ASSERT_TRUE(testsupport::BackgroundSettled());
    EXPECT_EQ(LoadedName(), "s3.wav");
    EXPECT_EQ(backend().plays, plays + 1);
    EXPECT_EQ(List().SelectedRows(), QList<int>{3});
    EXPECT_TRUE(w().btnPrevSong()->Enabled());

    // Stop while a Previous waits: nothing starts when the share answers.
    share.Stop(kBoundMs);
    ClickNow(w().btnPrevSong());
    ClickNow(w().btnAudioStop());
    share.Resume();
    ASSERT_TRUE(testsupport::BackgroundSettled());
    EXPECT_FALSE(w().MoviePlayer1()->GetMovie());
    EXPECT_TRUE(w().btnAudioPlay()->Enabled());

    // A double-click on a row.
    share.Stop(kBoundMs);
    DoubleClickRowNow(2);
    WindowAnswers(5);
    EXPECT_FALSE(w().MoviePlayer1()->GetMovie());
    EXPECT_FALSE(share.ResumedByWatchdog());
    share.Resume();
    ASSERT_TRUE(testsupport::BackgroundSettled());
    EXPECT_EQ(LoadedName(), "s2.wav");
    EXPECT_TRUE(backend().playing);
    EXPECT_EQ(SelectedRow(), 2);
    EXPECT_TRUE(w().btnAudioPause()->Enabled());
    EXPECT_FALSE(w().btnAudioPlay()->Enabled());

    // Play on a selected row.
    ClickNow(w().btnAudioStop());
    List().SelectNone();
    ClickRow(0);
    share.Stop(kBoundMs);
    ClickNow(w().btnAudioPlay());
    WindowAnswers(3);
    EXPECT_FALSE(w().MoviePlayer1()->GetMovie());
    EXPECT_FALSE(share.ResumedByWatchdog());
    share.Resume();
    ASSERT_TRUE(testsupport::BackgroundSettled());
    EXPECT_EQ(LoadedName(), "s0.wav");
    EXPECT_TRUE(backend().playing);
    EXPECT_EQ(List().SelectedRows(), QList<int>{0});
    EXPECT_FALSE(w().btnAudioPlay()->Enabled());
    EXPECT_EQ(w().AudioTrackTimer()->Mode(), Timer::ModeSingle);

    // The song-end chain: the next song's start waits on the share, the window answering.
    share.Stop(kBoundMs);
    songEnds();
    WindowAnswers(4);
    EXPECT_EQ(LoadedName(), "s0.wav");
    EXPECT_FALSE(share.ResumedByWatchdog());
    share.Resume();
    ASSERT_TRUE(testsupport::BackgroundSettled());
    EXPECT_EQ(LoadedName(), "s1.wav");
    EXPECT_TRUE(backend().playing);
    EXPECT_EQ(w().AudioTimer2()->Mode(), Timer::ModeSingle);
    Press(&SW::AudioTimer2_Action);
    EXPECT_EQ(List().SelectedRows(), QList<int>{1});

    // Next onto a song deleted while the share stood stopped, and the end of the song that plays
    // meanwhile: "Cannot find requested file.", and the playlist goes on below the row.
    share.Stop(kBoundMs);
    ASSERT_TRUE(QFile::remove(share.SourcePath("s2.wav")));
    ClickNow(w().btnNextSong());
    songEnds();
    WindowAnswers(2);
    EXPECT_FALSE(share.ResumedByWatchdog());
    share.Resume();
    EXPECT_TRUE(testsupport::waitUntil([] { return LoadedName() == "s3.wav"; }, 30000)) << qPrintable(LoadedName());
    ASSERT_TRUE(testsupport::BackgroundSettled());
    EXPECT_EQ(Boxes(), QStringList{"Cannot find requested file."});
    EXPECT_TRUE(backend().playing);
    ClickNow(w().btnAudioStop());
}

// Songs deleted, or replaced by a file that holds no sound, after they were listed: by hand each
// says why and nothing plays for it; in the chain the one that holds no sound is passed over
// without a word and the one that has gone ends the playlist with its message.
TEST_F(PlayerShare, SongsDeletedOrReplacedSinceTheyWereListed)
{
    QTemporaryDir dir;
    const QStringList names{"1 a.wav", "2 replaced.wav", "3 c.wav", "4 gone.wav", "5 e.wav"};
    QStringList paths;
    for (const QString& n : names) {
        audiofix::WriteWav(dir.filePath(n), 1.0);
        paths << dir.filePath(n);
    }
    Drop(paths);
    ASSERT_EQ(List().ListCount(), 5);
    Idle();
    audiofix::WriteFile(dir.filePath("2 replaced.wav"), "not music any more");
    ASSERT_TRUE(QFile::remove(dir.filePath("4 gone.wav")));

    struct ByHand {
        int row;
        QString told;
    };
    for (const ByHand& c : {ByHand{3, QStringLiteral("Cannot find requested file.")}, ByHand{1, QStringLiteral("That's not a Movie or a sound file.")}}) {
        SCOPED_TRACE(c.row);
        fw::DialogScript::ClearRecords();
        DoubleClickRowNow(c.row);
        ASSERT_TRUE(testsupport::BackgroundSettled());
        EXPECT_EQ(Boxes(), QStringList{c.told});
        EXPECT_FALSE(w().MoviePlayer1()->GetMovie());
        EXPECT_FALSE(w().btnAudioPause()->Enabled());
        EXPECT_TRUE(w().btnAudioPlay()->Enabled());
        // Next onto it from the row above, while that row's song plays.
        ClickRow(c.row - 1);
        ClickNow(w().btnAudioPlay());
        Settle();
        ASSERT_EQ(LoadedName(), QFileInfo(paths.at(c.row - 1)).fileName());
        fw::DialogScript::ClearRecords();
        ClickNow(w().btnNextSong());
        Settle();
        EXPECT_EQ(Boxes(), QStringList{c.told});
        EXPECT_EQ(LoadedName(), QFileInfo(paths.at(c.row - 1)).fileName());
        ClickNow(w().btnAudioStop());
    }

    // The chain from the top: the replaced song is passed over without a word, the third plays,
    // and the gone fourth ends the playlist with its message.
    fw::DialogScript::ClearRecords();
    List().SelectNone();
    ClickNow(w().btnAudioPlay());
    Settle();
    ASSERT_EQ(LoadedName(), "1 a.wav");
    SongEnds();
    EXPECT_EQ(LoadedName(), "3 c.wav");
    EXPECT_TRUE(backend().playing);
    EXPECT_TRUE(fw::DialogScript::Records().isEmpty()) << qPrintable(fw::DialogScript::LastText());
    ASSERT_EQ(w().AudioTimer2()->Mode(), Timer::ModeSingle);
    Press(&SW::AudioTimer2_Action);
    EXPECT_EQ(List().SelectedRows(), QList<int>{2});
    SongEnds();
    EXPECT_EQ(Boxes(), QStringList{"Cannot find requested file."});
    EXPECT_EQ(LoadedName(), "3 c.wav");
    EXPECT_EQ(List().SelectedRows(), QList<int>{2});
    Press(&SW::btnAudioStop_Action);

    // Shuffle order: the replaced song's entry is stepped over too.
    ClickNow(w().chkShuffle());
    w().ShuffleList = {0, 1, 4, 2, 3};
    fw::DialogScript::ClearRecords();
    ClickNow(w().btnAudioPlay());
    Settle();
    ASSERT_EQ(LoadedName(), "1 a.wav");
    SongEnds();
    EXPECT_EQ(LoadedName(), "5 e.wav");
    EXPECT_EQ(w().ShufflePosition, 3);
    EXPECT_TRUE(fw::DialogScript::Records().isEmpty()) << qPrintable(fw::DialogScript::LastText());
    Press(&SW::btnAudioStop_Action);
    ClickNow(w().chkShuffle());
}

// The playlist menu's commands on a song whose share has stopped answering (Reveal, Get song
// info, the copy onto the card): the window answers, and each command is carried out once the
// share answers.
TEST_F(PlayerShare, TheMenuCommandsOnASongOnAStoppedShareComeOnceItAnswers)
{
    testsupport::StuckShare share;
    if (!share.ready)
        GTEST_SKIP() << "no share that can be stopped: " << share.reason;
    constexpr int kBoundMs = 20000;
    audiofix::WriteWav(share.SourcePath("r.wav"), 1.0);
    const QString song = share.Path("r.wav");
    Drop({song});
    List().SelectNone();
    ClickRow(0);
    ASSERT_TRUE(testsupport::BackgroundSettled());
    auto command = [](const QString& text) {
        fw::MenuItem item(text, text);
        w().DoAudioContextAction(&item);
    };

    QStringList revealed;
    player::SetFolderRevealer([&](const QString& f) { revealed << f; return true; });
    share.Stop(kBoundMs);
    command(QStringLiteral("Reveal in File Manager"));
    WindowAnswers(6);
    EXPECT_TRUE(revealed.isEmpty());
    EXPECT_FALSE(share.ResumedByWatchdog());
    share.Resume();
    ASSERT_TRUE(testsupport::BackgroundSettled());
    EXPECT_EQ(revealed, QStringList{share.MountPoint()});

    QTemporaryDir bin;
    const QString mediainfo = bin.filePath("mediainfo");
    audiofix::WriteFile(mediainfo, "#!/bin/sh\necho \"report of $1\"\n");
    QFile::setPermissions(mediainfo, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    fw::SetProgramPath(QStringLiteral("mediainfo"), mediainfo);
    QStringList reports;
    cardseams::SetSongInfoOpener([&] { player::SetSongInfoWriter([&](const QString& r) { reports << r; }); });
    share.Stop(kBoundMs);
    command(QStringLiteral("Get song info"));
    WindowAnswers(8);
    EXPECT_TRUE(reports.isEmpty());
    EXPECT_FALSE(share.ResumedByWatchdog());
    share.Resume();
    ASSERT_TRUE(testsupport::BackgroundSettled());
    EXPECT_EQ(reports, QStringList{"report of " + song + "\n"});
    cardseams::SetSongInfoOpener({});
    fw::SetProgramPath(QStringLiteral("mediainfo"), QString());

    const QString card = bin.filePath("card"), folder = card + "/3 ORL", args = bin.filePath("rsync-args");
    QDir().mkpath(folder);
    const QString rsync = bin.filePath("rsync");
    audiofix::WriteFile(rsync, ("#!/bin/sh\nprintf '%s\\n' \"$@\" >> '" + args + "'\n").toUtf8());
    QFile::setPermissions(rsync, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    fw::SetProgramPath(QStringLiteral("rsync"), rsync);
    Globals::oVolume = fw::FolderItem(card);
    OrvaneBrowserDialog::Shared().SetScript([&](const QString&) { return folder; });
    share.Stop(kBoundMs);
    command(QStringLiteral("Copy Selected Song to Orvane"));
    WindowAnswers(10);
    EXPECT_TRUE(Globals::t.isEmpty());
    EXPECT_FALSE(share.ResumedByWatchdog());
    share.Resume();
    ASSERT_TRUE(testsupport::BackgroundSettled());
    EXPECT_TRUE(testsupport::waitUntil([&] { return QFile::exists(args); }, 20000));
    ASSERT_TRUE(testsupport::waitUntil([] { return Globals::t.isEmpty(); }, 20000));
    QFile f(args);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts),
              QStringList({"--progress", "--", song, folder + "/"}));
    OrvaneBrowserDialog::Shared().SetScript(nullptr);
    fw::SetProgramPath(QStringLiteral("rsync"), QString());
    Globals::oVolume = fw::FolderItem();
    EXPECT_TRUE(fw::DialogScript::Records().isEmpty()) << qPrintable(fw::DialogScript::LastText());
}
