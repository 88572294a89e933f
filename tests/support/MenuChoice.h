#pragma once
// Chooses a menu bar item as a user does: the menus' enabling runs, then the item's action is
// triggered. False when the window has no enabled item at the end of the caption path.
#include "framework_ui/Window.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QStringList>

namespace testsupport {

inline bool ChooseMenu(fw::Window& w, const QStringList& path)
{
    auto* bar = w.findChild<QMenuBar*>();
    if (!bar)
        return false;
    w.RunEnableMenuItems();
    QList<QAction*> actions = bar->actions();
    QAction* found = nullptr;
    for (qsizetype i = 0; i < path.size(); ++i) {
        found = nullptr;
        for (QAction* a : actions)
            if (a->text().remove(QLatin1Char('&')) == path[i])
                found = a;
        if (!found)
            return false;
        if (i + 1 < path.size()) {
            if (!found->menu())
                return false;
            actions = found->menu()->actions();
        }
    }
    if (!found->isEnabled())
        return false;
    found->trigger();
    return true;
}

} // namespace testsupport
