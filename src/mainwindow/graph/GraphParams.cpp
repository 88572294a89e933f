#include "mainwindow/graph/GraphParams.h"

namespace graphview {

namespace {

// code, chooser row, submenu place, name, Y label, colour, getter
const QList<Param> kParams = {
    {0, 4, 4, "Pitch Left", "Hz Value", 0xFF0000, &Segment::PitchLeft},
    {1, 5, 5, "Pitch Right", "Hz Value", 0x00CC00, &Segment::PitchRight},
    {2, 1, 1, "Brightness", "% Value", 0x00CCCC, &Segment::Brightness},
    {3, 3, 2, "Light Phase", "% Value", 0xFF00FF, &Segment::PhaseLight},
    {4, 2, 3, "Light Depth", "% Value", 0x8000FF, &Segment::DepthLight},
    {5, 6, 6, "Volume", "% Value", 0xDDDD00, &Segment::Volume},
    {6, 8, 7, "Sound Phase", "% Value", 0xFF8000, &Segment::PhaseSound},
    {7, 7, 8, "Sound Depth", "% Value", 0xFF6FCF, &Segment::DepthSound},
    {8, 0, 0, "Frequency", "Hz Value", 0x0000FF, &Segment::Frequency},
};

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
    if (row == 9)
        row = 0;
    return Find([row](const Param& p) { return p.popupRow == row; });
}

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
