// Opening, inserting and reading session files into the current session.
#include "FlowFixture.h"
#include "formats/SessionFiles.h"

#include "formats/FileFlows.h"
#include "codecs/OrnFormat.h"
#include "framework_core/StartFolder.h"

#include <sys/stat.h>

TEST_F(FlowTest, OpenReadsABasicSessionFileAsTheNewSession)
{
    const QString path = computer + "/Relax.ORL";   // upper-case suffix is accepted
    Write(path, Image({0, 30, 45}, 7.83));
    // The session has to count as changed, or Open would have no reason to ask "Save Changes?".
    // Answering No lets the open go on and drops the 12 Hz edit, so the frequencies checked below
    // come from the file alone.
    Globals::sess->segs.front()->SetFrequency(12);
    Globals::handleChanged();
    fw::DialogScript::PushPath(path);
    fw::DialogScript::PushMsgBoxResult(fw::MR_No);   // "Save Changes?"
    Globals::Open();

    EXPECT_EQ(Texts("MsgBox"), QStringList({"Save Changes?"}));
    EXPECT_EQ(TimesOf(*Globals::sess), QList<double>({0, 30, 45}));
    EXPECT_EQ(FreqsOf(*Globals::sess), QList<double>({7.83, 7.83, 7.83}));
    EXPECT_EQ(Globals::sess->SessName(), "Relax");
    // The title depends on the route: Open shows the bare name after "Orvane Basic Session", while
    // OpenByApp puts "Editor" in front and keeps the suffix, as in "a.orl".
    EXPECT_EQ(win.title, "Orvane Basic Session - Relax");
    EXPECT_EQ(Globals::sess->numSegs(), 3);
    EXPECT_EQ(Globals::sess->TotalTime(), 75);
    EXPECT_EQ(Globals::sess->curSegNum(), 1);
    EXPECT_FALSE(Globals::Changed);
    EXPECT_EQ(win.grid.size(), 3);
    EXPECT_TRUE(win.calls.contains("SwitchToGridView"));
    EXPECT_EQ(Globals::LastDirectory.AbsolutePath(), computer);
    // No card mounted: the path stays empty, so the first Save asks where to save.
    EXPECT_TRUE(Globals::sess->SessPath().isEmpty());
}

TEST_F(FlowTest, OpenRecordsThePathOnlyForFilesOffTheCard)
{
    Mount();
    Write(computer + "/a.orl", Image({0, 30}));
    Write(card + "/3 ORL/b.orl", Image({0, 30}));
    // A card copy is recorded before the open so that the null check below means something:
    // opening another file has to forget the copy that belonged to the previous document.
    Globals::orlOnCard = fw::FolderItem(card + "/3 ORL/b.orl");
    Globals::OpenByApp(computer + "/a.orl");
    // SessPath holds the full path without its suffix, so "a.orl" is recorded as "a".
    EXPECT_EQ(Globals::sess->SessPath(), computer + "/a");
    EXPECT_TRUE(Globals::orlOnCard.IsNull());
    EXPECT_EQ(win.title, "Orvane Basic Session Editor - a.orl");
    Globals::OpenByApp(card + "/3 ORL/b.orl");
    // A file opened from the card keeps its name but gets no path, which sets it apart from the
    // computer file opened above.
    EXPECT_TRUE(Globals::sess->SessPath().isEmpty());
    EXPECT_EQ(Globals::sess->SessName(), "b");
}

