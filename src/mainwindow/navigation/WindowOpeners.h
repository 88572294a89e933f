#pragma once
// The windows the main window opens but does not own: the help and tour windows, the output
// volume and the shop live in a library above the main window, which installs their openers
// here at start-up (helpwin::InstallOpeners).
#include <QString>
#include <functional>

namespace navigation {

struct WindowOpeners {
    std::function<void()> contextHelp;   // the navigation bar's help icon
    std::function<void()> tour;          // Home page: "Take the Tour"
    std::function<void()> volume;        // the (hidden) Volume button
    std::function<void()> shop;          // the (hidden) Shop button
};

void SetWindowOpeners(WindowOpeners openers);
const WindowOpeners& Openers();

// Runs `open`. Start-up installs every opener, so one that is missing is a programming error:
// it throws fw::NilObjectException naming `which`.
void RunOpener(const std::function<void()>& open, const char* which);

} // namespace navigation
