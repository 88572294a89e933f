#include "mainwindow/navigation/WindowOpeners.h"

#include "platform/framework/core/Dialogs.h"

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

void OpenOrSay(const std::function<void()>& open, const QString& missing)
{
    if (open)
        open();
    else
        fw::MsgBox(missing);
}

} // namespace navigation
