// Listbox: columns and widths, initial value and headings, cells and tags, selection and its
// Change event, editing with CellTextChange / CellKeyDown / CellAction, check-box cells,
// folder rows, sorting, drag reordering, paint events and hit tests.
#include "framework_core/EventGuard.h"
#include "framework_base/Exceptions.h"
#include "framework_ui/Graphics.h"
#include "framework_ui/Listbox.h"
#include "framework_ui/Window.h"
#include "support/PropertyRecords.h"

#include <QLineEdit>
#include <QMimeData>
#include <QUrl>
#include <QTest>
#include <gtest/gtest.h>

using namespace fw;

namespace {


// Gives each test a shown window with a list of three columns, a heading and rows 20 pixels high.
// The handlers write into one common list of texts, so the order of different events can be
// checked as well; tests clear it before the step they look at.
struct ListFixture : ::testing::Test {
    Window w;
    // Comes from w.Add and is not deleted by the fixture; it is used only while the window lives.
    Listbox* lb = nullptr;
    QStringList events;
    void SetUp() override
    {
        lb = w.Add<Listbox>(rec({{"Name", "lst"}, {"Left", 0}, {"Top", 0}, {"Width", 400},
                                 {"Height", 200}, {"ColumnCount", 3}, {"HasHeading", true},
                                 {"DefaultRowHeight", 20}}));
        lb->OnChange = [this] { events << QStringLiteral("Change %1").arg(lb->ListIndex()); };
        lb->OnCellAction = [this](int r, int c) { events << QStringLiteral("CellAction %1,%2").arg(r).arg(c); };
        // Logs the cell's content and not a passed text, so the expected lines also prove that the
        // cell is already updated when the event is raised.
        lb->OnCellTextChange = [this](int r, int c) {
            events << QStringLiteral("CellTextChange %1,%2 %3").arg(r).arg(c).arg(lb->Cell(r, c));
        };
        w.Show();
    }
    void TearDown() override { w.Close(); }
    // The middle of a cell, in the list's coordinates.
    QPoint at(int row, int col) const { return lb->CellRect(row, col).center(); }
    // Hits the centre of the cell as it is laid out at that moment. With several rows allowed,
    // Shift extends the selection and Control toggles one row.
    void click(int row, int col, Qt::KeyboardModifiers m = {})
    {
        QTest::mouseClick(lb->Widget(), Qt::LeftButton, m, at(row, col));
    }
    // fill(2) adds the rows "r0", "0" and "r1", "1". The third column gets no text and reads as
    // empty.
    void fill(int n)
    {
        for (int i = 0; i < n; ++i)
            lb->AddRow(QStringList{QStringLiteral("r%1").arg(i), QString::number(i)});
    }
};

} // namespace

TEST(GfxListboxWidths, ColumnWidthTextsLayOutAsTheFrameworkDoes)
{
    struct Case { int columns; QString widths; int total; QList<int> expected; };
    // Pixels and percentages are taken first and the rest is shared out. In the first row
    // 0+50+60+70 leaves 820 for eight columns, two of which have no entry at all: 102 each, and
    // the last takes the remaining 4 to make 106. In "50,*,2*" the 300 left over split one to two.
    const std::vector<Case> cases = {
        {12, "0,5%,6%,,,,,,,7%", 1000, {0, 50, 60, 102, 102, 102, 102, 102, 102, 70, 102, 106}},
        {12, "5%,5%,6%", 1000, {50, 50, 60, 93, 93, 93, 93, 93, 93, 93, 93, 96}},
        {2, "70%", 360, {252, 108}},
        {3, "55%,30%,15%", 200, {110, 60, 30}},
        {3, "", 300, {100, 100, 100}},
        {3, "50,*,2*", 350, {50, 100, 200}},
        {2, "300,300", 400, {300, 300}},     // fixed widths may run past the edge
    };
    for (const auto& c : cases) {
        Window w;
        auto* lb = w.Add<Listbox>(rec({{"Width", c.total}, {"Height", 100},
                                       {"ColumnCount", c.columns}, {"ColumnWidths", c.widths}}));
        QList<int> got;
        for (int i = 0; i < c.columns; ++i)
            got << lb->ColumnWidth(i);
        EXPECT_EQ(got, c.expected) << c.widths.toStdString();
    }
}

