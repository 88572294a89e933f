/*
 * Builds one list of graph parameters from segparam::kParameters and searches it linearly for each
 * lookup. The list is const, so the returned pointers stay valid while the program runs; null
 * means no row matched.
 */
#include "mainwindow/graph/GraphParams.h"

#include "codecs/SegmentParameters.h"

#include <algorithm>
#include <utility>

namespace graphview {

namespace {

// The graph's row of a value: its places, texts and colour from the table, and the getter
// of its SegValues member.
template <int I>
Param RowOf()
{
    constexpr const segparam::Parameter& t = segparam::kParameters[I];
    return {t.graphCode, t.graphPopupRow, t.graphSubmenuPlace, t.graphName, t.graphYLabel,
            QRgb(t.graphColour), &Segment::Get<t.value>};
}

// Every value but the time, in code order.
template <int... I>
QList<Param> InCodeOrder(std::integer_sequence<int, I...>)
{
    // The kNone test does not stop RowOf from being instantiated, so it must compile for skipped
    // rows too.
    QList<Param> rows;
    ((segparam::kParameters[I].graphCode != segparam::kNone ? void(rows.append(RowOf<I>())) : void()), ...);
    std::sort(rows.begin(), rows.end(), [](const Param& a, const Param& b) { return a.code < b.code; });
    return rows;
}

const QList<Param> kParams = InCodeOrder(std::make_integer_sequence<int, segparam::kCount>());

template <class Key>
const Param* Find(Key key)
{
    for (const Param& p : kParams)
        if (key(p))
            return &p;
    return nullptr;
}

} // namespace

const QList<Param>& All() { return kParams; }

const Param* ByCode(int code)
{
    return Find([code](const Param& p) { return p.code == code; });
}

const Param* ByPopupRow(int row)
{
    // LeaveGraphEdit leaves the popup at index 9, so the next Edit starts with row 0.
    if (row == 9)
        row = 0;
    return Find([row](const Param& p) { return p.popupRow == row; });
}

// MakeGraphContextMenu dereferences the result unchecked, so places 0 to 8 must all exist in the
// table.
const Param* BySubmenuPlace(int place)
{
    return Find([place](const Param& p) { return p.submenuPlace == place; });
}

const Param* ByName(const QString& name)
{
    return Find([&name](const Param& p) { return name == QLatin1String(p.name); });
}

QString NameOf(const Param& p) { return QString::fromLatin1(p.name); }
QString YLabelOf(const Param& p) { return QString::fromLatin1(p.yLabel); }

} // namespace graphview
