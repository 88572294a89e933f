// The card browser's file commands on a fake card with scripted dialogs and real rsync: adding,
// duplicating and moving files, deleting files and folders, creating a folder, backing up the
// card, and numbering files and taking the numbers off again.
#include "BrowserFixture.h"

#include <QDirIterator>

namespace {

using namespace browsertest;

class BrowserCommands : public BrowserTest {
protected:
    QStringList FilesBelow(const QString& folder) const
    {
        QStringList out;
        QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext())
            out << QDir(folder).relativeFilePath(it.next());
        out.sort();
        return out;
    }
    // The rows of the activity window.
    QList<fw::ActivityRow*> ActivityRows() const
    {
        QList<fw::ActivityRow*> out;
        if (!Globals::wActivity)
            return out;
        fw::ActivityList* list = Globals::wActivity->TargetList();
        for (int i = 0; i < list->RowCount(); ++i)
            out << list->Row(i);
        return out;
    }
};

TEST_F(BrowserCommands, AddFilesAsksAboutExistingNamesAndChecksTheSpace)
{
    WriteFile(Path("home/x.mp3"), "new x");
    WriteFile(Path("home/y.mp3"), "new y");
    WriteFile(Path("home/it's a \"song\".mp3"), QByteArray(5000, 's'));
    WriteFile(C("Mix/X.MP3"), "old x");
    WriteFile(C("Mix/y.mp3"), "old");   // rsync takes equal sizes and times for equal files
    OrvaneBrowserWindow& b = B();
    ChooseFolder("Mix");

    // The open dialog cancelled: no chooser.
    b.bvlAddFiles_Action();
    EXPECT_TRUE(chooserCaptions.isEmpty());

    // Keep for every existing name: nothing starts, nothing is said.
    fw::DialogScript::PushPaths({Path("home/x.mp3"), Path("home/y.mp3")});
    fw::DialogScript::PushDialogButton(fw::MessageDialog::Alternate);
    fw::DialogScript::PushDialogButton(fw::MessageDialog::Alternate);
    b.bvlAddFiles_Action();
    EXPECT_EQ(chooserCaptions, QStringList{"Copy to Selected Folder"});
    EXPECT_EQ(Globals::wActivity, nullptr);
    EXPECT_TRUE(Messages().isEmpty());
    ASSERT_FALSE(fw::DialogScript::Records().isEmpty());
    const fw::DialogRecord ask = fw::DialogScript::Records().last();
    EXPECT_EQ(ask.text, "y.mp3 exists. Do you want to overwrite it?");
    EXPECT_EQ(ask.detail, "File will be replaced or you can keep the original. ");
    EXPECT_EQ(ask.buttons, QStringList({"Overwrite", "Keep", "Cancel"}));

    // Overwrite for the first, Cancel for the second: nothing copied, the first file stays.
    fw::DialogScript::PushPaths({Path("home/x.mp3"), Path("home/y.mp3")});
    fw::DialogScript::PushDialogButton(fw::MessageDialog::Action);
    fw::DialogScript::PushDialogButton(fw::MessageDialog::Cancel);
    b.bvlAddFiles_Action();
    EXPECT_EQ(Globals::wActivity, nullptr);
    EXPECT_EQ(ReadFile(C("Mix/X.MP3")), "old x");

    // A total exactly as large as the free space is refused.
    const qint64 size = qint64(Globals::CalcFileCopySize({fw::FolderItem(Path("home/it's a \"song\".mp3"))}));
    SetSpace(size, 7948206080LL);
    fw::DialogScript::PushPaths({Path("home/it's a \"song\".mp3")});
    b.bvlAddFiles_Action();
    EXPECT_EQ(Messages(), QStringList{"There is not enough space to copy the chosen files."});
    EXPECT_FALSE(QFileInfo::exists(C("Mix/it's a \"song\".mp3")));

    // With room, each file is its own rsync job; an awkward name arrives whole.
    SetSpace(3204448256LL, 7948206080LL);
    fw::DialogScript::PushPaths({Path("home/it's a \"song\".mp3"), Path("home/y.mp3")});
    fw::DialogScript::PushDialogButton(fw::MessageDialog::Action);
    b.bvlAddFiles_Action();
    ASSERT_NE(Globals::wActivity, nullptr);
    ASSERT_TRUE(WaitJobsEnded());
    EXPECT_EQ(ReadFile(C("Mix/it's a \"song\".mp3")), QByteArray(5000, 's'));
    EXPECT_EQ(ReadFile(C("Mix/y.mp3")), "new y");   // replaced by its copy
    const QList<fw::ActivityRow*> rows = ActivityRows();
    ASSERT_EQ(rows.size(), 2);
    for (fw::ActivityRow* r : rows) {
        EXPECT_EQ(r->StateText(), "Finished") << r->Label().toStdString();
        EXPECT_DOUBLE_EQ(r->Progress(), 1.0);
    }
}

