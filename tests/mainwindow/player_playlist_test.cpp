// The Audio page's playlist: drops, Open sound file, Choose Folder, the selection with the song
// line and the cover, deletion, the context menu, and the help texts.
#include "browser/OrvaneBrowserDialog.h"
#include "controls/CardTrees.h"
#include "codecs/ID3V2Reader.h"
#include "mainwindow/player/PlayerTexts.h"
#include "model/Session.h"
#include "framework_core/Clipboard.h"
#include "framework_core/Shell.h"
#include "framework_base/Text.h"
#include "framework_ui/GraphicsQPainter.h"
#include "framework_ui/Menu.h"
#include "PlayerFixture.h"
#include "support/PictureFixtures.h"
#include "support/TestSupport.h"
#include "support/BackgroundSettled.h"

#include <QDir>
#include <QFile>
#include <QPainter>

using SW = SessionWindow;

namespace {

// Reads column 0 of each row from top to bottom. That column holds a tag's title when a song has
// one ("Dawn") and the bare file name otherwise, so comparing the result with file names works
// only for songs without tags.
QStringList Songs(fw::Listbox* list)
{
    QStringList out;
    for (int i = 0; i < list->ListCount(); ++i)
        out << list->Cell(i, 0);
    return out;
}

// A folder of a.mp3, B.MP3, foowav, notes.txt, a folder Live.mp3 and sub/x.mp3.
QString MixedFolder(QTemporaryDir& dir)
{
    // Live.mp3 is a directory with a song's name, so it shows whether a walk checks for regular
    // files or trusts the ending.
    const QString root = dir.filePath("mixed");
    QDir().mkpath(root + "/Live.mp3");
    QDir().mkpath(root + "/sub");
    // The same one-second WAV data goes under each song name, the .mp3 ones included. What a walk
    // takes or passes over therefore depends on names and not on differing contents.
    const QByteArray wav = audiofix::WavBytes(1.0);
    for (const char* n : {"a.mp3", "B.MP3", "foowav", "sub/x.mp3"})
        audiofix::WriteFile(root + "/" + n, wav);
    audiofix::WriteFile(root + "/notes.txt", "text");
    return root;
}

// A session of n segments of 10 s each, the first current.
std::shared_ptr<Session> MakeSession(int n)
{
    auto s = std::make_shared<Session>(true);
    // Whatever segments the constructor made are dropped, so the list holds exactly the n added
    // below.
    s->segs.clear();
    for (int i = 0; i < n; ++i) {
        SegmentPtr seg = s->MakeSegment(false);
        seg->SetSegmentTime(10);
        s->segs.push_back(seg);
    }
    // The count is set apart from the list, so it has to follow the pushes and agree with them
    // before the segments are numbered and one is made current.
    s->SetNumSegs(n);
    s->NumberSegments();
    s->isDefault = false;
    s->SetCurSegNum(1);
    return s;
}

} // namespace

TEST_F(PlayerTest, DropsChooseTheirWalkByTheFirstItem)
{
    QTemporaryDir dir;
    const QString root = MixedFolder(dir);
    struct Case { QStringList items; QStringList songs; };
    // a.mp3 appears in all three drops but is kept only in the first, where it leads. In the first
    // case B.MP3 shows that the ending is matched without regard to case, and sub/x.mp3 is listed
    // by its bare name.
    const Case cases[] = {
        // The mp3 walk: mp3 files only, folders and other files passed over.
        {{"a.mp3", "B.MP3", "foowav", "notes.txt", "Live.mp3", "sub/x.mp3"}, {"a.mp3", "B.MP3", "x.mp3"}},
        // The wav walk takes music of both types by name, and nothing else.
        {{"foowav", "a.mp3", "notes.txt"}, {}},
        {{"notes.txt", "a.mp3"}, {}},
    };
    for (const Case& c : cases) {
        // Each case starts from an empty list; otherwise the rows of the case before would be
        // counted with its own.
        Menu("Clear Playlist");
        fw::DragItem drag;
        for (const QString& n : c.items)
            drag.Files << root + "/" + n;
        FormEvent e;
        e.drag = &drag;
        w().lstAudioPlaylist_DropObject(w().lstAudioPlaylist(), e);
        // The drop handler returns before its rows are in the list, so the test has to wait here
        // before it reads them.
        ASSERT_TRUE(SongsAdded());
        EXPECT_EQ(Songs(w().lstAudioPlaylist()), c.songs) << qPrintable(c.items.join(','));
        // The play order must hold one entry for each row, which also means none for a drop that
        // added nothing.
        EXPECT_EQ(w().PlayOrder().size(), c.songs.size());
    }
    Menu("Clear Playlist");
    AddSongs({"b.wav", "a.wav"});
    AddSongs({"notes.txt"});   // adds nothing, still draws a fresh order of the rows
    EXPECT_EQ(Songs(w().lstAudioPlaylist()), (QStringList{"b.wav", "a.wav"}));
    // The order is random, so it is sorted on a copy: {1, 0} and {0, 1} both pass, while a missing
    // or repeated row fails.
    QList<int> order = w().PlayOrder();
    std::sort(order.begin(), order.end());
    EXPECT_EQ(order, (QList<int>{0, 1}));
    // A drop while a song is paused loads the last dropped file; Play resumes it.
    Press(&SW::btnAudioPlay_Action);
    Press(&SW::btnAudioPause_Action);
    AddSongs({"c.wav", "d.wav"});
    EXPECT_EQ(LoadedName(), "d.wav");
}

