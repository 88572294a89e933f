#pragma once
// The help, tour and information windows. They sit above the main window (the tour drives
// it, the help window follows its pages), so the main window reaches them only through the
// openers installed here at start-up.
#include <QStringList>

namespace helpwin {

// Installs the openers of the windows this library has into the main window's
// `navigation::WindowOpeners`. Called once by the application's early start-up.
void InstallOpeners();
// The openers InstallOpeners provides that are not installed now, by name; empty after it ran.
QStringList MissingOpeners();

// The page the main window shows (TabPanel1), -1 without a main window.
int MainWindowPage();

} // namespace helpwin
