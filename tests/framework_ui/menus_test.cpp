// Menus: handlers by item name, EnableMenuItems before a shortcut is matched, separators,
// checked items and pop-ups.
#include "framework_core/Dialogs.h"
#include "framework_ui/Controls.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <gtest/gtest.h>

using namespace fw;

namespace {
// Tests below rely on this layout by position as well as by name: two menus, three File entries
// with the separator at index 1, and Undo before Show Locks. An item added or moved here changes
// the counts and indexes they assert.
std::shared_ptr<MenuItem> makeBar()
{
    auto bar = std::make_shared<MenuItem>("MenuBar1");
    MenuItem* file = bar->Append("FileMenu", "File");
    file->Append("FileSave", "Save", "Ctrl+S");
    file->AppendSeparator();
    file->Append("FileQuit", "Quit", "Ctrl+Q");
    MenuItem* edit = bar->Append("EditMenu", "Edit");
    MenuItem* undo = edit->Append("EditUndo", "Undo", "Ctrl+Z");
    undo->AutoEnable = false;
    edit->Append("EditShowLocks", "Show Locks");
    return bar;
}

// Qt delivers shortcuts only in an active window, so tests that press keys need one that is really
// shown. The destructor also clears the application's handlers, which are static and would
// otherwise outlive the window into the next test.
struct ShownWindow {
    Window w;
    ShownWindow()
    {
        DialogScript::Begin();
        w.SetMenuBar(makeBar());
        w.Show();
        QApplication::setActiveWindow(&w);
        (void)QTest::qWaitForWindowActive(&w, 1000);
    }
    ~ShownWindow() { w.Close(); DialogScript::End(); AppMenu::ClearHandlers(); }
};
} // namespace

TEST(Menus, HandlersByNameWindowFirstThenApplicationTrueMeansHandled)
{
    Window w;
    w.SetMenuBar(makeBar());
    QStringList log;
    // Returning false passes the item on, so the application's handler runs as well and its true
    // becomes the result. Both lines land in the log, window first.
    w.AddMenuHandler("FileSave", [&] { log << "window save"; return false; });
    AppMenu::SetHandler("FileSave", [&] { log << "app save"; return true; });
    AppMenu::SetHandler("FileQuit", [&] { log << "app quit"; return true; });
    // Registered in lower case yet found for "FileQuit", so the case of a name does not matter. It
    // returns true, which is why "app quit" is missing from the log.
    w.AddMenuHandler("filequit", [&] { log << "window quit"; return true; });
    EXPECT_TRUE(w.HandleMenuItem(w.MenuBar()->Find("FileSave")));
    EXPECT_TRUE(w.HandleMenuItem("FileQuit"));
    EXPECT_FALSE(w.HandleMenuItem("EditShowLocks"));
    EXPECT_EQ(log, (QStringList{"window save", "app save", "window quit"}));
    // The handlers hold a reference to the local log, so they must go before it does.
    AppMenu::ClearHandlers();
}

TEST(Menus, EnableMenuItemsResetsToAutoEnableAndShowsTheResult)
{
    Window w;
    w.SetMenuBar(makeBar());
    bool canUndo = false;
    w.OnEnableMenuItems = [&] {
        w.MenuBar()->Find("EditUndo")->Enabled = canUndo;
        w.MenuBar()->Find("EditShowLocks")->Checked = true;
    };
    MenuItem* undo = w.MenuBar()->Find("EditUndo");
    w.RunEnableMenuItems();
    EXPECT_FALSE(undo->Enabled);
    canUndo = true;
    w.RunEnableMenuItems();
    EXPECT_TRUE(undo->Enabled);
    // The Qt menu shows the same: a separator, the checked item, the enabled Undo.
    QMenuBar* qbar = w.QtMenuBar();
    ASSERT_TRUE(qbar);
    const QList<QAction*> top = qbar->actions();
    ASSERT_EQ(top.size(), 2);
    const QList<QAction*> file = top[0]->menu()->actions();
    // Save, the separator and Quit: a separator counts as an action of its own.
    ASSERT_EQ(file.size(), 3);
    EXPECT_TRUE(file[1]->isSeparator());
    EXPECT_EQ(file[0]->shortcut(), QKeySequence("Ctrl+S"));
    const QList<QAction*> edit = top[1]->menu()->actions();
    EXPECT_TRUE(edit[0]->isEnabled());
    EXPECT_TRUE(edit[1]->isChecked());
    // A new item appears in the menu bar on the next update.
    w.MenuBar()->Find("FileMenu")->Append("FileRecent", "Recent");
    w.RunEnableMenuItems();
    // The three earlier entries plus Recent, read through the same QMenuBar pointer as before.
    EXPECT_EQ(qbar->actions()[0]->menu()->actions().size(), 4);
}

