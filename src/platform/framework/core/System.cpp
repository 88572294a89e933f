#include "platform/framework/core/System.h"

#include <QApplication>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QUrl>
#include <cstdio>

namespace fw {

namespace {
QElapsedTimer& clock()
{
    static QElapsedTimer t = [] {
        QElapsedTimer e;
        e.start();
        return e;
    }();
    return t;
}
} // namespace

double Microseconds() { return double(clock().nsecsElapsed()) / 1000.0; }
qint64 Ticks() { return clock().nsecsElapsed() * 60 / 1000000000; }

bool ShowURL(const QString& url)
{
    if (url.isEmpty())
        return false;
    return QDesktopServices::openUrl(QUrl::fromUserInput(url));
}

void Beep()
{
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        QApplication::beep();
}

void DebugLog(const QString& text) { std::fprintf(stderr, "%s\n", qPrintable(text)); }
QString EnvironmentVariable(const QString& name) { return qEnvironmentVariable(name.toLocal8Bit().constData()); }

} // namespace fw
