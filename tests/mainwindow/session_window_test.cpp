// The main window as the form builds it: frame, controls, accessors, handlers, first state.
#include "mainwindow/form/FormBuilder.h"
#include "mainwindow/form/FormTables.h"
#include "mainwindow/form/SessionWindow.h"

#include <QSet>
#include <gtest/gtest.h>

namespace {

// Opens the protected state of the window to the checks below.
class ProbeWindow : public SessionWindow {
public:
    using SessionWindow::DraggedPointIndex;
    using SessionWindow::grBrightIndex;
    using SessionWindow::grFreqIndex;
    using SessionWindow::grVolIndex;
    using SessionWindow::ShuffleList;
};

// One window serves the whole suite, so whatever a test presses or writes is still there for the
// next one. A test that changes a control has to put it back, or the tests of design values and
// first state read the changed value.
class SessionWindowTest : public ::testing::Test {
protected:
    // Runs once before the suite's first test, not before each test, so no test starts with a
    // fresh window.
    static void SetUpTestSuite() { sWindow = new ProbeWindow; }
    static void TearDownTestSuite() { delete sWindow; sWindow = nullptr; }
    static ProbeWindow* sWindow;
    // Hands out the window as a ProbeWindow, not a SessionWindow, so the tests can read the
    // protected members it opens up.
    ProbeWindow& w() { return *sWindow; }
};
// A static data member that is not inline needs this definition outside the class; it stays null
// until SetUpTestSuite fills it.
ProbeWindow* SessionWindowTest::sWindow = nullptr;

// Reads the on/off state through the property name, so one helper serves check boxes and radio
// buttons alike.
bool Value(fw::Control* c) { return c->Property("Value").toBool(); }

// Controls carry their name; timers and threads are found by it alone.
template <class T>
bool NameIs(T* a, const char* name)
{
    // The test is made at compile time: for a type not derived from fw::Control the Name() branch
    // is dropped, and the answer is true without any comparison.
    if constexpr (std::is_base_of_v<fw::Control, T>)
        return a->Name() == QLatin1String(name);
    else
        return true;
}

// What an accessor gave: the object, whether it carries the accessor's name, its index.
struct Resolved {
    // Held as an untyped pointer so that accessors of every return type fit one struct; it is only
    // compared with null or with another result, never dereferenced.
    const void* object;
    bool named;
    // Stays fw::NoIndex for a timer, a thread or a null result.
    int index;
};

// Brings an accessor's result, whatever its type, to the one form the table's checks work on. A
// null pointer is a valid input: it gives named == false and fw::NoIndex, which is how the call
// past an array's end can be checked.
template <class T>
Resolved Resolve(T* a, const char* name)
{
    // The null test comes first because NameIs calls Name() on the pointer without looking at it.
    Resolved r{a, a && NameIs(a, name), fw::NoIndex};
    if constexpr (std::is_base_of_v<fw::Control, T>)
        if (a)
            r.index = a->Index();
    return r;
}

// An accessor of the window: a plain one, or a control array's with its index range.
struct AccessorRow {
    const char* name;
    // Exactly one of the two function pointers is set. A null plain marks the row as a control
    // array, and only then do lo and hi mean anything.
    Resolved (*plain)(const ProbeWindow&);
    Resolved (*member)(const ProbeWindow&, int);
    int lo, hi;
};

// Makes a mouse event at a point, as the handlers get it from a control; the other fields keep
// their defaults.
FormEvent At(int x, int y)
{
    FormEvent e;
    e.x = x;
    e.y = y;
    return e;
}

} // namespace

TEST_F(SessionWindowTest, FrameHasItsSizeTitleAndLimits)
{
    EXPECT_EQ(w().Width(), 1024);
    EXPECT_EQ(w().Height(), 667);
    EXPECT_EQ(w().MinWidth(), 1024);
    EXPECT_EQ(w().MinHeight(), 667);
    EXPECT_EQ(w().MaxWidth(), 1920);
    EXPECT_EQ(w().MaxHeight(), 1248);
    EXPECT_EQ(w().Title(), "Orvane Basic Session Editor - New Session");
    EXPECT_FALSE(w().Resizeable());
    EXPECT_FALSE(w().MaximizeButton());
    EXPECT_TRUE(w().MinimizeButton());
    EXPECT_TRUE(w().CloseButton());
    EXPECT_TRUE(w().HasBackColor());
    EXPECT_EQ(w().BackColor(), QColor(0xF0, 0xF5, 0xF7));
}

