// The hand-over socket under a flood, on the real main window: idle connections of another
// program, and connections that take their receipt and never confirm, hold no more than the
// bound and a real hand-over still opens its file; a connection that cannot be taken (no
// descriptor left) does not make the program call accept over and over; many paths that
// cannot be opened are said in one message box, not one each, also when they come while a box
// is up, and long ones are named shortened; and files beyond what may wait are said too.
#include "HandOverFixture.h"

#include "support/TestSupport.h"

#include <QElapsedTimer>

#include <atomic>
#include <fcntl.h>
#include <future>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace {

using handover::Listener;

class AppHandOverFlood : public HandOverWindowTest {
protected:
    QList<int> clients;

    void TearDown() override
    {
        for (int fd : clients)
            ::close(fd);
        HandOverWindowTest::TearDown();
    }
    Listener& L() { return *handover::ProgramListener(); }

    // Another program's connection that sends nothing; kept open until the test ends.
    int IdleConnection()
    {
        sockaddr_un addr {};
        addr.sun_family = AF_UNIX;
        const QByteArray p = QFile::encodeName(Socket());
        std::memcpy(addr.sun_path, p.constData(), size_t(p.size()));
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        EXPECT_GE(fd, 0);
        EXPECT_EQ(::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr), 0) << std::strerror(errno);
        clients << fd;
        return fd;
    }
    // True when the program has closed its end of the connection.
    static bool ClosedByProgram(int fd)
    {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 0) <= 0)
            return false;
        char c;
        return ::recv(fd, &c, 1, MSG_DONTWAIT) == 0;
    }
    // A later start hands the paths over and waits as long as it needs; this program's event
    // loop runs meanwhile.
    bool HandOverWhileRunning(const QStringList& paths)
    {
        auto later = std::async(std::launch::async, [this, paths] {
            return handover::HandToRunning(Socket(), paths, 60000);
        });
        EXPECT_TRUE(testsupport::waitUntil([&] {
            return later.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
        }, 90000));
        return later.get();
    }
    QString Good()
    {
        SegValues first, second;
        second.SegmentTime = 40;
        second.Frequency = 12;
        return WriteSessionFile("good.orl", {first, second, second});
    }
    QStringList Missing(int n, const char* stem) const
    {
        QStringList out;
        for (int i = 0; i < n; ++i)
            out << dir.filePath(QStringLiteral("%1-%2.orl").arg(QLatin1String(stem)).arg(i));
        return out;
    }
    QStringList MsgBoxTexts() const
    {
        QStringList out;
        for (const auto& r : fw::DialogScript::Records())
            if (r.kind == QLatin1String("MsgBox"))
                out << r.text;
        return out;
    }
};

TEST_F(AppHandOverFlood, IdleConnectionsBeyondTheBoundAreClosedAndARealHandOverStillOpensItsFile)
{
    const QString good = Good();
    const int idle = 3 * Listener::kMaxConnections;
    for (int i = 0; i < idle; ++i) {
        IdleConnection();
        // Each is taken before the next comes: the socket's queue never refuses one.
        ASSERT_TRUE(testsupport::waitUntil([&] { return L().Taken() == i + 1; }, 30000)) << i;
        ASSERT_LE(L().Reading(), Listener::kMaxConnections);
    }
    EXPECT_EQ(L().Reading(), Listener::kMaxConnections);
    // The oldest gave way, each at once: the program no longer holds them.
    const int closed = idle - Listener::kMaxConnections;
    ASSERT_TRUE(testsupport::waitUntil([&] {
        int n = 0;
        for (int i = 0; i < closed; ++i)
            n += ClosedByProgram(clients[i]);
        return n == closed;
    }, 30000));
    for (int i = closed; i < idle; ++i)
        EXPECT_FALSE(ClosedByProgram(clients[i])) << i;

    // With every place held by an idle connection, a real hand-over is taken and opened.
    fw::DialogScript::ClearRecords();
    EXPECT_TRUE(HandOverWhileRunning({good}));
    ASSERT_TRUE(testsupport::waitUntil([&] { return w->Title().contains(QStringLiteral("good")); }, 30000));
    ASSERT_EQ(Globals::sess->segs.size(), 3u);
    EXPECT_EQ(Globals::sess->segs[1]->Frequency(), 12);
    EXPECT_TRUE(MsgBoxTexts().isEmpty()) << fw::DialogScript::LastText().toStdString();
    EXPECT_LE(L().Reading(), Listener::kMaxConnections);
}

