// The application object and the road from the program's entry to the event loop.
#include "app/App.h"

#include "shell/FileTypes.h"
#include "shell/MenuBar.h"
#include "shell/Preferences.h"
#include "app/HandOver.h"
#include "app/Splash.h"
#include "browser/ActivityWindow.h"
#include "formats/FileFlows.h"
#include "codecs/TimeCuts.h"
#include "helpwindows/About.h"
#include "helpwindows/HelpWindow.h"
#include "helpwindows/HelpWindows.h"
#include "helpwindows/SongInfoWindow.h"
#include "helpwindows/SystemInfo.h"
#include "helpwindows/UpdateWindow.h"
#include "globals/Globals.h"
#include "model/SessionWindowView.h"
#include "mainwindow/form/SessionWindow.h"
#include "mainwindow/lifecycle/MenuCommands.h"
#include "mainwindow/navigation/NavigationTexts.h"
#include "model/Session.h"
#include "framework_core/Dialogs.h"
#include "framework_core/EventGuard.h"
#include "framework_base/FolderItem.h"
#include "framework_base/Text.h"
#include "framework_ui/Menu.h"
#include "framework_ui/Window.h"
#include "kits/TheBigUndo.h"
#include "helpwindows/BugReporter.h"
#include "net/NetSettings.h"

#include <QApplication>
#include <QFileInfo>
#include <QFileOpenEvent>
#include <QPointer>
#include <algorithm>
#include <cmath>

namespace {

// The pointer is read afresh at each call and is null until a main window has been stored. The
// page commands go through PageCommand first, which tests for that.
SessionWindowView* W()
{
    return Globals::wnd;
}

// Puts a blank line between paragraphs and none after the last; a single part comes back
// unchanged.
QString Para(std::initializer_list<const char*> parts)
{
    QStringList out;
    for (const char* p : parts)
        out << QString::fromUtf8(p);
    return out.join(fw::EndOfLine() + fw::EndOfLine());
}

} // namespace

App& App::Instance()
{
    // Made at the first call and never deleted, so this QObject's destructor cannot run after the
    // QApplication is gone.
    static App* app = new App();   // lives for the whole run
    return *app;
}

// Only fills the replaceable hooks. No window opens until the start-up calls run, so another
// splash or window factory can be put in before Event_Open and Event_NewDocument use them.
App::App()
{
    // The model's messages while there is no main window are message boxes too.
    Globals::noWindowRefusal = [](const QString& message) { fw::MsgBox(message); };
    ShowSplash = [] { Splash::ShowModal(); };
    MainWindowFactory = []() -> fw::Window* {
        // The program's window runs its full opening: default session, card watch,
        // restored place and the start-up timer.
        lifecycle::SetMainWindowOpening(true);
        return CreateSessionWindow();
    };
}

// EarlyStartup walks this table and binds each name to its method, so a new command needs a row
// here besides the method itself. The list is built once, and the returned reference stays valid.
const QList<QPair<QString, bool (App::*)()>>& App::CommandTable()
{
    static const QList<QPair<QString, bool (App::*)()>> table = {
        { QStringLiteral("mnuSongInfo"), &App::_mnuSongInfo_Action },
        { QStringLiteral("navAudio"), &App::_navAudio_Action },
        { QStringLiteral("navEdit"), &App::_navEdit_Action },
        { QStringLiteral("navGraph"), &App::_navGraph_Action },
        { QStringLiteral("navGrid"), &App::_navGrid_Action },
        { QStringLiteral("navHome"), &App::_navHome_Action },
        { QStringLiteral("navWizard"), &App::_navWizard_Action },
        { QStringLiteral("ContextHelp"), &App::_ContextHelp_Action },
        { QStringLiteral("BugReport"), &App::_BugReport_Action },
        { QStringLiteral("FeatureRequest"), &App::_FeatureRequest_Action },
        { QStringLiteral("SysInfo"), &App::_SysInfo_Action },
        { QStringLiteral("UpdateCheck"), &App::_UpdateCheck_Action },
        { QStringLiteral("VersionInfo"), &App::_VersionInfo_Action },
        { QStringLiteral("OpenORL"), &App::_OpenORL_Action },
        { QStringLiteral("OpenORN"), &App::_OpenORN_Action },
    };
    return table;
}

// ---- start-up ----

