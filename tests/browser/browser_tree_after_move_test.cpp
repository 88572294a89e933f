// The card browser's tree after Move Files: the folder the items went into is drawn as a
// folder, with its disclosure triangle (open as the user left it, or closed), and shows what
// it now holds when it is open. Driven with clicks on the tree, the file list and the Move
// Files button; what the tree draws is read from its painted pixels.
#include "BrowserFixture.h"

#include "support/UserInput.h"

#include <QTest>

namespace {

using namespace browsertest;

constexpr int kIndent = 16;   // a tree level, and the disclosure box, as the list draws them

class TreeAfterMove : public BrowserTest {
protected:
    static void ClickAt(fw::Listbox& list, QPoint p)
    {
        QTest::mouseClick(list.Widget(), Qt::LeftButton, {}, p);
        QCoreApplication::processEvents();
    }
    void WaitClickStep() { ASSERT_TRUE(testsupport::waitUntil([&] { return !B().Timer3()->IsActive(); })); }
    // A click on the row's name.
    void ClickTreeRow(const QString& rel)
    {
        const int row = Row(rel);
        ASSERT_GE(row, 0) << rel.toStdString();
        const QRect r = Tree().CellRect(row, 0);
        ClickAt(Tree(), QPoint(r.left() + kIndent * (Tree().RowDepth(row) + 1) + 20, r.center().y()));
        WaitClickStep();
    }
    // A click on the row's disclosure triangle.
    void ClickTriangle(const QString& rel)
    {
        const int row = Row(rel);
        ASSERT_GE(row, 0) << rel.toStdString();
        const QRect r = Tree().CellRect(row, 0);
        ClickAt(Tree(), QPoint(r.left() + kIndent * Tree().RowDepth(row) + kIndent / 2, r.center().y()));
        WaitClickStep();
    }
    // Opens a closed folder row by its triangle.
    void Open(const QString& rel)
    {
        if (!Tree().Expanded(Row(rel)))
            ClickTriangle(rel);
        ASSERT_TRUE(Tree().Expanded(Row(rel))) << rel.toStdString();
    }
    void ClickFileNamed(const QString& name)
    {
        const int row = FileNames().indexOf(name);
        ASSERT_GE(row, 0) << name.toStdString();
        const QRect r = Files().CellRect(row, 0);
        ClickAt(Files(), QPoint(r.left() + 30, r.center().y()));
    }
    // The tree row of a card entry, by its path; -1 when it is not shown.
    int Row(const QString& rel)
    {
        const QString want = QFileInfo(C(rel)).absoluteFilePath();
        for (int r = 0; r < Tree().ListCount(); ++r) {
            const fw::FolderItem f = Tree().RowItem(r);
            if (!f.IsNull() && QFileInfo(f.NativePath()).absoluteFilePath() == want)
                return r;
        }
        return -1;
    }
    // The names shown one level below a row.
    QStringList Shown(int row)
    {
        QStringList out;
        const int depth = Tree().RowDepth(row);
        for (int r = row + 1; r < Tree().ListCount() && Tree().RowDepth(r) > depth; ++r)
            if (Tree().RowDepth(r) == depth + 1)
                out << Tree().Cell(r, 0);
        return out;
    }
    // What the tree draws in a row's disclosure box: "closed" (a triangle pointing right,
    // taller than wide), "open" (pointing down, wider than tall), or "none".
    QString Triangle(int row)
    {
        VolumeBrowserList& t = Tree();
        QCoreApplication::processEvents();
        const QImage img = t.Widget()->grab().toImage();
        const QRect cell = t.CellRect(row, 0);
        const QRect box(cell.left() + kIndent * t.RowDepth(row), cell.top(), kIndent, cell.height());
        const QColor mark = t.Selected(row) && t.Widget()->hasFocus() ? QColor(255, 255, 255) : QColor(90, 90, 90);
        int left = INT_MAX, right = -1, top = INT_MAX, bottom = -1;
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x)
                if (img.pixelColor(x, y) == mark) {
                    left = std::min(left, x), right = std::max(right, x);
                    top = std::min(top, y), bottom = std::max(bottom, y);
                }
        if (right < 0)
            return QStringLiteral("none");
        return bottom - top > right - left ? QStringLiteral("closed") : QStringLiteral("open");
    }
};

} // namespace

TEST_F(TreeAfterMove, TheFolderMovedIntoIsDrawnAsAFolderWithWhatItNowHolds)
{
    WriteFile(C("A/a.mp3"), "a");
    WriteFile(C("A/a2.mp3"), "a2");
    QDir().mkpath(C("B"));
    WriteFile(C("C/c.mp3"), "c");
    QDir().mkpath(C("D/sub"));
    OrvaneBrowserWindow& b = B();
    ASSERT_TRUE(userinput::Activate(&b));

    struct Case {
        const char* what;
        std::function<void()> select;   // the user's clicks before Move Files
        QString into;
        int open;                       // the destination open before and after (1), closed
                                        // (0), or either (-1: rows above it went away, and the
                                        // tree reopens its folders by their rows)
        QStringList holds;              // what it holds after
    };
    const Case cases[] = {
        {"a file of the file list into an empty folder that is open",
         [&] {
             Open("B");
             ClickTreeRow("A");
             ClickFileNamed("a.mp3");
         },
         "B", 1, {"a.mp3"}},
        {"a file of the tree into a closed folder inside an open folder",
         [&] {
             Open("D");
             Open("A");
             ClickTreeRow("A/a2.mp3");
         },
         "D/sub", 0, {"a2.mp3"}},
        {"a folder of the tree into a closed folder",
         [&] { ClickTreeRow("A"); },
         "C", -1, {"A", "c.mp3"}},
        {"a file of the tree into the open folder that holds a file already",
         [&] {
             Open("C");
             ClickTreeRow("C/c.mp3");
         },
         "B", 1, {"a.mp3", "c.mp3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.select();
        if (c.open == 1)
            Open(c.into);
        ChooseFolder(c.into);
        ASSERT_TRUE(b.bvlMoveFiles()->Enabled());
        userinput::Click(b.bvlMoveFiles());
        ASSERT_FALSE(chooserCaptions.isEmpty());
        EXPECT_EQ(Entries(c.into), c.holds);

        const int row = Row(c.into);
        ASSERT_GE(row, 0);
        EXPECT_TRUE(Tree().RowIsFolder(row));
        const bool open = Tree().Expanded(row);
        if (c.open >= 0) {
            EXPECT_EQ(open, c.open == 1);
        }
        EXPECT_EQ(Triangle(row), open ? QStringLiteral("open") : QStringLiteral("closed"));
        EXPECT_EQ(Shown(row), open ? c.holds : QStringList());
        // Every folder row of the tree is drawn with its triangle, every file row without.
        for (int r = 0; r < Tree().ListCount(); ++r) {
            const fw::FolderItem f = Tree().RowItem(r);
            const bool folder = !f.IsNull() && QFileInfo(f.NativePath()).isDir();
            EXPECT_EQ(Tree().RowIsFolder(r), folder) << Tree().Cell(r, 0).toStdString();
            EXPECT_EQ(Triangle(r) != QStringLiteral("none"), folder) << Tree().Cell(r, 0).toStdString();
        }
        // Opened now, a closed destination shows what it holds, with its triangle turned.
        if (!open) {
            ClickTriangle(c.into);
            const int again = Row(c.into);
            EXPECT_TRUE(Tree().Expanded(again));
            EXPECT_EQ(Triangle(again), QStringLiteral("open"));
            EXPECT_EQ(Shown(again), c.holds);
        }
    }
}
