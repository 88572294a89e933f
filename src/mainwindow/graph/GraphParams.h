#pragma once
// The nine segment parameters of the Graph page: a view of the segment values' table
// (segparam::kParameters in codecs/SegmentParameters.h) without the time. Each
// parameter stands in three orders: its code (the index of its bvlGraphSel button and of its
// trace), its row in the edit chooser PopupMenu1 (which is also its Segment::SetValueIndex
// index) and its place in the graph context menu's "Edit" submenu. Every passage between the
// orders goes through this table, never by position.
#include "model/Segment.h"

#include <QColor>
#include <QList>
#include <QString>

namespace graphview {

struct Param {
    int code;               // bvlGraphSel index and trace code
    int popupRow;           // PopupMenu1 row, also the SetValueIndex index
    int submenuPlace;       // place in the context menu's "Edit" submenu
    const char* name;       // button caption, trace name, chooser text, title
    const char* yLabel;     // "Hz Value" or "% Value"
    QRgb color;             // line colour of the ordinary trace
    double (Segment::*get)() const;
};

// The parameter of a code (0..8), of a PopupMenu1 row (0..8; row 9 "Choose to Edit" reads as
// Frequency) or of a submenu place (0..8); nullptr outside those ranges.
const Param* ByCode(int code);
const Param* ByPopupRow(int row);
const Param* BySubmenuPlace(int place);
// By its text ("Sound Phase"); nullptr for any other text.
const Param* ByName(const QString& name);
// All nine in code order.
const QList<Param>& All();

QString NameOf(const Param& p);
QString YLabelOf(const Param& p);

// The parameter's value of every segment, in segment order.
template <class Segs>
QList<double> ValuesOf(const Param& p, const Segs& segs)
{
    QList<double> out;
    out.reserve(int(segs.size()));
    for (const auto& s : segs)
        out.append(s ? ((*s).*(p.get))() : 0.0);
    return out;
}

} // namespace graphview
