#include "kits/TheBigUndo.h"

#include "framework_core/EventGuard.h"
#include "framework_core/ProgramChange.h"
#include "framework_ui/Control.h"
#include "framework_ui/Menu.h"
#include "framework_ui/Window.h"

#include <QApplication>
#include <QHash>
#include <QSet>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <deque>
#include <memory>

namespace fw {

namespace {

const char* kManualProperty = "fwUndosAreManual";

// A control's value seen by a check, or a change its owner recorded by hand.
struct Change {
    QPointer<Control> control;
    QVariant before;
    QVariant after;
    std::shared_ptr<TheBigUndo::ManualChange> manual;
};
using Step = QList<Change>;

struct State {
    QPointer<QTimer> timer;   // owned by the application object
    bool paused = false;
    bool restoring = false;
    // While a change is being recorded: its owner has made it already, so the step below it
    // no longer holds what it left there, yet it is not overwritten but followed.
    bool recording = false;
    std::deque<Step> undos;
    std::deque<Step> redos;
    QHash<const Control*, QVariant> seen;
    QHash<const Control*, QPointer<Control>> alive;
    MenuItem* undoItem = nullptr;
    MenuItem* redoItem = nullptr;
    // The key whose changes still join the last undo step (empty: none does).
    QString openKey;
    bool focusWatched = false;
    std::function<void()> pendingWriter;
    std::function<bool()> pending;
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

// Whether the change can still be put back at all.
bool canApply(const Change& ch)
{
    if (ch.manual)
        return !ch.manual->applies || ch.manual->applies();
    // A control of a window since closed (a dialog's field) has nothing left to put back.
    return !ch.control.isNull()
        && !(ch.control->OwnerWindow() && ch.control->OwnerWindow()->IsClosed());
}

// Whether the change at the top of its list can be undone (undo) or redone now: what it left
// there (or took away) is still there. Only the top is asked, as the steps above a step are
// what changed its values since, and they are undone (or redone) first.
bool canPutNow(const Change& ch, bool undo)
{
    if (!ch.manual || state().recording)
        return true;
    const std::function<bool()>& side = undo ? ch.manual->undoes : ch.manual->redoes;
    return !side || side();
}

// Drops the changes that can no longer be put back, and the steps left empty; then, from the
// top, the changes that something else has overwritten since.
void dropDead(std::deque<Step>& steps, bool undo)
{
    for (Step& step : steps)
        step.removeIf([](const Change& ch) { return !canApply(ch); });
    std::erase_if(steps, [](const Step& step) { return step.isEmpty(); });
    while (!steps.empty()) {
        steps.back().removeIf([undo](const Change& ch) { return !canPutNow(ch, undo); });
        if (!steps.back().isEmpty())
            break;
        steps.pop_back();
    }
}

void dropDeadSteps()
{
    State& s = state();
    const size_t undos = s.undos.size();
    dropDead(s.undos, true);
    dropDead(s.redos, false);
    if (s.undos.size() != undos)
        s.openKey.clear();
}

void pushUndo(Step step)
{
    State& s = state();
    s.undos.push_back(std::move(step));
    while (int(s.undos.size()) > qMax(0, TheBigUndo::MaximumUndos))
        s.undos.pop_front();
}

void updateMenuItems()
{
    State& s = state();
    dropDeadSteps();
    // AutoEnable follows the lists, so a menu refresh (which resets every item to its
    // AutoEnable state) shows the right state; RefreshMenu runs this again, as a step may
    // have ended since.
    if (s.undoItem) {
        bool held = false;
        if (s.pending && !s.restoring)
            RunGuarded([&] { held = s.pending(); });
        s.undoItem->AutoEnable = !s.undos.empty() || held;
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

// The end of a change the program made by itself: the check ran at its beginning, so what
// differs from the values seen then is the program's. A step that would put a value over one
// of those is dropped (Undo never writes over a change it did not record), and the controls'
// values are the new starting point.
void programChanged()
{
    State& s = state();
    if (s.restoring)
        return;
    // While paused no check took the values at the beginning: resuming takes them anew.
    if (s.paused)
        return;
    QSet<const Control*> overwritten;
    for (Control* c : trackedControls()) {
        auto it = s.seen.constFind(c);
        if (it != s.seen.constEnd() && s.alive.value(c) == c && *it != TheBigUndo::TrackedValue(c))
            overwritten.insert(c);
    }
    if (!overwritten.isEmpty()) {
        for (std::deque<Step>* list : {&s.undos, &s.redos}) {
            for (Step& step : *list)
                step.removeIf([&](const Change& ch) {
                    return !ch.manual && overwritten.contains(ch.control.data());
                });
            std::erase_if(*list, [](const Step& step) { return step.isEmpty(); });
        }
        s.openKey.clear();
    }
    rebaseline();
    updateMenuItems();
}

void applyStep(const Step& step, bool undo)
{
    State& s = state();
    s.restoring = true;
    // Later changes of a step are put back first when undoing.
    for (int i = 0; i < step.size(); ++i) {
        const Change& ch = step[undo ? step.size() - 1 - i : i];
        if (!ch.manual && !ch.control)
            continue;
        if (ch.manual) {
            const std::function<void()>& put = undo ? ch.manual->undo : ch.manual->redo;
            if (put)
                RunGuarded([&] { put(); });
            continue;
        }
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
    // What the program puts into a control on its own (a timer's action, a thread's finish, a
    // reply, a load) is no step: what the user changed before is a step of its own, and what
    // the program leaves is the new starting point.
    ProgramChange::SetListener([] { CheckNow(); }, [] { programChanged(); });
    rebaseline();
    if (menuBar)
        installMenu(menuBar);
}

void TheBigUndo::Stop()
{
    State& s = state();
    if (s.timer)
        s.timer->stop();
    ProgramChange::SetListener({}, {});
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
    // Inside the program's own change the controls hold none of the user's (see Init).
    if (s.paused || s.restoring || ProgramChange::Active())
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
    if (step.isEmpty()) {
        updateMenuItems();
        return;
    }
    pushUndo(step);
    s.redos.clear();
    s.openKey.clear();
    updateMenuItems();
}

void TheBigUndo::Record(ManualChange change)
{
    State& s = state();
    if (s.restoring)
        return;
    if (!s.focusWatched && qApp) {
        s.focusWatched = true;
        QObject::connect(qApp, &QApplication::focusChanged, qApp, [] { state().openKey.clear(); });
    }
    // What the controls show changed before this change was made is a step of its own.
    s.recording = true;
    if (!s.paused)
        CheckNow();
    s.recording = false;
    auto manual = std::make_shared<ManualChange>(std::move(change));
    Step* last = s.undos.empty() ? nullptr : &s.undos.back();
    if (!manual->key.isEmpty() && manual->key == s.openKey && last && !last->isEmpty()
        && last->back().manual && last->back().manual->key == manual->key) {
        // The same edit goes on: the step keeps its value before and takes the new one after.
        last->back().manual->redo = std::move(manual->redo);
        if (manual->applies)
            last->back().manual->applies = std::move(manual->applies);
        if (manual->undoes)
            last->back().manual->undoes = std::move(manual->undoes);
    } else {
        Change ch;
        ch.manual = manual;
        pushUndo(Step{ch});
        s.openKey = manual->key;
    }
    s.redos.clear();
    updateMenuItems();
}

void TheBigUndo::RefreshMenu()
{
    updateMenuItems();
}

void TheBigUndo::CloseStep()
{
    state().openKey.clear();
}

void TheBigUndo::DeleteUndos()
{
    State& s = state();
    s.undos.clear();
    s.redos.clear();
    s.openKey.clear();
    rebaseline();
    updateMenuItems();
}

bool TheBigUndo::CanUndo() { dropDeadSteps(); return !state().undos.empty(); }
bool TheBigUndo::CanRedo() { dropDeadSteps(); return !state().redos.empty(); }
int TheBigUndo::UndoCount() { dropDeadSteps(); return int(state().undos.size()); }
int TheBigUndo::RedoCount() { dropDeadSteps(); return int(state().redos.size()); }

// What an owner held back is written (a step of its own) before a step is put back.
static void writePending()
{
    State& s = state();
    if (s.pendingWriter && !s.restoring) {
        const std::function<void()> write = s.pendingWriter;
        RunGuarded(write);
    }
}

void TheBigUndo::SetPendingWriter(std::function<void()> write, std::function<bool()> pending)
{
    state().pendingWriter = std::move(write);
    state().pending = std::move(pending);
}

void TheBigUndo::Undo()
{
    State& s = state();
    writePending();
    // A change made since the last check is a step of its own first.
    CheckNow();
    s.openKey.clear();
    dropDeadSteps();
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
    // A change made since the undo (also one held back until now) ends the redo list.
    writePending();
    CheckNow();
    s.openKey.clear();
    dropDeadSteps();
    if (s.redos.empty())
        return;
    Step step = s.redos.back();
    s.redos.pop_back();
    applyStep(step, false);
    pushUndo(step);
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
