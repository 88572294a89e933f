#pragma once
// The application object: start-up, the document events, the question whether the program
// may quit, the quit itself, exceptions that nothing else handled, and the fifteen menu
// commands that belong to no particular window.
#include "framework_core/EventGuard.h"

#include <QObject>

class QEvent;
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace fw {
class MenuItem;
class Window;
}

class App : public QObject {
public:
    // The one application object.
    static App& Instance();

    // ---- start-up, in this order ----
    // File types, the menu bar and the fifteen handlers, the exception hook.
    void EarlyStartup();
    // Preferences, the application data folder, the splash screen, the undo kit.
    void Event_Open();
    // A plain launch: the main window when there is none.
    void Event_NewDocument();
    // A document handed over at launch or later: the main window when there is none, then
    // the file is opened into it.
    void Event_OpenDocument(const QString& path);

    // Files handed over by a later start of the program (see HandOver.h): the main window
    // comes to the front (restored when minimized), then each opens as a drop opens it
    // ("Save Changes?" first); none shows the main window.
    void Event_HandOver(const QStringList& paths);
    // Shows the main window, restored when minimized, raised and active.
    void BringMainWindowForward();

    // True refuses to quit ("Items are still copying." while jobs run).
    bool Event_CancelClose();
    // Writes the preferences file.
    void Event_Close();
    // Shows the type and the stack, then hands the exception to the bug reporter's hook.
    // True when the program goes on.
    bool Event_UnhandledException(const QString& typeName, const QString& message,
                                  const QString& stack);

    // The quit command: asks Event_CancelClose, closes the windows (the main window asks
    // about unsaved changes and may refuse), writes the preferences and ends the event loop.
    // False when something refused.
    bool Quit();

    // ---- the fifteen menu commands; each returns true when it handled the command ----
    bool _mnuSongInfo_Action();
    bool _navAudio_Action();
    bool _navEdit_Action();
    bool _navGraph_Action();
    bool _navGrid_Action();
    bool _navHome_Action();
    bool _navWizard_Action();
    bool _ContextHelp_Action();
    bool _BugReport_Action();
    bool _FeatureRequest_Action();
    bool _SysInfo_Action();
    bool _UpdateCheck_Action();
    bool _VersionInfo_Action();
    bool _OpenORL_Action();
    bool _OpenORN_Action();

    // The item names the commands are bound to, with their handlers.
    static const QList<QPair<QString, bool (App::*)()>>& CommandTable();

    std::shared_ptr<fw::MenuItem> MenuBar;
    // The main window once a document event made it.
    fw::Window* MainWindow = nullptr;

    // ---- seams for windows that other parts of the program provide ----
    // Creates the main window (which stores itself in Globals::wnd as it opens).
    std::function<fw::Window*()> MainWindowFactory;
    // Shows the splash screen modally; returns when it has closed (Splash::ShowModal).
    std::function<void()> ShowSplash;
    // The bug reporter's report of an unhandled exception; true goes on.
    std::function<bool(const QString& typeName, const QString& message, const QString& stack)>
        BugReporterHook;
    // The page help texts (also used by the help window when it exists).
    static QString HelpText(int page);

    // The update file's address on the update server.
    static QString UpdateAddress();

    // Start-up facts, kept for checks.
    int PrefReads = 0;
    bool UndoStarted = false;

private:
    App();
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool PageCommand(int page);
    void SetTooltip(const QString& text);
    bool mEarlyDone = false;
    bool mAutoQuitBound = false;
};

// The menu item accessors: each looks its item up by name in the application's menu bar.
namespace AppItems {
fw::MenuItem* mnuSongInfo();
fw::MenuItem* mnuOrvaneBrowser();
fw::MenuItem* mnuSwitchAudioToOrvane();
fw::MenuItem* DotClean();
fw::MenuItem* Unmount();
}

// The application class of the program (Base is QApplication): an exception thrown while an
// event is delivered stops there, is reported as unhandled, and the event counts as not
// handled, so nothing unwinds through Qt's event loop.
template <class Base>
class EventExceptionGuard : public Base {
public:
    using Base::Base;
    bool notify(QObject* receiver, QEvent* event) override
    {
        try {
            return Base::notify(receiver, event);
        } catch (...) {
            fw::ReportCurrentException();
            return false;
        }
    }
};

// The document events of a start: one for each file named on the command line (the arguments
// that are not options, after the program's name), or a new document when none is named.
void StartDocuments(App& app, int argc, char** argv);

// The files named on a command line that Qt has not read yet (its own options and their
// values are no files), as absolute paths: what a later start hands over.
QStringList DocumentArguments(int argc, char** argv);

// The program's entry after argument handling: start-up, the document events for the files
// named on the command line (or a new document), the event loop. Returns the exit status.
int RunApplication(int argc, char** argv);
