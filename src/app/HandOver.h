#pragma once
// One program per user: the first start listens on a local socket of the user's own; a later
// start hands its files (or, without files, just the wish to be shown) to the running program
// over that socket and ends, and the running program opens them as if they had been dropped
// on it. Written on the system's local sockets and Qt Core, so that no start loads Qt Network.
//
// The socket is "orvane-editor.socket" in the user's runtime folder ($XDG_RUNTIME_DIR when that
// is a folder of the user's own that nobody else may enter), else in /tmp/orvane-editor-<uid>,
// a folder made for it with mode 0700 and used only while it is the user's own and closed to
// others. A socket left behind by a program that ended without removing it (a crash) answers
// no connection: the next start takes its place. A start whose hand-over finds no listener,
// or whose listener does not confirm within the time, goes on as a program of its own; and
// the running program carries out only a hand-over that its sender confirmed after the
// receipt, so that a start which gave up waiting never has its files opened a second time
// by a program that was held up (stopped, or busy) and reads the message later.
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QSocketNotifier;
class QTimer;

namespace handover {

// The socket's path; empty when no folder fit for it exists (then every start runs alone).
QString SocketPath();

// The message a later start sends: a first line, then each path followed by a NUL byte, and
// one more NUL byte that ends it.
QByteArray Message(const QStringList& paths);
// The paths of a whole message; false when it is not one.
// (The document arguments of a start, as absolute paths, are DocumentArguments in App.h.)
bool ParseMessage(const QByteArray& bytes, QStringList* paths);

// How long a later start waits for the running program's receipt before it runs alone.
inline constexpr int kLaterStartWaitMs = 5000;

// A later start: hands the absolute paths (none: show the running program) to the program that
// listens on the socket, waits for its receipt and confirms it. True when it took them; false
// when no receipt came within timeoutMs, and the program then drops the message.
bool HandToRunning(const QString& socketPath, const QStringList& paths, int timeoutMs = kLaterStartWaitMs);

class Listener : public QObject {
public:
    Listener();
    ~Listener() override;   // stops listening and removes its socket

    // Claims the socket (replacing a stale one) and listens; false when another program listens
    // there or the socket cannot be made.
    bool Listen(const QString& socketPath);
    bool Listening() const { return mFd >= 0; }
    // Watches the socket (Listen does when the application object exists already).
    void Watch();
    QString Path() const { return mPath; }

    // A whole message arrived from a later start of the same user and was confirmed (the
    // paths may be none).
    std::function<void(const QStringList& paths)> Received;

    // Bounds: the bytes of one message, the time one connection may take to send it, the time
    // it then has to confirm the receipt, and the connections read at a time. A connection
    // that has had its receipt and not confirmed within kConfirmMs is closed. With every place
    // taken, a newcomer takes the place of the oldest connection that has not sent a whole
    // message within kIdleGraceMs, or not confirmed within kConfirmMs of its receipt (that one
    // is closed at once); while none is that late, newcomers wait in the socket's queue until
    // a place frees. Connections of another program that stay idle, or take their receipts
    // and never confirm, therefore hold no more than kMaxConnections descriptors, each for a
    // moment once others wait; a real hand-over, whose message comes right after it connects
    // and whose confirmation right after its receipt, still gets through, as do many starts
    // at once (a file manager opening each file by a start).
    static constexpr qsizetype kMaxMessageBytes = 1024 * 1024;
    static constexpr int kConnectionMs = 5000;
    static constexpr int kConfirmMs = 500;
    static constexpr int kMaxConnections = 8;
    static constexpr int kIdleGraceMs = 500;
    // A connection that cannot be taken (no descriptor left, no memory) waits in the socket's
    // queue; the socket is not watched for this long, so that it does not call at once again.
    static constexpr int kAcceptPauseMs = 250;

    // The connections taken so far, those still being read, and the times a connection could
    // not be taken.
    int Taken() const { return mTaken; }
    int Reading() const { return int(mConnections.size()); }
    int AcceptFailures() const { return mAcceptFailures; }

private:
    struct Connection;
    void accept();
    bool makeRoom();
    void pause(int ms);   // the socket is not watched for ms (-1: until a place frees)
    void resume();
    void read(Connection* c);
    void drop(Connection* c);

    int mFd = -1;
    QString mPath;
    QSocketNotifier* mNotifier = nullptr;
    QTimer* mResume = nullptr;
    QList<Connection*> mConnections;   // the oldest first
    int mTaken = 0;
    int mAcceptFailures = 0;
    bool mWaitingForRoom = false;
};

// Claims the hand-over for this start, before the application object exists: with the socket
// held by a running program, hands the paths to it and returns true (this start then ends).
// Otherwise returns false and the program goes on; StartListening then listens.
bool HandOverOrClaim(const QStringList& paths);
// The program's listener, made by StartListening once the application object exists; hand-overs
// received before MarkReady wait until then, and any that come while a modal window is up (or
// while earlier files are still being opened) wait until it has closed. Whatever waits is then
// opened as one hand-over: each path once, in the order received. Paths that cannot be opened
// (no such readable file, not a session file) are said together in one message box, not one
// box each, the first few by name (a long one shortened in its middle); a single such path is
// left to the open, which says what is wrong with it. At most kMaxWaitingPaths wait at a time:
// further paths are not kept, and the message, which comes whenever a file was not opened,
// says how many.
void StartListening(std::function<void(const QStringList& paths)> open);
void MarkReady();
Listener* ProgramListener();
// The hand-overs received and not yet opened.
int Waiting();
inline constexpr int kMaxWaitingPaths = 256;
// Stops listening (the socket is removed) and forgets what waits; the program's end.
void StopListening();

} // namespace handover