TEST(Menus, ShortcutSeesWhatEnableMenuItemsDecided)
{
    ShownWindow s;
    Window& w = s.w;
    bool canUndo = false;
    int undos = 0, enables = 0;
    w.OnEnableMenuItems = [&] {
        ++enables;
        w.MenuBar()->Find("EditUndo")->Enabled = canUndo;
    };
    w.AddMenuHandler("EditUndo", [&] { ++undos; return true; });
    w.RunEnableMenuItems();
    ASSERT_FALSE(w.MenuBar()->Find("EditUndo")->Enabled);
    // Disabled in Qt until EnableMenuItems runs again: the shortcut must ask it first.
    canUndo = true;
    QTest::keyClick(&w, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_GE(enables, 1);
    EXPECT_EQ(undos, 1);
    // The opposite case: the last press left Undo enabled, so only asking again before the match
    // keeps the count at 1.
    canUndo = false;
    QTest::keyClick(&w, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(undos, 1);
}

TEST(Menus, PopUpTakesTheScriptedChoiceAndSkipsDisabledItems)
{
    DialogScript::Begin();
    MenuItem base("pop");
    base.AddRow("1 sec");
    base.AddRow("5 sec")->Enabled = false;
    base.AddRow("10 sec");
    // Choices are matched by text and used up in order, one for each PopUp, so the fourth call
    // finds the queue empty.
    MenuScript::PushChoice("10 sec");
    MenuScript::PushChoice("5 sec");
    MenuScript::PushChoice("");
    MenuItem* a = base.PopUp();
    ASSERT_TRUE(a);
    EXPECT_EQ(a->Text, "10 sec");
    EXPECT_EQ(base.PopUp(), nullptr);   // disabled
    EXPECT_EQ(base.PopUp(), nullptr);   // dismissed
    EXPECT_EQ(base.PopUp(), nullptr);   // nothing queued
    DialogScript::End();
}

TEST(Menus, TreeEditing)
{
    MenuItem m("root");
    m.AddRow("a");
    // The tree takes ownership and sets the parent; "a" moves from index 0 to 1, then back to 0
    // once "z" is removed.
    m.Insert(0, std::make_unique<MenuItem>("z", "z"));
    EXPECT_EQ(m.Count(), 2);
    EXPECT_EQ(m.Item(0)->Name, "z");
    EXPECT_EQ(m.Item(0)->Parent(), &m);
    // With two items, index 5 is out of range and gives null.
    EXPECT_EQ(m.Item(5), nullptr);
    m.Remove(0);
    EXPECT_EQ(m.Item(0)->Name, "a");
    m.RemoveAll();
    EXPECT_EQ(m.Count(), 0);
}

TEST(Menus, TheWindowsContentHeightFollowsTheMenuBarsHeightWhenItsFontOrTitlesChange)
{
    Window w;
    w.SetSize(400, 300);
    w.SetMenuBar(makeBar());
    QMenuBar* bar = w.QtMenuBar();
    ASSERT_NE(bar, nullptr);
    // Asks the bar anew at each call, so a changed font shows up in the expected value.
    const auto barHeight = [&] { return bar->sizeHint().height(); };
    // Height() is the content below the menu bar, while Qt's height() is the whole widget.
    EXPECT_EQ(w.Height(), w.height() - barHeight());
    QFont big = bar->font();
    big.setPixelSize(40);
    bar->setFont(big);
    // Makes sure the big font really took effect before the next check relies on it.
    ASSERT_GT(barHeight(), 40);
    EXPECT_EQ(w.Height(), w.height() - barHeight());   // measured again, not the old height
    w.SetSize(400, 300);
    // SetSize sets the content's size, so the widget grows by the bar: 300 plus its height.
    EXPECT_EQ(w.Height(), 300);
    EXPECT_EQ(w.height(), 300 + barHeight());
    // A rebuilt bar (a title more) is measured anew too.
    auto more = makeBar();
    // Append returns the new item, so the second call puts About inside Help.
    more->Append("HelpMenu", "Help")->Append("HelpAbout", "About");
    w.SetMenuBar(more);
    bar = w.QtMenuBar();
    EXPECT_EQ(w.Height(), w.height() - bar->sizeHint().height());
}