void App::EarlyStartup()
{
    // A second call must not bind the handlers again or install the exception hook and event
    // filter twice.
    if (mEarlyDone)
        return;
    mEarlyDone = true;
    fw::SetUnhandledExceptionHook(
        [this](const QString& type, const QString& message, const QString& stack) {
            // True means the program goes on. False ends the event loop with status 1, which
            // RunApplication then returns.
            if (!Event_UnhandledException(type, message, stack))
                QCoreApplication::exit(1);
        });
    // Until this is set, Event_UnhandledException answers true by itself; from here on the bug
    // reporter's answer decides whether the program goes on.
    BugReporterHook = [](const QString& type, const QString& message, const QString& stack) {
        return net::BugReporter::UnhandledException(type, message, stack);
    };
    FileTypes1::_Initialize();
    helpwin::InstallOpeners();
    // Needed before SetMenuBar below and before Event_Open hands the bar to the undo kit. The
    // AppItems accessors return null until it is set.
    MenuBar = MenuBar1::Instance();
    for (const auto& [name, handler] : CommandTable()) {
        // A lambda cannot capture a structured binding in C++17, so the member pointer is first
        // copied into a plain variable.
        const auto h = handler;
        fw::AppMenu::SetHandler(name, [this, h] { return (this->*h)(); });
    }
    // Quit's false means that something refused, not that the command was unknown. The handler
    // therefore reports true either way, and this item stays out of the table.
    fw::AppMenu::SetHandler(QStringLiteral("FileQuit"), [this] { Quit(); return true; });
    // The one menu bar serves every window of the program; the standard Edit items (Cut, Copy,
    // Paste, Delete, Select All) are the framework's text controls' own.
    fw::AppMenu::SetMenuBar(MenuBar);
    // The filter lets eventFilter see the file-open events sent to the application object, so the
    // QApplication must exist before this call.
    if (QCoreApplication::instance())
        QCoreApplication::instance()->installEventFilter(this);
}

// Runs after EarlyStartup, which makes the menu bar that the undo kit gets here. The preferences
// are read first because the splash screen depends on one of them.
void App::Event_Open()
{
    // Null when there is no application object or it has no GUI; the binding to the last window is
    // then left out.
    auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (gui && !mAutoQuitBound) {
        // The program ends when its last window has closed, through the same road as Quit.
        mAutoQuitBound = true;
        // Left on, Qt would end the event loop by itself when the last window closes, without
        // asking Event_CancelClose or writing the preferences.
        gui->setQuitOnLastWindowClosed(false);
        QObject::connect(gui, &QGuiApplication::lastWindowClosed, this, [this] { Quit(); });
    }
    EasyPrefs::InitPrefFile();
    ++PrefReads;

    Globals::appDataFolder =
        fw::SpecialFolder::ApplicationData().Child(QStringLiteral("Orvane Basic Editor"));
    if (!Globals::appDataFolder.Exists())
        Globals::appDataFolder.CreateAsFolder();

    // The splash is modal, so the rest of the start waits here until it has closed. An empty
    // ShowSplash skips it.
    if (EasyPrefs::GetPrefBoolean(QStringLiteral("Splash Screen"), true) && ShowSplash)
        ShowSplash();

    fw::TheBigUndo::MaximumUndos = 16;
    // The undo kit gets a bare pointer; the MenuBar member keeps the object alive. Quit calls the
    // matching Stop.
    fw::TheBigUndo::Init(1000, MenuBar.get());
    UndoStarted = true;
    // Copy jobs show their rows in the activity window.
    ActivityWindow::Install();
}

void App::Event_NewDocument()
{
    // With a main window present this does nothing, which lets Event_OpenDocument call it before
    // every file.
    if (Globals::wnd || !MainWindowFactory)
        return;
    fw::Window* w = MainWindowFactory();
    if (!w)
        return;
    // Two pointers to the same window: this one serves showing, raising and closing, while
    // Globals::wnd serves the session commands.
    MainWindow = w;
    // A window that has already stored itself is kept. Otherwise the cast fills the pointer, and
    // it stays null if the window is no SessionWindowView.
    if (!Globals::wnd)
        Globals::wnd = dynamic_cast<SessionWindowView*>(w);
    // Compared by address, so a window that already holds the shared bar is not given it again.
    if (MenuBar && w->MenuBar() != MenuBar.get())
        w->SetMenuBar(MenuBar);
    if (!w->isVisible())
        w->Show();
}

