#pragma once
// The part of the shared state that the model itself reads and writes: the current session,
// the main window's face, the locked grid rows and the changed mark. The rest of the shared
// module (globals/Globals.h) includes this and adds the state of the other windows.
#include <QList>
#include <QString>
#include <memory>

class Session;
class SessionWindowView;

namespace Globals {

extern std::shared_ptr<Session> sess;        // the current session
extern SessionWindowView* wnd;               // the main window, nullptr until it exists
extern bool Changed;                         // the document has unsaved changes
extern QList<int> lstParamsChkd;             // sorted 0-based indexes of locked grid rows

// ---- the changed mark ----
// Marks the document changed and appends "*" once to the main window's title.
void handleChanged();
// Clears the changed mark and the trailing "*".
void removeChanged();

// Reads the grid's lock boxes into lstParamsChkd; with no main window there are no locks.
void StoreCheckedRows(int a = -1, int b = -1);

// Shows a message the user can only acknowledge (why an operation was refused): through the
// main window when there is one, else through noWindowRefusal.
void Refuse(const QString& message);
// Where Refuse sends a message while there is no main window (before it is made, after it is
// gone, in a program without one). The program installs the dialog layer's message box here
// at start; until then a scripted dialog records it, else it goes to the error output.
extern void (*noWindowRefusal)(const QString& message);

// "5",2 -> "05"; texts of 2+ chars unchanged (the time fields' two-digit parts).
QString Pad(const QString& text, int width);

} // namespace Globals