TEST_F(PlayerTest, ChooseFolderTakesRegularFilesInNaturalOrder)
{
    QTemporaryDir dir;
    const QString root = MixedFolder(dir);
    audiofix::WriteWav(root + "/track10.wav", 2.0);
    audiofix::WriteWav(root + "/Track9.wav", 2.0);
    AddSongs({"a.wav"});
    // Dialog answers are queued before the action that asks for them. An empty path stands for a
    // cancelled dialog.
    fw::DialogScript::PushPath(QString());
    Press(&SW::btnAudioFolder_Action);   // cancelled: nothing changes
    EXPECT_EQ(Songs(w().lstAudioPlaylist()), QStringList{"a.wav"});
    // The folder dialog says what to choose, and its button reads "Select".
    ASSERT_FALSE(fw::DialogScript::Records().isEmpty());
    const fw::DialogRecord asked = fw::DialogScript::Records().last();
    EXPECT_EQ(asked.kind, "Folder");
    EXPECT_EQ(asked.text, "Audio Browser");
    EXPECT_EQ(asked.prompt, "Choose a folder containing audio files.");
    EXPECT_EQ(asked.buttons, QStringList{"Select"});
    fw::DialogScript::PushPath(root);
    Press(&SW::btnAudioFolder_Action);
    // The choice replaces the list, so a.wav is gone. Numbers inside names compare by value and
    // case is ignored, which puts Track9 before track10. The directory Live.mp3, the nested
    // sub/x.mp3 and notes.txt are left out, while foowav is taken although it has no dot.
    EXPECT_EQ(Songs(w().lstAudioPlaylist()), (QStringList{"a.mp3", "B.MP3", "foowav", "Track9.wav", "track10.wav"}));
    // Three songs of one second (a.mp3, B.MP3, foowav) and two tracks of two seconds make seven.
    EXPECT_EQ(w().AudioLabel4()->Text(), "00:00:07");
    EXPECT_EQ(w().PlayOrder().size(), 5);
    EXPECT_TRUE(w().btnAudioPlay()->Enabled());
    EXPECT_TRUE(w().btnNextSong()->Enabled());
    // A folder that cannot be listed (gone since it was chosen) leaves the playlist empty.
    fw::DialogScript::ClearRecords();
    // This path was never created, so listing it fails. The five rows from before must go all the
    // same, with the total and the play order.
    fw::DialogScript::PushPath(dir.filePath("gone"));
    Press(&SW::btnAudioFolder_Action);
    EXPECT_EQ(w().lstAudioPlaylist()->ListCount(), 0);
    EXPECT_EQ(w().AudioLabel4()->Text(), "00:00:00");
    EXPECT_TRUE(w().PlayOrder().isEmpty());
}

