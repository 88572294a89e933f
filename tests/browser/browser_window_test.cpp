// The card browser on a fake card: opening and closing, the layout, the menu items it enables,
// the pointer help, folder clicks and the factory rules, the arrow keys, renaming in place,
// the context menus with the media report, and the play length with a stand-in mediainfo.
#include "BrowserFixture.h"

#include "model/Session.h"
#include "framework_ui/Menu.h"
#include "framework_ui/ValueControls.h"
#include "support/AudioFixtures.h"
#include "support/BackgroundSettled.h"
#include "support/UserInput.h"

#include <sys/stat.h>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QTimer>

namespace {

using namespace browsertest;

class BrowserWindow : public BrowserTest {};

TEST_F(BrowserWindow, OpensOnceShowsTheCardAndComesBackWhereItWasClosed)
{
    OrvaneBrowserWindow& b = B();
    EXPECT_EQ(b.Title(), "Orvane Browser");
    EXPECT_EQ(b.Width(), 960);
    EXPECT_EQ(b.Height(), 540);
    EXPECT_EQ(b.MinWidth(), 960);
    EXPECT_EQ(b.MinHeight(), 300);
    EXPECT_EQ(b.lblOVolume()->Text(), "ORVANE SD: 3.20GB/7.95GB");
    EXPECT_EQ(b.GraffitiProgress1()->Value(), 40);
    EXPECT_EQ(b.Label1()->Text(), "");
    EXPECT_EQ(b.lblTooltip()->Text(), "");
    EXPECT_FALSE(b.bvlDeleteFolder()->Enabled());
    EXPECT_FALSE(b.bvlDeleteFiles()->Enabled());
    EXPECT_FALSE(b.bvlMoveFiles()->Enabled());
    EXPECT_TRUE(b.bvlAddFiles()->Enabled());
    EXPECT_EQ(Tree().Cell(0, 0), "ORVANE SD");
    EXPECT_TRUE(Globals::wndList.contains(&b));
    EXPECT_EQ(cardseams::Browser(), static_cast<CardBrowserView*>(&b));

    // A second open brings the same browser.
    EXPECT_EQ(OrvaneBrowserWindow::OpenOrShow(), &b);

    b.move(210, 140);
    ASSERT_TRUE(b.Close());
    EXPECT_EQ(Globals::wOrvaneBrowser, nullptr);
    EXPECT_FALSE(Globals::wndList.contains(&b));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Remembered in memory, before any preferences file is written.
    OrvaneBrowserWindow& again = B();
    EXPECT_NE(&again, nullptr);
    EXPECT_EQ(again.Left(), 210);
    EXPECT_EQ(again.Top(), 140);
}

TEST_F(BrowserWindow, AStoredPlaceOffEveryScreenComesBackOntoOne)
{
    EasyPrefs::SetPrefNumber("OrvaneBrowserWindowPositionTop", -20000);
    EasyPrefs::SetPrefNumber("OrvaneBrowserWindowPositionLeft", 40000);
    OrvaneBrowserWindow& b = B();
    bool onScreen = false;
    for (QScreen* s : QGuiApplication::screens())
        onScreen = onScreen || s->availableGeometry().intersects(QRect(b.Left(), b.Top(), b.Width(), 24));
    EXPECT_TRUE(onScreen) << b.Left() << "," << b.Top();
}

TEST_F(BrowserWindow, NoCardNoBrowser)
{
    Globals::oVolume = fw::FolderItem();
    EXPECT_EQ(OrvaneBrowserWindow::OpenOrShow(), nullptr);
    EXPECT_EQ(Globals::wOrvaneBrowser, nullptr);
}

TEST_F(BrowserWindow, ListsShareTheWidthAsTheWindowGrows)
{
    OrvaneBrowserWindow& b = B();
    struct Case { int width, treeWidth, listLeft, listWidth; };
    for (const Case& c : {Case{1260, 720, 760, 480}, Case{960, 540, 580, 360}}) {
        b.SetSize(c.width, 540);
        EXPECT_EQ(Tree().Left(), 20) << c.width;
        EXPECT_EQ(Tree().Width(), c.treeWidth) << c.width;
        EXPECT_EQ(Files().Left(), c.listLeft) << c.width;
        EXPECT_EQ(Files().Width(), c.listWidth) << c.width;
    }
}

TEST_F(BrowserWindow, MenuItemsItEnablesInFront)
{
    EXPECT_EQ(OrvaneBrowserWindow::EnabledMenuItems(),
              QStringList({"mnuSwitchAudioToOrvane", "mnuOrvaneBrowser", "DotClean", "Unmount", "mnuSongInfo"}));
    OrvaneBrowserWindow& b = B();
    auto bar = std::make_shared<fw::MenuItem>("MenuBar");
    fw::MenuItem* menu = bar->Append("DeviceMenu", "Device");
    for (const char* name : {"mnuOrvaneBrowser", "mnuSongInfo", "mnuOther"})
        menu->Append(name, name)->AutoEnable = false;
    b.SetMenuBar(bar);
    Globals::oVolume = fw::FolderItem();   // the card went while the browser is open
    b.RunEnableMenuItems();
    EXPECT_FALSE(bar->Find("mnuOrvaneBrowser")->Enabled);
    EXPECT_TRUE(bar->Find("mnuSongInfo")->Enabled);
    EXPECT_FALSE(bar->Find("mnuOther")->Enabled);
    Globals::oVolume = fw::FolderItem(card);
    b.RunEnableMenuItems();
    EXPECT_TRUE(bar->Find("mnuOrvaneBrowser")->Enabled);
    EXPECT_FALSE(bar->Find("mnuOther")->Enabled);
}

TEST_F(BrowserWindow, PointerHelpPerControl)
{
    OrvaneBrowserWindow& b = B();
    QStringList help;
    for (bool helpOpen : {false, true}) {
        if (helpOpen)
            cardseams::SetHelpWriter([&](const QString& t) { help << t; });
        for (const OrvaneBrowserWindow::PointerHelp& h : OrvaneBrowserWindow::PointerHelpTable()) {
            SCOPED_TRACE(h.control.toStdString());
            fw::Control* c = b.FindControl(h.control);
            ASSERT_NE(c, nullptr);
            help.clear();
            OrvaneBrowserWindow::SetPointer(fw::Cursor::Standard);
            c->OnMouseEnter();
            EXPECT_EQ(OrvaneBrowserWindow::Pointer(), h.finger ? fw::Cursor::Finger : fw::Cursor::Standard);
            EXPECT_EQ(help, helpOpen ? QStringList{h.text} : QStringList{});
            OrvaneBrowserWindow::SetPointer(fw::Cursor::Finger);
            if (c->OnMouseExit)
                c->OnMouseExit();
            EXPECT_EQ(OrvaneBrowserWindow::Pointer(), h.arrowOnExit ? fw::Cursor::Standard : fw::Cursor::Finger);
            EXPECT_EQ(help.size(), helpOpen ? 1 : 0);   // leaving writes nothing
        }
    }
    const auto& table = OrvaneBrowserWindow::PointerHelpTable();
    auto text = [&](const char* name) {
        for (const auto& h : table)
            if (h.control == QLatin1String(name))
                return h.text;
        return QString();
    };
    EXPECT_EQ(table.size(), 16);
    EXPECT_EQ(text("bvlMoveFiles"), text("bvlAddFiles"));
    EXPECT_TRUE(text("bvlDeleteFiles").startsWith("Deletes the selected files on the Orvane SD card."));
    // The volume label has no help of its own.
    EXPECT_FALSE(b.lblOVolume()->OnMouseEnter);
}

TEST_F(BrowserWindow, ClosingPutsTheStandardPointerBack)
{
    OrvaneBrowserWindow& b = B();
    b.bvlAddFiles()->OnMouseEnter();
    ASSERT_EQ(OrvaneBrowserWindow::Pointer(), fw::Cursor::Finger);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::PointingHandCursor);
    b.Close();
    EXPECT_EQ(OrvaneBrowserWindow::Pointer(), fw::Cursor::Standard);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(BrowserWindow, GaugeOpensTheCardFolderOnlyWithACard)
{
    OrvaneBrowserWindow& b = B();
    QStringList opened;
    browserhooks::SetFolderOpener([&](const QString& p) { opened << p; return true; });
    EXPECT_FALSE(b.GraffitiProgress1_MouseDown(3, 3));
    EXPECT_EQ(opened, QStringList{card});
    Globals::oVolume = fw::FolderItem();
    b.GraffitiProgress1_MouseDown(3, 3);
    EXPECT_EQ(opened.size(), 1);
}

TEST_F(BrowserWindow, FolderClickListsFilesAndRefreshListAddsSubfolders)
{
    WriteFile(C("Mix/b.wav"), "b");
    WriteFile(C("Mix/a.mp3"), "a");
    WriteFile(C("Mix/._a.mp3"), "resource");
    QDir().mkpath(C("Mix/sub"));
    ClickFolder({"Mix"});
    EXPECT_EQ(FileNames(), QStringList({"a.mp3", "b.wav"}));
    EXPECT_EQ(B().selFolder.NativePath(), C("Mix"));
    EXPECT_EQ(Tree().SelectionType(), 0);

    B().btnRefreshList_Action();
    QStringList refreshed = FileNames();
    refreshed.sort();
    EXPECT_EQ(refreshed, QStringList({"a.mp3", "b.wav", "sub"}));
    EXPECT_EQ(Tree().Cell(Tree().ListIndex(), 0), "Mix");
    EXPECT_TRUE(Tree().Expanded(Tree().ListIndex()));

    // A file row of the tree selects its file in the list and leaves the list as it is.
    ClickTree(TreeRow({"Mix", "b.wav"}));
    EXPECT_EQ(Files().SelectedRows().size(), 1);
    EXPECT_EQ(Files().Cell(Files().ListIndex(), 0), "b.wav");
    EXPECT_EQ(Tree().SelectionType(), 1);
}

TEST_F(BrowserWindow, PressBelowTheRowsEmptiesTheListUnlessOnTheScrollBar)
{
    WriteFile(C("Mix/a.mp3"), "a");
    ClickFolder({"Mix"});
    ASSERT_EQ(Files().ListCount(), 1);
    OrvaneBrowserWindow& b = B();
    const bool folderOn = b.bvlDeleteFolder()->Enabled();
    b.VolumeBrowserList1_MouseDown(30, 100000);
    b.Timer3_Action();
    EXPECT_EQ(Files().ListCount(), 0);
    EXPECT_EQ(b.bvlDeleteFolder()->Enabled(), folderOn);

    // With more rows than fit, the rightmost 20 points are the scroll bar.
    for (int i = 0; i < 60; ++i)
        QDir().mkpath(C(QStringLiteral("Many %1").arg(i, 2, 10, QLatin1Char('0'))));
    b.RefreshDisplay();
    ClickFolder({"Mix"});
    ASSERT_GT(Tree().ListCount(), Tree().VisibleRowCount());
    b.VolumeBrowserList1_MouseDown(Tree().Width() - 5, 100000);
    b.Timer3_Action();
    EXPECT_EQ(Files().ListCount(), 1);
    b.VolumeBrowserList1_MouseDown(Tree().Width() - 40, 100000);
    b.Timer3_Action();
    EXPECT_EQ(Files().ListCount(), 0);
}

TEST_F(BrowserWindow, FactoryRulesOfTheThreeKindsOfClick)
{
    WriteFile(C("3 ORL/s.orl"), "s");
    WriteFile(C("1 ChromaPulsate/c.mp3"), "c");
    WriteFile(C("Mix/m.mp3"), "m");
    enum { Off = 0, On = 1 };
    // The factory rule allows the commands; a button is enabled where it allows its command
    // and the command would act on what is selected: Delete Folder on a folder of the tree
    // that is neither the card nor a factory folder, Delete Files on a file of the focused list
    // (not a factory file while the check box is off), Move Files on anything of the focused
    // list but a factory folder or the card.
    struct Case {
        const char* what;
        QStringList folder;   // the tree folder clicked (or holding the file)
        QString file;         // a file: its tree row, or with inList its list row
        bool inList;
        bool allow;
        int deleteFolder, deleteFiles, moveFiles;
        bool notice;
    };
    const QList<Case> cases = {
        {"factory folder", {"2 RududIzavod"}, {}, false, false, Off, Off, Off, true},
        // Allowed, yet a factory folder itself is neither deleted nor moved.
        {"factory folder allowed", {"2 RududIzavod"}, {}, false, true, Off, Off, Off, false},
        {"session folder", {"3 ORL"}, {}, false, false, Off, Off, Off, true},
        // A folder is no file to delete.
        {"user folder", {"Mix"}, {}, false, false, On, Off, On, false},
        // The card itself is never offered for deletion, nor moved.
        {"card root", {}, {}, false, true, Off, Off, Off, false},
        {"session file in the tree", {"3 ORL"}, "s.orl", false, false, Off, On, On, false},
        // Move Files as the click before left it.
        {"factory file in the tree", {"1 ChromaPulsate"}, "c.mp3", false, false, Off, Off, On, true},
        // Delete Folder would act on the tree's folder, the factory folder "3 ORL".
        {"session file in the list", {"3 ORL"}, "s.orl", true, false, Off, On, Off, false},
        {"factory file in the list", {"1 ChromaPulsate"}, "c.mp3", true, false, Off, Off, Off, true},
        {"factory file in the list allowed", {"1 ChromaPulsate"}, "c.mp3", true, true, Off, On, On, false},
        {"user file in the list", {"Mix"}, "m.mp3", true, false, On, On, On, false},
    };
    OrvaneBrowserWindow& b = B();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        b.chkFactoryDeletions()->SetValue(c.allow);
        if (c.inList)
            ClickFolder(c.folder);
        fw::BevelButton* buttons[] = {b.bvlDeleteFolder(), b.bvlDeleteFiles(), b.bvlMoveFiles()};
        const int expected[] = {c.deleteFolder, c.deleteFiles, c.moveFiles};
        // Each button starts opposite to what the rule must give.
        for (int i = 0; i < 3; ++i)
            buttons[i]->SetEnabled(expected[i] == Off);
        b.lblTooltip()->SetText(c.notice ? "" : "stale");
        if (c.inList) {
            const int row = FileNames().indexOf(c.file);
            ASSERT_GE(row, 0);
            SelectFiles({c.file});
            b.lstOFiles_CellClick(row, 0, 5, 5);
        } else {
            ClickTree(c.file.isEmpty() ? TreeRow(c.folder) : TreeRow(c.folder + QStringList{c.file}));
        }
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(buttons[i]->Enabled(), expected[i] == On) << i;
        EXPECT_EQ(b.lblTooltip()->Text(), c.notice ? "Factory files should not be deleted." : "");
    }
}

