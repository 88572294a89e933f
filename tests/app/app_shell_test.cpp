// The application object: start-up order, the page and window commands, opening with the
// save question, quitting, unhandled exceptions and the document events.
#include "app/App.h"
#include "app/HandOver.h"
#include "shell/MenuBar.h"
#include "shell/Preferences.h"
#include "app/Splash.h"
#include "controls/CardTrees.h"
#include "helpwindows/About.h"
#include "helpwindows/HelpWindows.h"
#include "helpwindows/Tour.h"
#include "mainwindow/navigation/WindowOpeners.h"
#include "framework_core/Timer.h"
#include "framework_ui/Buttons.h"
#include "helpwindows/HelpWindow.h"
#include "helpwindows/SongInfoWindow.h"
#include "helpwindows/SystemInfo.h"
#include "helpwindows/UpdateWindow.h"
#include "framework_ui/TextControls.h"
#include "controls/TimerField.h"
#include "codecs/OrlFormat.h"
#include "codecs/SegmentValues.h"
#include "globals/Globals.h"
#include "model/Session.h"
#include "helpwindows/BugReporter.h"
#include "framework_ui/TextControls.h"
#include "framework_core/Clipboard.h"
#include "framework_core/Dialogs.h"
#include "framework_core/EventGuard.h"
#include "framework_ui/Menu.h"
#include "framework_ui/Window.h"
#include "kits/TheBigUndo.h"
#include "support/FakeSessionWindow.h"
#include "support/SessionFixture.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QTimer>
#include <QLineEdit>
#include <QTextEdit>
#include <QTest>
#include <QProcess>
#include <csignal>
#include <chrono>
#include <future>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

class AppTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        qputenv("XDG_DATA_HOME", QDir(dir.path()).filePath(QStringLiteral("data")).toUtf8());
        EasyPrefs::SetPrefFolder(QDir(dir.path()).filePath(QStringLiteral("config")));
        EasyPrefs::Reset();
        App::Instance().EarlyStartup();
        fw::DialogScript::Begin();
        w.title = QStringLiteral("Orvane Basic Session Editor - New Session");
        Globals::Changed = false;
        Globals::lstParamsChkd.clear();
    }
    void TearDown() override
    {
        fw::DialogScript::End();
        fw::TheBigUndo::Stop();
        Globals::sess.reset();
        Globals::t.clear();
        Globals::Changed = false;
        EasyPrefs::Reset();
        EasyPrefs::SetPrefFolder(QString());
        App::Instance().ShowSplash = [] { Splash::ShowModal(); };
        App::Instance().BugReporterHook = nullptr;
    }
    void UseSession(const QList<double>& times)
    {
        testsupport::UseSession(w, times);
        Globals::Changed = false;
    }
    QStringList Messages(const char* kind = "MsgBox") const
    {
        QStringList m;
        for (const auto& r : fw::DialogScript::Records())
            if (r.kind == QLatin1String(kind))
                m << r.text;
        return m;
    }
    QString Tooltip() const { return w.Text(QStringLiteral("lblTooltip")); }

    QTemporaryDir dir;
    FakeSessionWindow w;
    FakeSessionWindow::Scope scope{ w };
};

} // namespace

TEST_F(AppTest, FifteenCommandsBoundByName)
{
    const auto& table = App::CommandTable();
    ASSERT_EQ(table.size(), 15);
    QStringList names;
    for (const auto& [name, handler] : table)
        names << name;
    EXPECT_EQ(names, (QStringList{ "mnuSongInfo", "navAudio", "navEdit", "navGraph", "navGrid",
                                   "navHome", "navWizard", "ContextHelp", "BugReport",
                                   "FeatureRequest", "SysInfo", "UpdateCheck", "VersionInfo",
                                   "OpenORL", "OpenORN" }));
    // Bound through the application's menu handlers: the item name reaches the command.
    UseSession({ 0, 30 });
    EXPECT_TRUE(fw::AppMenu::Handle(QStringLiteral("navGrid")));
    EXPECT_EQ(w.Prop(QStringLiteral("TabPanel1"), QStringLiteral("Value")).toInt(), 3);
    EXPECT_TRUE(w.Prop(QStringLiteral("bvlGrid"), QStringLiteral("Value")).toBool());
    EXPECT_EQ(App::Instance().MenuBar, MenuBar1::Instance());
}

TEST_F(AppTest, StartUpInstallsEveryWindowOpener)
{
    // Start-up (the fixture's EarlyStartup) leaves no opener of the windows above the main
    // window uninstalled; the check itself sees each one that is missing.
    EXPECT_EQ(helpwin::MissingOpeners(), QStringList());
    const navigation::WindowOpeners installed = navigation::Openers();
    navigation::SetWindowOpeners({});
    cardseams::SetSongInfoOpener({});
    Tour::SetHelpWindowAccess({});
    EXPECT_EQ(helpwin::MissingOpeners(), (QStringList{"context help", "tour", "output volume", "shop",
                                                      "song information", "tour's help window"}));
    helpwin::InstallOpeners();
    EXPECT_EQ(helpwin::MissingOpeners(), QStringList());
    EXPECT_TRUE(navigation::Openers().tour && installed.tour);
}

