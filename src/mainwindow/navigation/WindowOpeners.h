#pragma once
// The windows the main window opens but does not own: the help and tour windows, the output
// volume and the shop live in a library above the main window, which installs their openers
// here at start-up. An opener that is not installed says plainly that its window is missing.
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

// Runs `open` when it is installed; otherwise shows `missing` ("… is not available yet.").
void OpenOrSay(const std::function<void()>& open, const QString& missing);

} // namespace navigation