TEST_F(PlayerTest, OpenSoundFileChecksTheFileFirst)
{
    AddSongs({"a.wav", "b.wav", "c.wav"});
    // A known order is planted so that the result can be compared exactly. Opening one file
    // appends its new row 3 to the order, giving {2, 0, 1, 3}, where a drop would shuffle all rows
    // again.
    w().ShuffleList = {2, 0, 1};
    fw::DialogScript::PushPath(File("notes.txt"));
    Press(&SW::btnOpenSoundFile_Action);
    EXPECT_EQ(fw::DialogScript::LastText(), "That's not a Movie or a sound file.");
    // The refusal comes before the list is touched, so the three rows are still there.
    EXPECT_EQ(w().lstAudioPlaylist()->ListCount(), 3);
    fw::DialogScript::PushPath(File("d.wav"));
    Press(&SW::btnOpenSoundFile_Action);
    ASSERT_FALSE(Songs(w().lstAudioPlaylist()).isEmpty());
    EXPECT_EQ(Songs(w().lstAudioPlaylist()).last(), "d.wav");
    EXPECT_EQ(w().PlayOrder(), (QList<int>{2, 0, 1, 3}));
    // The opened song becomes both the selected row and the loaded one.
    EXPECT_TRUE(w().lstAudioPlaylist()->Selected(3));
    EXPECT_EQ(LoadedName(), "d.wav");
    EXPECT_EQ(w().lstAudioPlaylist()->Cell(3, 2), "00:01");
}

TEST_F(PlayerTest, DeleteKeyRemovesTheSelectedSongs)
{
    AddSongs({"a.wav", "b.wav", "c.wav", "d.wav", "long.wav"});
    fw::Listbox* list = w().lstAudioPlaylist();
    // Selection type 1 lets several rows be selected together, which the loop below depends on.
    list->SetSelectionType(1);
    for (int r : {1, 2, 3})
        list->SetSelected(r, true);
    FormEvent key;
    key.key = QString(QChar(28));   // an arrow key does nothing
    // The handler returns true here and after a deletion that leaves rows, but false once the list
    // has been emptied.
    EXPECT_TRUE(w().lstAudioPlaylist_KeyDown(nullptr, key));
    EXPECT_EQ(list->ListCount(), 5);
    key.key = QString(QChar(127));
    // Deleting asks first, and the answer must be waiting before the key arrives. With No, all
    // five rows stay.
    fw::DialogScript::PushMsgBoxResult(fw::MR_No);
    w().lstAudioPlaylist_KeyDown(nullptr, key);
    EXPECT_EQ(list->ListCount(), 5);
    fw::DialogScript::PushMsgBoxResult(fw::MR_Yes);
    EXPECT_TRUE(w().lstAudioPlaylist_KeyDown(nullptr, key));
    EXPECT_EQ(Songs(list), (QStringList{"a.wav", "long.wav"}));
    // What is left is a.wav with 1 second and long.wav with 300, so the total is 301 seconds,
    // shown as 00:05:01.
    EXPECT_DOUBLE_EQ(w().PlaylistSeconds(), 301.0);
    EXPECT_EQ(w().AudioLabel4()->Text(), "00:05:01");
    // Rows 1 to 3 are gone, so old row 4 is now row 1. The play order has to be renumbered to
    // match, or it would point past the end of the list.
    QList<int> order = w().PlayOrder();
    std::sort(order.begin(), order.end());
    EXPECT_EQ(order, (QList<int>{0, 1}));   // the play order keeps each remaining row once
    for (int r = 0; r < list->ListCount(); ++r)
        list->SetSelected(r, true);
    fw::DialogScript::PushMsgBoxResult(fw::MR_Yes);
    EXPECT_FALSE(w().lstAudioPlaylist_KeyDown(nullptr, key));
    EXPECT_EQ(list->ListCount(), 0);
    EXPECT_EQ(w().PlaylistSeconds(), 0.0);
    EXPECT_EQ(w().AudioLabel4()->Text(), "00:00:00");
}

TEST_F(PlayerTest, CellClicksSetPreviousAndNextAndEvenRowsAreStriped)
{
    AddSongs({"a.wav", "b.wav", "c.wav"});
    struct Click { int row; bool prev, next; };
    // Of three rows, the first has nothing before it and the last nothing after it; only the
    // middle one enables both buttons.
    for (const Click& c : {Click{0, false, true}, {1, true, true}, {2, true, false}}) {
        FormEvent e;
        e.row = c.row;
        e.column = 0;
        EXPECT_FALSE(w().lstAudioPlaylist_CellClick(nullptr, e));
        EXPECT_EQ(w().btnPrevSong()->Enabled(), c.prev) << c.row;
        EXPECT_EQ(w().btnNextSong()->Enabled(), c.next) << c.row;
    }
    for (int row : {0, 1}) {
        QImage img(10, 10, QImage::Format_RGB32);
        // White is the starting colour, so an odd row passes only if the handler leaves this pixel
        // white, and an even row only if it paints the stripe.
        img.fill(Qt::white);
        QPainter p(&img);
        fw::QPainterGraphics g(&p, 10, 10);
        FormEvent e;
        e.g = &g;
        e.row = row;
        w().lstAudioPlaylist_CellBackgroundPaint(nullptr, e);
        // Painting has to end before the image is read. The painter would otherwise still be
        // active on it.
        p.end();
        EXPECT_EQ(img.pixelColor(5, 5), row == 0 ? QColor(225, 239, 247) : QColor(Qt::white)) << row;
    }
}