// Walks the form's rows and compares each built object with the row it came from, so a wrong size,
// parent or page is reported under the row's name. Timers and threads are only looked up, having
// no place on the form; lines are compared up to their page and no further.
TEST_F(SessionWindowTest, EveryRowBecomesItsControl)
{
    int n = 0;
    for (const auto& row : form::AllRows()) {
        ++n;
        if (row.kind == form::Kind::Timer) {
            EXPECT_NE(w().TimerByName(QString::fromUtf8(row.name)), nullptr) << row.name;
            continue;
        }
        if (row.kind == form::Kind::Thread) {
            EXPECT_NE(w().ThreadByName(QString::fromUtf8(row.name)), nullptr) << row.name;
            continue;
        }
        fw::Control* c = w().FindControl(QString::fromUtf8(row.name), row.index);
        // An assertion that ends the test, since the checks below all go through c.
        ASSERT_NE(c, nullptr) << row.name << " " << row.index;
        EXPECT_EQ(c->Index(), row.index);
        EXPECT_EQ(c->ClassName(), QString::fromUtf8(form::KindName(row.kind))) << row.name;
        // A control without a parent gives a null QString, which compares equal to the empty
        // parent name of its row.
        EXPECT_EQ(c->Parent() ? c->Parent()->Name() : QString(), QString::fromUtf8(row.parent)) << row.name;
        // dy is 0 for all but the LED group and its direct children. The group is designed at top
        // 156 and moves to Canvas14's top, so a child keeps its distance to the group: both shift
        // by Canvas14's top less 156.
        EXPECT_EQ(c->TabPanelIndex(), row.page) << row.name;
        // The parked LED group moves to its mirror's height when the window opens.
        const int dy = QString::fromUtf8(row.name) == "cnvLEDSync" || QString::fromUtf8(row.parent) == "cnvLEDSync"
            ? w().Canvas14()->Top() - 156 : 0;
        if (row.kind == form::Kind::Line)   // a line's rectangle follows its end points
            continue;
        EXPECT_EQ(QRect(c->Left(), c->Top(), c->Width(), c->Height()),
                  QRect(row.left, row.top + dy, row.width, row.height)) << row.name;
        // locks is a set of bits; the mask picks one edge, and bool() turns a bit of any weight
        // into true so that it compares with the control's flag.
        EXPECT_EQ(c->LockLeft, bool(row.locks & form::L)) << row.name;
        EXPECT_EQ(c->LockBottom, bool(row.locks & form::B)) << row.name;
        // A row that does not mention Enabled or Visible is expected to be on, hence the "1"
        // handed in as the fallback.
        EXPECT_EQ(c->Enabled(), form::PropValue(row, "Enabled", "1") == "1") << row.name;
        EXPECT_EQ(c->Visible(), form::PropValue(row, "Visible", "1") == "1") << row.name;
    }
    // Both counts belong together: 333 controls + 17 timers + 3 threads = 353 rows. Adding a row
    // to the form means changing the total and, for a control, the second count too.
    EXPECT_EQ(n, 353);
    EXPECT_EQ(w().ControlCount(), 333);   // and 17 timers and 3 threads
}

