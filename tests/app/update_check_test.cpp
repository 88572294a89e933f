// Help > Check for Updates on the real main window, against a loopback update server set in the
// preferences: how a download that breaks off ends, and which address the window's Retry asks.
#include "AppWindowFixture.h"

#include "helpwindows/UpdateWindow.h"
#include "net/VersionCheck.h"
#include "framework_ui/Listbox.h"
#include "framework_ui/TextControls.h"
#include "framework_ui/ValueControls.h"
#include "support/LoopbackServer.h"
#include "support/MenuChoice.h"
#include "support/TestSupport.h"
#include "support/UserInput.h"

#include <QDir>
#include <QProgressBar>
#include <QPointer>

using testsupport::LoopbackServer;
using testsupport::waitUntil;

namespace {

// Drives the real update window from the menu against a loopback server, with temporary folders,
// harmless callbacks and queued message box answers in place of the user's desktop, browser and
// replies. A test sets the server's replies and queues the answers first, because choosing the
// menu item runs the check to its end. It then compares the log rows, status text, button
// captions, saved files, boxes shown and requests received. The update environment is shared by
// the whole process, so it is saved before each test and put back after it.
class UpdateCheckTest : public AppWindowTest {
protected:
    LoopbackServer server;
    // Separate folders let a test tell a partial file left behind from a file delivered to the
    // user.
    QTemporaryDir temp;
    QTemporaryDir desktop;
    net::UpdateEnvironment saved;
    bool quitAsked = false;

    void SetUp() override
    {
        AppWindowTest::SetUp();
        // Copied before the callbacks are replaced. The new ones capture this fixture, so they
        // must not outlive it.
        saved = net::Environment();
        net::Environment().temporaryFolder = [this] { return temp.path(); };
        net::Environment().desktopFolder = [this] { return desktop.path(); };
        net::Environment().showFolder = [](const QString&) {};
        net::Environment().openInBrowser = [](const QString&) {};
        net::Environment().quit = [this] { quitAsked = true; };
        // Only the server's base address is set; the check adds its own path, such as
        // /update/mac/myapp.upd.
        EasyPrefs::SetPrefString(QStringLiteral("Update Server"), server.url(""));
    }
    void TearDown() override
    {
        // The window is closed and destroyed while the callbacks still point at a live fixture;
        // only then is the saved environment put back.
        if (Globals::wUpdate)
            Globals::wUpdate->Close();
        // Deferred deletions are sent by name because processEvents may leave them pending when no
        // event loop is running.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        net::Environment() = saved;
        AppWindowTest::TearDown();
    }
    // The description the menu's check fetches offers version 9 at the server's /x.dmg.
    void OfferNewVersion(const QByteArray& path = "/update/mac/myapp.upd")
    {
        // The URL line holds the full address, so an accepted download comes back to this same
        // server.
        server.answer(path, "200 OK", "NAME = Orvane\nVERSION = 9\nURL = " + server.url("/x.dmg").toUtf8() + "\n");
    }
    // Help > Check for Updates, run until the window's check has ended.
    updateWin* CheckFromTheMenu()
    {
        // ASSERT macros need a function that returns void, so failures are recorded with EXPECT
        // and callers check the returned pointer.
        EXPECT_TRUE(testsupport::ChooseMenu(*w, {QStringLiteral("Help"), QStringLiteral("Check for Updates")}));
        updateWin* u = Globals::wUpdate;
        EXPECT_NE(u, nullptr);
        if (u) {
            // The button reads Cancel while the check runs and Close or Done afterwards. On a
            // timeout the failure is recorded and the window is still returned.
            EXPECT_TRUE(waitUntil([&] { return u->stopDone()->Caption() != QLatin1String("Cancel"); }, 60000));
        }
        return u;
    }
    static QStringList Rows(updateWin* u)
    {
        QStringList rows;
        for (int i = 0; i < u->Log()->ListCount(); ++i)
            rows << u->Log()->Cell(i, 0);
        return rows;
    }
    QStringList Asked() const
    {
        QStringList out;
        // Each entry is the box's title, a colon and its message, in the order the boxes were
        // recorded.
        for (const auto& r : fw::DialogScript::Records())
            out << r.detail + QStringLiteral(": ") + r.text;
        return out;
    }
    // Every row of the log is drawn whole in the window (nothing cut short with an ellipsis).
    static void ExpectEveryRowReadable(updateWin* u)
    {
        // Pending layout and resize events are handled first, so the fit is measured at the final
        // width.
        QApplication::processEvents();
        for (int i = 0; i < u->Log()->ListCount(); ++i)
            EXPECT_TRUE(u->Log()->CellTextFits(i, 0)) << u->Log()->Cell(i, 0).toStdString();
    }
    // The rows from `first` on, read one after the other, blanks aside.
    static QString Read(const QStringList& rows, int first)
    {
        // A long message is split over several rows, at places that depend on the width. Without
        // blanks, the rows "is" and "  refused" read as "isrefused" wherever the break falls.
        return rows.mid(first).join(QString()).remove(QLatin1Char(' '));
    }
    // The bar as it is drawn: the value of the window's own progress bar widget.
    static int DrawnProgress(updateWin* u)
    {
        auto* bar = qobject_cast<QProgressBar*>(u->ProgressBar1()->Widget());
        EXPECT_NE(bar, nullptr);
        // -1 differs from the 0 that the tests expect, so a missing bar cannot pass for an empty
        // one.
        return bar ? bar->value() : -1;
    }
    static QStringList Entries(const QString& folder)
    {
        // Hidden files are listed too, so a partial download under a dotted name would be noticed.
        return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    }
};

} // namespace

