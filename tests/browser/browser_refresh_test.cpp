// A copy that ends while the browser is in use: the file list it reads again keeps what the
// user made of it (the dragged order, the measured lengths, the selections of both lists), and
// a question that is up meanwhile acts on the files it named, not on whatever its rows hold
// by then. Driven through the browser's own buttons and lists with mouse events.
#include "BrowserFixture.h"
#include "support/AudioFixtures.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

namespace {

using namespace browsertest;

class BrowserRefresh : public BrowserTest {
protected:
    void SetUp() override
    {
        BrowserTest::SetUp();
        // A copy that takes a moment, so that it ends while the browser asks something.
        fw::SetProgramPath(QStringLiteral("rsync"),
                           WriteScript(Path(QStringLiteral("bin/rsync")), "sleep 0.5\nexec rsync \"$@\"\n"));
        // Song lengths by name, in milliseconds, as mediainfo tells them.
        fw::SetProgramPath(QStringLiteral("mediainfo"),
                           WriteScript(Path(QStringLiteral("bin/mediainfo")),
                                       "case \"$2\" in\n"
                                       "  */a.mp3) echo 61000 ;;\n  */b.mp3) echo 125000 ;;\n  *) echo 30000 ;;\n"
                                       "esac\n"));
    }
    static void Click(fw::Control* c, Qt::KeyboardModifiers mods = {}, QPoint at = {})
    {
        QWidget* w = c->Widget();
        QTest::mouseClick(w, Qt::LeftButton, mods, at.isNull() ? w->rect().center() : at);
    }
    // A click on a row of a list, at its first cell.
    static void ClickRow(fw::Listbox& list, int row, Qt::KeyboardModifiers mods = {})
    {
        const QRect r = list.CellRect(row, 0);
        QTest::mouseClick(list.Widget(), Qt::LeftButton, mods, QPoint(r.left() + 30, r.center().y()));
    }
    // Drags the file list's row to the top, as the user does with the mouse.
    void DragToTop(int row)
    {
        fw::Listbox& list = Files();
        QWidget* wid = list.Widget();
        const QRect r = list.CellRect(row, 0);
        const QPoint from(r.left() + 30, r.center().y());
        const QPoint to(from.x(), list.HeaderHeight() + 1);
        QTest::mousePress(wid, Qt::LeftButton, {}, from);
        for (int step = 1; step <= 4; ++step) {
            const QPoint p = from + (to - from) * step / 4;
            QMouseEvent move(QEvent::MouseMove, QPointF(p), wid->mapToGlobal(QPointF(p)), Qt::NoButton,
                             Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(wid, &move);
        }
        QTest::mouseRelease(wid, Qt::LeftButton, {}, to);
    }
    int FileRow(const QString& name)
    {
        for (int r = 0; r < Files().ListCount(); ++r)
            if (Files().Cell(r, 0) == name)
                return r;
        return -1;
    }
    QStringList SelectedFileNames()
    {
        QStringList out;
        for (int r : Files().SelectedRows())
            out << Files().Cell(r, 0);
        return out;
    }
    // Starts a copy of the home file into the card folder with Add Files.
    void AddFile(const QString& homeFile, const QString& folder)
    {
        ChooseFolder(folder);
        fw::DialogScript::PushPaths({Path(QStringLiteral("home/") + homeFile)});
        Click(B().bvlAddFiles());
    }
};

TEST_F(BrowserRefresh, AFinishedCopyKeepsTheListsOrderLengthsAndSelections)
{
    // Sound files (mediainfo is handed nothing else), each of its own length so no two are alike.
    double seconds = 0.1;
    for (const char* n : {"a.mp3", "b.mp3", "c.mp3"})
        WriteFile(C("Mix/") + n, audiofix::WavBytes(seconds += 0.1));
    WriteFile(Path("home/new.mp3"), audiofix::WavBytes(0.5));
    OrvaneBrowserWindow& b = B();

    // The folder shown, and in the tree two of its songs selected: a.mp3, then b.mp3 with Ctrl.
    ClickFolder({"Mix"});
    ASSERT_EQ(FileNames(), QStringList({"a.mp3", "b.mp3", "c.mp3"}));
    const int aRow = TreeRow({"Mix", "a.mp3"});
    const int bRow = TreeRow({"Mix", "b.mp3"});
    ASSERT_GE(aRow, 0);
    ASSERT_GE(bRow, 0);
    ClickRow(Tree(), aRow);
    ASSERT_TRUE(testsupport::waitUntil([&] { return Tree().SelectionType() == 1; }));
    ClickRow(Tree(), bRow, Qt::ControlModifier);
    QCoreApplication::processEvents();
    ASSERT_EQ(Tree().SelectedRows(), QList<int>({aRow, bRow}));

    // The list's own order: c.mp3 dragged to the top; then the lengths measured.
    DragToTop(FileRow("c.mp3"));
    ASSERT_EQ(FileNames(), QStringList({"c.mp3", "a.mp3", "b.mp3"}));
    Click(b.bvlGetPlaylistLen());
    ASSERT_TRUE(testsupport::waitUntil([&] { return !b.Label1()->Text().isEmpty(); }, 10000));
    QStringList lengths;
    for (int r = 0; r < Files().ListCount(); ++r)
        lengths << Files().Cell(r, 1);
    ASSERT_EQ(lengths, QStringList({"00:30", "01:01", "02:05"}));
    // Two rows of the list selected with the mouse.
    ClickRow(Files(), FileRow("c.mp3"));
    ClickRow(Files(), FileRow("a.mp3"), Qt::ControlModifier);
    ASSERT_EQ(SelectedFileNames(), QStringList({"c.mp3", "a.mp3"}));

    AddFile("new.mp3", "Mix");
    ASSERT_TRUE(WaitJobsEnded());
    ASSERT_TRUE(testsupport::waitUntil([&] { return FileNames().contains("new.mp3"); }, 30000))
        << FileNames().join(",").toStdString();

    EXPECT_EQ(FileNames(), QStringList({"c.mp3", "a.mp3", "b.mp3", "new.mp3"}));
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(Files().Cell(r, 1), lengths[r]) << r;
        EXPECT_TRUE(Files().CellTag(r, 1).isValid()) << r;
    }
    EXPECT_EQ(SelectedFileNames(), QStringList({"c.mp3", "a.mp3"}));
    QStringList treeSelected;
    for (int r : Tree().SelectedRows())
        treeSelected << Tree().Cell(r, 0);
    EXPECT_EQ(treeSelected, QStringList({"a.mp3", "b.mp3"}));