// Many starts at once (a file manager starting one per file): each connects before any has
// sent its message, more than the bound; none is closed for being slow, each is taken in turn.
TEST_F(AppHandOverFlood, MoreStartsAtOnceThanTheBoundAreEachTaken)
{
    const QString good = Good();
    const int starts = 2 * Listener::kMaxConnections;
    std::atomic<int> connected{0};
    std::atomic<bool> go{false};
    std::vector<std::future<bool>> later;
    for (int i = 0; i < starts; ++i)
        later.push_back(std::async(std::launch::async, [&] {
            const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_un addr {};
            addr.sun_family = AF_UNIX;
            const QByteArray p = QFile::encodeName(Socket());
            std::memcpy(addr.sun_path, p.constData(), size_t(p.size()));
            const bool made = fd >= 0 && ::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0;
            ++connected;
            while (!go)
                std::this_thread::yield();
            bool taken = false;
            const QByteArray message = handover::Message({good});
            if (made && ::send(fd, message.constData(), size_t(message.size()), MSG_NOSIGNAL) == message.size()) {
                pollfd pf{fd, POLLIN, 0};
                char reply[3] = {};
                if (::poll(&pf, 1, 60000) > 0 && ::recv(fd, reply, 3, MSG_WAITALL) == 3
                    && QByteArray(reply, 3) == "OK\n")
                    taken = ::send(fd, "GO\n", 3, MSG_NOSIGNAL) == 3;
            }
            if (fd >= 0)
                ::close(fd);
            return taken;
        }));
    // All are connected, the first ones taken, and none has sent a byte yet.
    ASSERT_TRUE(testsupport::waitUntil([&] { return connected == starts && L().Taken() >= Listener::kMaxConnections; },
                                       30000));
    QApplication::processEvents();
    EXPECT_LE(L().Reading(), Listener::kMaxConnections);
    go = true;
    ASSERT_TRUE(testsupport::waitUntil([&] {
        return std::all_of(later.begin(), later.end(), [](std::future<bool>& f) {
            return f.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
        });
    }, 90000));
    int taken = 0;
    for (auto& f : later)
        taken += f.get();
    EXPECT_EQ(taken, starts);
    EXPECT_EQ(L().Taken(), starts);
    ASSERT_TRUE(testsupport::waitUntil([&] { return w->Title().contains(QStringLiteral("good")); }, 30000));
    EXPECT_EQ(Globals::sess->segs.size(), 3u);
}

