// The HTTP client's reply parsing: a server on 127.0.0.1 answers each request with the input
// (status line, headers, a sized or chunked body, or anything else). The request ends, as a
// page or as an error, and never hangs.
#include "FuzzSupport.h"

#include "framework_core/HTTPSocket.h"

#include <QCoreApplication>
#include <QTcpServer>
#include <QTcpSocket>

ORVANE_FUZZ_INIT
{
    static QCoreApplication app(*argc, *argv);
    return 0;
}

ORVANE_FUZZ_TARGET
{
    static QByteArray reply;
    static QTcpServer* server = [] {
        auto* s = new QTcpServer;
        FUZZ_CHECK(s->listen(QHostAddress::LocalHost, 0));
        QObject::connect(s, &QTcpServer::newConnection, s, [s] {
            while (QTcpSocket* c = s->nextPendingConnection()) {
                QObject::connect(c, &QTcpSocket::disconnected, c, &QObject::deleteLater);
                // The reply goes out once the request has come in.
                QObject::connect(c, &QTcpSocket::readyRead, c, [c] {
                    c->readAll();
                    c->write(reply);
                    c->disconnectFromHost();
                });
            }
        });
        return s;
    }();
    reply = fuzz::Bytes(data, size);
    fw::HTTPSocket http;
    bool ended = false;
    http.PageReceived = [&](const QString&, int, const fw::InternetHeaders& h, const QByteArray&) {
        ended = true;
        h.Source();
    };
    http.Error = [&](int) { ended = true; };
    http.GetSync(QStringLiteral("http://127.0.0.1:%1/update").arg(server->serverPort()), 5);
    FUZZ_CHECK(ended);
    return 0;
}
