#pragma once
// The program started as a user starts it, with its preferences and data in a folder of the
// test's own, and its real main window shown and active. A test's own TearDown closes what it
// opened and then calls this one, which takes the window apart and resets the program.
#include "app/App.h"
#include "codecs/OrlFormat.h"
#include "codecs/SegmentValues.h"
#include "shell/Preferences.h"
#include "globals/Globals.h"
#include "mainwindow/form/SessionWindow.h"
#include "mainwindow/lifecycle/MenuCommands.h"
#include "model/Session.h"
#include "framework_base/DialogScript.h"
#include "framework_core/System.h"
#include "framework_core/Timer.h"
#include "framework_ui/Menu.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

#include <memory>

class AppWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        qputenv("XDG_DATA_HOME", QDir(dir.path()).filePath(QStringLiteral("data")).toUtf8());
        EasyPrefs::SetPrefFolder(QDir(dir.path()).filePath(QStringLiteral("config")));
        EasyPrefs::Reset();
        App::Instance().EarlyStartup();
        fw::DialogScript::Begin();
        fw::Keyboard::Reset();
        Globals::Changed = false;
        Globals::lstParamsChkd.clear();
        lifecycle::SetMainWindowOpening(true);
        lifecycle::SetQuitOnMainWindowClose(false);
        w = std::make_unique<SessionWindow>();
        QWidget* top = w.get();
        top->show();
        top->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(top));
        // The window's start-up timer fits the grid to its page, empties the undo history and
        // rebuilds the grid's rows a second after the window opened; a user meets the window
        // after that. Its work is done here and now, so that it never comes in the middle of a
        // test on a slow machine (where a rebuilt grid takes the selection a click left).
        fw::Timer* init = w->wndInitTimer();
        ASSERT_NE(init, nullptr);
        init->SetPeriod(0);
        ASSERT_TRUE(testsupport::waitUntil([init] { return init->Mode() == fw::Timer::ModeOff; }, 30000));
    }
    void TearDown() override
    {
        fw::Keyboard::Reset();
        fw::MenuScript::Clear();
        // A focused field's lost-focus handler must not run while the window is taken apart.
        if (QWidget* focused = QApplication::focusWidget())
            focused->clearFocus();
        w.reset();
        lifecycle::SetMainWindowOpening(false);
        lifecycle::SetQuitOnMainWindowClose(true);
        fw::DialogScript::End();
        Globals::sess.reset();
        Globals::Changed = false;
        EasyPrefs::Reset();
        EasyPrefs::SetPrefFolder(QString());
    }

    // A key typed on the keyboard: the window system delivers the press and the release each to
    // the widget that has the focus at that moment, and menu shortcuts see the press first.
    void Key(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QWindow* win = w->windowHandle();
        ASSERT_TRUE(win);
        QTest::keyPress(win, key, mods);
        QTest::keyRelease(win, key, mods);
        QApplication::processEvents();
    }

    // A key pressed and released where the keyboard is: the focused widget, else the window.
    static void Press(int key, Qt::KeyboardModifiers mods = {})
    {
        QWidget* to = QApplication::focusWidget();
        if (!to)
            to = QApplication::activeWindow();
        ASSERT_NE(to, nullptr);
        QTest::keyClick(to, Qt::Key(key), mods);
        QApplication::processEvents();
    }

    // For a test's TearDown: the windows it opened besides the main window are closed.
    void CloseOtherWindows()
    {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* win = qobject_cast<fw::Window*>(top); win && win != w.get() && win->isVisible())
                win->Close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // A basic session file of these segments in the test's folder, its total length the sum of
    // theirs; returns its path.
    QString WriteSessionFile(const char* name, const QList<SegValues>& segs)
    {
        double total = 0;
        for (const SegValues& v : segs)
            total += v.SegmentTime;
        const QString path = dir.filePath(QString::fromLatin1(name));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(orl::Encode(segs, total));
        return path;
    }
    // The same, for segments of these lengths (seconds) and the frequencies 5, 6, 7, ...
    QString WriteSessionFile(const char* name, const QList<double>& lengths)
    {
        QList<SegValues> segs;
        for (int i = 0; i < lengths.size(); ++i) {
            SegValues v;
            v.SegmentTime = lengths[i];
            v.Frequency = 5 + i;
            segs << v;
        }
        return WriteSessionFile(name, segs);
    }

    // For a test's TearDown: nothing keeps the focus, the pointer leaves the controls while the
    // window is whole (not while it is taken apart) and is put where no later window opens, and
    // the window is hidden.
    void LeaveWindow()
    {
        if (QWidget* focused = QApplication::focusWidget())
            focused->clearFocus();
        QTest::mouseMove(w.get(), QPoint(-50, -50));
        QCursor::setPos(QPoint(-1000, -1000));
        w->hide();
        QApplication::processEvents();
    }

    QTemporaryDir dir;
    std::unique_ptr<SessionWindow> w;
};
