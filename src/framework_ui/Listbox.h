#pragma once
// The framework's list: rows of text cells in columns, with headings, check-box and editable
// cells, tags, single or multiple selection, hierarchical folder rows, drag reordering and
// file drops. It is drawn by this class (not a Qt item view), so every cell's paint events,
// the row arithmetic and the order of events are the framework's.
//
// Events fire for the user's actions. Writes by code raise only what the framework raises
// for them: a change of the selection raises Change, opening or closing a folder row raises
// ExpandRow / CollapseRow, and replacing the text of the cell being edited (ActiveCell) raises
// CellTextChange; setting Cell or CellCheck raises nothing.
//
// Rows and columns are 0-based. A row or column out of range raises OutOfBoundsException.
#include "framework_ui/Control.h"
#include "framework_ui/EditTarget.h"

#include <QFont>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <functional>

class QLineEdit;
class QScrollBar;

namespace fw {

class Graphics;
struct DragItem;
class ListboxWidget;
class Listbox;

// The field that edits a cell while an edit is running (Listbox::ActiveCell). The standard
// editing commands act on it as on a text field (its contextual menu, the Edit menu, the
// keyboard's paste and cut): a paste puts the clipboard's first line in place of the
// selection in one go, and the list's CellTextChange judges it (CellKeyDown filters keys, not
// text); a cut presses Delete, which CellKeyDown may swallow.
class ListboxCellEditor : public EditTarget {
public:
    bool CanEdit(EditCommand c) const override;
    bool Edit(EditCommand c) override;
    QString Text() const;
    // Replacing the text raises CellTextChange when it differs, as typing does.
    void SetText(const QString& t);
    int SelStart() const;
    void SetSelStart(int v);
    int SelLength() const;
    void SetSelLength(int v);
    int Row() const { return mRow; }
    int Column() const { return mColumn; }
    QLineEdit* Edit() const { return mEdit; }

private:
    friend class Listbox;
    QLineEdit* mEdit = nullptr;
    int mRow = -1;
    int mColumn = -1;
};

class Listbox : public Control {
    Q_OBJECT
public:
    // Column and cell types.
    enum { TypeDefault = 0, TypeNormal = 1, TypeCheckbox = 2, TypeEditable = 3,
           TypeEditableTextArea = 4 };
    // Check-box cell states.
    enum { Unchecked = 0, Checked = 1, Indeterminate = 2 };
    // Sort directions.
    enum { SortNone = 0, SortAscending = 1, SortDescending = -1 };

    Listbox();
    ~Listbox() override;
    QString ClassName() const override { return QStringLiteral("Listbox"); }

    // ---- columns ----
    int ColumnCount() const { return mColumnCount; }
    void SetColumnCount(int n);
    // Widths as "0,5%,6%,,,7%": pixels, percent of the list's width, or empty for a share of
    // what is left; columns beyond the last entry share the rest too. "*" and "2*" are shares.
    QString ColumnWidths() const { return mColumnWidths; }
    void SetColumnWidths(const QString& w);
    int ColumnWidth(int column) const;        // the width in pixels as laid out now
    int ColumnLeft(int column) const;
    bool HasHeading() const { return mHasHeading; }
    void SetHasHeading(bool v);
    // Heading(-1) is every heading joined by tabs; setting it sets them all.
    QString Heading(int column) const;
    void SetHeading(int column, const QString& text);
    int ColumnType(int column) const;
    void SetColumnType(int column, int type);
    int ColumnAlignment(int column) const;
    void SetColumnAlignment(int column, int align);   // 0 default/left, 1 left, 2 centre, 3 right
    // A column that fits its text: while its width is a percentage or a share, it is never laid
    // out narrower than its widest cell text (its heading included); what it lacks is taken from
    // the columns that share the rest. A width in pixels (one the user dragged) is kept as it is.
    bool ColumnFitsText(int column) const;
    void SetColumnFitsText(int column, bool fits);
    int HeaderType(int column) const;
    void SetHeaderType(int column, int type);          // -1 = every column
    QVariant ColumnTag(int column) const;
    void SetColumnTag(int column, const QVariant& tag);

