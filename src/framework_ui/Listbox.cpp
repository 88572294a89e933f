/*
 * Draws a scrolling list of rows and cells and turns mouse, key and drag input into selection,
 * editing, sorting and row moves. ListboxWidget receives the Qt events and passes them to the
 * list, which raises its On... handlers and paints in paintList. The rows stand in one flat array,
 * where a folder's contents are the deeper rows right after it. A cell is edited in a line field
 * laid over it; scrolling, inserting, removing, expanding and sorting end that edit first, since
 * the field has a fixed place and row index. When row count or height changes, updateScrollBar
 * keeps mScroll in range.
 */
#include "framework_ui/Listbox.h"
#include "framework_base/Text.h"

#include "framework_core/Clipboard.h"
#include "framework_core/Dialogs.h"
#include "framework_ui/CommandKeys.h"
#include "framework_ui/GraphicsQPainter.h"
#include "framework_ui/Window.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDrag>
#include <QDropEvent>
#include <QFocusEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QPointer>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionSlider>
#include <QUrl>
#include <QWheelEvent>
#include <QWidget>
#include <algorithm>

namespace fw {

namespace {
template <std::size_t N>
bool is(const QString& a, const char (&b)[N]) { return SameName(a, b); }
// Upper limit for column indexes, tested by checkColumn. It bounds how far cellRef and columnRef
// can grow their arrays for a single large index.
constexpr int kMaxColumns = 256;
constexpr int kIndent = 16;          // per level of a hierarchical list, and the disclosure box
constexpr int kCheckSize = 14;
const QColor kSelection(56, 117, 215);
const QColor kGridLine(208, 208, 208);
const QColor kHeading(236, 236, 236);
const QColor kThumb(150, 150, 150);
const QColor kThumbActive(112, 112, 112);

// The list's scroll bar as the platform's style draws it, except its thumb: a solid grey bar,
// darker than its groove, so that it reads as the part that shows where the rows in view lie.
// (The style's own thumb is lighter than its groove and all but vanishes beside a white list,
// so the groove below a thumb at the top looked like a thumb at the bottom.)
class ScrollBarStyle : public QProxyStyle {
public:
    // One style object serves all lists, since a widget does not take ownership of the style it is
    // given. The QPointer turns null when the application object deletes the style, so a later
    // call makes a new one and never returns a dangling pointer.
    static ScrollBarStyle* Instance()
    {
        static QPointer<ScrollBarStyle> style;
        if (!style) {
            style = new ScrollBarStyle;
            style->setParent(QCoreApplication::instance());   // lives as long as the program
        }
        return style;
    }
    void drawComplexControl(ComplexControl cc, const QStyleOptionComplex* option, QPainter* p,
                            const QWidget* widget) const override
    {
        const auto* bar = cc == CC_ScrollBar ? qstyleoption_cast<const QStyleOptionSlider*>(option) : nullptr;
        if (!bar) {
            QProxyStyle::drawComplexControl(cc, option, p, widget);
            return;
        }
        // The platform's style draws the bar from a copy of the option with the thumb's bit
        // removed, so it paints groove and buttons but no thumb. The caller's option stays as it
        // was and still tells below whether a thumb was asked for.
        QStyleOptionSlider rest(*bar);
        rest.subControls &= ~SC_ScrollBarSlider;
        QProxyStyle::drawComplexControl(cc, &rest, p, widget);
        if (!(bar->subControls & SC_ScrollBarSlider))
            return;
        const QRect thumb = subControlRect(cc, bar, SC_ScrollBarSlider, widget);
        if (thumb.isEmpty())
            return;
        // The darker colour needs the thumb itself to be the active part. Without the first test,
        // pointing at an arrow button or the groove would darken the thumb as well.
        const bool active = (bar->activeSubControls & SC_ScrollBarSlider)
                            && (bar->state & (State_Sunken | State_MouseOver));
        p->save();
        p->setRenderHint(QPainter::Antialiasing, true);
        p->setPen(Qt::NoPen);
        p->setBrush(active ? kThumbActive : kThumb);
        // Leaves a margin of groove around the thumb: one 14 pixels wide is painted 9 wide, 2.5
        // pixels in from each side.
        const QRectF r = QRectF(thumb).adjusted(2.5, 1.5, -2.5, -1.5);
        p->drawRoundedRect(r, 3, 3);
        p->restore();
    }
};
} // namespace

// ---------------------------------------------------------------------------------------------
// The widget: paints through the list and hands input to it.

class ListboxWidget : public QWidget {
public:
    explicit ListboxWidget(Listbox* owner) : mOwner(owner)
    {
        setFocusPolicy(Qt::StrongFocus);
        // Tells Qt not to clear the widget before a paint event. This holds only because paintList
        // begins by filling the whole widget; an area it left out would keep old pixels.
        setAttribute(Qt::WA_OpaquePaintEvent, true);
    }
    // Set to null by the list's destructor. The event handlers test it before they use it, because
    // events can still reach the widget between that moment and its deletion.
    Listbox* mOwner;

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!mOwner)
            return;
        QPainter p(this);
        QPainterGraphics g(&p, width(), height());
        mOwner->paintList(g, p);
    }
    void mousePressEvent(QMouseEvent* e) override
    {
        if (!mOwner)
            return;
        setFocus(Qt::MouseFocusReason);
        if (e->button() == Qt::LeftButton)
            RunGuarded([&] { mOwner->pressAt(e->position().toPoint(), e->modifiers(), false); });
        else
            mOwner->TakePressAsPlainClick(false);
    }
    // Qt sends the second press of a double click here and not to mousePressEvent. The flag passed
    // to pressAt keeps that press from turning a check box or opening a cell editor, while
    // selection and OnCellClick work as for a single press.
    void mouseDoubleClickEvent(QMouseEvent* e) override
    {
        if (!mOwner)
            return;
        if (e->button() == Qt::LeftButton)
            RunGuarded([&] { mOwner->pressAt(e->position().toPoint(), e->modifiers(), true); });
    }
    void mouseMoveEvent(QMouseEvent* e) override
    {
        if (!mOwner)
            return;
        if (e->buttons() & Qt::LeftButton)
            RunGuarded([&] { mOwner->dragTo(e->position().toPoint()); });
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        if (!mOwner)
            return;
        if (e->button() == Qt::LeftButton)
            RunGuarded([&] { mOwner->releaseAt(e->position().toPoint()); });
    }
    void keyPressEvent(QKeyEvent* e) override
    {
        if (!mOwner)
            return QWidget::keyPressEvent(e);
        // Stays false unless the list used the key. The unused key then goes to QWidget, which
        // ignores it, so that a parent widget gets its chance.
        bool used = false;
        RunGuarded([&] { used = mOwner->keyPress(e->key(), e->modifiers()); });
        if (!used)
            QWidget::keyPressEvent(e);
    }
    void wheelEvent(QWheelEvent* e) override
    {
        if (!mOwner)
            return;
        // A wheel notch is 120 units and moves three rows. A delta of -240 gives steps = -2 and so
        // scrolls six rows down; the division truncates, so 60 units give no step.
        const int steps = e->angleDelta().y() / 120;
        if (steps != 0)
            mOwner->SetScrollPosition(mOwner->ScrollPosition() - 3 * steps);
        // Accepted even when the list did not move, so that a wheel turned at the end of the list
        // does not begin to scroll the parent.
        e->accept();
    }
    void resizeEvent(QResizeEvent*) override { if (mOwner) mOwner->updateScrollBar(); }
    void dragEnterEvent(QDragEnterEvent* e) override { acceptDrag(e); }
    void dragMoveEvent(QDragMoveEvent* e) override { acceptDrag(e); }
    void dropEvent(QDropEvent* e) override
    {
        if (!mOwner)
            return;
        const DragItem item = ReadDrop(e->mimeData());
        if (!mOwner->acceptsFiles(item.Files)) {
            e->ignore();
            return;
        }
        e->acceptProposedAction();
        // The handlers know the drop action as a number: 2 for a move and 1 for anything else.
        // acceptDrag maps it the same way, so OnDragOver and OnDropObject get matching values.
        const int action = e->dropAction() == Qt::MoveAction ? 2 : 1;
        RunGuarded([&] { mOwner->dropFiles(item, action); });
    }

private:
    // Serves both entering and moving, whose event classes derive from QDropEvent. The item is
    // accepted only if a file type matches and OnDragOver did not refuse; the types are tested
    // first, so the handler is not asked about files the list cannot take.
    void acceptDrag(QDropEvent* e)
    {
        if (!mOwner)
            return e->ignore();
        const DragItem item = ReadDrop(e->mimeData());
        const int action = e->dropAction() == Qt::MoveAction ? 2 : 1;
        bool ok = false;
        if (mOwner->acceptsFiles(item.Files))
            RunGuarded([&] { ok = mOwner->dragOver(e->position().toPoint(), item, action); });
        if (ok)
            e->acceptProposedAction();
        else
            e->ignore();
    }
};

// ---------------------------------------------------------------------------------------------
// The editing field.

QString ListboxCellEditor::Text() const { return mEdit ? mEdit->text() : QString(); }
void ListboxCellEditor::SetText(const QString& t) { if (mEdit) mEdit->setText(t); }
// With a selection the caret can stand at either end of it, so the start comes from the selection.
// In "abcdef" with "bcd" selected the answer is 1, whether the caret is at 1 or at 4.
int ListboxCellEditor::SelStart() const
{
    if (!mEdit)
        return 0;
    return mEdit->hasSelectedText() ? mEdit->selectionStart() : mEdit->cursorPosition();
}
void ListboxCellEditor::SetSelStart(int v) { if (mEdit) mEdit->setCursorPosition(v); }
int ListboxCellEditor::SelLength() const { return mEdit ? int(mEdit->selectedText().size()) : 0; }
// Keeps the present start and changes the length only. A caller that sets both must set the start
// first, because SetSelStart moves the caret and thereby drops the selection.
void ListboxCellEditor::SetSelLength(int v)
{
    if (mEdit)
        mEdit->setSelection(SelStart(), v);
}

namespace {
// What a paste puts into a cell: the clipboard's first line, of a size a cell can hold.
QString CellPasteText()
{
    // The size limit comes first, so the search for a line end covers at most 4096 characters.
    // "ab\r\ncd" gives "ab". A text that begins with a line break gives an empty string, and
    // CanEdit then reports that there is nothing to paste.
    return Clipboard::Text().left(4096).section(QLatin1Char('\n'), 0, 0).remove(QLatin1Char('\r'));
}
} // namespace

bool ListboxCellEditor::CanEdit(EditCommand c) const
{
    if (!mEdit || !mEdit->isEnabled())
        return false;
    const bool selection = mEdit->hasSelectedText();
    switch (c) {
    case EditCommand::Cut:
    case EditCommand::Copy:
    case EditCommand::Clear: return selection;
    case EditCommand::Paste: return !CellPasteText().isEmpty();
    case EditCommand::SelectAll: return !mEdit->text().isEmpty();
    }
    return false;
}