TEST_F(BrowserCommands, AFinishedCopyShowsInTheFileListOfItsFolder)
{
    WriteFile(Path("home/new.mp3"), "new");
    WriteFile(Path("home/other.mp3"), "other");
    WriteFile(C("Mix/a.mp3"), "a");
    QDir().mkpath(C("Elsewhere"));
    OrvaneBrowserWindow& b = B();

    // The list shows "Mix" with a.mp3 selected: the copy into it shows when it has ended, and
    // the selections stay.
    ClickFolder({"Mix"});
    const int mixRow = Tree().ListIndex();
    SelectFiles({"a.mp3"});
    ChooseFolder("Mix");
    fw::DialogScript::PushPaths({Path("home/new.mp3")});
    b.bvlAddFiles_Action();
    ASSERT_TRUE(WaitJobsEnded());
    ASSERT_TRUE(testsupport::waitUntil([&] { return FileNames().contains("new.mp3"); }, 30000))
        << FileNames().join(",").toStdString();
    EXPECT_EQ(FileNames(), QStringList({"a.mp3", "new.mp3"}));
    ASSERT_GE(Tree().ListIndex(), 0);
    EXPECT_EQ(Tree().Cell(Tree().ListIndex(), 0), "Mix");
    EXPECT_EQ(Tree().ListIndex(), mixRow);
    ASSERT_EQ(Files().SelectedRows().size(), 1);
    EXPECT_EQ(Files().Cell(Files().SelectedRows().first(), 0), "a.mp3");

    // A copy into another folder leaves the list as it is.
    ChooseFolder("Elsewhere");
    fw::DialogScript::PushPaths({Path("home/other.mp3")});
    b.bvlAddFiles_Action();
    ASSERT_TRUE(WaitJobsEnded());
    QCoreApplication::processEvents();
    EXPECT_TRUE(QFileInfo::exists(C("Elsewhere/other.mp3")));
    EXPECT_EQ(FileNames(), QStringList({"a.mp3", "new.mp3"}));
    EXPECT_EQ(Tree().ListIndex(), mixRow);
}

TEST_F(BrowserCommands, DuplicateCopiesSelectedFilesOnly)
{
    WriteFile(C("Mix/a.mp3"), "a");
    WriteFile(C("Mix/b.wav"), "b");
    WriteFile(C("Mix/sub/inner.mp3"), "i");
    QDir().mkpath(C("Dest"));
    OrvaneBrowserWindow& b = B();
    ChooseFolder("Dest");

    ClickFolder({"Mix"});
    b.bvlDuplicate_Action();
    EXPECT_EQ(Messages(), QStringList{"You must select a file to copy."});
    EXPECT_TRUE(chooserCaptions.isEmpty());

    // Refresh List lists the subfolder too; it is passed over.
    b.btnRefreshList_Action();
    ASSERT_EQ(Files().ListCount(), 3);
    SelectFiles({"a.mp3", "b.wav", "sub"});
    b.bvlDuplicate_Action();
    ASSERT_NE(Globals::wActivity, nullptr);
    ASSERT_TRUE(WaitJobsEnded());
    EXPECT_EQ(FilesBelow(C("Dest")), QStringList({"a.mp3", "b.wav"}));
    EXPECT_EQ(ReadFile(C("Mix/a.mp3")), "a");

    // Keep for every name ends without a word and without the activity window.
    delete Globals::wActivity;
    fw::DialogScript::PushDialogButton(fw::MessageDialog::Alternate);
    fw::DialogScript::PushDialogButton(fw::MessageDialog::Alternate);
    b.bvlDuplicate_Action();
    EXPECT_EQ(Globals::wActivity, nullptr);
    EXPECT_EQ(Messages().size(), 1);
}