// A connection waits in the socket's queue while the program has no descriptor left for it.
TEST_F(AppHandOverFlood, AConnectionThatCannotBeTakenDoesNotSpinAndIsTakenOnceItCan)
{
    const QString good = Good();
    rlimit kept {};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &kept), 0);
    IdleConnection();   // queued: the event loop has not run since

    // Every descriptor below a lowered limit is in use, so accept fails.
    QList<int> filler;
    const int limit = [] {
        const int probe = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        ::close(probe);
        return probe + 64;
    }();
    rlimit low = kept;
    low.rlim_cur = rlim_t(limit);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &low), 0);
    while (true) {
        const int fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            break;
        filler << fd;
    }
    ASSERT_EQ(errno, EMFILE);
    auto release = [&] {
        for (int fd : filler)
            ::close(fd);
        filler.clear();
        ::setrlimit(RLIMIT_NOFILE, &kept);
    };

    // Three tries to take it: a program that called accept again at once would make them
    // within a moment; each pause lies between two.
    QElapsedTimer clock;
    clock.start();
    const bool failedThrice = testsupport::waitUntil([&] { return L().AcceptFailures() >= 3; }, 30000);
    const qint64 elapsed = clock.elapsed();
    const int failures = L().AcceptFailures();
    const int taken = L().Taken();
    release();
    ASSERT_TRUE(failedThrice);
    EXPECT_GE(elapsed, 2 * Listener::kAcceptPauseMs - 50) << failures << " failures";
    EXPECT_LE(failures, 3 + int(elapsed / Listener::kAcceptPauseMs));
    EXPECT_EQ(taken, 0);

    // With descriptors again, the queued connection is taken and a hand-over goes through.
    ASSERT_TRUE(testsupport::waitUntil([&] { return L().Taken() == 1; }, 30000));
    EXPECT_TRUE(HandOverWhileRunning({good}));
    ASSERT_TRUE(testsupport::waitUntil([&] { return w->Title().contains(QStringLiteral("good")); }, 30000));
    EXPECT_EQ(Globals::sess->segs.size(), 3u);
}