void App::Event_OpenDocument(const QString& path)
{
    // Makes sure that there is a window for the file to open into; with one open, it changes
    // nothing.
    Event_NewDocument();
    Globals::OpenByApp(path);
}

void App::BringMainWindowForward()
{
    // MainWindow is not set back to null here or in Quit, so a closed window has to be recognized
    // by IsClosed.
    if (!MainWindow || MainWindow->IsClosed())
        return;
    if (!MainWindow->isVisible())
        MainWindow->Show();
    // A minimized window is brought back as it was (maximized or not) before it comes forward.
    if (MainWindow->isMinimized())
        MainWindow->setWindowState(MainWindow->windowState() & ~Qt::WindowMinimized);
    // Raising changes only the stacking order; activating asks for the keyboard focus. Coming to
    // the front takes both.
    MainWindow->raise();
    MainWindow->activateWindow();
}

void App::Event_HandOver(const QStringList& paths)
{
    // The window comes forward first: opening a file may ask about unsaved changes, and that
    // question belongs in front of the window it is about, not alone beside a minimized one.
    BringMainWindowForward();
    // An empty list is a wish to see the program. An existing window has come forward above, so
    // this matters only when there is none yet.
    if (paths.isEmpty())
        fw::Guarded([&] { Event_NewDocument(); });
    for (const QString& p : paths)
        fw::Guarded([&] { Event_OpenDocument(p); });
    // A window the files opened in is made now, or a question may have taken the front.
    BringMainWindowForward();
}

// Quit asks this before it closes anything. The message is shown here, so the caller needs only
// the answer: true refuses.
bool App::Event_CancelClose()
{
    if (!Globals::t.isEmpty()) {
        fw::MsgBox(QStringLiteral("Items are still copying."));
        return true;
    }
    return false;
}

void App::Event_Close()
{
    EasyPrefs::WritePrefFile();
}

bool App::Event_UnhandledException(const QString& typeName, const QString& message,
                                   const QString& stack)
{
    // The box shows the type and the stack; the message text goes only to the hook below.
    fw::MsgBox(typeName + fw::EndOfLine() + fw::EndOfLine() + stack);
    if (BugReporterHook)
        return BugReporterHook(typeName, message, stack);
    return true;
}

// The order is: ask about running copies, close the main window, write the preferences, stop the
// undo kit, end the loop. Both steps that can refuse come before the ones that cannot be taken
// back.
bool App::Quit()
{
    // Closing the last window emits lastWindowClosed, which calls Quit again from inside Close.
    // The flag makes that inner call return at once, and it stays set after a successful quit.
    static bool quitting = false;
    if (quitting)
        return true;
    // Asked before the flag is set, so a refusal leaves nothing to undo.
    if (Event_CancelClose())
        return false;
    quitting = true;
    // The main window asks about unsaved changes and closes the windows it knows.
    if (MainWindow && !MainWindow->IsClosed() && !MainWindow->Close()) {
        // Cleared so that the next attempt to quit asks again instead of returning true at once.
        quitting = false;
        return false;
    }
    // Written after the window has closed, so preferences changed during closing are saved too.
    Event_Close();
    fw::TheBigUndo::Stop();
    // This only asks the loop to end; exec returns in RunApplication once control is back in the
    // loop.
    QCoreApplication::quit();
    return true;
}

bool App::eventFilter(QObject* watched, QEvent* event)
{
    // macOS delivers a document opened from the desktop as this event rather than as a command
    // line argument. Returning true stops it here; other events take their normal way.
    if (event->type() == QEvent::FileOpen) {
        const QString path = static_cast<QFileOpenEvent*>(event)->file();
        fw::Guarded([&] { Event_OpenDocument(path); });
        return true;
    }
    return QObject::eventFilter(watched, event);
}

// ---- menu commands ----

void App::SetTooltip(const QString& text)
{
    // The window is not tested here: every caller has had true from PageCommand first.
    W()->SetText(QStringLiteral("lblTooltip"), text);
    W()->RefreshControl(QStringLiteral("Canvas10"));
}

bool App::PageCommand(int page)
{
    // The page commands then stop early but still return true, so the menu command counts as
    // handled.
    if (!W())
        return false;
    // The tab panel and the global page value are set together so that they agree. The index -1
    // goes with controls addressed by name alone; members of a control array, such as bvlGraphSel,
    // get their own index.
    W()->SetControlProperty(QStringLiteral("TabPanel1"), -1, QStringLiteral("Value"), page);
    Globals::SetActiveTabValue(page);
    return true;
}

