// The Edit menu, the text controls' own contextual menu, the program's shortcuts from another
// window, text changes set by code and the first focus, on the real main window as a user
// meets them: right-click Paste into a length field and the saved file, Edit > Delete on a
// selection, Ctrl+E with the help window in front, the band caption and the opening focus.
#include "app/App.h"
#include "shell/Preferences.h"
#include "codecs/OrlFormat.h"
#include "codecs/SegmentValues.h"
#include "globals/Globals.h"
#include "helpwindows/HelpWindow.h"
#include "mainwindow/form/SessionWindow.h"
#include "mainwindow/lifecycle/MenuCommands.h"
#include "model/Session.h"
#include "framework_core/Clipboard.h"
#include "framework_core/Dialogs.h"
#include "framework_core/System.h"
#include "framework_ui/Listbox.h"
#include "framework_ui/Menu.h"
#include "framework_ui/TextControls.h"
#include "support/TestSupport.h"
#include "support/UserInput.h"
#include "AppWindowFixture.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

class EditMenu : public AppWindowTest {
protected:
    void TearDown() override
    {
        if (Globals::wHelp)
            Globals::wHelp->Close();
        AppWindowTest::TearDown();
    }

    // A basic session file of these lengths, frequencies 5, 6, 7 ..., opened with File > Open.
    QString OpenSession(const char* name, const QList<double>& lengths)
    {
        const QString path = WriteSessionFile(name, lengths);
        if (Globals::Changed)
            fw::DialogScript::PushMsgBoxResult(fw::MR_No);
        fw::DialogScript::PushPath(path);
        EXPECT_TRUE(fw::AppMenu::Handle(QStringLiteral("OpenORL")));
        return path;
    }
    static orl::ReadResult ReadFile(const QString& path)
    {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return orl::Decode(f.readAll());
    }

    // A right click on the widget, answered with the menu item; a menu that the framework did
    // not script (Qt's own) is closed, so the test goes on.
    void RightClick(QWidget* widget, const QString& choice)
    {
        fw::MenuScript::PushChoice(choice);
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [] {
            if (QWidget* popup = QApplication::activePopupWidget())
                popup->close();
        });
        closer.start(200);
        // As the window system delivers it: press, the contextual-menu request, release.
        QWidget* top = widget->window();
        QTest::mouseClick(top->windowHandle(), Qt::RightButton, Qt::NoModifier,
                          widget->mapTo(top, widget->rect().center()));
    }
    // The menu bar item of that caption, in the menu of that title, chosen as a user does: the
    // menu opens (its refresh runs) and the item is triggered when it is enabled.
    // The item as the user finds it: in the menu once it has opened (its opening may build
    // the menus afresh).
    QAction* MenuAction(const QString& menuTitle, const QString& caption)
    {
        for (QAction* top : w->QtMenuBar()->actions())
            if (top->menu() && top->text() == menuTitle) {
                emit top->menu()->aboutToShow();
                break;
            }
        for (QAction* top : w->QtMenuBar()->actions())
            if (top->menu() && top->text() == menuTitle)
                for (QAction* a : top->menu()->actions())
                    if (a->text() == caption)
                        return a;
        return nullptr;
    }
    bool Choose(const QString& menuTitle, const QString& caption)
    {
        QAction* a = MenuAction(menuTitle, caption);
        if (!a || !a->isEnabled())
            return false;
        a->trigger();
        return true;
    }
    void ClickInto(fw::TextField* f)
    {
        QTest::mouseClick(f->LineEdit(), Qt::LeftButton, Qt::NoModifier, f->LineEdit()->rect().center());
        QApplication::processEvents();
    }

};

} // namespace

