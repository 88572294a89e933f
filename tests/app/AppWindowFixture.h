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

// The fixture's bodies are compiled once, in AppWindowFixture.cpp.
class AppWindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A key typed on the keyboard: the window system delivers the press and the release each to
    // the widget that has the focus at that moment, and menu shortcuts see the press first.
    void Key(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier);

    // A key pressed and released where the keyboard is: the focused widget, else the window.
    static void Press(int key, Qt::KeyboardModifiers mods = {});

    // For a test's TearDown: the windows it opened besides the main window are closed.
    void CloseOtherWindows();

    // A basic session file of these segments in the test's folder, its total length the sum of
    // theirs; returns its path.
    QString WriteSessionFile(const char* name, const QList<SegValues>& segs);
    // The same, for segments of these lengths (seconds) and the frequencies 5, 6, 7, ...
    QString WriteSessionFile(const char* name, const QList<double>& lengths);

    // For a test's TearDown: nothing keeps the focus, the pointer leaves the controls while the
    // window is whole (not while it is taken apart) and is put where no later window opens, and
    // the window is hidden.
    void LeaveWindow();

    QTemporaryDir dir;
    std::unique_ptr<SessionWindow> w;
};
