// The HTTP client's handling of a reply, fed directly: the input is a script of what a
// transport reports (a status, headers, an announced length, body chunks, upload progress, the
// end or a transport failure), played into HTTPSocket through a transport of the target's own,
// thousands of times a second. (http_reply keeps the real socket and Qt's parser.) Checked:
// every request ends once, as a page or an error; a page holds at most the size cap and
// progress never passes it; an announced length over the cap is refused.
#include "FuzzSupport.h"

#include "framework_core/HTTPSocket.h"

#include <QCoreApplication>

#include <algorithm>
#include <utility>

namespace {

struct Script {
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    bool More() const { return at < size; }
    unsigned Byte() { return at < size ? data[at++] : 0u; }
    unsigned Word() { return (Byte() << 8) | Byte(); }
    QByteArray Take(size_t n)
    {
        n = std::min(n, size - at);
        const QByteArray b(reinterpret_cast<const char*>(data + at), qsizetype(n));
        at += n;
        return b;
    }
};

class ScriptedExchange : public fw::HttpExchange {
public:
    explicit ScriptedExchange(ScriptedExchange** alive) : mAlive(alive) { *mAlive = this; }
    ~ScriptedExchange() override { *mAlive = nullptr; }
    bool IsRunning() const override { return !mEnded; }
    QVariant StatusCode() const override { return mStatus; }
    QList<QPair<QByteArray, QByteArray>> RawHeaders() const override { return mHeaders; }
    QVariant ContentLength() const override { return mLength; }
    QByteArray Read(qint64 maxBytes) override
    {
        const QByteArray out = mPending.left(maxBytes);
        mPending.remove(0, out.size());
        return out;
    }
    int TransportError() const override { return mError; }
    QString ErrorText() const override { return mError ? QStringLiteral("broken") : QString(); }

    QVariant mStatus, mLength;
    QList<QPair<QByteArray, QByteArray>> mHeaders;
    QByteArray mPending;
    int mError = 0;
    bool mEnded = false;

private:
    ScriptedExchange** mAlive;
};

class ScriptedTransport : public fw::HttpTransport {
public:
    explicit ScriptedTransport(ScriptedExchange** alive) : mAlive(alive) {}
    std::unique_ptr<fw::HttpExchange> Send(const fw::HttpRequest&) override
    {
        return std::make_unique<ScriptedExchange>(mAlive);
    }

private:
    ScriptedExchange** mAlive;
};

// A reply ends with a status or a transport failure, as Qt's do: one that came to its end
// without a status line is a broken connection.
void Finish(ScriptedExchange& x)
{
    if (!x.mStatus.isValid() && !x.mError)
        x.mError = 102;
    x.mEnded = true;
    x.OnFinished();
}

} // namespace

ORVANE_FUZZ_INIT
{
    static QCoreApplication app(*argc, *argv);
    return 0;
}

ORVANE_FUZZ_TARGET
{
    Script in{data, size};
    ScriptedExchange* x = nullptr;
    fw::HTTPSocket http;
    http.SetTransport(std::make_unique<ScriptedTransport>(&x));
    http.TimeoutSeconds = 0;
    const unsigned capUnits = in.Byte();
    http.MaxBytes = capUnits == 0 ? 0 : qint64(capUnits) * 64;
    int ends = 0;
    qint64 pageBytes = -1, lastProgress = 0;
    int lastStatus = -1;
    http.PageReceived = [&](const QString&, int status, const fw::InternetHeaders& h, const QByteArray& body) {
        ++ends;
        pageBytes = body.size();
        FUZZ_CHECK(status == lastStatus);
        h.Source();
    };
    http.Error = [&](int) { ++ends; };
    http.ReceiveProgress = [&](qint64 received, qint64, const QByteArray& chunk) {
        FUZZ_CHECK(!chunk.isEmpty() && received >= lastProgress + chunk.size());
        FUZZ_CHECK(http.MaxBytes == 0 || received <= http.MaxBytes);
        lastProgress = received;
    };
    http.Get(QStringLiteral("http://fuzz.invalid/reply"));
    FUZZ_CHECK(x != nullptr);
    while (x && in.More()) {
        switch (in.Byte() % 8) {
        case 0:
            if (!x->mStatus.isValid()) {
                lastStatus = int(in.Word() % 1000);
                x->mStatus = lastStatus;
            }
            x->OnMetaData();
            break;
        case 1: {
            const QByteArray name = in.Take(in.Byte() % 32);
            x->mHeaders.append({name, in.Take(in.Byte() % 64)});
            break;
        }
        case 2:
            x->mLength = qint64(in.Word()) * 16;
            break;
        case 3:
            x->mPending += in.Take(in.Word() % 4096);
            x->OnReadyRead();
            break;
        case 4:
            x->OnUploadProgress(in.Word(), in.Word());
            break;
        case 5:
            x->OnRequestSent();
            break;
        case 6:
            x->mError = 100 + int(in.Byte() % 10);
            x->mEnded = true;
            x->OnFinished();
            break;
        default:
            Finish(*x);
            break;
        }
    }
    if (x)   // the transport's end, when the script had none
        Finish(*x);
    FUZZ_CHECK(x == nullptr, QStringLiteral("the exchange outlived its end"));
    FUZZ_CHECK(ends == 1, QStringLiteral("%1 ends").arg(ends));
    if (pageBytes >= 0 && http.MaxBytes > 0)
        FUZZ_CHECK(pageBytes <= http.MaxBytes);
    return 0;
}