TEST_F(PlayerTest, SelectionShowsTheTagOrTheFileNameAndPaintsTheCover)
{
    if (!audiofix::HaveLame())
        GTEST_SKIP() << "lame is not installed (scripts/setup.sh adds it)";
    QTemporaryDir dir;
    const QString cover = dir.filePath("c.png");
    audiofix::WriteFile(cover, audiofix::PngBytes(8, 8, Qt::green));
    const QString mp3 = dir.filePath("tagged.mp3");
    // The tag carries title, artist, album and an 8 by 8 green picture, and the sound lasts one
    // second. The checks below rely on each of these values.
    ASSERT_TRUE(audiofix::MakeMp3(mp3, 1.0, {"--id3v2-only", "--tt", "Dawn", "--ta", "Artist", "--tl", "Album", "--ti", cover}));
    fw::DragItem drag;
    drag.Files = {mp3};
    FormEvent e;
    e.drag = &drag;
    w().lstAudioPlaylist_DropObject(nullptr, e);
    AddSongs({"a.wav"});   // waits for both drops
    fw::Listbox* list = w().lstAudioPlaylist();
    // The cells take title and artist from the tag, not the file name tagged.mp3.
    EXPECT_EQ(list->Cell(0, 0), "Dawn");
    EXPECT_EQ(list->Cell(0, 1), "Artist");
    EXPECT_EQ(list->Cell(0, 2), "00:01");
    list->SetListIndex(0);
    ASSERT_TRUE(testsupport::BackgroundSettled());   // the tag is read in the background
    // The song line joins artist, album and title in that order, unlike the columns, where the
    // title comes first.
    EXPECT_EQ(w().lblSoundFile()->Text(), "Artist-Album-Dawn");
    ASSERT_TRUE(w().SelectedSongTags());
    QImage img(126, 122, QImage::Format_RGB32);
    // Black differs from the green cover, so any part that was not painted would show.
    img.fill(Qt::black);
    {
        // The inner block destroys the graphics wrapper and then the painter, so drawing on the
        // image has finished before its pixels are read.
        QPainter p(&img);
        fw::QPainterGraphics g(&p, 126, 122);
        FormEvent paint;
        paint.g = &g;
        w().cnvCoverArt_Paint(nullptr, paint);
    }
    // Pixels near two opposite corners are both green, so the 8 by 8 picture has been stretched
    // over the 126 by 122 canvas and not drawn at its own size.
    EXPECT_EQ(img.pixelColor(1, 1), QColor(Qt::green));
    EXPECT_EQ(img.pixelColor(124, 120), QColor(Qt::green));
    // A song without a tag shows its own name and no cover.
    list->SetListIndex(1);
    ASSERT_TRUE(testsupport::BackgroundSettled());
    EXPECT_EQ(w().lblSoundFile()->Text(), "a.wav");
    // The tags of the song selected before must be dropped, or its cover would stay on a song that
    // has none.
    EXPECT_EQ(w().SelectedSongTags(), nullptr);
}

TEST_F(PlayerTest, ContextMenuEntries)
{
    AddSongs({"a.wav"});
    for (bool card : {false, true}) {
        // The volume is global state. An empty item means no card, and then the copy entry is
        // missing from the menu; a real folder brings it in before the separator.
        Globals::oVolume = card ? fw::FolderItem(sDir->path()) : fw::FolderItem();
        fw::MenuItem base;
        FormEvent e;
        e.menu = &base;
        EXPECT_TRUE(w().lstAudioPlaylist_ConstructContextualMenu(nullptr, e));
        QStringList texts;
        for (int i = 0; i < base.Count(); ++i)
            texts << base.Item(i)->Text;
        QStringList expected{"Reveal in File Manager", "Delete from Playlist", "Clear Playlist", "Get song info"};
        if (card)
            expected << "Copy Selected Song to Orvane";
        expected << "-" << "Set Session to Selected Song Length" << "Set Wizard to Selected Song Length"
                 << "Set Wizard to Current Playlist Length";
        EXPECT_EQ(texts, expected);
    }
    // Back to no card, so that later tests do not inherit the folder set in the loop.
    Globals::oVolume = fw::FolderItem();
    Menu("Clear Playlist");
    fw::MenuItem base;
    FormEvent e;
    e.menu = &base;
    w().lstAudioPlaylist_ConstructContextualMenu(nullptr, e);
    // With no songs in the list the handler adds no entries at all.
    EXPECT_EQ(base.Count(), 0);
}