    // Rows separated by line ends, cells by tabs; with a heading the first line gives the
    // headings.
    QString InitialValue() const { return mInitialValue; }
    void SetInitialValue(const QString& v);

    // ---- rows ----
    // A row's cells from a tab-separated text (the first cell when it has no tab).
    void AddRow(const QString& text = {});
    void AddRow(const QStringList& cells);
    // A text of one cell as as many rows of the first column as it needs, so that each can be
    // read whole at the list's present width, the vertical scroll bar shown or not: broken at
    // blanks, and a word wider than the room after a "/" (a path) or wherever it must be. The
    // text's own leading blanks begin the first row, `indent` every later one.
    void AddWrappedRows(const QString& text, const QString& indent = {});
    // `count` empty rows where AddRow puts one, the scroll bar and the view set once.
    void AddRows(int count);
    void AddFolder(const QString& text);
    void InsertRow(int row, const QString& text, int indent = -1);
    void InsertFolder(int row, const QString& text, int indent = -1);
    void RemoveRow(int row);
    void DeleteAllRows();
    int ListCount() const { return int(mRows.size()); }
    // The row added or inserted last (-1 when none since the list was emptied).
    int LastIndex() const { return mLastIndex; }

    // Cell(row, -1) is the whole row joined by tabs.
    QString Cell(int row, int column) const;
    void SetCell(int row, int column, const QString& text);
    QString List(int row) const { return Cell(row, 0); }
    bool CellCheck(int row, int column) const;
    void SetCellCheck(int row, int column, bool v);
    int CellState(int row, int column) const;
    void SetCellState(int row, int column, int state);
    // The cell's own type; 0 means the column's.
    int CellType(int row, int column) const;
    void SetCellType(int row, int column, int type);
    int EffectiveCellType(int row, int column) const;
    QVariant CellTag(int row, int column) const;
    void SetCellTag(int row, int column, const QVariant& tag);
    bool CellBold(int row, int column) const;
    void SetCellBold(int row, int column, bool v);
    bool CellItalic(int row, int column) const;
    void SetCellItalic(int row, int column, bool v);
    QString CellHelpTag(int row, int column) const;
    void SetCellHelpTag(int row, int column, const QString& t);
    int CellAlignment(int row, int column) const;
    void SetCellAlignment(int row, int column, int align);
    QVariant RowTag(int row) const;
    void SetRowTag(int row, const QVariant& tag);

    // ---- hierarchy ----
    bool Hierarchical() const { return mHierarchical; }
    void SetHierarchical(bool v) { mHierarchical = v; Refresh(); }
    bool RowIsFolder(int row) const;
    void SetRowIsFolder(int row, bool v);
    int RowDepth(int row) const;
    bool Expanded(int row) const;
    // Opening raises ExpandRow, whose AddRow / AddFolder calls put child rows directly
    // below the folder; closing removes the rows below it and raises CollapseRow.
    void SetExpanded(int row, bool v);

    // ---- selection ----
    int SelectionType() const { return mSelectionType; }   // 0 single, 1 multiple
    void SetSelectionType(int v);
    // The first selected row, -1 for none. Setting it selects that row alone.
    int ListIndex() const;
    void SetListIndex(int row);
    bool Selected(int row) const;
    void SetSelected(int row, bool v);
    int SelCount() const;
    QList<int> SelectedRows() const;
    void SelectNone();
    // Called by a press handler (OnMouseDown) that gave the press's modifier keys a meaning
    // of their own: this press selects as a plain click does, not extending the selection.
    // The press ends the request, whatever its button.
    void TakePressAsPlainClick(bool plain = true) { mPlainPress = plain; }

