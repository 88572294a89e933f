#pragma once
// One catch at every entry from the event loop (event handlers, timer actions, thread
// bodies, socket callbacks): no exception may unwind through Qt's event loop. What is
// caught goes to a single hook; the program installs its unhandled-error report there.
#include "framework_base/Exceptions.h"

#include <QString>
#include <exception>
#include <functional>

namespace fw {

using UnhandledExceptionHook =
    std::function<void(const QString& typeName, const QString& message, const QString& stack)>;

// Installs the hook; an empty function restores the default, which shows the type name and
// the message through the dialog seam.
void SetUnhandledExceptionHook(UnhandledExceptionHook hook);

// Hands the exception currently being handled (call from a catch block) to the hook.
void ReportCurrentException();
void ReportUnhandled(const QString& typeName, const QString& message, const QString& stack);

// Runs f and reports whatever it throws; returns false when it threw.
template <class F>
bool Guarded(F&& f) noexcept
{
    try {
        std::forward<F>(f)();
        return true;
    } catch (...) {
        ReportCurrentException();
        return false;
    }
}

} // namespace fw
