/*
 * Records the return addresses of the running call stack, and looks up their symbol names only
 * when the text is asked for.
 */
#include "framework_base/Exceptions.h"

#include <cstdlib>
#include <execinfo.h>

namespace fw {

StackTrace StackTrace::Capture()
{
    StackTrace t;
    t.count = ::backtrace(t.frames.data(), int(t.frames.size()));
    return t;
}

QString StackTrace::ToString() const
{
    if (count <= 0)
        return {};
    QString out;
    char** symbols = ::backtrace_symbols(frames.data(), count);
    // Frame 0 and 1 are the capture itself and the exception's constructor.
    for (int i = 2; i < count; ++i) {
        out += symbols ? QString::fromLocal8Bit(symbols[i]) : QStringLiteral("?");
        out += QLatin1Char('\n');
    }
    // The strings share one allocation with the array, so a single free releases them; null is
    // harmless to free.
    std::free(symbols);
    return out;
}

} // namespace fw
