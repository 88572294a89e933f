#pragma once
// What every fuzz target shares: the entry point's signature, a check that fails the run
// (a round-trip mismatch is a finding, not just a crash), and the input as the program
// would decode it.
#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#define ORVANE_FUZZ_TARGET extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
#define ORVANE_FUZZ_INIT extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)

// Aborts with a message when cond does not hold; libFuzzer then keeps the input.
#define FUZZ_CHECK(cond, ...)                                                            \
    do {                                                                                 \
        if (!(cond)) {                                                                   \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #cond); \
            __VA_OPT__(std::fprintf(stderr, "  %s\n", qPrintable(QString(__VA_ARGS__)));) \
            std::abort();                                                                \
        }                                                                                \
    } while (0)

namespace fuzz {

inline QByteArray Bytes(const uint8_t* data, size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

// A file's text as the program reads it: UTF-8.
inline QString Text(const uint8_t* data, size_t size)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
}

} // namespace fuzz