QString App::HelpText(int page)
{
    // The numbers are the ones the page commands give to PageCommand. Page 5, the audio page, has
    // no text and falls to the empty default.
    switch (page) {
    case 0:
        return Para({ "The Home Panel is the startup screen and allows quick navigation to areas of the software." });
    case 1:
        return Para({ "The Wizard Panel allows you to generate new random sessions based on your preferences.",
                      "Enter values in the text box and click the Generate button.",
                      "You have control over many of the most important parameters.",
                      "The Wizard is great for providing a variety of generated session for you to explore." });
    case 2:
        return Para({ "The Editor Panel is the primary place to edit the parameters for single segments.",
                      "The parameters are divided into light and sound groups.",
                      "A set of buttons at the bottom has some handy functions for altering your values." });
    case 3:
        return Para({ "The Grid Panel shows a list of the segments in your session.",
                      "You can drag segments within the list to reorder them.",
                      "Double click a row to open that segment in the Editor",
                      "Click the 'Edit Cels' checkbox and select a cell in the list to edit directly." });
    case 4:
        return Para({ "The Graph Panel shows a an overview of the settings for selected parameters in your session in a graphical format.",
                      "Use the buttons at the top of the display to select which parameters you are viewing. You can select more than one. The range of the graph will scale automatically.",
                      "The nodes of the graph are the segment locations. Hover your mouse over the nodes to display the setting for that parameter within the timeframe of the session. Double click a node to navigate to that segment in the Editor",
                      "At this time the graph is only used for display and not editing." });
    default:
        return QString();
    }
}

QString App::UpdateAddress()
{
    return net::UpdateDescriptionAddress(true);
}

bool App::_navHome_Action()
{
    if (!PageCommand(0))
        return true;
    navigation::WriteHelp(HelpText(0));
    SetTooltip(QString());
    return true;
}

bool App::_navAudio_Action()
{
    // HelpText has nothing for page 5, so this command writes no help, unlike the Home, Wizard,
    // Editor, Grid and Graph commands.
    if (!PageCommand(5))
        return true;
    SetTooltip(QString());
    return true;
}

bool App::_navWizard_Action()
{
    if (!PageCommand(1))
        return true;
    navigation::WriteHelp(HelpText(1));
    SessionWindowView* w = W();
    auto enable = [w](const char* name, bool on) {
        w->SetControlProperty(QString::fromLatin1(name), -1, QStringLiteral("Enabled"), on);
    };
    // While this list has entries, the length fields and the append and vary controls are
    // disabled. Otherwise each is set again, since an earlier visit may have disabled it.
    if (!Globals::lstParamsChkd.isEmpty()) {
        for (const char* n : { "txtWzSessLen", "txtWzSegLen", "bvlWzAppend", "chkWzVary" })
            enable(n, false);
        SetTooltip(QStringLiteral("Session Time locked with rows"));
    } else {
        enable("txtWzSessLen", true);
        enable("txtWzSegLen", true);
        // Appending needs a session with at least two segments.
        enable("bvlWzAppend", Globals::sess && Globals::sess->numSegs() > 1);
        enable("chkWzVary", true);
        // Whole numbers as the estimate counts them; far too large texts cannot overflow.
        auto whole = [](double v) {
            // Converting a double outside the range of qint64 is undefined, hence the clamp before
            // the cast. The bound of 1e15 is also small enough for a double to hold every whole
            // number exactly.
            return qint64(std::clamp(std::trunc(v), -1e15, 1e15));
        };
        const QString sessLen = w->Text(QStringLiteral("txtWzSessLen"));
        const QString segLen = w->Text(QStringLiteral("txtWzSegLen"));
        // With no length set there is nothing to estimate, as a length field's own hint holds.
        if (sessLen.isEmpty() && segLen.isEmpty()) {
            SetTooltip(QString());
            return true;
        }
        // The factor is applied before the fraction is cut off: 2.5 gives 150, not 120.
        const qint64 L = whole(fw::Val(sessLen) * 60);
        const qint64 S = whole(fw::Val(segLen));
        // A segment length below 1, such as 0.5, is cut to 0 and must not divide. With 10 and 45
        // the count is 600 / 45 = 13, and the text says 14; with a zero length it says 1.
        const qint64 n = S == 0 ? 0 : L / S;
        SetTooltip(QStringLiteral("Current time settings will produce ") + fw::Str(n + 1)
                   + QStringLiteral(" or more segments."));
    }
    return true;
}