// SW_CONTROLS is expanded once more here with two row-making macros, so an accessor added to that
// list is checked without touching this test; only the count at the end has to follow.
TEST_F(SessionWindowTest, EveryAccessorAndIndexResolves)
{
    // One row per accessor, made from the same list as the accessors themselves, and one set
    // of checks for all of them.
#define PLAIN_ROW(n, c) {#n, [](const ProbeWindow& w) { return Resolve(w.n(), #n); }, nullptr, 0, 0},
// The lambdas capture nothing, which is what lets them convert to the plain function pointers of
// AccessorRow. #n turns the accessor's own name into the text its control is compared with.
#define ARRAY_ROW(n, c, lo, hi) {#n, nullptr, [](const ProbeWindow& w, int i) { return Resolve(w.n(i), #n); }, lo, hi},
    static const AccessorRow rows[] = {SW_CONTROLS(PLAIN_ROW, ARRAY_ROW)};
#undef PLAIN_ROW
#undef ARRAY_ROW
    int names = 0;
    for (const AccessorRow& row : rows) {
        if (row.plain) {
            const Resolved a = row.plain(w());
            ASSERT_NE(a.object, nullptr) << row.name;
            EXPECT_TRUE(a.named) << row.name;
            // Asking a second time must give the same object, not another one of the same name.
            EXPECT_EQ(a.object, row.plain(w()).object) << row.name;
        } else {
            for (int i = row.lo; i <= row.hi; ++i) {
                const Resolved a = row.member(w(), i);
                ASSERT_NE(a.object, nullptr) << row.name << "(" << i << ")";
                // Checks the index instead of the name: member i has to be the control that
                // carries index i, so members in a shifted order fail here.
                EXPECT_EQ(a.index, i) << row.name << "(" << i << ")";
            }
            // One past the last index must give null. This ties hi to the form: a member added
            // there without widening the list's range would be found at hi + 1.
            EXPECT_EQ(row.member(w(), row.hi + 1).object, nullptr) << row.name;
        }
        ++names;
    }
    EXPECT_EQ(names, 299);
    // This array starts at 1, so the index below its range gives null as well.
    EXPECT_EQ(w().txtORLNext(0), nullptr);
    EXPECT_EQ(w().cnvNew(0)->Name(), "cnvNew");
    EXPECT_EQ(w().ControlByName("cnvNew"), nullptr);   // a one-member array is found by index only
    EXPECT_EQ(w().rdLightPhase(1)->Property("Caption").toString(), "Alternating");
    EXPECT_EQ(w().bvlGraphSel(0)->Property("Caption").toString(), "Pitch Left");
    EXPECT_EQ(w().bvlGraphSel(8)->Property("Caption").toString(), "Frequency");
    EXPECT_EQ(w().txtPos(0)->Text(), "00:00:00.0");
    EXPECT_EQ(w().Rectangle3()->Index(), fw::NoIndex);
}

// Takes the bindings from both sides: the name made from each row and event must be a key of the
// handler table, and the window must report no event it could not attach. The fixed size also
// catches a handler added or dropped without a change here.
TEST_F(SessionWindowTest, EveryBindingReachesANamedHandler)
{
    const auto& table = SessionWindow::HandlerTable();
    EXPECT_EQ(table.size(), 564);
    for (const auto& row : form::AllRows())
        for (const QString& ev : form::EventsOf(row))
            EXPECT_TRUE(table.contains(form::HandlerName(row, ev))) << qPrintable(form::HandlerName(row, ev));
    EXPECT_TRUE(w().UnattachedEvents().isEmpty()) << qPrintable(w().UnattachedEvents().join(u' '));
}

// The list must be empty on the shared window, so a misspelt key in the real form's rows fails
// here and is printed by name.
TEST_F(SessionWindowTest, EveryFormValueIsTakenByItsControlOrTheBuilder)
{
    EXPECT_TRUE(w().UnknownProperties().isEmpty()) << qPrintable(w().UnknownProperties().join(u' '));
}

// Rows built onto a window of their own: each misspelt key is noted under its control (an
// array member with its index), the keys the builder applies itself are not, and the
// control keeps the misspelt value by name all the same.
TEST(FormBuilderUnknownProperties, MisspeltKeysAreNotedAndKept)
{
    using form::Kind;
    // Short name for the index of a control outside any array, to keep the rows below readable.
    constexpr int NI = form::NoIndex;
    struct Case { form::ControlRow row; QStringList noted; };
    const Case cases[] = {
        {{Kind::Label, "lblProbe", NI, "", 0, 0, 40, 20, form::Off, 0, 0, false, "x",
          "TextColr=#3E4E91;TextSize=11;TextUnit=px;Transparent=0", ""},
         {"lblProbe.TextColr"}},
        {{Kind::TextField, "txtProbe", 3, "", 0, 0, 40, 20, form::Off, 0, 0, true, "1",
          "Alignmnt=2;Mask=##;Border=1", ""},
         {"txtProbe(3).Alignmnt"}},
        {{Kind::Canvas, "cnvProbe", NI, "", 0, 0, 40, 20, form::Off, 0, 0, true, "",
          "Backdrop=home_backdrop;EraseBackground=1;DoubleBuffer=1;DoubleBufer=1", ""},
         {"cnvProbe.DoubleBufer"}},
        {{Kind::SegmentedControl, "segProbe", NI, "", 0, 0, 60, 20, form::Off, 0, 0, true, "",
          "SelectionType=0;MacControlStyle=0;Items=A,B;ItemWidth=30;Selected=1", ""},
         {}},
        {{Kind::MoviePlayer, "mvProbe", NI, "", 0, 0, 40, 20, form::Off, 0, 0, true, "",
          "Visible=0;Speaker=1;Speakers=1", ""},
         {"mvProbe.Speakers"}},
        {{Kind::Timer, "tmrProbe", NI, "", 0, 0, 0, 0, form::Off, 0, form::NoTab, false, "",
          "Mode=0;Perod=100", ""},
         {"tmrProbe.Perod"}},
    };
    // Built rows stay in their window. On the suite's shared window they would upset the control
    // count and the check that no unknown property is noted.
    SessionWindow w;
    ASSERT_TRUE(w.UnknownProperties().isEmpty());
    for (const Case& c : cases) {
        // The list grows from row to row, so only the part added after this size belongs to the
        // case at hand.
        const qsizetype before = w.UnknownProperties().size();
        FormBuilder::BuildRow(w, c.row);
        EXPECT_EQ(w.UnknownProperties().mid(before).join(u' '), c.noted.join(u' ')) << c.row.name;
    }
    EXPECT_EQ(w.FindControl("lblProbe", NI)->Property("TextColr").toString(), "#3E4E91");
    EXPECT_EQ(w.FindControl("txtProbe", 3)->Property("Alignmnt").toInt(), 2);
    // Items=A,B was split at the comma into two segments, so the row with nothing noted was really
    // applied.
    EXPECT_EQ(w.FindControl("segProbe", NI)->Property("ItemCount").toInt(), 2);
    EXPECT_EQ(w.TimerByName("tmrProbe")->Period(), 1000);   // the misspelt period is not read
}

