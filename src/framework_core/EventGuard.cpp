/*
 * Turns an exception caught at an event-loop entry into one call of the installed hook.
 * ReportCurrentException rethrows what is being handled to sort it by type, then ReportUnhandled
 * runs the hook or, when none is installed, a message box. The hook and the reporting flag are
 * shared by the whole process, so a report begun inside another goes to stderr instead.
 */
#include "framework_core/EventGuard.h"

#include "framework_core/Dialogs.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <cxxabi.h>
#include <typeinfo>

namespace fw {

namespace {

void defaultHook(const QString& typeName, const QString& message, const QString&)
{
    QString text = typeName;
    if (!message.isEmpty())
        text += QStringLiteral(": ") + message;
    MsgBox(QStringLiteral("An unhandled exception occurred.\n") + text, MB_OK + MB_IconStop);
}

UnhandledExceptionHook& hook()
{
    static UnhandledExceptionHook h;
    return h;
}

bool& reporting()
{
    static bool r = false;
    return r;
}

QString demangled(const char* name)
{
    int status = 0;
    // The buffer comes from malloc, hence std::free. On failure it is null, which free accepts,
    // and the raw name is used.
    char* d = abi::__cxa_demangle(name, nullptr, nullptr, &status);
    QString out = (status == 0 && d) ? QString::fromLatin1(d) : QString::fromLatin1(name);
    std::free(d);
    return out;
}

} // namespace

void SetUnhandledExceptionHook(UnhandledExceptionHook h) { hook() = std::move(h); }

void ReportUnhandled(const QString& typeName, const QString& message, const QString& stack)
{
    // A hook that throws (or reports again while reporting) must not loop or escape.
    if (reporting()) {
        std::fprintf(stderr, "Unhandled exception while reporting one: %s %s\n", qPrintable(typeName),
                     qPrintable(message));
        return;
    }
    reporting() = true;
    try {
        if (hook())
            hook()(typeName, message, stack);
        else
            defaultHook(typeName, message, stack);
    } catch (...) {
        std::fprintf(stderr, "The unhandled-exception report failed: %s %s\n", qPrintable(typeName),
                     qPrintable(message));
    }
    reporting() = false;
}

void ReportCurrentException()
{
    // A bare throw with no exception in flight would end the program through std::terminate.
    if (!std::current_exception())
        return;
    try {
        throw;
    } catch (const RuntimeException& e) {
        ReportUnhandled(e.TypeName(), e.Message(), e.Stack());
    } catch (const std::exception& e) {
        ReportUnhandled(demangled(typeid(e).name()), QString::fromLocal8Bit(e.what()), {});
    } catch (...) {
        ReportUnhandled(QStringLiteral("UnknownException"), {}, {});
    }
}

} // namespace fw
