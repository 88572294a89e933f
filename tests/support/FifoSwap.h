#pragma once
// A file's name taken over by a FIFO between a reader's look at the name and its open, at the
// worst moment: while `read` runs, the first open of the path renames a FIFO over it first (as
// another program renaming a FIFO and a file back and forth would, now and then). A reader that
// opens without blocking and checks what it opened refuses the FIFO at once; one that opens
// blocking is held until a writer comes, here a watchdog that comes after a few seconds and
// notes the hold, so a faulty reader fails the test instead of hanging it.
//
// This defines the C library's open() for the whole test program (handing every call on to the
// real one): include it in one test source of a program only.
#include <QFile>
#include <QString>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdarg>
#include <dlfcn.h>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace testsupport {

namespace fifoswap {
inline std::mutex& Lock()
{
    static std::mutex m;
    return m;
}
inline std::string& Target()   // the path whose next open is preceded by the swap
{
    static std::string s;
    return s;
}
inline std::string& Fifo()
{
    static std::string s;
    return s;
}
inline std::atomic<bool>& Swapped()
{
    static std::atomic<bool> b{false};
    return b;
}
inline void BeforeOpen(const char* path)
{
    if (!path)
        return;
    const std::lock_guard<std::mutex> hold(Lock());
    if (Target().empty() || Target() != path)
        return;
    if (::rename(Fifo().c_str(), Target().c_str()) == 0)
        Swapped() = true;
    Target().clear();
}
} // namespace fifoswap

struct FifoSwapOutcome {
    bool swapped = false;   // the FIFO took the name before an open of it
    bool held = false;      // an open of the FIFO blocked until the watchdog wrote
};

// Runs read() with `path` (a file) taken over by a FIFO at its first open meanwhile.
template <class Read>
FifoSwapOutcome ReadWithFifoSwappedIn(const QString& path, Read read)
{
    const std::string target = QFile::encodeName(path).toStdString();
    const std::string fifo = target + ".fifo-swap";
    ::unlink(fifo.c_str());
    if (::mkfifo(fifo.c_str(), 0600) != 0)
        return {};
    {
        const std::lock_guard<std::mutex> hold(fifoswap::Lock());
        fifoswap::Target() = target;
        fifoswap::Fifo() = fifo;
        fifoswap::Swapped() = false;
    }
    std::mutex m;
    std::condition_variable cv;
    bool done = false;
    std::atomic<bool> held{false};
    std::thread watchdog([&] {
        std::unique_lock<std::mutex> lock(m);
        while (!done) {
            if (cv.wait_for(lock, std::chrono::seconds(3), [&] { return done; }))
                break;
            // Still reading after three seconds: let a blocked open of the FIFO go.
            const int w = ::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (w >= 0) {
                held = true;
                ::close(w);
            }
        }
    });
    read();
    {
        const std::lock_guard<std::mutex> lock(m);
        done = true;
    }
    cv.notify_all();
    watchdog.join();
    {
        const std::lock_guard<std::mutex> hold(fifoswap::Lock());
        fifoswap::Target().clear();
    }
    ::unlink(fifo.c_str());
    return {fifoswap::Swapped(), held};
}

} // namespace testsupport

extern "C" int open(const char* path, int flags, ...)
{
    mode_t mode = 0;
    if (flags & (O_CREAT | O_TMPFILE)) {
        va_list ap;
        va_start(ap, flags);
        mode = mode_t(va_arg(ap, int));
        va_end(ap);
    }
    testsupport::fifoswap::BeforeOpen(path);
    using Open = int (*)(const char*, int, ...);
    static const Open real = reinterpret_cast<Open>(::dlsym(RTLD_NEXT, "open"));
    return real(path, flags, mode);
}

extern "C" int open64(const char* path, int flags, ...)
{
    mode_t mode = 0;
    if (flags & (O_CREAT | O_TMPFILE)) {
        va_list ap;
        va_start(ap, flags);
        mode = mode_t(va_arg(ap, int));
        va_end(ap);
    }
    testsupport::fifoswap::BeforeOpen(path);
    using Open = int (*)(const char*, int, ...);
    static const Open real = reinterpret_cast<Open>(::dlsym(RTLD_NEXT, "open64"));
    return real(path, flags, mode);
}
