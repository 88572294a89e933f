#include "app/HandOver.h"

#include "framework_base/Text.h"
#include "framework_core/Dialogs.h"
#include "shell/FileTypes.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <utility>
#include <unistd.h>

namespace handover {

namespace {

// The exchange: the later start sends the message, the running program answers with the
// receipt, and the later start, still waiting, confirms; only a confirmed hand-over is carried
// out. A later start that has given up (the program did not answer in time) closes without
// confirming, so the program, when it reads the message at last, drops it.
const QByteArray kFirstLine = "orvane-editor open 2\n";
const QByteArray kReceipt = "OK\n";
const QByteArray kConfirm = "GO\n";
constexpr const char* kSocketName = "orvane-editor.socket";
constexpr const char* kLockName = "orvane-editor.lock";

// A folder of this user's own that nobody else may enter (not a link).
bool PrivateFolder(const QByteArray& dir)
{
    struct stat st {};
    return !dir.isEmpty() && ::lstat(dir.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid()
           && (st.st_mode & 077) == 0;
}

bool FillAddress(const QString& path, sockaddr_un* addr)
{
    const QByteArray p = QFile::encodeName(path);
    std::memset(addr, 0, sizeof *addr);
    addr->sun_family = AF_UNIX;
    if (p.isEmpty() || size_t(p.size()) >= sizeof addr->sun_path)
        return false;
    std::memcpy(addr->sun_path, p.constData(), size_t(p.size()));
    return true;
}

qint64 MsLeft(std::chrono::steady_clock::time_point end)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()).count();
}

enum class Outcome { Taken, NoListener, NoReceipt };

enum class Reach { Connected, NoListener, Busy };

// Connects the non-blocking socket fd by `end`. A program that listens but does not accept
// (frozen, its queue full) refuses with EAGAIN until it takes the connections waiting: that
// is tried again until `end`, and is Busy, not NoListener, when the time is up.
Reach ConnectBy(int fd, const sockaddr_un& addr, std::chrono::steady_clock::time_point end)
{
    while (true) {
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0)
            return Reach::Connected;
        if (errno == EINTR)
            continue;
        if (errno == EINPROGRESS) {
            pollfd p{fd, POLLOUT, 0};
            const qint64 left = MsLeft(end);
            if (left <= 0 || ::poll(&p, 1, int(left)) <= 0)
                return Reach::Busy;
            int err = 0;
            socklen_t len = sizeof err;
            if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) != 0)
                return Reach::NoListener;
            return err == 0 ? Reach::Connected : err == EAGAIN ? Reach::Busy : Reach::NoListener;
        }
        if (errno != EAGAIN)
            return Reach::NoListener;
        if (MsLeft(end) <= 0)
            return Reach::Busy;
        std::this_thread::sleep_for(std::chrono::milliseconds(std::clamp<qint64>(MsLeft(end), 1, 20)));
    }
}

Outcome Hand(const QString& socketPath, const QStringList& paths, int timeoutMs)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    sockaddr_un addr;
    if (!FillAddress(socketPath, &addr))
        return Outcome::NoListener;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return Outcome::NoListener;
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    switch (ConnectBy(fd, addr, end)) {
    case Reach::Connected:
        break;
    case Reach::Busy:
        return Outcome::NoReceipt;   // a program is there, but it does not take the files
    case Reach::NoListener:
        return Outcome::NoListener;
    }
    const QByteArray message = Message(paths);
    qsizetype sent = 0;
    while (sent < message.size()) {
        pollfd p{fd, POLLOUT, 0};
        const qint64 left = MsLeft(end);
        if (left <= 0 || ::poll(&p, 1, int(left)) <= 0)
            return Outcome::NoReceipt;
        const ssize_t n = ::send(fd, message.constData() + sent, size_t(message.size() - sent), MSG_NOSIGNAL);
        if (n < 0 && errno != EINTR && errno != EAGAIN)
            return Outcome::NoReceipt;
        if (n > 0)
            sent += n;
    }
    QByteArray reply;
    while (reply.size() < kReceipt.size()) {
        pollfd p{fd, POLLIN, 0};
        const qint64 left = MsLeft(end);
        if (left <= 0 || ::poll(&p, 1, int(left)) <= 0)
            return Outcome::NoReceipt;
        char buf[16];
        const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n == 0)
            break;
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN)
                continue;
            break;
        }
        reply.append(buf, n);
    }
    if (!reply.startsWith(kReceipt))
        return Outcome::NoReceipt;
    // The receipt came within the wait: confirm, and from here on this start has handed its
    // files over. A confirmation that does not go out whole is none (the program drops the
    // hand-over), and this start runs alone.
    const ssize_t n = ::send(fd, kConfirm.constData(), size_t(kConfirm.size()), MSG_NOSIGNAL);
    return n == ssize_t(kConfirm.size()) ? Outcome::Taken : Outcome::NoReceipt;
}