TEST_F(BrowserWindow, ArrowKeysMoveTheRememberedRowWithinTheTree)
{
    WriteFile(C("Mix/a.mp3"), "a");
    OrvaneBrowserWindow& b = B();
    const QString up(QChar(30)), down(QChar(31));
    ClickTree(0);
    b.VolumeBrowserList1_KeyDown(up);
    EXPECT_EQ(b.selectedRow(), 0);
    EXPECT_EQ(Tree().ListIndex(), 0);
    const int mix = TreeRow({"Mix"});
    ClickTree(mix - 1);
    EXPECT_FALSE(b.VolumeBrowserList1_KeyDown(QStringLiteral("m")) == false);   // typing is swallowed
    b.VolumeBrowserList1_KeyDown(down);
    b.Timer3()->SetMode(fw::Timer::ModeOff);
    b.Timer3_Action();
    EXPECT_EQ(b.selectedRow(), mix);
    EXPECT_EQ(FileNames(), QStringList{"a.mp3"});
    const int last = Tree().ListCount() - 1;
    ClickTree(last);
    b.VolumeBrowserList1_KeyDown(down);
    EXPECT_EQ(b.selectedRow(), last);
    EXPECT_EQ(Tree().ListIndex(), last);
}

TEST_F(BrowserWindow, RememberedRowIsFoundAgain)
{
    WriteFile(C("Music/x.mp3"), "x");
    WriteFile(C("3 ORL/Music/y.mp3"), "y");
    OrvaneBrowserWindow& b = B();
    const int deep = TreeRow({"3 ORL", "Music"});
    const int file = TreeRow({"3 ORL", "Music", "y.mp3"});
    Tree().SetListIndex(file);
    b.StoreSelectedRow();
    // A file row stands for its own folder's row, not the first row sharing the name.
    EXPECT_EQ(b.selectedRow(), deep);
    EXPECT_EQ(b.selectedRowName, "Music");
    EXPECT_EQ(b.selFolder.NativePath(), C("3 ORL/Music"));
    // Found again by name: the upper of two rows named alike.
    Tree().SelectNone();
    b.selectedRowName = "music";
    EXPECT_TRUE(b.RestoreSelectedRow());
    ASSERT_LT(deep, TreeRow({"Music"}));
    EXPECT_EQ(Tree().ListIndex(), deep);
    b.selectedRowName = "Gone";
    EXPECT_FALSE(b.RestoreSelectedRow());
}

