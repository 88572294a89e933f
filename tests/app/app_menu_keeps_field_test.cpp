// The Edit menu opened from the menu bar with its keys, as a user does (Alt+E, then the item's
// letter): the menu takes the keyboard for a while, and the field it came from keeps its text,
// caret and selection, so the chosen item acts on what the user selected, in every kind of
// field: the value fields with a format, the length fields, and the grid's cell editor.
#include "framework_core/Clipboard.h"
#include "framework_ui/Listbox.h"
#include "framework_ui/TextControls.h"
#include "support/TestSupport.h"
#include "AppWindowFixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class MenuKeepsField : public AppWindowTest {
protected:
    void TearDown() override
    {
        LeaveWindow();
        AppWindowTest::TearDown();
    }
    // A basic session of three segments (the first a start of 0 s, then 30 s each), frequencies
    // 5, 6, 7, opened with File > Open.
    void OpenThree()
    {
        fw::DialogScript::PushPath(WriteSessionFile("three.orl", {0, 30, 30}));
        ASSERT_TRUE(fw::AppMenu::Handle(QStringLiteral("OpenORL")));
    }
    void ClickInto(QLineEdit* edit)
    {
        QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, edit->rect().center());
        QApplication::processEvents();
    }
    // Alt+E opens the Edit menu from the menu bar; the item's letter chooses it in the open menu.
    // False when the menu did not open.
    bool ChooseByKeys(Qt::Key item)
    {
        Key(Qt::Key_E, Qt::AltModifier);
        if (!testsupport::waitUntil([] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); }))
            return false;
        QMenu* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QTest::keyClick(menu, item);
        return testsupport::waitUntil([] { return !QApplication::activePopupWidget(); });
    }
    void TypeText(QLineEdit* edit, const QString& text)
    {
        for (QChar c : text)
            QTest::keyClick(edit, c.toLatin1());
    }
};

} // namespace