bool App::_navEdit_Action()
{
    if (!PageCommand(2))
        return true;
    navigation::WriteHelp(HelpText(2));
    SessionWindowView* w = W();
    // The slider supplies only the number in the tooltip; the segment itself comes from the
    // session's curSeg.
    const int slider = w->ControlProperty(QStringLiteral("sldSeg"), -1, QStringLiteral("Value")).toInt();
    // The length group shows and edits the current segment on every page.
    if (const auto& s = Globals::sess; s && s->curSeg())
        s->curSeg()->CalcSegTime();
    w->SetFocusTo(QStringLiteral("txtORL"), 1);
    SetTooltip(QStringLiteral("Editing Segment ") + fw::Str(slider));
    return true;
}

bool App::_navGrid_Action()
{
    if (!PageCommand(3))
        return true;
    SessionWindowView* w = W();
    if (w->GridNeedsRefresh)
        Globals::RefreshGridView();
    // Cleared after the refresh, so later visits skip that work until something sets the flag
    // again.
    w->GridNeedsRefresh = false;
    w->SetFocusTo(QStringLiteral("lstParams"));
    SetTooltip(QString());
    return true;
}

bool App::_navGraph_Action()
{
    if (!PageCommand(4))
        return true;
    SessionWindowView* w = W();
    // In graph edit mode the page shows the edit trace again as it was left.
    const bool editing = w->ControlProperty(QStringLiteral("bvlEditGraph"), -1, QStringLiteral("Caption"))
                             .toString() == QStringLiteral("Done");
    // The button's caption is the only sign of edit mode read here. Rebuilding the graph or
    // changing the selection would disturb the edit trace, so both are skipped while editing.
    if (!editing) {
        w->InitializeGraph();
        bool anyDown = false;
        // Looks at the nine selector buttons, 0 to 8. If none is down, number 8 is switched on so
        // that at least one parameter is selected.
        for (int i = 0; i <= 8; ++i)
            anyDown = anyDown
                      || w->ControlProperty(QStringLiteral("bvlGraphSel"), i, QStringLiteral("Value")).toBool();
        if (!anyDown)
            w->SetControlProperty(QStringLiteral("bvlGraphSel"), 8, QStringLiteral("Value"), true);
    }
    w->SetControlProperty(QStringLiteral("tmrDUT"), -1, QStringLiteral("Mode"), 1);
    const int slider = w->ControlProperty(QStringLiteral("sldSeg"), -1, QStringLiteral("Value")).toInt();
    const auto& s = Globals::sess;
    // Without a session or a current segment the readout gives a frequency of zero.
    const double freq = (s && s->curSeg()) ? s->curSeg()->Frequency() : 0;
    w->SetText(QStringLiteral("sCoordinates"), QStringLiteral("Segment: ") + fw::Str(slider)
                                                   + QStringLiteral(" Frequency: ") + fw::Str(freq)
                                                   + QStringLiteral("hz"));
    SetTooltip(QString());
    return true;
}

bool App::_ContextHelp_Action()
{
    // Only the Wizard, Editor, Grid and Graph pages have a text of their own here; on the
    // Home, Audio and XML pages the new window keeps the text it opens with.
    const int page = helpwin::MainWindowPage();
    helpwin::OpenHelpFromMenu(page >= 1 && page <= 4 ? HelpText(page) : QString());
    return true;
}

bool App::_mnuSongInfo_Action()
{
    helpwin::OpenSongInfoWindow();
    return true;
}

bool App::_VersionInfo_Action()
{
    About::OpenNew();
    return true;
}

bool App::_SysInfo_Action()
{
    helpwin::OpenSystemInfo();
    return true;
}

bool App::_UpdateCheck_Action()
{
    helpwin::OpenUpdateWindow(UpdateAddress());
    return true;
}

bool App::_BugReport_Action()
{
    net::BugReporter::showBugReport();
    return true;
}

bool App::_FeatureRequest_Action()
{
    net::BugReporter::showFeatureRequest();
    return true;
}

bool App::_OpenORL_Action()
{
    // The opener is passed as a function, so OpenAfterAsking decides whether it runs. Its answer
    // becomes the handler's, whereas the commands above return true in every case.
    return Globals::OpenAfterAsking(&Globals::Open);
}

