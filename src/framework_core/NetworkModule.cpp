/*
 * Builds as one of two halves, chosen by ORVANE_QTNET_BUILD. With it, this is the Qt Network side:
 * an exported C function hands out a NetworkModule, whose transports wrap each QNetworkReply in an
 * exchange that forwards the reply's signals to callbacks. Without it, this is the program's side,
 * where Network() finds that function through ModuleSymbol and calls it. The owner of an exchange
 * sets its callbacks after Send and ends the request by destroying it.
 */
#include "framework_core/NetworkModule.h"

#ifdef ORVANE_QTNET_BUILD
#include "framework_core/HTTPSocket.h"

#include <QEventLoop>
#include <QHostInfo>
#include <QNetworkAccessManager>
#include <QNetworkInterface>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>
#else
#include "framework_core/Modules.h"
#endif

namespace fw {

#ifdef ORVANE_QTNET_BUILD
namespace {

using Err = HTTPSocket::ErrorCode;   // its values only: the module uses no symbol of the program

// Several Qt errors share one code: a refused connection and one closed by the server both give
// ErrLostConnection. What is not listed becomes ErrUnknown.
int CodeOf(QNetworkReply::NetworkError e)
{
    switch (e) {
    case QNetworkReply::NoError: return 0;
    case QNetworkReply::HostNotFoundError: return Err::ErrUnresolvedHost;
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError: return Err::ErrLostConnection;
    case QNetworkReply::TimeoutError: return Err::ErrTimeout;
    case QNetworkReply::ProtocolInvalidOperationError:
    case QNetworkReply::ProtocolUnknownError: return Err::ErrInvalidState;
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::SslHandshakeFailedError: return Err::ErrDriver;
    default: return Err::ErrUnknown;
    }
}

// Qt's connection and protocol failures, as against the errors it makes of an HTTP status.
bool BrokeOff(QNetworkReply::NetworkError e)
{
    // Relies on the numbering of Qt's enum, which puts the connection errors first, up to
    // UnknownNetworkError. ContentNotFoundError, made from a 404, lies beyond that range and gives
    // false.
    return (e > QNetworkReply::NoError && e <= QNetworkReply::UnknownNetworkError)
           || e == QNetworkReply::ProtocolFailure;
}

class QtExchange : public HttpExchange {
public:
    explicit QtExchange(QNetworkReply* reply) : mReply(reply)
    {
        // A callback may end the exchange (its owner drops it): each runs from a copy.
        const auto call = [](const std::function<void()>& f) {
            if (const auto g = f)
                g();
        };
        // The lambdas hold this, while the reply can outlive the exchange until its deferred
        // deletion, so the links are kept for the destructor to cut.
        mLinks = {
            QObject::connect(reply, &QNetworkReply::requestSent, reply, [this, call] { call(OnRequestSent); }),
            QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [this, call] { call(OnMetaData); }),
            QObject::connect(reply, &QNetworkReply::readyRead, reply, [this, call] { call(OnReadyRead); }),
            QObject::connect(reply, &QNetworkReply::uploadProgress, reply,
                             [this](qint64 sent, qint64 total) {
                                 if (const auto g = OnUploadProgress)
                                     g(sent, total);
                             }),
            QObject::connect(reply, &QNetworkReply::finished, reply, [this, call] { call(OnFinished); }),
        };
    }
    ~QtExchange() override
    {
        // Only this exchange's own links are cut: Qt's own, inside the reply, stay for its end.
        for (const QMetaObject::Connection& c : mLinks)
            QObject::disconnect(c);
        // abort() can emit finished at once, which is why the links are cut before it. The
        // deletion is deferred because the exchange may be destroyed from inside one of the
        // reply's own signals.
        if (QNetworkReply* r = mReply) {
            r->abort();
            r->deleteLater();
        }
    }
    bool IsRunning() const override { return mReply && mReply->isRunning(); }
    QVariant StatusCode() const override
    {
        return mReply ? mReply->attribute(QNetworkRequest::HttpStatusCodeAttribute) : QVariant();
    }
    QList<QPair<QByteArray, QByteArray>> RawHeaders() const override
    {
        return mReply ? mReply->rawHeaderPairs() : QList<QPair<QByteArray, QByteArray>>();
    }
    QVariant ContentLength() const override
    {
        return mReply ? mReply->header(QNetworkRequest::ContentLengthHeader) : QVariant();
    }
    QByteArray Read(qint64 maxBytes) override { return mReply ? mReply->read(maxBytes) : QByteArray(); }
    int TransportError() const override
    {
        if (!mReply)
            return Err::ErrUnknown;
        const QNetworkReply::NetworkError e = mReply->error();
        if (e == QNetworkReply::NoError)
            return 0;
        // An HTTP status such as 404 is a reply, not a transport failure; a connection that
        // broke after the status came (a body shorter than announced, a chunked body without
        // its last chunk) is one.
        if (StatusCode().isValid() && !BrokeOff(e))
            return 0;
        // A 200 followed by RemoteHostClosedError arrives here and gives ErrLostConnection, while
        // a 404 with ContentNotFoundError has already returned 0.
        return CodeOf(e);
    }
    QString ErrorText() const override { return mReply ? mReply->errorString() : QString(); }

private:
    // The network manager is the reply's parent and may delete it first; the pointer then turns
    // null and the getters answer with empty values.
    QPointer<QNetworkReply> mReply;
    QList<QMetaObject::Connection> mLinks;
};

class QtTransport : public HttpTransport {
public:
    std::unique_ptr<HttpExchange> Send(const HttpRequest& q) override
    {
        // The manager serves all requests of this transport and keeps its proxy, so both cases set
        // it; otherwise a direct request would leave the next one without a proxy.
        mNam.setProxy(q.direct ? QNetworkProxy(QNetworkProxy::NoProxy) : QNetworkProxy(QNetworkProxy::DefaultProxy));
        QNetworkRequest req(q.url);
        // A 301 or 302 comes back as an ordinary reply, with its Location header, instead of being
        // followed.
        req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        // With a body limit the receiver counts the expanded bytes itself, so Qt's own check on
        // decompression is switched off; without a limit it stays on.
        if (q.maxBodyBytes > 0)
            req.setDecompressedSafetyCheckThreshold(-1);
        for (const auto& h : q.headers)
            req.setRawHeader(h.first, h.second);
        QNetworkReply* reply;
        // Any verb other than POST goes out as a GET.
        if (q.verb == "POST") {
            if (!q.contentType.isEmpty())
                req.setHeader(QNetworkRequest::ContentTypeHeader, q.contentType);
            reply = mNam.post(req, q.body);
        } else {
            reply = mNam.get(req);
        }
        // Qt reads from the connection only while this buffer has room.
        reply->setReadBufferSize(q.readBufferBytes);
        return std::make_unique<QtExchange>(reply);
    }

private:
    QNetworkAccessManager mNam;
};

class QtNetwork : public NetworkModule {
public:
    std::unique_ptr<HttpTransport> NewTransport() override { return std::make_unique<QtTransport>(); }