TEST_F(AppTest, EditMenuActsOnTheFocusedTextControl)
{
    // The standard Edit items are no command of the application: the focused text control of
    // the window in front takes them.
    for (const char* item : {"EditCut", "EditCopy", "EditPaste", "EditClear", "EditSelectAll"})
        EXPECT_FALSE(fw::AppMenu::Handle(QString::fromLatin1(item))) << item;
    fw::Window top;
    top.SetSize(300, 260);
    auto* field = top.Add<fw::TextField>(fw::PlaceRecord("field", 0, 0, 200, 24));
    auto* area = top.Add<fw::TextArea>(fw::PlaceRecord("area", 0, 40, 200, 100));
    auto* time = top.Add<TimerField>(fw::PlaceRecord("time", 0, 200, 200, 24));
    top.Show();
    top.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&top));
    auto run = [&](const char* item) { return top.HandleMenuItem(QString::fromLatin1(item)); };

    field->SetText(QStringLiteral("abc"));
    field->SetFocus();
    ASSERT_TRUE(field->HasFocus());
    EXPECT_TRUE(run("EditSelectAll"));
    EXPECT_EQ(field->SelText(), QStringLiteral("abc"));
    EXPECT_TRUE(run("EditCopy"));
    EXPECT_EQ(fw::Clipboard::Text(), QStringLiteral("abc"));
    EXPECT_TRUE(run("EditCut"));
    EXPECT_EQ(field->Text(), QString());
    EXPECT_TRUE(run("EditPaste"));
    EXPECT_TRUE(run("EditPaste"));
    EXPECT_EQ(field->Text(), QStringLiteral("abcabc"));

    area->SetText(QStringLiteral("line"));
    area->SetFocus();
    ASSERT_TRUE(area->HasFocus());
    EXPECT_TRUE(run("EditSelectAll"));
    EXPECT_TRUE(run("EditCut"));
    EXPECT_EQ(area->Text(), QString());
    EXPECT_EQ(fw::Clipboard::Text(), QStringLiteral("line"));

    // A time field filters a menu paste as it filters its keyboard paste.
    fw::Clipboard::SetText(QStringLiteral("ab12;x"));
    time->SetText(QString());
    time->SetFocus();
    ASSERT_TRUE(time->HasFocus());
    EXPECT_TRUE(run("EditPaste"));
    EXPECT_EQ(time->Text(), QStringLiteral("12"));
    QTest::keyClick(time->LineEdit(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(time->Text(), QStringLiteral("1212"));

    // Without a focused text control the items do nothing.
    time->Widget()->clearFocus();
    top.setFocus();
    EXPECT_FALSE(run("EditPaste"));
    EXPECT_EQ(field->Text(), QStringLiteral("abcabc"));
    top.Close();
}

TEST_F(AppTest, HomeAndAudioPages)
{
    UseSession({ 0, 30 });
    w.SetText(QStringLiteral("lblTooltip"), QStringLiteral("old"));
    App::Instance()._navHome_Action();
    EXPECT_EQ(w.Prop(QStringLiteral("TabPanel1"), QStringLiteral("Value")).toInt(), 0);
    EXPECT_TRUE(w.Prop(QStringLiteral("bvlHome"), QStringLiteral("Value")).toBool());
    EXPECT_EQ(Tooltip(), QString());
    EXPECT_TRUE(w.calls.contains(QStringLiteral("Refresh:Canvas10")));
    App::Instance()._navAudio_Action();
    EXPECT_EQ(w.Prop(QStringLiteral("TabPanel1"), QStringLiteral("Value")).toInt(), 5);
    EXPECT_TRUE(w.Prop(QStringLiteral("bvlAudio"), QStringLiteral("Value")).toBool());
    EXPECT_FALSE(w.Prop(QStringLiteral("bvlHome"), QStringLiteral("Value")).toBool());
}

TEST_F(AppTest, WizardPageEstimateAndLocks)
{
    struct Case { const char* len; const char* seg; const char* estimate; };
    const Case cases[] = { { "30", "20", "91" }, { "30", "0", "1" }, { "30", "abc", "1" },
                           { "1", "7", "9" }, { "30", "", "1" }, { "", "", nullptr } };
    UseSession({ 0, 30, 30 });
    for (const auto& c : cases) {
        w.SetText(QStringLiteral("txtWzSessLen"), QString::fromLatin1(c.len));
        w.SetText(QStringLiteral("txtWzSegLen"), QString::fromLatin1(c.seg));
        App::Instance()._navWizard_Action();
        // No length set: no estimate.
        EXPECT_EQ(Tooltip(), c.estimate ? QStringLiteral("Current time settings will produce ")
                                 + QString::fromLatin1(c.estimate) + QStringLiteral(" or more segments.")
                                        : QString())
            << c.len << "/" << c.seg;
        EXPECT_TRUE(w.Enabled(QStringLiteral("bvlWzAppend")));
    }
    UseSession({ 30 });
    App::Instance()._navWizard_Action();
    EXPECT_FALSE(w.Enabled(QStringLiteral("bvlWzAppend")));

    Globals::lstParamsChkd = { 0 };
    App::Instance()._navWizard_Action();
    EXPECT_EQ(Tooltip(), QStringLiteral("Session Time locked with rows"));
    for (const char* n : { "txtWzSessLen", "txtWzSegLen", "bvlWzAppend", "chkWzVary" })
        EXPECT_FALSE(w.Enabled(QString::fromLatin1(n))) << n;
    EXPECT_EQ(w.Prop(QStringLiteral("TabPanel1"), QStringLiteral("Value")).toInt(), 1);
}

TEST_F(AppTest, EditorPageShowsTheCurrentSegmentsLength)
{
    UseSession({ 0, 125.2, 8.7, 30 });
    Globals::sess->SetCurSegNum(2);
    w.SetControlProperty(QStringLiteral("sldSeg"), -1, QStringLiteral("Value"), 2);
    App::Instance()._navEdit_Action();   // the group shows and edits the current segment
    EXPECT_EQ(w.SegTimeTexts(), (QStringList{ "02", "05", "2" }));
    EXPECT_EQ(Tooltip(), QStringLiteral("Editing Segment 2"));
    EXPECT_TRUE(w.Prop(QStringLiteral("txtORL"), QStringLiteral("Focus"), 1).toBool());

    Globals::sess->SetCurSegNum(3);
    w.SetControlProperty(QStringLiteral("sldSeg"), -1, QStringLiteral("Value"), 3);
    App::Instance()._navEdit_Action();
    EXPECT_EQ(w.SegTimeTexts(), (QStringList{ "00", "08", "7" }));   // 8.7 s: its tenth is 7

    Globals::sess->SetCurSegNum(4);
    w.SetControlProperty(QStringLiteral("sldSeg"), -1, QStringLiteral("Value"), 4);
    App::Instance()._navEdit_Action();   // the last segment shows its own length too
    EXPECT_EQ(w.SegTimeTexts(), (QStringList{ "00", "30", "0" }));
    EXPECT_EQ(Tooltip(), QStringLiteral("Editing Segment 4"));

    // Tenths that lie just below their decimal in binary keep their digit.
    UseSession({ 0, 0, 4.1, 2.3 });
    for (const auto& [slider, tenth] : { std::pair{ 3, "1" }, std::pair{ 4, "3" } }) {
        Globals::sess->SetCurSegNum(slider);
        w.SetControlProperty(QStringLiteral("sldSeg"), -1, QStringLiteral("Value"), slider);
        App::Instance()._navEdit_Action();
        EXPECT_EQ(w.SegTimeTexts().value(2), QString::fromLatin1(tenth)) << slider;
    }
}

TEST_F(AppTest, GridPageRefillsOnlyWhenAsked)
{
    UseSession({ 0, 30 });
    w.calls.clear();
    w.GridNeedsRefresh = false;
    App::Instance()._navGrid_Action();
    EXPECT_FALSE(w.calls.contains(QStringLiteral("GridViewFill")));
    w.GridNeedsRefresh = true;
    App::Instance()._navGrid_Action();
    EXPECT_TRUE(w.calls.contains(QStringLiteral("GridViewFill")));
    EXPECT_FALSE(w.GridNeedsRefresh);
    EXPECT_TRUE(w.Prop(QStringLiteral("lstParams"), QStringLiteral("Focus")).toBool());
}

TEST_F(AppTest, GraphPagePicksFrequencyWhenNoTraceIsDown)
{
    UseSession({ 0, 30 });
    Globals::sess->curSeg()->SetFrequency(10);
    App::Instance()._navGraph_Action();
    EXPECT_TRUE(w.Prop(QStringLiteral("bvlGraphSel"), QStringLiteral("Value"), 8).toBool());
    EXPECT_EQ(w.Prop(QStringLiteral("tmrDUT"), QStringLiteral("Mode")).toInt(), 1);
    EXPECT_EQ(w.Text(QStringLiteral("sCoordinates")), QStringLiteral("Segment: 1 Frequency: 10hz"));

    w.SetControlProperty(QStringLiteral("bvlGraphSel"), 8, QStringLiteral("Value"), false);
    w.SetControlProperty(QStringLiteral("bvlGraphSel"), 2, QStringLiteral("Value"), true);
    App::Instance()._navGraph_Action();
    EXPECT_FALSE(w.Prop(QStringLiteral("bvlGraphSel"), QStringLiteral("Value"), 8).toBool());
    EXPECT_EQ(w.Prop(QStringLiteral("TabPanel1"), QStringLiteral("Value")).toInt(), 4);

    // In graph edit mode every button stays up: the edit trace is shown again, not Frequency.
    w.SetControlProperty(QStringLiteral("bvlGraphSel"), 2, QStringLiteral("Value"), false);
    w.SetControlProperty(QStringLiteral("bvlEditGraph"), -1, QStringLiteral("Caption"), QStringLiteral("Done"));
    App::Instance()._navGraph_Action();
    EXPECT_FALSE(w.Prop(QStringLiteral("bvlGraphSel"), QStringLiteral("Value"), 8).toBool());
    EXPECT_EQ(w.Prop(QStringLiteral("tmrDUT"), QStringLiteral("Mode")).toInt(), 1);
}

TEST_F(AppTest, UpdateAddressAndPageHelpTexts)
{
    EXPECT_TRUE(App::UpdateAddress().endsWith(QStringLiteral("/update/mac/myapp.upd")));
    EXPECT_EQ(App::HelpText(3).split(QStringLiteral("\n\n")).size(), 4);
    EXPECT_TRUE(App::HelpText(0).startsWith(QStringLiteral("The Home Panel")));
    EXPECT_TRUE(App::HelpText(5).isEmpty());
}

TEST_F(AppTest, BugReportAndFeatureRequestOpenTheBugReporter)
{
    App& app = App::Instance();
    for (auto cmd : { &App::_BugReport_Action, &App::_FeatureRequest_Action }) {
        QString reason;
        fw::DialogScript::PushModal([&](QObject* window) {
            reason = static_cast<net::BugReporter*>(window)->Reason()->Text();
        });
        EXPECT_TRUE((app.*cmd)());
        EXPECT_EQ(Messages("Modal"), QStringList{ QStringLiteral("BugReporter") });
        EXPECT_TRUE(Messages().isEmpty());
        fw::DialogScript::ClearRecords();
        EXPECT_EQ(reason, cmd == &App::_BugReport_Action ? net::BugReporter::kReasonBugReport()
                                                          : net::BugReporter::kReasonFeature());
    }
}

TEST_F(AppTest, HelpSongInfoSystemAndUpdateCommandsOpenTheirWindows)
{
    App& app = App::Instance();
    QStringList checked;
    updateWin::SetCheckStarter([&](updateWin&, const QString& address) { checked << address; });

    // The page shown decides the help text the command writes.
    w.SetControlProperty(QStringLiteral("TabPanel1"), -1, QStringLiteral("Value"), 3);
    EXPECT_TRUE(app._ContextHelp_Action());
    ASSERT_NE(Globals::wHelp, nullptr);
    EXPECT_EQ(Globals::wHelp->txtHelp()->Text(), App::HelpText(3));
    // While it is open, the page commands write their page's text into it.
    app._navWizard_Action();
    EXPECT_EQ(Globals::wHelp->txtHelp()->Text(), App::HelpText(1));
    Globals::wHelp->Close();

    EXPECT_TRUE(app._mnuSongInfo_Action());
    ASSERT_NE(Globals::wSongInfo, nullptr);
    Globals::wSongInfo->Close();

    EXPECT_TRUE(app._SysInfo_Action());
    ASSERT_NE(Globals::wSysInfo, nullptr);
    static_cast<fw::Window*>(Globals::wSysInfo)->Close();

    EXPECT_TRUE(app._UpdateCheck_Action());
    ASSERT_NE(Globals::wUpdate, nullptr);
    EXPECT_EQ(checked, QStringList{App::UpdateAddress()});
    static_cast<fw::Window*>(Globals::wUpdate)->Close();
    updateWin::SetCheckStarter({});
    EXPECT_TRUE(Messages().isEmpty());
    EXPECT_EQ(Globals::wHelp, nullptr);
    EXPECT_EQ(Globals::wSongInfo, nullptr);
    EXPECT_EQ(Globals::wUpdate, nullptr);
    EXPECT_EQ(Globals::wSysInfo, nullptr);
}

TEST_F(AppTest, OpenAsksToSaveChangesFirst)
{
    UseSession({ 0, 30 });
    // Unchanged: straight to the open dialog.
    EXPECT_TRUE(App::Instance()._OpenORL_Action());
    ASSERT_EQ(fw::DialogScript::Records().size(), 1);
    EXPECT_EQ(fw::DialogScript::Records().first().kind, QStringLiteral("Open"));

    // Changed, Cancel: nothing opened, the mark stays, the command reports it was not done.
    Globals::handleChanged();
    fw::DialogScript::ClearRecords();
    fw::DialogScript::PushMsgBoxResult(fw::MR_Cancel);
    EXPECT_FALSE(App::Instance()._OpenORN_Action());
    ASSERT_EQ(fw::DialogScript::Records().size(), 1);
    EXPECT_EQ(fw::DialogScript::Records().first().text, QStringLiteral("Save Changes?"));
    EXPECT_TRUE(Globals::Changed);
    EXPECT_TRUE(w.title.endsWith(QLatin1Char('*')));

    // Changed, No: the open dialog follows, asked once; cancelling it keeps the mark.
    fw::DialogScript::ClearRecords();
    fw::DialogScript::PushMsgBoxResult(fw::MR_No);
    EXPECT_TRUE(App::Instance()._OpenORL_Action());
    QStringList kinds;
    for (const auto& r : fw::DialogScript::Records())
        kinds << r.kind;
    EXPECT_EQ(kinds, (QStringList{ "MsgBox", "Open" }));
    EXPECT_TRUE(Globals::Changed);
}

TEST_F(AppTest, StartUpOrder)
{
    App& app = App::Instance();
    int splashes = 0;
    app.ShowSplash = [&] { ++splashes; };
    const int readsBefore = app.PrefReads;
    app.Event_Open();
    EXPECT_EQ(app.PrefReads, readsBefore + 1);
    EXPECT_EQ(splashes, 1);   // no file yet: the splash preference defaults to true
    EXPECT_TRUE(QFileInfo(Globals::appDataFolder.NativePath()).isDir());
    EXPECT_EQ(Globals::appDataFolder.Name(), QStringLiteral("Orvane Basic Editor"));
    EXPECT_EQ(fw::TheBigUndo::MaximumUndos, 16);
    EXPECT_EQ(fw::TheBigUndo::Period(), 1000);
    EXPECT_TRUE(fw::TheBigUndo::IsRunning());
    // The undo kit took over the Edit menu's undo item.
    EXPECT_EQ(app.MenuBar->Find(QStringLiteral("EditUndo")), nullptr);

    EasyPrefs::SetPrefBoolean(QStringLiteral("Splash Screen"), false);
    ASSERT_TRUE(EasyPrefs::WritePrefFile());
    app.Event_Open();
    EXPECT_EQ(splashes, 1);
}

TEST_F(AppTest, QuittingWritesPreferencesUnlessCopiesRun)
{
    App& app = App::Instance();
    app.Event_Open();
    EasyPrefs::SetPrefNumber(QStringLiteral("Screens"), 1);
    QObject job;
    Globals::t.append(&job);
    EXPECT_TRUE(app.Event_CancelClose());
    EXPECT_FALSE(app.Quit());
    ASSERT_FALSE(Messages().isEmpty());
    EXPECT_EQ(Messages().last(), QStringLiteral("Items are still copying."));
    QFile f(EasyPrefs::prefFile);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray());
    f.close();

    Globals::t.clear();
    EXPECT_FALSE(app.Event_CancelClose());
    app.Event_Close();
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("Screens=1\n"));
}