// A table of fields: each is focused by a click, given a text by the keyboard, its whole text
// selected with Ctrl+A, and then each Edit item is chosen by its keys.
TEST_F(MenuKeepsField, EditItemsChosenByKeysActOnTheSelectionOfEveryKindOfField)
{
    OpenThree();
    w->bvlEditor()->Push();
    w->sldSeg()->SetValue(2);
    struct Case {
        const char* what;
        fw::TextField* field;
        QString typed;
        std::function<double()> stored;
    };
    const QList<Case> cases = {
        {"frequency (a formatted value field)", w->txtORL(1), QStringLiteral("10"),
         [] { return Globals::sess->segs[1]->Frequency(); }},
        {"segment length", w->txtSegTime(1), QStringLiteral("40"),
         [] { return Globals::sess->segs[1]->SegmentTime(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QLineEdit* edit = c.field->LineEdit();
        ClickInto(edit);
        ASSERT_TRUE(c.field->HasFocus());
        Key(Qt::Key_A, Qt::ControlModifier);
        TypeText(edit, c.typed);
        ASSERT_EQ(c.stored(), c.typed.toDouble());

        // Paste replaces the selection, in the field and in the session.
        Key(Qt::Key_A, Qt::ControlModifier);
        ASSERT_EQ(c.field->SelText(), c.typed);
        fw::Clipboard::SetText(QStringLiteral("5"));
        ASSERT_TRUE(ChooseByKeys(Qt::Key_P));
        EXPECT_TRUE(c.field->HasFocus());
        EXPECT_EQ(c.field->Text(), QStringLiteral("5"));
        EXPECT_EQ(c.stored(), 5);

        // Copy takes the selection, which the menu leaves as it was.
        Key(Qt::Key_A, Qt::ControlModifier);
        TypeText(edit, QStringLiteral("12"));
        edit->setSelection(0, 1);
        ASSERT_TRUE(ChooseByKeys(Qt::Key_C));
        EXPECT_EQ(fw::Clipboard::Text(), QStringLiteral("1"));
        EXPECT_EQ(c.field->SelText(), QStringLiteral("1"));

        // Delete removes only the selected "1".
        ASSERT_TRUE(ChooseByKeys(Qt::Key_D));
        EXPECT_EQ(c.field->Text(), QStringLiteral("2"));
        EXPECT_EQ(c.stored(), 2);

        // Select All selects the whole text, and a key then replaces it.
        ASSERT_TRUE(ChooseByKeys(Qt::Key_A));
        EXPECT_EQ(c.field->SelText(), QStringLiteral("2"));
        TypeText(edit, QStringLiteral("9"));
        EXPECT_EQ(c.field->Text(), QStringLiteral("9"));
        EXPECT_EQ(c.stored(), 9);

        // Cut takes a selection made backwards, the caret at its start: "1" of "19".
        edit->setCursorPosition(0);
        TypeText(edit, QStringLiteral("1"));
        ASSERT_EQ(c.field->Text(), QStringLiteral("19"));
        edit->setSelection(1, -1);   // the "1", selected backwards
        ASSERT_TRUE(ChooseByKeys(Qt::Key_T));
        EXPECT_EQ(fw::Clipboard::Text(), QStringLiteral("1"));
        EXPECT_EQ(c.field->Text(), QStringLiteral("9"));
        EXPECT_EQ(c.stored(), 9);
        Key(Qt::Key_Tab);
    }
}

// The grid's cell editor keeps its edit and its selection through the menu: Paste replaces
// the selected digits, Copy takes the selected part and Delete removes it; the cell's edit goes
// on all along.
TEST_F(MenuKeepsField, EditItemsChosenByKeysActOnTheGridCellBeingEdited)
{
    OpenThree();
    w->bvlGrid()->Push();
    QTest::mouseClick(w->cnvChkEdit()->Widget(), Qt::LeftButton, Qt::NoModifier,
                      w->cnvChkEdit()->Widget()->rect().center());
    ASSERT_TRUE(w->chkEdit()->Value());
    fw::Listbox* grid = w->lstParams();
    QTest::mouseClick(grid->Widget(), Qt::LeftButton, Qt::NoModifier, grid->CellRect(1, 3).center());
    ASSERT_TRUE(testsupport::waitUntil([&] { return grid->ActiveCell() && grid->ActiveCell()->Edit()->hasFocus(); }));
    QLineEdit* cell = grid->ActiveCell()->Edit();
    cell->selectAll();
    fw::Clipboard::SetText(QStringLiteral("8"));
    ASSERT_TRUE(ChooseByKeys(Qt::Key_P));
    ASSERT_NE(grid->ActiveCell(), nullptr);
    EXPECT_EQ(grid->ActiveCell()->Edit(), cell);
    EXPECT_EQ(grid->Cell(1, 3), QStringLiteral("8"));
    EXPECT_EQ(Globals::sess->segs[1]->Frequency(), 8);

    cell->selectAll();
    TypeText(cell, QStringLiteral("12"));
    cell->setSelection(0, 1);
    ASSERT_TRUE(ChooseByKeys(Qt::Key_C));
    EXPECT_EQ(fw::Clipboard::Text(), QStringLiteral("1"));
    EXPECT_EQ(cell->selectedText(), QStringLiteral("1"));
    ASSERT_TRUE(ChooseByKeys(Qt::Key_D));
    EXPECT_EQ(grid->Cell(1, 3), QStringLiteral("2"));
    EXPECT_EQ(Globals::sess->segs[1]->Frequency(), 2);
    grid->EndEdit();
}

// The wizard's fields the same: Paste over a selected part replaces only that part.
TEST_F(MenuKeepsField, PasteChosenByKeysReplacesTheSelectionInAWizardField)
{
    w->bvlWizard()->Push();
    fw::TextField* field = w->txtWzFadeInTime();
    QLineEdit* edit = field->LineEdit();
    ClickInto(edit);
    ASSERT_TRUE(field->HasFocus());
    Key(Qt::Key_A, Qt::ControlModifier);
    TypeText(edit, QStringLiteral("30"));
    ASSERT_EQ(field->Text(), QStringLiteral("30"));
    edit->setSelection(0, 1);
    fw::Clipboard::SetText(QStringLiteral("4"));
    ASSERT_TRUE(ChooseByKeys(Qt::Key_P));
    EXPECT_EQ(field->Text(), QStringLiteral("40"));
    EXPECT_TRUE(field->HasFocus());
}
