#pragma once
// The segment grid's context menu: the modes, the locks and the "Selection" submenu, acting
// on the current session and the grid's selected rows.
#include <QString>
#include <QStringList>

namespace fw {
class MenuItem;
}

namespace Globals {

// Appends the grid's context menu to base; DoContextAction carries out the chosen item
// (nullptr when the menu was dismissed), dispatching on its caption.
void MakeContextMenu(fw::MenuItem& base);
void DoContextAction(const fw::MenuItem* chosen);
// The same menu and dispatch by caption, for callers and tests without framework menu items.
QStringList ContextMenuCaptions();            // top level; "Selection" stands for its submenu
QStringList ContextSelectionCaptions();       // the twelve items of "Selection"
void DoContextAction(const QString& caption); // empty caption = menu dismissed

} // namespace Globals