bool App::_OpenORN_Action()
{
    return Globals::OpenAfterAsking(&Globals::OpenORN);
}

// ---- menu item accessors ----

namespace AppItems {
namespace {
fw::MenuItem* Lookup(const char* name)
{
    const auto& bar = App::Instance().MenuBar;
    // Null both before EarlyStartup has set the menu bar and when Find has no such item to give,
    // so callers must test the result.
    return bar ? bar->Find(QString::fromLatin1(name)) : nullptr;
}
} // namespace
fw::MenuItem* mnuSongInfo() { return Lookup("mnuSongInfo"); }
fw::MenuItem* mnuOrvaneBrowser() { return Lookup("mnuOrvaneBrowser"); }
fw::MenuItem* mnuSwitchAudioToOrvane() { return Lookup("mnuSwitchAudioToOrvane"); }
fw::MenuItem* DotClean() { return Lookup("DotClean"); }
fw::MenuItem* Unmount() { return Lookup("Unmount"); }
} // namespace AppItems

// ---- the entry ----

void StartDocuments(App& app, int argc, char** argv)
{
    QStringList files;
    // Starts after the program's name. RunApplication calls this once QApplication has removed
    // Qt's own options, so their values cannot be taken for files.
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        if (a == QLatin1String("--fake-volumes") && i + 1 < argc) {
            // The subfolders of this folder stand in for the mounted volumes.
            fw::SetFakeVolumesFolder(QString::fromLocal8Bit(argv[++i]));
            continue;
        }
        // Other options are dropped without their values. A --fake-volumes that comes last, with
        // no folder after it, ends here too.
        if (!a.startsWith(QLatin1Char('-')))
            files << a;
    }
    // With files named, no such call is needed, because Event_OpenDocument makes the window
    // itself.
    if (files.isEmpty())
        fw::Guarded([&] { app.Event_NewDocument(); });
    for (const QString& f : files)
        fw::Guarded([&] { app.Event_OpenDocument(f); });
}

QStringList DocumentArguments(int argc, char** argv)
{
    // Qt's own options that take a value (QGuiApplication and QApplication read them).
    static const char* const kWithValue[] = { "-platform", "-platformpluginpath", "-platformtheme", "-plugin",
                                              "-qwindowgeometry", "-qwindowtitle", "-qwindowicon", "-display",
                                              "-geometry", "-style", "-stylesheet", "-session", "-name",
                                              "-title", "-qmljsdebugger", "--fake-volumes" };
    QStringList files;
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        if (a.startsWith(QLatin1Char('-'))) {
            // Qt takes its options with one dash or two, so both spellings are compared.
            for (const char* o : kWithValue)
                if (a == QLatin1String(o) || a == QLatin1Char('-') + QLatin1String(o)) {
                    // Skips the value as well: "-style fusion a.orl" yields only a.orl.
                    // "-style=fusion" matches no entry and is dropped alone, so the argument after
                    // it is kept. If the option is last, the index passes argc and the loop ends.
                    ++i;
                    break;
                }
            continue;
        }
        // The running program may have a different working directory, so a relative name would
        // point elsewhere there.
        files << QFileInfo(a).absoluteFilePath();
    }
    return files;
}

int RunApplication(int argc, char** argv)
{
    // A later start hands its files (or none, to be shown) to the program that runs already
    // and ends here, before it opens a window.
    if (handover::HandOverOrClaim(DocumentArguments(argc, argv)))
        return 0;
    // Qt takes its own options out of argc and argv here.
    EventExceptionGuard<QApplication> qapp(argc, argv);
    QApplication::setApplicationName(QStringLiteral("OrvaneEditor"));
    QApplication::setApplicationVersion(fw::Str(Globals::currentVer));
    App& app = App::Instance();
    // Comes after the QApplication is made, because the event filter is installed on it.
    app.EarlyStartup();
    // Listening begins before the splash screen, so a later start can get its receipt while this
    // one is still opening. What it hands over waits until MarkReady.
    handover::StartListening([&app](const QStringList& paths) { app.Event_HandOver(paths); });
    app.Event_Open();
    StartDocuments(app, argc, argv);
    // Called after this start's own documents, so files handed over meanwhile open after them.
    handover::MarkReady();
    const int status = qapp.exec();
    // Deletes the listener and its socket notifiers while the QApplication still exists, and
    // removes the socket file so that the next start finds no listener.
    handover::StopListening();
    return status;
}
