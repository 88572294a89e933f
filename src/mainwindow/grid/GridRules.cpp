/*
 * Decides what an edited grid cell may hold and which keys reach it, from the arguments alone.
 * Maximums come from the segment parameter table, so a column without a parameter gets no held
 * text. No call depends on an earlier one.
 */
#include "mainwindow/grid/GridRules.h"

#include "codecs/SegmentParameters.h"
#include "framework_base/Text.h"

#include <QRegularExpression>

namespace gridrules {

namespace {

// The column's maximum and the text that replaces a value above it.
struct Limit {
    double max;
    QString text;
};

std::optional<Limit> LimitOf(int column)
{
    const segparam::Parameter* p = segparam::ByGridColumn(column);
    if (!p)
        return std::nullopt;
    return Limit{p->max, fw::Str(p->max)};
}

} // namespace

bool TypedNumber(const QString& text)
{
    // The pattern also matches blank text, so the check for blanks has to come first.
    static const QRegularExpression partial(QStringLiteral("^\\s*[0-9]*\\.?[0-9]*\\s*$"));
    if (text.trimmed().isEmpty())
        return false;
    return fw::IsNumeric(text) || partial.match(text).hasMatch();
}

std::optional<HeldCell> HoldCellText(int row, int column, const QString& text)
{
    const std::optional<Limit> limit = LimitOf(column);
    if (!limit)
        return std::nullopt;
    const double v = fw::Val(text);
    QString held = text;
    // Typing 5 here gives "0" although 5 may be within the limit; "0.0" already counts as zero and
    // stays as typed.
    if (row == 0 && column == kTimeColumn && v != 0)
        held = QStringLiteral("0");
    else if (v > limit->max)
        held = limit->text;
    else if (v < 0)
        held = QStringLiteral("0");
    else if (text.isEmpty())
        held = QStringLiteral("0");
    else if (!TypedNumber(text))
        held = QStringLiteral("0");
    // The value is read again from the held text, so the two agree after a replacement.
    return HeldCell{held, fw::Val(held), held != text};
}

std::optional<QString> SegNumberBack(int row, int column, const QString& text)
{
    const QString number = QString::number(row + 1);
    if (column != kSegNumberColumn || text == number)
        return std::nullopt;
    return number;
}

bool SwallowCellKey(int row, int column, const QString& key)
{
    if (row == 0 && column == kSegNumberColumn)
        return true;
    if (key.size() != 1)
        return true;
    const QChar c = key.at(0);
    // isDigit also accepts digits of other scripts; the bound lets only 0 to 9 through.
    if (c.isDigit() && c.unicode() < 128)
        return false;
    switch (c.unicode()) {
    case '.':
    case 8:     // backspace
    case 127:   // delete
    case 28: case 29: case 30: case 31:   // the arrow keys
        return false;
    default:
        return true;
    }
}

} // namespace gridrules
