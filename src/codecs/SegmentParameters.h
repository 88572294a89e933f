#pragma once
// The ten values of a segment in one table: one typed row per value, in the order of the
// segment value line. Every place that lists the ten values in some order reads that order
// from here, so no passage between two orders is written out by position.
//
// A row names:
//   - the value's name in messages ("left pitch"), its unit and its limit (the maximum of
//     SegmentLimits; every value's lower limit is 0);
//   - the decimals a typed value keeps (0: a percentage is stored whole, the typed text is cut
//     to its whole part) and whether the editor shows exactly that many (frequencies and
//     pitches show "0.00"; times and percentages as short as they are);
//   - its field in the segment value line (time;frequency;pitch left;pitch right;sound phase;
//     light phase;sound depth;light depth;volume;brightness);
//   - its editor field: the index of the current segment's field (0..9) and of the following one's (1..9, the time has no
//     field there). The editor's order differs from the line's: field 4 is the light phase,
//     5 the sound phase, 8 the brightness and 9 the volume;
//   - its column of the segment grid lstParams (0 "Lock", 1 "Seg #", then 2 "Time" ..
//     11 "Sound Depth");
//   - its row of the Graph page: the code (bvlGraphSel index and trace code), the row of the
//     edit chooser PopupMenu1 (also Segment::SetValueIndex's index), the place in the graph
//     context menu's "Edit" submenu, the caption, the Y axis label and the trace colour. The
//     time is no graph parameter: its graph fields are kNone;
//   - its place among the sound preview's nine values (preview::Param; the time is none);
//   - the member of SegValues that holds it.
// The codecs, the model, the grid, the graph and the preview sit above this file; it depends
// on nothing but the plain values and their limits.
#include "codecs/SegmentValues.h"

#include <cstdint>
#include <span>

