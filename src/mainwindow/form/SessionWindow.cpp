/*
 * Builds the main window from form tables and lets other code reach its controls by name.
 * Construction applies the frame's record and then runs the form steps in order; HandlerTable maps
 * each "control_event" name to the member function that serves it, first from the macro list and
 * then from the shared tables. The property, list, focus and repaint methods turn a name and an
 * index into a control and throw NilObjectException when the lookup fails. The grid and menu
 * methods instead do nothing, or return false or zero, when their target is absent.
 */
#include "mainwindow/form/SessionWindow.h"
#include "plugins/AudioOut.h"

#include <QApplication>
#include <QWidget>

#include "shell/MenuBar.h"
#include "globals/Globals.h"
#include "mainwindow/form/FormBuilder.h"
#include "mainwindow/form/HandlerTables.h"
#include "mainwindow/form/HoverTexts.h"
#include "framework_core/Dialogs.h"
#include "framework_ui/Listbox.h"

namespace {

// Decodes the literal as UTF-8, so the record holds a QString and not a bare character pointer.
QVariant WindowRecordValue(const char* v) { return QString::fromUtf8(v); }

} // namespace

// mLifecycleHooks is a member with an initializer, so it is constructed before this body runs: the
// window's own events and menu commands are already bound when the first control is created.
SessionWindow::SessionWindow()
{
    Layout();
    CreateControls();
    EndConstruction();
}

SessionWindow::~SessionWindow()
{
    // The window's threads end while the window is still whole: their bodies and end hooks
    // are the window's own handlers.
    for (const auto& t : mThreads) {
        // Cleared before Kill, so the end hook is already gone while the thread is being ended.
        t->Finished = nullptr;
        t->Kill();
        t->Action = nullptr;   // a start still pending runs nothing
    }
    if (c) {
        c->Stop();
        c->Close();
    }
    // A field that still has the focus loses it now, while its handlers' window is whole.
    if (QWidget* f = QApplication::focusWidget())
        f->clearFocus();
}

void SessionWindow::Layout()
{
    // The window shows the application's one menu bar.
    SetMenuBar(MenuBar1::Instance());
    const fw::PropertyRecord rec = {
        {"Placement", 0},
        {"Width", 1024}, {"Height", 667},
        {"MinWidth", 1024}, {"MinHeight", 667},
        {"MaxWidth", 1920}, {"MaxHeight", 1248},
        {"Frame", 0},
        {"Composite", true},
        {"HasBackColor", true}, {"BackColor", WindowRecordValue("#F0F5F7")},
        {"Title", WindowRecordValue("Orvane Basic Session Editor - New Session")},
        {"Visible", true},
        {"FullScreen", false},
        {"MenuBarVisible", true},
        {"CloseButton", true},
        {"Resizeable", false},
        {"LiveResize", false},
        {"MaximizeButton", false},
        {"MinimizeButton", true},
        {"FullScreenButton", false},
        {"MacProcID", 0},
    };
    // ApplyRecord returns the keys it did not take. They are collected under the window's name, so
    // a key Foo would be listed as "SessionWindow.Foo" by UnknownProperties.
    for (const QString& key : ApplyRecord(rec))
        mUnknownProps.append(QStringLiteral("SessionWindow.") + key);
}

void SessionWindow::CreateControls()
{
    _CreateControls0(); _CreateControls1(); _CreateControls2(); _CreateControls3();
    _CreateControls4(); _CreateControls5(); _CreateControls6(); _CreateControls7();
    _CreateControls8(); _CreateControls9(); _CreateControls10(); _CreateControls11();
}

// FormBuilder is a friend of this class, which gives its steps access to the private timer and
// thread hashes and the lists of what could not be attached or read.
void SessionWindow::BuildStep(int step) { FormBuilder::BuildStep(*this, step); }
void SessionWindow::_CreateControls0() { BuildStep(0); }
void SessionWindow::_CreateControls1() { BuildStep(1); }
void SessionWindow::_CreateControls2() { BuildStep(2); }
void SessionWindow::_CreateControls3() { BuildStep(3); }
void SessionWindow::_CreateControls4() { BuildStep(4); }
void SessionWindow::_CreateControls5() { BuildStep(5); }
void SessionWindow::_CreateControls6() { BuildStep(6); }
void SessionWindow::_CreateControls7() { BuildStep(7); }
void SessionWindow::_CreateControls8() { BuildStep(8); }
void SessionWindow::_CreateControls9() { BuildStep(9); }
void SessionWindow::_CreateControls10() { BuildStep(10); }
void SessionWindow::_CreateControls11() { BuildStep(11); }