TEST_F(BrowserCommands, MoveStopsAtAFactoryFolderOrTheCard)
{
    WriteFile(C("0 First/f.mp3"), "f");
    WriteFile(C("Zeta/z.mp3"), "z");
    QDir().mkpath(C("Dest"));
    OrvaneBrowserWindow& b = B();
    b.chkFactoryDeletions()->SetValue(true);   // changes nothing for folders
    ChooseFolder("Dest");
    b.VolumeBrowserList1_GotFocus();
    Tree().SetSelectionType(1);
    for (const char* name : {"0 First", "2 RududIzavod", "Zeta"})
        Tree().SetSelected(TreeRow({name}), true);
    b.bvlMoveFiles_Action();
    EXPECT_EQ(chooserCaptions, QStringList{"Move Files to Folder"});
    EXPECT_EQ(FilesBelow(C("Dest")), QStringList({"0 First", "0 First/f.mp3"}));
    EXPECT_TRUE(QFileInfo(C("2 RududIzavod")).isDir());
    EXPECT_TRUE(QFileInfo(C("Zeta/z.mp3")).exists());
    EXPECT_TRUE(Messages().isEmpty());

    // The card itself never moves.
    Tree().SelectNone();
    Tree().SetSelected(0, true);
    Tree().SetSelected(TreeRow({"Zeta"}), true);
    b.bvlMoveFiles_Action();
    EXPECT_TRUE(QFileInfo(C("Zeta/z.mp3")).exists());
    EXPECT_TRUE(QFileInfo(C("ORVANE/OrvaneSD.id")).exists());

    // Without focus on the tree the file list's selection moves; a name taken in the
    // destination (in any letter case) is never replaced.
    WriteFile(C("Mix/a.mp3"), "a");
    WriteFile(C("Mix/b.mp3"), "b");
    WriteFile(C("Dest/B.MP3"), "kept");
    ClickFolder({"Mix"});
    b.FocusedList = nullptr;
    for (int r = 0; r < Files().ListCount(); ++r)
        Files().SetSelected(r, true);
    b.bvlMoveFiles_Action();
    EXPECT_EQ(ReadFile(C("Dest/a.mp3")), "a");
    EXPECT_EQ(ReadFile(C("Dest/B.MP3")), "kept");
    EXPECT_EQ(ReadFile(C("Mix/b.mp3")), "b");
    EXPECT_EQ(Files().ListCount(), 0);
}

TEST_F(BrowserCommands, DeleteFilesFromTheList)
{
    for (int i = 0; i < 6; ++i)
        WriteFile(C(QStringLiteral("Mix/f%1.mp3").arg(i)), "x");
    OrvaneBrowserWindow& b = B();
    ClickFolder({"Mix"});

    // No: nothing happens.
    SelectFiles({"f2.mp3"});
    fw::DialogScript::PushMsgBoxResult(fw::MR_No);
    b.bvlDeleteFiles_Action();
    EXPECT_EQ(Entries("Mix").size(), 6);

    // Rows 2, 3 and 5, though each removal moves the rows below it.
    SelectFiles({"f2.mp3", "f3.mp3", "f5.mp3"});
    fw::DialogScript::PushMsgBoxResult(fw::MR_Yes);
    b.bvlDeleteFiles_Action();
    EXPECT_EQ(Entries("Mix"), QStringList({"f0.mp3", "f1.mp3", "f4.mp3"}));
    EXPECT_EQ(FileNames(), QStringList({"f0.mp3", "f1.mp3", "f4.mp3"}));
    EXPECT_EQ(Tree().Cell(Tree().ListIndex(), 0), "Mix");

    // A file that cannot be deleted in the middle: the message, the earlier file gone.
    SelectFiles({"f0.mp3", "f1.mp3", "f4.mp3"});
    QFile::remove(C("Mix/f1.mp3"));
    fw::DialogScript::PushMsgBoxResult(fw::MR_Yes);
    b.bvlDeleteFiles_Action();
    ASSERT_FALSE(Messages().isEmpty());
    EXPECT_EQ(Messages().last(), "The file could not be deleted.");
    EXPECT_EQ(Entries("Mix"), QStringList({"f4.mp3"}));

    // No list focused.
    b.FocusedList = nullptr;
    fw::DialogScript::PushMsgBoxResult(fw::MR_Yes);
    b.bvlDeleteFiles_Action();
    ASSERT_FALSE(Messages().isEmpty());
    EXPECT_EQ(Messages().last(), "You must select a file.");
}