    // ---- scrolling and hit tests ----
    int ScrollPosition() const { return mScroll; }
    void SetScrollPosition(int row);
    int ScrollPositionX() const { return 0; }
    void SetScrollPositionX(int) {}
    // The row or column under a point of the list (-1 when none; the heading is none).
    int RowFromXY(int x, int y) const;
    int ColumnFromXY(int x, int y) const;
    int DefaultRowHeight() const { return mDefaultRowHeight; }
    void SetDefaultRowHeight(int h);   // -1 = from the font
    int RowHeight() const;
    int HeaderHeight() const;
    int VisibleRowCount() const;
    QRect CellRect(int row, int column) const;   // in the list's coordinates
    // True when the cell's text is drawn whole at the list's present width (not cut short
    // with an ellipsis).
    bool CellTextFits(int row, int column) const;

    // ---- editing ----
    void EditCell(int row, int column);
    // The field of the cell being edited; null when no cell is being edited.
    ListboxCellEditor* ActiveCell();
    void EndEdit();

    // ---- sorting ----
    int SortedColumn() const { return mSortedColumn; }
    void SetSortedColumn(int c) { mSortedColumn = c; }
    int ColumnSortDirection(int column) const;
    void SetColumnSortDirection(int column, int dir);
    void Sort();

    // ---- behaviour switches ----
    bool EnableDrag = false;
    bool EnableDragReorder() const { return mDragReorder; }
    void SetEnableDragReorder(bool v) { mDragReorder = v; }
    bool GridLinesHorizontal() const { return mGridH; }
    void SetGridLinesHorizontal(bool v) { mGridH = v; Refresh(); }
    bool GridLinesVertical() const { return mGridV; }
    void SetGridLinesVertical(bool v) { mGridV = v; Refresh(); }
    bool RequiresSelection = false;
    // The user may drag a column's right border in the heading; ColumnWidths follows.
    bool ColumnsResizable = false;
    bool AutoDeactivate = true;
    // Accepts dropped files of a type: an extension ("orl", ".orl", "*.orl") or "*" for any.
    void AcceptFileDrop(const QString& type);

    // ---- events ----
    std::function<void(int row, int column)> OnCellTextChange;
    std::function<void(int row, int column)> OnCellAction;
    std::function<bool(int row, int column, int x, int y)> OnCellClick;
    std::function<bool(int row, int column, const QString& key)> OnCellKeyDown;
    std::function<void(int row, int column)> OnCellGotFocus;
    std::function<void(int row, int column)> OnCellLostFocus;
    // g covers the cell (0, 0, its width, its height). Return true to skip the list's own
    // background (and selection highlight) / its own text.
    std::function<bool(Graphics& g, int row, int column)> OnCellBackgroundPaint;
    std::function<bool(Graphics& g, int row, int column, int x, int y)> OnCellTextPaint;
    std::function<void()> OnChange;
    // newPosition: the index where the first moved row will stand. Return true to keep the
    // rows where they are.
    std::function<bool(int newPosition, int parentRow)> OnDragReorderRows;
    std::function<void(int row)> OnExpandRow;
    std::function<void(int row)> OnCollapseRow;
    // Return true when result (-1, 0, 1) is to be used.
    std::function<bool(int row1, int row2, int column, int& result)> OnCompareRows;
    // Return true to refuse sorting by a heading click.
    std::function<bool(int column)> OnSortColumn;
    std::function<bool(int column)> OnHeaderPressed;
    std::function<void(const DragItem& item, int action)> OnDropObject;
    // A drag of accepted files over the list; return true to refuse it.
    std::function<bool(int x, int y, const DragItem& item, int action)> OnDragOver;
    // With EnableDrag, rows dragged out of the list: fill the drag (its Files and Text) for
    // the row under the press; return true to cancel the drag.
    std::function<bool(DragItem& drag, int row)> OnDragRow;

