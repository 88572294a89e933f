/*
 * Provides clocks, the state of held keys, and hand-over of addresses and files to the desktop.
 * Microseconds and Ticks share one monotonic timer. Key questions are answered in a fixed order:
 * an open TypingScope rules out modifiers, then values forced by tests apply, then the real state.
 * That state comes from Qt for modifiers and from KeyWatch, an event filter on the application,
 * for arrow keys.
 */
#include "framework_core/System.h"

#include "framework_base/FolderItem.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHash>
#include <QKeyEvent>
#include <QPointer>
#include <QSet>
#include <optional>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QUrl>
#include <cstdio>

namespace fw {

namespace {
// The timer starts at the first call that needs it, so readings count from there.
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
    // Three states: an empty optional asks the system, while true and false both override it.
    std::optional<bool> alt, shift, control;
    QHash<int, bool> keys;
    std::function<Qt::KeyboardModifiers()> system;   // what the display says is held now
};
Forced& forced()
{
    static Forced f;
    return f;
}

int QtKeyOf(int keyCode)
{
    switch (keyCode) {
    case KeyLeft: return Qt::Key_Left;
    case KeyRight: return Qt::Key_Right;
    case KeyDown: return Qt::Key_Down;
    case KeyUp: return Qt::Key_Up;
    default: return 0;
    }
}

// Follows the arrow keys through the application's key events. An event filter on the
// application sees each key event before it is delivered, so a key's own handler finds it down.
class KeyWatch : public QObject {
public:
    QSet<int> down;
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress: {
            const int k = static_cast<QKeyEvent*>(event)->key();
            if (k == Qt::Key_Left || k == Qt::Key_Right || k == Qt::Key_Up || k == Qt::Key_Down)
                down.insert(k);
            break;
        }
        case QEvent::KeyRelease: {
            auto* ke = static_cast<QKeyEvent*>(event);
            // A held key repeats as pairs of release and press. Ignoring the repeated releases
            // keeps it down until the real one.
            if (!ke->isAutoRepeat())
                down.remove(ke->key());
            break;
        }
        // A key let go while another application is active sends no release here, so it would stay
        // down for good if the set were kept.
        case QEvent::ApplicationDeactivate:
            down.clear();
            break;
        default:
            break;
        }
        // The base class returns false, so watched events still reach their receivers.
        return QObject::eventFilter(watched, event);
    }
};

KeyWatch* watch()
{
    // The application owns the watcher and deletes it. The pointer then becomes null, and a later
    // application gets a fresh watcher.
    static QPointer<KeyWatch> w;
    if (!w) {
        QCoreApplication* app = QCoreApplication::instance();
        if (!app)
            return nullptr;
        w = new KeyWatch;
        w->setParent(app);
        app->installEventFilter(w);
    }
    return w;
}

int gTyping = 0;   // live TypingScopes (main thread only)

bool Modifier(const std::optional<bool>& set, Qt::KeyboardModifier m)
{
    if (gTyping > 0)
        return false;
    if (set)
        return *set;
    // Without a GUI application, or with none at all, there is no keyboard state and the key
    // counts as up.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return false;
    // The state as of the event being handled; asking the system now would miss a key
    // released while the event waited in the queue.
    return QGuiApplication::keyboardModifiers() & m;
}
} // namespace

bool AsyncAltKey() { return Modifier(forced().alt, Qt::AltModifier); }

bool AltKeyNow()
{
    if (gTyping > 0)
        return false;
    if (forced().alt)
        return *forced().alt;
    if (forced().system)
        return forced().system() & Qt::AltModifier;
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return false;
    return QGuiApplication::queryKeyboardModifiers() & Qt::AltModifier;
}

void SetSystemModifiers(std::function<Qt::KeyboardModifiers()> source) { forced().system = std::move(source); }
bool AsyncShiftKey() { return Modifier(forced().shift, Qt::ShiftModifier); }
bool AsyncControlKey() { return Modifier(forced().control, Qt::ControlModifier); }

// Forced keys are stored under the platform code, watched ones under Qt's: 123 is looked up as 123
// in the first and as Qt::Key_Left in the second. Other codes give false even when forced.
bool AsyncKeyDown(int keyCode)
{
    const int qtKey = QtKeyOf(keyCode);
    if (qtKey == 0)
        return false;
    const auto it = forced().keys.constFind(keyCode);
    if (it != forced().keys.constEnd())
        return it.value();
    // Asking also installs the watcher, which knows only the presses that come after that.
    const KeyWatch* w = watch();
    return w && w->down.contains(qtKey);
}

void SetAltKey(bool down) { forced().alt = down; }
void SetShiftKey(bool down) { forced().shift = down; }
void SetControlKey(bool down) { forced().control = down; }
void SetKeyDown(int keyCode, bool down) { forced().keys.insert(keyCode, down); }
// Drops all forced values and the modifier source at once; open TypingScopes and the watched arrow
// keys are untouched.
void Reset() { forced() = Forced{}; }
void WatchKeys() { watch(); }
TypingScope::TypingScope() { ++gTyping; }
TypingScope::~TypingScope() { --gTyping; }
} // namespace Keyboard
// Multiplying first keeps the fraction: 2.5 seconds gives 150, while dividing first would give
// 120. A source set for Microseconds has no effect here.
qint64 Ticks() { return clock().nsecsElapsed() * 60 / 1000000000; }

bool ShowURL(const QString& url)
{
    if (url.isEmpty())
        return false;
    // Text without a scheme, such as a bare host name, is completed to a full address.
    return QDesktopServices::openUrl(QUrl::fromUserInput(url));
}

bool Launch(const FolderItem& item, bool)
{
    if (!item.Exists())
        return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(item.NativePath()));
}

void Beep()
{
    // The beep belongs to QApplication, so a program without one stays silent.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        QApplication::beep();
}

void DebugLog(const QString& text) { std::fprintf(stderr, "%s\n", qPrintable(text)); }
QString EnvironmentVariable(const QString& name) { return qEnvironmentVariable(name.toLocal8Bit().constData()); }

} // namespace fw