TEST_F(ListFixture, InitialValueHeadingsCellsTagsAndBounds)
{
    // Tabs part the cells, and both kinds of line break part the rows. The first line becomes the
    // heading because the fixture's list has one.
    lb->SetInitialValue("Name\tSize\tDate\na\t1\tx\r\nb\t2");
    EXPECT_EQ(lb->Heading(0), "Name");
    // Column -1 stands for the whole line, its cells joined by tabs; Cell follows the same rule
    // below.
    EXPECT_EQ(lb->Heading(-1), "Name\tSize\tDate");
    ASSERT_EQ(lb->ListCount(), 2);
    EXPECT_EQ(lb->Cell(1, 1), "2");
    // The second row was given two cells only; the missing third reads as an empty text, not as an
    // error.
    EXPECT_EQ(lb->Cell(1, 2), "");
    EXPECT_EQ(lb->Cell(0, -1), "a\t1\tx");
    EXPECT_EQ(lb->LastIndex(), 1);
    lb->SetCellTag(0, 1, 1.5);
    lb->SetRowTag(1, "tag");
    lb->SetCellCheck(1, 0, true);
    EXPECT_DOUBLE_EQ(lb->CellTag(0, 1).toDouble(), 1.5);
    EXPECT_EQ(lb->RowTag(1).toString(), "tag");
    EXPECT_TRUE(lb->CellCheck(1, 0));
    EXPECT_FALSE(lb->CellCheck(0, 0));
    lb->SetColumnType(0, Listbox::TypeCheckbox);
    // The cell's own type goes before the column's. CellType reports only what was set on the
    // cell, 0 if nothing, while EffectiveCellType falls back to the column and then to normal.
    lb->SetCellType(1, 0, Listbox::TypeEditable);
    EXPECT_EQ(lb->CellType(0, 0), 0);
    EXPECT_EQ(lb->EffectiveCellType(0, 0), Listbox::TypeCheckbox);
    EXPECT_EQ(lb->EffectiveCellType(1, 0), Listbox::TypeEditable);
    EXPECT_EQ(lb->EffectiveCellType(0, 1), Listbox::TypeNormal);
    // With two rows the valid indexes are 0 and 1; anything else raises, for reading and writing
    // alike.
    EXPECT_THROW(lb->Cell(2, 0), OutOfBoundsException);
    EXPECT_THROW(lb->SetCell(-1, 0, "x"), OutOfBoundsException);
    EXPECT_THROW(lb->Selected(5), OutOfBoundsException);
    EXPECT_THROW(lb->SetListIndex(2), OutOfBoundsException);
    // Code writes raise nothing but selection changes.
    EXPECT_TRUE(events.isEmpty());
    lb->InsertRow(0, "first");
    EXPECT_EQ(lb->Cell(0, 0), "first");
    // LastIndex is the row added most recently, not the last row of the list.
    EXPECT_EQ(lb->LastIndex(), 0);
    lb->RemoveRow(0);
    EXPECT_EQ(lb->Cell(0, 0), "a");
}

TEST_F(ListFixture, SwitchingTheSelectionModeKeepsTheSelectedRows)
{
    fill(5);
    lb->SetSelectionType(1);
    click(1, 1);
    // Extends from the row clicked before, 1, through 3.
    click(3, 1, Qt::ShiftModifier);
    ASSERT_EQ(lb->SelectedRows(), (QList<int>{1, 2, 3}));
    events.clear();
    // Going to single selection does not trim the three rows and raises no Change; only the next
    // selection made does that.
    lb->SetSelectionType(0);
    EXPECT_EQ(lb->SelectedRows(), (QList<int>{1, 2, 3}));
    EXPECT_TRUE(events.isEmpty());
    lb->SetSelectionType(1);
    EXPECT_EQ(lb->SelectedRows(), (QList<int>{1, 2, 3}));
    // In single mode the next click selects its row alone.
    lb->SetSelectionType(0);
    click(4, 1);
    EXPECT_EQ(lb->SelectedRows(), QList<int>{4});
}

