#include "help/windows/HelpWindows.h"

#include "help/windows/Tour.h"
#include "mainwindow/navigation/WindowOpeners.h"

namespace helpwin {

void InstallOpeners()
{
    navigation::WindowOpeners openers = navigation::Openers();
    // Each window of this library sets its opener here as it lands; the others keep saying
    // that their window is not available yet.
    openers.tour = [] { Tour::OpenNew(); };
    navigation::SetWindowOpeners(std::move(openers));
}

} // namespace helpwin
