#include "framework_core/HTTPSocket.h"
#include "support/LoopbackServer.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTemporaryDir>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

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

namespace {

// A server on its own thread that answers one request with an endless chunked reply, as fast
// as the connection takes it, and counts the bytes the client let it send.
class EndlessChunkedServer {
public:
    EndlessChunkedServer()
    {
        mListen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        if (mListen < 0 || ::bind(mListen, reinterpret_cast<sockaddr*>(&a), len) != 0 || ::listen(mListen, 1) != 0
            || ::getsockname(mListen, reinterpret_cast<sockaddr*>(&a), &len) != 0)
            return;
        mPort = ntohs(a.sin_port);
        mThread = std::thread([this] { serve(); });
    }
    ~EndlessChunkedServer()
    {
        mStop = true;
        ::shutdown(mListen, SHUT_RDWR);
        if (mThread.joinable())
            mThread.join();
        ::close(mListen);
    }
    quint16 Port() const { return mPort; }
    qint64 Sent() const { return mSent; }
    bool Ended() const { return mEnded; }

private:
    void serve()
    {
        const int c = ::accept(mListen, nullptr, nullptr);
        if (c < 0)
            return;
        timeval t{0, 200 * 1000};   // a blocked send wakes up to see mStop
        ::setsockopt(c, SOL_SOCKET, SO_SNDTIMEO, &t, sizeof t);
        char request[4096];
        (void)::recv(c, request, sizeof request, 0);
        QByteArray out = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";
        const QByteArray chunk = "10000\r\n" + QByteArray(0x10000, 'z') + "\r\n";
        qsizetype at = 0;
        while (!mStop) {
            if (at == out.size()) {
                out = chunk;
                at = 0;
            }
            const ssize_t n = ::send(c, out.constData() + at, size_t(out.size() - at), MSG_NOSIGNAL);
            if (n > 0) {
                at += n;
                mSent += n;
            } else if (!(n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))) {
                break;   // the client closed the connection
            }
        }
        mEnded = true;
        ::close(c);
    }
    int mListen = -1;
    quint16 mPort = 0;
    std::thread mThread;
    std::atomic<bool> mStop{false};
    std::atomic<bool> mEnded{false};
    std::atomic<qint64> mSent{0};
};

} // namespace

// An endless reply, with the program busy elsewhere once the headers are in: the client takes
// from the connection no more than the cap plus a small buffer (before, Qt read all the server
// sent into memory), and the request fails at the cap.
TEST(HTTPSocketLimits, AnEndlessChunkedReplyHoldsNoMoreThanTheCap)
{
    EndlessChunkedServer server;
    ASSERT_NE(server.Port(), 0);
    constexpr qint64 kCap = 64 * 1024;
    constexpr qint64 kUnbounded = 96 * 1024 * 1024;
    HTTPSocket sock;
    sock.MaxBytes = kCap;
    Outcome out;
    Watch(sock, out);
    qint64 received = 0;
    sock.ReceiveProgress = [&](qint64 got, qint64, const QByteArray&) { received = got; };
    sock.HeadersReceived = [&](const InternetHeaders&, int) {
        // The event loop stands still (as behind a hidden window's work) from the headers on,
        // until the server can send no more for a while, or has sent far more than any
        // buffer holds.
        QElapsedTimer clock;
        clock.start();
        qint64 last = -1;
        QElapsedTimer still;
        still.start();
        while (clock.elapsed() < 20000 && server.Sent() < kUnbounded) {
            if (server.Sent() != last) {
                last = server.Sent();
                still.restart();
            } else if (still.elapsed() > 1000) {
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    };
    sock.Get(QStringLiteral("http://127.0.0.1:%1/endless").arg(server.Port()));
    ASSERT_TRUE(waitUntil([&] { return Ended(out); }, 60000));
    EXPECT_EQ(out.error, HTTPSocket::ErrOutOfMemory);
    EXPECT_FALSE(out.page);
    // What the client handled: within the cap and one read buffer.
    EXPECT_LE(received, kCap + kCap + 1);
    // What it let the server send: the cap and the buffers of the connection itself (a few MB
    // on the loopback device), nowhere near what an unbounded read takes in.
    EXPECT_LT(server.Sent(), kCap + 32 * 1024 * 1024) << server.Sent() << " bytes sent";
    EXPECT_TRUE(waitUntil([&] { return server.Ended(); }, 10000));
}

// A server that keeps the idle timer alive with a byte every 2 s: the request still ends at
// its overall deadline, with the message of a time-out.
TEST(HTTPSocketLimits, ATrickleEndsAtTheOverallDeadline)
{
    LoopbackServer server;
    QTimer trickle;
    QPointer<QTcpSocket> client;
    server.routes["/trickle"] = [&](QTcpSocket* s, const QByteArray&) {
        s->write("HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\nx");
        s->flush();
        client = s;
    };
    QObject::connect(&trickle, &QTimer::timeout, [&] {
        if (client) {
            client->write("x");
            client->flush();
        }
    });
    trickle.start(2000);
    HTTPSocket sock;
    sock.TimeoutSeconds = 30;
    sock.DeadlineSeconds = 3;
    Outcome out;
    Watch(sock, out);
    qint64 received = 0;
    sock.ReceiveProgress = [&](qint64 got, qint64, const QByteArray&) { received = got; };
    QElapsedTimer clock;
    clock.start();
    sock.Get(server.url("/trickle"));
    ASSERT_TRUE(waitUntil([&] { return Ended(out); }, 25000));
    EXPECT_GE(clock.elapsed(), 2500);   // the deadline, less a coarse timer's slack
    EXPECT_EQ(out.error, HTTPSocket::ErrTimeout);
    EXPECT_EQ(sock.LastErrorMessage(), QStringLiteral("The server did not answer in time"));
    EXPECT_GE(received, 1);   // the bytes did come, and each one reset the idle timer

    // A request that ends in time is not cut by a deadline set for it.
    server.answer("/quick", "200 OK", "quick");
    out = Outcome();
    sock.Get(server.url("/quick"));
    ASSERT_TRUE(waitUntil([&] { return Ended(out); }, 10000));
    EXPECT_TRUE(out.page);
    EXPECT_EQ(out.body, QByteArray("quick"));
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
