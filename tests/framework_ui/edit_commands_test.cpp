// The standard editing commands of the text controls (the Edit menu's items, the control's own
// contextual menu, the keyboard's paste and cut), TextChange on every assignment from code, the
// focus asked for on a hidden page, and the one menu bar used from any window in front.
#include "framework_core/Clipboard.h"
#include "framework_core/Dialogs.h"
#include "framework_core/System.h"
#include "framework_ui/Controls.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <gtest/gtest.h>

using namespace fw;

namespace {

std::shared_ptr<MenuItem> EditBar()
{
    auto bar = std::make_shared<MenuItem>("MenuBar1");
    MenuItem* file = bar->Append("FileMenu", "File");
    MenuItem* save = file->Append("FileSave", "Save", "Ctrl+S");
    save->AutoEnable = false;
    file->Append("FileOpen", "Open", "Ctrl+O");
    MenuItem* edit = bar->Append("EditMenu", "Edit");
    edit->Append("EditCut", "Cut", "Ctrl+X");
    edit->Append("EditCopy", "Copy", "Ctrl+C");
    edit->Append("EditPaste", "Paste", "Ctrl+V");
    edit->Append("EditClear", "Delete");
    edit->Append("EditSelectAll", "Select All");
    return bar;
}

// The Qt action of a menu bar item, as the user chooses it.
QAction* ActionOf(Window& w, const QString& text)
{
    for (QAction* top : w.QtMenuBar()->actions())
        if (top->menu())
            for (QAction* a : top->menu()->actions())
                if (a->text() == text)
                    return a;
    return nullptr;
}

// A shown, active window holding a text field that records its key events.
struct FieldWindow {
    Window w;
    TextField* field;
    QStringList downs, ups;
    int changes = 0;
    explicit FieldWindow(bool withBar = true)
    {
        DialogScript::Begin();
        if (withBar)
            w.SetMenuBar(EditBar());
        w.SetSize(300, 120);
        field = w.Add<TextField>(PlaceRecord("fld", 10, 10, 200, 24));
        field->OnKeyDown = [this](const QString& k) { downs << k; return false; };
        field->OnKeyUp = [this](const QString& k) { ups << k; };
        field->OnTextChange = [this] { ++changes; };
        w.Show();
        QApplication::setActiveWindow(&w);
        (void)QTest::qWaitForWindowActive(&w, 1000);
        field->SetFocus();
    }
    ~FieldWindow()
    {
        field->Widget()->clearFocus();
        w.Close();
        DialogScript::End();
        MenuScript::Clear();
        AppMenu::ClearHandlers();
    }
    void Reset() { downs.clear(); ups.clear(); changes = 0; }
};

QString Chr(int c) { return QString(QChar(c)); }

// A right click as the window system delivers it (press, the contextual-menu request, release).
// A menu the framework did not script (Qt's own) is closed, so the test goes on.
void RightClick(QWidget* widget, QPoint at)
{
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
    });
    closer.start(200);
    QWidget* top = widget->window();
    QTest::mouseClick(top->windowHandle(), Qt::RightButton, Qt::NoModifier, widget->mapTo(top, at));
}

} // namespace

// Edit > Paste puts the clipboard's text in whole: no key goes down, one key release with no
// key follows (the field stores what the paste left) and the text changes once. Delete and
// Cut press the Delete key.
TEST(EditCommands, EditMenuPasteGoesInWholeAndDeleteRaisesTheKeysTypingRaises)
{
    FieldWindow s;
    ASSERT_TRUE(s.field->HasFocus());
    s.field->SetText(QStringLiteral("abcdef"));
    Clipboard::SetText(QStringLiteral("12"));
    s.field->SetSelStart(6);
    s.Reset();
    QAction* paste = ActionOf(s.w, "Paste");
    ASSERT_TRUE(paste);
    s.w.RunEnableMenuItems();
    ASSERT_TRUE(paste->isEnabled());
    paste->trigger();
    EXPECT_EQ(s.field->Text(), QStringLiteral("abcdef12"));
    EXPECT_EQ(s.downs, QStringList{});
    EXPECT_EQ(s.ups, QStringList{QString()});
    EXPECT_EQ(s.changes, 1);

    // Edit > Delete removes the selection with the Delete key.
    s.field->SetSelStart(1);
    s.field->SetSelLength(2);
    s.Reset();
    s.w.RunEnableMenuItems();
    QAction* del = ActionOf(s.w, "Delete");
    ASSERT_TRUE(del && del->isEnabled());
    del->trigger();
    EXPECT_EQ(s.field->Text(), QStringLiteral("adef12"));
    EXPECT_EQ(s.downs, QStringList{Chr(127)});
    EXPECT_EQ(s.ups, QStringList{Chr(127)});

    // Cut copies the selection and deletes it the same way.
    s.field->SetSelStart(0);
    s.field->SetSelLength(4);
    s.Reset();
    s.w.RunEnableMenuItems();
    ActionOf(s.w, "Cut")->trigger();
    EXPECT_EQ(s.field->Text(), QStringLiteral("12"));
    EXPECT_EQ(Clipboard::Text(), QStringLiteral("adef"));
    EXPECT_EQ(s.downs, QStringList{Chr(127)});
}

