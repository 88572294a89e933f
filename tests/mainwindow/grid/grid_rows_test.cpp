// The segment grid's row events on the real main window: presses, double clicks, lock boxes,
// dragged rows, arrow keys, menu enabling, drops and the pointer's help.
#include "codecs/OrlFormat.h"
#include "mainwindow/GraphGridFixture.h"
#include "framework_core/System.h"
#include "framework_ui/Menu.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest/QTest>

namespace {

// Fixture that puts the main window's grid in a known state and offers helpers for building a
// session, aiming at cells and reading results back. The tests reach the row handlers in two ways:
// real mouse and key events sent to the grid's widget, or direct calls of the lstParams_ handlers
// with a FormEvent filled by hand. Outcomes are then read from the shared state in Globals, from
// the grid's cells and from the scripted dialogs and menus.
class GridRows : public GraphGridTest {
protected:
    void SetUp() override
    {
        // The base set-up runs before the first use of w(), and TearDown mirrors this by calling
        // the base last.
        GraphGridTest::SetUp();
        fw::Keyboard::Reset();
        fw::MenuScript::Clear();
        w().lstParams()->SetSelectionType(1);
        w().lstParams()->SetEnableDragReorder(true);
        // Value 3 is the Grid page. The double-click and drop tests watch this value to see
        // whether a handler changed the page.
        w().TabPanel1()->SetValue(3);
        // A fixed title without a mark lets the drag test expect exactly "Untitled*" after a
        // change.
        w().SetTitle(QStringLiteral("Untitled"));
    }
    void TearDown() override
    {
        // Held keys and queued menu choices are static state, so what one test leaves behind would
        // reach the next one. They are cleared on both sides of a test.
        fw::Keyboard::Reset();
        fw::MenuScript::Clear();
        GraphGridTest::TearDown();
    }
    // Five segments of distinct frequencies (10 .. 14 Hz), 30 s each after the first.
    std::shared_ptr<Session> Five(int current = 1)
    {
        // The frequency is 10 plus the segment's starting row, so a list such as 12, 13, 14, 10,
        // 11 tells directly which rows moved where. The first segment has length 0.
        QList<SegSpec> specs;
        for (int i = 0; i < 5; ++i)
            specs.append(SegSpec{i == 0 ? 0.0 : 30.0, 10.0 + i});
        auto s = UseSession(specs, current);
        // The current segment is counted from 1 while grid rows count from 0. The slider is given
        // the same number so that it agrees with the session before the grid is rebuilt.
        w().sldSeg()->SetValue(current);
        Rebuild();
        return s;
    }
    void Rebuild()
    {
        w().GridAddSessRows();
        w().GridViewFill();
    }
    fw::Listbox& Grid() { return *w().lstParams(); }
    QWidget* GridWidget() { return w().lstParams()->Widget(); }
    QPoint CellCentre(int row, int column) { return Grid().CellRect(row, column).center(); }
    int Current() const { return Globals::sess->curSegNum(); }
    // Whether row r shows segment r's frequency for every row.
    bool CellsFollowSegments()
    {
        // The counts are compared first, which keeps the index into segs in range below. Column 2
        // holds the segment's time and column 3 its frequency; cell text is turned into a number
        // and compared exactly.
        const auto& segs = Globals::sess->segs;
        if (Grid().ListCount() != int(segs.size()))
            return false;
        for (int r = 0; r < Grid().ListCount(); ++r)
            if (fw::Val(Grid().Cell(r, 3)) != segs[size_t(r)]->Frequency()
                || fw::Val(Grid().Cell(r, 2)) != segs[size_t(r)]->SegmentTime())
                return false;
        return true;
    }
    // Reads the session's order, not the grid's, so a test can tell moved segments from rows that
    // merely look moved.
    QList<double> Freqs() const
    {
        QList<double> out;
        for (const SegmentPtr& s : Globals::sess->segs)
            out << s->Frequency();
        return out;
    }
    // Clears before selecting, so the result is exactly the given rows, gaps included, whatever
    // was selected earlier.
    void SelectOnly(const QList<int>& rows)
    {
        Grid().SelectNone();
        for (int r : rows)
            Grid().SetSelected(r, true);
    }
    // Matches part of the text in the dialogs recorded so far. Records pile up, so a test that
    // cares about one later step calls ClearRecords before it.
    bool Asked(const QString& text) const
    {
        for (const fw::DialogRecord& r : fw::DialogScript::Records())
            if (r.text.contains(text))
                return true;
        return false;
    }
};

TEST_F(GridRows, APressOnARowMakesItsSegmentCurrent)
{
    Five();
    // Row 4 counted from 0 is segment 5 counted from 1.
    QTest::mouseClick(GridWidget(), Qt::LeftButton, Qt::NoModifier, CellCentre(4, 3));
    EXPECT_EQ(Current(), 5);
    QTest::mouseClick(GridWidget(), Qt::LeftButton, Qt::NoModifier, CellCentre(1, 5));
    EXPECT_EQ(Current(), 2);
    // Below the last row nothing becomes current.
    const QPoint below(CellCentre(4, 3) + QPoint(0, 5 * Grid().RowHeight()));
    QTest::mouseClick(GridWidget(), Qt::LeftButton, Qt::NoModifier, below);
    // The point lies five row heights under the centre of row 4, where row 9 would be, so segment
    // 2 stays current.
    EXPECT_EQ(Current(), 2);
    // A row past the last segment names none.
    Grid().AddRow(QString());
    // The added row makes six rows for five segments. Row 5 would mean segment 6, which doesn't
    // exist, so the press has to leave segment 2 current.
    QTest::mouseClick(GridWidget(), Qt::LeftButton, Qt::NoModifier, CellCentre(5, 3));
    EXPECT_EQ(Current(), 2);
}

TEST_F(GridRows, AltPressTogglesEditCellsUnlessLocksShow)
{
    Five();
    // Alt is set in fw::Keyboard while the click itself carries no modifier, so the toggle has to
    // come from the keyboard state. Clicking below the rows keeps row selection out of the matter.
    fw::Keyboard::SetAltKey(true);
    const QPoint below(CellCentre(4, 3) + QPoint(0, 5 * Grid().RowHeight()));
    QTest::mouseClick(GridWidget(), Qt::LeftButton, Qt::NoModifier, below);
    EXPECT_TRUE(w().chkEdit()->Value());
    // The mode shows in the grid as well as in the check box: the frequency column becomes
    // editable.
    EXPECT_EQ(Grid().ColumnType(3), fw::Listbox::TypeEditable);
    QTest::mouseClick(GridWidget(), Qt::LeftButton, Qt::NoModifier, below);
    EXPECT_FALSE(w().chkEdit()->Value());
    // Shift or Control alone extend the selection and leave the mode.
    fw::Keyboard::Reset();
    fw::Keyboard::SetShiftKey(true);
    QTest::mouseClick(GridWidget(), Qt::LeftButton, Qt::NoModifier, below);
    EXPECT_FALSE(w().chkEdit()->Value());
    fw::Keyboard::Reset();
    QTest::mouseClick(GridWidget(), Qt::LeftButton, Qt::ControlModifier, below);
    EXPECT_FALSE(w().chkEdit()->Value());
    // Where the window manager takes Alt with a click, Control with Shift toggles the mode.
    QTest::mouseClick(GridWidget(), Qt::LeftButton, Qt::ControlModifier | Qt::ShiftModifier, below);
    EXPECT_TRUE(w().chkEdit()->Value());
    QTest::mouseClick(GridWidget(), Qt::LeftButton, Qt::ControlModifier | Qt::ShiftModifier, below);
    EXPECT_FALSE(w().chkEdit()->Value());
    w().chkLocks()->SetValue(true);
    fw::Keyboard::SetAltKey(true);
    // Edit Cells is off at this point, so a toggle would turn it on. Finding it still off shows
    // that visible lock boxes block the Alt press.
    QTest::mouseClick(GridWidget(), Qt::LeftButton, Qt::NoModifier, below);
    EXPECT_FALSE(w().chkEdit()->Value());
    w().chkLocks()->SetValue(false);
}

TEST_F(GridRows, ContextualPressShowsTheGridMenuOnItsRow)
{
    Five();
    fw::MenuScript::PushChoice(QString());   // dismissed
    QTest::mouseClick(GridWidget(), Qt::RightButton, Qt::NoModifier, CellCentre(4, 3));
    EXPECT_EQ(Current(), 5);
    EXPECT_TRUE(fw::MenuScript::LastOffered().contains(QStringLiteral("Edit Cells")));
    // Nothing pending means that the queued choice was used, so the press really opened a menu.
    EXPECT_EQ(fw::MenuScript::Pending(), 0);
    EXPECT_FALSE(Globals::Changed);
    EXPECT_TRUE(CellsFollowSegments());
    // The contextual-menu event of the same press shows no second menu; one without a
    // press (the keyboard's menu key) fills the grid's menu.
    FormEvent e;
    fw::MenuItem base(QStringLiteral("ContextualMenu"));
    e.menu = &base;
    // The same arguments give false and then true, because the right press leaves a mark that the
    // first call uses up. A third party to this order, such as another call in between, would
    // upset the result.
    EXPECT_FALSE(w().lstParams_ConstructContextualMenu(w().lstParams(), e));
    EXPECT_TRUE(w().lstParams_ConstructContextualMenu(w().lstParams(), e));
    EXPECT_GT(base.Count(), 0);
}

TEST_F(GridRows, DoubleClicksOpenTheEditorUnlessCellsAreEdited)
{
    auto s = Five();
    // 75.5 s splits into 01 minutes, 15 seconds and 5 tenths across the three txtSegTime boxes.
    // The following segment gets 20 s so that reading the wrong one would put other digits there.
    s->segs[2]->SetSegmentTime(75.5);
    s->segs[3]->SetSegmentTime(20);
    s->CalcTotalTime(true);
    FormEvent e;
    // The click makes row 2 current and the handler is then called directly. The test puts no row
    // in the event, so the handler depends on the click that comes before it.
    QTest::mouseClick(GridWidget(), Qt::LeftButton, Qt::NoModifier, CellCentre(2, 3));
    w().lstParams_DoubleClick(w().lstParams(), e);
    EXPECT_EQ(Current(), 3);
    EXPECT_EQ(w().TabPanel1()->Value(), 2);
    // The current segment's own length, not the following one's.
    EXPECT_EQ(w().txtSegTime(0)->Text(), QStringLiteral("01"));
    EXPECT_EQ(w().txtSegTime(1)->Text(), QStringLiteral("15"));
    EXPECT_EQ(w().txtSegTime(2)->Text(), QStringLiteral("5"));

    // The last row.
    w().TabPanel1()->SetValue(3);
    QTest::mouseClick(GridWidget(), Qt::LeftButton, Qt::NoModifier, CellCentre(4, 3));
    w().lstParams_DoubleClick(w().lstParams(), e);
    EXPECT_EQ(Current(), 5);
    EXPECT_EQ(w().TabPanel1()->Value(), 2) << w().chkEdit()->Value();
    // Row 4 has no following segment, so its 30 s can come from its own length alone.
    EXPECT_EQ(w().txtSegTime(1)->Text(), QStringLiteral("30"));

    // With Edit Cells the Grid page stays.
    w().TabPanel1()->SetValue(3);
    w().chkEdit()->SetValue(true);
    QTest::mouseClick(GridWidget(), Qt::LeftButton, Qt::NoModifier, CellCentre(1, 1));
    w().lstParams_DoubleClick(w().lstParams(), e);
    EXPECT_EQ(Current(), 2);
    EXPECT_EQ(w().TabPanel1()->Value(), 3);
    w().chkEdit()->SetValue(false);

    // A double click on no row does nothing.
    const QPoint below(CellCentre(4, 3) + QPoint(0, 5 * Grid().RowHeight()));
    QTest::mouseClick(GridWidget(), Qt::LeftButton, Qt::NoModifier, below);
    w().lstParams_DoubleClick(w().lstParams(), e);
    // Segment 2 and page 3 are what the previous step left, so both staying put shows that the
    // handler did nothing.
    EXPECT_EQ(Current(), 2);
    EXPECT_EQ(w().TabPanel1()->Value(), 3);
}

TEST_F(GridRows, LockBoxLocksItsRowAndEndsDragReordering)
{
    Five();
    w().chkLocks()->SetValue(true);
    w().chkLocks()->SetValue(false);   // reordering on again
    ASSERT_TRUE(Grid().EnableDragReorder());
    w().chkLocks()->SetValue(true);
    // Reordering is forced on after the locks are shown, so that finding it off below is the work
    // of the click on a lock box and not of showing the boxes.
    Grid().SetEnableDragReorder(true);
    SelectOnly({0, 1});
    // Column 0 holds the lock boxes. Rows 0 and 1 are selected beforehand to show that locking row
    // 3 replaces the selection instead of adding to it.
    QTest::mouseClick(GridWidget(), Qt::LeftButton, Qt::NoModifier, CellCentre(3, 0));
    EXPECT_TRUE(Grid().CellCheck(3, 0));
    EXPECT_EQ(Grid().SelectedRows(), QList<int>{3});
    EXPECT_EQ(Globals::lstParamsChkd, QList<int>{3});
    EXPECT_FALSE(Grid().EnableDragReorder());
    QTest::mouseClick(GridWidget(), Qt::LeftButton, Qt::NoModifier, CellCentre(1, 0));
    // Row 3 was locked before row 1, yet the list reads 1, 3: it is kept in row order, not in
    // click order.
    EXPECT_EQ(Globals::lstParamsChkd, (QList<int>{1, 3}));
    QTest::mouseClick(GridWidget(), Qt::LeftButton, Qt::NoModifier, CellCentre(3, 0));
    EXPECT_FALSE(Grid().CellCheck(3, 0));
    EXPECT_FALSE(Grid().Selected(3));
    EXPECT_EQ(Globals::lstParamsChkd, QList<int>{1});
    // Row 1 is still locked, so unlocking row 3 doesn't bring reordering back.
    EXPECT_FALSE(Grid().EnableDragReorder());
    w().chkLocks()->SetValue(false);
}

TEST_F(GridRows, DraggedRowsMoveTheirSegmentsAndRowsFollowTheSegments)
{
    auto s = Five();
    // Set so that the drag can be seen to clear it.
    s->isDefault = true;
    // Rows 2 to 4 dragged to the top with the pointer.
    SelectOnly({2, 3, 4});
    // The press lands on row 3, inside the selected block, so the drag carries rows 2 to 4
    // together.
    QTest::mousePress(GridWidget(), Qt::LeftButton, Qt::NoModifier, CellCentre(3, 5));
    QTest::mouseMove(GridWidget(), CellCentre(1, 5));
    // Half a row height less one pixel above the centre of row 0 is just inside its top edge, so
    // the drop falls before row 0. With a height of 20 that is 9 pixels up.
    QTest::mouseMove(GridWidget(), CellCentre(0, 5) - QPoint(0, Grid().RowHeight() / 2 - 1));
    QTest::mouseRelease(GridWidget(), Qt::LeftButton, Qt::NoModifier,
                        CellCentre(0, 5) - QPoint(0, Grid().RowHeight() / 2 - 1));
    EXPECT_EQ(Freqs(), (QList<double>{12, 13, 14, 10, 11}));
    EXPECT_TRUE(CellsFollowSegments());
    EXPECT_TRUE(Globals::Changed);
    EXPECT_FALSE(s->isDefault);
    EXPECT_EQ(w().Title(), QStringLiteral("Untitled*"));
}

TEST_F(GridRows, RowDragsNeedOneRunOfRowsAndLessThanAll)
{
    Five();
    FormEvent e;
    e.index = 0;
    // The live selection has a gap, though the last capture had none.
    w().lstSelected = {1, 2};
    // The captured list 1, 2 has no gap but the selected rows 1, 3 do. A refusal here proves that
    // the handler judges the live selection.
    SelectOnly({1, 3});
    EXPECT_TRUE(w().lstParams_DragReorderRows(w().lstParams(), e));
    EXPECT_TRUE(Asked(QStringLiteral("You must select contiguous rows to reorder them.")));
    EXPECT_EQ(Freqs(), (QList<double>{10, 11, 12, 13, 14}));
    EXPECT_FALSE(Globals::Changed);
    // Every row: refused by the session, nothing marked.
    fw::DialogScript::ClearRecords();
    // Rows 0 to 4 form one run, so they pass the check for gaps and reach the later refusal. As in
    // the first case, the handler returns true while the order stays as it was.
    SelectOnly({0, 1, 2, 3, 4});
    e.index = 1;
    EXPECT_TRUE(w().lstParams_DragReorderRows(w().lstParams(), e));
    EXPECT_TRUE(Asked(QStringLiteral("Select less than the total number of rows.")));
    EXPECT_EQ(Freqs(), (QList<double>{10, 11, 12, 13, 14}));
    EXPECT_FALSE(Globals::Changed);
    EXPECT_TRUE(CellsFollowSegments());
}

TEST_F(GridRows, UpAndDownStepTheCurrentSegment)
{
    Five(3);
    GridWidget()->setFocus();
    QTest::keyClick(GridWidget(), Qt::Key_Up);
    EXPECT_EQ(Current(), 2) << w().sldSeg()->Value();
    // The event object is left unfilled: the handler finds the Up key in fw::Keyboard. The reset
    // after it matters, since a key still held would also affect the Down presses that follow.
    fw::Keyboard::SetKeyDown(fw::Keyboard::KeyUp, true);
    FormEvent ke;
    w().lstParams_KeyDown(w().lstParams(), ke);
    fw::Keyboard::Reset();
    EXPECT_EQ(Current(), 1) << w().sldSeg()->Value();
    // Moving the slider also moves the current segment, so two Down presses go from 2 through 3 to
    // 4.
    w().sldSeg()->SetValue(2);
    QTest::keyClick(GridWidget(), Qt::Key_Down);
    QTest::keyClick(GridWidget(), Qt::Key_Down);
    EXPECT_EQ(Current(), 4);
    // Another key moves nothing.
    QTest::keyClick(GridWidget(), Qt::Key_A);
    EXPECT_EQ(Current(), 4);
}

TEST_F(GridRows, TheWindowsArrowKeysAreReadFromTheKeyboard)
{
    Five(2);
    // The key's text plays no part: the right arrow is down now.
    fw::Keyboard::SetKeyDown(fw::Keyboard::KeyRight, true);
    EXPECT_TRUE(w().Event_KeyDown(QStringLiteral("x")));
    EXPECT_EQ(Current(), 3);
    fw::Keyboard::SetKeyDown(fw::Keyboard::KeyRight, false);
    // With the right arrow released the call returns false and segment 3 stays, whatever character
    // is passed. The return value tells whether a key was acted on.
    EXPECT_FALSE(w().Event_KeyDown(QString(QChar(29))));
    EXPECT_EQ(Current(), 3);
    fw::Keyboard::SetKeyDown(fw::Keyboard::KeyLeft, true);
    EXPECT_TRUE(w().Event_KeyDown(QString()));
    EXPECT_EQ(Current(), 2);
}

TEST_F(GridRows, MenuEnablingFollowsTheLocks)
{
    Five();
    fw::MenuItem* bar = w().MenuBar();
    ASSERT_NE(bar, nullptr);
    // A name that the menu bar doesn't have reads as not enabled, so a missing item fails the
    // checks that expect true.
    auto enabled = [&](const char* name) {
        fw::MenuItem* it = bar->Find(QString::fromLatin1(name));
        return it && it->Enabled;
    };
    // The items are switched off first, so those found enabled afterwards were enabled by the
    // handler.
    for (const char* name : {"SegmentToolsLockSelectedRows", "LockAllButSelRows", "SegmentToolsDeleteAllButSelectedRows"})
        w().SetMenuItemEnabled(QString::fromLatin1(name), false);
    FormEvent e;
    w().lstParams_EnableMenuItems(w().lstParams(), e);
    EXPECT_TRUE(enabled("SegmentToolsLockSelectedRows"));
    EXPECT_TRUE(enabled("LockAllButSelRows"));
    EXPECT_FALSE(enabled("SegmentToolsDeleteAllButSelectedRows"));
    // Locking is imitated by writing the list of locked rows directly. One entry is enough to
    // enable the delete item, which stayed off while the list was empty.
    Globals::lstParamsChkd = {2};
    w().lstParams_EnableMenuItems(w().lstParams(), e);
    EXPECT_TRUE(enabled("SegmentToolsDeleteAllButSelectedRows"));
}

TEST_F(GridRows, DroppedSessionFilesOpenOrInsert)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Writes a file into the temporary directory and returns its path. The QFile is closed when
    // the lambda ends, so the bytes are on disk before a handler opens the file.
    auto write = [&](const QString& name, const QByteArray& bytes) {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    };
    QList<SegValues> vals(2);
    vals[0].SegmentTime = 0;
    vals[0].Frequency = 7;
    vals[1].SegmentTime = 40;
    vals[1].Frequency = 8;
    const QByteArray image = orl::Encode(vals, 40);
    const QString orlPath = write(QStringLiteral("Two.orl"), image);
    const QString ornPath = write(QStringLiteral("Three.orn"),
        "ORVANE Internal Session\nversion=1.0\n#\n-----\nSTART\n"
        "0;4;180;180;0;0;100;100;100;100;\n20;5;180;180;0;0;100;100;100;100;\n"
        "20;6;180;180;0;0;100;100;100;100;\nEND\n");
    // A valid image less its last 12 bytes, so the start still looks like a proper session file.
    const QString brokenPath = write(QStringLiteral("Broken.orl"), image.left(image.size() - 12));
    fw::DragItem item;
    FormEvent e;
    // The event holds a pointer to item, so later changes to item.Files reach the following calls
    // without setting the event again.
    e.drag = &item;

