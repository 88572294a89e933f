#include "framework_core/HTTPSocket.h"
#include "support/LoopbackServer.h"
#include "support/TestSupport.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

using namespace fw;
using testsupport::waitUntil;

namespace {

// A small HTTP server on 127.0.0.1 with a few fixed answers.
class TestServer : public testsupport::LoopbackServer {
public:
    TestServer()
    {
        fallback = [this](QTcpSocket* s, const QByteArray& path, const QByteArray& body) { answer(s, path, body); };
    }
    QString url(const char* path) const { return LoopbackServer::url(QByteArray(path)); }

private:
    static void reply(QTcpSocket* s, const QByteArray& status, const QByteArray& extra, const QByteArray& body)
    {
        Reply(s, status, extra, body);
    }
    void answer(QTcpSocket* s, const QByteArray& path, const QByteArray& body)
    {
        if (path == "/page")
            reply(s, "200 OK", "Content-Type: text/plain\r\n", "hello page");
        else if (path == "/moved")
            reply(s, "302 Found", "Location: /page\r\n", "moved");
        else if (path == "/perm")
            reply(s, "301 Moved Permanently", "Location: http://example.invalid/x\r\nLocation: second\r\n", "");
        else if (path == "/missing")
            reply(s, "404 Not Found", "", "no such file");
        else if (path == "/big")
            reply(s, "200 OK", "", QByteArray(200000, 'z'));
        else if (path == "/form")
            reply(s, "200 OK", "", "got:" + body);
        else if (path == "/silent")
            return;   // never answers
        else
            reply(s, "500 Internal Server Error", "", "");
    }
};

} // namespace

TEST(HTTPSocket, GetReportsConnectedHeadersAndPage)
{
    TestServer srv;
    HTTPSocket sock;
    QStringList events;
    QByteArray content;
    int status = 0;
    sock.SetRequestHeader("User-Agent", "App Updater 1.8");
    sock.Connected = [&] { events << "connected"; };
    sock.HeadersReceived = [&](const InternetHeaders& h, int st) { events << QString("headers %1 %2").arg(st).arg(h.Value("content-type")); };
    sock.PageReceived = [&](const QString& url, int st, const InternetHeaders&, const QByteArray& c) {
        events << "page " + url.section('/', -1);
        status = st;
        content = c;
    };
    sock.Error = [&](int code) { events << QString("error %1").arg(code); };
    sock.Get(srv.url("/page"));
    ASSERT_TRUE(waitUntil([&] { return !content.isEmpty() || events.join(",").contains("error"); }));
    EXPECT_EQ(content, "hello page");
    EXPECT_EQ(status, 200);
    EXPECT_EQ(events, (QStringList{"connected", "headers 200 text/plain", "page page"}));
    ASSERT_EQ(srv.requests.size(), 1);
    EXPECT_TRUE(srv.requests[0].contains("User-Agent: App Updater 1.8"));
    EXPECT_TRUE(srv.requests[0].startsWith("GET /page HTTP/1.1"));
}

TEST(HTTPSocket, RedirectsAreReportedNotFollowed)
{
    TestServer srv;
    HTTPSocket sock;
    int headerStatus = 0;
    QString location;
    int pages = 0;
    sock.HeadersReceived = [&](const InternetHeaders& h, int st) {
        headerStatus = st;
        location = h.CommaSeparatedValues("Location");
    };
    sock.PageReceived = [&](const QString&, int, const InternetHeaders&, const QByteArray&) { ++pages; };
    sock.Get(srv.url("/moved"));
    ASSERT_TRUE(waitUntil([&] { return pages == 1; }));
    EXPECT_EQ(headerStatus, 302);
    EXPECT_EQ(location, "/page");
    EXPECT_EQ(srv.requests.size(), 1);    // /page was never asked for

    // Multiple Location headers come joined by commas; a handler may start the next request
    // on the same socket, and the old one then raises nothing more.
    pages = 0;
    sock.HeadersReceived = [&](const InternetHeaders& h, int st) {
        headerStatus = st;
        location = h.CommaSeparatedValues("Location");
        if (st == 301)
            sock.Get(srv.url("/page"));
    };
    QByteArray last;
    sock.PageReceived = [&](const QString&, int, const InternetHeaders&, const QByteArray& c) { ++pages; last = c; };
    sock.Get(srv.url("/perm"));
    ASSERT_TRUE(waitUntil([&] { return pages >= 1; }));
    waitUntil([] { return false; }, 50);
    EXPECT_EQ(pages, 1);
    EXPECT_EQ(last, "hello page");
    EXPECT_EQ(location, "");              // the /page reply has none
}