TEST_F(AppTest, UnhandledExceptionShowsTypeAndStackThenTheReporter)
{
    App& app = App::Instance();
    QString reported;
    app.BugReporterHook = [&](const QString& type, const QString&, const QString&) {
        reported = type;
        return true;
    };
    fw::Guarded([] { throw fw::OutOfBoundsException(QStringLiteral("row 9")); });
    EXPECT_EQ(reported, QStringLiteral("OutOfBoundsException"));
    ASSERT_FALSE(Messages().isEmpty());
    EXPECT_TRUE(Messages().last().startsWith(QStringLiteral("OutOfBoundsException\n\n")));
    EXPECT_TRUE(app.Event_UnhandledException(QStringLiteral("NilObjectException"), QString(),
                                             QStringLiteral("frame 1\nframe 2")));
    ASSERT_FALSE(Messages().isEmpty());
    EXPECT_EQ(Messages().last(), QStringLiteral("NilObjectException\n\nframe 1\nframe 2"));
}

namespace {
// A main window for the document events: a framework window that is also the window face.
class TestMainWindow : public fw::Window, public FakeSessionWindow {
public:
    TestMainWindow() { ++made; }
    static int made;
};
int TestMainWindow::made = 0;

// The application builds a TestMainWindow as its main window while the scope lasts.
struct MainWindowScope {
    App& app = App::Instance();
    std::function<fw::Window*()> keepFactory = app.MainWindowFactory;
    SessionWindowView* keep = Globals::wnd;
    std::unique_ptr<TestMainWindow> win;
    MainWindowScope()
    {
        app.MainWindowFactory = [this]() -> fw::Window* {
            win = std::make_unique<TestMainWindow>();
            return win.get();
        };
        Globals::wnd = nullptr;
    }
    ~MainWindowScope()
    {
        if (win)
            win->hide();
        Globals::wnd = keep;
        app.MainWindow = nullptr;
        app.MainWindowFactory = keepFactory;
    }
};

void WriteBasicFile(const QString& path, const QList<SegValues>& segs, double total)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(orl::Encode(segs, total));
}
} // namespace

