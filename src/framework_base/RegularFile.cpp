#include "framework_base/RegularFile.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fw {

namespace {

struct Fd {
    int fd;
    ~Fd() { if (fd >= 0) ::close(fd); }
};

// Opens a regular file for reading without blocking, so a FIFO put in the file's place cannot
// hold the open, and checks its kind on what was opened, not on the name (which may change
// meanwhile); then the descriptor blocks again, as plain reads expect. -1, with the reason, when
// the file is missing, unreadable or no regular file; `st` holds what fstat found.
int OpenRegularFd(const QString& path, struct stat& st, QString* reason)
{
    auto fail = [&](int fd, const QString& why) {
        if (fd >= 0)
            ::close(fd);
        if (reason)
            *reason = why;
        return -1;
    };
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return fail(-1, QString::fromLocal8Bit(std::strerror(errno)));
    if (::fstat(fd, &st) != 0)
        return fail(fd, QString::fromLocal8Bit(std::strerror(errno)));
    if (!S_ISREG(st.st_mode))
        return fail(fd, S_ISDIR(st.st_mode) ? QStringLiteral("It is a folder.") : QStringLiteral("It is not a regular file."));
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0)
        return fail(fd, QString::fromLocal8Bit(std::strerror(errno)));
    return fd;
}

// Reads a regular file; `head` takes its first `cap` bytes where the whole would refuse it.
bool ReadRegular(const QString& path, QByteArray* bytes, QString* error, qint64 cap, bool head)
{
    if (error)
        error->clear();
    const QString name = QFileInfo(path).fileName();
    auto tooLarge = [&](qint64 size) {
        if (!error)
            return;
        if (size >= 0)
            *error = QStringLiteral("The file \"%1\" is too large (%2 bytes) to be read; at most "
                                    "%3 bytes are accepted.").arg(name).arg(size).arg(cap);
        else
            *error = QStringLiteral("The file \"%1\" is too large to be read.").arg(name);
    };
    struct stat st {};
    Fd f{OpenRegularFd(path, st, nullptr)};
    if (f.fd < 0)
        return false;
    if (qint64(st.st_size) > cap && !head) {
        tooLarge(qint64(st.st_size));
        return false;
    }
    // Read one byte more than the cap, so a file that grew meanwhile is still refused.
    QByteArray data;
    data.resize(qsizetype(std::min<qint64>(qint64(st.st_size), cap) + 1));
    qint64 got = 0;
    for (;;) {
        if (head && got == cap)
            break;
        if (got == data.size()) {
            if (got > cap) {
                tooLarge(-1);
                return false;
            }
            data.resize(qsizetype(std::min<qint64>(cap + 1, got * 2 + 4096)));
        }
        const qint64 room = head ? std::min<qint64>(data.size(), cap) - got : data.size() - got;
        const ssize_t n = ::read(f.fd, data.data() + got, size_t(room));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            break;
        got += n;
    }
    if (got > cap) {
        tooLarge(-1);
        return false;
    }
    data.resize(qsizetype(got));
    *bytes = data;
    return true;
}

} // namespace

bool OpenRegularFile(const QString& path, QFile& file, QIODevice::OpenMode extra, QString* reason)
{
    if (file.isOpen())
        file.close();
    struct stat st {};
    const int fd = OpenRegularFd(path, st, reason);
    if (fd < 0)
        return false;
    if (!file.open(fd, QIODevice::ReadOnly | extra, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        if (reason)
            *reason = file.errorString();
        return false;
    }
    if (reason)
        reason->clear();
    return true;
}

bool ReadRegularFile(const QString& path, QByteArray* bytes, QString* error, qint64 cap)
{
    return ReadRegular(path, bytes, error, cap, false);
}

bool ReadRegularFileHead(const QString& path, QByteArray* bytes, qint64 cap)
{
    return ReadRegular(path, bytes, nullptr, cap, true);
}

} // namespace fw