// These members change as the window is used, so this holds only while no earlier test of the
// suite has dragged a point, selected a row or moved to the next segment's values.
TEST_F(SessionWindowTest, PropertiesStartWithTheirFirstValues)
{
    EXPECT_EQ(w().DraggedPointIndex, -1);
    EXPECT_EQ(w().grFreqIndex, 100);
    EXPECT_EQ(w().grBrightIndex, 100);
    EXPECT_EQ(w().grVolIndex, 100);
    EXPECT_TRUE(w().ShuffleList.isEmpty());
    EXPECT_TRUE(w().lstSelected.isEmpty());
    EXPECT_TRUE(w().curSegValSel);
    EXPECT_FALSE(w().nextSegValSel);
    EXPECT_FALSE(w().GridNeedsRefresh);
}

// Samples values that come from the rows' captions and property texts, one or more for each sort:
// texts, sizes, colours, help tags, states, timer periods. They are read from the shared window,
// which is why the pressing tests have to leave it as they found it.
TEST_F(SessionWindowTest, DesignValuesOfTheForm)
{
    EXPECT_EQ(w().txtCurSeg()->Text(), "1");
    EXPECT_EQ(w().txtTotalSeg()->Text(), "1");
    EXPECT_EQ(w().lblOpen()->TextSize(), 11);
    EXPECT_EQ(w().lblWelcome()->TextSize(), 36);
    EXPECT_EQ(w().lblOF()->TextSize(), 0);
    EXPECT_EQ(w().cnvOpen1()->HelpTag(), "Open a Session");
    EXPECT_EQ(w().txtWzSessLen()->HelpTag(), " Duration from 0.01 to 600.00 seconds");
    EXPECT_TRUE(w().lblSegmentTools()->Bold());
    EXPECT_EQ(w().lblSegmentTools()->TextColor(), QColor(0x46, 0x8C, 0xC5));
    EXPECT_FALSE(w().bvlHomeBrowser()->Enabled());
    EXPECT_FALSE(w().ScrollBarX()->Enabled());
    EXPECT_FALSE(w().btnAudioPlay()->Enabled());
    EXPECT_TRUE(w().btnOpenSoundFile()->Enabled());
    EXPECT_FALSE(w().PushButton1()->Visible());
    EXPECT_FALSE(w().PushButton1()->Enabled());
    EXPECT_TRUE(Value(w().chkWzFadeIn()));
    EXPECT_TRUE(Value(w().chkWzFadeOut()));
    EXPECT_FALSE(Value(w().chkWzGanz()));
    EXPECT_FALSE(Value(w().chkLocks()));
    EXPECT_TRUE(Value(w().rdSndPhase(0)));
    EXPECT_TRUE(Value(w().rdLightPhase(0)));
    EXPECT_TRUE(Value(w().rdLightSync()));
    EXPECT_EQ(w().txtORL(1)->Text(), "10.00");
    EXPECT_EQ(w().txtORL(2)->Text(), "180.00");
    EXPECT_EQ(w().txtORLNext(9)->Text(), "100");
    EXPECT_EQ(w().txtSegTime(1)->Text(), "10");
    EXPECT_EQ(w().lblEditingNext()->Text(), "Next Segment 2");
    EXPECT_EQ(w().lblORL(10)->TextSize(), 18);
    EXPECT_EQ(w().lblORL(3)->TextSize(), 16);
    EXPECT_EQ(w().txtSegTime(0)->TextSize(), 30);
    EXPECT_EQ(w().TabPanel1()->Property("Value").toInt(), 0);
    EXPECT_EQ(w().Timer2()->Period(), 1000);
    EXPECT_EQ(w().Timer2()->Mode(), 0);
    EXPECT_EQ(w().AudioTrackTimer()->Period(), 100000);
    EXPECT_EQ(w().tmrDUT()->Period(), 0);
    EXPECT_FALSE(w().hbThread()->IsRunning());
    EXPECT_EQ(w().ASPreviewThread()->Priority, 5);
}

