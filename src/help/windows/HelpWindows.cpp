#include "help/windows/HelpWindows.h"

#include "mainwindow/navigation/WindowOpeners.h"

namespace helpwin {

void InstallOpeners()
{
    navigation::WindowOpeners openers = navigation::Openers();
    // Each window of this library sets its opener here as it lands; the others keep saying
    // that their window is not available yet.
    navigation::SetWindowOpeners(std::move(openers));
}

} // namespace helpwin