// The one listener of the program and what waits for the program to be ready.
struct ProgramState {
    Listener* listener = nullptr;
    std::function<void(const QStringList&)> open;
    QList<QStringList> pending;
    int pendingPaths = 0;   // the paths of `pending`
    int notKept = 0;        // paths that came while kMaxWaitingPaths waited
    bool ready = false;
    bool scheduled = false;
    bool delivering = false;
};

ProgramState& Program()
{
    static ProgramState s;
    return s;
}

void Deliver();

void Schedule(int ms)
{
    ProgramState& s = Program();
    if (s.scheduled)
        return;
    s.scheduled = true;
    QTimer::singleShot(ms, [] {
        Program().scheduled = false;
        Deliver();
    });
}

// A file that the open can take: a readable file with a session file's suffix.
bool Openable(const QString& path)
{
    const QFileInfo fi(path);
    return fi.isFile() && fi.isReadable()
           && (FileTypes1::OrvaneBasicSession().HasSuffix(fi.fileName())
               || FileTypes1::OrvaneInternalSession().HasSuffix(fi.fileName()));
}

// A path as the box names it: one line of at most kNamedChars characters, the middle elided
// from a longer one, so that the box stays small whatever the paths handed over are.
constexpr qsizetype kNamedChars = 200;

QString NamedPath(const QString& path)
{
    QString named;
    if (path.size() <= kNamedChars) {
        named = path;
    } else {
        // The start and the end say the most about a path; a surrogate pair is never cut.
        qsizetype head = (kNamedChars - 1) / 2;
        qsizetype tail = kNamedChars - 1 - head;
        if (path.at(head - 1).isHighSurrogate())
            --head;
        if (path.at(path.size() - tail).isLowSurrogate())
            --tail;
        named = path.left(head) + QChar(0x2026) + path.right(tail);
    }
    // A line break or another control character would spread one path over the box.
    for (QChar& c : named)
        if (c.category() == QChar::Other_Control)
            c = QChar(0xFFFD);
    return named;
}

QString NotOpenedText(const QStringList& refused, int notKept)
{
    constexpr int kNamed = 10;
    const QString eol = fw::EndOfLine();
    QString text;
    if (!refused.isEmpty()) {
        text = QStringLiteral("These files were not opened: each must be a readable Orvane session with a "
                              ".orl or .orn extension.")
               + eol;
        for (qsizetype i = 0; i < refused.size() && i < kNamed; ++i)
            text += eol + NamedPath(refused[i]);
        if (refused.size() > kNamed)
            text += eol + QStringLiteral("... and %1 more.").arg(refused.size() - kNamed);
    }
    if (notKept > 0) {
        if (!text.isEmpty())
            text += eol + eol;
        text += QStringLiteral("%1 more files were handed over at once than the editor takes (%2); they were "
                               "not opened.")
                    .arg(notKept)
                    .arg(kMaxWaitingPaths);
    }
    return text;
}