    // A changed session asks first; No drops the changes and opens the file.
    Five();
    Globals::handleChanged();
    // The answer is queued before the drop, because the question is asked inside the handler call.
    fw::DialogScript::PushMsgBoxResult(fw::MR_No);
    item.Files = {orlPath};
    // Starts on another page, so the value 3 expected below shows that a drop brings up the Grid
    // page.
    w().TabPanel1()->SetValue(0);
    w().lstParams_DropObject(w().lstParams(), e);
    EXPECT_TRUE(Asked(QStringLiteral("Save Changes?")));
    EXPECT_EQ(Freqs(), (QList<double>{7, 8}));
    EXPECT_EQ(w().TabPanel1()->Value(), 3);
    EXPECT_TRUE(CellsFollowSegments());

    // With Alt the basic session file is inserted into the present session.
    fw::Keyboard::SetAltKey(true);
    // The item still names Two.orl, so its two segments join the two already present, making four.
    w().lstParams_DropObject(w().lstParams(), e);
    EXPECT_EQ(Globals::sess->segs.size(), 4u);
    fw::Keyboard::Reset();

    // An internal session file opens.
    Globals::Changed = false;
    // The changed flag was cleared by hand just before, so this drop opens the file without the
    // save question, for which no answer is queued.
    item.Files = {ornPath};
    w().lstParams_DropObject(w().lstParams(), e);
    EXPECT_EQ(Freqs(), (QList<double>{4, 5, 6}));