    QList<bool> ResolveHosts(const QStringList& names, int timeoutMs) override
    {
        QList<bool> ok(names.size(), false);
        QEventLoop loop;
        // -1 marks an entry with no lookup under way: an empty name, or one already answered.
        QList<int> ids(names.size(), -1);
        int pending = 0;
        for (int i = 0; i < names.size(); ++i) {
            if (names[i].isEmpty())
                continue;
            ++pending;
            // The callback writes to locals of this call, so it is tied to the loop object, which
            // lives just as long.
            ids[i] = QHostInfo::lookupHost(names[i], &loop, [&, i](const QHostInfo& info) {
                ok[i] = info.error() == QHostInfo::NoError && !info.addresses().isEmpty();
                ids[i] = -1;
                if (--pending == 0)
                    loop.quit();
            });
        }
        if (pending > 0) {
            // One timer serves all names: three lookups with 3000 ms wait 3 seconds together, not
            // 9. The last answer ends the loop sooner.
            QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
            loop.exec();
        }
        // Lookups still open at the deadline are called off, and their entries stay false.
        for (int id : ids)
            if (id != -1)
                QHostInfo::abortHostLookup(id);
        return ok;
    }

    QList<NetworkInterfaceEntry> Interfaces() override
    {
        QList<NetworkInterfaceEntry> out;
        const auto all = QNetworkInterface::allInterfaces();
        for (const QNetworkInterface& i : all) {
            NetworkInterfaceEntry e;
            e.hardwareAddress = i.hardwareAddress();
            e.loopback = i.flags().testFlag(QNetworkInterface::IsLoopBack);
            for (const QNetworkAddressEntry& a : i.addressEntries())
                e.addresses.append({a.ip().toString(), a.netmask().toString()});
            // An interface without an address is listed too, with an empty address list.
            out.append(e);
        }
        return out;
    }
};

} // namespace

// The module's one entry: its face, for the life of the process.
extern "C" __attribute__((visibility("default"))) NetworkModule* orvane_network_module()
{
    // Made at the first call; callers share this object and must not delete it.
    static QtNetwork module;
    return &module;
}

#else

NetworkModule* Network(QString* reason)
{
    using Entry = NetworkModule* (*)();
    // The cast is not checked by anything, so the name and signature here must change together
    // with the exported function.
    const auto entry = reinterpret_cast<Entry>(
        ModuleSymbol(QStringLiteral(ORVANE_QTNET_MODULE), "orvane_network_module", reason));
    // On a null entry ModuleSymbol has already filled in the reason.
    return entry ? entry() : nullptr;
}

#endif

} // namespace fw
