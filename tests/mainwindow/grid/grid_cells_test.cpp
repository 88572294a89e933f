// Edit Cells mode: the rule that holds a typed cell text within its column's limits, the
// filter of the keys typed into a cell, and typing through the real grid's cell editor.
#include "mainwindow/GraphGridFixture.h"
#include "mainwindow/grid/GridRules.h"
#include "support/TestSupport.h"
#include "support/UserInput.h"
#include "framework_core/Clipboard.h"

#include <QLineEdit>
#include <QTimer>
#include <QtTest/QTest>

namespace {

TEST(GridCellRule, TextsAreHeldWithinTheirColumnsLimits)
{
    struct Case {
        int row, column;
        const char* typed;
        const char* shown;
        double stored;
    };
    const Case cases[] = {
        {1, 2, "700", "600", 600},
        {1, 3, "65", "65", 65},          // limits are inclusive
        {1, 3, "65.5", "65", 65},
        {1, 4, "-3", "0", 0},
        {1, 7, "-3", "0", 0},
        {1, 2, "700a", "600", 600},      // the maximum is tested before the number as a whole
        {1, 2, "a7", "0", 0},
        {1, 9, "", "0", 0},
        {0, 2, "5", "0", 0},             // the first segment's time stays 0
        {0, 2, "700", "0", 0},
        {0, 2, "0.00", "0.00", 0},
        {1, 3, "10.125", "10.125", 10.125},
        {1, 3, "12.", "12.", 12},        // a number being typed
        {1, 3, ".", ".", 0},
        {1, 8, "656", "655", 655},
        {1, 11, "101", "100", 100},
        {1, 5, "4!", "0", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("row %1 column %2 \"%3\"").arg(c.row).arg(c.column).arg(QLatin1String(c.typed)).toStdString());
        const auto held = gridrules::HoldCellText(c.row, c.column, QString::fromLatin1(c.typed));
        ASSERT_TRUE(held.has_value());
        EXPECT_EQ(held->text, QString::fromLatin1(c.shown));
        EXPECT_DOUBLE_EQ(held->value, c.stored);
        EXPECT_EQ(held->replaced, QLatin1String(c.typed) != QLatin1String(c.shown));
    }
    // Lock and Seg # write no segment.
    EXPECT_FALSE(gridrules::HoldCellText(1, 0, QStringLiteral("5")).has_value());
    EXPECT_FALSE(gridrules::HoldCellText(1, 1, QStringLiteral("5")).has_value());
    EXPECT_FALSE(gridrules::HoldCellText(1, 12, QStringLiteral("5")).has_value());
}

TEST(GridCellRule, KeysThatReachACell)
{
    struct Case {
        int row, column;
        QString key;
        bool swallowed;
    };
    const Case cases[] = {
        {1, 3, QStringLiteral("7"), false},
        {1, 3, QStringLiteral("."), false},
        {1, 3, QString(QChar(8)), false},
        {1, 3, QString(QChar(127)), false},
        {1, 3, QString(QChar(28)), false},
        {1, 3, QString(QChar(31)), false},
        {1, 3, QStringLiteral("!"), true},
        {1, 3, QStringLiteral("a"), true},
        {1, 3, QStringLiteral("-"), true},
        {1, 3, QStringLiteral(","), true},
        {1, 3, QStringLiteral(" "), true},
        {1, 3, QString(QChar(9)), true},
        {1, 3, QString(QChar(13)), true},
        {1, 1, QStringLiteral("7"), false},   // other rows' "Seg #" cells filter like any cell
        {0, 1, QStringLiteral("7"), true},    // the first row's "Seg #" takes no key
        {0, 1, QString(QChar(8)), true},
        {0, 2, QStringLiteral("7"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("row %1 column %2 key %3").arg(c.row).arg(c.column).arg(c.key.at(0).unicode()).toStdString());
        EXPECT_EQ(gridrules::SwallowCellKey(c.row, c.column, c.key), c.swallowed);
    }
}

class GridCells : public GraphGridTest {
protected:
    void SetUp() override
    {
        GraphGridTest::SetUp();
        w().SetTitle(QStringLiteral("Untitled"));
    }
    void Rebuild()
    {
        w().GridAddSessRows();
        w().GridViewFill();
    }
    // Types into cell (row, column) through the grid's own cell editor, key by key.
    void Type(int row, int column, const QString& keys)
    {
        fw::Listbox* grid = w().lstParams();
        grid->EditCell(row, column);
        fw::ListboxCellEditor* editor = grid->ActiveCell();
        ASSERT_NE(editor, nullptr);
        QTest::keyClicks(editor->Edit(), keys);
    }
    QString Cell(int row, int column) const { return sWindow->lstParams()->Cell(row, column); }
};

TEST_F(GridCells, TypedTimeIsHeldAndWrittenAtEachKey)
{
    auto s = UseSession(Times({0, 30, 45}));
    Rebuild();
    const QSize size(w().lstParams()->Width(), w().lstParams()->Height());
    w().chkEdit()->SetValue(true);
    Type(1, 2, QStringLiteral("7"));
    EXPECT_EQ(s->segs[1]->SegmentTime(), 7);
    EXPECT_EQ(s->TotalTime(), 52);
    Type(1, 2, QStringLiteral("700"));
    EXPECT_EQ(Cell(1, 2), QStringLiteral("600"));
    EXPECT_EQ(w().lstParams()->ActiveCell()->Text(), QStringLiteral("600"));
    EXPECT_EQ(s->segs[1]->SegmentTime(), 600);
    EXPECT_EQ(s->TotalTime(), 645);
    EXPECT_EQ(w().txtPos(0)->Text(), QStringLiteral("00:10:45.0"));
    EXPECT_EQ(w().Title(), QStringLiteral("Untitled*"));
    EXPECT_FALSE(s->isDefault);
    // The value rows follow, the other segments stay.
    EXPECT_EQ(s->SessVals.at(1).at(0), QStringLiteral("600"));
    EXPECT_EQ(s->segs[2]->SegmentTime(), 45);
    // Editing does not move or size the grid.
    EXPECT_EQ(QSize(w().lstParams()->Width(), w().lstParams()->Height()), size);
}

TEST_F(GridCells, FractionsCanBeTypedAndOtherKeysAreFiltered)
{
    auto s = UseSession(Times({0, 30, 45}));
    Rebuild();
    w().chkEdit()->SetValue(true);
    Type(2, 3, QStringLiteral("0.5"));
    EXPECT_EQ(Cell(2, 3), QStringLiteral("0.5"));
    EXPECT_DOUBLE_EQ(s->segs[2]->Frequency(), 0.5);
    // Letters, signs and "!" never reach the cell.
    Type(2, 4, QStringLiteral("-8a!0"));
    EXPECT_EQ(Cell(2, 4), QStringLiteral("80"));
    EXPECT_DOUBLE_EQ(s->segs[2]->Brightness(), 80);
    // The lowest, average and highest frequency follow at once.
    EXPECT_TRUE(w().lblLoFreq()->Text().startsWith(QStringLiteral(".50"))) << w().lblLoFreq()->Text().toStdString();
}

TEST_F(GridCells, SegNumberEditsAndRowsPastTheSegmentsChangeNothing)
{
    auto s = UseSession(Times({0, 30, 45}));
    Rebuild();
    w().lstParams()->AddRow(QString());   // a row that names no segment
    Globals::Changed = false;
    w().chkEdit()->SetValue(true);
    Type(1, 1, QStringLiteral("7"));
    Type(3, 3, QStringLiteral("5"));
    EXPECT_FALSE(Globals::Changed);
    EXPECT_EQ(w().Title(), QStringLiteral("Untitled"));
    EXPECT_EQ(s->TotalTime(), 75);
    for (const SegmentPtr& seg : s->segs)
        EXPECT_EQ(seg->Frequency(), 10);
}

TEST_F(GridCells, AClickOnACellWhileAnotherIsOpenOpensTheOneClicked)
{
    auto s = UseSession(Times({0, 30, 45, 20}));
    Rebuild();
    // The Grid page from its tab button, Edit Cells from its box, as a user shows them.
    fw::Listbox* grid = w().lstParams();
    ASSERT_TRUE(userinput::Activate(grid->Widget()));
    userinput::Click(w().bvlGrid());
    ASSERT_EQ(w().TabPanel1()->Value(), 3);
    QApplication::processEvents();
    userinput::Click(w().cnvChkEdit());
    ASSERT_TRUE(w().chkEdit()->Value());
    auto clickCell = [&](int row, int column) {
        QTest::mouseClick(grid->Widget(), Qt::LeftButton, {}, grid->CellRect(row, column).center());
        // Whatever the click queued or timed (the selection's capture) has run, as before a
        // user types.
        QApplication::processEvents();
        ASSERT_TRUE(testsupport::waitUntil([&] { return w().lstSelTimer()->Mode() == fw::Timer::ModeOff; }));
    };
    // Frequency of segment 2, then of segment 3, then the brightness of segment 4, each
    // clicked while the one before is still open; what is typed lands in the cell clicked.
    const struct { int row, column; const char* typed; } edits[] = {{1, 3, "33"}, {2, 3, "44"}, {3, 4, "55"}};
    for (const auto& e : edits) {
        SCOPED_TRACE(e.typed);
        clickCell(e.row, e.column);
        fw::ListboxCellEditor* editor = grid->ActiveCell();
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->Row(), e.row);
        EXPECT_EQ(editor->Column(), e.column);
        EXPECT_TRUE(editor->Edit()->hasFocus());
        QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(e.typed));
        QApplication::processEvents();
    }
    EXPECT_EQ(s->segs[1]->Frequency(), 33);
    EXPECT_EQ(s->segs[2]->Frequency(), 44);
    EXPECT_EQ(s->segs[3]->Brightness(), 55);
    EXPECT_EQ(s->segs[0]->Frequency(), 10);
    EXPECT_EQ(s->segs[3]->Frequency(), 10);
    grid->EndEdit();
    w().chkEdit()->SetValue(false);
}

