#pragma once
// The file commands of the Globals module: opening session files, inserting a basic session
// file, the Mind Workstation and Audacity label exports, and the save prompt they share.
//
// Every flow that replaces the current session asks "Save Changes?" when the document has
// changed, unless its caller says it has asked already; it reads and checks the whole file
// before anything changes, and leaves the session, its name, path and the window as they were
// when the file cannot be used.
#include "framework_base/RegularFile.h"

#include <QByteArray>
#include <QString>

class Session;

namespace Globals {

// "Save Changes?" (Yes, No, Cancel) while the document has changed. Yes saves as File > Save
// does and goes on only when the file was written; No goes on; Cancel stops. Returns whether
// the caller may go on (true at once while nothing has changed).
bool AskSaveChanges();

// File > Save on the current session: CompileSess, Encode and the save. True when the basic
// session file was written.
bool SaveCurrent();
// File > Save As on the current session; true when the file was written.
bool SaveCurrentAs();

// Whether a flow that replaces the session still asks "Save Changes?" or its caller did.
enum class SaveQuestion { Ask, AlreadyAsked };

void Open(SaveQuestion ask = SaveQuestion::Ask);     // File > Open: a basic session file
void OpenORN(SaveQuestion ask = SaveQuestion::Ask);  // File > Open ORN: an internal session file
// The open commands of the menu, the navigation bar and the Home page: "Save Changes?" comes
// before the open dialog (Cancel, or a save that did not happen, ends it there), then the flow.
// Graph edit mode ends first, on the session it was entered for, so that the question and the
// save cover the node times moved on the graph. False when it ended at the question.
bool OpenAfterAsking(void (*open)(SaveQuestion));
void OpenByApp(const QString& path);      // a file given at launch or dropped; "" does nothing
void Import();                            // File > Insert Session
void ImportByApp(const QString& path, bool flag = true);   // a file dropped with Option held
void MWS_XML();                           // File > Export > Mind Workstation

// Reads a whole regular file of at most `cap` bytes (the framework's reader, shared with the
// card browser and the settings).
using fw::ReadRegularFile;

} // namespace Globals

namespace sessionfiles {

// Save and Save As of a session that report whether the basic session file was written.
bool Save(Session& s);
bool SaveAs(Session& s);

// The messages the flows share.
QString OpenErrorMessage();   // "An error has prevented the session from opening. ..."

} // namespace sessionfiles
