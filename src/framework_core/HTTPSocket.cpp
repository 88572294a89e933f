/*
 * Runs one HTTP request at a time over an exchangeable transport and turns its callbacks into the
 * socket's events. start() drops the old request, clears the state, checks the address, opens the
 * target file and sends; onHeaders, onData and onFinished then carry the reply forward, and fail()
 * is the common end for errors. Since a handler may start or drop a request at any event,
 * mRequestId changes with each Disconnect, and code that goes on after an event compares it with
 * the value it noted before. The synchronous calls run the same path inside a nested event loop.
 */
#include "framework_core/HTTPSocket.h"

#include "framework_core/EventGuard.h"
#include "framework_core/ProgramChange.h"
#include "framework_base/Exceptions.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QSaveFile>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>

#include <algorithm>

namespace fw {

namespace {
// Hands a reply to its handler: what the handler puts into the windows is the program's doing.
template <class F>
void Reply(F&& f)
{
    // Lives until the handler has returned. Guarded reports what a handler throws and returns
    // normally, so the code after a Reply still runs.
    ProgramChange own;
    Guarded(std::forward<F>(f));
}
} // namespace

// ---- InternetHeaders ----

void InternetHeaders::AppendHeader(const QString& name, const QString& value) { mItems.append({name, value}); }

void InternetHeaders::SetHeader(const QString& name, const QString& value)
{
    Delete(name);
    AppendHeader(name, value);
}

void InternetHeaders::Delete(const QString& name)
{
    // Goes backwards so that a removal does not shift entries still to be looked at.
    for (int i = int(mItems.size()) - 1; i >= 0; --i)
        if (mItems[i].first.compare(name, Qt::CaseInsensitive) == 0)
            mItems.removeAt(i);
}

QString InternetHeaders::Name(int index) const
{
    if (index < 0 || index >= mItems.size())
        throw OutOfBoundsException(QStringLiteral("Header %1").arg(index));
    return mItems[index].first;
}

QString InternetHeaders::Value(int index) const
{
    if (index < 0 || index >= mItems.size())
        throw OutOfBoundsException(QStringLiteral("Header %1").arg(index));
    return mItems[index].second;
}

QString InternetHeaders::Value(const QString& name, int nth) const
{
    // The counter moves only on a matching name: with two Set-Cookie entries, nth 0 gives the
    // first, 1 the second, and 2 falls through to the empty string.
    int seen = 0;
    for (const auto& h : mItems)
        if (h.first.compare(name, Qt::CaseInsensitive) == 0 && seen++ == nth)
            return h.second;
    return {};
}

int InternetHeaders::ValueCount(const QString& name) const
{
    int n = 0;
    for (const auto& h : mItems)
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            ++n;
    return n;
}

QString InternetHeaders::CommaSeparatedValues(const QString& name) const
{
    QStringList v;
    for (const auto& h : mItems)
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            v << h.second;
    return v.join(QLatin1Char(','));
}

QString InternetHeaders::Source() const
{
    QString s;
    for (const auto& h : mItems)
        s += h.first + QStringLiteral(": ") + h.second + QStringLiteral("\r\n");
    return s;
}

// ---- HTTPSocket ----

namespace {

// The most bytes of a reply Qt holds before they are handled.
constexpr qint64 kReadBufferBytes = 256 * 1024;

} // namespace

HTTPSocket::HTTPSocket(QObject* parent)
    : QObject(parent), mTimeout(new QTimer(this)),
      mDeadline(new QTimer(this))
{
    // A socket made without a parent on a worker thread moves to the main thread, and its timers,
    // being children, go along. Qt cannot move an object that has a parent.
    if (QCoreApplication::instance() && thread() != QCoreApplication::instance()->thread() && !parent)
        moveToThread(QCoreApplication::instance()->thread());
    mTimeout->setSingleShot(true);
    mDeadline->setSingleShot(true);
    const auto timedOut = [this] { fail(ErrTimeout, QStringLiteral("The server did not answer in time")); };
    connect(mTimeout, &QTimer::timeout, this, timedOut);
    connect(mDeadline, &QTimer::timeout, this, timedOut);
}

HTTPSocket::~HTTPSocket() { Disconnect(); }

void HTTPSocket::SetRequestHeader(const QString& name, const QString& value)
{
    // An existing entry is overwritten in place, ignoring case, so a request never carries the
    // same name twice.
    for (auto& h : mRequestHeaders)
        if (h.first.compare(name, Qt::CaseInsensitive) == 0) {
            h.second = value;
            return;
        }
    mRequestHeaders.append({name, value});
}

void HTTPSocket::ClearRequestHeaders() { mRequestHeaders.clear(); }

void HTTPSocket::SetFormData(const QList<QPair<QString, QString>>& fields)
{
    QUrlQuery q;
    QStringList parts;
    // Percent-encoding leaves plain ASCII, so the Latin-1 conversions lose nothing. A field "a b"
    // with value "x&y" becomes a%20b=x%26y, which keeps the joining & and = unambiguous.
    for (const auto& f : fields)
        parts << QString::fromLatin1(QUrl::toPercentEncoding(f.first)) + QLatin1Char('=')
                     + QString::fromLatin1(QUrl::toPercentEncoding(f.second));
    mPostBody = parts.join(QLatin1Char('&')).toLatin1();
    mPostType = QStringLiteral("application/x-www-form-urlencoded");
}

void HTTPSocket::SetPostContent(const QByteArray& content, const QString& mimeType)
{
    mPostBody = content;
    mPostType = mimeType;
}

void HTTPSocket::Get(const QString& url) { start("GET", url, nullptr); }
void HTTPSocket::Get(const QString& url, const FolderItem& file) { start("GET", url, &file); }
void HTTPSocket::Post(const QString& url) { start("POST", url, nullptr); }
void HTTPSocket::Post(const QString& url, const FolderItem& file) { start("POST", url, &file); }

void HTTPSocket::SetTransport(std::unique_ptr<HttpTransport> transport)
{
    // The running exchange has to end while the transport that made it still exists.
    Disconnect();
    mTransport = std::move(transport);
}

bool HTTPSocket::IsConnected() const { return mReply && mReply->IsRunning(); }

void HTTPSocket::Disconnect()
{
    mTimeout->stop();
    mDeadline->stop();
    // Makes failures already queued by start() and loops waiting in onData or waitFor see that
    // their request is over.
    ++mRequestId;
    mReply.reset();   // aborts it; no callback follows
    if (mOut) {
        // QSaveFile writes to a temporary file, so cancelling leaves a file already at the target
        // as it was.
        mOut->cancelWriting();
        mOut.reset();
    }
}

void HTTPSocket::resetTimeout()
{
    // Each restart pushes the idle limit back, so it fires only after a full pause; mDeadline is
    // not restarted and bounds the whole request.
    if (TimeoutSeconds > 0)
        mTimeout->start(TimeoutSeconds * 1000);
}

void HTTPSocket::start(const QByteArray& verb, const QString& url, const FolderItem* file)
{
    // The timers and the exchange belong to the socket's thread. The file is copied because the
    // caller's object may be gone when the queued call runs, and toFile keeps "no file" apart from
    // an empty FolderItem.
    if (QThread::currentThread() != thread()) {
        // Asked from a cooperative thread: the request starts on the main loop.
        const FolderItem f = file ? *file : FolderItem();
        const bool toFile = file != nullptr;
        QMetaObject::invokeMethod(this, [this, verb, url, f, toFile] { start(verb, url, toFile ? &f : nullptr); },
                                  Qt::QueuedConnection);
        return;
    }
    // Ends the old request first, which also moves the id noted below. Request headers and post
    // content are not cleared, so a second Post without new content sends the same body again.
    Disconnect();
    mUrl = url;
    mBody.clear();
    mReceived = 0;
    mHeaders = InternetHeaders();
    mHeadersSent = false;
    mConnectedSent = false;
    mStatus = 0;
    mLastError = 0;
    mLastErrorText.clear();
    mDone = false;
    mFile = file ? *file : FolderItem();
    const quint64 id = mRequestId;

    const QUrl u = QUrl::fromUserInput(url);
    const QString scheme = u.scheme().toLower();
    if (!scheme.isEmpty() && scheme != QLatin1String("http") && scheme != QLatin1String("https")) {
        QTimer::singleShot(0, this, [this, id] {
            if (id == mRequestId)
                fail(ErrInvalidState, QStringLiteral("Only http and https addresses are supported"));
        });
        return;
    }
    if (!u.isValid() || u.host().isEmpty()) {
        // Reported like every other failure: on the event loop, not inside the call.
        QTimer::singleShot(0, this, [this, id] {
            if (id == mRequestId)
                fail(ErrUnresolvedHost, QStringLiteral("Invalid address"));
        });
        return;
    }
    if (file) {
        // Opened before anything is sent, so a target that cannot be written fails without network
        // traffic.
        mOut = std::make_unique<QSaveFile>(file->NativePath());
        if (!mOut->open(QIODevice::WriteOnly)) {
            mOut.reset();
            QTimer::singleShot(0, this, [this, id] {
                if (id == mRequestId)
                    fail(ErrFile, QStringLiteral("The download file cannot be written"));
            });
            return;
        }
    }
    // The transport is made once and kept for later requests; after a failure it stays null, so
    // the next request asks again.
    if (!mTransport) {
        QString reason;
        if (NetworkModule* net = Network(&reason))
            mTransport = net->NewTransport();
        if (!mTransport) {
            mOut.reset();
            QTimer::singleShot(0, this, [this, id, reason] {
                if (id == mRequestId)
                    fail(ErrDriver, QStringLiteral("The network library could not be loaded: ") + reason);
            });
            return;
        }
    }
    HttpRequest req;
    req.verb = verb;
    req.url = u;
    req.direct = u.host() == QLatin1String("127.0.0.1") || u.host() == QLatin1String("localhost");
    for (const auto& h : mRequestHeaders)
        req.headers.append({h.first.toLatin1(), h.second.toUtf8()});
    if (verb == "POST") {
        req.contentType = mPostType;
        req.body = mPostBody;
    }
    // Qt reads from the connection only while its buffer has room, so a server cannot fill
    // memory faster than onData takes the bytes (and ends the request at the limit).
    req.readBufferBytes = MaxBytes > 0 ? std::min(MaxBytes + 1, kReadBufferBytes) : kReadBufferBytes;
    req.maxBodyBytes = MaxBytes;
    // The callbacks are set only after Send has returned, so a transport must not raise anything
    // from inside Send.
    mReply = mTransport->Send(req);
    mReply->OnRequestSent = [this] {
        if (mConnectedSent)
            return;
        // Connected comes once per request, from here or from onHeaders, whichever is first.
        mConnectedSent = true;
        Reply([&] { if (Connected) Connected(); });
    };
    mReply->OnMetaData = [this] { onHeaders(); };
    mReply->OnReadyRead = [this] { onData(); };
    mReply->OnUploadProgress = [this](qint64 sent, qint64 total) {
        resetTimeout();
        Reply([&] { if (SendProgress) SendProgress(sent, total); });
    };
    mReply->OnFinished = [this] { onFinished(); };
    resetTimeout();
    if (DeadlineSeconds > 0)
        mDeadline->start(DeadlineSeconds * 1000);
}

void HTTPSocket::onHeaders()
{
    // Called for each metadata signal and again from onData; the flag lets the headers through
    // once. Without a status code the flag stays unset, so a later call tries again.
    if (!mReply || mHeadersSent)
        return;
    const QVariant st = mReply->StatusCode();
    if (!st.isValid())
        return;
    mHeadersSent = true;
    mStatus = st.toInt();
    mHeaders = InternetHeaders();
    for (const auto& p : mReply->RawHeaders())
        mHeaders.AppendHeader(QString::fromLatin1(p.first), QString::fromUtf8(p.second));
    // An announced length over the limit ends the request before any body byte is read.
    const QVariant announced = mReply->ContentLength();
    if (MaxBytes > 0 && announced.isValid() && announced.toLongLong() > MaxBytes) {
        fail(ErrOutOfMemory, QStringLiteral("The reply is larger than allowed"));
        return;
    }
    if (!mConnectedSent) {
        mConnectedSent = true;
        // The Connected handler may have started another request, whose headers must not be
        // reported with this one's.
        const quint64 id = mRequestId;
        Reply([&] { if (Connected) Connected(); });
        if (id != mRequestId)
            return;
    }
    Reply([&] { if (HeadersReceived) HeadersReceived(mHeaders, mStatus); });
}

void HTTPSocket::onData()
{
    if (!mReply)
        return;
    onHeaders();
    if (!mReply)
        return;   // a handler started another request
    const quint64 id = mRequestId;
    // Taken a piece at a time: a compressed body is expanded as it is read, so one read of all
    // that waits could expand a small body to gigabytes before the limit is looked at.
    while (mReply && id == mRequestId) {
        // Asks for one byte past the limit so that an overrun shows: with MaxBytes 1000 and 1000
        // received, room is 1, and one more byte makes 1001 and fails. A body of exactly 1000
        // passes.
        const qint64 room = MaxBytes > 0 ? MaxBytes + 1 - mReceived : kReadBufferBytes;
        const QByteArray chunk = mReply->Read(std::clamp<qint64>(room, 1, kReadBufferBytes));
        // Nothing is waiting now; the next ready-read or the finish calls again.
        if (chunk.isEmpty())
            return;
        resetTimeout();
        mReceived += chunk.size();
        if (MaxBytes > 0 && mReceived > MaxBytes) {
            fail(ErrOutOfMemory, QStringLiteral("The reply is larger than allowed"));
            return;
        }
        if (mOut) {
            if (mOut->write(chunk) != chunk.size()) {
                fail(ErrFile, mOut->errorString());
                return;
            }
        } else {
            mBody += chunk;
        }
        const QVariant announced = mReply->ContentLength();
        // -1 tells the handler that the server announced no length.
        const qint64 total = announced.isValid() ? announced.toLongLong() : -1;
        Reply([&] { if (ReceiveProgress) ReceiveProgress(mReceived, total, chunk); });
    }
}

void HTTPSocket::onFinished()
{
    if (!mReply)
        return;
    // Data may still wait in the buffer when the end is signalled, so it is drained before the
    // outcome is judged. That raises events, which is why the id is compared afterwards.
    const quint64 id = mRequestId;
    onData();
    if (!mReply || id != mRequestId)
        return;
    mTimeout->stop();
    mDeadline->stop();
    // An HTTP status such as 404 is a reply, not a transport failure.
    if (const int err = mReply->TransportError()) {
        fail(err, mReply->ErrorText());
        return;
    }
    // Dropped before the final event, so IsConnected() is already false in the handler and it may
    // start the next request.
    mReply.reset();
    mDone = true;
    if (mOut) {
        // Commit puts the finished file in place of the target, whatever the HTTP status; a 404
        // page lands there too, and the handler gets the status to tell.
        const bool ok = mOut->commit();
        mOut.reset();
        if (!ok) {
            fail(ErrFile, QStringLiteral("The download file could not be written"));
            return;
        }
        Reply([&] { if (DownloadComplete) DownloadComplete(mUrl, mStatus, mHeaders, mFile); });
        return;
    }
    Reply([&] { if (PageReceived) PageReceived(mUrl, mStatus, mHeaders, mBody); });
}

void HTTPSocket::fail(int code, const QString& text)
{
    // Everything is recorded before Error is raised, because the handler may read the error or
    // start a request, which resets these fields.
    Disconnect();   // drops the partial file, ends the request
    mDone = true;
    mLastError = code;
    mLastErrorText = text;
    Reply([&] { if (Error) Error(code); });
}

QByteArray HTTPSocket::waitFor(int timeoutSeconds)
{
    // The caller's limit replaces the idle time-out for this wait only, and the timer start() set
    // going is restarted with it.
    const int saved = TimeoutSeconds;
    TimeoutSeconds = timeoutSeconds;
    resetTimeout();
    QEventLoop loop;
    const quint64 id = mRequestId;
    // A changed id also ends the wait: a handler that drops or replaces the request would
    // otherwise leave the loop running.
    auto ended = [&] { return mDone || id != mRequestId; };
    QTimer poll;
    connect(&poll, &QTimer::timeout, &loop, [&] {
        if (ended())
            loop.quit();
    });
    // Nothing signals the loop directly, so the end is looked for every 5 ms; a request already
    // over skips the loop.
    poll.start(5);
    if (!ended())
        loop.exec();
    TimeoutSeconds = saved;
    // Only failures set mLastError, so a 404 still returns its body. A request dropped before its
    // end leaves mDone false and gives an empty array.
    return (mDone && !mLastError) ? mBody : QByteArray();
}

QByteArray HTTPSocket::GetSync(const QString& url, int timeoutSeconds)
{
    Get(url);
    return waitFor(timeoutSeconds);
}

QByteArray HTTPSocket::PostSync(const QString& url, int timeoutSeconds)
{
    Post(url);
    return waitFor(timeoutSeconds);
}

bool ResolveHost(const QString& name, int timeoutMs)
{
    return ResolveHosts({name}, timeoutMs).value(0, false);
}

QList<bool> ResolveHosts(const QStringList& names, int timeoutMs)
{
    // Lookups need an event loop; without an application object the answer is a list of the same
    // length, all false.
    if (!QCoreApplication::instance())
        return QList<bool>(names.size(), false);
    NetworkModule* net = Network();
    return net ? net->ResolveHosts(names, timeoutMs) : QList<bool>(names.size(), false);
}

} // namespace fw
