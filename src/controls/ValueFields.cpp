/*
 * Gives the value fields their named properties, keeps typing out of the display-only ones and
 * makes the canvas draw over its old picture. The property methods try their own names first and
 * pass the rest to fw::TextField, so one record can mix both sets. The constructors tie the
 * display-only fields' events to their Event_ methods through lambdas that capture this.
 */
#include "controls/ValueFields.h"

#include "kits/TheBigUndo.h"

#include <QLineEdit>
#include <QWidget>

namespace {

bool named(const QString& n, const char* key)
{
    // Letter case is ignored, so "VALTYPE" finds valType too.
    return n.compare(QLatin1String(key), Qt::CaseInsensitive) == 0;
}

} // namespace

// The form's property records carry the value-kind code and the changed flag by name.
bool ValueField::SetClassProperty(const QString& n, const QVariant& v)
{
    // A value that is no number gives 0, and the name still counts as handled.
    if (named(n, "valType")) { valType = v.toInt(); return true; }
    return fw::TextField::SetClassProperty(n, v);
}

bool ValueField::GetClassProperty(const QString& n, QVariant& out) const
{
    if (named(n, "valType")) { out = valType; return true; }
    return fw::TextField::GetClassProperty(n, out);
}

bool ValueFieldRead::SetClassProperty(const QString& n, const QVariant& v)
{
    if (named(n, "valType")) { valType = v.toInt(); return true; }
    return fw::TextField::SetClassProperty(n, v);
}

bool ValueFieldRead::GetClassProperty(const QString& n, QVariant& out) const
{
    if (named(n, "valType")) { out = valType; return true; }
    return fw::TextField::GetClassProperty(n, out);
}

bool TimeVal::TakeUserEdit()
{
    // The line edit counts its own edits as modifications; code's assignments reset the count.
    QLineEdit* edit = LineEdit();
    const bool edited = edit->isModified();
    // Clearing the flag makes the answer come once; left set, later calls would report the same
    // edit again until code assigned a text.
    edit->setModified(false);
    return edited;
}

bool TimeVal::SetClassProperty(const QString& n, const QVariant& v)
{
    if (named(n, "valType")) { valType = v.toInt(); return true; }
    if (named(n, "vChanged")) { vChanged = v.toBool(); return true; }
    return fw::TextField::SetClassProperty(n, v);
}

bool TimeVal::GetClassProperty(const QString& n, QVariant& out) const
{
    if (named(n, "valType")) { out = valType; return true; }
    if (named(n, "vChanged")) { out = vChanged; return true; }
    return fw::TextField::GetClassProperty(n, out);
}

bool TimeValRead::SetClassProperty(const QString& n, const QVariant& v)
{
    if (named(n, "valType")) { valType = v.toInt(); return true; }
    if (named(n, "vChanged")) { vChanged = v.toBool(); return true; }
    return fw::TextField::SetClassProperty(n, v);
}

bool TimeValRead::GetClassProperty(const QString& n, QVariant& out) const
{
    if (named(n, "valType")) { out = valType; return true; }
    if (named(n, "vChanged")) { out = vChanged; return true; }
    return fw::TextField::GetClassProperty(n, out);
}

ValueFieldRead::ValueFieldRead()
{
    OnOpen = [this] { Event_Open(); };
    SetTakesNoKeys(true);
    OnKeyDown = [this](const QString& key) { return Event_KeyDown(key); };
}

void ValueFieldRead::Event_Open()
{
    SetReadOnly(false);
    SetEnabled(true);
    // With manual undo the values the program writes do not become undo steps of this field.
    fw::TheBigUndo::SetUndosAreManual(this, true);
}

bool ValueFieldRead::Event_KeyDown(const QString&)
{
    // True for every key claims it, so the shown value stays as the program wrote it.
    return true;
}

TimeValRead::TimeValRead()
{
    SetTakesNoKeys(true);
    OnMouseDown = [this](int x, int y) { return Event_MouseDown(x, y); };
    OnKeyDown = [this](const QString& key) { return Event_KeyDown(key); };
}

bool TimeValRead::Event_MouseDown(int, int)
{
    // True claims the click, which keeps it from placing an insertion point.
    return true;
}

bool TimeValRead::Event_KeyDown(const QString&)
{
    return true;
}

WinCanvas::WinCanvas()
{
    EraseBackground = false;
    // Qt then keeps the old pixels under the canvas instead of painting the parent first.
    Widget()->setAttribute(Qt::WA_OpaquePaintEvent, true);
}

void WinCanvas::Refresh(bool)
{
    // The caller's flag is dropped, because erasing first would make the canvas flicker.
    fw::Canvas::Refresh(false);
}

void WinCanvas::Invalidate(bool)
{
    fw::Canvas::Refresh(false);
}
