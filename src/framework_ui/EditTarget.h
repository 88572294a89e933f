#pragma once
// What the standard editing commands act on: the Edit menu's EditCut, EditCopy, EditPaste,
// EditClear and EditSelectAll, and the same five in the standard contextual menu. A text
// control is one; so is the field that edits a list's cell. Each takes the road typing takes:
// a paste types its text a key at a time, and cut and delete press the Delete key on the
// selection, so the key handlers (filters, key-release stores) see every edit.
#include <QPoint>
#include <QString>

class QObject;
class QWidget;

namespace fw {

class EditTarget {
public:
    enum class EditCommand { Cut, Copy, Paste, Clear, SelectAll };
    // The command of a standard Edit menu item name ("EditCut" ...); false for any other name.
    static bool EditCommandOf(const QString& itemName, EditCommand& out);
    static QString ItemName(EditCommand c);

    // Whether the command can act now (a selection to cut, text on the clipboard to paste...).
    virtual bool CanEdit(EditCommand c) const = 0;
    // Carries the command out; false when it cannot act.
    virtual bool Edit(EditCommand c) = 0;

    // Pops up the standard contextual menu (Cut, Copy, Paste, Delete and Select All) at the
    // point, each item enabled as CanEdit says, and carries out the chosen command unless the
    // guard has gone meanwhile.
    void PopUpEditMenu(QObject* guard, const QPoint& globalPos);

protected:
    ~EditTarget() = default;
};

// Types the text into the widget as the keyboard does, one key press and release for each
// character (a line break as Return), with no modifier key counted as held. Stops when the
// widget goes.
void TypeKeys(QWidget* target, const QString& text);

// Presses and releases the Delete key on the widget, as cut and delete do.
void PressDelete(QWidget* target);

} // namespace fw