void Deliver()
{
    ProgramState& s = Program();
    if (s.pending.isEmpty() || !s.open)
        return;
    // Not while the program starts, nor behind a modal window (a question, a dialog), nor
    // while the files of an earlier hand-over are still opening: the files open once it has
    // closed, each as a drop opens it.
    if (!s.ready || s.delivering || QApplication::activeModalWidget()) {
        Schedule(200);
        return;
    }
    // All that waits, as one hand-over: each path once, in the order it came.
    QStringList paths;
    QSet<QString> seen;
    for (const QStringList& batch : std::as_const(s.pending))
        for (const QString& p : batch)
            if (!seen.contains(p)) {
                seen.insert(p);
                paths << p;
            }
    const int notKept = s.notKept;
    s.pending.clear();
    s.pendingPaths = 0;
    s.notKept = 0;

    QStringList opened, refused;
    for (const QString& p : std::as_const(paths))
        (Openable(p) ? opened : refused) << p;
    if (refused.size() <= 1 && notKept == 0)
        opened = paths;   // one such file: the open says what is wrong with it, as for a drop
    s.delivering = true;
    struct Done {
        ~Done() { Program().delivering = false; }
    } done;
    s.open(opened);
    // Said whenever a file was not opened: refused, or beyond what may wait at a time.
    if (opened != paths || notKept > 0)
        fw::MsgBox(NotOpenedText(refused, notKept), fw::MB_OK + fw::MB_IconCaution);
}

} // namespace

QString SocketPath()
{
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    sockaddr_un addr;
    if (PrivateFolder(runtime)) {
        const QString path = QFile::decodeName(runtime) + QLatin1Char('/') + QLatin1String(kSocketName);
        if (FillAddress(path, &addr))
            return path;
    }
    const QByteArray dir = QFile::encodeName(QDir::tempPath()) + "/orvane-editor-" + QByteArray::number(::getuid());
    if (::mkdir(dir.constData(), 0700) != 0 && errno != EEXIST)
        return {};
    if (!PrivateFolder(dir))
        return {};   // someone else's, or open to others: no hand-over
    const QString path = QFile::decodeName(dir) + QLatin1Char('/') + QLatin1String(kSocketName);
    return FillAddress(path, &addr) ? path : QString();
}

QByteArray Message(const QStringList& paths)
{
    QByteArray out = kFirstLine;
    for (const QString& p : paths) {
        out += p.toUtf8();
        out += '\0';
    }
    out += '\0';   // the empty entry that ends the message
    return out;
}

bool ParseMessage(const QByteArray& bytes, QStringList* paths)
{
    if (!bytes.startsWith(kFirstLine))
        return false;
    QByteArray rest = bytes.mid(kFirstLine.size());
    if (!rest.endsWith('\0'))
        return false;   // cut short
    rest.chop(1);
    QStringList out;
    if (!rest.isEmpty()) {
        if (!rest.endsWith('\0'))
            return false;   // cut short
        rest.chop(1);
        for (const QByteArray& p : rest.split('\0')) {
            if (p.isEmpty())
                return false;
            out << QString::fromUtf8(p);
        }
    }
    *paths = out;
    return true;
}

bool HandToRunning(const QString& socketPath, const QStringList& paths, int timeoutMs)
{
    return Hand(socketPath, paths, timeoutMs) == Outcome::Taken;
}

// ---- the listener ----

struct Listener::Connection {
    int fd = -1;
    QByteArray bytes;
    QSocketNotifier* notifier = nullptr;
    QTimer* deadline = nullptr;
    bool answered = false;   // the message was whole and the receipt sent; the confirmation is awaited
    QStringList paths;
    // From when it gives way to a newcomer while every place is taken: its message is that
    // late, or once it has its receipt, its confirmation.
    std::chrono::steady_clock::time_point givesWay =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(kIdleGraceMs);
};

Listener::Listener() = default;

Listener::~Listener()
{
    for (Connection* c : mConnections) {
        delete c->notifier;
        delete c->deadline;
        ::close(c->fd);
        delete c;
    }
    mConnections.clear();
    delete mNotifier;
    if (mFd >= 0) {
        ::close(mFd);
        ::unlink(QFile::encodeName(mPath).constData());
    }
}

