/*
 * Maps the standard edit commands to their item names and captions, and turns edits into synthetic
 * key events. One table serves the lookups in both directions and the contextual menu, whose
 * chosen item goes back through the name lookup to the target's own Edit. TypeKeys and PressDelete
 * send events synchronously, so handlers run, and may delete the widget, between one event and the
 * next.
 */
#include "framework_ui/EditTarget.h"

#include "framework_ui/Menu.h"
#include "framework_core/System.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

namespace fw {

namespace {
struct EditItem { EditTarget::EditCommand command; const char* name; const char* caption; };
// Row order is menu order: SelectAll stays last so that the separator put before it sets it apart.
const EditItem kEditItems[] = {
    {EditTarget::EditCommand::Cut, "EditCut", "Cut"},
    {EditTarget::EditCommand::Copy, "EditCopy", "Copy"},
    {EditTarget::EditCommand::Paste, "EditPaste", "Paste"},
    {EditTarget::EditCommand::Clear, "EditClear", "Delete"},
    {EditTarget::EditCommand::SelectAll, "EditSelectAll", "Select All"},
};

// The Qt key of a typed character, as the keyboard reports it.
int KeyOfCharacter(QChar c)
{
    // Letters share the key of their capital: 'a' gives 0x41, which is Qt::Key_A. 'é' becomes
    // 0xC9, outside the range, so only the event's text carries it.
    const ushort u = c.toUpper().unicode();
    if (u >= 0x20 && u < 0x7f)
        return u;
    return Qt::Key_unknown;
}
} // namespace

// Ignores case; out is left untouched when the name is unknown.
bool EditTarget::EditCommandOf(const QString& itemName, EditCommand& out)
{
    for (const EditItem& e : kEditItems)
        if (itemName.compare(QLatin1String(e.name), Qt::CaseInsensitive) == 0) {
            out = e.command;
            return true;
        }
    return false;
}

QString EditTarget::ItemName(EditCommand c)
{
    for (const EditItem& e : kEditItems)
        if (e.command == c)
            return QString::fromLatin1(e.name);
    return {};
}

void EditTarget::PopUpEditMenu(QObject* guard, const QPoint& globalPos)
{
    MenuItem menu(QStringLiteral("ContextualMenu"));
    for (const EditItem& e : kEditItems) {
        if (e.command == EditCommand::SelectAll)
            menu.AppendSeparator();
        MenuItem* item = menu.Append(QString::fromLatin1(e.name), QString::fromLatin1(e.caption));
        item->Enabled = CanEdit(e.command);
    }
    // The guard may be deleted while the menu is open, so it is tested before Edit is called on
    // this object. A null guard means that no command runs.
    QPointer<QObject> alive(guard);
    MenuItem* chosen = menu.PopUp(globalPos.x(), globalPos.y());
    EditCommand c;
    if (chosen && alive && EditCommandOf(chosen->Name, c))
        Edit(c);
}

void TypeKeys(QWidget* target, const QString& text)
{
    QPointer<QWidget> self(target);
    Keyboard::TypingScope plain;
    for (qsizetype i = 0; i < text.size() && self; ++i) {
        QString typed(text.at(i));
        // A surrogate pair goes out as one key press, never as two halves.
        if (text.at(i).isHighSurrogate() && i + 1 < text.size())
            typed += text.at(++i);
        int key = KeyOfCharacter(typed.at(0));
        if (typed == QLatin1String("\n") || typed == QLatin1String("\r")) {
            // "a\r\nb" gives three presses: a, Return, b. A lone "\n" also becomes Return with the
            // text "\r".
            if (typed == QLatin1String("\n") && i > 0 && text.at(i - 1) == QLatin1Char('\r'))
                continue;   // CR LF is one line break
            key = Qt::Key_Return;
            typed = QStringLiteral("\r");
        } else if (typed == QLatin1String("\t")) {
            // The tab travels as text only, since QWidget takes Key_Tab as a focus move.
            key = Qt::Key_unknown;
        }
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, typed);
        QApplication::sendEvent(self, &press);
        if (!self)
            return;
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, typed);
        QApplication::sendEvent(self, &release);
    }
}

void PressDelete(QWidget* target)
{
    QPointer<QWidget> self(target);
    Keyboard::TypingScope plain;
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier, QString(QChar(127)));
    QApplication::sendEvent(self, &press);
    // The press may have deleted the widget, and then no release is sent.
    if (!self)
        return;
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Delete, Qt::NoModifier, QString(QChar(127)));
    QApplication::sendEvent(self, &release);
}

} // namespace fw