TEST_F(BrowserWindow, RenamingInPlace)
{
    struct Case {
        const char* what;
        QString start;
        QString typed;
        QString result;   // the file's name afterwards (and the cell's)
    };
    const QList<Case> cases = {
        {"extension put back", "song.mp3", "tune", "tune.mp3"},
        {"extension typed", "song.mp3", "tune.mp3", "tune.mp3"},
        {"long extension", "song.flac", "tune", "tune.flac"},
        {"no extension to keep", "README", "notes", "notes"},
        {"empty", "song.mp3", "", "song.mp3"},
        {"dot", "song.mp3", ".", "song.mp3"},
        {"dot dot", "song.mp3", "..", "song.mp3"},
        {"slash", "song.mp3", "../out", "song.mp3"},
        {"another file's name in another case", "song.mp3", "OTHER", "song.mp3"},
    };
    OrvaneBrowserWindow& b = B();
    fw::Keyboard::SetAltKey(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(C("Mix")).removeRecursively();
        WriteFile(C("Mix/") + c.start, "bytes");
        WriteFile(C("Mix/other.mp3"), "other");
        // An earlier edit's extension never carries over.
        b.CellExtension = ".wav";
        b.RefreshDisplay();
        ClickFolder({"Mix"});
        const int row = FileNames().indexOf(c.start);
        ASSERT_GE(row, 0);
        b.lstOFiles_CellClick(row, 0, 5, 5);
        ASSERT_EQ(Files().CellType(row, 0), fw::Listbox::TypeEditable);
        Files().EditCell(row, 0);   // the list's own step after an Option-click on the name
        ASSERT_NE(Files().ActiveCell(), nullptr);
        Files().ActiveCell()->SetText(c.typed);
        Files().EndEdit();
        EXPECT_EQ(Files().Cell(row, 0), c.result);
        EXPECT_EQ(ReadFile(C("Mix/") + c.result), "bytes");
        EXPECT_EQ(ReadFile(C("Mix/other.mp3")), "other");
        EXPECT_EQ(Entries("Mix").size(), 2);
        EXPECT_TRUE(Entries("").contains("Mix"));
    }
    // A plain click makes the cell plain again; F2 starts the same edit.
    fw::Keyboard::SetAltKey(false);
    b.lstOFiles_CellClick(0, 0, 5, 5);
    EXPECT_EQ(Files().CellType(0, 0), fw::Listbox::TypeNormal);
    Files().SetListIndex(0);
    b.lstOFiles_RenameKey();
    ASSERT_NE(Files().ActiveCell(), nullptr);
    EXPECT_EQ(Files().ActiveCell()->Row(), 0);
    Files().EndEdit();
}