TEST_F(BrowserCommands, DeleteFilesKeepsFactoryFilesItMeets)
{
    WriteFile(C("1 ChromaPulsate/c.mp3"), "c");
    WriteFile(C("Mix/m.mp3"), "m");
    WriteFile(C("Mix/n.mp3"), "n");
    OrvaneBrowserWindow& b = B();
    // A selection gathered over several clicks: the button was enabled by the last one.
    auto selectInTree = [&] {
        b.VolumeBrowserList1_GotFocus();
        Tree().SetSelectionType(1);
        Tree().SelectNone();
        for (const QStringList& p : {QStringList{"1 ChromaPulsate", "c.mp3"}, QStringList{"Mix"},
                                     QStringList{"Mix", "m.mp3"}})
            Tree().SetSelected(TreeRow(p), true);
    };
    selectInTree();
    fw::DialogScript::PushMsgBoxResult(fw::MR_Yes);
    b.bvlDeleteFiles_Action();
    EXPECT_TRUE(QFileInfo::exists(C("1 ChromaPulsate/c.mp3")));
    EXPECT_FALSE(QFileInfo::exists(C("Mix/m.mp3")));
    EXPECT_TRUE(QFileInfo::exists(C("Mix/n.mp3")));
    EXPECT_EQ(b.lblTooltip()->Text(), "Factory files should not be deleted.");
    EXPECT_EQ(Messages(), QStringList{"You have selected a folder. Please select a file."});

    b.chkFactoryDeletions()->SetValue(true);
    WriteFile(C("Mix/m.mp3"), "m");
    b.RefreshDisplay();
    selectInTree();
    fw::DialogScript::PushMsgBoxResult(fw::MR_Yes);
    b.bvlDeleteFiles_Action();
    EXPECT_FALSE(QFileInfo::exists(C("1 ChromaPulsate/c.mp3")));
    EXPECT_FALSE(QFileInfo::exists(C("Mix/m.mp3")));
}

TEST_F(BrowserCommands, DeleteFolderNeverTakesTheCardOrAFactoryFolder)
{
    WriteFile(C("Mix/Deep/a.mp3"), "a");
    WriteFile(C("Other/b.mp3"), "b");
    OrvaneBrowserWindow& b = B();
    b.chkFactoryDeletions()->SetValue(true);
    const QStringList before = FilesBelow(card);
    for (const QStringList& path : {QStringList{}, QStringList{"2 RududIzavod"}}) {
        Tree().SetSelectionType(0);
        Tree().SetListIndex(TreeRow(path));
        fw::DialogScript::PushMsgBoxResult(fw::MR_Yes);
        b.bvlDeleteFolder_Action();
        EXPECT_EQ(FilesBelow(card), before) << path.join('/').toStdString();
    }
    EXPECT_TRUE(Messages().isEmpty());

    // Of several selected folders only the upper one goes, with all it holds.
    ClickFolder({"Mix"});
    Tree().SetSelectionType(1);
    Tree().SetSelected(TreeRow({"Mix"}), true);
    Tree().SetSelected(TreeRow({"Other"}), true);
    fw::DialogScript::PushMsgBoxResult(fw::MR_Yes);
    b.bvlDeleteFolder_Action();
    EXPECT_FALSE(QFileInfo::exists(C("Mix")));
    EXPECT_TRUE(QFileInfo::exists(C("Other/b.mp3")));
    EXPECT_EQ(Files().ListCount(), 0);
    EXPECT_EQ(TreeRow({"Mix"}), -2);
}

TEST_F(BrowserCommands, CreateFolder)
{
    WriteFile(C("Mix/Deep/a.mp3"), "a");
    WriteFile(C("Mix/taken"), "file");
    OrvaneBrowserWindow& b = B();
    // Cancelled: nothing made, the tree rebuilt.
    const QStringList before = FilesBelow(card);
    b.bvlCreateFolder_Action();
    EXPECT_EQ(FilesBelow(card), before);
    EXPECT_TRUE(Tree().Expanded(0));
    ASSERT_FALSE(fw::DialogScript::Records().isEmpty());
    ASSERT_EQ(fw::DialogScript::Records().last().kind, "Save");
    EXPECT_EQ(fw::DialogScript::Records().last().text, "Create new folder on Orvane");

    fw::DialogScript::PushPath(C("Mix/Deep/New Sessions"));
    b.bvlCreateFolder_Action();
    EXPECT_TRUE(QFileInfo(C("Mix/Deep/New Sessions")).isDir());

    // An existing item is never replaced; outside the card nothing is made.
    fw::DialogScript::PushPath(C("Mix/taken"));
    b.bvlCreateFolder_Action();
    EXPECT_EQ(ReadFile(C("Mix/taken")), "file");
    fw::DialogScript::PushPath(Path("elsewhere"));
    b.bvlCreateFolder_Action();
    EXPECT_FALSE(QFileInfo::exists(Path("elsewhere")));
    EXPECT_EQ(Messages().size(), 2);
}