TEST_F(AppTest, DocumentEventsMakeOneMainWindow)
{
    MainWindowScope scope;
    App& app = scope.app;
    const std::unique_ptr<TestMainWindow>& win = scope.win;
    app.Event_NewDocument();
    ASSERT_EQ(TestMainWindow::made, 1);
    EXPECT_EQ(Globals::wnd, static_cast<SessionWindowView*>(win.get()));
    EXPECT_EQ(win->MenuBar(), MenuBar1::Instance().get());
    EXPECT_TRUE(win->isVisible());
    // A document handed over later opens into the same window.
    const QString path = QDir(dir.path()).filePath(QStringLiteral("three.orl"));
    {
        QList<SegValues> segs(3);
        segs[0].SegmentTime = 0;
        segs[1].Frequency = 12;
        WriteBasicFile(path, segs, 60);
    }
    app.Event_OpenDocument(path);
    app.Event_NewDocument();
    EXPECT_EQ(TestMainWindow::made, 1);
    ASSERT_TRUE(Globals::sess);
    EXPECT_EQ(Globals::sess->segs.size(), 3u);
    EXPECT_EQ(Globals::sess->segs[1]->Frequency(), 12);
    EXPECT_TRUE(win->title.contains(QStringLiteral("three")));
}

TEST_F(AppTest, TheCommandLinesFileOpensIntoTheMainWindow)
{
    MainWindowScope scope;
    const std::unique_ptr<TestMainWindow>& win = scope.win;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("some.orl"));
    {
        QList<SegValues> segs(4);
        segs[0].SegmentTime = 0;
        segs[3].Frequency = 4.5;
        WriteBasicFile(path, segs, 90);
    }
    QByteArray program("OrvaneEditor"), option("--verbose"), file = QFile::encodeName(path);
    char* argv[] = { program.data(), option.data(), file.data(), nullptr };
    StartDocuments(scope.app, 3, argv);
    ASSERT_TRUE(win);
    EXPECT_EQ(Globals::wnd, static_cast<SessionWindowView*>(win.get()));
    ASSERT_TRUE(Globals::sess);
    EXPECT_EQ(Globals::sess->segs.size(), 4u);
    EXPECT_EQ(Globals::sess->segs[3]->Frequency(), 4.5);
    EXPECT_TRUE(win->title.contains(QStringLiteral("some")));
}

