// The framework's event semantics on the controls layer.
#include "framework_core/Dialogs.h"
#include "framework_core/EventGuard.h"
#include "framework_ui/Controls.h"
#include "framework_ui/Picture.h"
#include "support/PropertyRecords.h"

#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTabBar>
#include <QTest>
#include <gtest/gtest.h>

using namespace fw;

namespace {

void sendMouse(QWidget* w, QEvent::Type t, QPoint p, Qt::MouseButtons buttons = Qt::LeftButton)
{
    QMouseEvent e(t, QPointF(p), QPointF(w->mapToGlobal(p)),
                  t == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

struct ScriptScope {
    ScriptScope() { DialogScript::Begin(); MenuScript::Clear(); }
    ~ScriptScope() { DialogScript::End(); MenuScript::Clear(); }
};
} // namespace

// ---- TextChange ----

struct TextCase { const char* start; const char* set; int fires; };
class TextChange : public ::testing::TestWithParam<TextCase> {};

// Every assignment from code raises it, also of the text the control already holds.
TEST_P(TextChange, FiresForEveryAssignmentFromCode)
{
    const TextCase c = GetParam();
    for (int kind = 0; kind < 2; ++kind) {   // a text field and a text area follow one rule
        std::unique_ptr<Control> ctl;
        int fires = 0;
        if (kind == 0) {
            auto* f = new TextField;
            f->SetText(c.start);
            f->OnTextChange = [&] { ++fires; };
            f->SetText(c.set);
            f->SetProperty("Text", c.set);   // the same text again through the property
            EXPECT_EQ(f->Text(), QString(c.set));
            ctl.reset(f);
        } else {
            auto* a = new TextArea;
            a->SetText(c.start);
            a->OnTextChange = [&] { ++fires; };
            a->SetText(c.set);
            a->SetProperty("Text", c.set);
            EXPECT_EQ(a->Text(), QString(c.set));
            ctl.reset(a);
        }
        EXPECT_EQ(fires, c.fires) << "kind " << kind << " '" << c.start << "' -> '" << c.set << "'";
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, TextChange, ::testing::Values(
    TextCase{"", "12", 2}, TextCase{"12", "12", 2}, TextCase{"12", "", 2},
    TextCase{"", "", 2}, TextCase{"abc", "abd", 2}));

TEST(TextChangeUser, EachTypedCharacterFiresOnce)
{
    TextField f;
    int fires = 0;
    f.OnTextChange = [&] { ++fires; };
    QTest::keyClicks(f.Widget(), "42");
    EXPECT_EQ(f.Text(), "42");
    EXPECT_EQ(fires, 2);
}

// ---- CheckBox ----

TEST(CheckBoxAction, FiresWhenCodeChangesTheValueOnly)
{
    CheckBox b;
    int fires = 0;
    b.OnAction = [&] { ++fires; };
    b.SetValue(true);
    b.SetValue(true);
    b.SetProperty("Value", false);
    EXPECT_EQ(fires, 2);
    QTest::mouseClick(b.Widget(), Qt::LeftButton, {}, QPoint(5, b.Height() / 2));
    EXPECT_TRUE(b.Value());
    EXPECT_EQ(fires, 3);
}

// ---- Radio buttons ----

TEST(RadioGroups, OneGroupPerParentAndPerPageActionOnlyOnRealChange)
{
    Window w;
    w.SetSize(400, 300);
    auto* r1 = w.Add<RadioButton>(rec({{"Name", "r1"}, {"Top", 0}}));
    auto* r2 = w.Add<RadioButton>(rec({{"Name", "r2"}, {"Top", 30}}));
    w.Add<GroupBox>(rec({{"Name", "grp"}, {"Left", 200}, {"Width", 150}, {"Height", 150}}));
    auto* g1 = w.Add<RadioButton>(rec({{"Name", "g1"}, {"InitialParent", "grp"}, {"Left", 210}, {"Top", 20}}));
    auto* g2 = w.Add<RadioButton>(rec({{"Name", "g2"}, {"InitialParent", "grp"}, {"Left", 210}, {"Top", 50}}));
    w.Add<PagePanel>(rec({{"Name", "pp"}, {"PanelCount", 2}, {"Top", 200}, {"Width", 400}, {"Height", 100}}));
    auto* p0 = w.Add<RadioButton>(rec({{"Name", "p0"}, {"InitialParent", "pp"}, {"TabPanelIndex", 1}, {"Top", 210}}));
    auto* p1 = w.Add<RadioButton>(rec({{"Name", "p1"}, {"InitialParent", "pp"}, {"TabPanelIndex", 2}, {"Top", 210}}));

    QStringList log;
    for (RadioButton* r : {r1, r2, g1, g2, p0, p1})
        r->OnAction = [&log, r] { log << r->Name(); };

    EXPECT_EQ(r1->Group(), (QList<RadioButton*>{r1, r2}));
    EXPECT_EQ(g1->Group(), (QList<RadioButton*>{g1, g2}));
    EXPECT_EQ(p0->Group(), (QList<RadioButton*>{p0}));

    r1->SetValue(true);
    g2->SetValue(true);
    p0->SetValue(true);
    p1->SetValue(true);
    EXPECT_TRUE(r1->Value());
    EXPECT_TRUE(g2->Value());
    EXPECT_TRUE(p0->Value());          // another page is another group
    r2->SetValue(true);
    EXPECT_FALSE(r1->Value());
    EXPECT_TRUE(g2->Value());          // another parent is another group
    r2->SetValue(true);                // no change, no Action
    EXPECT_EQ(log, (QStringList{"r1", "g2", "p0", "p1", "r2"}));

    // A click on the chosen button keeps it chosen and raises nothing.
    log.clear();
    QTest::mouseClick(r2->Widget(), Qt::LeftButton, {}, QPoint(5, r2->Height() / 2));
    EXPECT_TRUE(r2->Value());
    EXPECT_TRUE(log.isEmpty());
    QTest::mouseClick(r1->Widget(), Qt::LeftButton, {}, QPoint(5, r1->Height() / 2));
    EXPECT_TRUE(r1->Value());
    EXPECT_FALSE(r2->Value());
    EXPECT_EQ(log, QStringList{"r1"});
}

// ---- Slider ----

TEST(SliderValueChanged, FiresForCodeAndUserChangesNotForTheSameValue)
{
    Slider s;
    s.SetBounds(0, 0, 200, 20);
    s.SetMaximum(10);
    int fires = 0;
    s.OnValueChanged = [&] { ++fires; };
    s.SetValue(3);
    s.SetValue(3);
    EXPECT_EQ(fires, 1);
    QTest::keyClick(s.Widget(), Qt::Key_Right);   // the user's step
    EXPECT_EQ(s.Value(), 4);
    EXPECT_EQ(fires, 2);
    s.SetMaximum(2);                              // a new limit moves the value
    EXPECT_EQ(s.Value(), 2);
    EXPECT_EQ(fires, 3);
    s.SetValue(50);
    EXPECT_EQ(s.Value(), 2);
    EXPECT_EQ(fires, 3);
}

// ---- KeyDown ----

struct KeyCase { int qtKey; Qt::KeyboardModifiers mods; const char* text; int expectedCode; };
class KeyStrings : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyStrings, KeysArriveAsTheFrameworksStrings)
{
    const KeyCase c = GetParam();
    TextField f;
    QString got;
    f.OnKeyDown = [&](const QString& k) { got = k; return false; };
    f.SetAcceptTabs(true);   // else Tab moves the focus and never reaches KeyDown
    QKeyEvent e(QEvent::KeyPress, c.qtKey, c.mods, QString::fromLatin1(c.text));
    QApplication::sendEvent(f.Widget(), &e);
    ASSERT_EQ(got.size(), 1);
    EXPECT_EQ(got.at(0).unicode(), c.expectedCode);
}

INSTANTIATE_TEST_SUITE_P(Cases, KeyStrings, ::testing::Values(
    KeyCase{Qt::Key_Backspace, Qt::NoModifier, "\b", 8},
    KeyCase{Qt::Key_Delete, Qt::NoModifier, "", 127},
    KeyCase{Qt::Key_Left, Qt::NoModifier, "", 28},
    KeyCase{Qt::Key_Right, Qt::NoModifier, "", 29},
    KeyCase{Qt::Key_Up, Qt::NoModifier, "", 30},
    KeyCase{Qt::Key_Down, Qt::NoModifier, "", 31},
    KeyCase{Qt::Key_Return, Qt::NoModifier, "\r", 13},
    KeyCase{Qt::Key_Enter, Qt::KeypadModifier, "\r", 3},
    KeyCase{Qt::Key_Tab, Qt::NoModifier, "\t", 9},
    KeyCase{Qt::Key_Escape, Qt::NoModifier, "\x1b", 27},
    KeyCase{Qt::Key_A, Qt::NoModifier, "a", 'a'},
    KeyCase{Qt::Key_Period, Qt::NoModifier, ".", '.'}));

TEST(KeyDown, TrueSwallowsTheKeyFalseLetsTheControlHaveIt)
{
    TextField f;
    f.OnKeyDown = [](const QString& k) { return k == "x"; };
    QTest::keyClicks(f.Widget(), "axb");
    EXPECT_EQ(f.Text(), "ab");
}

// ---- Mouse ----

TEST(MouseDown, DragAndUpArriveOnlyAfterATakenPress)
{
    for (bool take : {true, false}) {
        Label l;
        l.SetBounds(0, 0, 100, 40);
        QStringList log;
        l.OnMouseDown = [&](int x, int y) { log << QString("down %1,%2").arg(x).arg(y); return take; };
        l.OnMouseDrag = [&](int x, int y) { log << QString("drag %1,%2").arg(x).arg(y); };
        l.OnMouseUp = [&](int x, int y) { log << QString("up %1,%2").arg(x).arg(y); };
        sendMouse(l.Widget(), QEvent::MouseButtonPress, {10, 5});
        sendMouse(l.Widget(), QEvent::MouseMove, {20, 6}, Qt::LeftButton);
        sendMouse(l.Widget(), QEvent::MouseButtonRelease, {30, 7}, Qt::NoButton);
        if (take)
            EXPECT_EQ(log, (QStringList{"down 10,5", "drag 20,6", "up 30,7"}));
        else
            EXPECT_EQ(log, QStringList{"down 10,5"});
    }
}

TEST(MouseDown, DoubleClickComesAfterTheSecondPressAndRelease)
{
    for (bool take : {true, false}) {
        Label l;
        l.SetBounds(0, 0, 100, 40);
        QStringList log;
        l.OnMouseDown = [&](int, int) { log << "down"; return take; };
        l.OnMouseUp = [&](int, int) { log << "up"; };
        l.OnDoubleClick = [&](int x, int y) { log << QString("double %1,%2").arg(x).arg(y); };
        sendMouse(l.Widget(), QEvent::MouseButtonPress, {4, 4});
        sendMouse(l.Widget(), QEvent::MouseButtonRelease, {4, 4}, Qt::NoButton);
        sendMouse(l.Widget(), QEvent::MouseButtonDblClick, {4, 4});
        sendMouse(l.Widget(), QEvent::MouseButtonRelease, {4, 4}, Qt::NoButton);
        if (take)
            EXPECT_EQ(log, (QStringList{"down", "up", "down", "up", "double 4,4"}));
        else
            EXPECT_EQ(log, (QStringList{"down", "down", "double 4,4"}));
    }
}

TEST(MouseEnterExit, FollowThePointer)
{
    Label l;
    QStringList log;
    l.OnMouseEnter = [&] { log << "enter"; };
    l.OnMouseExit = [&] { log << "exit"; };
    QEvent enter(QEvent::Enter), leave(QEvent::Leave);
    QApplication::sendEvent(l.Widget(), &enter);
    QApplication::sendEvent(l.Widget(), &leave);
    EXPECT_EQ(log, (QStringList{"enter", "exit"}));
}

// ---- Focus ----

struct FocusCase { Qt::FocusReason reason; bool raised; };
class FocusReasons : public ::testing::TestWithParam<FocusCase> {};

TEST_P(FocusReasons, PopupsAndMessageBoxesDoNotTakeTheFocusAway)
{
    const FocusCase c = GetParam();
    TextField f;
    int lost = 0, got = 0;
    f.OnLostFocus = [&] { ++lost; };
    f.OnGotFocus = [&] { ++got; };
    QFocusEvent out(QEvent::FocusOut, c.reason), in(QEvent::FocusIn, c.reason);
    QApplication::sendEvent(f.Widget(), &out);
    QApplication::sendEvent(f.Widget(), &in);
    EXPECT_EQ(lost, c.raised ? 1 : 0);
    EXPECT_EQ(got, c.raised ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, FocusReasons, ::testing::Values(
    FocusCase{Qt::MouseFocusReason, true}, FocusCase{Qt::TabFocusReason, true},
    FocusCase{Qt::OtherFocusReason, true}, FocusCase{Qt::PopupFocusReason, false},
    FocusCase{Qt::ActiveWindowFocusReason, false}));

// ---- Contextual menus ----

TEST(ContextualMenu, ConstructedItemsAreOfferedAndTheChoiceReported)
{
    ScriptScope s;
    Label l;
    l.SetBounds(0, 0, 100, 40);
    QString chosen;
    QPoint at;
    l.OnConstructContextualMenu = [&](MenuItem& base, int x, int y) {
        at = QPoint(x, y);
        base.Append("mnuCopy", "Copy");
        base.AppendSeparator();
        base.Append("mnuPaste", "Paste");
        return true;
    };
    l.OnContextualMenuAction = [&](MenuItem* hit) { chosen = hit->Name; return true; };
    MenuScript::PushChoice("mnuPaste");
    QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(7, 8), l.Widget()->mapToGlobal(QPoint(7, 8)));
    QApplication::sendEvent(l.Widget(), &e);
    EXPECT_EQ(at, QPoint(7, 8));
    EXPECT_EQ(chosen, "mnuPaste");
    EXPECT_EQ(MenuScript::LastOffered(), (QStringList{"mnuCopy", "mnuPaste"}));
    // Dismissed: no action.
    chosen.clear();
    QApplication::sendEvent(l.Widget(), &e);
    EXPECT_TRUE(chosen.isEmpty());
}

// ---- DrawInto ----

TEST(DrawInto, AParkedControlDrawsItselfIntoAPicture)
{
    Window w;
    w.SetSize(300, 200);
    auto* parked = w.Add<Rectangle>(rec({{"Name", "parked"}, {"Left", 1200}, {"Top", 900}, {"Width", 40},
                                         {"Height", 20}, {"FillColor", 0x00FF00}, {"BorderWidth", 0}}));
    Picture pic(60, 40);
    parked->DrawInto(pic.Graphics(), 10, 10);
    const QImage img = pic.Image();
    EXPECT_EQ(img.pixelColor(20, 20), QColor(0, 255, 0));
    EXPECT_EQ(img.pixelColor(5, 5).alpha(), 0);
    auto* field = w.Add<TextField>(rec({{"Name", "txtParked"}, {"Left", -500}, {"Top", 10}, {"Width", 80},
                                        {"Height", 22}, {"Text", "8.5"}}));
    const QImage shot = field->Render();
    EXPECT_EQ(shot.size(), QSize(80, 22));
    int dark = 0;
    for (int x = 0; x < shot.width(); ++x)
        for (int y = 0; y < shot.height(); ++y)
            if (qGray(shot.pixel(x, y)) < 100 && qAlpha(shot.pixel(x, y)) > 0)
                ++dark;
    EXPECT_GT(dark, 5);   // the text was drawn
}

// ---- Pages ----

TEST(Pages, ThePanelShowsTheControlsOfItsPageOnly)
{
    Window w;
    w.SetSize(400, 300);
    auto* tp = w.Add<TabPanel>(rec({{"Name", "TabPanel1"}, {"Width", 400}, {"Height", 300},
                                    {"Panels", "Home\tGrid\tGraph"}}));
    auto* home = w.Add<Label>(rec({{"Name", "lblHome"}, {"InitialParent", "TabPanel1"}, {"TabPanelIndex", 1}}));
    auto* grid = w.Add<Label>(rec({{"Name", "lblGrid"}, {"InitialParent", "TabPanel1"}, {"TabPanelIndex", 2}}));
    auto* grp = w.Add<GroupBox>(rec({{"Name", "grpGraph"}, {"InitialParent", "TabPanel1"}, {"TabPanelIndex", 3}}));
    auto* inGrp = w.Add<Label>(rec({{"Name", "lblInGroup"}, {"InitialParent", "grpGraph"}, {"TabPanelIndex", 3}}));
    auto* always = w.Add<Label>(rec({{"Name", "lblAlways"}}));
    int changes = 0;
    tp->OnChange = [&] { ++changes; };
    EXPECT_EQ(tp->PanelCount(), 3);
    EXPECT_EQ(home->Widget()->parentWidget(), w.Content());   // window-level, not inside the page
    auto shown = [&] {
        QStringList s;
        for (Control* c : {static_cast<Control*>(home), static_cast<Control*>(grid), static_cast<Control*>(grp),
                           static_cast<Control*>(inGrp), static_cast<Control*>(always)})
            if (c->IsShown())
                s << c->Name();
        return s;
    };
    EXPECT_EQ(shown(), (QStringList{"lblHome", "lblAlways"}));
    tp->SetValue(2);
    EXPECT_EQ(shown(), (QStringList{"grpGraph", "lblInGroup", "lblAlways"}));
    tp->SetValue(2);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(tp->TabBar()->currentIndex(), 2);
    tp->TabBar()->setCurrentIndex(1);   // the user picks a tab
    EXPECT_EQ(tp->Value(), 1);
    EXPECT_EQ(shown(), (QStringList{"lblGrid", "lblAlways"}));
    EXPECT_EQ(changes, 2);
    EXPECT_THROW(tp->SetValue(3), OutOfBoundsException);
    // A hidden control stays hidden when its page comes back.
    home->SetVisible(false);
    tp->SetValue(0);
    EXPECT_FALSE(home->IsShown());
}

// ---- PopupMenu ----

TEST(PopupMenuChange, RowsChooseNothingAndChangeFollowsListIndex)
{
    PopupMenu p;
    int changes = 0;
    p.OnChange = [&] { ++changes; };
    p.SetInitialValue("C\rD\rE");
    p.AddRow("F");
    EXPECT_EQ(p.ListCount(), 4);
    EXPECT_EQ(p.ListIndex(), -1);
    EXPECT_EQ(p.Text(), "");
    EXPECT_EQ(changes, 0);
    p.SetListIndex(2);
    p.SetListIndex(2);
    EXPECT_EQ(p.Text(), "E");
    EXPECT_EQ(changes, 1);
    p.SetRowTag(1, 42);
    EXPECT_EQ(p.RowTag(1).toInt(), 42);
    EXPECT_THROW(p.SetListIndex(4), OutOfBoundsException);
    EXPECT_THROW(p.List(-1), OutOfBoundsException);
    p.SetListIndex(-1);
    EXPECT_EQ(changes, 2);
    p.DeleteAllRows();
    EXPECT_EQ(p.ListCount(), 0);
}

TEST(PopupMenuChange, ADashRowIsASeparatorThatKeepsItsPlace)
{
    PopupMenu p;
    p.AddRows({"Relax", "-", "Alpha"});
    EXPECT_EQ(p.ListCount(), 3);
    EXPECT_EQ(p.List(1), "-");
    EXPECT_EQ(p.Combo()->itemData(1, Qt::AccessibleDescriptionRole).toString(), "separator");
    EXPECT_FALSE(p.Combo()->model()->flags(p.Combo()->model()->index(1, 0)) & Qt::ItemIsSelectable);
    p.SetListIndex(2);
    EXPECT_EQ(p.Text(), "Alpha");
}

// ---- Bevel buttons, segments, arrows ----

TEST(BevelButtonTypes, PushToggleAndMenu)
{
    ScriptScope s;
    BevelButton push, toggle, menu;
    int actions = 0;
    for (BevelButton* b : {&push, &toggle, &menu})
        b->OnAction = [&] { ++actions; };
    toggle.SetButtonType(1);
    push.Push();
    EXPECT_FALSE(push.Value());
    push.SetValue(true);               // the pressed look, held by code, raises nothing
    EXPECT_TRUE(push.Value());
    push.Push();
    EXPECT_TRUE(push.Value());
    toggle.Push();
    EXPECT_TRUE(toggle.Value());
    toggle.Push();
    EXPECT_FALSE(toggle.Value());
    EXPECT_EQ(actions, 4);
    menu.SetHasMenu(1);
    menu.AddRow("One");
    menu.AddRow("Two");
    MenuScript::PushChoice("Two");
    menu.Push();
    EXPECT_EQ(menu.MenuValue(), 1);
    EXPECT_EQ(actions, 5);
    menu.Push();                       // dismissed
    EXPECT_EQ(actions, 5);
}

TEST(SegmentedControlAction, ReportsTheClickedSegment)
{
    SegmentedControl seg;
    seg.SetBounds(0, 0, 200, 24);
    seg.SetProperty("Items", "Song\t*Playlist");
    EXPECT_EQ(seg.ItemCount(), 2);
    EXPECT_EQ(seg.SelectedIndex(), 1);
    QList<int> got;
    seg.OnAction = [&](int i) { got << i; };
    QTest::mouseClick(seg.Widget(), Qt::LeftButton, {}, QPoint(20, 10));
    EXPECT_EQ(got, QList<int>{0});
    EXPECT_EQ(seg.SelectedIndex(), 0);
    EXPECT_FALSE(seg.Item(1).Selected);
}

TEST(UpDownArrowsEvents, UpperHalfIsUpLowerHalfIsDown)
{
    UpDownArrows a;
    a.SetBounds(0, 0, 13, 24);
    QStringList log;
    a.OnUp = [&] { log << "up"; };
    a.OnDown = [&] { log << "down"; };
    QTest::mouseClick(a.Widget(), Qt::LeftButton, {}, QPoint(6, 3));
    QTest::mouseClick(a.Widget(), Qt::LeftButton, {}, QPoint(6, 20));
    EXPECT_EQ(log, (QStringList{"up", "down"}));
}

// ---- Properties by name ----

struct PropCase { const char* kind; const char* prop; QVariant value; };
class PropertiesByName : public ::testing::TestWithParam<PropCase> {};

static Control* make(const QString& kind)
{
    if (kind == "Label") return new Label;
    if (kind == "TextField") return new TextField;
    if (kind == "TextArea") return new TextArea;
    if (kind == "PushButton") return new PushButton;
    if (kind == "BevelButton") return new BevelButton;
    if (kind == "CheckBox") return new CheckBox;
    if (kind == "Slider") return new Slider;
    if (kind == "ScrollBar") return new ScrollBar;
    if (kind == "ProgressBar") return new ProgressBar;
    if (kind == "GroupBox") return new GroupBox;
    return nullptr;
}

TEST_P(PropertiesByName, SetThenReadBack)
{
    const PropCase c = GetParam();
    std::unique_ptr<Control> ctl(make(c.kind));
    ASSERT_TRUE(ctl);
    EXPECT_TRUE(ctl->SetProperty(c.prop, c.value)) << c.kind << "." << c.prop;
    EXPECT_EQ(ctl->Property(c.prop), c.value) << c.kind << "." << c.prop;
}

INSTANTIATE_TEST_SUITE_P(Cases, PropertiesByName, ::testing::Values(
    PropCase{"Label", "Text", QString("of")}, PropCase{"Label", "TextAlign", 2},
    PropCase{"TextField", "Text", QString("10.0")}, PropCase{"TextField", "Enabled", false},
    PropCase{"TextField", "ReadOnly", true}, PropCase{"TextField", "HelpTag", QString("Tip")},
    PropCase{"TextArea", "Text", QString("a\nb")}, PropCase{"PushButton", "Caption", QString("OK")},
    PropCase{"BevelButton", "Value", true}, PropCase{"BevelButton", "Caption", QString("Home")},
    PropCase{"CheckBox", "Value", true}, PropCase{"Slider", "Maximum", 255},
    PropCase{"ScrollBar", "PageStep", 20}, PropCase{"ProgressBar", "Value", 30},
    PropCase{"GroupBox", "Caption", QString("Light")}, PropCase{"Label", "Left", -10},
    PropCase{"Label", "TextColor", QColor(0x12, 0x34, 0x56)}, PropCase{"Label", "TextSize", 11.0},
    // Known to the class and kept as given, though nothing here acts on them.
    PropCase{"Label", "Transparent", false}, PropCase{"BevelButton", "CaptionPlacement", 1},
    PropCase{"BevelButton", "AcceptFocus", false}, PropCase{"PushButton", "ButtonStyle", 2},
    PropCase{"TextField", "Mask", QString("##")}, PropCase{"TextArea", "Styled", true},
    PropCase{"TextArea", "HideSelection", true},
    // Known and acted on; the value reads back as given.
    PropCase{"Slider", "TickStyle", 2}, PropCase{"ScrollBar", "AcceptFocus", false}));

TEST(PropertiesByName, UnknownKeysAreKeptAndReported)
{
    Window w;
    w.Add<Label>(rec({{"Name", "lbl"}, {"Frobnicate", 3}, {"TextUnit", 0}}));
    EXPECT_EQ(w.UnknownRecordKeys(), QStringList{"lbl.Frobnicate"});
    EXPECT_EQ(w.ControlByName("lbl")->Property("Frobnicate").toInt(), 3);
}

// ---- Selection of text fields and areas ----

// Through the record properties: 0-based character positions on "hello world", clamped to
// the text, the same for a text field and a text area.
struct SelCase { int start, length; int wantStart, wantLength; const char* selText; };
class Selection : public ::testing::TestWithParam<SelCase> {};

TEST_P(Selection, StartAndLengthStayWithinTheText)
{
    const SelCase c = GetParam();
    for (const char* kind : {"TextField", "TextArea"}) {
        std::unique_ptr<Control> ctl(make(kind));
        ctl->SetProperty("Text", QString("hello world"));
        EXPECT_TRUE(ctl->SetProperty("SelStart", c.start)) << kind;
        EXPECT_TRUE(ctl->SetProperty("SelLength", c.length)) << kind;
        EXPECT_EQ(ctl->Property("SelStart").toInt(), c.wantStart) << kind << " " << c.start << "+" << c.length;
        EXPECT_EQ(ctl->Property("SelLength").toInt(), c.wantLength) << kind << " " << c.start << "+" << c.length;
        EXPECT_EQ(ctl->Property("SelText").toString(), QString(c.selText)) << kind;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, Selection, ::testing::Values(
    SelCase{6, 5, 6, 5, "world"}, SelCase{0, 5, 0, 5, "hello"}, SelCase{3, 0, 3, 0, ""},
    SelCase{8, 50, 8, 3, "rld"}, SelCase{99, 3, 11, 0, ""}, SelCase{-4, 2, 0, 2, "he"},
    SelCase{3, -2, 3, 0, ""}));

namespace {
template <class T>
void checkSelTextAndSelectAll(const char* kind)
{
    T ctl;
    ctl.SetText("hello world");
    int changes = 0;
    ctl.OnSelChange = [&] { ++changes; };
    ctl.SetSelStart(6);
    ctl.SetSelLength(5);
    EXPECT_GT(changes, 0) << kind;
    EXPECT_TRUE(ctl.SetProperty("SelText", QString("there"))) << kind;
    EXPECT_EQ(ctl.Text(), "hello there") << kind;
    ctl.SelectAll();
    EXPECT_EQ(ctl.SelStart(), 0) << kind;
    EXPECT_EQ(ctl.SelLength(), 11) << kind;
    EXPECT_EQ(ctl.SelText(), "hello there") << kind;
    ctl.SetSelText("x");   // replaces the whole selection
    EXPECT_EQ(ctl.Text(), "x") << kind;
}
} // namespace

TEST(Selection, SelTextReplacesTheSelectionAndSelectAllTakesEverything)
{
    checkSelTextAndSelectAll<TextField>("TextField");
    checkSelTextAndSelectAll<TextArea>("TextArea");

    TextArea a;   // line breaks of an area's selection read as "\n"
    a.SetText("one\ntwo");
    a.SelectAll();
    EXPECT_EQ(a.SelText(), "one\ntwo");
    EXPECT_EQ(a.Property("SelText").toString(), "one\ntwo");
}

// ---- Exceptions ----

TEST(HandlerExceptions, ReachTheReportingHookAndNeverQt)
{
    QStringList reported;
    SetUnhandledExceptionHook([&](const QString& type, const QString& msg, const QString&) {
        reported << type + ":" + msg;
    });
    PushButton b;
    b.OnAction = [] { throw OutOfBoundsException("row 9"); };
    b.Push();
    TextField f;
    f.OnKeyDown = [](const QString&) -> bool { throw std::runtime_error("key"); };
    QTest::keyClick(f.Widget(), Qt::Key_A);
    Window w;
    w.OnOpen = [] { throw NilObjectException("nothing"); };
    w.RaiseOpen();
    SetUnhandledExceptionHook({});
    ASSERT_EQ(reported.size(), 3);
    EXPECT_EQ(reported[0], "OutOfBoundsException:row 9");
    EXPECT_TRUE(reported[1].endsWith(":key"));
    EXPECT_EQ(reported[2], "NilObjectException:nothing");
    EXPECT_EQ(f.Text(), "a");   // a handler that threw took nothing
}

TEST(MouseDown, ContextualClickIsTheRightButton)
{
    Label l;
    l.SetBounds(0, 0, 50, 20);
    QList<bool> seen;
    l.OnMouseDown = [&](int, int) { seen << IsContextualClick(); return false; };
    for (Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton}) {
        QMouseEvent e(QEvent::MouseButtonPress, QPointF(3, 3), QPointF(3, 3), b, b, Qt::NoModifier);
        QApplication::sendEvent(l.Widget(), &e);
    }
    EXPECT_EQ(seen, (QList<bool>{false, true}));
}

TEST(WindowEvents, MouseMoveOverTheWindowAndTabOrderByTabIndex)
{
    Window w;
    w.SetSize(300, 200);
    auto* a = w.Add<TextField>(rec({{"Name", "a"}, {"TabIndex", 2}}));
    auto* b = w.Add<TextField>(rec({{"Name", "b"}, {"TabIndex", 0}}));
    auto* c = w.Add<TextField>(rec({{"Name", "c"}, {"TabIndex", 1}}));
    auto* skip = w.Add<TextField>(rec({{"Name", "skip"}, {"TabIndex", 3}, {"TabStop", false}}));
    QList<QPoint> moves;
    w.OnMouseMove = [&](int x, int y) { moves << QPoint(x, y); };
    DialogScript::Begin();
    w.RaiseOpen();
    DialogScript::End();
    EXPECT_EQ(b->Widget()->nextInFocusChain(), c->Widget());
    EXPECT_EQ(c->Widget()->nextInFocusChain(), a->Widget());
    EXPECT_FALSE(skip->Widget()->focusPolicy() & Qt::TabFocus);
    QMouseEvent mv(QEvent::MouseMove, QPointF(120, 150), QPointF(120, 150), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w.Content(), &mv);
    EXPECT_EQ(moves, QList<QPoint>{QPoint(120, 150)});
}
