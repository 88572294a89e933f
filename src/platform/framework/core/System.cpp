/*
 * Answers questions about time and modifier keys, and passes addresses, beeps and log lines on to
 * Qt or standard error. The clock, the replacement time source and the forced keys each live in a
 * function-local static, created on first use. Microseconds and the key queries look at the test
 * override first and fall back to the real clock or keyboard.
 */
#include "platform/framework/core/System.h"

#include <QApplication>
#include <QGuiApplication>
#include <optional>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QUrl>
#include <cstdio>

namespace fw {

namespace {
QElapsedTimer& clock()
{
    // Starts running at the first reading, so that reading is close to zero.
    static QElapsedTimer t = [] {
        QElapsedTimer e;
        e.start();
        return e;
    }();
    return t;
}
} // namespace

namespace {
std::function<double()>& microsecondsSource()
{
    static std::function<double()> source;
    return source;
}
} // namespace

double Microseconds()
{
    if (const auto& source = microsecondsSource())
        return source();
    return double(clock().nsecsElapsed()) / 1000.0;
}

void SetMicrosecondsSource(std::function<double()> source) { microsecondsSource() = std::move(source); }

namespace Keyboard {
namespace {
struct Forced {
    std::optional<bool> alt, shift, control;
};
Forced& forced()
{
    static Forced f;
    return f;
}
bool Modifier(const std::optional<bool>& set, Qt::KeyboardModifier m)
{
    // False differs from unset here: a key forced to false reads as up even while held, and an
    // unset one is asked of the system.
    if (set)
        return *set;
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return false;
    return QGuiApplication::queryKeyboardModifiers() & m;
}
} // namespace

bool AsyncAltKey() { return Modifier(forced().alt, Qt::AltModifier); }
bool AsyncShiftKey() { return Modifier(forced().shift, Qt::ShiftModifier); }
bool AsyncControlKey() { return Modifier(forced().control, Qt::ControlModifier); }
void SetAltKey(bool down) { forced().alt = down; }
void SetShiftKey(bool down) { forced().shift = down; }
void SetControlKey(bool down) { forced().control = down; }
void Reset() { forced() = Forced{}; }
} // namespace Keyboard
// Multiplying before dividing keeps the fraction: 50,000,000 ns gives 3 ticks. A source set for
// Microseconds does not change this count.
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