namespace {
// The per-user runtime folder of a test: the hand-over's socket lies there, away from any
// program the user runs; the environment is put back afterwards.
struct RuntimeScope {
    QTemporaryDir dir;
    QByteArray keep = qgetenv("XDG_RUNTIME_DIR");
    bool had = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR");
    RuntimeScope() { qputenv("XDG_RUNTIME_DIR", dir.path().toUtf8()); }
    ~RuntimeScope()
    {
        handover::StopListening();
        if (had)
            qputenv("XDG_RUNTIME_DIR", keep);
        else
            qunsetenv("XDG_RUNTIME_DIR");
    }
    QString Socket() const { return QDir(dir.path()).filePath(QStringLiteral("orvane-editor.socket")); }
    // The built program started in that runtime folder, with a home of its own.
    void Start(QProcess& p, const QStringList& args, const QString& home, const QString& from) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.path());
        env.insert(QStringLiteral("HOME"), home);
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), QDir(home).filePath(QStringLiteral(".config")));
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(from);
        p.start(testsupport::builtProgram(), args);
    }
};

// Waits for the process to end while this program's event loop runs (it may be the listener).
bool EndsWithin(QProcess& p, int ms)
{
    return testsupport::waitUntil([&] { return p.state() == QProcess::NotRunning; }, ms);
}
} // namespace