TEST_F(FlowTest, FailedOpensChangeNothing)
{
    // A folder with the right suffix shows that the name is not enough: the open has to find a
    // regular file, and the folder, the missing file and the pipe share one message.
    QDir().mkpath(computer + "/folder.orl");
    // A session of two segments already takes 49 bytes, so 40 bytes cannot hold the three in this
    // image and reading stops at the end of the data.
    Write(computer + "/short.orl", Image({0, 30, 30}).left(40));
    Write(computer + "/zero.orl", QByteArray::fromHex("0000000000"));
    Write(computer + "/notes.orl.txt", Image({0, 30}));
    // Removing "180;0;" shortens a line such as "0;10;180;180;0;0;100;100;100;100;" to
    // "0;10;180;0;100;100;100;100;", which has eight values where ten belong. That breaks the
    // structure while the header and the END line stay intact.
    Write(computer + "/bad.orn", orn::CompileLines({SegValues(), SegValues()}).join("").replace("180;0;", "").toUtf8());
    Write(computer + "/few.orn", "ORVANE Internal Session\nversion=1.0\n#\n#\nSTART\nEND");
    // Reading a named pipe would wait for a writer for ever.
    ASSERT_EQ(::mkfifo(QFile::encodeName(computer + "/pipe.orl").constData(), 0600), 0);
    // Exactly a header and nothing after it: the reader gets past the header and runs out of data
    // at the first segment.
    Write(computer + "/header.orl", Image({0, 30}).left(orl::HeaderSize));
    // Resizing sets the length to 9 MiB without writing any content, so the file is cheap to make
    // and is refused for its size.
    QFile big(computer + "/big.orl");
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    ASSERT_TRUE(big.resize(9 * 1024 * 1024));
    big.close();

    // An empty message list is a marker and does not mean silence: the loop then expects one
    // message containing "too large" instead of comparing the whole text.
    struct Case { const char* file; QStringList messages; } cases[] = {
        {"missing.orl", {"The selected file is not a orn or orl file and cannot be read."}},
        {"folder.orl", {"The selected file is not a orn or orl file and cannot be read."}},
        {"pipe.orl", {"The selected file is not a orn or orl file and cannot be read."}},
        {"notes.orl.txt", {"File must have a .orl or .orn extension and be a valid Orvane session."}},
        {"short.orl", {"End of file reached. Check file structure.", "Problem with ORL file"}},
        {"zero.orl", {"An error has prevented the session from opening. Check the validity of the file."}},
        {"bad.orn", {"Problem with session structure.",
                     "An error has prevented the session from opening. Check the validity of the file."}},
        {"few.orn", {"An error has prevented the session from opening. Check the validity of the file."}},
        {"header.orl", {"End of file reached. Check file structure.", "Problem with ORL file"}},
        {"big.orl", {}},
    };
    // Name, path and changed mark are given values of their own, so that a failed open which had
    // already overwritten one of them would show. As the session is changed and no expected list
    // contains "Save Changes?", the file must also be rejected before that question is asked.
    Globals::sess->SetSessName("Mine");
    Globals::sess->SetSessPath(computer + "/Mine");
    Globals::handleChanged();
    const auto before = Globals::sess;
    const QString title = win.title;
    for (const Case& c : cases) {
        // Records pile up from one open to the next, so they are dropped here to leave just the
        // messages of the current case.
        fw::DialogScript::ClearRecords();
        Globals::OpenByApp(computer + "/" + c.file);
        const QStringList got = Texts("MsgBox");
        if (c.messages.isEmpty()) {
            ASSERT_EQ(got.size(), 1) << c.file;
            EXPECT_TRUE(got[0].contains("too large")) << c.file;
        } else {
            EXPECT_EQ(got, c.messages) << c.file;
        }
        // Comparing pointers shows that the session object was not swapped, and the checks after
        // it show that its contents were not altered in place.
        EXPECT_EQ(Globals::sess, before) << c.file;
        EXPECT_EQ(Globals::sess->SessName(), "Mine");
        EXPECT_EQ(Globals::sess->SessPath(), computer + "/Mine");
        EXPECT_EQ(win.title, title);
        EXPECT_TRUE(Globals::Changed);
        EXPECT_EQ(Globals::sess->segs.size(), 2u);
    }
}

TEST_F(FlowTest, CancelledSaveChangesKeepsTheSession)
{
    Write(computer + "/a.orl", Image({0, 30, 60}));
    Globals::handleChanged();
    // Holding a second reference keeps the old session's address from being reused, so the
    // comparisons after both attempts are reliable.
    const auto before = Globals::sess;
    fw::DialogScript::PushMsgBoxResult(fw::MR_Cancel);
    Globals::OpenByApp(computer + "/a.orl");
    EXPECT_EQ(Globals::sess, before);
    // Yes saves first and goes on only when the file was written: here the save dialog is
    // cancelled, so nothing is opened.
    fw::DialogScript::PushMsgBoxResult(fw::MR_Yes);
    Globals::OpenByApp(computer + "/a.orl");
    EXPECT_EQ(Globals::sess, before);
    // The session has no path yet, so Yes leads to the save dialog. One record of it proves that
    // the save was really attempted and that the open stopped because of its outcome.
    EXPECT_EQ(Texts("Save").size(), 1);
}