TEST_F(ListFixture, SelectionByCodeAndByUserRaisesChangeOnlyOnARealChange)
{
    fill(5);
    lb->SetSelectionType(1);
    lb->SetListIndex(2);
    lb->SetListIndex(2);            // the same row: nothing
    lb->SetSelected(4, true);
    lb->SetSelected(4, true);       // already selected: nothing
    EXPECT_EQ(lb->SelCount(), 2);
    EXPECT_EQ(lb->SelectedRows(), (QList<int>{2, 4}));
    events.clear();
    click(1, 1);
    // The click drops rows 2 and 4 and selects row 1, yet this counts as one change and raises one
    // event.
    EXPECT_EQ(events, QStringList({"Change 1"}));
    EXPECT_EQ(lb->SelCount(), 1);
    click(3, 1, Qt::ShiftModifier);
    EXPECT_EQ(lb->SelectedRows(), (QList<int>{1, 2, 3}));
    click(2, 1, Qt::ControlModifier);
    EXPECT_EQ(lb->SelectedRows(), (QList<int>{1, 3}));
    events.clear();
    lb->SelectNone();
    // Nothing is selected any more, so the second call is silent. The single event carries -1, the
    // index without a selection.
    lb->SelectNone();
    EXPECT_EQ(events, QStringList({"Change -1"}));
    // A single-selection list keeps one row.
    lb->SetSelectionType(0);
    lb->SetSelected(0, true);
    // In single mode, selecting row 3 by code drops row 0.
    lb->SetSelected(3, true);
    EXPECT_EQ(lb->SelectedRows(), (QList<int>{3}));
    // Keys move the selection.
    lb->Widget()->setFocus();
    events.clear();
    QTest::keyClick(lb->Widget(), Qt::Key_Up);
    EXPECT_EQ(events, QStringList({"Change 2"}));
    // Removing a selected row changes the selection; removing another does not.
    events.clear();
    // The selected row is 2. Removing row 0 moves it up to index 1 without an event, which is why
    // the next call, RemoveRow(1), hits the selected row.
    lb->RemoveRow(0);
    EXPECT_TRUE(events.isEmpty());
    lb->RemoveRow(1);
    EXPECT_EQ(events, QStringList({"Change -1"}));
}

TEST_F(ListFixture, CheckBoxCellsToggleOnClickAndRaiseCellActionButNotFromCode)
{
    fill(3);
    lb->SetColumnType(0, Listbox::TypeCheckbox);
    // Row 1 starts checked and row 2 unchecked, so the two clicks cover both directions.
    lb->SetCellCheck(1, 0, true);
    EXPECT_TRUE(events.isEmpty());
    click(1, 0);
    EXPECT_FALSE(lb->CellCheck(1, 0));
    click(2, 0);
    EXPECT_TRUE(lb->CellCheck(2, 0));
    EXPECT_EQ(events, QStringList({"CellAction 1,0", "CellAction 2,0"}));
    EXPECT_EQ(lb->SelCount(), 0);   // the box click leaves the selection alone
}

TEST_F(ListFixture, EditingRaisesTextChangeForEachChangeAndFiltersKeys)
{
    fill(2);
    lb->SetColumnType(1, Listbox::TypeEditable);
    // Swallow letters, as the grid does; let Return through to end the edit.
    lb->OnCellKeyDown = [](int, int, const QString& key) {
        // Returning true swallows the key. Digits, the point, backspace (8) and Return (13) pass;
        // without 13 the edit could not be ended from the keyboard below.
        return !(key.size() == 1 && (key[0].isDigit() || key[0] == '.' || key[0].unicode() == 8
                                     || key[0].unicode() == 13));
    };
    // A single click on an editable cell starts the edit. ActiveCell is null whenever no edit is
    // open.
    click(1, 1);
    ListboxCellEditor* ed = lb->ActiveCell();
    ASSERT_NE(ed, nullptr);
    EXPECT_EQ(ed->Row(), 1);
    EXPECT_EQ(ed->Column(), 1);
    events.clear();
    QTest::keyClicks(ed->Edit(), "4x5");
    // The cell held "1", and the first key typed replaces it. The swallowed x raises no event, so
    // two changes remain from three keys.
    EXPECT_EQ(events, QStringList({"CellTextChange 1,1 4", "CellTextChange 1,1 45"}));
    EXPECT_EQ(lb->Cell(1, 1), "45");
    // Replacing the field's text raises the event again, and the cell follows.
    events.clear();
    ed->SetText("600");
    ed->SetText("600");
    // The second SetText brings the same text and therefore raises nothing.
    EXPECT_EQ(events, QStringList({"CellTextChange 1,1 600"}));
    // Code writing the cell raises nothing.
    events.clear();
    lb->SetCell(0, 1, "9");
    EXPECT_TRUE(events.isEmpty());
    // Return ends the edit: CellAction for the changed cell.
    QTest::keyClick(ed->Edit(), Qt::Key_Return);
    // The editor is gone once the edit ends, so ed is not used from here on.
    EXPECT_EQ(lb->ActiveCell(), nullptr);
    EXPECT_EQ(events, QStringList({"CellAction 1,1"}));
    EXPECT_EQ(lb->Cell(1, 1), "600");
    // An edit that changes nothing raises no CellAction.
    events.clear();
    // The cell is opened and closed by code without typing.
    lb->EditCell(0, 1);
    lb->EndEdit();
    EXPECT_TRUE(events.isEmpty());
}