    // A list still in name order takes a new file in its place.
    WriteFile(Path("home/0 first.mp3"), audiofix::WavBytes(0.6));
    ClickFolder({"Mix"});
    ASSERT_EQ(FileNames(), QStringList({"a.mp3", "b.mp3", "c.mp3", "new.mp3"}));
    AddFile("0 first.mp3", "Mix");
    ASSERT_TRUE(WaitJobsEnded());
    ASSERT_TRUE(testsupport::waitUntil([&] { return FileNames().contains("0 first.mp3"); }, 30000));
    EXPECT_EQ(FileNames(), QStringList({"0 first.mp3", "a.mp3", "b.mp3", "c.mp3", "new.mp3"}));
}

TEST_F(BrowserRefresh, RemoveFileNumbersDeletesTheCopiesItNamedWhenACopyEndsDuringItsQuestion)
{
    // The file copied in meanwhile lands before both songs, or between the song and its copy,
    // where the copy's row was when the question was asked.
    for (const char* added : {"00 new.mp3", "01 T.mp3"}) {
        SCOPED_TRACE(added);
        const QString name = QString::fromLatin1(added);
        QDir(C("Mix")).removeRecursively();
        WriteFile(C("Mix/01 Same.mp3"), "one song");
        WriteFile(C("Mix/02 Same.mp3"), "one song");
        WriteFile(C("Mix/b.mp3"), "b");
        WriteFile(Path("home/") + name, "new");
        OrvaneBrowserWindow& b = B();
        ClickFolder({"Mix"});
        ASSERT_EQ(FileNames(), QStringList({"01 Same.mp3", "02 Same.mp3", "b.mp3"}));

        // A copy into the folder is under way; it ends while the question is up, and the list
        // is read again before the answer.
        fw::DialogScript::ClearRecords();
        AddFile(name, "Mix");
        ASSERT_FALSE(Globals::t.isEmpty());
        fw::DialogScript::PushMsgBoxAnswer([&] {
            EXPECT_TRUE(WaitJobsEnded());
            EXPECT_TRUE(testsupport::waitUntil([&] { return FileNames().contains(name); }, 30000));
            return int(fw::MR_Yes);
        });
        Click(b.bvlRemoveFileNums());
        ASSERT_FALSE(fw::DialogScript::Records().isEmpty());
        EXPECT_TRUE(fw::DialogScript::Records().last().text.startsWith("Delete these exact copies"));
        EXPECT_TRUE(fw::DialogScript::Records().last().text.contains("02 Same.mp3"));

        // The copy named in the question went; the file just copied and the other songs stayed.
        EXPECT_EQ(Entries("Mix"), QStringList({name, "Same.mp3", "b.mp3"}));
        EXPECT_EQ(ReadFile(C("Mix/") + name), "new");
        EXPECT_EQ(ReadFile(C("Mix/Same.mp3")), "one song");
    }
}

TEST_F(BrowserRefresh, DeleteFilesDeletesTheFilesSelectedWhenItWasPressed)
{
    for (const char* n : {"b.mp3", "c.mp3", "d.mp3"})
        WriteFile(C("Mix/") + n, n);
    WriteFile(Path("home/a.mp3"), "new");
    OrvaneBrowserWindow& b = B();
    ClickFolder({"Mix"});
    // The tree holds three songs of the folder; two of them selected.
    const int bRow = TreeRow({"Mix", "b.mp3"});
    const int cRow = TreeRow({"Mix", "c.mp3"});
    ClickRow(Tree(), bRow);
    ASSERT_TRUE(testsupport::waitUntil([&] { return Tree().SelectionType() == 1; }));
    ClickRow(Tree(), cRow, Qt::ControlModifier);
    QCoreApplication::processEvents();
    b.VolumeBrowserList1_GotFocus();
    AddFile("a.mp3", "Mix");
    fw::DialogScript::PushMsgBoxAnswer([&] {
        EXPECT_TRUE(WaitJobsEnded());
        EXPECT_TRUE(testsupport::waitUntil([&] { return FileNames().contains("a.mp3"); }, 30000));
        return int(fw::MR_Yes);
    });
    Click(b.bvlDeleteFiles());
    EXPECT_EQ(Entries("Mix"), QStringList({"a.mp3", "d.mp3"}));
}

} // namespace
