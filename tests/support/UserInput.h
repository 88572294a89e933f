#pragma once
// Input as a user gives it to the real windows: a menu bar item chosen by its captions, a
// context menu item chosen by its name, the window made active, clicks on controls, files
// dropped from the file manager.
#include "framework_ui/Controls.h"
#include "framework_ui/Menu.h"
#include "framework_ui/Window.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

namespace userinput {

// Chooses the menu bar's item at the end of the caption path as a user does: the menus'
// enabling runs, then the item's action is triggered. False when there is no such enabled item.
inline bool Choose(fw::Window& w, const QStringList& path)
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

// Shows the window and makes it the active one, as a click on it does.
inline bool Activate(QWidget* w)
{
    QWidget* top = w->window();
    top->show();
    top->raise();
    top->activateWindow();
    return QTest::qWaitForWindowActive(top);
}

// Right-clicks the widget and chooses the item of this name in the context menu that opens
// (answered by the menu script). True when the menu offered that item.
inline bool ChooseInContextMenu(QWidget* widget, const QString& itemName)
{
    fw::MenuScript::Clear();
    fw::MenuScript::PushChoice(itemName);
    const QPoint at = widget->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, widget->mapToGlobal(at));
    QApplication::sendEvent(widget, &event);
    const bool offered = fw::MenuScript::Pending() == 0 && fw::MenuScript::LastOffered().contains(itemName);
    fw::MenuScript::Clear();
    return offered;
}

inline void Click(fw::Control* c, Qt::KeyboardModifiers mods = {})
{
    ASSERT_NE(c, nullptr);
    QTest::mouseClick(c->Widget(), Qt::LeftButton, mods, c->Widget()->rect().center());
}

// Drags the files onto the control (onto its viewport when it scrolls) and drops them there,
// as a user drags them from the file manager. True when the drop was taken.
inline bool DropFiles(QWidget* control, const QStringList& paths)
{
    QWidget* target = control->findChild<QWidget*>(QStringLiteral("qt_scrollarea_viewport"));
    if (!target)
        target = control;
    QMimeData data;
    QList<QUrl> urls;
    for (const QString& p : paths)
        urls << QUrl::fromLocalFile(p);
    data.setUrls(urls);
    const QPoint at = target->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &move);
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    return drop.isAccepted();
}

} // namespace userinput
