// The update window driven by the real update check against a loopback server: the captions
// of its buttons after each outcome, Cancel, Done and Close, Retry, and the "Auto Updates"
// switch written under a temporary home.
#include "helpwindows/UpdateWindow.h"

#include "net/VersionCheck.h"
#include "framework_ui/Listbox.h"
#include "framework_ui/TextControls.h"
#include "framework_ui/ValueControls.h"
#include "support/LoopbackServer.h"
#include "support/TestSupport.h"
#include "WindowsFixture.h"

#include <QPointer>
#include <QTcpServer>

using testsupport::LoopbackServer;
using testsupport::waitUntil;

namespace {

// Runs update windows against a server on the local machine, so no test depends on the network
// outside. The update code takes its temporary folder and its ways to open a browser or a folder
// from a shared environment, which is replaced for each test and put back afterwards. A test
// either lets a real check run to its end through Checked, or installs a starter that begins none
// and works the buttons alone.
class UpdateWindowTest : public WindowsTest {
protected:
    QTemporaryDir temp;
    net::UpdateEnvironment saved;
    LoopbackServer server;

    void SetUp() override
    {
        WindowsTest::SetUp();
        // Copied before the lines below change the shared environment, so TearDown can restore all
        // of it.
        saved = net::Environment();
        net::Environment().temporaryFolder = [this] { return temp.path(); };
        // Opening a browser or a folder does nothing here, so a check cannot disturb the desktop.
        net::Environment().openInBrowser = [](const QString&) {};
        net::Environment().showFolder = [](const QString&) {};
    }
    void TearDown() override
    {
        // The base class goes first, then pending events are handled, and the environment is
        // restored last, because a check that is still ending may use the temporary folder.
        WindowsTest::TearDown();
        // Checks still running end with their windows.
        QCoreApplication::processEvents();
        net::Environment() = saved;
    }
    // A window whose check of `address` has run to its end.
    updateWin* Checked(const QString& address)
    {
        updateWin* w = helpwin::OpenUpdateWindow(address);
        // A check counts as ended when Retry is enabled, the window is closed or the second button
        // no longer says Cancel. The wait is at most 60 seconds. EXPECT is used because ASSERT
        // cannot stand in a function that returns a value.
        EXPECT_TRUE(waitUntil([&] { return w->startTry()->Enabled() || w->IsClosed()
                                           || w->stopDone()->Caption() != QLatin1String("Cancel"); }, 60000));
        return w;
    }
    // The description as the server sends it: one NAME = value pair to a line, with the version
    // filled in.
    static QByteArray Description(const char* version)
    {
        return QByteArray("NAME = Orvane\nVERSION = ") + version + "\nURL = https://example.invalid/x.dmg\n";
    }
};

} // namespace

TEST_F(UpdateWindowTest, OutcomesOfTheCheckSetTheCaptions)
{
    server.answer("/forbidden", "403 Forbidden", "no");
    server.answer("/boom", "500 Internal Server Error", "no");
    server.answer("/latest", "200 OK", Description("1.5"));
    QTcpServer closed;
    // Port 0 lets the system pick a free port. Its number is read before closing, since a closed
    // server reports 0; afterwards nothing listens there and the connection is refused.
    closed.listen(QHostAddress::LocalHost, 0);
    const QString refused = QStringLiteral("http://127.0.0.1:%1/x").arg(closed.serverPort());
    closed.close();

    struct Case {
        QString address;
        const char* stopDone;
        bool barAtMaximum;
    };
    // The server has no answer set for /missing. A refused connection still leaves the bar at its
    // maximum, so a full bar alone does not mean success; the Done caption does.
    const Case cases[] = {
        {server.url("/forbidden"), "Close", false},
        {server.url("/missing"), "Close", false},
        {server.url("/boom"), "Close", false},      // an unexpected status can be retried too
        {refused, "Close", true},
        {server.url("/latest"), "Done", true},      // the description arrived whole
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address.toStdString());
        updateWin* w = Checked(c.address);
        EXPECT_EQ(w->startTry()->Caption(), "Retry");
        EXPECT_TRUE(w->startTry()->Enabled());
        EXPECT_EQ(w->stopDone()->Caption(), c.stopDone);
        // Compared as yes or no: a bar short of 100 may stand at any value.
        EXPECT_EQ(w->ProgressBar1()->Value() == 100, c.barAtMaximum);
        EXPECT_EQ(w->Log()->Cell(0, 0), "Connecting to Server");
        // The newest row is in view.
        const fw::Listbox* log = w->Log();
        EXPECT_LE(log->ScrollPosition(), log->LastIndex());
        // The last row lies below the first visible row plus the number of rows in view; at least
        // one row is counted even when the list reports none.
        EXPECT_LT(log->LastIndex(), log->ScrollPosition() + std::max(1, log->VisibleRowCount()));
        w->Close();
    }
}

