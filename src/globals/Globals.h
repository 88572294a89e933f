#pragma once
// The module of shared state: the current session, the main window, the locked rows and the
// changed mark. Extended by the shared-helpers code; everything here has its first value at start.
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
extern double currentVer;                    // 1.5

// Marks the document changed and appends "*" once to the main window's title.
void handleChanged();
// Clears the changed mark and the trailing "*".
void removeChanged();

} // namespace Globals
