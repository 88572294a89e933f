#pragma once
// Input as a user gives it to the real windows: a menu bar item chosen by its captions, a
// context menu item chosen by its text (the framework's scripted menus and Qt's own pop-ups
// alike), text typed into a focused field, clicks on controls and on grid cells.
#include "framework_ui/Controls.h"
#include "framework_ui/Menu.h"
#include "framework_ui/Window.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>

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

// Right-clicks the widget and chooses the item with this text in the context menu that
// opens: the framework's menus answer from the menu script, a Qt pop-up is answered by
// triggering its item. True when an item was chosen.
inline bool ChooseInContextMenu(QWidget* widget, const QString& text)
{
    fw::MenuScript::Clear();
    fw::MenuScript::PushChoice(text);
    bool chosen = false;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (QAction* a : menu->actions()) {
            QString caption = a->text().remove(QLatin1Char('&'));
            caption = caption.left(caption.indexOf(QLatin1Char('\t')) < 0 ? caption.size()
                                                                          : caption.indexOf(QLatin1Char('\t')));
            if (caption == text && a->isEnabled()) {
                chosen = true;
                a->trigger();
                break;
            }
        }
        menu->close();
    });
    poll.start();
    const QPoint at = widget->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, widget->mapToGlobal(at));
    QApplication::sendEvent(widget, &event);
    // A scripted menu has taken the choice by now; a Qt menu may still be open.
    if (fw::MenuScript::Pending() == 0) {
        chosen = true;
    } else {
        QElapsedTimer t;
        t.start();
        while (!chosen && t.elapsed() < 2000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    poll.stop();
    fw::MenuScript::Clear();
    return chosen;
}

inline void Click(fw::Control* c, Qt::KeyboardModifiers mods = {})
{
    QTest::mouseClick(c->Widget(), Qt::LeftButton, mods, c->Widget()->rect().center());
}

} // namespace userinput