// Presses points on the two pattern pictures and reads which radio button of the group is then on.
// The sequence matters: a press outside every band must keep the choice made by the press before
// it. The last press of each group chooses 0 again, the state the design test expects.
TEST_F(SessionWindowTest, PatternMirrorsChooseByBands)
{
    FormEvent e;
    auto press = [&](bool light, int x, int y) {
        e = At(x, y);
        return light ? w().Canvas14_MouseDown(w().Canvas14(), e) : w().Canvas13_MouseDown(w().Canvas13(), e);
    };
    // Gives the index of the first button that is on, or -1 when the group has none, so an emptied
    // group fails the comparison as well.
    auto chosen = [&](bool light) {
        for (int i = 0; i < 3; ++i)
            if (Value(light ? w().rdLightPhase(i) : w().rdSndPhase(i)))
                return i;
        return -1;
    };
    // Remembered to show at the end that choosing patterns does not touch the sync check box.
    const bool sync = Value(w().chkSyncLightSnd());
    ASSERT_EQ(chosen(false), 0);
    // y = 23 belongs to no band while y = 30 already chooses the second, so the gap ends somewhere
    // between them.
    EXPECT_FALSE(press(false, 50, 23));   // between the first two bands
    EXPECT_EQ(chosen(false), 0);
    press(false, 50, 30);
    EXPECT_EQ(chosen(false), 1);
    press(false, 101, 30);                // right of "Alternating"
    EXPECT_EQ(chosen(false), 1);
    press(false, 50, 79);
    EXPECT_EQ(chosen(false), 2);
    // x = 115 still hits the first band of the sound group; the same point on the light group
    // below misses.
    press(false, 115, 10);
    EXPECT_EQ(chosen(false), 0);
    press(true, 50, 30);
    EXPECT_EQ(chosen(true), 1);
    press(true, 115, 10);                 // the LED group's first choice is only 110 wide
    EXPECT_EQ(chosen(true), 1);
    press(true, 5, 5);
    EXPECT_EQ(chosen(true), 0);
    EXPECT_EQ(Value(w().chkSyncLightSnd()), sync);
}

// The cases sit on the edges of the box: x = 2 and 70 and y = 20 still toggle, while x = 1 and 71
// and y = 21 do not. Two of the five toggle, so the check box ends as it began.
TEST_F(SessionWindowTest, CheckMirrorsToggleInsideTheBoxOnly)
{
    struct Case { int x, y; bool toggles; };
    const Case cases[] = {{2, 2, true}, {70, 20, true}, {1, 10, false}, {71, 10, false}, {10, 21, false}};
    for (const Case& c : cases) {
        const bool before = Value(w().chkWzFadeIn());
        FormEvent e = At(c.x, c.y);
        EXPECT_FALSE(w().Canvas11_MouseDown(w().Canvas11(), e));
        EXPECT_EQ(Value(w().chkWzFadeIn()), c.toggles ? !before : before) << c.x << "," << c.y;
    }
    // The Fade Out mirror takes presses up to its own box's size.
    const bool out = Value(w().chkWzFadeOut());
    // x = 83 would miss the Fade In box, which ends at 70. The second press at the same point
    // undoes the first.
    FormEvent e = At(83, 20);
    w().Canvas20_MouseDown(w().Canvas20(), e);
    EXPECT_NE(Value(w().chkWzFadeOut()), out);
    w().Canvas20_MouseDown(w().Canvas20(), e);
    EXPECT_EQ(Value(w().chkWzFadeOut()), out);
}