TEST(EditCommands, ItemsAreEnabledOnlyWhenTheyCanAct)
{
    FieldWindow s;
    auto enabled = [&](const char* name) {
        s.w.RunEnableMenuItems();
        return s.w.MenuBar()->Find(QString::fromLatin1(name))->Enabled;
    };
    s.field->SetText(QStringLiteral("abc"));
    s.field->SetSelStart(3);
    Clipboard::SetText(QString());
    // No selection: nothing to cut, copy or delete; an empty clipboard: nothing to paste.
    EXPECT_FALSE(enabled("EditCut"));
    EXPECT_FALSE(enabled("EditCopy"));
    EXPECT_FALSE(enabled("EditClear"));
    EXPECT_FALSE(enabled("EditPaste"));
    EXPECT_TRUE(enabled("EditSelectAll"));
    Clipboard::SetText(QStringLiteral("x"));
    EXPECT_TRUE(enabled("EditPaste"));
    s.field->SelectAll();
    EXPECT_TRUE(enabled("EditCut"));
    EXPECT_TRUE(enabled("EditCopy"));
    EXPECT_TRUE(enabled("EditClear"));
    // Read-only: only copying and selecting.
    s.field->SetReadOnly(true);
    EXPECT_FALSE(enabled("EditCut"));
    EXPECT_TRUE(enabled("EditCopy"));
    EXPECT_FALSE(enabled("EditClear"));
    EXPECT_FALSE(enabled("EditPaste"));
    s.field->SetReadOnly(false);
    // Without a focused text control none of the five acts, unless the window binds it.
    s.w.setFocus();
    ASSERT_FALSE(s.field->HasFocus());
    EXPECT_FALSE(enabled("EditPaste"));
    EXPECT_FALSE(enabled("EditSelectAll"));
    s.w.AddMenuHandler("EditSelectAll", [] { return true; });
    EXPECT_TRUE(enabled("EditSelectAll"));
    EXPECT_FALSE(s.w.HandleMenuItem("EditPaste"));
    EXPECT_EQ(s.field->Text(), QStringLiteral("abc"));
}