// The table is built on the first call and shared by all later ones. Its keys are case-sensitive,
// unlike the timer and thread names, which are looked up in lower case.
const QHash<QString, SessionWindow::Handler>& SessionWindow::HandlerTable()
{
    static const QHash<QString, Handler> table = [] {
        QHash<QString, Handler> t;
// The entry (txtCurSeg, KeyUp) yields the key "txtCurSeg_KeyUp" and a pointer to the member of
// that name. These members are virtual, so a call through the pointer reaches a derived class's
// override.
#define SW_TABLE_ENTRY(c, e) t.insert(QStringLiteral(#c "_" #e), &SessionWindow::c##_##e);
        // The controls' own handlers go in before any table row, because add compares each row
        // with what is already there.
        SW_HANDLERS(SW_TABLE_ENTRY)
#undef SW_TABLE_ENTRY
        // The events one handler serves for every control of its table.
        // A pair has one handler: its own or its table's, never both.
        auto add = [&t](const char* control, const char* event, Handler h) {
            const QString name = QString::fromLatin1(control) + u'_' + QLatin1String(event);
            const auto it = t.constFind(name);
            // A repeated name passes when the handler is the same: rows for members 0 and 1 of one
            // control array both give the same name, and the handler tells the members apart by
            // index.
            Q_ASSERT_X(it == t.constEnd() || it.value() == h, "SessionWindow::HandlerTable",
                       "a table row names a pair that has a handler of its own");
            // QHash::insert replaces an existing value, so where assertions are compiled out a
            // clashing row would take over the pair.
            t.insert(name, h);
        };
        for (const hover::Row& r : hover::Rows()) {
            add(r.control, "MouseEnter", &SessionWindow::Hover_MouseEnter);
            if (r.exit != hover::Exit::Unbound)
                add(r.control, "MouseExit", &SessionWindow::Hover_MouseExit);
        }
        for (const auto& r : handlers::PitchMultiples())
            add(r.control, "Action", &SessionWindow::PitchMultiple_Action);
        for (const auto& r : handlers::LengthArrows()) {
            add(r.control, "Up", &SessionWindow::LengthArrow_Up);
            add(r.control, "Down", &SessionWindow::LengthArrow_Down);
        }
        for (const auto& r : handlers::WizardFields()) {
            add(r.control, "KeyDown", &SessionWindow::WizardField_KeyDown);
            if (r.keyUp)
                add(r.control, "KeyUp", &SessionWindow::WizardField_KeyUp);
        }
        for (const auto& r : handlers::OpenTexts())
            add(r.control, "Open", &SessionWindow::OpenText_Open);
        // A control listed here must not also be in OpenTexts, since both would claim its Open
        // event with different handlers.
        for (const char* control : handlers::ManualUndoOnOpen())
            add(control, "Open", &SessionWindow::ManualUndo_Open);
        // These rows carry their own event name, where the loops above fix it.
        for (const auto& r : handlers::IdleEvents())
            add(r.control, r.event, &SessionWindow::Idle);
        return t;
    }();
    return table;
}

// ---- SessionWindowView ----

void SessionWindow::SetControlProperty(const QString& control, int index, const QString& property,
                                       const QVariant& value)
{
    // Any negative index means "not an array member", so the default of -1 becomes NoIndex. The
    // local c hides the window's member of the same name.
    fw::Control* c = FindControl(control, index < 0 ? fw::NoIndex : index);
    if (!c) {
        // The window's timers are reached by name too (View > Graph starts tmrDUT).
        if (fw::Timer* t = TimerByName(control)) {
            // A timer takes only Mode, Period and Enabled, spelled exactly so. Any other property
            // falls through to the exception below, even though the timer exists.
            if (property == QLatin1String("Mode"))
                return t->SetMode(value.toInt());
            if (property == QLatin1String("Period"))
                return t->SetPeriod(value.toInt());
            if (property == QLatin1String("Enabled"))
                return t->SetEnabled(value.toBool());
        }
        throw fw::NilObjectException(QStringLiteral("The main window has no control %1").arg(control));
    }
    c->SetProperty(property, value);
}

