#pragma once
// What the program needs of Qt Network, behind a face of its own: HTTP exchanges (for
// HTTPSocket), host look-ups and the machine's network interfaces. Qt Network and the
// libraries under it (Kerberos, libproxy, the resolver) are loaded with the module
// liborvane_qtnet.so at the first request, not at every start. NetworkModule.cpp holds both
// sides: built into the framework it finds the module; built alone (ORVANE_QTNET_BUILD) it is
// the module, on Qt Network.
//
// The classes here are header-only faces with std::function callbacks, so the module needs no
// symbol of the program. Callbacks come on the thread that made the exchange's transport.
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>
#include <functional>
#include <memory>

namespace fw {

// One request under way and its reply.
class HttpExchange {
public:
    virtual ~HttpExchange() = default;   // aborts a running exchange; no callback follows

    std::function<void()> OnRequestSent;
    std::function<void()> OnMetaData;        // the status line or headers came
    std::function<void()> OnReadyRead;       // body bytes wait in ReadAll
    std::function<void(qint64 sent, qint64 total)> OnUploadProgress;
    std::function<void()> OnFinished;

    virtual bool IsRunning() const = 0;
    virtual QVariant StatusCode() const = 0;   // invalid until the status line came
    virtual QList<QPair<QByteArray, QByteArray>> RawHeaders() const = 0;
    virtual QVariant ContentLength() const = 0;   // invalid when not announced
    // At most maxBytes of the body bytes that wait (a compressed body expands as it is read).
    virtual QByteArray Read(qint64 maxBytes) = 0;
    // A failure of the transport (no reply, a broken connection), not an HTTP status: one of
    // HTTPSocket's error codes, and the system's text. 0 when there is none.
    virtual int TransportError() const = 0;
    virtual QString ErrorText() const = 0;
};

struct HttpRequest {
    QByteArray verb;                                   // "GET" or "POST"
    QUrl url;
    QList<QPair<QByteArray, QByteArray>> headers;      // raw, in order
    QString contentType;                               // for a POST body, when given
    QByteArray body;
    bool direct = false;                               // no proxy (the loopback address)
    qint64 readBufferBytes = 0;                        // most bytes read ahead of ReadAll
    // Most body bytes the caller takes (0: no cap). With a cap, a compressed body is expanded
    // and counted by the caller; Qt's own check of the expansion stays off, since it stalls
    // the reply instead of ending it.
    qint64 maxBodyBytes = 0;
};

// Sends requests; one per HTTPSocket, made on the socket's thread.
class HttpTransport {
public:
    virtual ~HttpTransport() = default;
    virtual std::unique_ptr<HttpExchange> Send(const HttpRequest& request) = 0;
};

struct NetworkInterfaceEntry {
    QString hardwareAddress;   // "" when it has none
    bool loopback = false;
    QList<QPair<QString, QString>> addresses;   // address and net mask, as text
};

// The module's face, one for the process.
class NetworkModule {
public:
    virtual ~NetworkModule() = default;
    virtual std::unique_ptr<HttpTransport> NewTransport() = 0;
    // Whether each name resolves to an address within timeoutMs (together); false for "".
    virtual QList<bool> ResolveHosts(const QStringList& names, int timeoutMs) = 0;
    virtual QList<NetworkInterfaceEntry> Interfaces() = 0;
};

// The loaded module, or nullptr with the reason (in *reason, when given) when it cannot be
// loaded: then no request can be made, and callers fail as without a network.
NetworkModule* Network(QString* reason = nullptr);

} // namespace fw
