#pragma once
// HTTP client with the framework's events. Redirects are reported (status 301/302 and the
// "Location" header reach HeadersReceived and PageReceived) and never followed silently;
// starting a new request on the socket drops the one under way without further events.
// Events come on the event loop and are guarded: an exception in a handler is reported.
// Only http and https addresses are taken; TLS certificates are always checked (an error
// fails the request). A download into a file is written straight to it, never kept in memory.
#include "framework_base/FolderItem.h"
#include "framework_core/NetworkModule.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

class QSaveFile;
class QTimer;

namespace fw {

class InternetHeaders {
public:
    void AppendHeader(const QString& name, const QString& value);
    void SetHeader(const QString& name, const QString& value);   // replaces all of that name
    void Delete(const QString& name);
    int Count() const { return int(mItems.size()); }
    QString Name(int index) const;                 // OutOfBoundsException outside
    QString Value(int index) const;
    QString Value(const QString& name, int nth = 0) const;   // names ignore case; "" if none
    int ValueCount(const QString& name) const;
    QString CommaSeparatedValues(const QString& name) const;
    QString Source() const;                        // "Name: value" lines
    const QList<QPair<QString, QString>>& Items() const { return mItems; }

private:
    QList<QPair<QString, QString>> mItems;
};

class HTTPSocket : public QObject {
    Q_OBJECT
public:
    // Error codes of the Error event (transport failures; HTTP status codes come with the
    // reply events instead).
    enum ErrorCode { ErrFile = 1, ErrDriver = 100, ErrLostConnection = 102, ErrUnresolvedHost = 103,
                     ErrAddressInUse = 105, ErrInvalidState = 106, ErrInvalidPort = 107,
                     ErrOutOfMemory = 108, ErrTimeout = 109, ErrUnknown = 999 };

    explicit HTTPSocket(QObject* parent = nullptr);
    ~HTTPSocket() override;

    // Seconds without progress after which a request fails with ErrTimeout; 0 = none.
    int TimeoutSeconds = 60;
    // Seconds the whole request may take, however steadily the data comes; 0 = none. When
    // they pass the request fails as after an idle time-out (ErrTimeout, the same message).
    int DeadlineSeconds = 0;
    // Most body bytes a request may receive; 0 = no limit. A reply that announces or sends more
    // fails with ErrOutOfMemory, and its file is dropped. Bytes are taken from the connection
    // only as they are handled, so the memory a reply holds stays within the limit plus a
    // small read buffer, however fast the server sends.
    qint64 MaxBytes = 0;

    void SetRequestHeader(const QString& name, const QString& value);
    void ClearRequestHeaders();
    // The body of the next Post: form fields (application/x-www-form-urlencoded) or any content.
    void SetFormData(const QList<QPair<QString, QString>>& fields);
    void SetPostContent(const QByteArray& content, const QString& mimeType);

    void Get(const QString& url);
    void Get(const QString& url, const FolderItem& file);   // the body goes into the file
    void Post(const QString& url);
    void Post(const QString& url, const FolderItem& file);
    // Waits (running the event loop) for the reply and returns its body; "" on failure
    // (then LastErrorCode is set). The events are raised as for the asynchronous calls.
    QByteArray GetSync(const QString& url, int timeoutSeconds);
    QByteArray PostSync(const QString& url, int timeoutSeconds);

    // What the requests go through: Qt Network's transport (NetworkModule.h), loaded at the
    // first request, unless one is given here (a test's or the fuzz target's). Takes effect at
    // the next request.
    void SetTransport(std::unique_ptr<HttpTransport> transport);

    void Disconnect();                 // ends the request under way; no event follows
    void Close() { Disconnect(); }
    bool IsConnected() const;
    int LastErrorCode() const { return mLastError; }
    QString LastErrorMessage() const { return mLastErrorText; }
    int HTTPStatusCode() const { return mStatus; }
    const InternetHeaders& PageHeaders() const { return mHeaders; }

    std::function<void()> Connected;
    std::function<void(const InternetHeaders& headers, int status)> HeadersReceived;
    std::function<void(qint64 received, qint64 total, const QByteArray& newData)> ReceiveProgress;
    std::function<void(qint64 sent, qint64 total)> SendProgress;
    std::function<void(const QString& url, int status, const InternetHeaders& headers, const QByteArray& content)> PageReceived;
    std::function<void(const QString& url, int status, const InternetHeaders& headers, const FolderItem& file)> DownloadComplete;
    std::function<void(int code)> Error;

private:
    void start(const QByteArray& verb, const QString& url, const FolderItem* file);
    void onHeaders();
    void onData();
    void onFinished();
    void fail(int code, const QString& text);
    void resetTimeout();
    QByteArray waitFor(int timeoutSeconds);

    std::unique_ptr<HttpTransport> mTransport;   // made at the first request (NetworkModule.h)
    std::unique_ptr<HttpExchange> mReply;
    QTimer* mTimeout;
    QTimer* mDeadline;
    QList<QPair<QString, QString>> mRequestHeaders;
    QByteArray mPostBody;
    QString mPostType;
    QString mUrl;
    FolderItem mFile;
    std::unique_ptr<QSaveFile> mOut;
    QByteArray mBody;
    qint64 mReceived = 0;
    InternetHeaders mHeaders;
    bool mHeadersSent = false;
    bool mConnectedSent = false;
    int mStatus = 0;
    int mLastError = 0;
    QString mLastErrorText;
    quint64 mRequestId = 0;
    bool mDone = false;
};

// True when the host name resolves within timeoutMs.
bool ResolveHost(const QString& name, int timeoutMs = 3000);
// Looks up all names at once; each entry tells whether that name resolved before the one
// common deadline. Empty names are false.
QList<bool> ResolveHosts(const QStringList& names, int timeoutMs = 3000);

} // namespace fw
