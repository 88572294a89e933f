// The card browser's Delete Folder, Delete Files and Move Files are offered only where their
// command would act: not on the card itself (as Collapse All leaves it selected), not with
// nothing selected (after a deletion). Driven with mouse clicks on the browser's lists and
// buttons and its tree's context menu.
#include "BrowserFixture.h"

#include "support/UserInput.h"

#include <QTest>

namespace {

using namespace browsertest;

class BrowserEnabling : public BrowserTest {
protected:
    static void ClickRow(fw::Listbox& list, int row)
    {
        const QRect r = list.CellRect(row, 0);
        QTest::mouseClick(list.Widget(), Qt::LeftButton, {}, QPoint(r.left() + 30, r.center().y()));
    }
    // A click on the tree row, and its folder-click step run.
    void ClickTreeRow(int row)
    {
        ASSERT_GE(row, 0);
        ClickRow(Tree(), row);
        ASSERT_TRUE(testsupport::waitUntil([&] { return !B().Timer3()->IsActive(); }));
        QCoreApplication::processEvents();
    }
    // Delete Folder, Delete Files, Move Files: which are enabled.
    QList<bool> Offered()
    {
        OrvaneBrowserWindow& b = B();
        return {b.bvlDeleteFolder()->Enabled(), b.bvlDeleteFiles()->Enabled(), b.bvlMoveFiles()->Enabled()};
    }
};

TEST_F(BrowserEnabling, DeleteAndMoveAreOfferedOnlyWhereTheyCanAct)
{
    WriteFile(C("Mix/a.mp3"), "a");
    WriteFile(C("Mix/b.mp3"), "b");
    QDir().mkpath(C("Mix/Sub"));
    WriteFile(C("Old/x.mp3"), "x");
    OrvaneBrowserWindow& b = B();
    ASSERT_TRUE(userinput::Activate(&b));
    const QList<bool> none{false, false, false};

    // The commands act on the list that last took the focus from the user: the file list
    // clicked, then the tree.
    QTest::mouseClick(Files().Widget(), Qt::LeftButton, {}, Files().Widget()->rect().center());
    ASSERT_EQ(b.FocusedList, &Files());
    EXPECT_EQ(Offered(), none);

    // A folder deeper in the tree: it can be deleted and moved (a folder is no file to delete).
    const int sub = TreeRow({"Mix", "Sub"});
    ClickTreeRow(sub);
    ASSERT_EQ(Tree().SelectedRows(), QList<int>{sub});
    ASSERT_EQ(b.FocusedList, &Tree());
    EXPECT_EQ(Offered(), (QList<bool>{true, false, true}));

    // Collapse All from the tree's context menu leaves the card itself selected: nothing to
    // delete or move there, and Delete Folder asks nothing.
    ASSERT_TRUE(userinput::ChooseInContextMenu(Tree().Widget(), QStringLiteral("Collapse All")));
    QCoreApplication::processEvents();
    ASSERT_EQ(Tree().SelectedRows(), QList<int>{0});
    EXPECT_EQ(Offered(), none);
    fw::DialogScript::ClearRecords();
    userinput::Click(b.bvlDeleteFolder());
    EXPECT_TRUE(fw::DialogScript::Records().isEmpty()) << fw::DialogScript::LastText().toStdString();

    // A folder deleted: nothing is selected afterwards, and nothing is offered.
    ClickTreeRow(TreeRow({"Old"}));
    ASSERT_TRUE(b.bvlDeleteFolder()->Enabled());
    fw::DialogScript::PushMsgBoxResult(fw::MR_Yes);
    userinput::Click(b.bvlDeleteFolder());
    EXPECT_FALSE(QFileInfo::exists(C("Old")));
    EXPECT_TRUE(Tree().SelectedRows().isEmpty());
    EXPECT_EQ(Offered(), none);

    // A file of the file list deleted: Delete Files and Move Files have nothing left to act on;
    // Delete Folder still has the folder shown.
    ClickTreeRow(TreeRow({"Mix"}));
    ASSERT_EQ(FileNames(), QStringList({"a.mp3", "b.mp3"}));
    ClickRow(Files(), 0);
    QCoreApplication::processEvents();
    ASSERT_EQ(Files().SelectedRows(), QList<int>{0});
    EXPECT_EQ(Offered(), (QList<bool>{true, true, true}));
    fw::DialogScript::PushMsgBoxResult(fw::MR_Yes);
    userinput::Click(b.bvlDeleteFiles());
    EXPECT_FALSE(QFileInfo::exists(C("Mix/a.mp3")));
    EXPECT_EQ(FileNames(), QStringList{"b.mp3"});
    EXPECT_TRUE(Files().SelectedRows().isEmpty());
    EXPECT_EQ(Offered(), (QList<bool>{true, false, false}));
    // The remaining file clicked: offered again.
    ClickRow(Files(), 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(Offered(), (QList<bool>{true, true, true}));
}

} // namespace
