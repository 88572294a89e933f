// The real program's file dialogs, each asked from the menu item or button a user would use:
// their titles, prompts, button captions, start folders and places; the Open icon and the
// Home page's Open, which ask "Save Changes?" before their dialog; and Help > Help Window on
// the pages that have no help text of their own.
#include "app/App.h"
#include "shell/Preferences.h"
#include "browser/OrvaneBrowserWindow.h"
#include "dialogs/AudacityLabel.h"
#include "dialogs/FirmwareUpdate.h"
#include "formats/SessionFiles.h"
#include "globals/Globals.h"
#include "helpwindows/HelpWindow.h"
#include "mainwindow/form/SessionWindow.h"
#include "model/Session.h"
#include "framework_base/FolderItem.h"
#include "framework_core/Dialogs.h"
#include "framework_core/FileDialogPlace.h"
#include "framework_core/StartFolder.h"
#include "framework_core/Shell.h"
#include "framework_ui/Buttons.h"
#include "framework_ui/TextControls.h"
#include "framework_ui/Window.h"
#include "kits/TheBigUndo.h"
#include "support/MenuChoice.h"
#include "support/TestSupport.h"
#include "support/UserInput.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

using userinput::Click;

// Runs the whole application in-process, with its settings and data in a temporary folder and its
// dialogs answered by fw::DialogScript. Each test chooses menu items or clicks controls, queues
// any message box answer before the action that needs it, and then checks what the script recorded
// or what the windows show. The program keeps its state in Globals and in the App singleton, which
// outlive a test. SetUp therefore opens a new document for each one, and TearDown puts the shared
// state back for the next.
class ProgramDialogs : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The data and preference folders are redirected before EarlyStartup, so that startup
        // neither reads nor changes the settings of the user running the tests.
        qputenv("XDG_DATA_HOME", QFile::encodeName(dir.filePath("data")));
        EasyPrefs::SetPrefFolder(dir.filePath("config"));
        EasyPrefs::Reset();
        // Scripting is on before startup: a dialog raised while the program starts would otherwise
        // wait for a person.
        fw::DialogScript::Begin();
        App::Instance().EarlyStartup();
        App::Instance().Event_NewDocument();
        main = dynamic_cast<SessionWindow*>(App::Instance().MainWindow);
        ASSERT_NE(main, nullptr);
        ASSERT_TRUE(testsupport::waitUntil([&] { return main->isVisible(); }, 30000));
        // A folder of its own, different from Documents, so that a test can tell which of the two
        // a dialog started in.
        last = dir.filePath("last");
        QDir().mkpath(last);
        Globals::LastDirectory = fw::FolderItem(last);
        fw::DialogScript::ClearRecords();
    }
    void TearDown() override
    {
        // gtest calls TearDown even when an assertion stopped SetUp. main is then still null if
        // the window was never found, and the lines below dereference it.
        if (!main)
            return;
        // The result of the wait is not checked: after 20 seconds the clean-up goes on regardless.
        testsupport::waitUntil([] { return Globals::t.isEmpty(); }, 20000);
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* win = qobject_cast<fw::Window*>(w); win && win != main && win->isVisible())
                win->Close();
        // No event loop runs between here and the end of the test, so deletions that Close() left
        // pending are carried out by hand, while the main window still exists.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Globals::oVolume = fw::FolderItem();
        Globals::LastDirectory = fw::FolderItem();
        fw::ClearVolumesForTesting();
        // Marked unchanged before the main window closes, so that closing it has no unsaved work
        // to ask about.
        Globals::Changed = false;
        main->Close();
        delete main;
        // App and Globals hold plain pointers to the window just deleted; they are cleared so that
        // the next test's startup does not meet a dangling one.
        App::Instance().MainWindow = nullptr;
        Globals::wnd = nullptr;
        Globals::sess.reset();
        fw::TheBigUndo::Stop();
        // The script ends only after all the windows are gone, so a dialog raised while closing
        // still finds it active.
        fw::DialogScript::End();
        EasyPrefs::Reset();
        EasyPrefs::SetPrefFolder(QString());
    }
    bool Menu(const QStringList& path) { return testsupport::ChooseMenu(*main, path); }
    // The texts of the message boxes and the kinds of the file dialogs, in the order asked.
    QStringList Asked() const
    {
        QStringList out;
        // A message box answered before an open dialog gives {"Save Changes?", "Open"}: the box
        // appears by its text, the file dialog by its kind.
        for (const fw::DialogRecord& r : fw::DialogScript::Records())
            out << (r.kind == QLatin1String("MsgBox") ? r.text : r.kind);
        return out;
    }

    // Removes the folder when the fixture is destroyed, which is after TearDown has closed
    // everything that uses it.
    QTemporaryDir dir;
    QString last;
    SessionWindow* main = nullptr;
};