TEST(HTTPSocket, DownloadToFileWithProgressAndHttpStatuses)
{
    TestServer srv;
    QTemporaryDir dir;
    const FolderItem target = FolderItem(dir.path()).Child("myapp.upd");
    target.WriteAll("old");
    HTTPSocket sock;
    qint64 lastReceived = 0, lastTotal = 0;
    bool complete = false;
    int status = 0;
    sock.ReceiveProgress = [&](qint64 got, qint64 total, const QByteArray&) { lastReceived = got; lastTotal = total; };
    sock.DownloadComplete = [&](const QString&, int st, const InternetHeaders&, const FolderItem& f) {
        complete = true;
        status = st;
        EXPECT_EQ(f, target);
    };
    sock.Get(srv.url("/big"), target);
    ASSERT_TRUE(waitUntil([&] { return complete; }));
    EXPECT_EQ(status, 200);
    EXPECT_EQ(lastReceived, 200000);
    EXPECT_EQ(lastTotal, 200000);
    EXPECT_EQ(target.Length(), 200000);

    // A 404 is a reply with its status, not a transport error.
    int pageStatus = 0;
    int errors = 0;
    sock.Error = [&](int) { ++errors; };
    sock.PageReceived = [&](const QString&, int st, const InternetHeaders&, const QByteArray&) { pageStatus = st; };
    sock.Get(srv.url("/missing"));
    ASSERT_TRUE(waitUntil([&] { return pageStatus != 0; }));
    EXPECT_EQ(pageStatus, 404);
    EXPECT_EQ(errors, 0);

    // A download into a folder that does not exist fails with code 1 and writes nothing.
    int code = 0;
    sock.Error = [&](int c) { code = c; };
    sock.Get(srv.url("/big"), FolderItem(dir.path()).Child("no").Child("x"));
    ASSERT_TRUE(waitUntil([&] { return code != 0; }));
    EXPECT_EQ(code, HTTPSocket::ErrFile);
}

TEST(HTTPSocket, PostFormFieldsAndSyncCalls)
{
    TestServer srv;
    HTTPSocket sock;
    sock.SetFormData({{"text", "a b&c=d\nline"}});
    const QByteArray reply = sock.PostSync(srv.url("/form"), 10);
    EXPECT_EQ(reply, "got:text=a%20b%26c%3Dd%0Aline");
    EXPECT_EQ(sock.HTTPStatusCode(), 200);
    ASSERT_EQ(srv.requests.size(), 1);
    EXPECT_TRUE(srv.requests[0].startsWith("POST /form"));
    EXPECT_TRUE(srv.requests[0].contains("application/x-www-form-urlencoded"));
    EXPECT_EQ(sock.GetSync(srv.url("/page"), 10), "hello page");
}

TEST(HTTPSocket, TransportErrorsAndTimeout)
{
    int closedPort;
    {
        QTcpServer tmp;
        tmp.listen(QHostAddress::LocalHost, 0);
        closedPort = tmp.serverPort();
    }
    HTTPSocket sock;
    int code = 0;
    sock.Error = [&](int c) { code = c; };
    sock.Get(QString("http://127.0.0.1:%1/x").arg(closedPort));
    ASSERT_TRUE(waitUntil([&] { return code != 0; }));
    EXPECT_EQ(code, HTTPSocket::ErrLostConnection);

    code = 0;
    sock.Get("not a url at all ::");
    ASSERT_TRUE(waitUntil([&] { return code != 0; }));
    EXPECT_NE(code, 0);

    TestServer srv;
    code = 0;
    sock.TimeoutSeconds = 1;
    sock.Get(srv.url("/silent"));
    ASSERT_TRUE(waitUntil([&] { return code != 0; }, 5000));
    EXPECT_EQ(code, HTTPSocket::ErrTimeout);

    // Disconnect ends a request with no event after it.
    code = 0;
    bool page = false;
    sock.PageReceived = [&](const QString&, int, const InternetHeaders&, const QByteArray&) { page = true; };
    sock.TimeoutSeconds = 60;
    sock.Get(srv.url("/silent"));
    sock.Disconnect();
    waitUntil([] { return false; }, 50);
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(page);
    EXPECT_FALSE(sock.IsConnected());

    EXPECT_TRUE(ResolveHost("localhost", 3000));
    EXPECT_FALSE(ResolveHost("", 100));
}

#include "framework_core/Thread.h"

TEST(HTTPSocket, ARequestAskedFromACooperativeThreadRunsOnTheMainLoop)
{
    TestServer srv;
    HTTPSocket sock;
    QByteArray content;
    sock.PageReceived = [&](const QString&, int, const InternetHeaders&, const QByteArray& c) { content = c; };
    Thread t;
    t.Action = [&] { sock.Get(srv.url("/page")); };
    t.Run();
    EXPECT_TRUE(waitUntil([&] { return content == "hello page"; }));
}