TEST_F(UpdateCheckTest, ADownloadThatBreaksOffIsAFailedTransferAndNothingIsKept)
{
    // Each writes part of a body and then closes the connection.
    struct Case {
        const char* name;
        QByteArray reply;
    };
    // The first reply announces 100000 bytes and sends 10. The second sends one chunk of
    // hexadecimal a, which is 10 bytes, but not the zero-length chunk that ends a chunked body.
    // Taking the closed connection as the end would make both look whole.
    const Case cases[] = {
        {"shorter than announced", "HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n0123456789"},
        {"chunked without its last chunk", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\na\r\n0123456789\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OfferNewVersion();
        // The route stays in the fixture's server after the local cases are gone, so it holds its
        // own copy of the reply.
        server.routes["/x.dmg"] = [reply = c.reply](QTcpSocket* s, const QByteArray&) {
            s->write(reply);
            s->flush();
            // Qt writes out what is still waiting before it closes the socket, so the client does
            // receive the partial body.
            s->disconnectFromHost();
        };
        // Records pile up across the loop; clearing them makes Asked show this case alone.
        fw::DialogScript::ClearRecords();
        fw::DialogScript::PushMsgBoxResult(fw::MR_OK);   // "New Version Available": download it
        updateWin* u = CheckFromTheMenu();
        ASSERT_NE(u, nullptr);
        const QStringList all = Rows(u);
        const qsizetype commenced = all.indexOf(QStringLiteral("Download commenced."));
        ASSERT_GE(commenced, 0) << all.join('\n').toStdString();
        // Fetching the description succeeds and logs rows of its own, which must not be mistaken
        // for the download's result.
        const QStringList rows = all.mid(commenced);   // the download's own rows
        EXPECT_FALSE(rows.contains(QStringLiteral("Transfer Complete"))) << rows.join('\n').toStdString();
        EXPECT_TRUE(rows.contains(QStringLiteral("Error 102 ocurred during transfer"))) << rows.join('\n').toStdString();
        EXPECT_EQ(u->StatusLabel()->Text(), "An Error Ocurred While Updating.");
        EXPECT_EQ(u->stopDone()->Caption(), "Close");
        EXPECT_EQ(u->startTry()->Caption(), "Retry");
        EXPECT_TRUE(u->startTry()->Enabled());
        // Only the offer was asked: no "Download Complete", nothing launched or kept.
        EXPECT_EQ(Asked(), QStringList{"New Version Available: A New Version Is Available!\n"
                                       "Would You Like To Download The Update Now?"});
        EXPECT_FALSE(quitAsked);
        EXPECT_TRUE(Entries(desktop.path()).isEmpty()) << Entries(desktop.path()).join(' ').toStdString();
        // Only the download is ruled out by name here, since the check may keep other files in its
        // temporary folder.
        EXPECT_FALSE(Entries(temp.path()).contains(QStringLiteral("x.dmg")));
        // The next case has to start from the menu with no update window open.
        u->Close();
    }
}

TEST_F(UpdateCheckTest, ADescriptionThatBreaksOffIsAFailedTransfer)
{
    server.routes["/update/mac/myapp.upd"] = [](QTcpSocket* s, const QByteArray&) {
        // The 26 bytes sent, of 5000 announced, already name a newer version, so reading the
        // partial text would lead to an offer.
        s->write("HTTP/1.1 200 OK\r\nContent-Length: 5000\r\n\r\nNAME = Orvane\nVERSION = 9\n");
        s->flush();
        s->disconnectFromHost();
    };
    updateWin* u = CheckFromTheMenu();
    ASSERT_NE(u, nullptr);
    const QStringList rows = Rows(u);
    EXPECT_FALSE(rows.contains(QStringLiteral("Transfer Complete")));
    EXPECT_TRUE(rows.contains(QStringLiteral("Error 102 ocurred during transfer"))) << rows.join('\n').toStdString();
    // The half description offered nothing.
    EXPECT_TRUE(Asked().isEmpty()) << Asked().join('\n').toStdString();
    EXPECT_FALSE(QFile::exists(QDir(temp.path()).filePath(QStringLiteral("myapp.upd"))));
}

TEST_F(UpdateCheckTest, AWholeDownloadIsOfferedAndSavedToTheDesktop)
{
    OfferNewVersion();
    server.answer("/x.dmg", "200 OK", QByteArray(3000, 'u'));
    // Answers are used in the order they are queued: first the offer, then the question after the
    // download.
    fw::DialogScript::PushMsgBoxResult(fw::MR_OK);   // download it
    fw::DialogScript::PushMsgBoxResult(fw::MR_No);   // "Download Complete": do not launch
    updateWin* u = CheckFromTheMenu();
    ASSERT_NE(u, nullptr);
    EXPECT_TRUE(Rows(u).contains(QStringLiteral("Transfer Complete")));
    EXPECT_EQ(u->StatusLabel()->Text(), "New Version Saved To Desktop");
    EXPECT_EQ(Entries(desktop.path()), QStringList{"x.dmg"});
    // The size matches the 3000 bytes served, so the saved file is neither cut short nor padded.
    EXPECT_EQ(QFileInfo(QDir(desktop.path()).filePath(QStringLiteral("x.dmg"))).size(), 3000);
}

TEST_F(UpdateCheckTest, RetryAsksTheWindowsOwnAddressNotTheMenus)
{
    OfferNewVersion("/update/myapp.upd");   // only the window's own path is served
    updateWin* u = CheckFromTheMenu();
    ASSERT_NE(u, nullptr);
    // One request shows that the failed check did not try another address by itself.
    ASSERT_EQ(server.requests.size(), 1);
    // The space after the path ends the request target, so a longer path would not match.
    EXPECT_TRUE(server.requests[0].startsWith("GET /update/mac/myapp.upd ")) << server.requests[0].toStdString();
    ASSERT_EQ(u->startTry()->Caption(), "Retry");
    ASSERT_TRUE(u->startTry()->Enabled());

    // Queued before the click, because the box appears while the retry is running.
    fw::DialogScript::PushMsgBoxResult(fw::MR_Cancel);   // the offer that the retry finds: declined
    userinput::Click(u->startTry());
    // Waiting for the caption to stop being Cancel would end at once here, as the first check has
    // already finished. Done appears only when the retry is over.
    ASSERT_TRUE(waitUntil([&] { return u->stopDone()->Caption() == QLatin1String("Done"); }, 60000))
        << Rows(u).join('\n').toStdString();
    ASSERT_EQ(server.requests.size(), 2);
    EXPECT_TRUE(server.requests[1].startsWith("GET /update/myapp.upd ")) << server.requests[1].toStdString();
    EXPECT_EQ(u->StatusLabel()->Text(), "Upgrade Canceled.");
}

TEST_F(UpdateCheckTest, WithNoUpdateServerSetTheWindowSaysSoAndWhereToSetIt)
{
    // Overrides the loopback address that SetUp stored.
    EasyPrefs::SetPrefString(QStringLiteral("Update Server"), QString());   // the unset default
    updateWin* u = CheckFromTheMenu();
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(u->StatusLabel()->Text(), "No update server is set.");
    const QStringList rows = Rows(u);
    // value gives an empty string for a missing row, so a short log fails the comparison instead
    // of stopping the program.
    EXPECT_EQ(rows.value(1), "     No update server is set.");
    // Where to set it, in rows that the window shows whole.
    const QString where = QStringLiteral("Add the line \"Update Server=https://...\" to the preferences file %1 "
                                         "(README, \"Servers\").")
                              .arg(QDir(EasyPrefs::PrefFolder()).filePath("com.orvane.basiceditor"));
    // remove changes the string it is called on, so it works on a copy. Blanks inside the
    // preferences path vanish from both sides alike.
    EXPECT_EQ(Read(rows, 2), QString(where).remove(QLatin1Char(' '))) << rows.join('\n').toStdString();
    // Rows 0 and 1 come before the hint, so more than three rows means that the hint really was
    // wrapped.
    EXPECT_GT(rows.size(), 3);
    ExpectEveryRowReadable(u);
    for (const QString& row : rows)
        EXPECT_FALSE(row.contains("Unresolved Host")) << row.toStdString();
    EXPECT_EQ(u->stopDone()->Caption(), "Close");
    EXPECT_TRUE(u->startTry()->Enabled());
    // Nothing was asked, so the bar shows nothing received.
    EXPECT_EQ(DrawnProgress(u), 0);
    EXPECT_TRUE(server.requests.isEmpty());
    EXPECT_TRUE(Asked().isEmpty());
}

TEST_F(UpdateCheckTest, AnUpdateServerThatIsNotHttpsIsRefusedAndTheWindowSaysWhy)
{
    struct Case {
        const char* server;
        const char* asked;   // the description's address, as the log names it
    };
    // The first address is a loopback one, but not one of the two hosts allowed plain http. The
    // second is an ordinary host over http. The third is an allowed host with a scheme that is
    // neither http nor https.
    const Case cases[] = {
        {"http://127.0.0.2:18081", "http://127.0.0.2:18081/update/mac/myapp.upd"},
        {"http://updates.example.org", "http://updates.example.org/update/mac/myapp.upd"},
        {"ftp://127.0.0.1", "ftp://127.0.0.1/update/mac/myapp.upd"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.server);
        EasyPrefs::SetPrefString(QStringLiteral("Update Server"), QString::fromLatin1(c.server));
        updateWin* u = CheckFromTheMenu();
        ASSERT_NE(u, nullptr);
        EXPECT_EQ(u->StatusLabel()->Text(), "The update server's address is refused.");
        const QStringList rows = Rows(u);
        ASSERT_GE(rows.size(), 3);
        EXPECT_EQ(rows.value(0), "Connecting to Server");
        const QString said = Read(rows, 1);
        const QString why = QStringLiteral("The update server's address %1 is refused: it must be an https address "
                                           "(http only for 127.0.0.1 and localhost).")
                                .arg(QString::fromLatin1(c.asked));
        const QString where = QStringLiteral("Change the line \"Update Server=...\" of the preferences file %1 to "
                                             "\"Update Server=https://...\" (README, \"Servers\").")
                                  .arg(QDir(EasyPrefs::PrefFolder()).filePath("com.orvane.basiceditor"));
        // The two sentences are joined without a space, which makes no difference once the blanks
        // are removed.
        EXPECT_EQ(said, QString(why + where).remove(QLatin1Char(' '))) << rows.join('\n').toStdString();
        // The refusal has to be explained in its own words, without the messages of a failed
        // connection.
        for (const QString& row : rows) {
            EXPECT_FALSE(row.contains("Error")) << row.toStdString();
            EXPECT_FALSE(row.contains("Invalid Socket State")) << row.toStdString();
        }
        ExpectEveryRowReadable(u);
        EXPECT_EQ(u->stopDone()->Caption(), "Close");
        EXPECT_EQ(u->startTry()->Caption(), "Retry");
        EXPECT_TRUE(u->startTry()->Enabled());
        EXPECT_EQ(DrawnProgress(u), 0);   // nothing was asked of it

        // Retry asks the window's own address on the same server: refused the same way.
        const int before = u->Log()->ListCount();
        userinput::Click(u->startTry());
        // The button was enabled before the click, so it cannot show alone that the retry has run.
        // With 6 rows before, the wait needs at least 8.
        ASSERT_TRUE(waitUntil([&] { return u->Log()->ListCount() > before + 1 && u->startTry()->Enabled(); }, 15000));
        EXPECT_TRUE(Read(Rows(u), before).contains(QStringLiteral("isrefused")));
        // The retried address has no /mac part, which shows that it is the window's own and not
        // the menu's.
        EXPECT_TRUE(Read(Rows(u), before).contains(QString::fromLatin1(c.server) + "/update/myapp.upd"));
        EXPECT_TRUE(server.requests.isEmpty());
        EXPECT_TRUE(Asked().isEmpty()) << Asked().join('\n').toStdString();
        u->Close();
        // The closed window is destroyed now, so the next case gets a new one with an empty log.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
