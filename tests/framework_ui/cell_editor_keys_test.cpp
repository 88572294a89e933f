// Keys held with Ctrl in a list's open cell editor, on a shown window with a menu bar, as a
// text field takes them: the menus' shortcuts (Undo, Redo) come before the editor's own
// bindings; select all, copy, paste and cut stay with the cell; a character key with Ctrl that
// no menu takes is dropped; Ctrl with an arrow moves in the cell.
#include "framework_core/Clipboard.h"
#include "framework_core/Dialogs.h"
#include "framework_ui/Controls.h"
#include "framework_ui/Listbox.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

using namespace fw;

namespace {

struct CellKeys : ::testing::Test {
    Window w;
    Listbox* lb = nullptr;
    QStringList menu, offered;
    void SetUp() override
    {
        DialogScript::Begin();
        w.SetSize(400, 300);
        auto bar = std::make_shared<MenuItem>("MenuBar1");
        MenuItem* edit = bar->Append("EditMenu", "Edit");
        edit->Append("EditUndo", "Undo", "Ctrl+Z");
        edit->Append("EditRedo", "Redo", "Ctrl+Shift+Z");
        edit->Append("NextSegment", "Next", "Ctrl+Right");
        edit->Append("navAudio", "Audio", "Ctrl+A");
        w.SetMenuBar(bar);
        for (const char* item : {"EditUndo", "EditRedo", "NextSegment", "navAudio"})
            w.AddMenuHandler(item, [this, item] { menu << item; return true; });
        lb = w.Add<Listbox>(PropertyRecord({{"Name", "lst"}, {"Left", 0}, {"Top", 0}, {"Width", 300},
                                            {"Height", 200}, {"ColumnCount", 2}, {"DefaultRowHeight", 20}}));
        lb->AddRow(QStringList{QStringLiteral("a"), QStringLiteral("12.5")});
        lb->SetColumnType(1, Listbox::TypeEditable);
        // A number cell's filter, as the grid's.
        lb->OnCellKeyDown = [this](int, int, const QString& k) {
            const ushort code = k.at(0).unicode();
            offered << (code < 32 || code == 127 ? QString::number(code) : k);
            return !(k.at(0).isDigit() || k == "." || code == 127 || code == 8 || code == 13
                     || (code >= 28 && code <= 31));
        };
        w.RaiseOpen();
        w.Show();
        QApplication::setActiveWindow(&w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        QTest::mouseClick(lb->Widget(), Qt::LeftButton, {}, lb->CellRect(0, 1).center());
        QApplication::processEvents();
        ASSERT_NE(lb->ActiveCell(), nullptr);
        ASSERT_TRUE(Edit()->hasFocus());
    }
    void TearDown() override
    {
        w.Close();
        DialogScript::End();
        AppMenu::ClearHandlers();
    }
    QLineEdit* Edit() const { return lb->ActiveCell() ? lb->ActiveCell()->Edit() : nullptr; }
    // A key typed where the focus is, through the window system: shortcuts see it first.
    void key(int k, Qt::KeyboardModifiers m = {})
    {
        QWindow* win = w.windowHandle();
        ASSERT_TRUE(win);
        QTest::keyPress(win, Qt::Key(k), m);
        QTest::keyRelease(win, Qt::Key(k), m);
        QApplication::processEvents();
    }
};

} // namespace

TEST_F(CellKeys, UndoAndRedoAreTheMenusAndTheCellKeepsItsText)
{
    Edit()->selectAll();
    key(Qt::Key_3);
    ASSERT_EQ(Edit()->text(), "3");
    key(Qt::Key_Z, Qt::ControlModifier);
    key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(menu, (QStringList{"EditUndo", "EditRedo"}));
    ASSERT_NE(Edit(), nullptr);   // the edit goes on
    EXPECT_EQ(Edit()->text(), "3");   // the editor's own undo did not run
    // A character key with Ctrl that no menu takes changes nothing and is offered to nobody
    // (the editor's Ctrl+K would delete to the end, its Ctrl+Y redo).
    Edit()->setCursorPosition(0);
    key(Qt::Key_K, Qt::ControlModifier);
    key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(Edit()->text(), "3");
    EXPECT_EQ(offered, QStringList{"3"});
    EXPECT_EQ(menu.size(), 2);
}

TEST_F(CellKeys, SelectAllCopyPasteAndCutStayWithTheCellAndCtrlArrowsMoveInIt)
{
    Edit()->setText("12.5");
    key(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(Edit()->selectedText(), "12.5");
    key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(Clipboard::Text(), "12.5");
    key(Qt::Key_X, Qt::ControlModifier);   // typed as Delete over the selection
    EXPECT_EQ(Edit()->text(), "");
    Clipboard::SetText("7a8");
    offered.clear();
    key(Qt::Key_V, Qt::ControlModifier);   // whole, past the cell's key filter
    EXPECT_EQ(Edit()->text(), "7a8");
    EXPECT_TRUE(offered.isEmpty());
    EXPECT_TRUE(menu.isEmpty());
    // Ctrl+Right is the cell's (offered to its filter as a right arrow), not the menu's.
    Edit()->setCursorPosition(0);
    offered.clear();
    key(Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(Edit()->cursorPosition(), 3);   // past the word "7a8"
    EXPECT_EQ(offered, QStringList{"29"});
    EXPECT_TRUE(menu.isEmpty());
}