// One row for each file dialog. Rows are matched to the recorded dialogs by position; `what` only
// labels a failure.
struct Expected {
    const char* what;
    const char* kind;
    const char* title;
    const char* prompt;
    const char* caption;   // the choose button's own caption, "" for the dialog's
    bool inLastFolder;     // else the Documents folder
    QPoint place;          // (-1, -1): where the platform puts it
};

TEST_F(ProgramDialogs, EveryFileDialogHasItsTitlePromptCaptionAndStartFolder)
{
    const QPoint platform(-1, -1);
    const QString documents = fw::StartFolder(fw::SpecialFolder::Documents().NativePath());
    // A changed session of three segments, never saved.
    ASSERT_TRUE(Menu({"Segment Tools", "Add Segment"}));
    ASSERT_TRUE(Menu({"Segment Tools", "Add Segment"}));
    // The unsaved change is what makes the two Open commands below ask their question first.
    ASSERT_TRUE(Globals::Changed);
    fw::DialogScript::ClearRecords();

    // The card, for the card browser, and the firmware update volume.
    const QString card = dir.filePath("ORVANE SD");
    QDir().mkpath(card + "/3 ORL");
    const QString avs = dir.filePath("AVS");
    QDir().mkpath(avs);
    // Folders of the temporary directory act as the mounted volumes, so the test needs no device.
    // TearDown clears the list again.
    fw::SetVolumesForTesting(QList<fw::TestVolume>{
        fw::TestVolume{fw::FolderItem(card), QStringLiteral("ORVANE SD"), 7948206080LL, 3204448256LL, {}},
        fw::TestVolume{fw::FolderItem(avs), QStringLiteral("Orvane AVS"), 0, 0, QStringLiteral("/dev/fakeavs1")}});
    Globals::oVolume = fw::FolderItem(card);

    // The rows must stay in the order of the actions below. A new action that opens a file dialog
    // needs its row at the same position.
    const Expected expected[] = {
        {"File > Open", "Open", "Browse for a Orvane Session", "Open a Orvane Basic Session File.", "", true, platform},
        {"File > Open ORN", "Open", "Browse for a Orvane Session", "Open a Orvane Internal Session File.", "", true, platform},
        {"File > Insert Session", "Open", "Browse for a Orvane Session", "Open a Orvane Basic Session File.", "", true, platform},
        {"File > Save", "Save", "Saving Orvane Session", "Save Orvane Basic Session File.", "", true, platform},
        {"File > Save As", "Save", "Saving Orvane Session", "Save Orvane Basic Session File.", "", true, platform},
        {"File > Save ORN", "Save", "Saving Orvane Session", "Save a Orvane Internal Session File.", "", true, platform},
        {"the basic image alone", "Save", "Saving Orvane Session", "Save a Orvane Internal Session File.", "", true, platform},
        {"both files side by side", "Save", "Saving Orvane Session", "Save a Orvane Internal Session File.", "", true, platform},
        {"File > Import > GNaural Session", "Open", "Importing GNaural", "Open a GNaural Schedule.", "", true, platform},
        {"Label window > Load", "Open", "Load Audacity Labels", "Open a text file containing Audacity labels.", "", false, platform},
        {"Label window > Export", "Save", "Saving Audacity Label File", "Save Audacity Label File.", "", true, platform},
        {"Orvane Browser > Add Files", "OpenMany", "Select Orvane Compatible Files", "File Types: mp3,wav, or orl",
         "Select Files", false, QPoint(50, 50)},
        {"Orvane Browser > Back Up Card", "Folder", "Select a Folder on Your Computer", "", "Backup", false, QPoint(50, 50)},
        {"Update Firmware > Update", "Open", "Locate Orvane Firmware File",
         "Select the Orvane firmware zip archive or bin file", "", false, platform},
    };

    fw::DialogScript::PushMsgBoxResult(fw::MR_No);   // "Save Changes?" comes first
    ASSERT_TRUE(Menu({"File", "Open"}));
    // No path is queued for any dialog, so each counts as cancelled. The first Open therefore left
    // the changed session in place, and the question comes again.
    fw::DialogScript::PushMsgBoxResult(fw::MR_No);
    ASSERT_TRUE(Menu({"File", "Open ORN"}));
    ASSERT_TRUE(Menu({"File", "Insert Session"}));
    ASSERT_TRUE(Menu({"File", "Save"}));
    Globals::sess->SetSessPath(QDir(last).filePath("Mine"));   // Save As is offered for a saved session
    ASSERT_TRUE(Menu({"File", "Save As"}));
    ASSERT_TRUE(Menu({"File", "Save ORN"}));
    // No menu item saves these two; the save flows call them.
    sessionfiles::CompileSess(*Globals::sess);
    sessionfiles::Encode(*Globals::sess);
    // Together the three calls account for one row, "the basic image alone": compiling and
    // encoding open no file dialog.
    sessionfiles::SaveORL(*Globals::sess);
    // The two-file save asks where for a session without a file (a cancelled Save As keeps the
    // session's file).
    Globals::sess->SetSessPath(QString());
    sessionfiles::SaveSessOrg(*Globals::sess);
    ASSERT_TRUE(Menu({"File", "Import", "GNaural Session"}));
    ASSERT_TRUE(Menu({"File", "Import", "Audacity Label File"}));
    ASSERT_NE(Globals::wAudacityLabel, nullptr);
    Click(Globals::wAudacityLabel->FindControl("btnLoadAudacity"));
    ASSERT_TRUE(Menu({"File", "Export", "Audacity Label File"}));
    Click(Globals::wAudacityLabel->FindControl("btnExportAudacityLabel"));
    ASSERT_TRUE(Menu({"View", "Orvane Browser"}));
    ASSERT_NE(Globals::wOrvaneBrowser, nullptr);
    Click(Globals::wOrvaneBrowser->bvlAddFiles());
    fw::DialogScript::PushMsgBoxResult(fw::MR_Yes);   // "Backup can take a long time. ... Continue?"
    Click(Globals::wOrvaneBrowser->bvlBackUpCard());
    ASSERT_TRUE(Menu({"View", "Update Firmware"}));
    ASSERT_NE(Globals::wFirmwareUpdate, nullptr);
    // The volume check is clicked before Update, with the second test volume there for it to find.
    Click(Globals::wFirmwareUpdate->btnFirmwareVolCheck());
    Click(Globals::wFirmwareUpdate->btnUpdate());

    // Message boxes and modal windows share the record list but have no start folder or place.
    // Leaving them out makes index i mean the same dialog in all three lists.
    QList<fw::DialogRecord> dialogs;
    for (const fw::DialogRecord& r : fw::DialogScript::Records())
        if (r.kind != QLatin1String("MsgBox") && r.kind != QLatin1String("MessageDialog")
            && r.kind != QLatin1String("Modal"))
            dialogs << r;
    const QStringList& folders = fw::DialogScript::StartFolders();
    const QList<QPoint>& places = fw::DialogScript::FileDialogPlaces();
    // The sizes are asserted, not just expected, because the loop indexes all the lists with one
    // counter. On a mismatch the message lists everything that was asked.
    ASSERT_EQ(dialogs.size(), qsizetype(std::size(expected))) << Asked().join(" | ").toStdString();
    ASSERT_EQ(folders.size(), dialogs.size());
    ASSERT_EQ(places.size(), dialogs.size());
    for (qsizetype i = 0; i < dialogs.size(); ++i) {
        const Expected& e = expected[i];
        SCOPED_TRACE(e.what);
        EXPECT_EQ(dialogs[i].kind, e.kind);
        EXPECT_EQ(dialogs[i].text, e.title);
        EXPECT_EQ(dialogs[i].prompt, e.prompt);
        // "Backup" expects a list holding that one caption; an empty caption expects an empty
        // list, not a list with an empty string.
        EXPECT_EQ(dialogs[i].buttons, *e.caption ? QStringList{e.caption} : QStringList{});
        EXPECT_EQ(folders[i], e.inLastFolder ? last : documents);
        EXPECT_EQ(places[i], e.place);
    }
}