TEST_F(AppTest, ASecondStartHandsItsFileToTheRunningProgramAndEnds)
{
    RuntimeScope runtime;
    ASSERT_TRUE(runtime.dir.isValid());
    MainWindowScope scope;
    App& app = scope.app;
    const int madeBefore = TestMainWindow::made;
    app.Event_NewDocument();
    ASSERT_EQ(TestMainWindow::made, madeBefore + 1);
    // This test program is the running one: no program listens yet, so it claims the socket.
    ASSERT_FALSE(handover::HandOverOrClaim({}));
    handover::StartListening([&app](const QStringList& paths) { app.Event_HandOver(paths); });
    handover::MarkReady();
    EXPECT_EQ(handover::SocketPath(), runtime.Socket());
    ASSERT_TRUE(QFileInfo(runtime.Socket()).exists());

    const QString path = QDir(dir.path()).filePath(QStringLiteral("handed.orl"));
    {
        QList<SegValues> segs(3);
        segs[0].SegmentTime = 0;
        segs[1].Frequency = 12;
        WriteBasicFile(path, segs, 60);
    }
    testsupport::UseSession(*scope.win, { 0, 30 });
    Globals::handleChanged();
    fw::DialogScript::ClearRecords();
    fw::DialogScript::PushMsgBoxResult(fw::MR_No);   // "Save Changes?": No, and the file opens
    // The user has minimized the running program's window.
    scope.win->showMinimized();
    ASSERT_TRUE(scope.win->isMinimized());

    // The second start names the file as a file manager does from its own folder, and ends
    // without a window of its own.
    QProcess second;
    QDir(dir.path()).mkpath(QStringLiteral("home"));
    runtime.Start(second, { QStringLiteral("handed.orl") }, QDir(dir.path()).filePath(QStringLiteral("home")), dir.path());
    ASSERT_TRUE(second.waitForStarted(30000));
    ASSERT_TRUE(EndsWithin(second, 60000)) << second.readAllStandardError().toStdString();
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().toStdString();

    ASSERT_TRUE(testsupport::waitUntil([] { return Globals::sess && Globals::sess->segs.size() == 3u; }, 10000));
    EXPECT_EQ(Globals::sess->segs[1]->Frequency(), 12);
    EXPECT_TRUE(scope.win->title.contains(QStringLiteral("handed")));
    EXPECT_EQ(TestMainWindow::made, madeBefore + 1);   // into the same window
    // ... which is brought back and comes forward.
    EXPECT_FALSE(scope.win->isMinimized());
    EXPECT_TRUE(scope.win->isVisible());
    EXPECT_TRUE(testsupport::waitUntil([&] { return QApplication::activeWindow() == scope.win.get(); }, 30000));
    ASSERT_FALSE(fw::DialogScript::Records().isEmpty());
    EXPECT_EQ(fw::DialogScript::Records().first().text, QStringLiteral("Save Changes?"));

    // The program's end takes the socket away.
    handover::StopListening();
    EXPECT_FALSE(QFileInfo(runtime.Socket()).exists());
}

