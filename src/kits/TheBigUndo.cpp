#include "kits/TheBigUndo.h"

#include "framework_core/EventGuard.h"
#include "framework_ui/Control.h"
#include "framework_ui/Menu.h"
#include "framework_ui/Window.h"

#include <QApplication>
#include <QHash>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <deque>
#include <memory>

namespace fw {

namespace {

const char* kManualProperty = "fwUndosAreManual";

struct Change {
    QPointer<Control> control;
    QVariant before;
    QVariant after;
};
using Step = QList<Change>;

struct State {
    QPointer<QTimer> timer;   // owned by the application object
    bool paused = false;
    bool restoring = false;
    std::deque<Step> undos;
    std::deque<Step> redos;
    QHash<const Control*, QVariant> seen;
    QHash<const Control*, QPointer<Control>> alive;
    MenuItem* undoItem = nullptr;
    MenuItem* redoItem = nullptr;
};

State& state()
{
    static State s;
    return s;
}

QString propertyFor(const QString& cls)
{
    static const QHash<QString, QString> map = {
        {QStringLiteral("TextField"), QStringLiteral("Text")},
        {QStringLiteral("TextArea"), QStringLiteral("Text")},
        {QStringLiteral("ComboBox"), QStringLiteral("Text")},
        {QStringLiteral("CheckBox"), QStringLiteral("Value")},
        {QStringLiteral("RadioButton"), QStringLiteral("Value")},
        {QStringLiteral("BevelButton"), QStringLiteral("Value")},
        {QStringLiteral("Slider"), QStringLiteral("Value")},
        {QStringLiteral("ScrollBar"), QStringLiteral("Value")},
        {QStringLiteral("GraffitiSlider"), QStringLiteral("Value")},
        {QStringLiteral("PopupMenu"), QStringLiteral("ListIndex")},
    };
    return map.value(cls);
}

QList<Control*> trackedControls()
{
    QList<Control*> out;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* win = qobject_cast<Window*>(w);
        if (!win || win->IsClosed())
            continue;
        for (Control* c : win->Controls())
            if (TheBigUndo::IsTrackable(c) && !TheBigUndo::UndosAreManual(c))
                out << c;
    }
    return out;
}

void updateMenuItems()
{
    State& s = state();
    // AutoEnable follows the lists, so a menu refresh (which resets every item to its
    // AutoEnable state) shows the right state without an enabling handler.
    if (s.undoItem) {
        s.undoItem->AutoEnable = !s.undos.empty();
        s.undoItem->Enabled = s.undoItem->AutoEnable;
    }
    if (s.redoItem) {
        s.redoItem->AutoEnable = !s.redos.empty();
        s.redoItem->Enabled = s.redoItem->AutoEnable;
    }
}

// Takes every tracked control's value as the new starting point.
void rebaseline()
{
    State& s = state();
    s.seen.clear();
    s.alive.clear();
    for (Control* c : trackedControls()) {
        s.seen.insert(c, TheBigUndo::TrackedValue(c));
        s.alive.insert(c, c);
    }
}

void applyStep(const Step& step, bool undo)
{
    State& s = state();
    s.restoring = true;
    // Later changes of a step are put back first when undoing.
    for (int i = 0; i < step.size(); ++i) {
        const Change& ch = step[undo ? step.size() - 1 - i : i];
        if (!ch.control)
            continue;
        const QString prop = propertyFor(ch.control->ClassName());
        const QVariant v = undo ? ch.before : ch.after;
        RunGuarded([&] { ch.control->SetProperty(prop, v); });
    }
    s.restoring = false;
    rebaseline();   // the restored values (and what their events changed) are the new start
}

void installMenu(MenuItem* bar)
{
    State& s = state();
    if (!bar)
        return;
    MenuItem* edit = nullptr;
    for (int i = 0; i < bar->Count(); ++i)
        if (bar->Item(i) && bar->Item(i)->Text == QLatin1String("&Edit"))
            edit = bar->Item(i);
    if (!edit)
        return;
    for (int i = edit->Count() - 1; i >= 0; --i) {
        const QString t = edit->Item(i)->Text;
        if (t.contains(QLatin1String("Undo"), Qt::CaseInsensitive)
            || t.contains(QLatin1String("Redo"), Qt::CaseInsensitive))
            edit->Remove(i);
    }
    auto undo = std::make_unique<MenuItem>(QStringLiteral("UndoKitUndo"), QStringLiteral("Undo"),
                                           QStringLiteral("Ctrl+Z"));
    undo->OnAction = [] { TheBigUndo::Undo(); return true; };
    auto redo = std::make_unique<MenuItem>(QStringLiteral("UndoKitRedo"), QStringLiteral("Redo"),
                                           QStringLiteral("Ctrl+Shift+Z"));
    redo->OnAction = [] { TheBigUndo::Redo(); return true; };
    s.undoItem = edit->Insert(0, std::move(undo));
    s.redoItem = edit->Insert(1, std::move(redo));
    updateMenuItems();
}

} // namespace