TEST_F(ProgramDialogs, TheOpenIconAndTheHomePagesOpenAskToSaveChangesBeforeTheirDialog)
{
    fw::Control* icon = main->FindControl("cnvOpen1");
    ASSERT_NE(icon, nullptr);
    ASSERT_TRUE(Menu({"View", "Home"}));
    fw::Control* homeOpen = main->FindControl("bvlHomeOpen");
    ASSERT_NE(homeOpen, nullptr);
    for (fw::Control* open : {icon, homeOpen}) {
        SCOPED_TRACE(open->Name().toStdString());
        ASSERT_TRUE(Menu({"Segment Tools", "Add Segment"}));
        // Adding a segment may leave another page in front, so Home is chosen again before its
        // button is clicked.
        ASSERT_TRUE(Menu({"View", "Home"}));
        ASSERT_TRUE(Globals::Changed);
        // A shared pointer, not a bare address: it keeps the old session alive, so a new session
        // could not get the same address and pass for the old one.
        const auto before = Globals::sess;
        const QString title = main->Title();

        // Cancel: nothing more happens, no dialog.
        fw::DialogScript::ClearRecords();
        fw::DialogScript::PushMsgBoxResult(fw::MR_Cancel);
        // The click is handled before mouseClick returns, dialogs included, so the answer must
        // already be queued and the records can be read straight after.
        QTest::mouseClick(open->Widget(), Qt::LeftButton, {}, open->Widget()->rect().center());
        EXPECT_EQ(Asked(), QStringList{"Save Changes?"});
        EXPECT_EQ(Globals::sess, before);
        EXPECT_TRUE(Globals::Changed);
        EXPECT_EQ(main->Title(), title);

        // No: the open dialog comes after the question; cancelled, the session stays.
        fw::DialogScript::ClearRecords();
        fw::DialogScript::PushMsgBoxResult(fw::MR_No);
        QTest::mouseClick(open->Widget(), Qt::LeftButton, {}, open->Widget()->rect().center());
        EXPECT_EQ(Asked(), (QStringList{"Save Changes?", "Open"}));
        EXPECT_EQ(Globals::sess, before);
    }
}

