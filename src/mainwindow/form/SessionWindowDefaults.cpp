// The handler of bound events that nothing answers yet (handlers::IdleEvents): it reports the
// event as not handled.
#include "mainwindow/form/SessionWindow.h"

bool SessionWindow::Idle(fw::Control*, FormEvent&) { return false; }