TEST_F(BrowserWindow, ContextMenus)
{
    WriteFile(C("Mix/a.mp3"), "a");
    WriteFile(C("Mix/b.mp3"), "b");
    WriteFile(C("1 ChromaPulsate/c.mp3"), "c");
    WriteFile(C("Gorlok/g.mp3"), "g");
    OrvaneBrowserWindow& b = B();
    auto items = [](const fw::MenuItem& m) {
        QStringList out;
        for (int i = 0; i < m.Count(); ++i)
            out << m.Item(i)->Text;
        return out;
    };
    {
        fw::MenuItem base;
        b.MakeVolumeListContextMenu(base);
        EXPECT_EQ(items(base), QStringList({"Expand All", "Collapse All", "-", "Get File Info"}));
    }
    struct Case { const char* what; QStringList folder; QStringList selected; bool allow; bool rename; };
    const QList<Case> cases = {
        {"empty list", {"5 Documents"}, {}, false, false},
        {"user files", {"Mix"}, {"a.mp3", "b.mp3"}, false, true},
        {"allowed factory deletions", {"Mix"}, {"a.mp3"}, true, false},
        {"factory folder", {"1 ChromaPulsate"}, {"c.mp3"}, false, false},
        {"folder named with orl inside", {"Gorlok"}, {"g.mp3"}, false, false},
        {"nothing selected", {"Mix"}, {}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        b.chkFactoryDeletions()->SetValue(c.allow);
        ClickFolder(c.folder);
        SelectFiles(c.selected);
        fw::MenuItem base;
        b.MakeLstOFilesContextMenu(base);
        EXPECT_EQ(items(base), c.rename ? QStringList({"Rename", "Get File Info"}) : QStringList({"Get File Info"}));
    }
    // Rename edits the first selected file from the top.
    b.chkFactoryDeletions()->SetValue(false);
    ClickFolder({"Mix"});
    SelectFiles({"a.mp3", "b.mp3"});
    fw::MenuItem rename(QString(), "Rename");
    b.DoLstOFilesContextAction(&rename);
    ASSERT_NE(Files().ActiveCell(), nullptr);
    EXPECT_EQ(Files().ActiveCell()->Row(), 0);
    EXPECT_EQ(b.CellExtension, ".mp3");
    Files().EndEdit();

    // Expand All opens every level; Collapse All leaves the card open with its first level.
    WriteFile(C("Mix/Deep/Deeper/z.mp3"), "z");
    b.RefreshDisplay();
    fw::MenuItem expand(QString(), "expand all");
    b.DoVolumeListContextAction(&expand);
    EXPECT_GE(TreeRow({"Mix", "Deep", "Deeper", "z.mp3"}), 0);
    for (int r = 0; r < Tree().ListCount(); ++r)
        if (Tree().RowIsFolder(r)) {
            EXPECT_TRUE(Tree().Expanded(r)) << Tree().Cell(r, 0).toStdString();
        }
    fw::MenuItem collapse(QString(), "Collapse All");
    b.DoVolumeListContextAction(&collapse);
    EXPECT_TRUE(Tree().Expanded(0));
    for (int r = 1; r < Tree().ListCount(); ++r) {
        EXPECT_EQ(Tree().RowDepth(r), 1);
        EXPECT_FALSE(Tree().Expanded(r));
    }
    b.DoVolumeListContextAction(nullptr);
}

TEST_F(BrowserWindow, GetFileInfoReportsTheFirstSelectedItem)
{
    WriteFile(C("Mix/it's a \"song\".mp3"), audiofix::WavBytes(0.2));
    WriteFile(C("Mix/b.wav"), audiofix::WavBytes(0.3));
    WriteFile(C("Mix/notes.txt"), "t");
    QStringList asked;
    fw::SetProgramRunnerForTesting([&](const QString& program, const QStringList& args) {
        asked << program + QLatin1Char('|') + args.join(QLatin1Char('|'));
        return fw::RunResult{0, QStringLiteral("report on ") + QFileInfo(args.value(args.size() - 1)).fileName()};
    });
    OrvaneBrowserWindow& b = B();
    ClickFolder({"Mix"});
    SelectFiles({"it's a \"song\".mp3"});
    fw::MenuItem info(QString(), "Get File Info");

    // Without the song information window open it opens one (a stand-in that, as the window
    // does, installs its report writer) and reports into it.
    QStringList reports;
    int opened = 0;
    cardseams::SetSongInfoOpener([&] {
        ++opened;
        cardseams::SetSongInfoWriter([&](const QString& r) { reports << r; });
    });
    b.DoLstOFilesContextAction(&info);
    ASSERT_TRUE(testsupport::BackgroundSettled());
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(fw::DialogScript::Records().isEmpty());
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0], "mediainfo|" + C("Mix/it's a \"song\".mp3"));   // one argument
    EXPECT_EQ(reports, QStringList{"report on it's a \"song\".mp3"});

    // From the tree, a folder row is no sound file: mediainfo is not asked, the window says so.
    Tree().SetListIndex(TreeRow({"Mix"}));
    b.DoVolumeListContextAction(&info);
    ASSERT_TRUE(testsupport::BackgroundSettled());
    EXPECT_EQ(asked.size(), 1);
    EXPECT_EQ(reports.last(), cardseams::NoSoundFileText());

    // Choosing a row while the window is open: audio files only.
    Files().SelectNone();
    reports.clear();
    Files().SetListIndex(FileNames().indexOf("notes.txt"));
    ASSERT_TRUE(testsupport::BackgroundSettled());
    EXPECT_TRUE(reports.isEmpty());
    Files().SetListIndex(FileNames().indexOf("b.wav"));
    ASSERT_TRUE(testsupport::BackgroundSettled());
    EXPECT_EQ(reports, QStringList{"report on b.wav"});

    // A failed report changes nothing; an empty list asks nothing.
    fw::SetProgramRunnerForTesting([](const QString&, const QStringList&) { return fw::RunResult{1, "error"}; });
    reports.clear();
    b.DoLstOFilesContextAction(&info);
    ASSERT_TRUE(testsupport::BackgroundSettled());
    EXPECT_TRUE(reports.isEmpty());
    ClickFolder({"5 Documents"});
    const int before = fw::DialogScript::Records().size();
    cardseams::SetSongInfoWriter({});
    b.DoLstOFilesContextAction(&info);
    EXPECT_EQ(fw::DialogScript::Records().size(), before);
    EXPECT_EQ(opened, 1);
    cardseams::SetSongInfoOpener({});
}