    // A truncated file is reported and changes nothing.
    fw::DialogScript::ClearRecords();
    Globals::Changed = false;
    // Keeps the session pointer, so the check below catches a session that was replaced as well as
    // one that was altered.
    const auto before = Globals::sess;
    item.Files = {brokenPath};
    w().lstParams_DropObject(w().lstParams(), e);
    EXPECT_FALSE(fw::DialogScript::Records().isEmpty());
    EXPECT_EQ(Globals::sess, before);
    EXPECT_EQ(Freqs(), (QList<double>{4, 5, 6}));

    // A dropped item without a file does nothing.
    fw::DialogScript::ClearRecords();
    item.Files.clear();
    w().lstParams_DropObject(w().lstParams(), e);
    EXPECT_TRUE(fw::DialogScript::Records().isEmpty());
}

TEST_F(GridRows, SortingIsRefusedAndEvenRowsAreShaded)
{
    Five();
    FormEvent e;
    EXPECT_TRUE(w().lstParams_SortColumn(w().lstParams(), e));
    int result = 0;
    e.row = 4;
    e.row2 = 0;
    e.column = 3;
    e.compareResult = &result;
    // Rows 4 and 0 hold 14 and 10 in column 3, so the greater first row gives 1. The result comes
    // back through the pointer in the event; a tie gives -1, not 0.
    EXPECT_TRUE(w().lstParams_CompareRows(w().lstParams(), e));
    EXPECT_EQ(result, 1);
    e.row = 0;
    e.row2 = 0;
    w().lstParams_CompareRows(w().lstParams(), e);
    EXPECT_EQ(result, -1);   // equal numbers too
    // A header click leaves the order.
    QTest::mouseClick(GridWidget(), Qt::LeftButton, Qt::NoModifier, QPoint(CellCentre(0, 3).x(), 2));
    // The click was 2 pixels from the top of the widget, in the header above column 3.
    EXPECT_TRUE(CellsFollowSegments());
    // Row 0 is drawn on the pale blue, row 1 on the list's own background.
    Grid().SelectNone();
    // The selection was cleared first so that no highlight covers the row colours. The samples lie
    // 2 pixels in from the top right corner of the cells in column 11.
    const QImage img = GridWidget()->grab().toImage();
    const QRect r0 = Grid().CellRect(0, 11), r1 = Grid().CellRect(1, 11);
    EXPECT_EQ(QColor(img.pixel(r0.right() - 2, r0.top() + 2)), QColor(0xE1, 0xEF, 0xF7));
    EXPECT_NE(QColor(img.pixel(r1.right() - 2, r1.top() + 2)), QColor(0xE1, 0xEF, 0xF7));
}

TEST_F(GridRows, PointerHelpWhileTheHelpWindowIsOpen)
{
    QStringList written;
    // The writer captures a local list by reference, so it has to be removed before the test
    // returns.
    navigation::SetHelpWriter([&](const QString& t) { written << t; });
    FormEvent e;
    w().Hover_MouseEnter(w().lstParams(), e);
    ASSERT_EQ(written.size(), 1);
    const QStringList paragraphs = written.first().split(QStringLiteral("\n\n"));
    ASSERT_EQ(paragraphs.size(), 7);
    EXPECT_EQ(paragraphs.first(), QStringLiteral("The Grid Panel shows a list of the segments in your session."));
    EXPECT_TRUE(paragraphs.last().startsWith(QStringLiteral("You can also lock rows")));
    navigation::SetHelpWriter({});
    // With an empty writer the hover adds no text, so the count stays at 1.
    w().Hover_MouseEnter(w().lstParams(), e);
    EXPECT_EQ(written.size(), 1);
}

} // namespace