TEST_F(ProgramDialogs, TheSessionStartFrequencyShowsItsTextAsTyped)
{
    ASSERT_TRUE(Menu({"Segment Tools", "Add Segment"}));   // offered from three segments on
    ASSERT_TRUE(Menu({"Segment Tools", "Ramp", "Ramp Session Start"}));
    fw::Window* dialog = nullptr;
    // The dialog is recognised by being a visible window, other than the main one, that holds a
    // txtFreq field.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* win = qobject_cast<fw::Window*>(w); win && win != main && win->isVisible()
                                                       && win->FindControl("txtFreq"))
            dialog = win;
    ASSERT_NE(dialog, nullptr);
    auto* field = dynamic_cast<fw::TextField*>(dialog->FindControl("txtFreq"));
    ASSERT_NE(field, nullptr);
    dialog->activateWindow();
    // Keyboard focus belongs to the active window. Without this wait the field might never gain
    // focus, and so never lose it below, which is the moment under test.
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
    field->Widget()->setFocus();
    QLineEdit* edit = field->Widget()->findChild<QLineEdit*>();
    // findChild searches only below a widget, so a field whose own widget is the line edit needs
    // this second try.
    if (!edit)
        edit = qobject_cast<QLineEdit*>(field->Widget());
    ASSERT_NE(edit, nullptr);
    QTest::keyClicks(edit, QStringLiteral("12.345"));
    // The focus leaves the field: it still shows what was typed, not "12.35".
    edit->clearFocus();
    ASSERT_FALSE(edit->hasFocus());
    EXPECT_EQ(edit->text(), "12.345");
    EXPECT_EQ(field->Text(), "12.345");
    // The upper limit still holds.
    field->Widget()->setFocus();
    // Selecting all makes the typed 70 replace "12.345" instead of being added to it. When the
    // focus leaves, 70 is brought down to 65.
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("70"));
    edit->clearFocus();
    EXPECT_EQ(edit->text(), "65");
}

TEST_F(ProgramDialogs, HelpWindowWritesOnlyThePagesWithAHelpTextOfTheirOwn)
{
    struct Page {
        const char* what;
        // An ASSERT_ inside one of these functions returns from that function only; the loop still
        // goes on to open the help window.
        std::function<void()> show;
        int textOf;   // the page whose text the window shows, -1 for its opening text
    };
    const Page pages[] = {
        {"Home", [&] { ASSERT_TRUE(Menu({"View", "Home"})); }, -1},
        {"Audio", [&] { ASSERT_TRUE(Menu({"View", "Audio"})); }, -1},
        {"XML", [&] {
             ASSERT_TRUE(Menu({"View", "Wizard"}));
             Click(main->FindControl("btnViewWzPreset"));
             // Confirms that the button really led to tab 6 before the help window is opened for
             // it.
             ASSERT_EQ(main->ControlProperty("TabPanel1", -1, "Value").toInt(), 6);
         }, -1},
        {"Graph", [&] { ASSERT_TRUE(Menu({"View", "Graph"})); }, 4},
        {"Grid", [&] { ASSERT_TRUE(Menu({"View", "Grid"})); }, 3},
    };
    for (const Page& p : pages) {
        SCOPED_TRACE(p.what);
        p.show();
        ASSERT_TRUE(Menu({"Help", "Help Window"}));
        HelpWindow* help = Globals::wHelp;
        ASSERT_NE(help, nullptr);
        // Graph, with 4, must show App::HelpText(4); Home, with -1, must show the text the window
        // opens with.
        EXPECT_EQ(help->txtHelp()->Text(), p.textOf < 0 ? HelpWindow::FirstText() : App::HelpText(p.textOf));
        help->Close();
        // Carries out any deletion Close() left pending, so that the next page does not find the
        // previous page's window and text.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace
