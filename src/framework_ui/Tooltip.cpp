/*
 * Keeps the current text and position in one function-local record and passes them on to QToolTip
 * only when the application object is a QGuiApplication, so the text and position can be read back
 * without a GUI too.
 */
#include "framework_ui/Tooltip.h"

#include <QGuiApplication>
#include <QToolTip>

namespace fw {

namespace {
struct Shown {
    QString text;
    QPoint pos;
};
Shown& shown()
{
    static Shown s;
    return s;
}
bool HasGui() { return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr; }
} // namespace

void Tooltip::Show(const QString& text, const QPoint& screenPos)
{
    if (text.isEmpty()) {
        Hide();
        return;
    }
    shown() = {text, screenPos};
    if (HasGui())
        QToolTip::showText(screenPos, text);
}

void Tooltip::Hide()
{
    shown() = {};
    if (HasGui())
        QToolTip::hideText();
}

QString Tooltip::Text() { return shown().text; }
QPoint Tooltip::Position() { return shown().pos; }

} // namespace fw