TEST_F(EditMenu, RightClickPasteIntoALengthFieldIsStoredAndSaved)
{
    // Two segments: a click in the total length field then opens nothing.
    OpenSession("two.orl", {0, 30});
    w->bvlEditor()->Push();
    w->sldSeg()->SetValue(2);
    ClickInto(w->txtSegTime(1));
    ASSERT_TRUE(w->txtSegTime(1)->HasFocus());
    fw::Clipboard::SetText(QStringLiteral("45"));
    RightClick(w->txtSegTime(1)->LineEdit(), QStringLiteral("EditSelectAll"));
    ASSERT_EQ(w->txtSegTime(1)->SelText(), QStringLiteral("30"));
    RightClick(w->txtSegTime(1)->LineEdit(), QStringLiteral("EditPaste"));
    EXPECT_EQ(w->txtSegTime(1)->Text(), QStringLiteral("45"));
    EXPECT_EQ(Globals::sess->segs[1]->SegmentTime(), 45);
    EXPECT_TRUE(Globals::Changed);

    // The fields that only show a value stay as they are: after Select All, Delete is not
    // offered (the choice finds no item to take it) and the text stays.
    fw::TextField* total = w->txtPos(0);
    const QString totalText = total->Text();
    RightClick(total->LineEdit(), QStringLiteral("EditSelectAll"));
    RightClick(total->LineEdit(), QStringLiteral("EditClear"));
    EXPECT_FALSE(fw::MenuScript::LastOffered().isEmpty());
    fw::MenuScript::Clear();
    EXPECT_EQ(total->Text(), totalText);

    // File > Save writes the pasted length (a session opened from the computer asks where).
    const QString saveTo = dir.filePath(QStringLiteral("saved.orl"));
    fw::DialogScript::PushPath(saveTo);
    ASSERT_TRUE(userinput::Choose(*w, {QStringLiteral("File"), QStringLiteral("Save")}));
    EXPECT_EQ(fw::DialogScript::PendingAnswers(), 0);
    const orl::ReadResult saved = ReadFile(saveTo);
    ASSERT_TRUE(saved.ok) << saved.error.toStdString();
    ASSERT_EQ(saved.segs.size(), 2);
    EXPECT_EQ(saved.segs[1].SegmentTime, 45);
}

TEST_F(EditMenu, EditDeleteOnASelectionStoresWhatIsLeft)
{
    OpenSession("three.orl", {0, 30, 30});
    w->bvlEditor()->Push();
    w->sldSeg()->SetValue(2);
    fw::TextField* freq = w->txtORL(1);
    ClickInto(freq);
    ASSERT_TRUE(freq->HasFocus());
    freq->SelectAll();
    for (char k : {'1', '2'})
        QTest::keyClick(freq->LineEdit(), k);
    ASSERT_EQ(Globals::sess->segs[1]->Frequency(), 12);
    // Nothing selected: nothing to delete.
    freq->SetSelStart(2);
    EXPECT_FALSE(Choose(QStringLiteral("&Edit"), QStringLiteral("&Delete")));
    freq->SetSelStart(1);
    freq->SetSelLength(1);
    ASSERT_TRUE(Choose(QStringLiteral("&Edit"), QStringLiteral("&Delete")));
    EXPECT_EQ(freq->Text(), QStringLiteral("1"));
    EXPECT_EQ(Globals::sess->segs[1]->Frequency(), 1);
    // Cut is enabled only with a selection, Paste only in a text field.
    freq->SetSelStart(0);
    EXPECT_FALSE(MenuAction(QStringLiteral("&Edit"), QStringLiteral("Cu&t"))->isEnabled());
    fw::Clipboard::SetText(QStringLiteral("3"));
    EXPECT_TRUE(MenuAction(QStringLiteral("&Edit"), QStringLiteral("&Paste"))->isEnabled());
    w->setFocus();
    EXPECT_FALSE(MenuAction(QStringLiteral("&Edit"), QStringLiteral("&Paste"))->isEnabled());
}

// A grid cell being edited takes the framework's contextual menu and the Edit menu's Paste,
// and a paste goes into it whole: the column's rule holds it as it holds a typed text.
TEST_F(EditMenu, PasteIntoAGridCellIsHeldByItsColumnsRule)
{
    OpenSession("three.orl", {0, 30, 45});   // frequencies 5, 6, 7
    w->bvlGrid()->Push();
    ASSERT_EQ(w->TabPanel1()->Value(), 3);
    QTest::mouseClick(w->cnvChkEdit()->Widget(), Qt::LeftButton, Qt::NoModifier,
                      w->cnvChkEdit()->Widget()->rect().center());
    ASSERT_TRUE(w->chkEdit()->Value());
    fw::Listbox* grid = w->lstParams();
    QTest::mouseClick(grid->Widget(), Qt::LeftButton, Qt::NoModifier, grid->CellRect(1, 3).center());
    // The user goes on once the window took the click's selection (its capture timer).
    ASSERT_TRUE(testsupport::waitUntil([&] { return w->lstSelTimer()->Mode() == fw::Timer::ModeOff; }));
    fw::ListboxCellEditor* cell = grid->ActiveCell();
    ASSERT_NE(cell, nullptr);
    ASSERT_TRUE(cell->Edit()->hasFocus());
    Globals::Changed = false;

    // Right-click > Paste: the framework's menu; a text of no number gives 0.
    fw::Clipboard::SetText(QStringLiteral("The E"));
    RightClick(cell->Edit(), QStringLiteral("EditPaste"));
    QApplication::processEvents();
    EXPECT_EQ(fw::MenuScript::Pending(), 0);
    EXPECT_EQ(fw::MenuScript::LastOffered(),
              (QStringList{"EditCut", "EditCopy", "EditPaste", "EditClear", "EditSelectAll"}));
    EXPECT_EQ(grid->Cell(1, 3), QStringLiteral("0"));
    EXPECT_EQ(Globals::sess->segs[1]->Frequency(), 0);
    EXPECT_TRUE(Globals::Changed);

    // Edit > Paste acts on the cell too.
    fw::Clipboard::SetText(QStringLiteral("12.5"));
    cell->Edit()->selectAll();
    ASSERT_TRUE(Choose(QStringLiteral("&Edit"), QStringLiteral("&Paste")));
    EXPECT_EQ(grid->Cell(1, 3), QStringLiteral("12.5"));
    EXPECT_EQ(Globals::sess->segs[1]->Frequency(), 12.5);
    EXPECT_TRUE(Globals::Changed);
    grid->EndEdit();
}

