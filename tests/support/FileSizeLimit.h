#pragma once
// Makes every write of this process past `bytes` into one file fail (EFBIG), as a full disk
// fails a write midway, until the scope ends. Use it only around the write under test.
#include <csignal>
#include <sys/resource.h>

namespace testsupport {

class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        mOldHandler = std::signal(SIGXFSZ, SIG_IGN);   // a failed write, not a killed process
        mOk = ::getrlimit(RLIMIT_FSIZE, &mOld) == 0;
        rlimit small = mOld;
        small.rlim_cur = bytes;
        mOk = mOk && ::setrlimit(RLIMIT_FSIZE, &small) == 0;
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &mOld);
        std::signal(SIGXFSZ, mOldHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    bool Active() const { return mOk; }

private:
    rlimit mOld{};
    bool mOk = false;
    void (*mOldHandler)(int) = SIG_DFL;
};

} // namespace testsupport
