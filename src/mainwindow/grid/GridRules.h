#pragma once
// The segment grid's rules for cell editing, kept free of controls: how a typed cell text is
// held within its column's limits, and which keys reach a cell being edited.
#include "codecs/SegmentParameters.h"

#include <QString>
#include <optional>

namespace gridrules {

// The grid's columns: 0 "Lock", 1 "Seg #", 2 "Time" .. 11 "Sound Depth"; which value each
// column shows is its row's gridColumn in segparam::kParameters.
constexpr int kSegNumberColumn = 1;
constexpr int kTimeColumn = segparam::kParameters[segparam::Time].gridColumn;
constexpr int kLastValueColumn = segparam::kLastGridColumn;

// A cell text as it stands after the column's limits, and the value that goes into the
// segment. replaced: the text had to change (the editing field gets text).
struct HeldCell {
    QString text;
    double value = 0;
    bool replaced = false;
};

// The text of cell (row, column) held within its column's limits, in this order: the first
// row's time stays 0; above the maximum gives the maximum; below 0, empty or not a number
// gives "0". Nothing for a column that writes no segment value (Lock, Seg #).
std::optional<HeldCell> HoldCellText(int row, int column, const QString& text);

// The "Seg #" cell of a row shows its segment's number whatever is typed or pasted over it:
// the text to put back when the cell holds another, else nothing (also for the other columns).
std::optional<QString> SegNumberBack(int row, int column, const QString& text);

// Whether a text counts as a number as a whole, including one still being typed ("12.", ".").
bool TypedNumber(const QString& text);

// True when the key typed into cell (row, column) is swallowed: every key in the first row's
// "Seg #" cell; otherwise all but digits, ".", backspace, delete and the four arrow keys.
bool SwallowCellKey(int row, int column, const QString& key);

} // namespace gridrules
