#pragma once
// Chooses a menu bar item as a user does: the menus' enabling runs, then the item's action is
// triggered. False when the window has no enabled item at the end of the caption path.
#include "support/UserInput.h"

#include <QStringList>

namespace testsupport {

inline bool ChooseMenu(fw::Window& w, const QStringList& path) { return userinput::Choose(w, path); }

} // namespace testsupport