int TheBigUndo::MaximumUndos = 16;

void TheBigUndo::Init(int periodMs, MenuItem* menuBar)
{
    State& s = state();
    if (!s.timer) {
        s.timer = new QTimer(QCoreApplication::instance());
        QObject::connect(s.timer.data(), &QTimer::timeout, [] { Guarded([] { CheckNow(); }); });
    }
    s.timer->start(qMax(1, periodMs));
    s.paused = false;
    rebaseline();
    if (menuBar)
        installMenu(menuBar);
}

void TheBigUndo::Stop()
{
    State& s = state();
    if (s.timer)
        s.timer->stop();
}

bool TheBigUndo::IsRunning()
{
    return state().timer && state().timer->isActive();
}

int TheBigUndo::Period()
{
    return state().timer ? state().timer->interval() : 0;
}

void TheBigUndo::SetUndosAreManual(Control* c, bool manual)
{
    if (!c)
        return;
    c->QObject::setProperty(kManualProperty, manual);
    State& s = state();
    if (manual) {
        s.seen.remove(c);
        s.alive.remove(c);
    }
}

bool TheBigUndo::UndosAreManual(const Control* c)
{
    return c && c->QObject::property(kManualProperty).toBool();
}

void TheBigUndo::PauseUndoChecking()
{
    state().paused = true;
}

void TheBigUndo::ResumeUndoChecking()
{
    State& s = state();
    if (!s.paused)
        return;
    s.paused = false;
    rebaseline();
}

bool TheBigUndo::IsPaused()
{
    return state().paused;
}

bool TheBigUndo::IsTrackable(const Control* c)
{
    return c && !propertyFor(c->ClassName()).isEmpty();
}

QVariant TheBigUndo::TrackedValue(const Control* c)
{
    if (!IsTrackable(c))
        return {};
    return c->Property(propertyFor(c->ClassName()));
}

void TheBigUndo::CheckNow()
{
    State& s = state();
    if (s.paused || s.restoring)
        return;
    Step step;
    QHash<const Control*, QVariant> now;
    QHash<const Control*, QPointer<Control>> alive;
    for (Control* c : trackedControls()) {
        const QVariant v = TrackedValue(c);
        now.insert(c, v);
        alive.insert(c, c);
        auto it = s.seen.constFind(c);
        // A control at an address seen before must be the same object still.
        if (it != s.seen.constEnd() && s.alive.value(c) == c && *it != v)
            step.append(Change{c, *it, v});
    }
    s.seen = now;
    s.alive = alive;
    if (step.isEmpty())
        return;
    s.undos.push_back(step);
    while (int(s.undos.size()) > qMax(0, MaximumUndos))
        s.undos.pop_front();
    s.redos.clear();
    updateMenuItems();
}

void TheBigUndo::DeleteUndos()
{
    State& s = state();
    s.undos.clear();
    s.redos.clear();
    rebaseline();
    updateMenuItems();
}

bool TheBigUndo::CanUndo() { return !state().undos.empty(); }
bool TheBigUndo::CanRedo() { return !state().redos.empty(); }
int TheBigUndo::UndoCount() { return int(state().undos.size()); }
int TheBigUndo::RedoCount() { return int(state().redos.size()); }

void TheBigUndo::Undo()
{
    State& s = state();
    // A change made since the last check is a step of its own first.
    CheckNow();
    if (s.undos.empty())
        return;
    Step step = s.undos.back();
    s.undos.pop_back();
    applyStep(step, true);
    s.redos.push_back(step);
    updateMenuItems();
}

void TheBigUndo::Redo()
{
    State& s = state();
    // A change made since the undo ends the redo list.
    CheckNow();
    if (s.redos.empty())
        return;
    Step step = s.redos.back();
    s.redos.pop_back();
    applyStep(step, false);
    s.undos.push_back(step);
    while (int(s.undos.size()) > qMax(0, MaximumUndos))
        s.undos.pop_front();
    updateMenuItems();
}

void TheBigUndo::ForgetMenu()
{
    state().undoItem = nullptr;
    state().redoItem = nullptr;
}

MenuItem* TheBigUndo::UndoItem() { return state().undoItem; }
MenuItem* TheBigUndo::RedoItem() { return state().redoItem; }

} // namespace fw