// A paste into a cell being edited puts the clipboard's first line in whole, past the cell's
// key filter, from the cell's own contextual menu (the framework's, not the editor's) as from
// the keyboard: the column's rule then holds it as it holds a typed text.
TEST_F(GridCells, APasteIntoACellIsHeldByItsColumnsRule)
{
    struct Case {
        const char* road;   // "menu": right-click > Paste; "keys": Shift+Insert; "ctrl": Ctrl+V
        int row, column;
        const char* clip;
        const char* shown;
        double frequency;   // segment 2's frequency afterwards
        bool changed;
    };
    const Case cases[] = {
        {"menu", 1, 3, "The E", "0", 0, true},        // no number: the column gives 0
        {"menu", 1, 3, "42.5", "42.5", 42.5, true},
        {"menu", 1, 3, "70\nabc", "65", 65, true},    // the first line, held to the column's limit
        {"menu", 0, 1, "7", "1", 10, false},          // "Seg #" shows the segment's number
        {"keys", 1, 3, "-5", "0", 0, true},           // below 0
        {"ctrl", 1, 3, "1e3", "65", 65, true},        // 1000, above the limit
    };
    fw::Listbox* grid = w().lstParams();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.road) + " \"" + c.clip + "\"");
        auto s = UseSession(Times({0, 30, 45}));
        Rebuild();
        Globals::Changed = false;   // before the title: a changed session keeps its mark
        w().SetTitle(QStringLiteral("Untitled"));
        ASSERT_TRUE(userinput::Activate(grid->Widget()));
        userinput::Click(w().bvlGrid());
        QApplication::processEvents();
        if (!w().chkEdit()->Value())
            userinput::Click(w().cnvChkEdit());
        ASSERT_TRUE(w().chkEdit()->Value());
        QTest::mouseClick(grid->Widget(), Qt::LeftButton, {}, grid->CellRect(c.row, c.column).center());
        QApplication::processEvents();
        ASSERT_TRUE(testsupport::waitUntil([&] { return w().lstSelTimer()->Mode() == fw::Timer::ModeOff; }));
        fw::ListboxCellEditor* editor = grid->ActiveCell();
        ASSERT_NE(editor, nullptr);
        ASSERT_EQ(editor->Row(), c.row);
        ASSERT_EQ(editor->Column(), c.column);
        fw::Clipboard::SetText(QString::fromLatin1(c.clip));
        if (QLatin1String(c.road) == QLatin1String("menu")) {
            // A menu the framework does not script would wait for a choice: close it.
            QTimer::singleShot(500, [] {
                if (QWidget* popup = QApplication::activePopupWidget())
                    popup->close();
            });
            ASSERT_TRUE(userinput::ChooseInContextMenu(editor->Edit(), QStringLiteral("EditPaste")));
        } else if (QLatin1String(c.road) == QLatin1String("keys")) {
            QTest::keyClick(editor->Edit(), Qt::Key_Insert, Qt::ShiftModifier);
        } else {
            QTest::keyClick(editor->Edit(), Qt::Key_V, Qt::ControlModifier);
        }
        QApplication::processEvents();
        EXPECT_EQ(Cell(c.row, c.column), QString::fromLatin1(c.shown));
        EXPECT_DOUBLE_EQ(s->segs[1]->Frequency(), c.frequency);
        EXPECT_EQ(Globals::Changed, c.changed);
        EXPECT_EQ(w().Title().endsWith(QLatin1Char('*')), c.changed);
        grid->EndEdit();
    }
    w().chkEdit()->SetValue(false);
}

} // namespace