TEST_F(FlowTest, OpenORNReadsTheTextAndPrefersTheBasicFileBeside)
{
    // Values not set here keep the defaults of SegValues, among them a frequency of 10 Hz, which
    // is why the first two segments are expected at 10 and just the third at 4.5.
    QList<SegValues> segs(3);
    segs[0].SegmentTime = 0;
    segs[2].Frequency = 4.5;
    Write(computer + "/Deep.orn", (orn::CompileLines(segs).join("") + "\r\n").toUtf8());
    fw::DialogScript::PushPath(computer + "/Deep.orn");
    Globals::OpenORN();
    EXPECT_EQ(FreqsOf(*Globals::sess), QList<double>({10, 10, 4.5}));   // trailing newline ignored
    EXPECT_EQ(Globals::sess->SessPath(), computer + "/Deep");
    EXPECT_EQ(win.title, "Orvane Basic Session Editor - Deep");
    EXPECT_TRUE(Texts("MsgBox").isEmpty());

    // The two files differ in both segment count and frequency, so two segments at 33 Hz can come
    // only from the .orl, although the .orn was the file chosen. The recorded path has no suffix
    // and is therefore the same in both cases.
    Write(computer + "/Deep.orl", Image({0, 20}, 33));
    fw::DialogScript::PushPath(computer + "/Deep.orn");
    Globals::OpenORN();
    EXPECT_EQ(FreqsOf(*Globals::sess), QList<double>({33, 33}));
    EXPECT_EQ(Globals::sess->SessPath(), computer + "/Deep");
}

TEST_F(FlowTest, InsertPlacesTheFileAfterTheFirstSelectedRow)
{
    // The six segments carry their index as time, which makes the insertion point readable. With
    // row 2 selected, 0, 7, 8 land after the 2 and before the 3. Further selected rows are
    // ignored. Row 0 and no selection both append at the end. The slider ends at the first
    // selected row plus 2: 2 + 2 = 4, and 2 for row 0 or no selection.
    struct Case { QList<int> selected; QList<double> times; int slider; } cases[] = {
        {{2}, {0, 1, 2, 0, 7, 8, 3, 4, 5}, 4},
        {{2, 4}, {0, 1, 2, 0, 7, 8, 3, 4, 5}, 4},
        {{0}, {0, 1, 2, 3, 4, 5, 0, 7, 8}, 2},
        {{}, {0, 1, 2, 3, 4, 5, 0, 7, 8}, 2},
    };
    Write(computer + "/three.orl", Image({0, 7, 8}));
    for (const Case& c : cases) {
        Globals::sess = std::make_shared<Session>(true);
        // A new session comes with two segments of its own, which have to go before the six
        // numbered ones are added.
        Globals::sess->segs.clear();
        for (int i = 0; i < 6; ++i) {
            auto s = Globals::sess->MakeSegment(false);
            s->SetSegmentTime(i);
            Globals::sess->segs.push_back(s);
        }
        // The segment count is stored apart from the list, so code that pushes segments by hand
        // must set it as well, or the two disagree.
        Globals::sess->SetNumSegs(6);
        // The grid has to be filled before rows are selected, since the selection refers to rows
        // that must already exist.
        win.FillGridFromSession();
        for (int r : c.selected) win.SetGridRowSelected(r, true);
        // With the mark taken off here, finding it set afterwards proves that the insert itself
        // marked the session as changed.
        Globals::removeChanged();
        Globals::ImportByApp(computer + "/three.orl");
        EXPECT_EQ(TimesOf(*Globals::sess), c.times);
        EXPECT_EQ(Globals::sess->numSegs(), 9);
        EXPECT_EQ(win.sliderValue(), c.slider);
        EXPECT_TRUE(Globals::Changed);
        EXPECT_EQ(win.grid.size(), 9);
    }
}

TEST_F(FlowTest, FailedInsertLeavesTheSessionAsItWas)
{
    // Two segments need 49 bytes, so 45 bytes end before the second of the three segments is
    // complete. None of the segments that could be read may reach the session.
    Write(computer + "/cut.orl", Image({0, 7, 8}).left(45));
    // The content does not matter, because inserting takes .orl files only and turns this one away
    // by its suffix, whereas opening accepts both kinds.
    Write(computer + "/session.orn", "x");
    win.FillGridFromSession();
    Globals::ImportByApp(computer + "/cut.orl");
    EXPECT_EQ(Texts("MsgBox"), QStringList({"End of file reached. Check file structure.",
                                            "There is a problem with this ORL file."}));
    EXPECT_EQ(Globals::sess->segs.size(), 2u);
    EXPECT_EQ(Globals::sess->numSegs(), 2);
    EXPECT_FALSE(Globals::Changed);

    fw::DialogScript::ClearRecords();
    Globals::ImportByApp(computer + "/session.orn");
    EXPECT_EQ(Texts("MsgBox"),
              QStringList({"File must have a .orl extension and be a valid Orvane session."}));

    // A file that would take the session past 255 segments is refused whole, with one message.
    QList<SegValues> many(254);
    // The count is one too high: 254 from the file and 2 in the session make 256, against a limit
    // of 255.
    Write(computer + "/many.orl", orl::Encode(many, 0));
    fw::DialogScript::ClearRecords();
    Globals::ImportByApp(computer + "/many.orl");
    EXPECT_EQ(Globals::sess->segs.size(), 2u);
    EXPECT_EQ(Texts("MsgBox"), QStringList({"A session can hold at most 255 segments. The 254 segments of this "
                                            "file do not fit into the session of 2."}));
}