TEST_F(ListFixture, FolderRowsExpandByCodeOrClickAndCollapseRemovesTheirRows)
{
    lb->SetHierarchical(true);
    lb->AddFolder("root");
    lb->AddRow("after");
    QStringList seen;
    lb->OnExpandRow = [&](int row) {
        seen << QStringLiteral("Expand %1").arg(row);
        lb->AddFolder(QStringLiteral("sub%1").arg(row));
        lb->AddRow(QStringLiteral("file%1").arg(row));
    };
    lb->OnCollapseRow = [&](int row) { seen << QStringLiteral("Collapse %1").arg(row); };
    // The handler runs inside this call, and the rows it adds go under the folder being opened,
    // one level deeper. The order is then root, sub0, file0, after.
    lb->SetExpanded(0, true);
    ASSERT_EQ(lb->ListCount(), 4);
    EXPECT_EQ(lb->Cell(1, 0), "sub0");
    EXPECT_EQ(lb->RowDepth(1), 1);
    EXPECT_EQ(lb->Cell(2, 0), "file0");
    EXPECT_EQ(lb->Cell(3, 0), "after");
    EXPECT_EQ(lb->RowDepth(3), 0);
    // Row 2 is file0, the last one the handler added, and not "after" at the end.
    EXPECT_EQ(lb->LastIndex(), 2);
    // Open the sub folder by clicking its disclosure box.
    const QRect r = lb->CellRect(1, 0);
    // The box of a row at depth 1 sits behind an indent of 16 pixels; 8 more reach into the box.
    QTest::mouseClick(lb->Widget(), Qt::LeftButton, {}, QPoint(r.left() + 16 + 8, r.center().y()));
    ASSERT_EQ(lb->ListCount(), 6);
    EXPECT_EQ(lb->Cell(2, 0), "sub1");
    EXPECT_EQ(lb->RowDepth(2), 2);
    lb->SetExpanded(0, true);   // already open: nothing
    // Closing root also removes the rows of the open sub folder inside it, from 6 down to 2. Only
    // root raises a Collapse, as the list of events below shows.
    lb->SetExpanded(0, false);
    EXPECT_EQ(lb->ListCount(), 2);
    EXPECT_FALSE(lb->Expanded(0));
    EXPECT_EQ(seen, QStringList({"Expand 0", "Expand 1", "Collapse 0"}));
    lb->SetExpanded(1, true);   // a plain row does not open
    EXPECT_EQ(lb->ListCount(), 2);
}

TEST_F(ListFixture, SortUsesCompareRowsAndKeepsChildrenWithTheirFolder)
{
    lb->SetHierarchical(true);
    lb->AddRow(QStringList{"b", "10"});
    lb->AddFolder("c");
    lb->AddRow(QStringList{"a", "9"});
    lb->SetExpanded(1, true);   // no handler: nothing inside
    // The last argument is the depth. Both rows go in at index 2, so y ends up in front of z.
    lb->InsertRow(2, "z", 1);
    lb->InsertRow(2, "y", 1);
    lb->SetSortedColumn(0);
    lb->Sort();
    QStringList order;
    for (int r = 0; r < lb->ListCount(); ++r)
        order << lb->Cell(r, 0);
    EXPECT_EQ(order, QStringList({"a", "b", "c", "y", "z"}));
    // Numbers by the handler, descending.
    lb->OnCompareRows = [&](int a, int b, int col, int& result) {
        // Returning false leaves the comparison to the list; returning true makes it use result,
        // which is -1, 0 or 1.
        if (col != 1)
            return false;
        const double x = lb->Cell(a, 1).toDouble(), y = lb->Cell(b, 1).toDouble();
        result = x < y ? -1 : (x > y ? 1 : 0);
        return true;
    };
    lb->SetSortedColumn(1);
    lb->SetColumnSortDirection(1, Listbox::SortDescending);
    lb->Sort();
    // As texts, "9" would come first in descending order, so b in front shows that the handler's
    // numbers were used.
    EXPECT_EQ(lb->Cell(0, 0), "b");   // 10 before 9 as numbers
    // A heading click sorts unless SortColumn refuses it.
    lb->OnSortColumn = [](int) { return true; };
    const QString before = lb->Cell(0, 0);
    // The point lies in the heading of the first column. Returning true from OnSortColumn stops
    // the list from sorting itself.
    QTest::mouseClick(lb->Widget(), Qt::LeftButton, {}, QPoint(10, 5));
    EXPECT_EQ(lb->Cell(0, 0), before);
}