class PlayLength : public BrowserTest {
protected:
    void SetUp() override
    {
        BrowserTest::SetUp();
        // The stand-in mediainfo prints the length kept for the file's name.
        QDir().mkpath(Path("lengths"));
        fw::SetProgramPath("mediainfo", WriteScript(Path("bin/mediainfo"),
            "[ \"$1\" = '--Inform=General;%Duration%' ] || exit 3\n"
            "cat \"" + Path("lengths").toUtf8() + "/$(basename \"$2\")\" 2>/dev/null || exit 1\n"));
        browserhooks::SetSessionReader([](const QByteArray& bytes) -> std::shared_ptr<Session> {
            if (!bytes.startsWith("ORL "))
                return nullptr;
            auto s = Session::NewDetached();
            s->SetTotalTime(bytes.mid(4).toDouble());
            return s;
        });
    }
    void Song(const QString& name, const QByteArray& ms)
    {
        WriteFile(C("Mix/") + name, audiofix::WavBytes(0.2));
        if (!ms.isNull())
            WriteFile(Path("lengths/") + name, ms + "\n");
    }
    // Presses the button and waits for the run its timer starts.
    QString Run()
    {
        OrvaneBrowserWindow& b = B();
        b.bvlGetPlaylistLen_Action();
        EXPECT_TRUE(b.ProgressWheel1()->Visible());
        EXPECT_TRUE(testsupport::waitUntil([&] { return !b.ProgressWheel1()->Visible(); }, 30000));
        return b.Label1()->Text();
    }
    QStringList Durations()
    {
        QStringList out;
        for (int r = 0; r < Files().ListCount(); ++r)
            out << Files().Cell(r, 1);
        return out;
    }
};