TEST_F(AppHandOverFlood, PathsThatCannotBeOpenedAreSaidTogetherInOneBox)
{
    const QString good = Good();
    QFile text(dir.filePath(QStringLiteral("notes.txt")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a session");
    text.close();
    QStringList handed = Missing(12, "gone");
    handed.insert(5, good);
    handed << text.fileName() << handed[0];   // a wrong kind, and one path twice
    fw::DialogScript::ClearRecords();
    EXPECT_TRUE(HandOverWhileRunning(handed));
    ASSERT_TRUE(testsupport::waitUntil([&] { return !MsgBoxTexts().isEmpty(); }, 30000));
    ASSERT_TRUE(testsupport::waitUntil([&] { return w->Title().contains(QStringLiteral("good")); }, 30000));
    QApplication::processEvents();
    const QStringList boxes = MsgBoxTexts();
    ASSERT_EQ(boxes.size(), 1) << boxes.join(QStringLiteral(" | ")).toStdString();
    const QString said = boxes.first();
    EXPECT_TRUE(said.startsWith(QStringLiteral("These files were not opened"))) << said.toStdString();
    // The first ten by name, the rest counted; each once.
    EXPECT_TRUE(said.contains(handed[0]));
    EXPECT_EQ(said.count(handed[0]), 1);
    EXPECT_FALSE(said.contains(good));
    EXPECT_TRUE(said.contains(QStringLiteral("... and 3 more."))) << said.toStdString();
    EXPECT_EQ(Globals::sess->segs.size(), 3u);

    // A single such path is left to the open, which says what is wrong with it.
    fw::DialogScript::ClearRecords();
    EXPECT_TRUE(HandOverWhileRunning({Missing(1, "alone").first()}));
    ASSERT_TRUE(testsupport::waitUntil([&] { return !MsgBoxTexts().isEmpty(); }, 30000));
    EXPECT_EQ(MsgBoxTexts(), QStringList{QStringLiteral("The selected file is not a orn or orl file and cannot be read.")});
}

TEST_F(AppHandOverFlood, HandOversThatComeWhileABoxIsUpWaitAndAreSaidInOneBoxAfterIt)
{
    const QStringList first = Missing(2, "first");
    const QStringList flood = Missing(20, "flood");
    int boxesWhileUp = -1;
    bool allTaken = false;
    fw::DialogScript::ClearRecords();
    // The first hand-over's box stays up while twenty more hand-overs come, each a path that
    // cannot be opened; the event loop runs behind it, as behind a real box.
    fw::DialogScript::PushMsgBoxAnswer([&] {
        std::vector<std::future<bool>> later;
        for (const QString& p : flood)
            later.push_back(std::async(std::launch::async, [this, p] {
                return handover::HandToRunning(Socket(), {p}, 60000);
            }));
        allTaken = testsupport::waitUntil([&] {
            return std::all_of(later.begin(), later.end(), [](std::future<bool>& f) {
                return f.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
            });
        }, 90000);
        for (auto& f : later)
            allTaken = f.get() && allTaken;
        // What was handed over meanwhile has had its turn to be delivered, and waits.
        QApplication::processEvents();
        boxesWhileUp = int(fw::DialogScript::Records().size());
        return int(fw::MR_OK);
    });
    EXPECT_TRUE(HandOverWhileRunning(first));
    ASSERT_TRUE(testsupport::waitUntil([&] { return MsgBoxTexts().size() >= 2; }, 60000));
    EXPECT_TRUE(allTaken);
    // Nothing was asked while the first box was up (its own record comes when it is answered).
    EXPECT_EQ(boxesWhileUp, 0);
    QApplication::processEvents();
    const QStringList boxes = MsgBoxTexts();
    ASSERT_EQ(boxes.size(), 2) << boxes.join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(boxes[0].contains(first[1]));
    EXPECT_TRUE(boxes[1].contains(QStringLiteral("... and 10 more."))) << boxes[1].toStdString();
    EXPECT_EQ(handover::Waiting(), 0);
}

// More files at once than may wait, each one that could be opened: those beyond the bound
// are said, although no path was refused.
TEST_F(AppHandOverFlood, FilesBeyondWhatMayWaitAreSaidWhenTheRestOpen)
{
    const int extra = 44;
    QStringList handed;
    for (int i = 0; i < handover::kMaxWaitingPaths + extra; ++i)
        handed << WriteSessionFile(QStringLiteral("f-%1.orl").arg(i, 3, 10, QLatin1Char('0')).toUtf8().constData(),
                                   QList<double>{0, 20});
    fw::DialogScript::ClearRecords();
    EXPECT_TRUE(HandOverWhileRunning(handed));
    // The files open in turn, up to the last one kept; its box comes as the opening ends.
    const QString last = QStringLiteral("f-%1").arg(handover::kMaxWaitingPaths - 1);
    ASSERT_TRUE(testsupport::waitUntil([&] { return w->Title().contains(last); }, 120000)) << w->Title().toStdString();
    QApplication::processEvents();
    EXPECT_EQ(handover::Waiting(), 0);
    const QStringList boxes = MsgBoxTexts();
    ASSERT_EQ(boxes.size(), 1) << boxes.join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(boxes.first(), QStringLiteral("%1 more files were handed over at once than the editor takes (%2); "
                                            "they were not opened.")
                                 .arg(extra)
                                 .arg(handover::kMaxWaitingPaths));
}

// Paths of any length are named in a short line each: the start and the end of each, its
// middle elided, and a line break inside one does not spread it over the box.
TEST_F(AppHandOverFlood, LongPathsAreNamedShortenedInABoxOfBoundedSize)
{
    QStringList handed;
    for (int i = 0; i < 10; ++i) {
        QString middle(90 * 1024, QChar(u'a' + i));
        if (i == 3)
            middle[500] = QLatin1Char('\n');
        handed << dir.filePath(QStringLiteral("start-%1-").arg(i) + middle + QStringLiteral("-end-%1.orl").arg(i));
    }
    handed << dir.filePath(QStringLiteral("short-gone.orl"));
    fw::DialogScript::ClearRecords();
    EXPECT_TRUE(HandOverWhileRunning(handed));
    ASSERT_TRUE(testsupport::waitUntil([&] { return !MsgBoxTexts().isEmpty(); }, 60000));
    QApplication::processEvents();
    const QStringList boxes = MsgBoxTexts();
    ASSERT_EQ(boxes.size(), 1);
    const QString said = boxes.first();
    EXPECT_LE(said.size(), 4000);
    const QStringList lines = said.split(QLatin1Char('\n'));
    // The sentence, a blank line, ten names and the count of the rest.
    ASSERT_EQ(lines.size(), 1 + 1 + 10 + 1) << said.left(2000).toStdString();
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("These files were not opened")));
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        const QString& named = lines[2 + i];
        EXPECT_GE(named.size(), 190);
        EXPECT_LE(named.size(), 210);
        EXPECT_TRUE(named.startsWith(dir.path())) << named.toStdString();
        EXPECT_TRUE(named.endsWith(QStringLiteral("-end-%1.orl").arg(i))) << named.toStdString();
        EXPECT_TRUE(named.contains(QChar(0x2026)));
    }
    // An eleventh is counted, not named.
    EXPECT_FALSE(said.contains(QStringLiteral("short-gone.orl")));
    EXPECT_EQ(lines.last(), QStringLiteral("... and 1 more."));
    EXPECT_EQ(Globals::sess->segs.size(), 2u);
}

// Senders that send a whole message, take the receipt and never confirm: each gives way after
// a moment, so that a real later start, waiting as long as a start waits, is still taken; and
// none of their files opens.
TEST_F(AppHandOverFlood, ConnectionsThatTakeTheirReceiptAndNeverConfirmGiveWayToARealStart)
{
    const QString good = Good();
    SegValues v;
    const QString never = WriteSessionFile("never.orl", {v, v, v, v});
    const int senders = 5 * Listener::kMaxConnections;
    std::atomic<int> receipts{0}, closedByProgram{0};
    std::vector<std::future<void>> flood;
    for (int i = 0; i < senders; ++i)
        flood.push_back(std::async(std::launch::async, [&] {
            const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_un addr {};
            addr.sun_family = AF_UNIX;
            const QByteArray p = QFile::encodeName(Socket());
            std::memcpy(addr.sun_path, p.constData(), size_t(p.size()));
            const QByteArray message = handover::Message({never});
            if (fd >= 0 && ::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0
                && ::send(fd, message.constData(), size_t(message.size()), MSG_NOSIGNAL) == message.size()) {
                pollfd pf{fd, POLLIN, 0};
                char reply[3] = {};
                if (::poll(&pf, 1, 60000) > 0 && ::recv(fd, reply, 3, MSG_WAITALL) == 3 && QByteArray(reply, 3) == "OK\n") {
                    ++receipts;
                    // Never confirms: waits until the program closes the connection.
                    char c;
                    if (::poll(&pf, 1, 60000) > 0 && ::recv(fd, &c, 1, 0) == 0)
                        ++closedByProgram;
                }
            }
            if (fd >= 0)
                ::close(fd);
        }));
    // Every place is held by a connection that has had its receipt.
    ASSERT_TRUE(testsupport::waitUntil([&] { return receipts >= Listener::kMaxConnections; }, 30000));
    int most = 0;
    auto later = std::async(std::launch::async, [this, good] {
        return handover::HandToRunning(Socket(), {good}, handover::kLaterStartWaitMs);
    });
    ASSERT_TRUE(testsupport::waitUntil([&] {
        most = std::max(most, L().Reading());
        return later.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    }, 60000));
    ASSERT_TRUE(later.get());
    ASSERT_TRUE(testsupport::waitUntil([&] { return w->Title().contains(QStringLiteral("good")); }, 30000));
    EXPECT_EQ(Globals::sess->segs.size(), 3u);
    // The senders each had their receipt and were closed; none of their files was opened.
    ASSERT_TRUE(testsupport::waitUntil([&] {
        most = std::max(most, L().Reading());
        return std::all_of(flood.begin(), flood.end(), [](std::future<void>& f) {
            return f.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
        });
    }, 90000));
    EXPECT_EQ(receipts, senders);
    EXPECT_EQ(closedByProgram, senders);
    EXPECT_LE(most, Listener::kMaxConnections);
    QApplication::processEvents();
    EXPECT_TRUE(w->Title().contains(QStringLiteral("good")));
    EXPECT_TRUE(MsgBoxTexts().isEmpty()) << fw::DialogScript::LastText().toStdString();
}

} // namespace