bool Listener::Listen(const QString& socketPath)
{
    if (mFd >= 0)
        return true;
    sockaddr_un addr;
    if (!FillAddress(socketPath, &addr))
        return false;
    const QByteArray p = QFile::encodeName(socketPath);
    struct stat st {};
    if (::lstat(p.constData(), &st) == 0) {
        if (!S_ISSOCK(st.st_mode))
            return false;   // not ours to remove
        // Asked without blocking: a program that listens there with its queue full is alive.
        const int probe = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        bool alive = false;
        if (probe >= 0) {
            alive = ::connect(probe, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0 || errno == EAGAIN
                    || errno == EINPROGRESS;
            ::close(probe);
        }
        if (alive)
            return false;
        ::unlink(p.constData());   // left by a program that ended without removing it
    }
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return false;
    const mode_t old = ::umask(077);
    const bool bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0;
    ::umask(old);
    if (!bound || ::listen(fd, 16) != 0) {
        ::close(fd);
        return false;
    }
    mFd = fd;
    mPath = socketPath;
    Watch();
    return true;
}

void Listener::Watch()
{
    if (mFd < 0 || mNotifier || !QCoreApplication::instance())
        return;
    mNotifier = new QSocketNotifier(qintptr(mFd), QSocketNotifier::Read, this);
    connect(mNotifier, &QSocketNotifier::activated, this, [this] { accept(); });
    mResume = new QTimer(this);
    mResume->setSingleShot(true);
    connect(mResume, &QTimer::timeout, this, [this] { resume(); });
}

void Listener::pause(int ms)
{
    if (!mNotifier || !mResume)
        return;
    mNotifier->setEnabled(false);
    if (ms >= 0)
        mResume->start(std::max(1, ms));
}

void Listener::resume()
{
    mWaitingForRoom = false;
    if (mNotifier)
        mNotifier->setEnabled(true);   // what still waits in the queue calls again at once
}

bool Listener::makeRoom()
{
    if (mConnections.size() < kMaxConnections)
        return true;
    // The oldest connection that has had its moment gives way: the moment a start needs to
    // send its message once connected, or to confirm once it has had its receipt. A real start
    // does either at once; one that does neither holds its place no longer.
    const auto now = std::chrono::steady_clock::now();
    const auto late = std::find_if(mConnections.cbegin(), mConnections.cend(),
                                   [now](const Connection* c) { return now >= c->givesWay; });
    if (late != mConnections.cend()) {
        drop(*late);
        return true;
    }
    // No place yet: the newcomers wait in the socket's queue until one frees (a connection
    // ends) or the first one has had its moment.
    auto first = mConnections.first()->givesWay;
    for (const Connection* c : std::as_const(mConnections))
        first = std::min(first, c->givesWay);
    mWaitingForRoom = true;
    pause(int(std::chrono::duration_cast<std::chrono::milliseconds>(first - now).count()) + 1);
    return false;
}

void Listener::accept()
{
    // A turn takes what waits now, up to a bound, so that a stream of connections never holds
    // the event loop; the socket calls again for the rest.
    for (int turn = 0; turn < 4 * kMaxConnections; ++turn) {
        if (mConnections.size() >= kMaxConnections) {
            pollfd p{mFd, POLLIN, 0};
            if (::poll(&p, 1, 0) <= 0)
                return;   // nothing waits: no connection needs to give way
            if (!makeRoom())
                return;
        }
        const int fd = ::accept4(mFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK)
                return;
            // No descriptor (or no memory) for it: the connection stays queued and the socket
            // would call again at once. It is not watched for a moment, and taken then.
            ++mAcceptFailures;
            pause(kAcceptPauseMs);
            return;
        }
        // Only this user's own starts hand over (the folder keeps others out as well).
        ucred cred {};
        socklen_t len = sizeof cred;
        if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0 || cred.uid != ::getuid()) {
            ::close(fd);
            continue;
        }
        auto* c = new Connection;
        c->fd = fd;
        c->notifier = new QSocketNotifier(qintptr(fd), QSocketNotifier::Read);
        c->deadline = new QTimer;
        c->deadline->setSingleShot(true);
        mConnections << c;
        connect(c->notifier, &QSocketNotifier::activated, this, [this, c] { read(c); });
        connect(c->deadline, &QTimer::timeout, this, [this, c] {
            // What arrived meanwhile counts still: a program that was held up may meet the
            // confirmation and its own deadline at once.
            read(c);
            drop(c);
        });
        ++mTaken;
        c->deadline->start(kConnectionMs);
        // A hand-over sends its message as soon as it is connected: read what is there now,
        // so that it has its receipt (and its place) before later connections come.
        read(c);
    }
}