// Shows that lock mode blocks the Vary and Edit mirrors and that both work again once it is left.
// The order is needed: Vary is first shown to toggle unlocked, so that its standing still under
// the lock proves something.
TEST_F(SessionWindowTest, LocksHoldVaryAndEditCells)
{
    FormEvent e = At(5, 5);
    ASSERT_FALSE(Value(w().chkLocks()));
    const bool vary = Value(w().chkWzVary());
    // Pressed twice, so that Vary is back at its first value before the lock is set.
    w().Canvas15_MouseDown(w().Canvas15(), e);
    EXPECT_NE(Value(w().chkWzVary()), vary);
    w().Canvas15_MouseDown(w().Canvas15(), e);
    EXPECT_EQ(Value(w().chkWzVary()), vary);

    // The lock is itself set through its mirror, and the assertion stops the test if that fails,
    // as the checks after it would mean nothing.
    w().cnvChkLocks_MouseDown(w().cnvChkLocks(), e);
    ASSERT_TRUE(Value(w().chkLocks()));
    w().Canvas15_MouseDown(w().Canvas15(), e);
    EXPECT_EQ(Value(w().chkWzVary()), vary);
    const bool edit = Value(w().chkEdit());
    w().cnvChkEdit_MouseDown(w().cnvChkEdit(), e);
    EXPECT_EQ(Value(w().chkEdit()), edit);
    w().cnvChkLocks_MouseDown(w().cnvChkLocks(), e);
    EXPECT_FALSE(Value(w().chkLocks()));
    w().cnvChkEdit_MouseDown(w().cnvChkEdit(), e);
    EXPECT_NE(Value(w().chkEdit()), edit);
    // Puts Edit back for the tests that follow.
    w().cnvChkEdit_MouseDown(w().cnvChkEdit(), e);
    // Leaving lock mode empties the status strip; the window's first text is put back for
    // the tests that read it.
    EXPECT_EQ(w().lblTooltip()->Text(), "");
    w().lblTooltip()->SetText(QStringLiteral("       "));
}

// Checks what the controls' open handlers fill in, above all the menus, whose entries are added by
// code. The list sizes go with the indexes: 15 session types put "Gamma" at 14.
TEST_F(SessionWindowTest, OpenHandlersSetTheFirstState)
{
    w().RaiseOpen();   // harmless when the window has opened already
    ASSERT_EQ(w().mnuWzSessType()->ListCount(), 15);
    EXPECT_EQ(w().mnuWzSessType()->List(0), "Custom");
    EXPECT_EQ(w().mnuWzSessType()->List(14), "Gamma");
    EXPECT_EQ(w().mnuWzSessType()->ListIndex(), 0);
    ASSERT_EQ(w().mnuWzSndType()->ListCount(), 3);
    EXPECT_EQ(w().mnuWzSndType()->Text(), "Isochronic");
    EXPECT_EQ(w().bvlTimeSel()->ListCount(), 3);
    EXPECT_EQ(w().bvlTimeSel()->Caption(), "mins");
    EXPECT_EQ(w().bvlTimePreset()->Caption(), "Time Presets");
    EXPECT_EQ(w().bvlTimePreset()->ListCount(), 6);
    EXPECT_EQ(w().PopupMenu1()->ListCount(), 10);
    EXPECT_EQ(w().pupMusicNote()->ListCount(), 12);
    EXPECT_EQ(w().segmOctave()->ItemCount(), 4);
    EXPECT_EQ(w().segmOctave()->SelectedIndex(), 0);
    EXPECT_EQ(w().SegmentedControl1()->SelectedIndex(), 0);
    EXPECT_EQ(w().lblMood()->Text(), "");
    EXPECT_EQ(w().lblAudioPitch()->Text(), "");
    EXPECT_EQ(w().sCoordinates()->Text(), "");
    EXPECT_EQ(w().AudioLabel1()->Text(), "00:00:00");
    EXPECT_EQ(w().AudioLabel4()->Text(), "00:00:00");
    EXPECT_EQ(w().lblTooltip()->Text(), "       ");
    // The parked LED group has been moved level with its mirror, the same shift the row test adds
    // to the design position.
    EXPECT_EQ(w().cnvLEDSync()->Top(), w().Canvas14()->Top());
    EXPECT_EQ(w().MoviePlayer1()->Height(), 16);
    EXPECT_EQ(w().TabPanel1()->Value(), 0);
    EXPECT_EQ(w().TabPanel1()->PanelCount(), 7);
}