TEST_F(PlayLength, TotalsMusicAndSessions)
{
    struct Case {
        const char* what;
        QList<QPair<QString, QByteArray>> files;   // name and mediainfo's milliseconds (or the session bytes)
        QStringList rows;
        QString total;
    };
    const QList<Case> cases = {
        {"empty folder", {}, {}, "00:00:00"},
        {"two songs of 30.6 s", {{"a.mp3", "30600"}, {"b.mp3", "30600.000"}}, {"00:30", "00:30"}, "00:01:01"},
        {"over an hour", {{"a.mp3", "3725000"}}, {"01:02:05"}, "01:02:05"},
        {"wav only", {{"a.wav", "10000"}}, {""}, "00:00:00"},
        {"a session", {{"s.ORL", "ORL 95"}}, {"01:35"}, "00:01:35"},
        // Nothing readable counts nothing and says so.
        {"a rejected session", {{"bad.orl", "garbage"}, {"a.mp3", "1000"}}, {"00:01", "?"}, "00:00:01"},
        {"a song without a length", {{"a.mp3", "N/A"}, {"b.mp3", QByteArray()}}, {"?", "?"}, "00:00:00"},
        {"a hundred hours", {{"a.mp3", "360000000"}}, {"100:00:00"}, "100:00:00"},
        // A session file past the open path's cap is not read: unreadable in its row.
        {"an oversized session", {{"big.orl", "ORL 95" + QByteArray(9 * 1024 * 1024, '\n')}, {"a.mp3", "1000"}},
         {"00:01", "?"}, "00:00:01"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(C("Mix")).removeRecursively();
        QDir(Path("lengths")).removeRecursively();
        QDir().mkpath(C("Mix"));
        for (const auto& f : c.files) {
            if (f.first.endsWith(".orl", Qt::CaseInsensitive))
                WriteFile(C("Mix/") + f.first, f.second);
            else
                Song(f.first, f.second);
        }
        ClickFolder({"Mix"});
        EXPECT_EQ(Run(), c.total);
        EXPECT_EQ(Durations(), c.rows);
        // A second run gives the same.
        EXPECT_EQ(Run(), c.total);
        EXPECT_EQ(Durations(), c.rows);
    }

    // A FIFO in a session's place is refused at once instead of waiting for a writer.
    QDir(C("Mix")).removeRecursively();
    QDir().mkpath(C("Mix"));
    Song("a.mp3", "1000");
    ASSERT_EQ(::mkfifo(QFile::encodeName(C("Mix/pipe.orl")).constData(), 0600), 0);
    ClickFolder({"Mix"});
    EXPECT_EQ(Run(), "00:00:01");
    EXPECT_EQ(Durations(), QStringList({"00:01", "?"}));

    // A song that is no sound (a streaming manifest under an MP3's name) is never measured,
    // whatever mediainfo would say of it.
    QDir(C("Mix")).removeRecursively();
    QDir().mkpath(C("Mix"));
    Song("a.mp3", "1000");
    WriteFile(C("Mix/m.mp3"), audiofix::DashManifest("http://127.0.0.1:9/seg.mp4"));
    WriteFile(Path("lengths/m.mp3"), "5000\n");
    ClickFolder({"Mix"});
    EXPECT_EQ(Run(), "00:00:01");
    EXPECT_EQ(Durations(), QStringList({"00:01", "?"}));
}

TEST_F(PlayLength, NoCardNoRunAndAutoCalculateRunsOnAFolderClick)
{
    Song("a.mp3", "2000");
    OrvaneBrowserWindow& b = B();
    ClickFolder({"Mix"});
    Globals::oVolume = fw::FolderItem();
    b.bvlGetPlaylistLen_Action();
    EXPECT_FALSE(b.ProgressWheel1()->Visible());
    EXPECT_FALSE(b.Timer1()->IsActive());
    Globals::oVolume = fw::FolderItem(card);
    b.chkAutoCalc()->SetValue(true);
    ClickFolder({"Mix"});
    EXPECT_TRUE(b.Timer1()->IsActive());
    EXPECT_TRUE(testsupport::waitUntil([&] { return b.Label1()->Text() == "00:00:02"; }, 30000));
}


// mediainfo answers only when the test lets it: each run keeps the length it finds at its start
// and the pass it was started in, leaves a mark, and waits (at most 15 s) for that pass's release.
class HeldPlayLength : public PlayLength {
protected:
    void SetUp() override
    {
        PlayLength::SetUp();
        QDir().mkpath(Path("gate"));
        fw::SetProgramPath("mediainfo", WriteScript(Path("bin/mediainfo"),
            "[ \"$1\" = '--Inform=General;%Duration%' ] || exit 3\n"
            "d='" + Path("").toUtf8() + "'\n"
            "n=$(basename \"$2\")\n"
            "pass=$(cat \"$d/gate/pass\")\n"
            "ms=$(cat \"$d/lengths/$n\") || exit 1\n"
            "touch \"$d/gate/started$pass-$n\"\n"
            "i=0\n"
            "while [ ! -e \"$d/gate/release$pass\" ]; do\n"
            "  i=$((i+1)); [ $i -gt 300 ] && { touch \"$d/gate/gaveup-$n\"; exit 1; }\n"
            "  sleep 0.05\n"
            "done\n"
            "echo \"$ms\"\n"));
    }
    void Lengths(const QByteArray& a, const QByteArray& b, const QByteArray& pass)
    {
        WriteFile(Path("lengths/a.mp3"), a + "\n");
        WriteFile(Path("lengths/b.mp3"), b + "\n");
        WriteFile(Path("gate/pass"), pass);
    }
    bool Started(const QString& pass)
    {
        return testsupport::waitUntil([&] {
            return QFile::exists(Path("gate/started" + pass + "-a.mp3")) &&
                   QFile::exists(Path("gate/started" + pass + "-b.mp3"));
        }, 40000);
    }
};

TEST_F(HeldPlayLength, TheWindowAnswersWhileSongsAreMeasuredAndALaterPassHoldsTheTotal)
{
    // Real songs: an MP3 where lame is at hand, else a WAV under the MP3's name.
    QDir().mkpath(C("Mix"));
    if (!audiofix::HaveLame() || !audiofix::MakeMp3(C("Mix/a.mp3"), 0.3))
        WriteFile(C("Mix/a.mp3"), audiofix::WavBytes(0.3));
    WriteFile(C("Mix/b.mp3"), audiofix::WavBytes(0.2));
    WriteFile(C("Mix/s.orl"), "ORL 95");
    Lengths("1000", "2000", "1");
    OrvaneBrowserWindow& b = B();

    // The folder opened with the mouse, then "Get Playlist Length" pressed.
    const int mix = TreeRow({"Mix"});
    ASSERT_GE(mix, 0);
    const QRect cell = Tree().CellRect(mix, 0);
    QTest::mouseClick(Tree().Widget(), Qt::LeftButton, {}, QPoint(cell.left() + 30, cell.center().y()));
    ASSERT_TRUE(testsupport::waitUntil([&] {
        return FileNames() == QStringList({"a.mp3", "b.mp3", "s.orl"});
    }, 10000)) << FileNames().join(",").toStdString();
    userinput::Click(b.bvlGetPlaylistLen());

    // Both songs are being measured at once, and meanwhile the window's own events run: none
    // of the runs gave up waiting, and no song length or total is shown yet.
    ASSERT_TRUE(Started("1"));
    bool fired = false;
    QTimer::singleShot(0, &b, [&] { fired = true; });
    ASSERT_TRUE(testsupport::waitUntil([&] { return fired; }, 5000));
    EXPECT_FALSE(QFile::exists(Path("gate/gaveup-a.mp3")));
    EXPECT_FALSE(QFile::exists(Path("gate/gaveup-b.mp3")));
    EXPECT_EQ(Durations(), QStringList({"", "", "01:35"}));
    EXPECT_EQ(b.Label1()->Text(), "");
    EXPECT_TRUE(b.ProgressWheel1()->Visible());

    // A second pass while the first still waits; the first's lengths, come late, are dropped.
    Lengths("3000", "4000", "2");
    userinput::Click(b.bvlGetPlaylistLen());
    ASSERT_TRUE(Started("2"));
    WriteFile(Path("gate/release1"), "");
    ASSERT_TRUE(testsupport::waitUntil([] { return fw::BackgroundWorkPending() == 2; }, 30000))
        << fw::BackgroundWorkPending();
    EXPECT_EQ(Durations(), QStringList({"", "", "01:35"}));
    EXPECT_EQ(b.Label1()->Text(), "");
    EXPECT_TRUE(b.ProgressWheel1()->Visible());

    // The second pass's lengths and only its total.
    WriteFile(Path("gate/release2"), "");
    ASSERT_TRUE(testsupport::waitUntil([&] { return !b.ProgressWheel1()->Visible(); }, 30000));
    EXPECT_EQ(Durations(), QStringList({"00:03", "00:04", "01:35"}));
    EXPECT_EQ(b.Label1()->Text(), "00:01:42");
    EXPECT_TRUE(testsupport::BackgroundSettled());
    EXPECT_EQ(b.Label1()->Text(), "00:01:42");
}

} // namespace
