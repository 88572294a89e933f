#pragma once
// The card browser as the main window opens it: the menu command, the Home page button and
// the navigation bar's icon all come here.
namespace navigation {

// Installs what the browser takes from the main window's layers (the session reader for play
// lengths, the help window's writer, the file manager opener); safe to repeat.
void InstallBrowserHooks();
// With the card mounted, brings the open browser to the front or opens a new one and returns
// true; without a card it does nothing and returns false (the callers say so).
bool OpenOrvaneBrowser();

} // namespace navigation