TEST_F(BrowserCommands, BackUpMirrorsTheCardAndHoldsTheActivityWindowOpen)
{
    WriteFile(C("Mix/a.mp3"), "a");
    WriteFile(C("Mix/b.mp3"), "b");
    QDir().mkpath(Path("backup"));
    OrvaneBrowserWindow& b = B();

    // No: no folder dialog.
    fw::DialogScript::PushMsgBoxResult(fw::MR_No);
    b.bvlBackUpCard_Action();
    EXPECT_EQ(fw::DialogScript::Records().size(), 1);

    // Never into the card, nor into the folder that holds it.
    for (const QString& target : {C("Mix"), QFileInfo(card).absolutePath()}) {
        fw::DialogScript::PushMsgBoxResult(fw::MR_Yes);
        fw::DialogScript::PushPath(target);
        b.bvlBackUpCard_Action();
        ASSERT_FALSE(Messages().isEmpty());
        EXPECT_EQ(Messages().last(), "Choose a backup folder that is not on the Orvane card and does not hold it.");
        EXPECT_EQ(Globals::wActivity, nullptr);
    }
    EXPECT_EQ(FilesBelow(C("Mix")), QStringList({"a.mp3", "b.mp3"}));

    // A slow rsync: the activity window will not close while the backup runs.
    fw::SetProgramPath("rsync", WriteScript(Path("bin/rsync"), "sleep 1\nexec rsync \"$@\"\n"));
    fw::DialogScript::PushMsgBoxResult(fw::MR_Yes);
    fw::DialogScript::PushPath(Path("backup"));
    b.bvlBackUpCard_Action();
    ASSERT_NE(Globals::wActivity, nullptr);
    EXPECT_FALSE(Globals::wActivity->Close());
    ASSERT_TRUE(WaitJobsEnded());
    EXPECT_EQ(ReadFile(Path("backup/ORVANE SD/Mix/a.mp3")), "a");
    QList<fw::ActivityRow*> rows = ActivityRows();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0]->Label(), "ORVANE SD");
    EXPECT_EQ(rows[0]->StateText(), "Finished");
    EXPECT_TRUE(Globals::wActivity->Close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // The second backup removes what left the card and adds what is new.
    QFile::remove(C("Mix/a.mp3"));
    WriteFile(C("Mix/c.mp3"), "c");
    fw::DialogScript::PushMsgBoxResult(fw::MR_Yes);
    fw::DialogScript::PushPath(Path("backup"));
    b.bvlBackUpCard_Action();
    ASSERT_TRUE(WaitJobsEnded());
    EXPECT_EQ(FilesBelow(Path("backup/ORVANE SD/Mix")), QStringList({"b.mp3", "c.mp3"}));
}

class Numbering : public BrowserCommands {
protected:
    // Lists the folder with its rows in the given order, as dragging them would.
    void ListInOrder(const QStringList& names)
    {
        ClickFolder({"Mix"});
        Files().DeleteAllRows();
        for (const QString& n : names) {
            Files().AddRow(QStringList{n});
            Files().SetRowTag(Files().LastIndex(), C("Mix/") + n);
        }
    }
};

TEST_F(Numbering, NumberByListOrderThenRemoveTheNumbers)
{
    for (const char* n : {"a.mp3", "b.mp3", "c.mp3", "2001 Space.mp3"})
        WriteFile(C("Mix/") + n, n);
    OrvaneBrowserWindow& b = B();
    ListInOrder({"b.mp3", "a.mp3", "c.mp3", "2001 Space.mp3"});
    b.bvlRenameListOrder_Action();
    EXPECT_EQ(Entries("Mix"), QStringList({"01 b.mp3", "02 a.mp3", "03 c.mp3", "04 2001 Space.mp3"}));
    EXPECT_EQ(FileNames(), Entries("Mix"));
    EXPECT_TRUE(b.Timer2()->IsActive());

    // Numbered twice, then one prefix off per press.
    b.bvlRenameListOrder_Action();
    ASSERT_FALSE(FileNames().isEmpty());
    EXPECT_EQ(FileNames().first(), "01 01 b.mp3");
    b.bvlRemoveFileNums_Action();
    ASSERT_FALSE(FileNames().isEmpty());
    EXPECT_EQ(FileNames().first(), "01 b.mp3");
    b.bvlRemoveFileNums_Action();
    EXPECT_EQ(Entries("Mix"), QStringList({"2001 Space.mp3", "a.mp3", "b.mp3", "c.mp3"}));
    EXPECT_EQ(ReadFile(C("Mix/b.mp3")), "b.mp3");
    EXPECT_EQ(Messages(), QStringList{});
}