TEST_F(UpdateWindowTest, CancelDoneAndClose)
{
    QStringList started;
    // The window opens in its starting state with Cancel showing, and no check runs to change it.
    // The starter refers to a local list, so it is removed before the test returns.
    updateWin::SetCheckStarter([&](updateWin&, const QString& a) { started << a; });
    updateWin* w = helpwin::OpenUpdateWindow(QStringLiteral("https://a.invalid/u"));
    EXPECT_EQ(Globals::wUpdate, w);
    EXPECT_TRUE(Globals::wndList.contains(w));
    // Each new log row scrolls into view.
    for (int i = 0; i < 30; ++i)
        w->AppendLog(QString::number(i));
    EXPECT_GT(w->Log()->ScrollPosition(), 0);
    // Thirty rows were added, so the row with index 29 must lie within the rows in view.
    EXPECT_LT(29, w->Log()->ScrollPosition() + w->Log()->VisibleRowCount());
    // The same button does two things in turn: the first push cancels and turns the caption to
    // Close, the second push closes.
    w->stopDone()->Push();
    EXPECT_TRUE(w->cancel);
    EXPECT_EQ(w->StatusLabel()->Text(), "Operation Cancelled");
    EXPECT_EQ(w->startTry()->Caption(), "Retry");
    EXPECT_EQ(w->stopDone()->Caption(), "Close");
    EXPECT_FALSE(w->IsClosed());
    w->stopDone()->Push();
    EXPECT_TRUE(w->IsClosed());
    EXPECT_EQ(Globals::wUpdate, nullptr);
    EXPECT_FALSE(Globals::wndList.contains(w));

    updateWin* done = helpwin::OpenUpdateWindow(QStringLiteral("https://a.invalid/u"));
    // Sets the caption as a finished check would. The button then writes Finished and closes in a
    // single push.
    done->SetStopDone(QStringLiteral("Done"));
    done->stopDone()->Push();
    EXPECT_EQ(done->StatusLabel()->Text(), "Finished");
    EXPECT_TRUE(done->IsClosed());
    updateWin::SetCheckStarter({});
}

TEST_F(UpdateWindowTest, RetryChecksTheWindowsOwnAddressAndCanBeCancelled)
{
    // Retry builds its address from this preference, as the request at the end shows: it asks for
    // /update/myapp.upd and not for the /missing the window was opened with.
    EasyPrefs::SetPrefString(QStringLiteral("Update Server"), server.url(""));
    updateWin* w = Checked(server.url("/missing"));
    ASSERT_EQ(w->stopDone()->Caption(), "Close");
    // The number of rows so far is also the index of the first row the retry adds.
    const int rows = w->Log()->ListCount();
    // A file left from an earlier download; Retry has to remove it before it starts.
    QFile leftover(QDir(temp.path()).filePath("myapp.upd"));
    ASSERT_TRUE(leftover.open(QIODevice::WriteOnly));
    leftover.close();
    // Forgets the request of the first check, so exactly one must be counted after the retry.
    server.requests.clear();

    w->startTry()->Push();
    // From here to the wait no events are handled, so these are the states Retry sets at once,
    // before the server can answer.
    EXPECT_FALSE(QFile::exists(leftover.fileName()));
    EXPECT_FALSE(w->startTry()->Enabled());
    EXPECT_EQ(w->stopDone()->Caption(), "Cancel");
    EXPECT_EQ(w->ProgressBar1()->Value(), 0);
    EXPECT_EQ(w->Log()->Cell(rows, 0), "Connecting to Server");
    EXPECT_EQ(w->StatusLabel()->Text(), "Attempting Connection...");
    ASSERT_TRUE(waitUntil([&] { return w->startTry()->Enabled(); }, 60000));
    ASSERT_EQ(server.requests.size(), 1);
    EXPECT_TRUE(server.requests.first().startsWith("GET /update/myapp.upd "));
    EXPECT_EQ(w->CheckedAddress(), server.url("/update/myapp.upd"));
}

TEST_F(UpdateWindowTest, ClosingAnOlderWindowKeepsTheNewerOnesCheck)
{
    // A starter that does nothing keeps both windows open and unchanged.
    updateWin::SetCheckStarter([](updateWin&, const QString&) {});
    updateWin* older = helpwin::OpenUpdateWindow(QString());
    updateWin* newer = helpwin::OpenUpdateWindow(QString());
    EXPECT_EQ(older->pos(), newer->pos());
    older->Close();
    // The global names the newer window, and closing the older one must not clear it.
    EXPECT_EQ(Globals::wUpdate, newer);
    newer->Close();
    EXPECT_EQ(Globals::wUpdate, nullptr);
    updateWin::SetCheckStarter({});
}

TEST_F(UpdateWindowTest, AutoUpdatesSwitchIsWrittenAtOnce)
{
    updateWin::SetCheckStarter([](updateWin&, const QString&) {});
    updateWin* w = helpwin::OpenUpdateWindow(QString());
    EXPECT_EQ(w->btnUpdate()->Caption(), "Turn Auto Off");
    w->btnUpdate()->Push();
    // The preference file is read straight after the push, so the switch is not held back until
    // the window closes.
    EXPECT_TRUE(PrefFile().contains("Auto Updates=false\n"));
    EXPECT_EQ(w->btnUpdate()->Caption(), "Turn Auto On");
    // Turning the switch off tells the user about the manual way. Turning it on says nothing, so
    // the count below stays at one.
    EXPECT_EQ(Messages(), QStringList{"You can check for updates manually using the Help menu."});
    w->btnUpdate()->Push();
    EXPECT_TRUE(PrefFile().contains("Auto Updates=true\n"));
    EXPECT_EQ(w->btnUpdate()->Caption(), "Turn Auto Off");
    EXPECT_EQ(Messages().size(), 1);
    w->Close();

    // Set before the window opens, because the caption is chosen from the stored preference at
    // opening.
    EasyPrefs::SetPrefBoolean(QStringLiteral("Auto Updates"), false);
    updateWin* off = helpwin::OpenUpdateWindow(QString());
    EXPECT_EQ(off->btnUpdate()->Caption(), "Turn Auto On");
    updateWin::SetCheckStarter({});
}
