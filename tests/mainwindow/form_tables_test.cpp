// Checks of the main window's form tables themselves, independent of any widget.
#include "mainwindow/form/FormLists.h"
#include "mainwindow/form/FormTables.h"
#include "mainwindow/form/SessionWindow.h"

#include <QHash>
#include <QMap>
#include <QRect>
#include <QSet>
#include <gtest/gtest.h>

using namespace form;

namespace {

// Checks the form tables against themselves and against two lists kept apart from them: the
// SW_CONTROLS accessor macro and the window's handler table. AllRows() gives the control rows in
// creation order, and most checks walk it once, collecting names, indexes or handlers to compare
// at the end. The fixed totals belong together: 353 rows make 299 different names, since the
// members of a control array share one name. Adding or removing a control therefore means changing
// the totals in several tests.
struct AccessorEntry { QString name; QString cls; int lo; int hi; };

// Expands SW_CONTROLS into rows of text, so the accessor declarations can be compared with the
// tables at run time. The order of the macro is kept, because one check depends on it.
QList<AccessorEntry> accessorList()
{
    struct Row { const char* name; const char* cls; int lo; int hi; };
// A single control carries NoIndex for both bounds; an array, in the next macro, carries its first
// and last index, both included.
#define ACC_X(n, c) {#n, #c, NoIndex, NoIndex},
#define ACC_XA(n, c, a, b) {#n, #c, a, b},
    static const Row rows[] = {SW_CONTROLS(ACC_X, ACC_XA)};
#undef ACC_X
#undef ACC_XA
    QList<AccessorEntry> l;
    for (const Row& r : rows)
        l.append({QString::fromLatin1(r.name), QString::fromLatin1(r.cls), r.lo, r.hi});
    return l;
}

// The window's own handlers and the rows of the tables that one handler serves.
QSet<QString> handlerList()
{
    // Only the names count. As a set they can be compared with the bound handlers whatever the
    // order.
    QSet<QString> s;
    const auto& table = SessionWindow::HandlerTable();
    for (auto it = table.constBegin(); it != table.constEnd(); ++it)
        s.insert(it.key());
    return s;
}

// Tells array members apart: index 3 of txtORL gives "txtORL(3)", while a single control gives its
// bare name.
QString key(const ControlRow& r)
{
    return r.index == NoIndex ? QString::fromUtf8(r.name)
                              : QStringLiteral("%1(%2)").arg(QString::fromUtf8(r.name)).arg(r.index);
}

// The last pixel inside is (1023, 666); a control starting at x = 1024 no longer intersects it.
const QRect kContent(0, 0, 1024, 667);

} // namespace

// 11 steps of 30 rows and a last one of 23 make the 353 rows. A step number outside 0 to 11 gives
// an empty step, not an error.
TEST(FormTables, StepsHoldTheirControlCounts)
{
    for (int s = 0; s < 11; ++s)
        EXPECT_EQ(FormStep(s).size(), 30u) << "step " << s;
    EXPECT_EQ(FormStep(11).size(), 23u);
    EXPECT_EQ(AllRows().size(), 353u);
    EXPECT_TRUE(FormStep(12).empty());
    EXPECT_TRUE(FormStep(-1).empty());
}

TEST(FormTables, NamesAreUniqueAndArraysHaveTheirRanges)
{
    // Indexes found for each array name, while seen holds the full keys and plain the names used
    // without an index.
    QMap<QString, QList<int>> members;
    QSet<QString> seen;
    QSet<QString> plain;
    for (const auto& r : AllRows()) {
        EXPECT_FALSE(seen.contains(key(r))) << qPrintable(key(r)) << " created twice";
        seen.insert(key(r));
        if (r.index == NoIndex)
            plain.insert(QString::fromUtf8(r.name));
        else
            members[QString::fromUtf8(r.name)].append(r.index);
    }
    // First and last index of each array, both included. An array missing here fails the
    // comparison of the keys, which QMap returns sorted on both sides.
    const QMap<QString, QPair<int, int>> expected = {
        {"cnvNew", {0, 0}}, {"rdSndPhase", {0, 2}}, {"rdLightPhase", {0, 2}},
        {"bvlGraphSel", {0, 8}}, {"lblORL", {0, 20}}, {"txtORL", {0, 9}},
        {"txtORLNext", {1, 9}}, {"txtPos", {0, 0}}, {"txtSegTime", {0, 2}},
        {"txtSessTime", {0, 3}}};
    EXPECT_EQ(members.keys(), expected.keys());
    for (auto it = expected.begin(); it != expected.end(); ++it) {
        QList<int> got = members.value(it.key());
        // Rows stand in creation order, which need not be numeric; sorting leaves only gaps and
        // duplicates to be found. The order itself is checked in the next test.
        std::sort(got.begin(), got.end());
        QList<int> want;
        for (int i = it->first; i <= it->second; ++i)
            want.append(i);
        EXPECT_EQ(got, want) << qPrintable(it.key());
        EXPECT_FALSE(plain.contains(it.key())) << "array name also used alone: " << qPrintable(it.key());
    }
    // Each array of n members is reduced to one name by taking away n - 1. The ten arrays have 64
    // members, so 353 - 54 = 299.
    EXPECT_EQ(seen.size() - (qsizetype)[&] { int n = 0; for (auto& l : members) n += int(l.size()) - 1; return n; }(),
              299);
}

TEST(FormTables, ArraysAreCreatedInTheirDesignOrder)
{
    // Not sorted, unlike the test above: the indexes stay in the order in which the rows create
    // them.
    QMap<QString, QList<int>> order;
    for (const auto& r : AllRows())
        if (r.index != NoIndex)
            order[QString::fromUtf8(r.name)].append(r.index);
    EXPECT_EQ(order["bvlGraphSel"], (QList<int>{8, 2, 3, 4, 6, 5, 1, 0, 7}));
    EXPECT_EQ(order["rdLightPhase"], (QList<int>{0, 2, 1}));
    EXPECT_EQ(order["rdSndPhase"], (QList<int>{0, 1, 2}));
}

TEST(FormTables, ParentsComeFirstAndPagesFollowThem)
{
    // Grows as the rows are walked, so a parent is found only if its own row came earlier.
    QHash<QString, const ControlRow*> made;
    for (const auto& r : AllRows()) {
        const QString parent = QString::fromUtf8(r.parent);
        if (!parent.isEmpty()) {
            // Must stop the test on failure, as the parent's row is read through the pointer
            // below.
            ASSERT_TRUE(made.contains(parent)) << r.name << " before its parent " << r.parent;
            const ControlRow* p = made.value(parent);
            // Only the page panel's direct children choose a page; controls deeper down have to
            // repeat the page of their parent.
            if (parent == QLatin1String("TabPanel1"))
                EXPECT_NE(r.page, Off) << r.name << " lies on the page panel without a page";
            else
                EXPECT_EQ(r.page, p->page) << r.name << " is not on its parent's page";
            EXPECT_FALSE(IsNonVisual(p->kind));
        } else {
            EXPECT_EQ(r.page, Off) << r.name;
        }
        // A parent is named without an index, so an array is represented by its first member and
        // later members do not replace it.
        if (r.index == NoIndex || !made.contains(QString::fromUtf8(r.name)))
            made.insert(QString::fromUtf8(r.name), &r);
    }
}

TEST(FormTables, ParkedControlsLieOutsideTheContentArea)
{
    const QStringList parked = {
        "chkWzGanz", "Canvas12", "chkWzFadeIn", "cnvSoundSync", "rdSndPhase", "cnvLEDSync",
        "rdLightPhase", "Canvas16", "chkWzVary", "cnvLightSync1", "rdLightCustom", "rdLightAlt",
        "rdLightSync", "chkEdit", "lblOrvaneInfo", "bvlShop", "MoviePlayer2", "bvlAudioDev",
        "chkLocks", "Canvas19", "chkWzFadeOut", "MoviePlayer1", "btnViewWzPreset",
        "btnSetAudioDevice", "cmbAudioMenu", "lblTooltip"};
    // Counts members, not names: 24 single controls, two arrays of three, and txtORL(0) make 31. A
    // listed name that no longer exists would lower the count.
    int checked = 0;
    for (const auto& r : AllRows()) {
        if (IsNonVisual(r.kind))
            continue;
        const QString n = QString::fromUtf8(r.name);
        const QRect rect(r.left, r.top, r.width, r.height);
        // Only member 0 of txtORL is parked; the others are on the window, so the name cannot
        // stand in the list.
        const bool isParked = parked.contains(n) || (n == QLatin1String("txtORL") && r.index == 0);
        if (isParked) {
            EXPECT_FALSE(rect.intersects(kContent)) << qPrintable(key(r));
            ++checked;
        } else {
            // The reverse check: a control moved out of sight without being listed fails as well.
            EXPECT_TRUE(rect.intersects(kContent)) << qPrintable(key(r)) << " unexpectedly parked";
        }
    }
    EXPECT_EQ(checked, 31);   // 27 names, three of them arrays of three members
}