TEST_F(PlayerTest, MenuDeletesAndRevealsTheFolder)
{
    AddSongs({"a.wav", "b.wav", "c.wav"});
    fw::Listbox* list = w().lstAudioPlaylist();
    list->SetSelectionType(1);
    list->SetSelected(0, true);
    list->SetSelected(1, true);
    QStringList revealed;
    // The revealer is replaced by one that records the folder, so no file manager opens.
    player::SetFolderRevealer([&](const QString& f) { revealed << f; return true; });
    // The capitals differ from the entry's own text, so commands are matched without regard to
    // case.
    Menu("REVEAL IN FILE MANAGER");
    // Two rows are selected, yet one folder is revealed, once: the one that holds a.wav.
    EXPECT_EQ(revealed, QStringList{QFileInfo(File("a.wav")).absolutePath()});
    Menu("Delete from Playlist");
    EXPECT_EQ(Songs(list), QStringList{"c.wav"});
    EXPECT_EQ(w().AudioLabel4()->Text(), "00:00:01");
    // The row tag holds the song's path. Pointing it at a file that does not exist imitates a song
    // deleted from disk while still listed.
    list->SetRowTag(0, File("gone.wav"));
    list->SetListIndex(0);
    Menu("Reveal in File Manager");
    EXPECT_EQ(fw::DialogScript::LastText(), "Cannot find requested file.");
    EXPECT_EQ(revealed.size(), 1);
}

TEST_F(PlayerTest, MenuCarriesLengthsToTheSessionAndTheWizard)
{
    AddSongs({"long.wav"});
    fw::Listbox* list = w().lstAudioPlaylist();
    list->SetListIndex(0);
    // refused: 0 applies, 1 the menu's own refusal, 2 the session's (over 255 segments once split)
    struct Case { double song; int segs; int refused; };
    // With 100 seconds and 3 segments, the first gets 0 and the other two 50 each. With 2400 the
    // two would get 1200 each, above the limit of 600, so they are split. 200000 seconds would
    // need at least 334 segments of 600, above 255. A session of 2 segments is refused whatever
    // the length.
    for (const Case& c : {Case{100, 3, 0}, {2400, 3, 0}, {100, 2, 1}, {200000, 3, 2}}) {
        Globals::sess = MakeSession(c.segs);
        Globals::Changed = false;
        // Tab 5, the text "kept" and the cleared Changed flag are marks. A refused command must
        // leave all three as they are, and a successful one must change each.
        w().TabPanel1()->SetValue(5);
        fw::Clipboard::SetText(QStringLiteral("kept"));
        // The command takes the length from the tag of this cell and not from the file, so long
        // songs can be tried without writing them.
        list->SetCellTag(0, 2, c.song);
        Menu("Set Session to Selected Song Length");
        if (c.refused) {
            if (c.refused == 1) {
                EXPECT_EQ(fw::DialogScript::LastText(), "Session must have more than 2 segments.");
            }
            EXPECT_EQ(Globals::sess->numSegs(), c.segs);
            EXPECT_EQ(fw::Clipboard::Text(), "kept");
            EXPECT_FALSE(Globals::Changed);
            EXPECT_EQ(w().TabPanel1()->Value(), 5);
            continue;
        }
        EXPECT_TRUE(Globals::Changed);
        EXPECT_EQ(w().TabPanel1()->Value(), 3);
        EXPECT_EQ(fw::Clipboard::Text(), fw::Str(c.song));
        double total = 0;
        for (const auto& s : Globals::sess->segs) {
            // Splitting may add segments, so the test does not fix their number. It checks that
            // none exceeds 600 seconds and that together they still last as long as the song.
            EXPECT_LE(s->SegmentTime(), 600.0);
            total += s->SegmentTime();
        }
        EXPECT_NEAR(total, c.song, 1e-9);
        if (c.song == 100) {
            EXPECT_EQ(Globals::sess->segs[0]->SegmentTime(), 0);
            EXPECT_DOUBLE_EQ(Globals::sess->segs[1]->SegmentTime(), 50);
        }
    }
    // The wizard commands must work without a session.
    Globals::sess.reset();
    list->SetCellTag(0, 2, 245.0);
    // Starting from 1 makes it visible that the command sets the time menu back to 0.
    w().bvlTimeSel()->SetMenuValue(1);
    Menu("Set Wizard to Selected Song Length");
    EXPECT_EQ(w().bvlTimeSel()->MenuValue(), 0);
    // The wizard's field is in minutes, 245 / 60 or about 4.08, while the clipboard gets the plain
    // 245 seconds.
    EXPECT_EQ(w().txtWzSessLen()->Text(), fw::Str(245.0 / 60.0));
    EXPECT_EQ(fw::Clipboard::Text(), "245");
    EXPECT_EQ(w().TabPanel1()->Value(), 1);
    // Half a second is too short to be accepted as a length.
    list->SetCellTag(0, 2, 0.5);
    Menu("Set Wizard to Selected Song Length");
    EXPECT_EQ(fw::DialogScript::LastText(), "Current song length cannot be read.");
    Menu("Set Wizard to Current Playlist Length");
    // The playlist total is still the 300 seconds of long.wav, giving 5 minutes. Changing the cell
    // tag to 0.5 affects only the selected song's length.
    EXPECT_EQ(w().txtWzSessLen()->Text(), fw::Str(300.0 / 60.0));
}