TEST_F(Numbering, AHundredRowsAndACollidingName)
{
    for (int i = 0; i < 100; ++i)
        WriteFile(C(QStringLiteral("Mix/t%1.mp3").arg(i, 3, 10, QLatin1Char('0'))), "x");
    OrvaneBrowserWindow& b = B();
    ClickFolder({"Mix"});
    b.bvlRenameListOrder_Action();
    EXPECT_TRUE(QFileInfo::exists(C("Mix/100 t099.mp3")));
    EXPECT_TRUE(QFileInfo::exists(C("Mix/01 t000.mp3")));
    b.bvlRemoveFileNums_Action();
    EXPECT_TRUE(QFileInfo::exists(C("Mix/100 t099.mp3")));   // three digits: no number prefix
    EXPECT_TRUE(QFileInfo::exists(C("Mix/t000.mp3")));

    // The new name of a row is a later row's present name: that rename is refused.
    QDir(C("Mix")).removeRecursively();
    WriteFile(C("Mix/a.mp3"), "a");
    WriteFile(C("Mix/01 A.MP3"), "numbered");
    ListInOrder({"a.mp3", "01 A.MP3"});
    b.bvlRenameListOrder_Action();
    EXPECT_EQ(Entries("Mix"), QStringList({"02 01 A.MP3", "a.mp3"}));
    EXPECT_EQ(ReadFile(C("Mix/02 01 A.MP3")), "numbered");
}

TEST_F(Numbering, SongsNamedAlikeStayAndExactCopiesGoOnlyWhenAsked)
{
    WriteFile(C("Mix/01 Intro.mp3"), "first song");
    WriteFile(C("Mix/07 Intro.mp3"), "another song");
    OrvaneBrowserWindow& b = B();
    ClickFolder({"Mix"});
    b.bvlRemoveFileNums_Action();
    EXPECT_EQ(Entries("Mix"), QStringList({"07 Intro.mp3", "Intro.mp3"}));
    EXPECT_EQ(ReadFile(C("Mix/Intro.mp3")), "first song");
    EXPECT_TRUE(fw::DialogScript::Records().isEmpty());

    for (const fw::MsgBoxResult answer : {fw::MR_No, fw::MR_Yes}) {
        SCOPED_TRACE(answer == fw::MR_Yes ? "Yes" : "No");
        QDir(C("Mix")).removeRecursively();
        for (const char* n : {"01 Same.mp3", "02 same.mp3", "03 Same.mp3"})
            WriteFile(C("Mix/") + n, "copy");
        ClickFolder({"Mix"});
        fw::DialogScript::PushMsgBoxResult(answer);
        b.bvlRemoveFileNums_Action();
        ASSERT_FALSE(fw::DialogScript::Records().isEmpty());
        const fw::DialogRecord ask = fw::DialogScript::Records().last();
        EXPECT_TRUE(ask.text.startsWith("Delete these exact copies of files that stay in the list?"));
        EXPECT_TRUE(ask.text.contains("02 same.mp3") && ask.text.contains("03 Same.mp3"));
        EXPECT_FALSE(ask.text.contains("01 Same.mp3"));
        if (answer == fw::MR_Yes)
            EXPECT_EQ(Entries("Mix"), QStringList({"Same.mp3"}));
        else
            EXPECT_EQ(Entries("Mix"), QStringList({"02 same.mp3", "03 Same.mp3", "Same.mp3"}));
    }
}

TEST_F(Numbering, NoCardRenamesNothingButStillRefreshes)
{
    WriteFile(C("Mix/a.mp3"), "a");
    OrvaneBrowserWindow& b = B();
    ClickFolder({"Mix"});
    Globals::oVolume = fw::FolderItem();
    b.bvlRenameListOrder_Action();
    EXPECT_EQ(Entries("Mix"), QStringList({"a.mp3"}));
    EXPECT_EQ(FileNames(), QStringList({"a.mp3"}));
    EXPECT_TRUE(b.Timer2()->IsActive());
}

} // namespace
