#include "platform/framework/core/HTTPSocket.h"
#include "support/LoopbackServer.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace fw;
using testsupport::LoopbackServer;
using testsupport::waitUntil;

namespace {

// A throwaway self-signed certificate for 127.0.0.1, trusted by nobody.
const char kTestCertificate[] =
    "-----BEGIN CERTIFICATE-----\n"
    "MIIBfzCCASWgAwIBAgIUF5CpDryWOgq3FSMsO+IENLAaVaIwCgYIKoZIzj0EAwIw\n"
    "FDESMBAGA1UEAwwJMTI3LjAuMC4xMCAXDTI2MTIxNzAzMjI1OFoYDzIxMjYxMTIz\n"
    "MDMyMjU4WjAUMRIwEAYDVQQDDAkxMjcuMC4wLjEwWTATBgcqhkjOPQIBBggqhkjO\n"
    "PQMBBwNCAARGiJnfy5V1gOmE/Fa5+MGQWtAMRcR+UdaDb5mUIvra9GfCEek18Dmh\n"
    "0Em9l6r6fUcwGP+TkGVmjWqJkwd8wGwWo1MwUTAdBgNVHQ4EFgQUOX0mP1tMkxbY\n"
    "WlQBpqeITdbgSBAwHwYDVR0jBBgwFoAUOX0mP1tMkxbYWlQBpqeITdbgSBAwDwYD\n"
    "VR0TAQH/BAUwAwEB/zAKBggqhkjOPQQDAgNIADBFAiBYJ9ADuRFK5glRzTEISkNh\n"
    "Hd3UFOnM0Ho8+ixPP2FAowIhAKGfnrL2SvAjsxtCq6t05ETWxsrZSD85tq6d3xS1\n"
    "cj5n\n"
    "-----END CERTIFICATE-----\n";
const char kTestKey[] =
    "-----BEGIN PRIVATE KEY-----\n"
    "MIGHAgEAMBMGByqGSM49AgEGCCqGSM49AwEHBG0wawIBAQQgdF0fIx9FL3bdQf1s\n"
    "ZYHtq55Hvg7JQPcw27IIgvXmUqKhRANCAARGiJnfy5V1gOmE/Fa5+MGQWtAMRcR+\n"
    "UdaDb5mUIvra9GfCEek18Dmh0Em9l6r6fUcwGP+TkGVmjWqJkwd8wGwW\n"
    "-----END PRIVATE KEY-----\n";

struct Outcome {
    int error = 0;
    bool page = false;
    bool download = false;
    QByteArray body;
};

void Watch(HTTPSocket& sock, Outcome& out)
{
    sock.Error = [&out](int code) { out.error = code; };
    sock.PageReceived = [&out](const QString&, int, const InternetHeaders&, const QByteArray& body) {
        out.page = true;
        out.body = body;
    };
    sock.DownloadComplete = [&out](const QString&, int, const InternetHeaders&, const FolderItem&) { out.download = true; };
}

bool Ended(const Outcome& o) { return o.error || o.page || o.download; }

} // namespace

TEST(HTTPSocketLimits, OnlyHttpAndHttpsAddressesAreRequested)
{
    for (const char* address : { "file:///etc/hostname", "ftp://127.0.0.1/x", "data:text/plain,hello" }) {
        SCOPED_TRACE(address);
        HTTPSocket sock;
        Outcome out;
        Watch(sock, out);
        sock.Get(QString::fromLatin1(address));
        ASSERT_TRUE(waitUntil([&] { return Ended(out); }));
        EXPECT_EQ(out.error, HTTPSocket::ErrInvalidState);
        EXPECT_FALSE(out.page);
    }
}

