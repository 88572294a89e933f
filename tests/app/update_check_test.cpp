// Help > Check for Updates on the real main window, against a loopback update server set in the
// preferences: how a download that breaks off ends, and which address the window's Retry asks.
#include "AppWindowFixture.h"

#include "helpwindows/UpdateWindow.h"
#include "net/VersionCheck.h"
#include "framework_ui/Listbox.h"
#include "framework_ui/TextControls.h"
#include "support/LoopbackServer.h"
#include "support/MenuChoice.h"
#include "support/TestSupport.h"
#include "support/UserInput.h"

#include <QDir>
#include <QPointer>

using testsupport::LoopbackServer;
using testsupport::waitUntil;

namespace {

class UpdateCheckTest : public AppWindowTest {
protected:
    LoopbackServer server;
    QTemporaryDir temp;
    QTemporaryDir desktop;
    net::UpdateEnvironment saved;
    bool quitAsked = false;

    void SetUp() override
    {
        AppWindowTest::SetUp();
        saved = net::Environment();
        net::Environment().temporaryFolder = [this] { return temp.path(); };
        net::Environment().desktopFolder = [this] { return desktop.path(); };
        net::Environment().showFolder = [](const QString&) {};
        net::Environment().openInBrowser = [](const QString&) {};
        net::Environment().quit = [this] { quitAsked = true; };
        EasyPrefs::SetPrefString(QStringLiteral("Update Server"), server.url(""));
    }
    void TearDown() override
    {
        if (Globals::wUpdate)
            Globals::wUpdate->Close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        net::Environment() = saved;
        AppWindowTest::TearDown();
    }
    // The description the menu's check fetches offers version 9 at the server's /x.dmg.
    void OfferNewVersion(const QByteArray& path = "/update/mac/myapp.upd")
    {
        server.answer(path, "200 OK", "NAME = Orvane\nVERSION = 9\nURL = " + server.url("/x.dmg").toUtf8() + "\n");
    }
    // Help > Check for Updates, run until the window's check has ended.
    updateWin* CheckFromTheMenu()
    {
        EXPECT_TRUE(testsupport::ChooseMenu(*w, {QStringLiteral("Help"), QStringLiteral("Check for Updates")}));
        updateWin* u = Globals::wUpdate;
        EXPECT_NE(u, nullptr);
        if (u) {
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
        for (const auto& r : fw::DialogScript::Records())
            out << r.detail + QStringLiteral(": ") + r.text;
        return out;
    }
    static QStringList Entries(const QString& folder)
    {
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
    const Case cases[] = {
        {"shorter than announced", "HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n0123456789"},
        {"chunked without its last chunk", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\na\r\n0123456789\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OfferNewVersion();
        server.routes["/x.dmg"] = [reply = c.reply](QTcpSocket* s, const QByteArray&) {
            s->write(reply);
            s->flush();
            s->disconnectFromHost();
        };
        fw::DialogScript::ClearRecords();
        fw::DialogScript::PushMsgBoxResult(fw::MR_OK);   // "New Version Available": download it
        updateWin* u = CheckFromTheMenu();
        ASSERT_NE(u, nullptr);
        const QStringList all = Rows(u);
        const qsizetype commenced = all.indexOf(QStringLiteral("Download commenced."));
        ASSERT_GE(commenced, 0) << all.join('\n').toStdString();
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
        EXPECT_FALSE(Entries(temp.path()).contains(QStringLiteral("x.dmg")));
        u->Close();
    }
}

TEST_F(UpdateCheckTest, ADescriptionThatBreaksOffIsAFailedTransfer)
{
    server.routes["/update/mac/myapp.upd"] = [](QTcpSocket* s, const QByteArray&) {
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
    fw::DialogScript::PushMsgBoxResult(fw::MR_OK);   // download it
    fw::DialogScript::PushMsgBoxResult(fw::MR_No);   // "Download Complete": do not launch
    updateWin* u = CheckFromTheMenu();
    ASSERT_NE(u, nullptr);
    EXPECT_TRUE(Rows(u).contains(QStringLiteral("Transfer Complete")));
    EXPECT_EQ(u->StatusLabel()->Text(), "New Version Saved To Desktop");
    EXPECT_EQ(Entries(desktop.path()), QStringList{"x.dmg"});
    EXPECT_EQ(QFileInfo(QDir(desktop.path()).filePath(QStringLiteral("x.dmg"))).size(), 3000);
}

TEST_F(UpdateCheckTest, RetryAsksTheWindowsOwnAddressNotTheMenus)
{
    OfferNewVersion("/update/myapp.upd");   // only the window's own path is served
    updateWin* u = CheckFromTheMenu();
    ASSERT_NE(u, nullptr);
    ASSERT_EQ(server.requests.size(), 1);
    EXPECT_TRUE(server.requests[0].startsWith("GET /update/mac/myapp.upd ")) << server.requests[0].toStdString();
    ASSERT_EQ(u->startTry()->Caption(), "Retry");
    ASSERT_TRUE(u->startTry()->Enabled());

    fw::DialogScript::PushMsgBoxResult(fw::MR_Cancel);   // the offer that the retry finds: declined
    userinput::Click(u->startTry());
    ASSERT_TRUE(waitUntil([&] { return u->stopDone()->Caption() == QLatin1String("Done"); }, 60000))
        << Rows(u).join('\n').toStdString();
    ASSERT_EQ(server.requests.size(), 2);
    EXPECT_TRUE(server.requests[1].startsWith("GET /update/myapp.upd ")) << server.requests[1].toStdString();
    EXPECT_EQ(u->StatusLabel()->Text(), "Upgrade Canceled.");
}

TEST_F(UpdateCheckTest, WithNoUpdateServerSetTheWindowSaysSoAndWhereToSetIt)
{
    EasyPrefs::SetPrefString(QStringLiteral("Update Server"), QString());   // the unset default
    updateWin* u = CheckFromTheMenu();
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(u->StatusLabel()->Text(), "No update server is set.");
    const QStringList rows = Rows(u);
    EXPECT_EQ(rows.value(1), "     No update server is set.");
    EXPECT_TRUE(rows.value(2).contains("\"Update Server=https://...\"")) << rows.join('\n').toStdString();
    EXPECT_TRUE(rows.value(2).contains(QDir(EasyPrefs::PrefFolder()).filePath("com.orvane.basiceditor")));
    EXPECT_TRUE(rows.value(2).contains("README"));
    for (const QString& row : rows)
        EXPECT_FALSE(row.contains("Unresolved Host")) << row.toStdString();
    EXPECT_EQ(u->stopDone()->Caption(), "Close");
    EXPECT_TRUE(u->startTry()->Enabled());
    EXPECT_TRUE(server.requests.isEmpty());
    EXPECT_TRUE(Asked().isEmpty());
}