TEST_F(ListFixture, DragReorderMovesTheSelectedRowsUnlessTheHandlerRefuses)
{
    // dropRowGap counts the gaps between rows, 0 being above the first. newPosition is the index
    // that remains once the dragged rows are taken out.
    struct Case { bool refuse; QList<int> select; int dropRowGap; int newPosition; QStringList order; };
    // Row 0 dropped at gap 3 reports 2, as one row above the gap has left. Rows 3 and 4 dropped at
    // gap 1 report 1, since nothing above it moved. The refused drag reports its position too but
    // leaves the order alone.
    const std::vector<Case> cases = {
        {false, {0}, 3, 2, {"r1", "r2", "r0", "r3", "r4"}},
        {false, {3, 4}, 1, 1, {"r0", "r3", "r4", "r1", "r2"}},
        {true, {1}, 4, 3, {"r0", "r1", "r2", "r3", "r4"}},
    };
    for (const auto& c : cases) {
        lb->DeleteAllRows();
        fill(5);
        lb->SetSelectionType(1);
        lb->SetEnableDragReorder(true);
        for (int r : c.select)
            lb->SetSelected(r, true);
        // No real position has this value, so a handler that was never called shows up as a
        // failure.
        int reported = -99;
        lb->OnDragReorderRows = [&](int pos, int parent) {
            reported = pos;
            EXPECT_EQ(parent, -1);
            return c.refuse;
        };
        QWidget* wid = lb->Widget();
        const QPoint from = at(c.select.first(), 1);
        // The boundary line above the row numbered dropRowGap, measured below the heading. For gap
        // 3 that is three row heights down.
        const QPoint to(from.x(), lb->HeaderHeight() + c.dropRowGap * lb->RowHeight());
        QTest::mousePress(wid, Qt::LeftButton, {}, from);
        for (int step = 1; step <= 4; ++step) {
            const QPoint p = from + (to - from) * step / 4;
            // As in a real drag, the move itself names no button, while the left one is passed as
            // being held.
            QMouseEvent move(QEvent::MouseMove, QPointF(p), wid->mapToGlobal(QPointF(p)),
                             Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(wid, &move);
        }
        QTest::mouseRelease(wid, Qt::LeftButton, {}, to);
        EXPECT_EQ(reported, c.newPosition);
        QStringList order;
        for (int r = 0; r < lb->ListCount(); ++r)
            order << lb->Cell(r, 0);
        EXPECT_EQ(order, c.order);
    }
}

TEST_F(ListFixture, HitTestsAndScrolling)
{
    fill(30);
    EXPECT_EQ(lb->RowFromXY(10, 5), -1);         // the heading
    EXPECT_EQ(lb->RowFromXY(10, 20), 0);
    // Rows start below the 20 pixel heading: y 20..39 is row 0 and 40..59 is row 1.
    EXPECT_EQ(lb->RowFromXY(10, 59), 1);
    EXPECT_EQ(lb->ColumnFromXY(10, 30), 0);
    // A height of 200 less the heading leaves 180, room for nine rows of 20.
    EXPECT_EQ(lb->VisibleRowCount(), 9);
    lb->SetScrollPosition(5);
    EXPECT_EQ(lb->ScrollPosition(), 5);
    EXPECT_EQ(lb->RowFromXY(10, 20), 5);
    lb->SetScrollPosition(1000);
    // Positions past the end stop where the last page is full, 30 - 9 = 21; negative ones stop at
    // 0.
    EXPECT_EQ(lb->ScrollPosition(), 21);          // the last page
    lb->SetScrollPosition(-3);
    EXPECT_EQ(lb->ScrollPosition(), 0);
    lb->SetListIndex(29);
    EXPECT_EQ(lb->ScrollPosition(), 21);          // the selected row is brought into view
    lb->DeleteAllRows();
    EXPECT_EQ(lb->RowFromXY(10, 20), -1);
    EXPECT_EQ(lb->ListIndex(), -1);
}

TEST_F(ListFixture, CellPaintEventsDrawUnderTheTextAndCanReplaceIt)
{
    fill(3);
    lb->SetListIndex(1);
    QStringList painted;
    lb->OnCellBackgroundPaint = [&](Graphics& g, int row, int col) {
        // Logged for the first column only, which keeps the expected list short. The Graphics
        // measures the cell, not the list: a third of 400 wide, 133, and 20 high.
        if (col == 0)
            painted << QStringLiteral("bg %1 %2x%3").arg(row).arg(g.Width()).arg(g.Height());
        if (row % 2 == 0) {
            g.ForeColor = QColor(0xE1, 0xEF, 0xF7);
            // The origin is the corner of the cell, so 0,0 with the full size covers it.
            g.FillRect(0, 0, g.Width(), g.Height());
        }
        return false;
    };
    lb->OnCellTextPaint = [&](Graphics& g, int row, int col, int, int) {
        if (row == 2 && col == 1) {
            g.ForeColor = QColor(255, 0, 0);
            g.FillRect(0, 0, 3, 3);
            // Returning true tells the list that the text has been dealt with; false lets it draw
            // the text itself.
            return true;
        }
        return false;
    };
    const QImage img = lb->Render();
    EXPECT_EQ(painted, QStringList({"bg 0 133x20", "bg 1 133x20", "bg 2 133x20"}));
    const QRect c00 = lb->CellRect(0, 0), c10 = lb->CellRect(1, 0), c21 = lb->CellRect(2, 1);
    // Sampled near the right edge, where the short text at the left does not reach.
    EXPECT_EQ(img.pixel(c00.right() - 2, c00.top() + 2), qRgb(0xE1, 0xEF, 0xF7));   // shaded row
    // Row 1 is odd and gets no shade from the handler, so a colour other than white must come from
    // the selection.
    EXPECT_NE(img.pixel(c10.right() - 2, c10.top() + 2), qRgb(255, 255, 255));     // selection
    EXPECT_EQ(img.pixel(c21.left() + 1, c21.top() + 1), qRgb(255, 0, 0));          // own text paint
}

TEST_F(ListFixture, FileDropsReachDropObjectOnlyForAcceptedTypesAndWhenDragOverAllows)
{
    QList<QStringList> dropped;
    lb->OnDropObject = [&](const DragItem& item, int) { dropped << item.Files; };
    // Captured by reference, so that changing it later alters what OnDragOver answers. True
    // refuses the drag.
    bool refuse = false;
    lb->OnDragOver = [&](int, int, const DragItem&, int) { return refuse; };
    lb->AcceptFileDrop("mp3");
    // A type may be given with or without its point and in either case: this one accepts take.wav.
    lb->AcceptFileDrop(".WAV");
    auto drop = [&](const QString& file) {
        // Straight to the widget: the application passes drag events on only during a real
        // platform drag.
        QObject* target = lb->Widget();
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(file)});
        QDragMoveEvent over(QPoint(10, 30), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        target->event(&over);
        // A refused move gets no drop event after it, so dropped can only hold files that were
        // accepted first.
        if (!over.isAccepted())
            return false;
        QDropEvent ev(QPointF(10, 30), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        target->event(&ev);
        return true;
    };
    EXPECT_TRUE(drop("/tmp/song.mp3"));
    EXPECT_TRUE(drop("/tmp/take.wav"));
    EXPECT_FALSE(drop("/tmp/notes.txt"));
    refuse = true;
    EXPECT_FALSE(drop("/tmp/other.mp3"));
    EXPECT_EQ(dropped, (QList<QStringList>{{"/tmp/song.mp3"}, {"/tmp/take.wav"}}));
}

TEST_F(ListFixture, EditingACellIsNoFocusChangeOfTheList)
{
    fill(2);
    lb->SetColumnType(1, Listbox::TypeEditable);
    w.activateWindow();
    // Focus events come only to an active window, so nothing below would mean much without this.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    lb->SetFocus();
    // Lets the focus settle before the handlers are attached; otherwise the list's own first focus
    // would be recorded.
    QApplication::processEvents();
    ASSERT_TRUE(lb->HasFocus());
    QStringList focus;
    lb->OnGotFocus = [&] { focus << "got"; };
    lb->OnLostFocus = [&] { focus << "lost"; };
    // The edit field takes the keyboard focus and gives it back at EndEdit. Neither move may reach
    // the list's handlers.
    lb->EditCell(0, 1);
    QApplication::processEvents();
    lb->EndEdit();
    QApplication::processEvents();
    EXPECT_TRUE(focus.isEmpty()) << focus.join(',').toStdString();
}

TEST(GfxListboxRecord, TheGridsDesignRecordGivesHeadingsOneRowAndNoUnknownKeys)
{
    Window w;
    auto* lb = w.Add<Listbox>(rec({
        {"Name", "lstParams"}, {"Width", 915}, {"Height", 337}, {"Border", "1"},
        {"ColumnCount", "12"}, {"ColumnWidths", "0,5%,6%,,,,,,,7%"}, {"HasHeading", "1"},
        {"HeadingIndex", "-1"}, {"GridLinesHorizontal", "2"}, {"GridLinesVertical", "3"},
        {"EnableDrag", "1"}, {"EnableDragReorder", "1"}, {"RequiresSelection", "1"},
        {"SelectionType", "1"}, {"ColumnsResizable", "1"},
        {"InitialValue", "Lock\tSeg #\tTime\r\t1\t0"}}));
    // Lists the keys that no property took, so an empty list means the whole record was
    // understood. Its values are texts, and the checks below show them converted to numbers and
    // switches.
    EXPECT_TRUE(w.UnknownRecordKeys().isEmpty()) << w.UnknownRecordKeys().join(',').toStdString();
    EXPECT_EQ(lb->ColumnCount(), 12);
    EXPECT_EQ(lb->Heading(1), "Seg #");
    ASSERT_EQ(lb->ListCount(), 1);
    // The row text starts with a tab, so its first cell is empty and "1" falls into the second.
    // The line break before it is a lone carriage return.
    EXPECT_EQ(lb->Cell(0, 1), "1");
    EXPECT_EQ(lb->ColumnWidth(0), 0);
    EXPECT_TRUE(lb->EnableDragReorder());
    EXPECT_TRUE(lb->GridLinesVertical());
    EXPECT_EQ(lb->SelectionType(), 1);
    EXPECT_EQ(lb->Property("Border").toString(), "1");
    // A heading switched on after the rows takes the first row as headings.
    auto* late = w.Add<Listbox>(rec({{"ColumnCount", 2}, {"InitialValue", "Song\tLength\nA\t3:00"},
                                     {"HasHeading", true}}));
    // Here InitialValue comes before HasHeading in the record, so "Song" and "Length" first arrive
    // as an ordinary row.
    EXPECT_EQ(late->Heading(-1), "Song\tLength");
    ASSERT_EQ(late->ListCount(), 1);
    EXPECT_EQ(late->Cell(0, 0), "A");
}

TEST_F(ListFixture, AHandlerThatReplacesTheTypedTextSeesItsOwnReplacement)
{
    fill(2);
    lb->SetColumnType(2, Listbox::TypeEditable);
    QStringList seen;
    lb->OnCellTextChange = [&](int r, int c) {
        seen << lb->Cell(r, c);
        // SetText raises this same handler again from within itself. It ends there because the new
        // text, 600, is not above 600; a replacement that still met the condition would go on
        // calling itself.
        if (lb->Cell(r, c).toDouble() > 600)
            lb->ActiveCell()->SetText("600");
    };
    lb->EditCell(1, 2);
    ASSERT_NE(lb->ActiveCell(), nullptr);
    QTest::keyClicks(lb->ActiveCell()->Edit(), "700");
    // The last entry comes from the nested call, which already finds the replacement in the cell.
    EXPECT_EQ(seen, QStringList({"7", "70", "700", "600"}));
    EXPECT_EQ(lb->Cell(1, 2), "600");
    EXPECT_EQ(lb->ActiveCell()->Text(), "600");
    lb->EndEdit();
}

TEST_F(ListFixture, ExceptionsFromHandlersReachTheReportingHookNotQt)
{
    QStringList reported;
    // The hook serves the whole process and refers to a local list, so it is taken off again
    // before that list goes out of scope.
    SetUnhandledExceptionHook([&](const QString& type, const QString& msg, const QString&) {
        reported << type + ": " + msg;
    });
    fill(3);
    lb->SetColumnType(0, Listbox::TypeCheckbox);
    lb->OnChange = [] { throw NilObjectException("change"); };
    lb->OnCellAction = [](int, int) { throw OutOfBoundsException("action"); };
    lb->OnCellBackgroundPaint = [](Graphics&, int row, int col) -> bool {
        if (row == 0 && col == 1)
            throw IOException("paint");
        return false;
    };
    click(1, 1);
    // The box cell raises CellAction but leaves the selection alone, so the Change handler does
    // not throw a second time.
    click(2, 0);
    lb->Render();
    SetUnhandledExceptionHook({});
    // One report from each kind of handler, in the order in which they ran. The text is the
    // exception's type followed by its message.
    EXPECT_EQ(reported, QStringList({"NilObjectException: change", "OutOfBoundsException: action",
                                     "IOException: paint"}));
    EXPECT_EQ(lb->ListIndex(), 1);    // the list went on after the failed handler
    EXPECT_TRUE(lb->CellCheck(2, 0));
}

TEST_F(ListFixture, ColumnsResizeFromTheHeadingOnlyWhenAllowed)
{
    lb->SetColumnWidths("100,100");
    struct Case { bool resizable; int expected; };
    for (const Case c : {Case{false, 100}, Case{true, 130}}) {
        // Set again for each case, so that a width dragged in one does not carry over to the next.
        lb->SetColumnWidths("100,100");
        lb->ColumnsResizable = c.resizable;
        QWidget* wid = lb->Widget();
        // x 100 is the border between the first two columns and y 10 lies within the heading.
        // Moving 30 to the right makes 130 when resizing is allowed.
        QTest::mousePress(wid, Qt::LeftButton, {}, QPoint(100, 10));
        QMouseEvent move(QEvent::MouseMove, QPointF(130, 10), wid->mapToGlobal(QPointF(130, 10)),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(wid, &move);
        QTest::mouseRelease(wid, Qt::LeftButton, {}, QPoint(130, 10));
        EXPECT_EQ(lb->ColumnWidth(0), c.expected) << c.resizable;
    }
    // The drag writes the new width back into the text, in pixels, and leaves the second entry as
    // it was.
    EXPECT_EQ(lb->ColumnWidths(), "130,100");
}

TEST_F(ListFixture, AddRowsAddsEmptyRowsWhereAddRowWould)
{
    fill(2);
    lb->AddRows(0);
    EXPECT_EQ(lb->ListCount(), 2);
    lb->AddRows(30);
    ASSERT_EQ(lb->ListCount(), 32);
    EXPECT_EQ(lb->LastIndex(), 31);
    // A row always joins all three columns, so the empty third one leaves a tab at the end.
    EXPECT_EQ(lb->Cell(1, -1), "r1\t1\t");
    EXPECT_EQ(lb->Cell(2, -1), "\t\t");
    // Rows filled afterwards keep their own cells, past the first one too.
    lb->SetCell(2, 2, "two");
    lb->SetCell(31, 1, "last");
    EXPECT_EQ(lb->Cell(2, -1), "\t\ttwo");
    // Row 3 stays empty although row 2 was filled: rows added in one go do not share their cells.
    EXPECT_EQ(lb->Cell(3, -1), "\t\t");
    EXPECT_EQ(lb->Cell(31, -1), "\tlast\t");
    // The scroll range covers the new rows.
    lb->SetScrollPosition(1000);
    EXPECT_EQ(lb->ScrollPosition(), 32 - lb->VisibleRowCount());

    // Inside a folder that is being opened they go under the folder, as AddRow's do.
    lb->DeleteAllRows();
    lb->SetHierarchical(true);
    lb->AddFolder("root");
    lb->AddRow("after");
    lb->OnExpandRow = [&](int) {
        lb->AddRows(2);
        lb->AddRow("file");
    };
    lb->SetExpanded(0, true);
    // root, two empty rows, "file" and "after". Both ways of adding place rows under the folder,
    // in the order of the calls.
    ASSERT_EQ(lb->ListCount(), 5);
    EXPECT_EQ(lb->RowDepth(1), 1);
    EXPECT_EQ(lb->RowDepth(2), 1);
    EXPECT_EQ(lb->Cell(3, 0), "file");
    EXPECT_EQ(lb->Cell(4, 0), "after");
    EXPECT_EQ(lb->LastIndex(), 3);
}
