#pragma once
// The undo kit: automatic undo and redo of control values in every open window.
//
// A check runs every period (Init's milliseconds) on the event loop. It reads the value of
// every tracked control of every window (text fields, text areas and combo boxes by their
// text; check boxes, radio buttons, bevel buttons, sliders, scroll bars and the kit slider by
// their value; pop-up menus by their row) and compares it with what it saw last time. The
// changes found in one check form one undo step; at most MaximumUndos steps are kept, the
// oldest dropped first. A control seen for the first time gives no step.
//
// Only what a user changes is a step. What the program puts into a control on its own (a
// clock's reading, a fade's ramp, a gauge, a field that a reply or a load fills) is made
// inside a fw::ProgramChange (every timer's action, a thread's finish, a process's or a
// socket's reply, and a load that says so): the check does not run inside one; what the user
// changed before it began becomes a step first, a change of a step that the program has since
// overwritten is dropped (Undo never writes over it), and what the controls hold when it ends
// is the new starting point.
//
// Undo puts the values of the last step back (the restored values are not recorded again)
// and makes the step available to Redo; a new step empties the redo list. A control with
// UndosAreManual on is not tracked. PauseUndoChecking / ResumeUndoChecking stop and restart
// the check (they do not nest: the last call wins); what changed while paused is taken as the
// new starting point, not as a step.
//
// The owner of a control with UndosAreManual on may record its changes by hand (Record), at
// the moment it makes them: a control that shows values of something else (a field that
// shows whichever item is current) knows what a change belongs to, where a check of values
// would see every change of what is shown as an edit. Such a step lives as long as what it
// changed: a step whose changes can no longer be put back is dropped.
//
// Init also puts the kit's Undo (Ctrl+Z) and Redo (Ctrl+Shift+Z) items at the top of the menu
// bar's "&Edit" menu, after removing the items whose caption holds "Undo" or "Redo"; the
// items are enabled only while there is something to undo or redo.
#include <QList>
#include <QString>
#include <QVariant>
#include <functional>

namespace fw {

class Control;
class MenuItem;

class TheBigUndo {
public:
    static int MaximumUndos;          // 16 unless set

    // Starts the periodic check; with a menu bar, installs the Edit menu items.
    static void Init(int periodMs, MenuItem* menuBar = nullptr);
    static void Stop();
    static bool IsRunning();
    static int Period();

    static void SetUndosAreManual(Control* c, bool manual);
    static bool UndosAreManual(const Control* c);

    static void PauseUndoChecking();
    static void ResumeUndoChecking();
    static bool IsPaused();

    // A change recorded by hand. undo puts the value before the change back, redo the value
    // after it; applies (when set) tells whether they still can (false drops the change).
    // undoes and redoes (when set) tell the same for one direction: whether what the change
    // put there is still there to be undone, and whether what it took away is still there to
    // be redone; a change that something else has since overwritten is dropped from the list
    // it waits in, so Undo and Redo never write over a change they did not record.
    // key names what changed: while the focus stays where it was, a change of the same
    // non-empty key joins the last step (typing into a field is one step); a focus change,
    // any other step, Undo, Redo or CloseStep ends that step. A joined change keeps the
    // step's undo and redoes and takes the new redo and undoes.
    struct ManualChange {
        QString key;
        std::function<void()> undo;
        std::function<void()> redo;
        std::function<bool()> applies;
        std::function<bool()> undoes;
        std::function<bool()> redoes;
    };
    // Adds the change as a step (or to the last one, as above) and empties the redo list;
    // nothing is recorded while a step is being put back.
    static void Record(ManualChange change);
    // The next change recorded starts a step of its own.
    static void CloseStep();
    // Drops the steps that can no longer be put back and sets the items' state: a window's
    // menu enabling calls it, as a step can end without the kit (what it changed went away).
    // The periodic check does it too.
    static void RefreshMenu();

    // What an owner holds back and writes only when it is needed (node times dragged on a
    // chart) is written, and so recorded, before Undo and Redo take their step: the user's
    // last change is the first one undone. pending tells whether anything is held back (Undo
    // is offered then). One writer; empty functions remove it.
    static void SetPendingWriter(std::function<void()> write, std::function<bool()> pending);

    // Runs one check now (the timer does this every period).
    static void CheckNow();
    // Forgets every step and takes the current values as the starting point.
    static void DeleteUndos();

    static bool CanUndo();
    static bool CanRedo();
    static int UndoCount();
    static int RedoCount();
    static void Undo();
    static void Redo();

    // The kit's Edit menu items (null before Init with a menu bar).
    static MenuItem* UndoItem();
    static MenuItem* RedoItem();
    // Drops the kit's hold on the menu items (before their menu bar goes away).
    static void ForgetMenu();

    // The value the kit tracks for a control, and whether it tracks that kind at all.
    static bool IsTrackable(const Control* c);
    static QVariant TrackedValue(const Control* c);
};

} // namespace fw
