#pragma once
// A small programmable HTTP/1.1 server on 127.0.0.1 for network tests. Each path gets an answer:
// a fixed reply, or a handler that writes what it likes (or nothing, to stall).
#include <QHash>
#include <QTcpServer>
#include <QTcpSocket>
#include <functional>
#include <memory>

namespace testsupport {

class LoopbackServer : public QObject {
public:
    using Handler = std::function<void(QTcpSocket* s, const QByteArray& request)>;

    QTcpServer server;
    QList<QByteArray> requests;            // head and body of every request, in order
    QHash<QByteArray, Handler> routes;     // by path, query included
    // For paths without a route (default: 404); gets the path and the request's body.
    std::function<void(QTcpSocket* s, const QByteArray& path, const QByteArray& body)> fallback;

    LoopbackServer()
    {
        server.listen(QHostAddress::LocalHost, 0);
        connect(&server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = server.nextPendingConnection()) {
                connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
                auto buf = std::make_shared<QByteArray>();
                connect(s, &QTcpSocket::readyRead, s, [this, s, buf] {
                    *buf += s->readAll();
                    const int end = int(buf->indexOf("\r\n\r\n"));
                    if (end < 0)
                        return;
                    const QByteArray head = buf->left(end);
                    int length = 0;
                    for (const QByteArray& line : head.split('\n'))
                        if (line.toLower().startsWith("content-length:"))
                            length = line.mid(15).trimmed().toInt();
                    if (buf->size() < end + 4 + length)
                        return;
                    const QByteArray request = buf->left(end + 4 + length);
                    buf->clear();
                    requests << request;
                    const QByteArray path = head.split(' ').value(1);
                    if (routes.contains(path))
                        routes[path](s, request);
                    else if (fallback)
                        fallback(s, path, request.mid(end + 4));
                    else
                        Reply(s, "404 Not Found", "", "missing");
                });
            }
        });
    }

    QString url(const QByteArray& path) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(server.serverPort()).arg(QString::fromLatin1(path));
    }

    // A fixed answer: status line text ("200 OK"), extra header lines (each ending in CRLF), body.
    void answer(const QByteArray& path, const QByteArray& status, const QByteArray& body, const QByteArray& extra = {})
    {
        routes[path] = [status, body, extra](QTcpSocket* s, const QByteArray&) { Reply(s, status, extra, body); };
    }
    void redirect(const QByteArray& path, const QByteArray& location, const QByteArray& status = "302 Found")
    {
        answer(path, status, {}, "Location: " + location + "\r\n");
    }
    // Headers announcing `announced` bytes, then `sent` of them, then silence.
    void stall(const QByteArray& path, int announced, int sent)
    {
        routes[path] = [announced, sent](QTcpSocket* s, const QByteArray&) {
            s->write("HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(announced) + "\r\n\r\n"
                     + QByteArray(sent, 'x'));
            s->flush();
        };
    }

    static void Reply(QTcpSocket* s, const QByteArray& status, const QByteArray& extra, const QByteArray& body)
    {
        s->write("HTTP/1.1 " + status + "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n" + extra
                 + "Connection: close\r\n\r\n" + body);
        s->flush();
        s->disconnectFromHost();
    }
};

} // namespace testsupport