    void Refresh() override;

protected:
    bool SetClassProperty(const QString& name, const QVariant& value) override;
    bool GetClassProperty(const QString& name, QVariant& out) const override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    EditTarget* EditTargetFor(QWidget* focused) override;

private:
    friend class ListboxWidget;
    struct CellData {
        QString text;
        int state = Unchecked;
        int type = TypeDefault;
        QVariant tag;
        bool bold = false, italic = false;
        int align = 0;
        QString helpTag;
    };
    struct Row {
        QList<CellData> cells;
        QVariant tag;
        bool folder = false;
        bool expanded = false;
        int depth = 0;
        bool selected = false;
    };
    struct Column {
        QString heading;
        int type = TypeDefault;
        int align = 0;
        int headerType = 0;
        int sortDirection = SortAscending;
        QVariant tag;
        bool fitsText = false;
    };

    void checkRow(int row) const;
    void checkColumn(int column) const;
    CellData& cellRef(int row, int column);
    const CellData* cellPtr(int row, int column) const;
    Column& columnRef(int column);
    void insertRowAt(int row, const QStringList& cells, bool folder, int depth, int count = 1);
    int addPosition(int& depth) const;
    void changed();                      // raises Change
    void selectOnly(int row, bool raise);
    void updateScrollBar();
    QList<int> layoutWidths(int total) const;
    int textWidth(int column) const;      // the room the column's widest text takes, as painted
    int measuredWidth(const QString& text, bool bold, bool italic) const;
    int subtreeEnd(int row) const;        // the index after the last descendant of row
    void sortRange(int begin, int end, int depth);
    int compareRows(int a, int b) const;
    void moveRows(const QList<int>& rows, int newPosition);
    void endEditInternal(bool raise);
    QStringList splitCells(const QString& text) const;

    // Mouse and keys from the widget.
    void pressAt(const QPoint& p, Qt::KeyboardModifiers mods, bool doubleClick);
    void dragTo(const QPoint& p);
    void releaseAt(const QPoint& p);
    bool keyPress(int qtKey, Qt::KeyboardModifiers mods);
    void paintList(Graphics& g, class QPainter& p);
    void dropFiles(const DragItem& item, int action);
    bool acceptsFiles(const QStringList& files) const;
    int dropIndexAt(int y) const;
    bool dragOver(const QPoint& p, const DragItem& item, int action);
    void dragOut(int row);

    ListboxWidget* mList = nullptr;
    QScrollBar* mScrollBar = nullptr;
    // The widths of the texts that the columns fitted to their text have shown, one table for each
    // of plain, bold, italic and bold italic, in mMeasuredFont. A fill sets the same few texts
    // again (numbers and times), so a fit looks each up rather than measuring every row's text at
    // every paint. Cleared when the font changes, a table when it grows past a few thousand texts.
    mutable QHash<QString, int> mMeasured[4];
    mutable QFont mMeasuredFont;
    QList<Row> mRows;
    QList<Column> mColumns;
    int mColumnCount = 1;
    QString mColumnWidths;
    bool mHasHeading = false;
    QString mInitialValue;
    bool mRowsFromInitialValue = false;
    int mLastIndex = -1;
    bool mHierarchical = false;
    int mSelectionType = 0;
    int mScroll = 0;
    int mDefaultRowHeight = -1;
    int mSortedColumn = -1;
    bool mDragReorder = false;
    bool mGridH = false, mGridV = false;
    QStringList mDropTypes;
    QVariantMap mKept;
    // Rows added during ExpandRow go below the folder being opened.
    int mExpandInsertAt = -1;
    int mExpandDepth = 0;
    // Editing.
    ListboxCellEditor mEditor;
    QString mEditStartText;
    bool mEnding = false;
    // Pressing and dragging.
    int mPressRow = -1;
    QPoint mPressPos;
    bool mDeferredSelect = false;
    bool mPlainPress = false;
    bool mDragging = false;
    bool mDraggingOut = false;
    bool mFocusInEditor = false;   // the list's focus went to its own cell editor
    int mDropIndex = -1;
    int mAnchorRow = -1;
    int mResizeColumn = -1;       // a column being resized from the heading
    int mResizeStartWidth = 0;
};

} // namespace fw