TEST(FormTables, AccessorListMatchesTheTables)
{
    const auto list = accessorList();
    ASSERT_EQ(list.size(), 299);
    QHash<QString, AccessorEntry> byName;
    for (const auto& a : list)
        byName.insert(a.name, a);
    // A name listed twice would collapse into one entry and make the hash smaller than the list.
    EXPECT_EQ(byName.size(), 299);
    QMap<QString, int> perClass;
    QStringList order;
    for (const auto& r : AllRows()) {
        const QString n = QString::fromUtf8(r.name);
        ASSERT_TRUE(byName.contains(n)) << r.name;
        const auto& a = byName[n];
        EXPECT_EQ(a.cls, QString::fromUtf8(KindName(r.kind))) << r.name;
        if (r.index == NoIndex) {
            EXPECT_EQ(a.lo, NoIndex) << r.name;
        } else {
            EXPECT_GE(r.index, a.lo) << r.name;
            EXPECT_LE(r.index, a.hi) << r.name;
        }
        // An array takes the place of its first member, since the accessor list names it once.
        if (!order.contains(n))
            order.append(n);
    }
    QStringList listOrder;
    for (const auto& a : list) {
        listOrder.append(a.name);
        // Counts accessors, so an array adds one whatever its size. The nine totals below cover
        // 250 of the 299; the rest belong to classes not totalled here.
        perClass[a.cls]++;
    }
    EXPECT_EQ(listOrder, order);   // accessors stand in creation order
    // The per-class totals of the accessor family.
    EXPECT_EQ(perClass["Label"], 96);
    EXPECT_EQ(perClass["BevelButton"], 51);
    EXPECT_EQ(perClass["Canvas"], 39);
    EXPECT_EQ(perClass["Timer"], 17);
    EXPECT_EQ(perClass["TextField"], 14);
    EXPECT_EQ(perClass["PushButton"], 12);
    EXPECT_EQ(perClass["CheckBox"], 10);
    EXPECT_EQ(perClass["GroupBox"], 8);
    EXPECT_EQ(perClass["Thread"], 3);
}

// Checks both directions: each event of a row needs a handler in the window's table, and each
// handler there needs a row that uses it.
TEST(FormTables, EveryBoundEventHasAListedHandler)
{
    const QSet<QString> handlers = handlerList();
    QSet<QString> bound;
    for (const auto& r : AllRows())
        for (const QString& e : EventsOf(r)) {
            const QString h = HandlerName(r, e);
            // The set comparison at the end would catch this too, but here the message names the
            // missing handler.
            EXPECT_TRUE(handlers.contains(h)) << qPrintable(h);
            bound.insert(h);
        }
    EXPECT_EQ(bound, handlers);   // no handler without a binding
}

TEST(FormTables, RecordsReadBack)
{
    // These point into AllRows() and are used after the loop, so the rows must outlive it.
    const ControlRow* sld = nullptr;
    const ControlRow* wz = nullptr;
    for (const auto& r : AllRows()) {
        if (QLatin1String(r.name) == QLatin1String("sldSeg")) sld = &r;
        if (QLatin1String(r.name) == QLatin1String("txtWzSessLen")) wz = &r;
    }
    ASSERT_TRUE(sld && wz);
    EXPECT_EQ(PropValue(*sld, "TickStyle"), "2");
    EXPECT_EQ(PropValue(*sld, "Maximum"), "1");
    EXPECT_FALSE(HasProp(*sld, "Bold"));
    // The third argument is what comes back when the row lacks the property.
    EXPECT_EQ(PropValue(*sld, "Bold", "x"), "x");
    // A value keeps its leading blank.
    EXPECT_EQ(PropValue(*wz, "HelpTag"), " Duration from 0.01 to 600.00 seconds");
    // Events come back in the order the row lists them.
    EXPECT_EQ(EventsOf(*sld), (QStringList{"ValueChanged", "MouseEnter", "MouseDown", "MouseExit"}));
    EXPECT_EQ(HandlerName(*sld, "MouseDown"), "sldSeg_MouseDown");
}

TEST(FormTables, AValueIsFoundByItsWholeKeyWhereverItStands)
{
    ControlRow row{};
    row.name = "probe";
    // The text is UTF-8. The literal is split before the "e" because a hex escape takes in every
    // hex digit that follows it.
    row.props = "TextSize=9;Text=x=y;Empty=;NoValue;HelpTag=Gr\xc3\xbc\xc3\x9f" "e;Last=end";
    struct Case { const char* key; const char* expected; };
    // "?" is the fallback passed below. It separates a key that is not found from one whose value
    // is empty, such as "Empty".
    const Case cases[] = {
        {"TextSize", "9"},
        {"Text", "x=y"},         // not the start of TextSize; the value keeps its own "="
        {"Size", "?"},           // the end of a key is no key
        {"Empty", ""},
        {"NoValue", "?"},        // a part without "=" holds no value
        {"HelpTag", "Gr\xc3\xbc\xc3\x9f" "e"},
        {"Last", "end"},         // the last part has no ";" after it
        {"last", "?"},           // keys are told apart by case
        {"", "?"},
    };
    for (const Case& k : cases)
        EXPECT_EQ(PropValue(row, QString::fromUtf8(k.key), QStringLiteral("?")), QString::fromUtf8(k.expected)) << k.key;
    row.props = "";
    EXPECT_EQ(PropValue(row, QStringLiteral("Text"), QStringLiteral("?")), QStringLiteral("?"));
}