bool ListboxCellEditor::Edit(EditCommand c)
{
    // Besides testing the command, this ensures that mEdit is not null, which the cases below rely
    // on.
    if (!CanEdit(c))
        return false;
    switch (c) {
    case EditCommand::Cut:
        // The text is copied before the deletion, which would take the selection away. The
        // deletion goes through PressDelete and not straight to the field, so that the cell's key
        // filter can judge it.
        Clipboard::SetText(mEdit->selectedText());
        PressDelete(mEdit);
        break;
    case EditCommand::Copy:
        Clipboard::SetText(mEdit->selectedText());
        break;
    case EditCommand::Paste:
        // In one go, not key by key: the cell's text change judges what a paste brings.
        mEdit->insert(CellPasteText());
        break;
    case EditCommand::Clear:
        PressDelete(mEdit);
        break;
    case EditCommand::SelectAll:
        mEdit->selectAll();
        break;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------

Listbox::Listbox() : Control(new ListboxWidget(this))
{
    mList = static_cast<ListboxWidget*>(Widget());
    mScrollBar = new QScrollBar(Qt::Vertical, mList);
    mScrollBar->setStyle(ScrollBarStyle::Instance());
    mScrollBar->hide();
    // Handles moves of the bar itself; SetScrollPosition and updateScrollBar set it with its
    // signals blocked. The editor is a child at a fixed place, so it has to end here, or it would
    // stay put while another row moved under it.
    connect(mScrollBar, &QScrollBar::valueChanged, this, [this](int v) {
        if (v != mScroll) {
            mScroll = v;
            if (mEditor.mEdit)
                EndEdit();
            mList->update();
        }
    });
    mColumns.resize(1);
    SetBounds(Left(), Top(), 100, 100);
}

Listbox::~Listbox()
{
    // The widget outlives this part of the object for a moment (the base deletes it).
    if (mEditor.mEdit) {
        // The field is deleted directly and not through EndEdit, so OnCellLostFocus and
        // OnCellAction are not raised while the list is being destroyed. The filter is removed
        // first because events sent during the deletion would otherwise still come to this object.
        mEditor.mEdit->removeEventFilter(this);
        delete mEditor.mEdit;
        mEditor.mEdit = nullptr;
    }
    mList->mOwner = nullptr;
}

// ---- checks and storage ----

void Listbox::checkRow(int row) const
{
    if (row < 0 || row >= mRows.size())
        throw OutOfBoundsException(QStringLiteral("Row %1 is not in the list (%2 rows)")
                                       .arg(row).arg(mRows.size()));
}

// Tests against kMaxColumns and not against mColumnCount, so the data of columns not shown can be
// stored and read. With two columns shown, column 5 is accepted, while -1 and 256 throw.
void Listbox::checkColumn(int column) const
{
    if (column < 0 || column >= kMaxColumns)
        throw OutOfBoundsException(QStringLiteral("Column %1 is out of range").arg(column));
}

// The way to a cell for writing: it creates the missing cells of the row up to the one asked for.
// The reference is good only until the row grows again or rows are added or removed, so do not
// keep it across a handler call.
Listbox::CellData& Listbox::cellRef(int row, int column)
{
    checkRow(row);
    checkColumn(column);
    auto& cells = mRows[row].cells;
    if (cells.size() <= column) {
        // Room for the whole row at once: a row filled cell by cell grows only once.
        if (cells.capacity() <= column)
            cells.reserve(std::max(column + 1, mColumnCount));
        // Only the cells up to this column come into being, whatever was reserved. Writing column
        // 0 of an empty row in a ten-column list reserves ten cells and creates one; cellPtr still
        // returns null for the other nine.
        cells.resize(column + 1);
    }
    return cells[column];
}

// The way to a cell for reading, which never grows the row. Null means that nothing was ever
// stored there, and the getters turn it into a default such as an empty text or Unchecked. A bad
// row or column throws instead.
const Listbox::CellData* Listbox::cellPtr(int row, int column) const
{
    checkRow(row);
    checkColumn(column);
    const auto& cells = mRows[row].cells;
    return column < cells.size() ? &cells[column] : nullptr;
}

// Like cellRef, but for columns: it extends mColumns with default entries, possibly past
// mColumnCount. The getters do not extend and test the size themselves. A later call with a higher
// index can move the array and invalidate the reference.
Listbox::Column& Listbox::columnRef(int column)
{
    checkColumn(column);
    if (mColumns.size() <= column)
        mColumns.resize(column + 1);
    return mColumns[column];
}

QStringList Listbox::splitCells(const QString& text) const
{
    return text.split(QLatin1Char('\t'));
}

// ---- columns ----

void Listbox::SetColumnCount(int n)
{
    // A count of 0 or less becomes 1, so there is a first column at all times. mColumns is
    // extended but never cut here: going from 5 columns to 2 and back to 5 brings the old
    // headings, types and tags back.
    mColumnCount = std::clamp(n, 1, kMaxColumns);
    if (mColumns.size() < mColumnCount)
        mColumns.resize(mColumnCount);
    Refresh();
}

void Listbox::SetColumnWidths(const QString& w)
{
    mColumnWidths = w;
    Refresh();
}

// Returns one width per shown column. For a total of 300 and "50,25%,*,2*" the first two take 50
// and 75, which leaves 175 for three shares. The third column gets 58 and the last 116, and the
// pixel lost to rounding goes to the last, making 117. The sum is 300 again.
QList<int> Listbox::layoutWidths(int total) const
{
    // Fixed and percentage entries first; empty entries, "*" shares and columns past the
    // last entry split what is left.
    const QStringList entries = mColumnWidths.split(QLatin1Char(','));
    QList<int> widths(mColumnCount, 0);
    QList<double> shares(mColumnCount, 0);
    double shareSum = 0;
    int used = 0;
    for (int c = 0; c < mColumnCount; ++c) {
        const QString e = (c < entries.size() && !mColumnWidths.isEmpty()) ? entries[c].trimmed()
                                                                          : QString();
        if (e.isEmpty()) {
            shares[c] = 1;
        } else if (e.endsWith(QLatin1Char('%'))) {
            widths[c] = int(total * e.chopped(1).toDouble() / 100.0);
            used += widths[c];
        } else if (e.endsWith(QLatin1Char('*'))) {
            const QString n = e.chopped(1);
            // A bare "*" counts as one share. A negative number, or text that is no number, counts
            // as zero shares, and such a column keeps the width 0.
            shares[c] = n.isEmpty() ? 1 : qMax(0.0, n.toDouble());
        } else {
            widths[c] = qMax(0, int(e.toDouble()));
            used += widths[c];
        }
        shareSum += shares[c];
    }
    // When fixed and percentage entries already use more than the total, nothing is left and the
    // shared columns get 0. The fixed ones are not scaled down, so the last of them may lie partly
    // outside the list.
    const int rest = qMax(0, total - used);
    if (shareSum > 0) {
        int given = 0, last = -1;
        for (int c = 0; c < mColumnCount; ++c)
            if (shares[c] > 0) {
                widths[c] = int(rest * shares[c] / shareSum);
                given += widths[c];
                last = c;
            }
        if (last >= 0)
            widths[last] += rest - given;   // the last share takes the pixels lost to rounding
    }
    // Columns that fit their text take what they lack from the shared columns, never more
    // than half of what those have.
    for (int c = 0; c < mColumnCount && c < mColumns.size(); ++c) {
        // Columns are served from left to right, each from what the earlier ones left over. A
        // width of 0 is respected as a hidden column and does not grow to fit its text.
        if (!mColumns[c].fitsText || widths[c] <= 0)
            continue;
        const QString e = (c < entries.size() && !mColumnWidths.isEmpty()) ? entries[c].trimmed() : QString();
        if (!e.isEmpty() && !e.endsWith(QLatin1Char('%')) && !e.endsWith(QLatin1Char('*')))
            continue;   // a width in pixels stands
        const int lack = textWidth(c) - widths[c];
        if (lack <= 0)
            continue;
        int shared = 0;
        for (int s = 0; s < mColumnCount; ++s)
            if (s != c && shares[s] > 0)
                shared += widths[s];
        // A column that has 50 pixels and needs 90 lacks 40. If the other shared columns hold 60
        // together, it gets 30, which is half of them, and its text stays cut off by the rest.
        const int give = std::min(lack, shared / 2);
        if (give <= 0)
            continue;
        int taken = 0, widest = -1;
        for (int s = 0; s < mColumnCount; ++s)
            if (s != c && shares[s] > 0) {
                // Each shared column gives in proportion to its width. With 41 and 20 pixels and
                // 30 to give, the cuts are 20 and 9, and the missing pixel comes from the wider
                // one below. The 64-bit product cannot overflow for int widths.
                const int cut = int(qint64(give) * widths[s] / shared);
                widths[s] -= cut;
                taken += cut;
                if (widest < 0 || widths[s] > widths[widest])
                    widest = s;
            }
        if (widest >= 0) {   // the pixels lost to rounding come from the widest share
            const int rest = std::min(give - taken, widths[widest]);
            widths[widest] -= rest;
            taken += rest;
        }
        widths[c] += taken;
    }
    return widths;
}

// The width a column needs to show its heading and its cells uncut, or 0 if it has no text at all.
// A widest text of 40 pixels gives 49. It walks through all rows, and layoutWidths calls it for
// fitted columns at each layout, hence the cache of measured texts.
int Listbox::textWidth(int column) const
{
    // As the painting lays a text cell out: 4 pixels before the text, 4 after it, and the grid
    // line. (Check boxes and the folder rows' indent are not fitted.)
    const QFont font = mList->font();
    // Widths measured in another font are worthless, so a font change empties all four tables.
    // mMeasuredFont must be up to date before measuredWidth is called, because that method
    // measures with it and does not look at the widget's font.
    if (font != mMeasuredFont) {
        for (QHash<QString, int>& known : mMeasured)
            known.clear();
        mMeasuredFont = font;
    }
    int widest = column < mColumns.size() ? measuredWidth(mColumns[column].heading, Bold(), Italic()) : 0;
    for (const Row& r : mRows) {
        if (column >= r.cells.size() || r.cells[column].text.isEmpty())
            continue;
        const CellData& cd = r.cells[column];
        widest = std::max(widest, measuredWidth(cd.text, cd.bold || Bold(), cd.italic || Italic()));
    }
    return widest > 0 ? 4 + widest + 4 + 1 : 0;
}

int Listbox::measuredWidth(const QString& text, bool bold, bool italic) const
{
    constexpr qsizetype kKept = 4096;
    if (text.isEmpty())
        return 0;
    // There is one table for each mix of styles: 0 plain, 1 bold, 2 italic, 3 both. The same text
    // has different widths in them, so they cannot share an entry.
    QHash<QString, int>& known = mMeasured[(bold ? 1 : 0) | (italic ? 2 : 0)];
    const auto found = known.constFind(text);
    if (found != known.cend())
        return found.value();
    // Bounds the memory used by lists whose texts keep changing. The whole table is dropped at
    // 4096 entries rather than its oldest entry; texts still in use are simply measured again.
    if (known.size() >= kKept)
        known.clear();
    QFont f = mMeasuredFont;
    f.setBold(bold);
    f.setItalic(italic);
    const int width = QFontMetrics(f).horizontalAdvance(text);
    known.insert(text, width);
    return width;
}

int Listbox::ColumnWidth(int column) const
{
    checkColumn(column);
    // checkColumn lets through indexes up to 255, but layoutWidths returns only mColumnCount
    // entries. Without this test a column that is not shown would be read past the end of that
    // list.
    if (column >= mColumnCount)
        return 0;
    const int total = Width() - (mScrollBar->isVisible() ? mScrollBar->sizeHint().width() : 0);
    return layoutWidths(qMax(0, total))[column];
}

int Listbox::ColumnLeft(int column) const
{
    checkColumn(column);
    const int total = Width() - (mScrollBar->isVisible() ? mScrollBar->sizeHint().width() : 0);
    const QList<int> w = layoutWidths(qMax(0, total));
    int x = 0;
    // For a column past the last one shown the sum stops there, so the result is the right edge of
    // the last column.
    for (int c = 0; c < qMin(column, int(w.size())); ++c)
        x += w[c];
    return x;
}

void Listbox::SetHasHeading(bool v)
{
    // Lets HasHeading and InitialValue be set in either order. With "Name\tSize\nA\t1" set first,
    // row 0 holds "Name" and "Size"; this step moves them into the headings and leaves one row.
    // insertRowAt clears the flag, so a row added later by code stops the first row from being
    // taken for a heading.
    if (v && !mHasHeading && mRowsFromInitialValue && !mRows.isEmpty()) {
        // The first line of the initial value was a heading.
        const QStringList cells = Cell(0, -1).split(QLatin1Char('\t'));
        for (int c = 0; c < cells.size(); ++c)
            columnRef(c).heading = cells[c];
        mRows.removeFirst();
    }
    mHasHeading = v;
    updateScrollBar();
    Refresh();
}

// Column -1 stands for the whole heading line, joined by tabs. It has an entry for each shown
// column, empty where no heading was set, so the number of tabs is mColumnCount - 1.
QString Listbox::Heading(int column) const
{
    if (column == -1) {
        QStringList all;
        for (int c = 0; c < mColumnCount; ++c)
            all << (c < mColumns.size() ? mColumns[c].heading : QString());
        return all.join(QLatin1Char('\t'));
    }
    checkColumn(column);
    return column < mColumns.size() ? mColumns[column].heading : QString();
}

void Listbox::SetHeading(int column, const QString& text)
{
    // With -1 the text is split at its tabs, and only as many headings change as there are parts.
    // "A\tB" on a list of three columns leaves the third heading as it was.
    if (column == -1) {
        const QStringList parts = splitCells(text);
        for (int c = 0; c < parts.size(); ++c)
            columnRef(c).heading = parts[c];
    } else {
        columnRef(column).heading = text;
    }
    Refresh();
}

int Listbox::ColumnType(int column) const
{
    checkColumn(column);
    return column < mColumns.size() ? mColumns[column].type : TypeDefault;
}

void Listbox::SetColumnType(int column, int type)
{
    columnRef(column).type = type;
    Refresh();
}

int Listbox::ColumnAlignment(int column) const
{
    checkColumn(column);
    return column < mColumns.size() ? mColumns[column].align : 0;
}

void Listbox::SetColumnAlignment(int column, int align)
{
    columnRef(column).align = align;
    Refresh();
}

bool Listbox::ColumnFitsText(int column) const
{
    checkColumn(column);
    return column < mColumns.size() && mColumns[column].fitsText;
}

void Listbox::SetColumnFitsText(int column, bool fits)
{
    columnRef(column).fitsText = fits;
    Refresh();
}

int Listbox::HeaderType(int column) const
{
    checkColumn(column);
    return column < mColumns.size() ? mColumns[column].headerType : 0;
}

void Listbox::SetHeaderType(int column, int type)
{
    if (column == -1) {
        for (int c = 0; c < mColumnCount; ++c)
            columnRef(c).headerType = type;
        return;
    }
    columnRef(column).headerType = type;
}

QVariant Listbox::ColumnTag(int column) const
{
    checkColumn(column);
    return column < mColumns.size() ? mColumns[column].tag : QVariant();
}

void Listbox::SetColumnTag(int column, const QVariant& tag)
{
    columnRef(column).tag = tag;
}

void Listbox::SetInitialValue(const QString& v)
{
    mInitialValue = v;
    DeleteAllRows();
    QString t = v;
    // The pair "\r\n" must be replaced before the single "\r". The other way round, "\r\n" would
    // become two line ends and put an empty row after each line.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // Splitting an empty text still gives one empty line, which would become an empty row.
    // Returning here leaves the list without rows.
    if (t.isEmpty())
        return;
    QStringList lines = t.split(QLatin1Char('\n'));
    if (mHasHeading && !lines.isEmpty()) {
        const QStringList cells = splitCells(lines.takeFirst());
        for (int c = 0; c < cells.size(); ++c)
            columnRef(c).heading = cells[c];
    }
    for (const QString& line : std::as_const(lines))
        AddRow(splitCells(line));
    // Set after the loop, because each AddRow clears the flag through insertRowAt. It records that
    // the first line became a row, which SetHasHeading may later turn into the headings.
    mRowsFromInitialValue = !mHasHeading;
}

// ---- rows ----

int Listbox::addPosition(int& depth) const
{
    // While an OnExpandRow handler runs, mExpandInsertAt holds the place below the opened folder
    // and new rows go there, one level deeper than the folder. At other times it is negative, and
    // rows go to the end at depth 0.
    if (mExpandInsertAt >= 0) {
        depth = mExpandDepth;
        return mExpandInsertAt;
    }
    depth = 0;
    return int(mRows.size());
}

// The common end of the methods that add rows; it inserts count equal rows at once. It does not
// check the row itself, so callers must pass an index from 0 to the number of rows.
void Listbox::insertRowAt(int row, const QStringList& cells, bool folder, int depth, int count)
{
    if (mEditor.mEdit)
        EndEdit();
    Row r;
    r.folder = folder;
    r.depth = depth;
    for (const QString& s : cells) {
        CellData c;
        c.text = s;
        r.cells << c;
    }
    mRows.insert(row, count, r);
    mLastIndex = row + count - 1;
    mRowsFromInitialValue = false;
    // The anchor of a Shift selection moves along with its row. With the anchor on row 3,
    // inserting two rows at row 1 makes it 5. An anchor of -1, meaning none, is below any insert
    // position and stays.
    if (mAnchorRow >= row)
        mAnchorRow += count;
    updateScrollBar();
    mList->update();
}

void Listbox::AddRow(const QString& text)
{
    AddRow(splitCells(text));
}

void Listbox::AddRow(const QStringList& cells)
{
    int depth = 0;
    const int at = addPosition(depth);
    insertRowAt(at, cells, false, depth);
    // Moves on so that the next row added in the handler comes after this one. For a folder on row
    // 4 the first row goes to 5 and the second to 6; without this step they would end up in
    // reverse order.
    if (mExpandInsertAt >= 0)
        ++mExpandInsertAt;
}

// Breaks the text at its spaces into as many rows as the first column's width needs and adds each
// as a row of its own. The first row keeps the text's leading spaces, and later rows begin with
// indent. Runs of spaces between words shrink to one. The width is taken once, so a later resize
// does not wrap the rows anew.
void Listbox::AddWrappedRows(const QString& text, const QString& indent)
{
    QFont font = mList->font();
    font.setBold(Bold());
    font.setItalic(Italic());
    const QFontMetrics fm(font);
    // The room of the first column's text as painted (4 points each side), with the scroll
    // bar's width kept free, since later rows may bring the bar.
    const int total = qMax(0, Width() - mScrollBar->sizeHint().width());
    const int room = qMax(1, layoutWidths(total).value(0) - 8 - (mHierarchical ? kIndent : 0));
    auto fits = [&](const QString& s) { return fm.horizontalAdvance(s) <= room; };

    qsizetype lead = 0;
    while (lead < text.size() && text.at(lead) == QLatin1Char(' '))
        ++lead;
    QStringList rows;
    QString line = text.left(lead);
    QString start = line;   // what the present row begins with
    for (QString word : text.mid(lead).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // While the line still equals its start, it holds nothing but leading blanks or the
        // indent, so the first word follows without another space.
        const QString joined = line == start ? line + word : line + QLatin1Char(' ') + word;
        if (fits(joined)) {
            line = joined;
            continue;
        }
        if (line != start) {
            rows << line;
            line = start = indent;
        }
        // A word wider than a row of its own: cut after its last "/" that fits, else after
        // its last character that fits.
        while (!fits(line + word)) {
            // For "src/framework/Lists.cpp" with room for 15 characters, n is first 15. The last
            // slash within them is at 13, so n becomes 14: the row ends with "src/framework/" and
            // "Lists.cpp" goes on to the next.
            qsizetype n = 0;
            while (n + 1 < word.size() && fits(line + word.left(n + 1)))
                ++n;
            const qsizetype slash = word.left(n).lastIndexOf(QLatin1Char('/'));
            if (slash > 0)
                n = slash + 1;
            // n is 0 when not even the first character fits beside the indent. One character is
            // then taken all the same, though it is too wide.
            n = qMax<qsizetype>(1, n);
            rows << line + word.left(n);
            word = word.mid(n);
            line = start = indent;
        }
        line += word;
    }
    // An empty text has no words and leaves line equal to its start. The second test still gives
    // it one row, so each call adds at least one.
    if (line != start || rows.isEmpty())
        rows << line;
    // Passed as a list of one cell and not as a string, since AddRow would split a string at its
    // tabs. Going through AddRow also keeps the order right inside an OnExpandRow handler.
    for (const QString& row : rows)
        AddRow(QStringList{row});
}

bool Listbox::CellTextFits(int row, int column) const
{
    checkRow(row);
    checkColumn(column);
    const CellData* cd = cellPtr(row, column);
    if (!cd || cd->text.isEmpty())
        return true;
    QFont font = mList->font();
    font.setBold(cd->bold || Bold());
    font.setItalic(cd->italic || Italic());
    const QFontMetrics fm(font);
    // As the painting lays the cell out.
    const int total = qMax(0, mList->width() - (mScrollBar->isVisible() ? mScrollBar->width() : 0));
    const QList<int> widths = layoutWidths(total);
    // This sum must stay in step with paintList. For a check box in a column 100 pixels wide
    // outside a hierarchical list, the text starts at 4 + 14 + 4 = 22 and has 100 - 22 - 4 = 74
    // pixels of room.
    int textLeft = 4;
    if (column == 0 && mHierarchical)
        textLeft += kIndent * mRows[row].depth + kIndent;
    if (EffectiveCellType(row, column) == TypeCheckbox)
        textLeft += kCheckSize + 4;
    const int room = qMax(0, widths.value(column) - textLeft - 4);
    // elidedText returns the text unchanged if it fits and a shortened one otherwise, so equality
    // means that the user sees all of it.
    return fm.elidedText(cd->text, Qt::ElideRight, room) == cd->text;
}

void Listbox::AddRows(int count)
{
    if (count <= 0)
        return;
    int depth = 0;
    const int at = addPosition(depth);
    // All rows go in with a single insertion and one update of the scroll bar, which matters for
    // large counts. LastIndex is then the last of them: 100 rows added to an empty list give 99.
    insertRowAt(at, {QString()}, false, depth, count);   // each as AddRow(QString()) makes it
    if (mExpandInsertAt >= 0)
        mExpandInsertAt += count;
}

void Listbox::AddFolder(const QString& text)
{
    int depth = 0;
    const int at = addPosition(depth);
    insertRowAt(at, splitCells(text), true, depth);
    if (mExpandInsertAt >= 0)
        ++mExpandInsertAt;
}

void Listbox::InsertRow(int row, const QString& text, int indent)
{
    // The row may equal the number of rows, which appends. A negative indent takes the depth of
    // the row now at that place, so the new row becomes its sibling; at the end of the list it
    // means depth 0.
    if (row < 0 || row > mRows.size())
        throw OutOfBoundsException(QStringLiteral("Cannot insert at row %1").arg(row));
    const int depth = indent >= 0 ? indent : (row < mRows.size() ? mRows[row].depth : 0);
    insertRowAt(row, splitCells(text), false, depth);
}

void Listbox::InsertFolder(int row, const QString& text, int indent)
{
    if (row < 0 || row > mRows.size())
        throw OutOfBoundsException(QStringLiteral("Cannot insert at row %1").arg(row));
    const int depth = indent >= 0 ? indent : (row < mRows.size() ? mRows[row].depth : 0);
    insertRowAt(row, splitCells(text), true, depth);
}

void Listbox::RemoveRow(int row)
{
    checkRow(row);
    if (mEditor.mEdit)
        EndEdit();
    // A folder goes with the rows shown inside it.
    const int end = mRows[row].folder ? subtreeEnd(row) : row + 1;
    // The selection is stored in the rows, so it has to be looked at before they are removed.
    // OnChange is raised only if a selected row went, and last, when the list is consistent again.
    bool wasSelected = false;
    for (int r = row; r < end; ++r)
        wasSelected = wasSelected || mRows[r].selected;
    mRows.remove(row, end - row);
    // Keeps LastIndex within the list. When the last row is removed it becomes -1.
    if (mLastIndex >= mRows.size())
        mLastIndex = int(mRows.size()) - 1;
    updateScrollBar();
    mList->update();
    if (wasSelected)
        changed();
}

void Listbox::DeleteAllRows()
{
    if (mEditor.mEdit)
        EndEdit();
    // Counted before the rows are cleared. The change is reported at the very end, so that a
    // handler finds an empty list with scroll position, anchor and last index already reset and
    // may add rows at once.
    const bool hadSelection = SelCount() > 0;
    mRows.clear();
    mLastIndex = -1;
    mAnchorRow = -1;
    mScroll = 0;
    mRowsFromInitialValue = false;
    updateScrollBar();
    mList->update();
    if (hadSelection)
        changed();
}

QString Listbox::Cell(int row, int column) const
{
    if (column == -1) {
        checkRow(row);
        QStringList all;
        // A row can hold fewer cells than there are columns, or more. In a list of three columns a
        // row with the one cell "A" gives "A\t\t". With five cells of which the last two are
        // empty, those two are dropped; a filled fourth or fifth cell is kept.
        const int n = qMax(mColumnCount, int(mRows[row].cells.size()));
        for (int c = 0; c < n; ++c)
            all << (c < mRows[row].cells.size() ? mRows[row].cells[c].text : QString());
        while (all.size() > mColumnCount && all.last().isEmpty())
            all.removeLast();
        return all.join(QLatin1Char('\t'));
    }
    const CellData* c = cellPtr(row, column);
    return c ? c->text : QString();
}

void Listbox::SetCell(int row, int column, const QString& text)
{
    // With -1 the text is spread over the cells from the left, one for each tab-separated part.
    // Cells to the right of the last part keep what they hold.
    if (column == -1) {
        const QStringList parts = splitCells(text);
        for (int c = 0; c < parts.size(); ++c)
            cellRef(row, c).text = parts[c];
    } else {
        cellRef(row, column).text = text;
        // The field of a cell being edited shows what the code wrote.
        if (mEditor.mEdit && mEditor.mRow == row && mEditor.mColumn == column
            && mEditor.mEdit->text() != text) {
            // Blocked signals keep text written by code from raising OnCellTextChange as if it had
            // been typed. The test for a difference above matters too: setText moves the caret to
            // the end, even if the text is the same.
            QSignalBlocker block(mEditor.mEdit);
            mEditor.mEdit->setText(text);
        }
    }
    mList->update();
}

// An indeterminate box reads as false here; CellState tells the three states apart.
bool Listbox::CellCheck(int row, int column) const
{
    const CellData* c = cellPtr(row, column);
    return c && c->state == Checked;
}

void Listbox::SetCellCheck(int row, int column, bool v)
{
    cellRef(row, column).state = v ? Checked : Unchecked;
    mList->update();
}

int Listbox::CellState(int row, int column) const
{
    const CellData* c = cellPtr(row, column);
    return c ? c->state : Unchecked;
}

void Listbox::SetCellState(int row, int column, int state)
{
    cellRef(row, column).state = std::clamp(state, 0, 2);
    mList->update();
}

int Listbox::CellType(int row, int column) const
{
    const CellData* c = cellPtr(row, column);
    return c ? c->type : TypeDefault;
}

void Listbox::SetCellType(int row, int column, int type)
{
    cellRef(row, column).type = type;
    mList->update();
}

// The cell's own type wins, then the column's, and TypeNormal stands in if neither is set. The
// result is never TypeDefault, so painting and mouse handling need no case for it.
int Listbox::EffectiveCellType(int row, int column) const
{
    const int own = CellType(row, column);
    if (own != TypeDefault)
        return own;
    const int col = ColumnType(column);
    return col == TypeDefault ? TypeNormal : col;
}

QVariant Listbox::CellTag(int row, int column) const
{
    const CellData* c = cellPtr(row, column);
    return c ? c->tag : QVariant();
}

void Listbox::SetCellTag(int row, int column, const QVariant& tag) { cellRef(row, column).tag = tag; }

bool Listbox::CellBold(int row, int column) const
{
    const CellData* c = cellPtr(row, column);
    return c && c->bold;
}

void Listbox::SetCellBold(int row, int column, bool v)
{
    cellRef(row, column).bold = v;
    mList->update();
}

bool Listbox::CellItalic(int row, int column) const
{
    const CellData* c = cellPtr(row, column);
    return c && c->italic;
}

void Listbox::SetCellItalic(int row, int column, bool v)
{
    cellRef(row, column).italic = v;
    mList->update();
}

QString Listbox::CellHelpTag(int row, int column) const
{
    const CellData* c = cellPtr(row, column);
    return c ? c->helpTag : QString();
}

void Listbox::SetCellHelpTag(int row, int column, const QString& t) { cellRef(row, column).helpTag = t; }

// 0 means that the cell has no alignment of its own and paintList takes the column's. There 2
// centres, 3 aligns right, and other values align left.
int Listbox::CellAlignment(int row, int column) const
{
    const CellData* c = cellPtr(row, column);
    return c ? c->align : 0;
}

void Listbox::SetCellAlignment(int row, int column, int align)
{
    cellRef(row, column).align = align;
    mList->update();
}

QVariant Listbox::RowTag(int row) const
{
    checkRow(row);
    return mRows[row].tag;
}

void Listbox::SetRowTag(int row, const QVariant& tag)
{
    checkRow(row);
    mRows[row].tag = tag;
}

// ---- hierarchy ----

bool Listbox::RowIsFolder(int row) const
{
    checkRow(row);
    return mRows[row].folder;
}

void Listbox::SetRowIsFolder(int row, bool v)
{
    checkRow(row);
    mRows[row].folder = v;
    mList->update();
}

int Listbox::RowDepth(int row) const
{
    checkRow(row);
    return mRows[row].depth;
}

bool Listbox::Expanded(int row) const
{
    checkRow(row);
    return mRows[row].expanded;
}

// Returns the index after the last row inside the given one. With the depths 0, 1, 2, 1, 0 the
// subtree of row 0 ends at 4, and that of row 1 ends at 3. A row with nothing deeper after it
// gives row + 1.
int Listbox::subtreeEnd(int row) const
{
    const int depth = mRows[row].depth;
    int end = row + 1;
    while (end < mRows.size() && mRows[end].depth > depth)
        ++end;
    return end;
}

void Listbox::SetExpanded(int row, bool v)
{
    checkRow(row);
    // Rows that are no folders, and folders already in the wanted state, return before any handler
    // is raised. A handler that repeats the same call therefore does not loop.
    if (!mRows[row].folder || mRows[row].expanded == v)
        return;
    if (mEditor.mEdit)
        EndEdit();
    mRows[row].expanded = v;
    if (v) {
        // The old values are saved because expansions can nest: an OnExpandRow handler may add a
        // folder and expand it right away. Once the inner call ends, the outer handler's rows go
        // on being added at its own place and depth.
        const int savedAt = mExpandInsertAt, savedDepth = mExpandDepth;
        mExpandInsertAt = row + 1;
        mExpandDepth = mRows[row].depth + 1;
        struct Restore {
            Listbox* l; int at, depth;
            // Done in a destructor so that it also happens when OnExpandRow throws. Otherwise
            // later calls of AddRow would keep inserting below this folder instead of at the end.
            ~Restore() { l->mExpandInsertAt = at; l->mExpandDepth = depth; }
        } restore{this, savedAt, savedDepth};
        if (OnExpandRow)
            OnExpandRow(row);
    } else {
        // Closing a folder does not hide its rows but removes them, with their tags and check
        // states. OnExpandRow has to supply them anew at the next opening. OnCollapseRow is raised
        // when they are already gone.
        const int end = subtreeEnd(row);
        bool hadSelected = false;
        for (int r = row + 1; r < end; ++r)
            hadSelected = hadSelected || mRows[r].selected;
        mRows.remove(row + 1, end - row - 1);
        if (mLastIndex >= mRows.size())
            mLastIndex = int(mRows.size()) - 1;
        updateScrollBar();
        mList->update();
        if (OnCollapseRow)
            OnCollapseRow(row);
        if (hadSelected)
            changed();
    }
    updateScrollBar();
    mList->update();
}

// ---- selection ----

void Listbox::changed()
{
    mList->update();
    if (OnChange)
        OnChange();
}

// Switching the mode keeps the rows selected: the mode decides what the next click or
// selection does, not what is selected now.
void Listbox::SetSelectionType(int v)
{
    mSelectionType = v == 0 ? 0 : 1;
}

// The lowest selected row, or -1 if there is none. With several rows selected this need not be the
// one clicked last.
int Listbox::ListIndex() const
{
    for (int r = 0; r < mRows.size(); ++r)
        if (mRows[r].selected)
            return r;
    return -1;
}

// Selects one row and clears the others; -1 clears them all and leaves the anchor where it was.
// OnChange is raised at most once, and not at all if the selection was already as wanted.
void Listbox::selectOnly(int row, bool raise)
{
    bool diff = false;
    for (int r = 0; r < mRows.size(); ++r) {
        const bool want = r == row;
        if (mRows[r].selected != want) {
            mRows[r].selected = want;
            diff = true;
        }
    }
    if (row >= 0)
        mAnchorRow = row;
    if (diff && raise)
        changed();
}

void Listbox::SetListIndex(int row)
{
    if (row != -1)
        checkRow(row);
    selectOnly(row, true);
    if (row >= 0) {
        // Bring the row into view as the framework does.
        if (row < mScroll)
            SetScrollPosition(row);
        else if (row >= mScroll + VisibleRowCount())
            SetScrollPosition(row - VisibleRowCount() + 1);
    }
}

bool Listbox::Selected(int row) const
{
    checkRow(row);
    return mRows[row].selected;
}

void Listbox::SetSelected(int row, bool v)
{
    checkRow(row);
    if (mRows[row].selected == v)
        return;
    // In single selection, selecting a row replaces the old one, and selectOnly raises the event.
    // Clearing a row takes the common path below in both modes.
    if (v && mSelectionType == 0) {
        selectOnly(row, true);
        return;
    }
    mRows[row].selected = v;
    if (v)
        mAnchorRow = row;
    changed();
}

int Listbox::SelCount() const
{
    int n = 0;
    for (const Row& r : mRows)
        n += r.selected ? 1 : 0;
    return n;
}

QList<int> Listbox::SelectedRows() const
{
    QList<int> out;
    for (int r = 0; r < mRows.size(); ++r)
        if (mRows[r].selected)
            out << r;
    return out;
}

void Listbox::SelectNone()
{
    selectOnly(-1, true);
}

// ---- scrolling and geometry ----

int Listbox::RowHeight() const
{
    if (mDefaultRowHeight > 0)
        return mDefaultRowHeight;
    // A height set by the program wins if it is above 0. Otherwise the rows follow the font, with
    // 4 pixels of air and at least 18 in all, so a font height of 12 still gives 18.
    return qMax(18, mList->fontMetrics().height() + 4);
}

void Listbox::SetDefaultRowHeight(int h)
{
    mDefaultRowHeight = h;
    updateScrollBar();
    Refresh();
}

int Listbox::HeaderHeight() const
{
    return mHasHeading ? RowHeight() : 0;
}

int Listbox::VisibleRowCount() const
{
    // Counts rows shown in full. A height of 100 with a heading of 18 and rows of 18 gives 82 / 18
    // = 4, although part of a fifth row is seen. It is at least 1, so paging and scrolling move
    // even in a very low list.
    return qMax(1, (Height() - HeaderHeight()) / qMax(1, RowHeight()));
}

void Listbox::SetScrollPosition(int row)
{
    // The last position shows a full page: 40 rows with 10 visible can scroll to 30 at most. Any
    // request is accepted and clamped, so callers need not check theirs.
    const int maxScroll = qMax(0, int(mRows.size()) - VisibleRowCount());
    const int v = std::clamp(row, 0, maxScroll);
    if (v == mScroll)
        return;
    if (mEditor.mEdit)
        EndEdit();
    mScroll = v;
    {
        QSignalBlocker block(mScrollBar);
        mScrollBar->setValue(v);
    }
    mList->update();
}

// Fits the scroll bar to the present rows and size. It must run after a change of row count, row
// height, heading or widget size, since it also pulls mScroll back if the list got shorter.
// Signals are blocked for that, so the bar's own handler does not run.
void Listbox::updateScrollBar()
{
    const int visible = VisibleRowCount();
    const int maxScroll = qMax(0, int(mRows.size()) - visible);
    QSignalBlocker block(mScrollBar);
    // The range must be set before the value, because the bar clamps a value to the range it has
    // at that moment.
    mScrollBar->setRange(0, maxScroll);
    mScrollBar->setPageStep(visible);
    const int sw = mScrollBar->sizeHint().width();
    mScrollBar->setGeometry(mList->width() - sw, HeaderHeight(), sw,
                            qMax(0, mList->height() - HeaderHeight()));
    mScrollBar->setVisible(maxScroll > 0);
    if (mScroll > maxScroll)
        mScroll = maxScroll;
    mScrollBar->setValue(mScroll);
}

// Gives -1 for the heading and for the empty space below the last row. With heading and rows 18
// high and mScroll at 5, y = 40 lies 22 pixels below the heading and hits row 5 + 1 = 6. A row
// shown only in part counts as well.
int Listbox::RowFromXY(int x, int y) const
{
    if (x < 0 || x >= Width() || y < HeaderHeight() || y >= Height())
        return -1;
    const int r = mScroll + (y - HeaderHeight()) / qMax(1, RowHeight());
    return r < mRows.size() ? r : -1;
}

int Listbox::ColumnFromXY(int x, int y) const
{
    // Unlike RowFromXY this accepts the heading area, since pressAt uses it to find the heading
    // that was pressed. A point right of the last column, such as on the scroll bar, matches none
    // and gives -1.
    if (x < 0 || x >= Width() || y < 0 || y >= Height())
        return -1;
    int left = 0;
    const int total = Width() - (mScrollBar->isVisible() ? mScrollBar->sizeHint().width() : 0);
    const QList<int> w = layoutWidths(qMax(0, total));
    for (int c = 0; c < w.size(); ++c) {
        if (x >= left && x < left + w[c])
            return c;
        left += w[c];
    }
    return -1;
}

QRect Listbox::CellRect(int row, int column) const
{
    checkRow(row);
    checkColumn(column);
    // Computed from mScroll without clipping: a row scrolled out at the top gets a negative y and
    // one below the view a y past the height. Code that needs the cell in view must scroll first,
    // as EditCell does.
    return QRect(ColumnLeft(column), HeaderHeight() + (row - mScroll) * RowHeight(),
                 ColumnWidth(column), RowHeight());
}

void Listbox::Refresh()
{
    updateScrollBar();
    mList->update();
}

// ---- editing ----

void Listbox::EditCell(int row, int column)
{
    checkRow(row);
    checkColumn(column);
    if (mEditor.mEdit)
        EndEdit();
    if (row < mScroll)
        SetScrollPosition(row);
    else if (row >= mScroll + VisibleRowCount())
        SetScrollPosition(row - VisibleRowCount() + 1);
    auto* edit = new QLineEdit(mList);
    edit->setFrame(false);
    // The text is filled in before textChanged is connected, so opening an editor raises no
    // OnCellTextChange.
    edit->setText(Cell(row, column));
    edit->selectAll();
    QRect r = CellRect(row, column);
    // In a hierarchical list the field starts after the indent and the disclosure box, where the
    // text is painted. At depth 1 that is 16 * 2 = 32 pixels into the cell.
    if (column == 0 && mHierarchical)
        r.adjust(kIndent * (mRows[row].depth + 1), 0, 0, 0);
    edit->setGeometry(r.adjusted(1, 1, -1, -1));
    mEditor.mEdit = edit;
    mEditor.mRow = row;
    mEditor.mColumn = column;
    mEditStartText = edit->text();
    connect(edit, &QLineEdit::textChanged, this, [this, edit](const QString& t) {
        // A field whose edit has ended lives on until its deferred deletion. The test keeps such a
        // field from writing into the cell that mEditor has since moved to.
        if (mEditor.mEdit != edit)
            return;
        const int r = mEditor.mRow, c = mEditor.mColumn;
        // The cell takes each change as it is typed, before the handler is called, so
        // OnCellTextChange reads the new text through Cell. This also leaves nothing to store when
        // the edit ends.
        cellRef(r, c).text = t;
        RunGuarded([&] {
            if (OnCellTextChange)
                OnCellTextChange(r, c);
        });
    });
    // Text dropped on the cell would skip the key filter; the list takes drops itself.
    edit->setAcceptDrops(false);
    edit->installEventFilter(this);
    // A menu that takes the keys keeps the cell's caret and selection; one that gives them to
    // another widget instead ends the edit, as leaving the cell does.
    QPointer<QLineEdit> kept(edit);
    detail::KeepSelectionThroughMenus(edit, [this, kept] {
        // Queued, so the edit ends after the menu's own event is finished. By then the field may
        // be deleted or another cell open, which the two tests inside find out.
        QMetaObject::invokeMethod(this, [this, kept] {
            if (kept && mEditor.mEdit == kept)
                EndEdit();
        }, Qt::QueuedConnection);
    });
    edit->show();
    // mEditor.mEdit must be set by now. Taking the focus sends the list a FocusOut, and
    // eventFilter compares the new focus widget with mEdit to see that the focus stays within the
    // list.
    edit->setFocus(Qt::OtherFocusReason);
    RunGuarded([&] {
        if (OnCellGotFocus)
            OnCellGotFocus(row, column);
    });
}

EditTarget* Listbox::EditTargetFor(QWidget* focused)
{
    return mEditor.mEdit && focused == mEditor.mEdit ? &mEditor : nullptr;
}

ListboxCellEditor* Listbox::ActiveCell()
{
    return mEditor.mEdit ? &mEditor : nullptr;
}

void Listbox::EndEdit()
{
    endEditInternal(true);
}

// Closes the field; the text typed so far stays in the cell. mEditStartText serves only to decide
// whether OnCellAction is due. mEnding, and clearing mEdit early, stop a second run when hiding
// the field or moving the focus leads back here.
void Listbox::endEditInternal(bool raise)
{
    if (!mEditor.mEdit || mEnding)
        return;
    mEnding = true;
    QLineEdit* edit = mEditor.mEdit;
    const int row = mEditor.mRow, column = mEditor.mColumn;
    const bool changedText = edit->text() != mEditStartText;
    // Cleared before any handler runs, with row and column kept in locals. A handler therefore
    // sees no active cell, and it may open another one without this method closing it.
    mEditor.mEdit = nullptr;
    mEditor.mRow = mEditor.mColumn = -1;
    // The filter goes before the field is hidden, since hiding takes its focus away and
    // eventFilter would treat that as the user leaving the cell.
    edit->removeEventFilter(this);
    const bool hadFocus = edit->hasFocus();
    edit->hide();
    // Not deleted at once, because this can be called from within the field's own event, for
    // instance when Return is handled in eventFilter.
    edit->deleteLater();
    // If the field still had the focus, the list takes it back, and eventFilter swallows the
    // matching FocusIn while mFocusInEditor is set. If the focus is already elsewhere, the flag is
    // cleared so that the next real FocusIn counts.
    if (hadFocus)
        mList->setFocus(Qt::OtherFocusReason);
    else
        mFocusInEditor = false;
    mEnding = false;
    mList->update();
    if (!raise)
        return;
    RunGuarded([&] {
        if (OnCellLostFocus)
            OnCellLostFocus(row, column);
    });
    // OnCellAction comes after OnCellLostFocus and only if the text differs from what it was at
    // the start. The row is tested again because the first handler may have removed rows.
    if (changedText && row < mRows.size())
        RunGuarded([&] {
            if (OnCellAction)
                OnCellAction(row, column);
        });
}

// ---- sorting ----

int Listbox::ColumnSortDirection(int column) const
{
    checkColumn(column);
    return column < mColumns.size() ? mColumns[column].sortDirection : SortAscending;
}

void Listbox::SetColumnSortDirection(int column, int dir)
{
    columnRef(column).sortDirection = dir;
}

// Returns a negative number, 0 or a positive one for row a against row b. A handler that returns
// true decides through result; otherwise the texts are compared without regard to case, so "10"
// comes before "9". Descending order turns the sign, also for the handler's answer.
int Listbox::compareRows(int a, int b) const
{
    const int col = mSortedColumn;
    int result = 0;
    bool custom = false;
    if (OnCompareRows) {
        // The handler answers with the rows' current indexes.
        auto* self = const_cast<Listbox*>(this);
        RunGuarded([&] { custom = self->OnCompareRows(a, b, col, result); });
    }
    if (!custom) {
        result = QString::compare(Cell(a, col), Cell(b, col), Qt::CaseInsensitive);
        result = result < 0 ? -1 : (result > 0 ? 1 : 0);
    }
    return ColumnSortDirection(col) == SortDescending ? -result : result;
}

// Sorts one level of the hierarchy and carries each folder's contents along. With the rows B, b2,
// b1, A, where B is a folder, the blocks are rows 0 to 2 and row 3. The inner call makes B, b1,
// b2, and then the blocks change places, giving A, B, b1, b2.
void Listbox::sortRange(int begin, int end, int depth)
{
    // The rows of one level between begin and end, each with the rows shown inside it.
    struct Block { int start, end; };
    QList<Block> blocks;
    for (int r = begin; r < end;) {
        const int e = subtreeEnd(r);
        blocks.push_back({r, e});
        r = e;
    }
    // The inner levels come first, while the blocks' indexes still match mRows; sorting inside a
    // block does not move its borders. A block of two rows has a single row inside and needs no
    // sorting.
    for (const Block& b : blocks)
        if (b.end - b.start > 2)
            sortRange(b.start + 1, b.end, depth + 1);
    // A stable sort keeps rows that compare equal in their present order. The comparison reads
    // mRows through the blocks' start indexes, so the rows must stay in place until the sort is
    // done and are written back only afterwards.
    std::stable_sort(blocks.begin(), blocks.end(), [this](const Block& x, const Block& y) {
        return compareRows(x.start, y.start) < 0;
    });
    QList<Row> sorted;
    for (const Block& b : blocks)
        for (int r = b.start; r < b.end; ++r)
            sorted << mRows[r];
    for (int i = 0; i < sorted.size(); ++i)
        mRows[begin + i] = sorted[i];
}

void Listbox::Sort()
{
    if (mSortedColumn < 0 || mRows.size() < 2)
        return;
    if (mEditor.mEdit)
        EndEdit();
    // The selection moves with the rows. OnChange is raised only if the selected rows have other
    // indexes after the sort.
    const QList<int> before = SelectedRows();
    // The sort works on a copy of the index order; sub-blocks first, then each level.
    sortRange(0, int(mRows.size()), 0);
    mList->update();
    if (SelectedRows() != before)
        changed();
}

// ---- drag reorder ----

int Listbox::dropIndexAt(int y) const
{
    // Gives the gap nearest to y, from 0 before the first row to the row count after the last.
    // Adding half a row does the rounding: with rows 20 high, no heading and no scrolling, y = 9
    // gives gap 0 and y = 10 gives gap 1.
    const int rh = qMax(1, RowHeight());
    const int pos = mScroll + (y - HeaderHeight() + rh / 2) / rh;
    return std::clamp(pos, 0, int(mRows.size()));
}

void Listbox::moveRows(const QList<int>& rows, int newPosition)
{
    // rows must be in ascending order, and newPosition counts without the moving rows. Taking rows
    // 1 and 2 out of A B C D E leaves A D E, and position 2 then gives A D B C E.
    QList<Row> moving;
    for (int r : rows)
        moving << mRows[r];
    // Removed from the last to the first, so that the indexes still to come are not shifted.
    for (int i = int(rows.size()) - 1; i >= 0; --i)
        mRows.removeAt(rows[i]);
    const int at = std::clamp(newPosition, 0, int(mRows.size()));
    for (int i = 0; i < moving.size(); ++i)
        mRows.insert(at + i, moving[i]);
}

// ---- input ----

void Listbox::pressAt(const QPoint& p, Qt::KeyboardModifiers mods, bool doubleClick)
{
    // The flag makes one press count as a plain click, without Shift or Ctrl, and is used up by
    // it.
    if (mPlainPress)
        mods = Qt::NoModifier;
    mPlainPress = false;
    if (mEditor.mEdit)
        EndEdit();
    // Forgets the last gesture before anything can return early. mPressRow stays -1 for presses on
    // the heading, a disclosure box or a check box, so dragging on from those moves no rows.
    mPressRow = -1;
    mDeferredSelect = false;
    mDragging = false;
    mPressPos = p;
    mResizeColumn = -1;
    if (p.y() < HeaderHeight()) {
        if (ColumnsResizable) {
            // A press on a column's right border in the heading resizes that column.
            for (int c = 0; c < mColumnCount; ++c) {
                const int right = ColumnLeft(c) + ColumnWidth(c);
                // A border can be grabbed up to 3 pixels to either side. Hidden columns are
                // skipped, as their border coincides with the one before. The press then neither
                // sorts nor reaches OnHeaderPressed.
                if (ColumnWidth(c) > 0 && std::abs(p.x() - right) <= 3) {
                    mResizeColumn = c;
                    mResizeStartWidth = ColumnWidth(c);
                    return;
                }
            }
        }
        const int col = ColumnFromXY(p.x(), p.y());
        if (col < 0)
            return;
        bool handled = false;
        if (OnHeaderPressed)
            handled = OnHeaderPressed(col);
        if (handled)
            return;
        bool refuse = false;
        if (OnSortColumn)
            refuse = OnSortColumn(col);
        if (refuse)
            return;
        // A second press on the sorted column turns its direction round. A press on another column
        // sorts by the direction stored for that one.
        if (mSortedColumn == col)
            SetColumnSortDirection(col, -ColumnSortDirection(col));
        mSortedColumn = col;
        Sort();
        return;
    }
    const int row = RowFromXY(p.x(), p.y());
    if (row < 0) {
        if (!RequiresSelection)
            SelectNone();
        return;
    }
    const int col = ColumnFromXY(p.x(), p.y());
    const QRect cell = col >= 0 ? CellRect(row, col) : QRect();
    // The disclosure box of a folder row.
    if (mHierarchical && col == 0 && mRows[row].folder) {
        // The box is 16 pixels wide and stands at the row's depth: at depth 2 it covers pixels 32
        // to 47 of the cell. A press in it opens or closes the folder and changes neither the
        // selection nor raises OnCellClick.
        const int boxLeft = cell.left() + kIndent * mRows[row].depth;
        if (p.x() >= boxLeft && p.x() < boxLeft + kIndent) {
            SetExpanded(row, !mRows[row].expanded);
            return;
        }
    }
    if (col >= 0 && OnCellClick) {
        // The handler gets the position relative to the cell. By returning true it takes the press
        // over, and selection, check box and editing are skipped.
        if (OnCellClick(row, col, p.x() - cell.left(), p.y() - cell.top()))
            return;
    }
    if (col >= 0 && EffectiveCellType(row, col) == TypeCheckbox && !doubleClick) {
        // A click in a check-box cell turns the box and leaves the selection alone.
        CellData& c = cellRef(row, col);
        // An indeterminate box becomes checked. The state is stored before OnCellAction is raised,
        // so the handler reads the new one.
        c.state = c.state == Checked ? Unchecked : Checked;
        mList->update();
        if (OnCellAction)
            OnCellAction(row, col);
        return;
    }
    const bool multi = mSelectionType == 1;
    if (multi && (mods & Qt::ShiftModifier) && mAnchorRow >= 0 && mAnchorRow < mRows.size()) {
        // Selects the rows from the anchor to the pressed row, in either direction. The anchor
        // stays, so with the anchor on 2 a Shift press on 5 selects 2 to 5, and another on 1 then
        // selects 1 and 2. With Ctrl held as well, the rows selected outside the range stay
        // selected.
        const int a = qMin(mAnchorRow, row), b = qMax(mAnchorRow, row);
        bool diff = false;
        for (int r = 0; r < mRows.size(); ++r) {
            const bool want = (r >= a && r <= b) || ((mods & Qt::ControlModifier) && mRows[r].selected);
            if (mRows[r].selected != want) {
                mRows[r].selected = want;
                diff = true;
            }
        }
        if (diff)
            changed();
    } else if (multi && (mods & (Qt::ControlModifier | Qt::MetaModifier))) {
        mRows[row].selected = !mRows[row].selected;
        mAnchorRow = row;
        changed();
    } else if (mRows[row].selected && (mDragReorder || EnableDrag) && SelCount() > 1) {
        // Pressing on a multiple selection may start a drag of all of it; a plain click
        // without a drag selects the row alone when the button comes up.
        mDeferredSelect = true;
    } else {
        selectOnly(row, true);
    }
    // Set only now, after the selection is settled: from here on dragTo may treat the gesture as a
    // drag of rows.
    mPressRow = row;
    if (col >= 0 && !doubleClick) {
        const int t = EffectiveCellType(row, col);
        if ((t == TypeEditable || t == TypeEditableTextArea) && row < mRows.size())
            EditCell(row, col);
    }
}

void Listbox::dragTo(const QPoint& p)
{
    if (mResizeColumn >= 0) {
        // The column takes a width in pixels; the others keep their own entries.
        QStringList entries = mColumnWidths.isEmpty() ? QStringList()
                                                      : mColumnWidths.split(QLatin1Char(','));
        while (entries.size() <= mResizeColumn)
            entries << QString();
        // Worked out from the width at the press and not from the last move, so no errors add up.
        // A column 80 wide, pressed at x = 100 and dragged to 130, becomes 110. It cannot go below
        // 4 pixels, which leaves a border to grab.
        entries[mResizeColumn] = QString::number(qMax(4, mResizeStartWidth + p.x() - mPressPos.x()));
        SetColumnWidths(entries.join(QLatin1Char(',')));
        return;
    }
    if (mPressRow < 0 || mEditor.mEdit || mDraggingOut)
        return;
    // Small movements of a click do not count as a drag. Once a drag has begun the distance no
    // longer matters, so the pointer may come back to where it started.
    if (!mDragging && (p - mPressPos).manhattanLength() < QApplication::startDragDistance())
        return;
    // Rows leave the list when it cannot reorder, or when the pointer leaves it.
    if (EnableDrag && (!mDragReorder || !mList->rect().contains(p))) {
        const int row = mPressRow;
        mDragging = false;
        mDropIndex = -1;
        // A platform drag runs its own event loop inside dragOut, and this flag keeps mouse moves
        // that arrive meanwhile from starting a second one. Clearing mPressRow afterwards stops
        // the rest of the gesture.
        mDraggingOut = true;
        mDeferredSelect = false;
        mList->update();
        dragOut(row);
        mDraggingOut = false;
        mPressRow = -1;
        return;
    }
    if (!mDragReorder)
        return;
    mDragging = true;
    mDropIndex = dropIndexAt(p.y());
    mList->update();
}

void Listbox::releaseAt(const QPoint& p)
{
    if (mResizeColumn >= 0) {
        mResizeColumn = -1;
        return;
    }
    const bool wasDragging = mDragging;
    // The gesture's state is cleared before any handler runs, so a handler that opens a dialog or
    // repaints does not find a drag still under way.
    mDragging = false;
    const int pressRow = mPressRow;
    mPressRow = -1;
    if (wasDragging) {
        const int drop = dropIndexAt(p.y());
        mDropIndex = -1;
        QList<int> rows = SelectedRows();
        if (rows.isEmpty() && pressRow >= 0)
            rows << pressRow;
        if (rows.isEmpty())
            return;
        // The gap was counted with the moving rows in place, but moveRows wants a position without
        // them. Moving rows 1 and 2 to gap 4 has two rows above it, so the new position is 2.
        int above = 0;
        for (int r : rows)
            above += r < drop ? 1 : 0;
        const int newPosition = drop - above;
        // A solid block dropped at its own edges or inside itself stays put: rows 1 and 2 at gap
        // 1, 2 or 3 all give position 1. A selection with holes is moved even then, because moving
        // gathers its rows.
        bool contiguous = rows.last() - rows.first() + 1 == rows.size();
        if (contiguous && newPosition == rows.first()) {
            mList->update();
            return;   // dropped where it was
        }
        bool refused = false;
        // A handler that returns true stops the move, for example because it has put the rows in
        // order itself.
        if (OnDragReorderRows)
            refused = OnDragReorderRows(newPosition, -1);
        if (!refused) {
            moveRows(rows, newPosition);
            changed();
        }
        mList->update();
        return;
    }
    if (mDeferredSelect && pressRow >= 0) {
        // The press on a multiple selection did not become a drag, so it was a plain click after
        // all and now selects its row alone.
        mDeferredSelect = false;
        selectOnly(pressRow, true);
    }
}

bool Listbox::keyPress(int key, Qt::KeyboardModifiers mods)
{
    const int count = int(mRows.size());
    if (count == 0)
        return false;
    // The keys start from the lowest selected row, or -1 if there is none; Up and Down then select
    // row 0. Page Up from row 12 with 10 rows visible goes to row 2, and the targets are held
    // within the list.
    const int cur = ListIndex();
    int target = -1;
    switch (key) {
    case Qt::Key_Up: target = cur <= 0 ? 0 : cur - 1; break;
    case Qt::Key_Down: target = cur < 0 ? 0 : qMin(count - 1, cur + 1); break;
    case Qt::Key_Home: target = 0; break;
    case Qt::Key_End: target = count - 1; break;
    case Qt::Key_PageUp: target = qMax(0, (cur < 0 ? 0 : cur) - VisibleRowCount()); break;
    case Qt::Key_PageDown: target = qMin(count - 1, (cur < 0 ? 0 : cur) + VisibleRowCount()); break;
    case Qt::Key_Right:
        if (mHierarchical && cur >= 0 && mRows[cur].folder && !mRows[cur].expanded) {
            SetExpanded(cur, true);
            return true;
        }
        return false;
    case Qt::Key_Left:
        if (mHierarchical && cur >= 0 && mRows[cur].folder && mRows[cur].expanded) {
            SetExpanded(cur, false);
            return true;
        }
        return false;
    default:
        return false;
    }
    if (mSelectionType == 1 && (mods & Qt::ShiftModifier) && cur >= 0) {
        // Shift adds the target to the selection and keeps the rows already selected. The other
        // path selects the target alone and scrolls it into view.
        mRows[target].selected = true;
        changed();
    } else {
        SetListIndex(target);
    }
    return true;
}

bool Listbox::eventFilter(QObject* watched, QEvent* event)
{
    if (mEditor.mEdit && watched == mEditor.mEdit) {
        if (event->type() == QEvent::ShortcutOverride) {
            // As in a text field, the menus' shortcuts come before the editor's own bindings of
            // the character keys held with Ctrl (its undo and redo, Ctrl+K ...): Ctrl+Z is
            // Edit > Undo here as anywhere. A key that no menu takes comes back as a key press
            // and is dropped below. Ctrl with an arrow, Home or End moves in the cell.
            auto* ke = static_cast<QKeyEvent*>(event);
            if (IsMenuCharacterKey(ke)) {
                // Leaving a ShortcutOverride ignored tells Qt that the field does not claim the
                // key, so the menus' shortcuts are tried. Returning true keeps the field from
                // seeing the event and claiming the key itself.
                ke->ignore();
                return true;
            }
            return false;
        }
        if (event->type() == QEvent::KeyPress) {
            auto* ke = static_cast<QKeyEvent*>(event);
            const QString key = KeyString(ke);
            const int row = mEditor.mRow, column = mEditor.mColumn;
            // The keyboard's paste and cut (Ctrl+V, Shift+Insert, Ctrl+X, Shift+Delete) take the
            // road of the menus' commands: a paste goes in whole, a cut presses Delete (which
            // passes the cell's key filter).
            if (ke->matches(QKeySequence::Paste)) {
                mEditor.Edit(EditTarget::EditCommand::Paste);
                return true;
            }
            if (ke->matches(QKeySequence::Cut)) {
                mEditor.Edit(EditTarget::EditCommand::Cut);
                return true;
            }
            if (key.isEmpty()) {
                // A character key held with Ctrl that no menu took (the editor's own undo,
                // Ctrl+K ...) would edit the cell behind the filter.
                return IsMenuCharacterKey(ke);
            }
            bool swallow = false;
            // Asked before the keys that end the edit, so a handler can also swallow Return, Tab
            // or Escape and keep the cell open.
            if (OnCellKeyDown)
                RunGuarded([&] { swallow = OnCellKeyDown(row, column, key); });
            if (swallow)
                return true;
            if (key == QString(QChar(13)) || key == QString(QChar(3)) || key == QString(QChar(9))
                || key == QString(QChar(27))) {
                // Each of these keys keeps the typed text, Escape included. Returning true holds
                // the key back from the field, so Tab does not move the focus on as well.
                EndEdit();
                return true;
            }
            return false;
        }
        if (event->type() == QEvent::ContextMenu) {
            // The framework's own menu: its Paste and Cut are the keyboard's.
            mEditor.PopUpEditMenu(this, static_cast<QContextMenuEvent*>(event)->globalPos());
            return true;
        }
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease) {
            // The X11 middle-click paste of the selection elsewhere is a paste too.
            auto* me = static_cast<QMouseEvent*>(event);
            if (me->button() != Qt::MiddleButton)
                return false;
            QClipboard* cb = QGuiApplication::clipboard();
            // Press and release are both swallowed, so the field never pastes by itself; the text
            // goes in once, on the release. It is cut down as in CellPasteText and inserted whole,
            // so OnCellTextChange is raised for it. Where the platform has no such selection
            // nothing is inserted.
            if (event->type() == QEvent::MouseButtonRelease && cb && cb->supportsSelection()) {
                QLineEdit* edit = mEditor.mEdit;
                edit->deselect();
                edit->setCursorPosition(edit->cursorPositionAt(me->position().toPoint()));
                edit->insert(cb->text(QClipboard::Selection).left(4096).section(QLatin1Char('\n'), 0, 0)
                                 .remove(QLatin1Char('\r')));
            }
            return true;
        }
        if (event->type() == QEvent::FocusOut) {
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            // A menu or a message box over the field does not end the edit.
            if (LeavesControl(reason)) {
                // The list's own FocusOut was swallowed when the editor took the focus. If the
                // focus now goes to something other than the list, OnLostFocus is raised here in
                // its place, and clearing the flag keeps it from being raised twice.
                if (mFocusInEditor && QApplication::focusWidget() != mList) {
                    // The focus left the list from inside its editor.
                    mFocusInEditor = false;
                    RunGuarded(OnLostFocus);
                }
                // The end waits for the event that took the focus; by then that event may have
                // opened another cell (a click on it), which this editor's end leaves open.
                QPointer<QLineEdit> leaving(mEditor.mEdit);
                QMetaObject::invokeMethod(this, [this, leaving] {
                    if (leaving && mEditor.mEdit == leaving)
                        EndEdit();
                }, Qt::QueuedConnection);
            }
            return false;
        }
        return false;
    }
    if (watched == mList) {
        // Focus moving between the list and its own cell editor is no focus change of the list.
        if (event->type() == QEvent::FocusOut && mEditor.mEdit
            && QApplication::focusWidget() == mEditor.mEdit) {
            // Remembers that a FocusOut was held back from Control::eventFilter, so that the
            // FocusIn on the way back from the editor is held back too.
            mFocusInEditor = true;
            return false;
        }
        if (event->type() == QEvent::FocusIn && mFocusInEditor) {
            mFocusInEditor = false;
            return false;
        }
    }
    return Control::eventFilter(watched, event);
}

// ---- drops ----

void Listbox::AcceptFileDrop(const QString& type)
{
    // "*.TXT", ".txt" and "txt" are all stored as "txt", the form acceptsFiles compares with. A
    // lone "*" stays as it is and stands for any file.
    QString t = type.trimmed().toLower();
    if (t.startsWith(QLatin1String("*.")))
        t = t.mid(2);
    else if (t.startsWith(QLatin1Char('.')))
        t = t.mid(1);
    if (!t.isEmpty() && !mDropTypes.contains(t))
        mDropTypes << t;
    mList->setAcceptDrops(true);
}

bool Listbox::acceptsFiles(const QStringList& files) const
{
    if (files.isEmpty() || mDropTypes.isEmpty())
        return false;
    // One matching file is enough, and the handlers then get the whole item, including files of
    // other types. Only the last suffix counts: "a.tar.gz" is a "gz". A name without a suffix
    // matches "*" alone.
    for (const QString& f : files) {
        const QString ext = QFileInfo(f).suffix().toLower();
        if (mDropTypes.contains(QStringLiteral("*")) || mDropTypes.contains(ext))
            return true;
    }
    return false;
}

bool Listbox::dragOver(const QPoint& p, const DragItem& item, int action)
{
    bool refuse = false;
    if (OnDragOver)
        refuse = OnDragOver(p.x(), p.y(), item, action);
    return !refuse;
}

void Listbox::dragOut(int row)
{
    DragItem item;
    bool cancel = false;
    if (OnDragRow)
        cancel = OnDragRow(item, row);
    // The handler fills the item and can cancel by returning true. An item with neither files nor
    // text offers nothing to drop, so no drag starts.
    if (cancel || (item.Files.isEmpty() && item.Text.isEmpty()))
        return;
    auto* mime = new QMimeData;
    QList<QUrl> urls;
    for (const QString& f : std::as_const(item.Files))
        urls << QUrl::fromLocalFile(f);
    if (!urls.isEmpty())
        mime->setUrls(urls);
    if (!item.Text.isEmpty())
        mime->setText(item.Text);
    // Not while scripted: a test never waits on the platform's drag loop.
    if (DialogScript::Active()) {
        // Deleted by hand because no QDrag has taken it over yet; after setMimeData below, the
        // drag owns it.
        delete mime;
        return;
    }
    auto* drag = new QDrag(mList);
    drag->setMimeData(mime);
    // Runs until the user drops or cancels. Copy is the default action, and the answer is not
    // used: the rows stay in this list whichever action the target took.
    drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
}

void Listbox::dropFiles(const DragItem& item, int action)
{
    if (OnDropObject)
        OnDropObject(item, action);
}

// ---- painting ----

void Listbox::paintList(Graphics& g, QPainter& p)
{
    const int w = mList->width(), h = mList->height();
    p.fillRect(QRect(0, 0, w, h), HasBackColor() ? BackColor() : QColor(255, 255, 255));
    const int total = w - (mScrollBar->isVisible() ? mScrollBar->width() : 0);
    const QList<int> widths = layoutWidths(qMax(0, total));
    // The left edges are summed up once per painting. ColumnLeft would give the same values but
    // lays out all columns again on each call.
    QList<int> lefts;
    int x = 0;
    for (int c = 0; c < widths.size(); ++c) {
        lefts << x;
        x += widths[c];
    }
    const int rh = qMax(1, RowHeight());
    const int hh = HeaderHeight();
    QFont base = mList->font();
    p.setFont(base);
    if (hh > 0) {
        p.fillRect(QRect(0, 0, total, hh), kHeading);
        for (int c = 0; c < widths.size(); ++c) {
            if (widths[c] <= 0)
                continue;
            const QRect r(lefts[c], 0, widths[c], hh);
            p.setPen(QColor(0, 0, 0));
            p.drawText(r.adjusted(4, 0, -4, 0), Qt::AlignVCenter | Qt::AlignLeft,
                       c < mColumns.size() ? mColumns[c].heading : QString());
            p.setPen(kGridLine);
            p.drawLine(r.right(), 0, r.right(), hh - 1);
        }
        p.setPen(kGridLine);
        p.drawLine(0, hh - 1, total - 1, hh - 1);
    }
    // The selection keeps its active colour while a cell is edited, when the focus is in the field
    // and not in the list itself.
    const bool focused = mList->hasFocus() || (mEditor.mEdit && mEditor.mEdit->hasFocus());
    for (int r = mScroll; r < mRows.size(); ++r) {
        const int top = hh + (r - mScroll) * rh;
        // Stops at the first row that lies wholly below the widget, so a row cut by the lower edge
        // is still painted. The cost depends on the rows in view and not on the length of the
        // list.
        if (top >= h)
            break;
        const Row& row = mRows[r];
        for (int c = 0; c < widths.size(); ++c) {
            if (widths[c] <= 0)
                continue;
            const QRect cell(lefts[c], top, widths[c], rh);
            p.save();
            // The clip is set in widget coordinates, so it must come before the translation. After
            // both, the handlers draw with (0, 0) at the cell's corner and cannot paint over its
            // neighbours.
            p.setClipRect(cell);
            p.translate(cell.topLeft());
            // A handler that returns true has painted the background itself, so the selection
            // colour is not laid over it. The background comes before triangle, check box and
            // text, as each of these is drawn on top of the one before.
            bool ownBackground = false;
            {
                QPainterGraphics cg(&p, cell.width(), cell.height());
                if (OnCellBackgroundPaint)
                    RunGuarded([&] { ownBackground = OnCellBackgroundPaint(cg, r, c); });
            }
            if (!ownBackground && row.selected)
                p.fillRect(QRect(0, 0, cell.width(), cell.height()),
                           focused ? kSelection : QColor(212, 212, 212));
            int textLeft = 4;
            if (c == 0 && mHierarchical) {
                const int indent = kIndent * row.depth;
                if (row.folder) {
                    // The disclosure triangle: right when closed, down when open.
                    p.setPen(Qt::NoPen);
                    p.setBrush(row.selected && focused ? QColor(255, 255, 255) : QColor(90, 90, 90));
                    const int cx = indent + kIndent / 2, cy = rh / 2;
                    QPolygon tri;
                    if (row.expanded)
                        tri << QPoint(cx - 4, cy - 2) << QPoint(cx + 4, cy - 2) << QPoint(cx, cy + 3);
                    else
                        tri << QPoint(cx - 2, cy - 4) << QPoint(cx + 3, cy) << QPoint(cx - 2, cy + 4);
                    p.drawPolygon(tri);
                    p.setBrush(Qt::NoBrush);
                }
                textLeft += indent + kIndent;
            }
            // Null for a cell that was never written. Such a cell still gets its check box, drawn
            // as unchecked, its grid lines and its calls of the paint handlers.
            const CellData* cd = c < row.cells.size() ? &row.cells[c] : nullptr;
            const int type = EffectiveCellType(r, c);
            if (type == TypeCheckbox) {
                QStyleOptionButton opt;
                opt.rect = QRect(textLeft - 1, (rh - kCheckSize) / 2, kCheckSize, kCheckSize);
                const int st = cd ? cd->state : Unchecked;
                opt.state = QStyle::State_Enabled
                            | (st == Checked ? QStyle::State_On
                                             : st == Indeterminate ? QStyle::State_NoChange
                                                                   : QStyle::State_Off);
                mList->style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &opt, &p, mList);
                textLeft += kCheckSize + 4;
            }
            bool ownText = false;
            {
                QPainterGraphics cg(&p, cell.width(), cell.height());
                cg.ForeColor = row.selected && focused ? QColor(255, 255, 255) : TextColor();
                if (OnCellTextPaint)
                    RunGuarded([&] {
                        // The handler gets the place where the list would start the text and a
                        // base line that centres it: with a row height of 20 and an ascent of 12
                        // that is 16 - 1 = 15.
                        ownText = OnCellTextPaint(cg, r, c, textLeft,
                                                  (rh + cg.TextAscent()) / 2 - 1);
                    });
            }
            // The cell's own text is left out while its editor lies above it. The field is one
            // pixel smaller on each side and may be narrower than the cell, so old text could show
            // beside it.
            const bool editing = mEditor.mEdit && mEditor.mRow == r && mEditor.mColumn == c;
            if (!ownText && cd && !cd->text.isEmpty() && !editing) {
                QFont f = base;
                f.setBold(cd->bold || Bold());
                f.setItalic(cd->italic || Italic());
                p.setFont(f);
                p.setPen(row.selected && focused ? QColor(255, 255, 255) : TextColor());
                int align = cd->align ? cd->align : (c < mColumns.size() ? mColumns[c].align : 0);
                const Qt::Alignment qa = align == 2 ? Qt::AlignHCenter
                                       : align == 3 ? Qt::AlignRight : Qt::AlignLeft;
                const QRect tr(textLeft, 0, qMax(0, cell.width() - textLeft - 4), rh);
                // Too long a text ends in an ellipsis. The room is the same as in CellTextFits; a
                // change of the margins here has to be made there and in textWidth too.
                const QString shown = p.fontMetrics().elidedText(cd->text, Qt::ElideRight, tr.width());
                p.drawText(tr, int(qa | Qt::AlignVCenter), shown);
                p.setFont(base);
            }
            if (mGridV) {
                p.setPen(kGridLine);
                p.drawLine(cell.width() - 1, 0, cell.width() - 1, rh - 1);
            }
            if (mGridH) {
                p.setPen(kGridLine);
                p.drawLine(0, rh - 1, cell.width() - 1, rh - 1);
            }
            p.restore();
        }
    }
    if (mDragging && mDropIndex >= 0) {
        // The mark is drawn last, over the rows, and is centred on the border above row
        // mDropIndex. For the gap after the last row it stands at that row's lower edge.
        const int y = hh + (mDropIndex - mScroll) * rh;
        p.fillRect(QRect(0, y - 1, total, 2), kSelection);
    }
    Q_UNUSED(g);
}