TEST(HTTPSocketLimits, AReplyOverTheCapFailsAndDropsItsFile)
{
    LoopbackServer server;
    server.answer("/announced", "200 OK", QByteArray(100, 'a'));
    // No length announced: the cap is met while the body streams in.
    server.routes["/unannounced"] = [](QTcpSocket* s, const QByteArray&) {
        s->write("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + QByteArray(100, 'b'));
        s->flush();
        s->disconnectFromHost();
    };
    server.answer("/small", "200 OK", QByteArray(10, 'c'));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("down.bin"));

    struct Case { const char* path; bool toFile; int error; };
    for (const Case& c : { Case{ "/announced", false, HTTPSocket::ErrOutOfMemory },
                           Case{ "/announced", true, HTTPSocket::ErrOutOfMemory },
                           Case{ "/unannounced", false, HTTPSocket::ErrOutOfMemory },
                           Case{ "/unannounced", true, HTTPSocket::ErrOutOfMemory },
                           Case{ "/small", false, 0 }, Case{ "/small", true, 0 } }) {
        SCOPED_TRACE(std::string(c.path) + (c.toFile ? " to file" : ""));
        QFile::remove(path);
        HTTPSocket sock;
        sock.MaxBytes = 10;
        Outcome out;
        Watch(sock, out);
        if (c.toFile)
            sock.Get(server.url(c.path), FolderItem(path));
        else
            sock.Get(server.url(c.path));
        ASSERT_TRUE(waitUntil([&] { return Ended(out); }));
        EXPECT_EQ(out.error, c.error);
        EXPECT_EQ(QFile::exists(path), c.toFile && c.error == 0);
        if (!c.toFile && !c.error) {
            EXPECT_EQ(out.body, QByteArray(10, 'c'));
        }
    }
}

TEST(HTTPSocketLimits, ADownloadIntoAFileIsNotKeptInMemory)
{
    LoopbackServer server;
    server.answer("/file", "200 OK", "file body");
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("down.bin"));
    HTTPSocket sock;
    Outcome out;
    Watch(sock, out);
    qint64 received = 0;
    sock.ReceiveProgress = [&](qint64 got, qint64, const QByteArray&) { received = got; };
    sock.Get(server.url("/file"), FolderItem(path));
    ASSERT_TRUE(waitUntil([&] { return Ended(out); }));
    ASSERT_TRUE(out.download);
    EXPECT_EQ(received, 9);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("file body"));
    // The same socket then answers a page request with its body.
    EXPECT_EQ(sock.GetSync(server.url("/file"), 5), QByteArray("file body"));
}

TEST(HTTPSocketLimits, AnUntrustedCertificateFailsTheRequest)
{
    QSslServer server;
    QSslConfiguration conf = QSslConfiguration::defaultConfiguration();
    conf.setLocalCertificate(QSslCertificate(QByteArray(kTestCertificate)));
    conf.setPrivateKey(QSslKey(QByteArray(kTestKey), QSsl::Ec));
    server.setSslConfiguration(conf);
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    QObject::connect(&server, &QSslServer::pendingConnectionAvailable, &server, [&server] {
        while (QTcpSocket* s = server.nextPendingConnection()) {
            QObject::connect(s, &QTcpSocket::readyRead, s, [s] {
                s->readAll();
                s->write("HTTP/1.1 200 OK\r\nContent-Length: 6\r\nConnection: close\r\n\r\nsecret");
                s->disconnectFromHost();
            });
            QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
        }
    });
    HTTPSocket sock;
    Outcome out;
    Watch(sock, out);
    sock.Get(QStringLiteral("https://127.0.0.1:%1/x").arg(server.serverPort()));
    ASSERT_TRUE(waitUntil([&] { return Ended(out); }));
    EXPECT_FALSE(out.page);
    EXPECT_EQ(out.error, HTTPSocket::ErrDriver);
}

TEST(HTTPSocketLimits, SeveralLookupsRunAtOnceUnderOneDeadline)
{
    const QList<bool> got = ResolveHosts({ QStringLiteral("localhost"), QString(), QStringLiteral("127.0.0.1"),
                                           QStringLiteral("nothing.not-configured.invalid") },
                                         3000);
    EXPECT_EQ(got, (QList<bool>{ true, false, true, false }));
    EXPECT_TRUE(ResolveHosts({}, 10).isEmpty());
    EXPECT_TRUE(ResolveHost(QStringLiteral("localhost")));
}