TEST_F(EditMenu, TheProgramsShortcutsWorkWithTheHelpWindowInFront)
{
    ASSERT_TRUE(Choose(QStringLiteral("Help"), QStringLiteral("Help Window")));
    HelpWindow* help = Globals::wHelp;
    ASSERT_NE(help, nullptr);
    help->activateWindow();
    // The help window floats, transient for the main window; the offscreen platform leaves
    // the main window active for it, where a window manager gives the click's window the keys.
    QApplication::setActiveWindow(help);
    ASSERT_TRUE(QTest::qWaitForWindowActive(help));
    ASSERT_EQ(QApplication::activeWindow(), help);
    help->txtHelp()->SetFocus();
    ASSERT_EQ(w->TabPanel1()->Value(), 0);
    QTest::keyClick(help->txtHelp()->Editor(), Qt::Key_E, Qt::ControlModifier);
    EXPECT_EQ(w->TabPanel1()->Value(), 2);
    QTest::keyClick(help->txtHelp()->Editor(), Qt::Key_G, Qt::ControlModifier);
    EXPECT_EQ(w->TabPanel1()->Value(), 3);
    // The help window's enabling decides: the main window's own items are off there, even
    // with unsaved changes.
    Globals::handleChanged();
    QTest::keyClick(help->txtHelp()->Editor(), Qt::Key_H, Qt::ControlModifier);
    EXPECT_EQ(w->TabPanel1()->Value(), 0);
    EXPECT_FALSE(w->MenuBar()->Find(QStringLiteral("SaveORL"))->Enabled);
    // The Edit items act on the help window's text.
    help->txtHelp()->SetText(QStringLiteral("Some help"));
    ASSERT_TRUE(Choose(QStringLiteral("&Edit"), QStringLiteral("Select &All")));
    EXPECT_EQ(help->txtHelp()->SelText(), QStringLiteral("Some help"));
    ASSERT_TRUE(Choose(QStringLiteral("&Edit"), QStringLiteral("&Copy")));
    EXPECT_EQ(fw::Clipboard::Text(), QStringLiteral("Some help"));
}

TEST_F(EditMenu, TheBandCaptionFollowsEveryFrequencySet)
{
    // The new session's two segments of 10 Hz: showing the second writes the text the
    // frequency field already holds, and its band caption is still chosen.
    w->bvlEditor()->Push();
    const QString shown = w->txtORL(1)->Text();
    w->sldSeg()->SetValue(2);
    ASSERT_EQ(w->txtORL(1)->Text(), shown);
    EXPECT_EQ(w->lblEdFreq()->Text(), QStringLiteral("Frequency value in Alpha Range"));
}

TEST_F(EditMenu, TheWindowOpensWithTheFocusWaitingForTheFrequencyField)
{
    ASSERT_EQ(w->TabPanel1()->Value(), 0);
    EXPECT_EQ(w->PendingFocus(), w->txtORL(1));
    EXPECT_EQ(w->FocusedTextControl(), nullptr);
    // A key on the Home page reaches no field.
    const QStringList before = {w->txtSegTime(0)->Text(), w->txtSegTime(1)->Text(), w->txtSegTime(2)->Text()};
    QTest::keyClick(w.get(), Qt::Key_5);
    EXPECT_EQ((QStringList{w->txtSegTime(0)->Text(), w->txtSegTime(1)->Text(), w->txtSegTime(2)->Text()}), before);
    // Its page showing gives it the focus.
    w->TabPanel1()->SetValue(2);
    EXPECT_TRUE(w->txtORL(1)->HasFocus());
}