TEST(HandOver, AStaleSocketIsTakenOverAndAStartWithoutFilesEndsAtTheRunningOne)
{
    RuntimeScope runtime;
    ASSERT_TRUE(runtime.dir.isValid());
    QTemporaryDir home;
    QDir(home.path()).mkpath(QStringLiteral(".config"));
    {
        QFile prefs(QDir(home.path()).filePath(QStringLiteral(".config/com.orvane.basiceditor")));
        ASSERT_TRUE(prefs.open(QIODevice::WriteOnly));
        prefs.write("Splash Screen=false\n");
    }
    // A socket left behind by a program that ended without removing it: nobody answers there.
    {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr {};
        addr.sun_family = AF_UNIX;
        const QByteArray p = QFile::encodeName(runtime.Socket());
        std::memcpy(addr.sun_path, p.constData(), size_t(p.size()));
        ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr), 0);
        ::close(fd);
    }
    ASSERT_TRUE(QFileInfo(runtime.Socket()).exists());
    EXPECT_FALSE(handover::HandToRunning(runtime.Socket(), {}, 1000));

    QProcess first;
    runtime.Start(first, {}, home.path(), home.path());
    ASSERT_TRUE(first.waitForStarted(30000));
    struct Ender {
        QProcess& p;
        ~Ender()
        {
            if (p.state() != QProcess::NotRunning) {
                ::kill(pid_t(p.processId()), SIGTERM);
                if (!p.waitForFinished(30000))
                    p.kill();
                p.waitForFinished(10000);
            }
        }
    } ender{first};
    // The first start takes the stale socket's place and answers (a start without files: it
    // shows its window).
    ASSERT_TRUE(testsupport::waitUntil([&] {
        return first.state() == QProcess::Running && handover::HandToRunning(runtime.Socket(), {}, 2000);
    }, 90000)) << first.readAllStandardError().toStdString();

    // A second start without files ends at once, and the first goes on.
    QProcess second;
    runtime.Start(second, {}, home.path(), home.path());
    ASSERT_TRUE(second.waitForStarted(30000));
    ASSERT_TRUE(second.waitForFinished(60000));
    EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().toStdString();
    EXPECT_EQ(first.state(), QProcess::Running);
}

