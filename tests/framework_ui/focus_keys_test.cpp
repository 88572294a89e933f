// Focus and keys on a shown window, driven by real mouse and key events: which clicks move the
// focus, Tab through the keyboard order, and keys held with Ctrl.
#include "framework_core/Clipboard.h"
#include "framework_core/Dialogs.h"
#include "framework_ui/Controls.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>
#include <QTextEdit>
#include <gtest/gtest.h>

using namespace fw;

namespace {
// Drives a shown window with real mouse and key events and checks where the focus lands, which key
// codes the handlers are offered and which shortcuts the menu takes. Tests add controls beside the
// fixture's field "first" and then call show(), which activates the window, focuses that field and
// clears the log, so the log holds what happened afterwards. key() sends to whatever widget has
// the focus at that moment, while click() goes to a named control. CtrlWindow builds on the same
// fixture, adding a menu bar, a filter on the field and a canvas for the Ctrl tests.
PropertyRecord place(const char* name, int left, int top, PropertyRecord more = {})
{
    PropertyRecord r = PlaceRecord(name, left, top, 80, 22);
    r.append(more);
    return r;
}

// A window with one focused field, "first", whose focus changes are logged.
struct FocusWindow : ::testing::Test {
    Window w;
    TextField* first = nullptr;
    // Shared by the fixture's handlers and those a test adds, so one list shows the order of
    // events across several controls.
    QStringList log;