// ---- properties ----

bool Listbox::SetClassProperty(const QString& n, const QVariant& v)
{
    // Takes the list's properties by name and leaves unknown ones to Control. Values go through
    // the same setters as in code, with the same effects: ListIndex throws for a row that does not
    // exist yet, so the rows must be set first. ListCount, SelCount and LastIndex are absent here,
    // as they can only be read.
    if (is(n, "ColumnCount")) SetColumnCount(v.toInt());
    else if (is(n, "ColumnWidths")) SetColumnWidths(v.toString());
    else if (is(n, "HasHeading")) SetHasHeading(v.toBool());
    else if (is(n, "InitialValue")) SetInitialValue(v.toString());
    else if (is(n, "SelectionType")) SetSelectionType(v.toInt());
    else if (is(n, "EnableDragReorder")) SetEnableDragReorder(v.toBool());
    else if (is(n, "EnableDrag")) EnableDrag = v.toBool();
    else if (is(n, "GridLinesHorizontal")) SetGridLinesHorizontal(v.toInt() != 0 || v.toBool());
    else if (is(n, "GridLinesVertical")) SetGridLinesVertical(v.toInt() != 0 || v.toBool());
    else if (is(n, "Hierarchical")) SetHierarchical(v.toBool());
    else if (is(n, "DefaultRowHeight")) SetDefaultRowHeight(v.toInt());
    else if (is(n, "RequiresSelection")) RequiresSelection = v.toBool();
    else if (is(n, "ColumnsResizable")) ColumnsResizable = v.toBool();
    else if (is(n, "AutoDeactivate")) AutoDeactivate = v.toBool();
    else if (is(n, "ScrollPosition")) SetScrollPosition(v.toInt());
    else if (is(n, "ListIndex")) SetListIndex(v.toInt());
    else if (is(n, "ScrollBarVertical")) mScrollBar->setEnabled(v.toBool());
    else if (is(n, "ScrollBarHorizontal") || is(n, "ScrollbarHorizontal")
             || is(n, "ScrollbarVertical") || is(n, "AutoHideScrollbars") || is(n, "HeadingIndex")
             || is(n, "ShowDropIndicator") || is(n, "UseFocusRing") || is(n, "DataField")
             || is(n, "DataSource") || is(n, "Border") || is(n, "_ScrollWidth")
             || is(n, "_ScrollOffset")) {
        // Looks of the platform's list that this one does not draw; kept for reading back.
        mKept.insert(n.toLower(), v);
    }
    else return Control::SetClassProperty(n, v);
    return true;
}