namespace {
// A program that listens on the socket but takes no connection (frozen, or behind with its
// work), with its queue of waiting connections already full.
struct FrozenProgram {
    QByteArray path;
    int fd = -1;
    QList<int> waiting;
    explicit FrozenProgram(const QString& socketPath) : path(QFile::encodeName(socketPath))
    {
        fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un addr {};
        addr.sun_family = AF_UNIX;
        std::memcpy(addr.sun_path, path.constData(), size_t(path.size()));
        if (::bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, 0) != 0)
            return;
        for (int i = 0; i < 64; ++i) {
            const int c = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
            if (::connect(c, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0) {
                ::close(c);
                break;   // the queue is full
            }
            waiting << c;
        }
    }
    // The program ends: whoever still waits on it is refused.
    void End()
    {
        for (int c : waiting)
            ::close(c);
        waiting.clear();
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
    ~FrozenProgram() { End(); }
};

// Runs f on a thread of its own and says whether it ended within ms; when it did not, the
// frozen program ends so that f returns and the test goes on.
template <typename F>
bool EndsWithout(FrozenProgram& frozen, int ms, F f)
{
    auto run = std::async(std::launch::async, f);
    const bool ended = run.wait_for(std::chrono::milliseconds(ms)) == std::future_status::ready;
    if (!ended)
        frozen.End();
    run.wait();
    return ended;
}
} // namespace

TEST(HandOver, ALaterStartDoesNotWaitOnAProgramThatTakesNoConnection)
{
    RuntimeScope runtime;
    ASSERT_TRUE(runtime.dir.isValid());
    FrozenProgram frozen(runtime.Socket());
    ASSERT_FALSE(frozen.waiting.isEmpty());

    // The later start, as the program begins: it gives up by its own limits (at most five
    // seconds for the start lock and five for the hand-over) and runs alone, leaving the socket
    // to the program that holds it. A start that waited on the program would still be waiting
    // when the frozen program is let go, far beyond those limits.
    bool handed = true;
    ASSERT_TRUE(EndsWithout(frozen, 30000, [&] {
        handed = handover::HandOverOrClaim({QStringLiteral("/tmp/a.orl")});
    }));
    EXPECT_FALSE(handed);
    EXPECT_EQ(handover::ProgramListener(), nullptr);

    // Claiming the socket looks whether a program holds it, and does not wait on it either.
    bool claimed = true;
    ASSERT_TRUE(EndsWithout(frozen, 30000, [&] {
        handover::Listener l;
        claimed = l.Listen(runtime.Socket());
    }));
    EXPECT_FALSE(claimed);
    EXPECT_TRUE(QFileInfo(runtime.Socket()).exists());
}

namespace {
// Delivers an event straight to its receiver, as the application class's base does.
struct PlainDelivery {
    virtual ~PlainDelivery() = default;
    virtual bool notify(QObject* receiver, QEvent* event) { return receiver->event(event); }
};
class ThrowsInAnEvent : public QObject {
public:
    bool event(QEvent*) override { throw fw::OutOfBoundsException(QStringLiteral("row 12")); }
};
} // namespace

TEST_F(AppTest, AnExceptionInsideAnEventStopsAtTheEventLoop)
{
    QString reported;
    App::Instance().BugReporterHook = [&](const QString& type, const QString&, const QString&) {
        reported = type;
        return true;
    };
    EventExceptionGuard<PlainDelivery> guard;
    ThrowsInAnEvent receiver;
    QEvent event(QEvent::User);
    bool handled = true;
    EXPECT_NO_THROW(handled = guard.notify(&receiver, &event));
    EXPECT_FALSE(handled);
    EXPECT_EQ(reported, QStringLiteral("OutOfBoundsException"));
    ASSERT_FALSE(Messages().isEmpty());
    EXPECT_TRUE(Messages().last().startsWith(QStringLiteral("OutOfBoundsException")));
}

TEST_F(AppTest, SplashTakesItsPlaceAndRemembersDontShowAgain)
{
    EasyPrefs::InitPrefFile();
    bool seen = false;
    fw::DialogScript::PushModal([&](QObject* window) {
        seen = true;
        auto* splash = qobject_cast<SplashScreen*>(window);
        ASSERT_NE(splash, nullptr);
        EXPECT_EQ(Globals::wSplash, splash);
        EXPECT_EQ(QSize(splash->Width(), splash->Height()), QSize(512, 260));
        EXPECT_EQ(splash->Frame(), int(fw::Window::PlainBox));
        EXPECT_EQ(splash->Timer1()->Period(), 3000);
        EXPECT_EQ(splash->Timer1()->Mode(), int(fw::Timer::ModeSingle));
        fw::CheckBox* box = splash->CheckBox1();
        EXPECT_EQ(box->Caption(), QStringLiteral("Don't Show Again"));
        EXPECT_EQ(QRect(box->Left(), box->Top(), box->Width(), box->Height()), QRect(9, 234, 179, 20));
        // The finger over the box, the plain pointer again once it leaves.
        box->OnMouseEnter();
        EXPECT_EQ(box->MouseCursor(), fw::Cursor::Finger);
        box->OnMouseExit();
        EXPECT_EQ(box->MouseCursor(), fw::Cursor::Standard);
        // Ticked and unticked again: the preference stays off.
        box->SetValue(true);
        box->SetValue(false);
    });
    Splash::ShowModal();
    EXPECT_TRUE(seen);
    EXPECT_EQ(Globals::wSplash, nullptr);
    EXPECT_FALSE(EasyPrefs::GetPrefBoolean(QStringLiteral("Splash Screen"), true));
}

TEST_F(AppTest, SplashClosesAfterItsPeriodAndNotWhenTurnedOff)
{
    fw::DialogScript::End();   // really shown: the one-shot timer must end the modal run
    Splash::SetPeriod(150);
    // Should the splash's own timer never end it, the test ends the modal run itself, and fails.
    bool endedByTheTest = false;
    QTimer hang;
    hang.setSingleShot(true);
    QObject::connect(&hang, &QTimer::timeout, [&] {
        if (Globals::wSplash) {
            endedByTheTest = true;
            Globals::wSplash->Close();
        }
    });
    hang.start(60000);
    QElapsedTimer clock;
    clock.start();
    Splash::ShowModal();
    const qint64 took = clock.elapsed();
    hang.stop();
    Splash::SetPeriod(0);
    fw::DialogScript::Begin();
    EXPECT_GE(took, 100);   // not before the timer, give or take timer slack
    EXPECT_FALSE(endedByTheTest) << "the splash's timer did not close it";
    EXPECT_EQ(Globals::wSplash, nullptr);
    EXPECT_EQ(Splash::Period(), Splash::kShowMs);

    // With "false" stored the start shows no splash at all.
    EasyPrefs::InitPrefFile();
    EasyPrefs::SetPrefBoolean(QStringLiteral("Splash Screen"), false);
    ASSERT_TRUE(EasyPrefs::WritePrefFile());
    fw::DialogScript::ClearRecords();
    App::Instance().Event_Open();
    EXPECT_TRUE(fw::DialogScript::Records().isEmpty());
    EXPECT_EQ(Globals::wSplash, nullptr);
}

TEST_F(AppTest, AboutCommandOpensAnAboutWindow)
{
    App& app = App::Instance();
    fw::DialogScript::ClearRecords();
    EXPECT_TRUE(app._VersionInfo_Action());
    EXPECT_TRUE(Messages().isEmpty());
    About* about = Globals::wAbout;
    ASSERT_NE(about, nullptr);
    EXPECT_TRUE(about->isVisible());
    EXPECT_TRUE(Globals::wndList.contains(about));
    about->Close();
    EXPECT_EQ(Globals::wAbout, nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