    void SetUp() override
    {
        DialogScript::Begin();
        w.SetSize(400, 300);
        first = w.Add<TextField>(place("first", 10, 10, {{"TabIndex", 0}}));
        first->OnGotFocus = [this] { log << "first got"; };
        first->OnLostFocus = [this] { log << "first lost"; };
    }
    // Serves CtrlWindow too, which has no tear-down of its own. The window closes while the dialog
    // script begun in SetUp is still running.
    void TearDown() override
    {
        w.Close();
        DialogScript::End();
        AppMenu::ClearHandlers();
    }
    // Call this after adding controls. A failed ASSERT in here returns from show() alone, so the
    // calling test still runs on.
    void show()
    {
        w.RaiseOpen();
        w.Show();
        QApplication::setActiveWindow(&w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        first->SetFocus();
        QApplication::processEvents();
        ASSERT_TRUE(first->HasFocus());
        // Focusing the field may itself have logged "first got"; dropping it lets tests compare
        // the log exactly.
        log.clear();
    }
    static void click(Control* c) { QTest::mouseClick(c->Widget(), Qt::LeftButton, {}, QPoint(5, 5)); }
    static void key(int k, Qt::KeyboardModifiers m = {})
    {
        // Looked up afresh for each key: after a Tab that moves the focus, the next key goes to
        // the new control.
        QWidget* f = QApplication::focusWidget();
        ASSERT_TRUE(f);
        QTest::keyClick(f, Qt::Key(k), m);
    }
    static Control* focused(Window& w)
    {
        for (Control* c : w.Controls())
            if (c->HasFocus())
                return c;
        return nullptr;
    }
};
} // namespace

// ---- clicks ----

struct ClickCase {
    const char* what;
    // Called inside the test, because the table of cases is built before there is a window to add
    // a control to.
    std::function<Control*(Window&)> make;
    // When false, the first field must also keep the focus and log no loss.
    bool clickTakesFocus;
    bool tabReaches;
};

// FocusWindow already derives from ::testing::Test, so the parameter comes from
// WithParamInterface; TestWithParam would bring in a second Test base.
class ClickFocus : public FocusWindow, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(ClickFocus, AClickMovesTheFocusOnlyToAControlThatTakesItAndTabOnlyToATabStop)
{
    const ClickCase& c = GetParam();
    Control* target = c.make(w);
    // The cases place their control at left 0, where it would overlap the first field, which spans
    // 10 to 90. At 120 the two are apart.
    target->SetLeft(120);
    show();
    click(target);
    QApplication::processEvents();
    EXPECT_EQ(target->HasFocus(), c.clickTakesFocus) << c.what;
    EXPECT_EQ(first->HasFocus(), !c.clickTakesFocus) << c.what;
    // A refused click must leave the log empty, which also rules out a loss followed by a quick
    // return of the focus.
    EXPECT_EQ(log, c.clickTakesFocus ? QStringList{"first lost"} : QStringList{}) << c.what;
    // The click may have moved the focus, so Tab is given the same starting point in all cases.
    first->SetFocus();
    key(Qt::Key_Tab);
    EXPECT_EQ(target->HasFocus(), c.tabReaches) << c.what;
}

// The two flags are independent. AcceptFocus gives a bevel button Tab but not the click (false,
// true), and gives a canvas both (true, true). TabStop false takes a text field out of the Tab
// order but leaves the click working (true, false).
INSTANTIATE_TEST_SUITE_P(Cases, ClickFocus, ::testing::Values(
    ClickCase{"bevel button", [](Window& w) { return w.Add<BevelButton>(place("b", 0, 10)); }, false, false},
    ClickCase{"bevel button with AcceptFocus",
              [](Window& w) { return w.Add<BevelButton>(place("b", 0, 10, {{"AcceptFocus", true}})); }, false, true},
    ClickCase{"bevel button with AcceptFocus, no tab stop",
              [](Window& w) { return w.Add<BevelButton>(place("b", 0, 10, {{"AcceptFocus", true}, {"TabStop", false}})); },
              false, false},
    ClickCase{"canvas", [](Window& w) { return w.Add<Canvas>(place("c", 0, 10)); }, false, false},
    ClickCase{"canvas with AcceptFocus",
              [](Window& w) { return w.Add<Canvas>(place("c", 0, 10, {{"AcceptFocus", true}})); }, true, true},
    ClickCase{"text field", [](Window& w) { return w.Add<TextField>(place("t", 0, 10)); }, true, true},
    ClickCase{"text field, no tab stop",
              [](Window& w) { return w.Add<TextField>(place("t", 0, 10, {{"TabStop", false}})); }, true, false},
    ClickCase{"push button", [](Window& w) { return w.Add<PushButton>(place("p", 0, 10)); }, true, true},
    ClickCase{"label", [](Window& w) { return w.Add<Label>(place("l", 0, 10)); }, false, false}));

TEST_F(FocusWindow, SpaceAndArrowsAfterAClickOnABevelButtonStayWithTheField)
{
    auto* b = w.Add<BevelButton>(place("add", 120, 10, {{"Caption", "Add"}}));
    int actions = 0;
    b->OnAction = [&] { ++actions; };
    QStringList keys;
    // Returning true swallows the key after its code is noted: Space is 32, the right arrow 29.
    first->OnKeyDown = [&](const QString& k) { keys << QString::number(k.at(0).unicode()); return true; };
    show();
    click(b);
    key(Qt::Key_Space);
    key(Qt::Key_Right);
    // The one action is the click's; Space pressing the button as well would make it 2.
    EXPECT_EQ(actions, 1);
    EXPECT_EQ(keys, (QStringList{"32", "29"}));
    EXPECT_TRUE(first->HasFocus());
}

TEST_F(FocusWindow, ASwallowedPressLeavesTheFocusWhereItWas)
{
    auto* readOnly = w.Add<TextField>(place("shown", 120, 10));
    // Returning true takes the press, so the field behind it gets no focus and "down" is the whole
    // log.
    readOnly->OnMouseDown = [&](int, int) { log << "down"; return true; };
    readOnly->OnGotFocus = [&] { log << "shown got"; };
    auto* open = w.Add<TextField>(place("open", 220, 10));
    open->OnMouseDown = [&](int, int) { log << "down"; return false; };
    open->OnGotFocus = [&] { log << "open got"; };
    show();
    click(readOnly);
    EXPECT_TRUE(first->HasFocus());
    EXPECT_EQ(log, QStringList{"down"});
    log.clear();
    click(open);
    EXPECT_TRUE(open->HasFocus());
    // The handler runs before any focus change, and the loss is reported before the gain.
    EXPECT_EQ(log, (QStringList{"down", "first lost", "open got"}));
}

TEST_F(FocusWindow, AMouseDownThatMovesTheFocusKeepsItsChoice)
{
    auto* other = w.Add<TextField>(place("other", 120, 10));
    auto* redirect = w.Add<TextField>(place("redirect", 220, 10));
    // Returning false lets the press go on, yet the pressed field must not then take the focus
    // back from the one chosen here.
    redirect->OnMouseDown = [&](int, int) { other->SetFocus(); return false; };
    show();
    click(redirect);
    EXPECT_TRUE(other->HasFocus());
}

// ---- Tab ----

TEST_F(FocusWindow, TabAndShiftTabFollowTheKeyboardOrderPastTheKeyFilters)
{
    // Added before "second" on purpose: Tab has to follow TabIndex 0, 1, 2 and not the order of
    // creation.
    auto* third = w.Add<TextField>(place("third", 10, 100, {{"TabIndex", 2}}));
    auto* second = w.Add<TextField>(place("second", 10, 60, {{"TabIndex", 1}}));
    auto* skipped = w.Add<TextField>(place("skipped", 10, 140, {{"TabIndex", 3}, {"TabStop", false}}));
    QStringList offered;
    for (TextField* f : {first, second, third, skipped}) {
        // A number field's filter: anything but a digit is swallowed.
        f->OnKeyDown = [&offered](const QString& k) { offered << k; return !k.at(0).isDigit(); };
        // Releases are noted as well, so an empty list at the end means neither half of a Tab
        // reached a field.
        f->OnKeyUp = [&offered](const QString& k) { offered << "up " + k; };
    }
    show();
    key(Qt::Key_Tab);
    EXPECT_TRUE(second->HasFocus());
    key(Qt::Key_Tab);
    EXPECT_TRUE(third->HasFocus());
    key(Qt::Key_Tab);
    EXPECT_TRUE(first->HasFocus());   // round again, past the field out of the order
    // Shift+Tab can arrive as Backtab or as Tab with Shift. Both must go backwards: here from
    // first round to third, then from third to second.
    key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(third->HasFocus());
    key(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_TRUE(second->HasFocus());
    EXPECT_TRUE(offered.isEmpty()) << offered.join(',').toStdString();
}

TEST_F(FocusWindow, AControlThatAcceptsTabsGetsThemAsItsInput)
{
    auto* tabs = w.Add<TextField>(place("tabs", 10, 60, {{"TabIndex", 1}, {"AcceptTabs", true}}));
    auto* area = w.Add<TextArea>(place("area", 10, 100, {{"TabIndex", 2}, {"AcceptTabs", true}}));
    auto* canvas = w.Add<Canvas>(place("canvas", 10, 140, {{"TabIndex", 3}, {"AcceptFocus", true}, {"AcceptTabs", true}}));
    QStringList offered;
    // Returning false lets the tab carry on into the text after it has been noted.
    tabs->OnKeyDown = [&](const QString& k) { offered << "field " + QString::number(k.at(0).unicode()); return false; };
    canvas->OnKeyDown = [&](const QString& k) { offered << "canvas " + QString::number(k.at(0).unicode()); return false; };
    show();
    EXPECT_TRUE(tabs->Property("AcceptTabs").toBool());
    // The first field does not accept tabs, so this one still moves the focus, to TabIndex 1.
    key(Qt::Key_Tab);
    ASSERT_TRUE(tabs->HasFocus());
    key(Qt::Key_Tab);
    EXPECT_TRUE(tabs->HasFocus());
    EXPECT_EQ(tabs->Text(), "\t");
    area->SetFocus();
    key(Qt::Key_Tab);
    EXPECT_TRUE(area->HasFocus());
    EXPECT_EQ(area->Text(), "\t");
    canvas->SetFocus();
    key(Qt::Key_Tab);
    EXPECT_TRUE(canvas->HasFocus());
    // Tab has code 9. The text area has no handler and so adds no entry, and the Tab that left the
    // first field was offered to nobody.
    EXPECT_EQ(offered, (QStringList{"field 9", "canvas 9"}));
}

// ---- keys held with Ctrl ----

namespace {
// Its menu claims Ctrl+Z, Ctrl+Right and Ctrl+A, keys a text field also binds, so tests can see
// which side wins. The lists hold the keys offered to the filter, the keys released and the menu
// items run.
struct CtrlWindow : FocusWindow {
    QStringList offered, released, menu;
    Canvas* canvas = nullptr;
    void SetUp() override
    {
        // Has to come first: it creates the field that gets its handlers below.
        FocusWindow::SetUp();
        auto bar = std::make_shared<MenuItem>("MenuBar1");
        MenuItem* edit = bar->Append("EditMenu", "Edit");
        edit->Append("EditUndo", "Undo", "Ctrl+Z");
        edit->Append("NextSegment", "Next", "Ctrl+Right");
        edit->Append("navAudio", "Audio", "Ctrl+A");
        w.SetMenuBar(bar);
        // The lambda copies a pointer to a string literal, which stays valid after the loop ends.
        for (const char* item : {"EditUndo", "NextSegment", "navAudio"})
            w.AddMenuHandler(item, [this, item] { menu << item; return true; });
        // A number field's filter.
        first->OnKeyDown = [this](const QString& k) {
            const ushort code = k.at(0).unicode();
            // Control codes are written as numbers to be readable in a comparison: Delete becomes
            // "127", while the key 3 stays "3".
            offered << (code < 32 || code == 127 ? QString::number(code) : k);
            // True swallows the key. Digits, the point and Delete pass; a letter such as "a" does
            // not.
            return !(k.at(0).isDigit() || k == "." || k.at(0).unicode() == 127);
        };
        // Does not index into k as the filter does, because a release can carry an empty string.
        first->OnKeyUp = [this](const QString& k) { released << k; };
        canvas = w.Add<Canvas>(place("canvas", 120, 10, {{"AcceptFocus", true}}));
    }
};
} // namespace

TEST_F(CtrlWindow, PastePutsTheClipboardInPastTheKeyFilter)
{
    show();
    // The "a" would be swallowed if it were typed, so its arrival shows that a paste does not go
    // through the filter.
    Clipboard::SetText("1a2.5");
    key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(first->Text(), "1a2.5");
    EXPECT_TRUE(offered.isEmpty());
    EXPECT_EQ(released, QStringList{QString()});   // one release, of no key
    EXPECT_TRUE(menu.isEmpty());
}

TEST_F(CtrlWindow, SelectAllCopyAndCutAreTheFieldsOwnAndNeverReachKeyDownAsCharacters)
{
    show();
    first->SetText("12.5");
    key(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(first->SelText(), "12.5");
    EXPECT_TRUE(menu.isEmpty());   // not the menu's Ctrl+A while a text field has the focus
    key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(Clipboard::Text(), "12.5");
    EXPECT_TRUE(offered.isEmpty());
    key(Qt::Key_X, Qt::ControlModifier);   // typed as Delete over the selection
    EXPECT_EQ(first->Text(), "");
    // Of the three shortcuts, just the cut is offered, and the filter lets 127 pass.
    EXPECT_EQ(offered, QStringList{"127"});
    EXPECT_EQ(Clipboard::Text(), "12.5");
}

TEST_F(CtrlWindow, AFieldThatTakesNoKeysTakesNoPasteAndNoCut)
{
    first->OnKeyDown = [](const QString&) { return true; };
    // The handler alone would not stop a paste, which never reaches it.
    first->SetTakesNoKeys(true);
    show();
    first->SetText("00:30");
    Clipboard::SetText("10.00");
    key(Qt::Key_V, Qt::ControlModifier);
    // Gives the cut something to remove; without a selection the text would survive anyway.
    first->SelectAll();
    key(Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(first->Text(), "00:30");
}

TEST_F(CtrlWindow, TheMenusShortcutsComeBeforeTheFieldsOwnBindings)
{
    show();
    first->SetText("12");
    // Typing gives the field an edit of its own to undo, so its own Undo would change "123".
    key(Qt::Key_3);
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(first->Text(), "123");   // the program's Undo, not the field's
    key(Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(menu, (QStringList{"EditUndo", "NextSegment"}));
    // A character key with Ctrl that no menu takes is dropped, never typed or offered.
    key(Qt::Key_K, Qt::ControlModifier);
    key(Qt::Key_U, Qt::ControlModifier);
    EXPECT_EQ(first->Text(), "123");
    EXPECT_EQ(offered, QStringList{"3"});
    // Away from a text field Ctrl+A is the menu's.
    canvas->SetFocus();
    key(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(menu.last(), "navAudio");
}

TEST_F(CtrlWindow, ACtrlCharacterKeyReachesNoKeyDownAnywhere)
{
    QStringList seen;
    // Returning false passes the key on to the window's handler, which is why one key can show up
    // twice.
    canvas->OnKeyDown = [&](const QString& k) { seen << "canvas " + QString::number(k.at(0).unicode()); return false; };
    w.OnKeyDown = [&](const QString& k) { seen << "window " + QString::number(k.at(0).unicode()); return false; };
    show();
    canvas->SetFocus();
    for (int k : {Qt::Key_C, Qt::Key_V, Qt::Key_Q})
        key(k, Qt::ControlModifier);
    key(Qt::Key_Left, Qt::ControlModifier);   // a key of its own keeps its code
    // Left is code 28, offered to the canvas first and then to the window. C, V and Q added
    // nothing.
    EXPECT_EQ(seen, (QStringList{"canvas 28", "window 28"}));
}