bool Listbox::GetClassProperty(const QString& n, QVariant& o) const
{
    // Values kept by SetClassProperty are looked up after the list's own names, by their
    // lower-case form, so the case used in setting does not matter. One that was never set is left
    // to Control to answer.
    if (is(n, "ColumnCount")) o = mColumnCount;
    else if (is(n, "ColumnWidths")) o = mColumnWidths;
    else if (is(n, "HasHeading")) o = mHasHeading;
    else if (is(n, "InitialValue")) o = mInitialValue;
    else if (is(n, "SelectionType")) o = mSelectionType;
    else if (is(n, "EnableDragReorder")) o = mDragReorder;
    else if (is(n, "EnableDrag")) o = EnableDrag;
    else if (is(n, "GridLinesHorizontal")) o = mGridH;
    else if (is(n, "GridLinesVertical")) o = mGridV;
    else if (is(n, "Hierarchical")) o = mHierarchical;
    else if (is(n, "DefaultRowHeight")) o = mDefaultRowHeight;
    else if (is(n, "RequiresSelection")) o = RequiresSelection;
    else if (is(n, "ListCount")) o = ListCount();
    else if (is(n, "ListIndex")) o = ListIndex();
    else if (is(n, "SelCount")) o = SelCount();
    else if (is(n, "ScrollPosition")) o = mScroll;
    else if (is(n, "LastIndex")) o = mLastIndex;
    else if (mKept.contains(n.toLower())) o = mKept.value(n.toLower());
    else return Control::GetClassProperty(n, o);
    return true;
}

} // namespace fw