QVariant SessionWindow::ControlProperty(const QString& control, int index, const QString& property) const
{
    // Controls are tried before timers here as well, so a control would win over a timer of the
    // same name.
    fw::Control* c = FindControl(control, index < 0 ? fw::NoIndex : index);
    if (!c) {
        if (fw::Timer* t = TimerByName(control)) {
            if (property == QLatin1String("Mode"))
                return t->Mode();
            if (property == QLatin1String("Period"))
                return t->Period();
            if (property == QLatin1String("Enabled"))
                return t->Enabled();
        }
        throw fw::NilObjectException(QStringLiteral("The main window has no control %1").arg(control));
    }
    return c->Property(property);
}

void SessionWindow::SetListRows(const QString& listbox, const QStringList& rows)
{
    // The cast also gives null for a control that exists but is no Listbox, so both cases end in
    // the exception.
    auto* list = dynamic_cast<fw::Listbox*>(FindControl(listbox, fw::NoIndex));
    if (!list)
        throw fw::NilObjectException(QStringLiteral("The main window has no list %1").arg(listbox));
    // The old rows go first, so the list ends up with exactly the given rows, and an empty
    // argument leaves it empty.
    list->DeleteAllRows();
    for (const QString& r : rows)
        list->AddRow(r);
}

namespace {
// Never returns null, so callers can use the result at once. Timers are not looked up here: naming
// one throws.
fw::Control* NamedControl(const SessionWindow& w, const QString& control, int index)
{
    fw::Control* c = w.FindControl(control, index < 0 ? fw::NoIndex : index);
    if (!c)
        throw fw::NilObjectException(QStringLiteral("The main window has no control %1").arg(control));
    return c;
}
} // namespace

void SessionWindow::RefreshControl(const QString& control, int index)
{
    NamedControl(*this, control, index)->Refresh();
}

void SessionWindow::SetFocusTo(const QString& control, int index)
{
    NamedControl(*this, control, index)->SetFocus();
}

void SessionWindow::Refuse(const QString& message) { fw::MsgBox(message); }

bool SessionWindow::HasControl(const QString& control, int index) const
{
    // False for a timer's name, although SetControlProperty and ControlProperty accept it.
    return FindControl(control, index < 0 ? fw::NoIndex : index) != nullptr;
}

// The grid fill and the Graph page live in mainwindow/grid and mainwindow/graph.
void SessionWindow::CalcFreqInfo() { Globals::CalcFreqInfo(); }

// Row state of the segment grid, read and written on its list box. Rows outside the list
// read as unselected and unchecked and are never written.
namespace {
// Returns the grid only for a row it holds: with 3 rows, 0 to 2 pass, while -1 and 3 give null.
// Callers therefore need just the one null test before they use the row.
fw::Listbox* GridList(const SessionWindow& w, int row)
{
    fw::Listbox* grid = w.lstParams();
    return grid && row >= 0 && row < grid->ListCount() ? grid : nullptr;
}
} // namespace

int SessionWindow::GridRowCount() const
{
    fw::Listbox* grid = lstParams();
    return grid ? grid->ListCount() : 0;
}
bool SessionWindow::GridCellCheck(int row, int column) const
{
    fw::Listbox* grid = GridList(*this, row);
    // The column is checked before CellCheck is reached: with 5 columns, column 5 reads as
    // unchecked.
    return grid && column >= 0 && column < grid->ColumnCount() && grid->CellCheck(row, column);
}
void SessionWindow::SetGridCellCheck(int row, int column, bool checked)
{
    if (fw::Listbox* grid = GridList(*this, row))
        if (column >= 0 && column < grid->ColumnCount())
            grid->SetCellCheck(row, column, checked);
}
bool SessionWindow::GridRowSelected(int row) const
{
    fw::Listbox* grid = GridList(*this, row);
    return grid && grid->Selected(row);
}
void SessionWindow::SetGridRowSelected(int row, bool selected)
{
    if (fw::Listbox* grid = GridList(*this, row))
        grid->SetSelected(row, selected);
}
void SessionWindow::GridInvalidateAll()
{
    if (fw::Control* grid = lstParams())
        grid->Refresh();
}

void SessionWindow::SetMenuItemEnabled(const QString& item, bool enabled)
{
    // A missing menu bar or an unknown item is passed over silently, where an unknown control name
    // would throw.
    if (fw::MenuItem* bar = MenuBar())
        if (fw::MenuItem* it = bar->Find(item))
            it->Enabled = enabled;
}

// Returns a plain pointer from new, with no owner set here.
SessionWindow* CreateSessionWindow() { return new SessionWindow; }