TEST_F(PlayerTest, SongInfoReachesMediainfoAsOneArgument)
{
    QTemporaryDir bin;
    const QString argsFile = bin.filePath("args");
    const QString script = bin.filePath("mediainfo");
    audiofix::WriteFile(script, QString("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '%1'; done\n"
                                        "case \"$1\" in *fail*) exit 1;; *hang*) sleep 30;; esac\n"
                                        "echo 'General report'\n").arg(argsFile).toUtf8());
    QFile::setPermissions(script, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QByteArray oldPath = qgetenv("PATH");
    qputenv("PATH", bin.path().toUtf8() + ":" + oldPath);
    // A shell reading this name would split it at the spaces and the semicolon and run the touch,
    // leaving a file "pwned" behind.
    const QString odd = sDir->filePath("my song \"x\"; $(touch pwned).wav");
    audiofix::WriteWav(odd, 1.0);
    fw::DragItem drag;
    drag.Files = {odd};
    FormEvent e;
    e.drag = &drag;
    w().lstAudioPlaylist_DropObject(nullptr, e);
    ASSERT_TRUE(SongsAdded());
    w().lstAudioPlaylist()->SetListIndex(0);

    // With no song information window open the command opens one (a stand-in here that, as the
    // window does, installs its report writer) and reports into it.
    QStringList reports;
    int opened = 0;
    cardseams::SetSongInfoOpener([&] {
        ++opened;
        player::SetSongInfoWriter([&](const QString& r) { reports << r; });
    });
    // The script only appends, so the file is removed first and then holds the arguments of this
    // one run.
    QFile::remove(argsFile);
    Menu("GET SONG INFO");
    ASSERT_TRUE(testsupport::BackgroundSettled());
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(fw::DialogScript::Records().isEmpty());
    QFile f(argsFile);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The whole name on a single line shows that it arrived as one argument with its quotes and
    // spaces intact.
    EXPECT_EQ(QString::fromUtf8(f.readAll()), odd + "\n");
    EXPECT_EQ(reports, QStringList{"General report\n"});
    // The file would appear in the working directory of whichever process ran the command, so both
    // likely places are checked.
    EXPECT_FALSE(QFile::exists(QDir::current().filePath("pwned")));
    EXPECT_FALSE(QFile::exists(sDir->filePath("pwned")));

    // A song whose file has gone ends the action quietly, the window shown and its text kept.
    fw::DialogScript::ClearRecords();
    // With the file removed, its absence afterwards proves that the script did not run.
    QFile::remove(argsFile);
    w().lstAudioPlaylist()->SetRowTag(0, sDir->filePath("gone away.wav"));
    Menu("Get song info");
    EXPECT_TRUE(fw::DialogScript::Records().isEmpty()) << qPrintable(fw::DialogScript::LastText());
    EXPECT_TRUE(player::SongInfoOpen());
    EXPECT_EQ(reports.size(), 1);
    EXPECT_FALSE(QFile::exists(argsFile));   // mediainfo was not run

    // A failing run leaves the report alone; a hanging one is ended at the limit.
    const QString failing = sDir->filePath("fail.wav"), hanging = sDir->filePath("hang.wav");
    audiofix::WriteWav(failing, 1.0);
    audiofix::WriteWav(hanging, 1.0);
    player::ShowSongInfo(failing);
    ASSERT_TRUE(testsupport::BackgroundSettled());
    EXPECT_EQ(reports.size(), 1);
    const int oldLimit = player::MediaInfoTimeoutMs();
    // The limit is returned by reference, so it can be shortened here and restored below. The
    // hanging script sleeps for 30 seconds, so finishing in under 10 shows that the limit ended
    // it.
    player::MediaInfoTimeoutMs() = 300;
    QElapsedTimer t;
    t.start();
    player::ShowSongInfo(hanging);
    ASSERT_TRUE(testsupport::BackgroundSettled());
    EXPECT_LT(t.elapsed(), 10000);
    EXPECT_EQ(reports.size(), 1);
    player::MediaInfoTimeoutMs() = oldLimit;
    qputenv("PATH", oldPath);
    cardseams::SetSongInfoOpener({});
}

TEST_F(PlayerTest, HelpTextsAndPointers)
{
    QStringList written;
    navigation::SetHelpWriter([&](const QString& t) { written << t; });
    struct Case {
        // The handler is a member pointer, so a row can name the one it tests and the loop can
        // call it on the window.
        bool (SW::*enter)(fw::Control*, FormEvent&);
        fw::Control* control;
        const char* text;
        fw::Cursor shape;
    };
    const Case cases[] = {
        {&SW::Hover_MouseEnter, w().btnAudioPlay(), "Plays the playlist starting with the selected song.", fw::Cursor::Finger},
        {&SW::Hover_MouseEnter, w().chkLoopSong(), "Loops a single song repeatedly until stopped.", fw::Cursor::Finger},
        {&SW::Hover_MouseEnter, w().btnAudioFadeOut(), "Fade the player volume to 0 over 30 seconds.", fw::Cursor::Finger},
        {&SW::Hover_MouseEnter, w().sldVolume(), "Sets the volume of the audio player for all songs.", fw::Cursor::ResizeLeftRight},
        {&SW::Hover_MouseEnter, w().AudioLabel4(), "The total length of all songs in the playlist.", fw::Cursor::Standard},
    };
    for (const Case& c : cases) {
        FormEvent e;
        (w().*c.enter)(c.control, e);
        // last() must not be called on an empty list, so the test stops here if nothing was
        // written.
        ASSERT_FALSE(written.isEmpty());
        EXPECT_EQ(written.last(), c.text);
        EXPECT_EQ(c.control->MouseCursor(), c.shape) << c.text;
    }
    FormEvent e;
    w().Hover_MouseExit(w().btnAudioPlay(), e);
    EXPECT_EQ(w().btnAudioPlay()->MouseCursor(), fw::Cursor::Standard);
    w().lstAudioPlaylist_MouseEnter(w().lstAudioPlaylist(), e);
    ASSERT_FALSE(written.isEmpty());
    // The playlist's help runs over several lines; either kind of line break counts, and at least
    // two are needed.
    EXPECT_EQ(written.last().count(u'\n') >= 2 || written.last().count(u'\r') >= 2, true);
    EXPECT_TRUE(written.last().startsWith("List of loaded songs"));
    // Leaving the list must put its selection type back to 0, so it is first moved away from that
    // value.
    w().lstAudioPlaylist()->SetSelectionType(1);
    w().lstAudioPlaylist_MouseExit(w().lstAudioPlaylist(), e);
    EXPECT_EQ(w().lstAudioPlaylist()->SelectionType(), 0);
    // This goes through the control's own event and not the window's handler, so it also checks
    // that the two are connected.
    w().GraffitiSlider1()->OnMouseEnter();
    ASSERT_FALSE(written.isEmpty());
    EXPECT_EQ(written.last(), "Drag to scan to a particular location in the loaded song.");
    // With the help window closed only the pointer changes.
    navigation::SetHelpWriter(nullptr);
    const qsizetype before = written.size();
    w().Hover_MouseEnter(w().btnAudioStop(), e);
    EXPECT_EQ(written.size(), before);
    EXPECT_EQ(w().btnAudioStop()->MouseCursor(), fw::Cursor::Finger);
}

// The copy onto the card: each selected song is one job of a fake rsync that writes its
// arguments apart, so a name with spaces, quotes, ";" and "$(...)" must arrive whole. A cancelled
// chooser copies nothing; a song whose file is gone is named and skipped.
TEST_F(PlayerTest, CopyToTheCardGivesRsyncTheNameAsOneArgument)
{
    // The destination has a space in its name too, so both paths test how arguments are passed.
    const QString card = File("card");
    const QString folder = card + "/3 ORL";
    QDir().mkpath(folder);
    const QString args = File("rsync-args");
    const QString rsync = File("fake-rsync");
    // Each job runs until the test lets it end (a file "go" appears), so the jobs can be counted
    // once the copy has started them.
    const QString go = File("rsync-go");
    QFile::remove(go);
    audiofix::WriteFile(rsync, ("#!/bin/sh\nprintf '%s\\n' \"$@\" >> '" + args + "'\nwhile [ ! -e '" + go
                                + "' ]; do sleep 0.01; done\n").toUtf8());
    QFile::setPermissions(rsync, QFile::permissions(rsync) | QFileDevice::ExeOwner);
    fw::SetProgramPath("rsync", rsync);
    Globals::oVolume = fw::FolderItem(card);
    const QString name = "it's a \"song\"; $(touch pwned) `id`.wav";
    audiofix::WriteWav(File(name.toUtf8().constData()), 1.0);
    AddSongs({name, "b.wav"});
    fw::Listbox* list = w().lstAudioPlaylist();
    for (int r = 0; r < list->ListCount(); ++r)
        list->SetSelected(r, true);
    QString answer;
    int asked = 0;
    // The chooser's script captures answer by reference, so changing the variable later changes
    // what the next command receives. While it is empty the chooser counts as cancelled.
    OrvaneBrowserDialog::Shared().SetScript([&](const QString&) { ++asked; return answer; });

    Menu("Copy Selected Song to Orvane");   // cancelled
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(Globals::t.isEmpty());

    answer = folder;
    Menu("Copy Selected Song to Orvane");
    EXPECT_EQ(Globals::t.size(), 2);   // one job a song, running on their own
    // Creating the file releases both waiting jobs at once.
    audiofix::WriteFile(go, "");
    ASSERT_TRUE(testsupport::waitUntil([] { return Globals::t.isEmpty(); }, 20000));
    QFile f(args);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QStringList lines = QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    f.close();
    // By rsync's convention "--" ends the options, so whatever follows is read as a path. The
    // slash after the folder marks it as a directory to copy into.
    const QStringList first{"--progress", "--", File(name.toUtf8().constData()), folder + "/"};
    const QStringList second{"--progress", "--", File("b.wav"), folder + "/"};
    ASSERT_EQ(lines.size(), 8);
    // Two jobs of four arguments give eight lines. The jobs run independently, so either may write
    // first, but the four lines of one job must stay together.
    EXPECT_TRUE((lines.mid(0, 4) == first && lines.mid(4) == second) || (lines.mid(0, 4) == second && lines.mid(4) == first))
        << lines.join(" | ").toStdString();
    EXPECT_FALSE(QFileInfo::exists(File("pwned")));
    EXPECT_FALSE(QFileInfo::exists(QDir::current().filePath("pwned")));

    // A song whose file has gone. (The card watch may have run meanwhile: the card is back.)
    Globals::oVolume = fw::FolderItem(card);
    // The record is emptied so that it shows only the next copy. "go" still exists, so this time
    // the job ends without waiting.
    QFile::remove(args);
    QFile::remove(File(name.toUtf8().constData()));
    Menu("Copy Selected Song to Orvane");
    EXPECT_EQ(fw::DialogScript::LastText(), "Cannot find requested file.");
    ASSERT_TRUE(testsupport::waitUntil([] { return Globals::t.isEmpty(); }, 20000));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The missing song is reported without stopping the rest: b.wav is still copied, and it is the
    // only job that ran.
    EXPECT_EQ(QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts), second);

    // The shared dialog outlives this test, while its script refers to local variables, so the
    // script has to be removed before they go. The program path and the volume are global too and
    // are reset likewise.
    OrvaneBrowserDialog::Shared().SetScript(nullptr);
    fw::SetProgramPath("rsync", "");
    Globals::oVolume = fw::FolderItem();
}
