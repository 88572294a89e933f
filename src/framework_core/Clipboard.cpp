#include "framework_core/Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace fw {

namespace {
// Without a GUI application (console tools) the clipboard is kept in the process.
QString& fallback()
{
    static QString s;
    return s;
}
QClipboard* board() { return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::clipboard() : nullptr; }
} // namespace

QString Clipboard::Text()
{
    QClipboard* c = board();
    return c ? c->text() : fallback();
}

void Clipboard::SetText(const QString& text)
{
    if (QClipboard* c = board())
        c->setText(text);
    else
        fallback() = text;
}

bool Clipboard::TextAvailable() { return !Text().isEmpty(); }

} // namespace fw
