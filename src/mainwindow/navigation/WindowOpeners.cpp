/*
 * Keeps one process-wide set of window-opening functions: SetWindowOpeners replaces the whole set,
 * Openers reads it, and RunOpener runs one function from it.
 */
#include "mainwindow/navigation/WindowOpeners.h"

#include "framework_base/Exceptions.h"

namespace navigation {

namespace {
WindowOpeners& Installed()
{
    static WindowOpeners openers;
    return openers;
}
} // namespace

void SetWindowOpeners(WindowOpeners openers)
{
    Installed() = std::move(openers);
}

const WindowOpeners& Openers()
{
    return Installed();
}

void RunOpener(const std::function<void()>& open, const char* which)
{
    // Throws before the call so that the message names the window, for example "guided tour",
    // which std::bad_function_call would not.
    if (!open)
        throw fw::NilObjectException(QStringLiteral("The opener of the %1 was never installed")
                                         .arg(QLatin1String(which)));
    open();
}

} // namespace navigation