TEST_F(FlowTest, ArchiveLoadIsQuiet)
{
    // A detached session is loaded without touching the main window. The title is noted and the
    // window's call list emptied first, so that any refresh during the load would show up in the
    // two checks.
    auto s = Session::NewDetached();
    const QString title = win.title;
    win.calls.clear();
    sessionfiles::OpenSessForArchive(*s, QString(), Image({0, 30, 12.5, 600}));
    // The times add up to 0 + 30 + 12.5 + 600 = 642.5, and the total is expected as 642, without
    // the half second.
    EXPECT_EQ(s->TotalTime(), 642);
    EXPECT_EQ(s->numSegs(), 4);
    EXPECT_EQ(win.title, title);
    EXPECT_TRUE(win.calls.isEmpty());

    auto e = Session::NewDetached();
    // With neither text nor image there is nothing to read; the result is an empty session with a
    // total of 0 and not an error.
    sessionfiles::OpenSessForArchive(*e, QString(), QByteArray());
    EXPECT_EQ(e->TotalTime(), 0);
    EXPECT_TRUE(e->segs.empty());

    // A text whose third segment line is broken keeps the two before it.
    auto t = Session::NewDetached();
    // The third segment line has three values instead of ten. Opening a file with such a line is
    // refused as a whole, but the archive load keeps what came before it: two segments, 0 + 30 =
    // 30 s.
    sessionfiles::OpenSessForArchive(*t, "1\n2\n3\n4\nSTART\n0;10;180;180;0;0;100;100;100;100;\n"
                          "30;10;180;180;0;0;100;100;100;100;\n1;2;3\nEND", QByteArray());
    // Records were not cleared within this test, so this exact list also proves that the two loads
    // above showed no message.
    EXPECT_EQ(Texts("MsgBox"), QStringList({"Problem with session structure."}));
    EXPECT_EQ(t->numSegs(), 2);
    EXPECT_EQ(t->TotalTime(), 30);
}

TEST_F(FlowTest, CompileAndEncodeTheCurrentSession)
{
    sessionfiles::CompileSess(*Globals::sess);
    // The eight entries are four header lines, START, two segment lines and END. That puts the
    // first segment at index 5.
    EXPECT_EQ(Globals::sess->encORN.size(), 8);
    EXPECT_EQ(Globals::sess->encORN[5], "0;10;180;180;0;0;100;100;100;100;\n");
    ASSERT_FALSE(Globals::sess->encORN.isEmpty());
    EXPECT_EQ(Globals::sess->encORN.last(), "END");
    sessionfiles::Encode(*Globals::sess);
    EXPECT_EQ(Globals::sess->orl.size(), 49);
    EXPECT_EQ(Globals::sess->orl, Image({0, 30}));
}