// A field that shows what the program writes takes no keys: it is offered no paste, cut or
// delete, by the menus or by the keyboard.
TEST(EditCommands, AFieldThatTakesNoKeysStaysAsItIs)
{
    FieldWindow s;
    s.field->OnKeyDown = [&](const QString& k) { s.downs << k; return true; };
    s.field->SetTakesNoKeys(true);
    s.field->SetText(QStringLiteral("00:01:00.0"));
    s.field->SelectAll();
    Clipboard::SetText(QStringLiteral("10.00"));
    for (const char* item : {"Paste", "Delete", "Cut"}) {
        s.w.RunEnableMenuItems();
        QAction* a = ActionOf(s.w, QString::fromLatin1(item));
        ASSERT_TRUE(a);
        EXPECT_FALSE(a->isEnabled()) << item;
        a->trigger();
        EXPECT_EQ(s.field->Text(), QStringLiteral("00:01:00.0")) << item;
    }
    EXPECT_EQ(s.downs, QStringList{});
    // The keyboard's paste and cut take the same road.
    s.field->SelectAll();
    QTest::keyClick(s.field->LineEdit(), Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(s.field->LineEdit(), Qt::Key_X, Qt::ControlModifier);
    QTest::keyClick(s.field->LineEdit(), Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(s.field->Text(), QStringLiteral("00:01:00.0"));
}

// The key filter is for keys: Ctrl+V puts the clipboard's first line into a field that lets
// only digits be typed, whole, and the field's text change is what judges it. The release
// that follows has no key (no Chr(22) of the Control key, no V).
TEST(EditCommands, KeyboardPastePutsTheFirstLineInPastTheKeyFilter)
{
    FieldWindow s;
    s.field->OnKeyDown = [&](const QString& k) {
        s.downs << k;
        return !(k.size() == 1 && k.at(0).isDigit());
    };
    QStringList judged;
    s.field->OnTextChange = [&] { judged << s.field->Text(); };
    s.field->SetText(QString());
    Clipboard::SetText(QStringLiteral("-1e3\nsecond line"));
    s.Reset();
    judged.clear();
    QTest::keyClick(s.field->LineEdit(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(s.field->Text(), QStringLiteral("-1e3"));
    EXPECT_EQ(judged, QStringList{"-1e3"});
    EXPECT_EQ(s.downs, QStringList{});
    EXPECT_EQ(s.ups, QStringList{QString()});
}

TEST(EditCommands, TheContextualMenuOfATextControlIsTheFrameworksOwn)
{
    FieldWindow s;
    s.field->SetText(QStringLiteral("5"));
    s.field->SelectAll();
    Clipboard::SetText(QStringLiteral("42"));
    s.Reset();
    MenuScript::PushChoice(QStringLiteral("EditPaste"));
    RightClick(s.field->LineEdit(), QPoint(20, 12));
    EXPECT_EQ(MenuScript::Pending(), 0);
    EXPECT_EQ(MenuScript::LastOffered(),
              (QStringList{"EditCut", "EditCopy", "EditPaste", "EditClear", "EditSelectAll"}));
    EXPECT_EQ(s.field->Text(), QStringLiteral("42"));
    EXPECT_EQ(s.ups, QStringList{QString()});

    // A disabled item cannot be chosen: with nothing selected there is nothing to delete.
    s.field->SetSelStart(2);
    MenuScript::PushChoice(QStringLiteral("EditClear"));
    RightClick(s.field->LineEdit(), QPoint(20, 12));
    EXPECT_EQ(s.field->Text(), QStringLiteral("42"));

    // A text area's menu works the same on its text.
    auto* area = s.w.Add<TextArea>(PlaceRecord("area", 10, 40, 200, 60));
    QStringList areaKeys;
    area->OnKeyUp = [&](const QString& k) { areaKeys << k; };
    area->SetText(QStringLiteral("line"));
    area->SetFocus();
    area->SelectAll();
    MenuScript::PushChoice(QStringLiteral("EditClear"));
    RightClick(area->Editor()->viewport(), QPoint(10, 10));
    EXPECT_EQ(area->Text(), QString());
    EXPECT_EQ(areaKeys, QStringList{Chr(127)});
}

TEST(TextChange, EveryAssignmentFromCodeRaisesIt)
{
    TextField f;
    int changes = 0;
    f.OnTextChange = [&] { ++changes; };
    f.SetText(QStringLiteral("10"));
    f.SetText(QStringLiteral("10"));
    EXPECT_EQ(changes, 2);
    // Also while the display format shows in place of the text.
    f.SetFormat(QStringLiteral("0.00"));
    ASSERT_EQ(f.ShownText(), QStringLiteral("10.00"));
    f.SetText(QStringLiteral("10"));
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(f.ShownText(), QStringLiteral("10.00"));

    TextArea a;
    int areaChanges = 0;
    a.OnTextChange = [&] { ++areaChanges; };
    a.SetText(QStringLiteral("x\r\ny"));
    a.SetText(QStringLiteral("x\ny"));
    EXPECT_EQ(areaChanges, 2);

    // A handler that sets the text already there does not raise it again (that would never end),
    // while one that replaces the text does.
    f.OnTextChange = [&] {
        ++changes;
        f.SetText(f.Text() == QStringLiteral("99") ? QStringLiteral("65") : f.Text());
    };
    changes = 0;
    f.SetText(QStringLiteral("7"));
    EXPECT_EQ(changes, 1);
    f.SetText(QStringLiteral("99"));
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(f.Text(), QStringLiteral("65"));
}

TEST(HiddenPageFocus, TheControlAskedForTakesTheFocusWhenItsPageShows)
{
    DialogScript::Begin();
    Window w;
    w.SetSize(300, 200);
    auto* panel = w.Add<PagePanel>(PlaceRecord("pages", 0, 0, 300, 150));
    panel->Append();
    auto* onPage0 = w.Add<TextField>(PlaceRecord("a", 10, 10, 100, 24));
    onPage0->SetParent(panel);
    onPage0->SetTabPanelIndex(1);
    auto* onPage1 = w.Add<TextField>(PlaceRecord("b", 10, 10, 100, 24));
    onPage1->SetParent(panel);
    onPage1->SetTabPanelIndex(2);
    auto* always = w.Add<TextField>(PlaceRecord("c", 10, 160, 100, 24));
    panel->SetValue(0);
    w.Show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w, 1000));

    onPage1->SetFocus();
    EXPECT_EQ(w.PendingFocus(), onPage1);
    // Meanwhile no other control takes the keys.
    EXPECT_FALSE(onPage0->HasFocus());
    EXPECT_FALSE(always->HasFocus());
    QTest::keyClick(&w, Qt::Key_5);
    EXPECT_EQ(always->Text(), QString());
    panel->SetValue(1);
    EXPECT_TRUE(onPage1->HasFocus());
    EXPECT_EQ(w.PendingFocus(), nullptr);

    // A focused control whose page hides keeps its claim, and no other field gets the keys.
    panel->SetValue(0);
    EXPECT_FALSE(always->HasFocus());
    EXPECT_FALSE(onPage0->HasFocus());
    QTest::keyClick(&w, Qt::Key_5);
    EXPECT_EQ(always->Text(), QString());
    panel->SetValue(1);
    EXPECT_TRUE(onPage1->HasFocus());

    // A control given the focus meanwhile ends the claim.
    panel->SetValue(0);
    always->SetFocus();
    EXPECT_TRUE(always->HasFocus());
    panel->SetValue(1);
    EXPECT_TRUE(always->HasFocus());
    always->Widget()->clearFocus();
    w.Close();
    DialogScript::End();
}

TEST(OneMenuBar, ShortcutsEnablingAndEditItemsFollowTheWindowInFront)
{
    FieldWindow main;   // shows the bar
    struct ProgramBar {
        explicit ProgramBar(MenuItem* bar) { AppMenu::SetMenuBar(std::shared_ptr<MenuItem>(bar, [](MenuItem*) {})); }
        ~ProgramBar() { AppMenu::SetMenuBar(nullptr); }
    } programBar(main.w.MenuBar());
    int opens = 0, saves = 0, mainEnables = 0, otherEnables = 0;
    AppMenu::SetHandler("FileOpen", [&] { ++opens; return true; });
    main.w.AddMenuHandler("FileSave", [&] { ++saves; return true; });
    main.w.OnEnableMenuItems = [&] {
        ++mainEnables;
        main.w.MenuBar()->Find("FileSave")->Enabled = true;
    };

    Window other;
    other.SetSize(200, 100);
    auto* otherField = other.Add<TextField>(PlaceRecord("f", 10, 10, 150, 24));
    other.OnEnableMenuItems = [&] { ++otherEnables; };
    other.Show();
    QApplication::setActiveWindow(&other);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other, 1000));
    otherField->SetFocus();
    ASSERT_EQ(FrontWindow(), &other);
    EXPECT_EQ(other.MenuBar(), main.w.MenuBar());

    // The application's shortcut works from the other window; its enabling is that window's.
    QTest::keyClick(otherField->LineEdit(), Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(opens, 1);
    EXPECT_GE(otherEnables, 1);
    EXPECT_EQ(mainEnables, 0);
    // An item that only the main window enables stays disabled there.
    QTest::keyClick(otherField->LineEdit(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(saves, 0);
    EXPECT_FALSE(main.w.MenuBar()->Find("FileSave")->Enabled);

    // The Edit items act on the front window's focused field.
    otherField->SetText(QStringLiteral("front"));
    main.field->SetText(QStringLiteral("main"));
    other.RunEnableMenuItems();
    ActionOf(main.w, "Select All")->trigger();
    EXPECT_EQ(otherField->SelText(), QStringLiteral("front"));
    EXPECT_EQ(main.field->SelText(), QString());

    // Back in the main window its own handler decides again.
    otherField->Widget()->clearFocus();
    other.Close();
    QApplication::setActiveWindow(&main.w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main.w, 1000));
    QTest::keyClick(main.field->LineEdit(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(saves, 1);
}