void Listener::read(Connection* c)
{
    if (!mConnections.contains(c))
        return;
    char buf[65536];
    bool ended = false;
    while (true) {
        const ssize_t n = ::recv(c->fd, buf, sizeof buf, 0);
        if (n > 0) {
            c->bytes.append(buf, n);
            if (c->bytes.size() > kMaxMessageBytes) {
                drop(c);
                return;
            }
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno == EAGAIN)
            break;    // more to come
        ended = true; // the sender closed (or the connection broke)
        break;
    }
    if (!c->answered) {
        if (!ParseMessage(c->bytes, &c->paths)) {
            if (ended)
                drop(c);   // cut short
            return;
        }
        c->answered = true;
        c->bytes.clear();
        // A start confirms as soon as it has the receipt: the connection's time is short now.
        c->givesWay = std::chrono::steady_clock::now() + std::chrono::milliseconds(kConfirmMs);
        c->deadline->start(kConfirmMs);
        if (::send(c->fd, kReceipt.constData(), size_t(kReceipt.size()), MSG_NOSIGNAL) != ssize_t(kReceipt.size())) {
            drop(c);   // the sender is gone: it has stopped waiting
            return;
        }
    }
    if (c->bytes.size() < kConfirm.size()) {
        if (ended)
            drop(c);   // closed without confirming: the sender gave up and runs alone
        return;
    }
    const bool confirmed = c->bytes.startsWith(kConfirm);
    const QStringList paths = c->paths;
    drop(c);
    if (confirmed && Received)
        Received(paths);
}

void Listener::drop(Connection* c)
{
    if (!mConnections.removeOne(c))
        return;
    c->notifier->setEnabled(false);
    c->notifier->deleteLater();
    c->deadline->stop();
    c->deadline->deleteLater();
    ::close(c->fd);
    delete c;
    if (mWaitingForRoom)
        resume();   // a place is free for what waits in the queue
}

// ---- the program's hand-over ----

bool HandOverOrClaim(const QStringList& paths)
{
    const QString socketPath = SocketPath();
    if (socketPath.isEmpty())
        return false;
    // One start at a time looks and claims: two starts at once would both find no listener.
    const QByteArray lockPath = QFile::encodeName(QFileInfo(socketPath).path()) + '/' + kLockName;
    const int lock = ::open(lockPath.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (lock >= 0) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (::flock(lock, LOCK_EX | LOCK_NB) != 0 && MsLeft(end) > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    struct Unlock {
        int fd;
        ~Unlock()
        {
            if (fd >= 0)
                ::close(fd);   // closing drops the lock
        }
    } unlock{lock};
    switch (Hand(socketPath, paths, kLaterStartWaitMs)) {
    case Outcome::Taken:
        return true;
    case Outcome::NoReceipt:
        return false;   // a program is there but did not answer: this one runs alone
    case Outcome::NoListener:
        break;
    }
    auto* listener = new Listener;
    if (!listener->Listen(socketPath)) {
        delete listener;
        return false;
    }
    Program().listener = listener;
    return false;
}

void StartListening(std::function<void(const QStringList& paths)> open)
{
    ProgramState& s = Program();
    s.open = std::move(open);
    if (!s.listener)
        return;
    Listener* l = s.listener;
    l->Watch();   // made before the application object: the socket is watched from now on
    l->Received = [](const QStringList& paths) {
        ProgramState& st = Program();
        const int room = std::max(0, kMaxWaitingPaths - st.pendingPaths);
        if (paths.size() > room) {
            st.notKept += int(paths.size()) - room;
            if (room > 0)
                st.pending << paths.mid(0, room);
            st.pendingPaths += room;
        } else {
            st.pending << paths;   // an empty one too: the wish to be shown
            st.pendingPaths += int(paths.size());
        }
        Schedule(0);
    };
}

void MarkReady()
{
    Program().ready = true;
    if (!Program().pending.isEmpty())
        Schedule(0);
}

Listener* ProgramListener() { return Program().listener; }

int Waiting() { return int(Program().pending.size()); }

void StopListening()
{
    ProgramState& s = Program();
    delete s.listener;
    s.listener = nullptr;
    s.open = nullptr;
    s.pending.clear();
    s.pendingPaths = 0;
    s.notKept = 0;
    s.ready = false;
}

} // namespace handover