// The open and save dialogs start in the last folder used, else in the user's Documents
// folder, else in the home folder: never in the program's working folder.
TEST_F(FlowTest, FileDialogsStartInTheLastFolderElseDocumentsElseHome)
{
    // qgetenv returns a null array for a variable that is not set, which lets the end of the test
    // tell "unset" from "empty" when it puts the value back.
    const QByteArray oldHome = qgetenv("HOME"), oldConfig = qgetenv("XDG_CONFIG_HOME");
    const QString home = tmp.filePath("home");
    QDir().mkpath(home);
    qputenv("HOME", home.toUtf8());
    // Qt can take the Documents folder from a user-dirs.dirs file in the config folder. Pointing
    // that folder into the temporary home keeps the settings of the machine's real user out of the
    // result.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(tmp.filePath("home/.config")));
    // No path is queued after the reset, so both dialogs count as cancelled; they leave a start
    // folder behind but change neither the session nor LastDirectory between the steps.
    auto startFolders = [] {
        fw::DialogScript::Reset();
        Globals::Open();
        Globals::SaveCurrentAs();
        QStringList out;
        const QStringList folders = fw::DialogScript::StartFolders();
        // StartFolders has an entry for each file dialog, while Records can hold other kinds too.
        // The index therefore advances only on Open and Save records.
        int i = 0;
        for (const fw::DialogRecord& r : fw::DialogScript::Records())
            if (r.kind == "Open" || r.kind == "Save")
                out << r.kind + ": " + folders.value(i++);
        return out;
    };
    // The temporary home has no Documents folder yet, so the last fallback applies. Creating the
    // folder next moves both dialogs there.
    EXPECT_EQ(startFolders(), QStringList({"Open: " + home, "Save: " + home}));
    QDir().mkpath(home + "/Documents");
    EXPECT_EQ(startFolders(), QStringList({"Open: " + home + "/Documents", "Save: " + home + "/Documents"}));
    Globals::LastDirectory = fw::FolderItem(computer);
    EXPECT_EQ(startFolders(), QStringList({"Open: " + computer, "Save: " + computer}));
    // A last folder that has gone since: Documents again.
    Globals::LastDirectory = fw::FolderItem(computer + "/gone");
    EXPECT_EQ(startFolders(), QStringList({"Open: " + home + "/Documents", "Save: " + home + "/Documents"}));
    // The environment belongs to the whole process, so later tests would inherit the temporary
    // home. The checks above are EXPECTs, which carry on after a failure, so a failed one does not
    // skip this restore.
    qputenv("HOME", oldHome);
    if (oldConfig.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", oldConfig);
}

// Values beyond the segment limits are brought within them as they are read, and the user is
// told once how many there were; a file within the limits says nothing.
TEST_F(FlowTest, ValuesBeyondTheLimitsAreHeldAndCountedOnce)
{
    const QString limits = "(600 s, 65 Hz, 655 Hz, 0-100 %)";
    Write(computer + "/wide.orl", Image({0, 631, 636}, 70));   // 2 times and 3 frequencies
    Globals::OpenByApp(computer + "/wide.orl");
    // Each value is cut to the nearest limit by itself: 631 and 636 become 600, and the three 70
    // Hz become 65, which gives the 5 in the message.
    EXPECT_EQ(TimesOf(*Globals::sess), QList<double>({0, 600, 600}));
    EXPECT_EQ(FreqsOf(*Globals::sess), QList<double>({65, 65, 65}));
    EXPECT_EQ(Texts("MsgBox"), QStringList({"5 values of the file lay beyond the editor's limits " + limits
                                            + "; they were brought within them."}));

    QList<SegValues> segs(2);
    segs[0].SegmentTime = 0;
    // One value lies below its range and two above: -5 is raised to 0, while 150 and 100.5 are
    // lowered to 100. Even half a percent too much counts.
    segs[1].PitchLeft = -5;
    segs[1].Volume = 150;
    segs[1].DepthSound = 100.5;
    Write(computer + "/odd.orn", orn::CompileLines(segs).join("").toUtf8());
    fw::DialogScript::Reset();
    // The message list checked below has no "Save Changes?", so bringing values within the limits
    // during the open before did not mark that session as changed.
    Globals::OpenByApp(computer + "/odd.orn");
    ASSERT_EQ(Globals::sess->segs.size(), 2u);
    const Segment& s = *Globals::sess->segs[1];
    EXPECT_EQ(s.PitchLeft(), 0);
    EXPECT_EQ(s.Volume(), 100);
    EXPECT_EQ(s.DepthSound(), 100);
    EXPECT_EQ(s.PitchRight(), 180);   // within the limits: untouched
    EXPECT_EQ(Texts("MsgBox"), QStringList({"3 values of the file lay beyond the editor's limits " + limits
                                            + "; they were brought within them."}));

    // Inserted into the session: held in the same way, told once.
    Write(computer + "/one.orl", Image({0, 640}));
    fw::DialogScript::Reset();
    Globals::ImportByApp(computer + "/one.orl");
    // Nothing is selected, so the file is appended and its 640 s segment is the last one, cut to
    // 600. A count of 1 also switches the message to the singular.
    EXPECT_EQ(TimesOf(*Globals::sess).last(), 600);
    EXPECT_EQ(Texts("MsgBox"), QStringList({"1 value of the file lay beyond the editor's limits " + limits
                                            + "; it was brought within them."}));

    fw::DialogScript::Reset();
    // The insert above marked the session as changed. Without this the next open would ask "Save
    // Changes?" and the check for no messages would fail.
    Globals::removeChanged();
    // 600 s and 65 Hz lie exactly on the limits, which belong to the allowed range, so nothing is
    // altered or reported.
    Write(computer + "/fine.orl", Image({0, 600}, 65));
    Globals::OpenByApp(computer + "/fine.orl");
    EXPECT_EQ(TimesOf(*Globals::sess), QList<double>({0, 600}));
    EXPECT_TRUE(Texts("MsgBox").isEmpty());
}