namespace segparam {

enum class Unit : std::uint8_t { Seconds, Hertz, Percent };

// The rows by their place in the value line.
enum Id : int {
    Time, Frequency, PitchLeft, PitchRight, PhaseSound, PhaseLight, DepthSound, DepthLight,
    Volume, Brightness, kCount
};

inline constexpr int kNone = -1;

// The first and last grid columns that hold a segment value.
inline constexpr int kFirstGridColumn = 2;
inline constexpr int kLastGridColumn = 11;

struct Parameter {
    Id id;                      // also the field of the value line
    const char* name;           // as messages name the value
    Unit unit;
    double max;                 // from SegmentLimits
    int decimals;               // decimals a typed value keeps; 0 stores it whole
    bool fixedDecimals;         // the editor shows exactly `decimals` decimals
    int editorField;            // current segment's editor field; the following one's has the same indexes from 1
    int gridColumn;             // lstParams column
    int graphCode;              // bvlGraphSel index and trace code, or kNone
    int graphPopupRow;          // PopupMenu1 row and SetValueIndex index, or kNone
    int graphSubmenuPlace;      // place in the context menu's "Edit" submenu, or kNone
    const char* graphName;      // caption, trace name, chooser text and title ("" for none)
    const char* graphYLabel;    // "Hz Value" or "% Value" ("" for none)
    std::uint32_t graphColour;  // 0xRRGGBB of the ordinary trace
    int previewPlace;           // index among preview::Param, or kNone
    double SegValues::*value;
};

// name, unit, limit, decimals, fixed, editor field, grid column,
// graph code, popup row, submenu place, graph name, Y label, colour, preview place, member
inline constexpr Parameter kParameters[kCount] = {
    {Time, "time", Unit::Seconds, SegmentLimits::kMaxTime, 2, false, 0, 2,
     kNone, kNone, kNone, "", "", 0, kNone, &SegValues::SegmentTime},
    {Frequency, "frequency", Unit::Hertz, SegmentLimits::kMaxFrequency, 2, true, 1, 3,
     8, 0, 0, "Frequency", "Hz Value", 0x0000FF, 0, &SegValues::Frequency},
    {PitchLeft, "left pitch", Unit::Hertz, SegmentLimits::kMaxPitch, 2, true, 2, 7,
     0, 4, 4, "Pitch Left", "Hz Value", 0xFF0000, 1, &SegValues::PitchLeft},
    {PitchRight, "right pitch", Unit::Hertz, SegmentLimits::kMaxPitch, 2, true, 3, 8,
     1, 5, 5, "Pitch Right", "Hz Value", 0x00CC00, 2, &SegValues::PitchRight},
    {PhaseSound, "sound phase", Unit::Percent, SegmentLimits::kMaxPercent, 0, false, 5, 10,
     6, 8, 7, "Sound Phase", "% Value", 0xFF8000, 8, &SegValues::PhaseSound},
    {PhaseLight, "light phase", Unit::Percent, SegmentLimits::kMaxPercent, 0, false, 4, 5,
     3, 3, 2, "Light Phase", "% Value", 0xFF00FF, 7, &SegValues::PhaseLight},
    {DepthSound, "sound depth", Unit::Percent, SegmentLimits::kMaxPercent, 0, false, 7, 11,
     7, 7, 8, "Sound Depth", "% Value", 0xFF6FCF, 6, &SegValues::DepthSound},
    {DepthLight, "light depth", Unit::Percent, SegmentLimits::kMaxPercent, 0, false, 6, 6,
     4, 2, 3, "Light Depth", "% Value", 0x8000FF, 5, &SegValues::DepthLight},
    {Volume, "volume", Unit::Percent, SegmentLimits::kMaxPercent, 0, false, 9, 9,
     5, 6, 6, "Volume", "% Value", 0xDDDD00, 4, &SegValues::Volume},
    {Brightness, "brightness", Unit::Percent, SegmentLimits::kMaxPercent, 0, false, 8, 4,
     2, 1, 1, "Brightness", "% Value", 0x00CCCC, 3, &SegValues::Brightness},
};

// The number of graph parameters (every value but the time).
inline constexpr int kGraphCount = 9;

// All ten rows in value line order.
constexpr std::span<const Parameter, kCount> All() { return kParameters; }

// The row of a value line field (0..9).
constexpr const Parameter& ByLine(int field) { return kParameters[field]; }

namespace detail {
template <class Key>
constexpr const Parameter* Find(Key key)
{
    for (const Parameter& p : kParameters)
        if (key(p))
            return &p;
    return nullptr;
}
} // namespace detail

// The row of an editor field (0..9 for the current segment, 1..9 for the following one); nullptr for any other index.
constexpr const Parameter* ByEditorField(int field)
{
    return detail::Find([field](const Parameter& p) { return p.editorField == field; });
}
// The row of a grid column (2..11); nullptr for Lock, Seg # and beyond.
constexpr const Parameter* ByGridColumn(int column)
{
    return detail::Find([column](const Parameter& p) { return p.gridColumn == column; });
}
// The row of a graph code, PopupMenu1 row or submenu place (0..8); nullptr otherwise.
constexpr const Parameter* ByGraphCode(int code)
{
    return code < 0 ? nullptr : detail::Find([code](const Parameter& p) { return p.graphCode == code; });
}
constexpr const Parameter* ByGraphPopupRow(int row)
{
    return row < 0 ? nullptr : detail::Find([row](const Parameter& p) { return p.graphPopupRow == row; });
}
constexpr const Parameter* ByGraphSubmenuPlace(int place)
{
    return place < 0 ? nullptr
                     : detail::Find([place](const Parameter& p) { return p.graphSubmenuPlace == place; });
}
// The row of a preview place (0..8); nullptr otherwise.
constexpr const Parameter* ByPreviewPlace(int place)
{
    return place < 0 ? nullptr : detail::Find([place](const Parameter& p) { return p.previewPlace == place; });
}

// Each order is a permutation: every place is taken by exactly one row.
namespace detail {
template <class Get>
constexpr bool IsPermutation(Get get, int first, int count)
{
    for (int place = first; place < first + count; ++place) {
        int n = 0;
        for (const Parameter& p : kParameters)
            if (get(p) == place)
                ++n;
        if (n != 1)
            return false;
    }
    return true;
}
} // namespace detail
static_assert(detail::IsPermutation([](const Parameter& p) { return int(p.id); }, 0, kCount));
static_assert(detail::IsPermutation([](const Parameter& p) { return p.editorField; }, 0, kCount));
static_assert(detail::IsPermutation([](const Parameter& p) { return p.gridColumn; }, kFirstGridColumn,
                                    kLastGridColumn - kFirstGridColumn + 1));
static_assert(detail::IsPermutation([](const Parameter& p) { return p.graphCode; }, 0, kGraphCount));
static_assert(detail::IsPermutation([](const Parameter& p) { return p.graphPopupRow; }, 0, kGraphCount));
static_assert(detail::IsPermutation([](const Parameter& p) { return p.graphSubmenuPlace; }, 0, kGraphCount));
static_assert(detail::IsPermutation([](const Parameter& p) { return p.previewPlace; }, 0, kGraphCount));
static_assert([] {
    for (int i = 0; i < kCount; ++i)
        if (kParameters[i].id != i)
            return false;
    return true;
}());

} // namespace segparam
