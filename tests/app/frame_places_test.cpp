// Where the windows placed from the main window's top left land on a real X screen with a window
// manager: their frames, title bars included, lie below the main window's menu bar, each where
// it opens relative to the top of the main window's content; and the floating windows stay
// above the main window when it comes to the front. Each window is opened from its menu item.
// The frames exist only under a window manager: the suite runs as its own CTest entry
// (test_app_frame_places) under Xvfb and openbox (tests/app/under-openbox.sh); on any other
// platform it is skipped.
#include "app/App.h"
#include "shell/Preferences.h"
#include "globals/Globals.h"
#include "mainwindow/form/SessionWindow.h"
#include "model/Session.h"
#include "framework_base/FolderItem.h"
#include "framework_core/Dialogs.h"
#include "framework_ui/Window.h"
#include "kits/TheBigUndo.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QProcess>
#include <QTest>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

QString Plain(QString text) { return text.remove(QLatin1Char('&')); }

// The menu bar's item at the end of `path` (captions), or null; every menu on the way is told it
// is about to show, as when the user opens it, so that its items are enabled as they would be.
QAction* MenuAction(QMenuBar* bar, const QStringList& path)
{
    QList<QAction*> actions = bar->actions();
    for (int i = 0; i < path.size(); ++i) {
        QAction* found = nullptr;
        for (QAction* a : actions)
            if (Plain(a->text()) == path[i])
                found = a;
        if (!found)
            return nullptr;
        if (i == path.size() - 1)
            return found;
        QMenu* menu = found->menu();
        if (!menu)
            return nullptr;
        emit menu->aboutToShow();
        actions = menu->actions();
    }
    return nullptr;
}

// The client windows from the bottom of the stack to its top, as the window manager keeps them.
QList<WId> Stacking()
{
    QProcess p;
    p.start(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_CLIENT_LIST_STACKING")});
    if (!p.waitForFinished(10000))
        return {};
    QList<WId> out;
    const QString text = QString::fromLatin1(p.readAllStandardOutput());
    for (const QString& part : text.section(QLatin1Char('#'), 1).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const WId id = part.trimmed().toULongLong(&ok, 16);
        if (ok)
            out << id;
    }
    return out;
}

// A window that is gone is above nothing.
bool Above(const QWidget* upper, const QWidget* lower)
{
    if (!upper || !lower)
        return false;
    const QList<WId> s = Stacking();
    return s.indexOf(upper->winId()) > s.indexOf(lower->winId()) && s.contains(lower->winId());
}

// Whether the window is on screen with its frame drawn around it by the window manager.
bool Framed(const QWidget* w)
{
    return w->isVisible() && w->windowHandle() && w->windowHandle()->isExposed()
           && w->frameGeometry().top() < w->geometry().top();
}

class FramePlaces : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs an X screen with a window manager: run as test_app_frame_places";
        ASSERT_TRUE(dir.isValid());
        qputenv("XDG_DATA_HOME", QFile::encodeName(dir.filePath("data")));
        EasyPrefs::SetPrefFolder(dir.filePath("config"));
        EasyPrefs::Reset();
        fw::DialogScript::Begin();
        App::Instance().EarlyStartup();
        App::Instance().Event_NewDocument();
        main = dynamic_cast<SessionWindow*>(App::Instance().MainWindow);
        ASSERT_NE(main, nullptr);
        ASSERT_TRUE(testsupport::waitUntil([&] { return Framed(main); }, 30000)) << "the main window has no frame";
        // A card, for the card browser.
        const QString card = dir.filePath("ORVANE SD");
        QDir().mkpath(card + "/3 ORL");
        fw::SetVolumesForTesting(QList<fw::TestVolume>{
            fw::TestVolume{fw::FolderItem(card), QStringLiteral("ORVANE SD"), 7948206080LL, 3204448256LL, {}}});
        Globals::oVolume = fw::FolderItem(card);
    }
    void TearDown() override
    {
        if (!main)
            return;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* win = qobject_cast<fw::Window*>(w); win && win != main && win->isVisible())
                win->Close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Globals::oVolume = fw::FolderItem();
        fw::ClearVolumesForTesting();
        Globals::Changed = false;
        main->Close();
        delete main;
        App::Instance().MainWindow = nullptr;
        Globals::wnd = nullptr;
        Globals::sess.reset();
        fw::TheBigUndo::Stop();
        fw::DialogScript::End();
        EasyPrefs::Reset();
        EasyPrefs::SetPrefFolder(QString());
    }

    QList<fw::Window*> Shown() const
    {
        QList<fw::Window*> out;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* win = qobject_cast<fw::Window*>(w); win && win != main && win->isVisible())
                out << win;
        return out;
    }

    // Picks the menu item and waits for the one new window to be on screen with its frame (a
    // modal one is looked at from within its own event loop); returns its frame and leaves it
    // open unless `close`.
    struct Opened {
        bool found = false;
        QPointer<fw::Window> window;   // null once a closed window is gone
        QRect frame;
    };
    Opened Open(const QStringList& path, bool modal, bool close)
    {
        Opened out;
        const QList<fw::Window*> before = Shown();
        QAction* action = MenuAction(main->QtMenuBar(), path);
        EXPECT_NE(action, nullptr) << qPrintable(path.join(" > "));
        if (!action)
            return out;
        EXPECT_TRUE(action->isEnabled()) << qPrintable(path.join(" > "));
        // Looks for the new window every 50 ms; it is taken once its frame stood still for two looks.
        QTimer look;
        QRect last;
        int still = 0, looks = 0;
        QObject::connect(&look, &QTimer::timeout, [&] {
            ++looks;
            for (fw::Window* w : Shown()) {
                if (before.contains(w) || !Framed(w))
                    continue;
                const QRect f = w->frameGeometry();
                still = f == last ? still + 1 : 0;
                last = f;
                if (still >= 2 || looks > 600) {
                    out.found = true;
                    out.window = w;
                    out.frame = f;
                    look.stop();
                    if (close || modal)
                        w->Close();
                }
                return;
            }
            if (looks > 600) {   // 30 s: nothing came; a modal window still open is ended
                look.stop();
                for (fw::Window* w : Shown())
                    if (!before.contains(w))
                        w->Close();
            }
        });
        look.start(50);
        // A modal window shows itself only with no script to answer it.
        if (modal)
            fw::DialogScript::End();
        action->trigger();
        if (modal)
            fw::DialogScript::Begin();
        testsupport::waitUntil([&] { return !look.isActive(); }, 40000);
        look.stop();
        EXPECT_TRUE(out.found) << qPrintable(path.join(" > ")) << ": no window came on screen";
        return out;
    }

    QTemporaryDir dir;
    SessionWindow* main = nullptr;
};

TEST_F(FramePlaces, WindowsPlacedFromTheMainWindowsTopLieBelowItsMenuBar)
{
    // Three segments, for the commands that need more than two.
    QAction* add = MenuAction(main->QtMenuBar(), {"Segment Tools", "Add Segment"});
    ASSERT_NE(add, nullptr);
    add->trigger();
    ASSERT_EQ(Globals::sess->numSegs(), 3);

    struct Case {
        QStringList path;
        int dx;   // from the content's left edge; every one opens 10 below the content's top
        bool modal;
    };
    const Case cases[] = {
        {{"Segment Tools", "Set All to Frequency Value"}, 400, true},
        {{"Edit", "Set Session to Exact Time"}, 375, false},
        {{"Edit", "Scale Session to Time"}, 350, false},
        {{"Segment Tools", "Ramp", "Set Frequency Ramp"}, 350, false},
        {{"File", "Export", "JSON Format"}, 200, false},
        {{"View", "Orvane Browser"}, 10, false},
        {{"View", "Song Info"}, 10, false},
        {{"Help", "Check for Updates"}, 350, false},
        {{"Help", "System Information"}, 300, false},
    };
    QMenuBar* bar = main->QtMenuBar();
    ASSERT_NE(bar, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.join(" > ").toStdString());
        const QPoint content = main->geometry().topLeft();
        const int menuBarBottom = content.y() + bar->height();
        const Opened o = Open(c.path, c.modal, true);
        if (!o.found)
            continue;
        const std::string where = std::to_string(o.frame.x()) + "," + std::to_string(o.frame.y()) + ", main's content at "
                                  + std::to_string(content.x()) + "," + std::to_string(content.y())
                                  + ", its menu bar to " + std::to_string(menuBarBottom);
        EXPECT_GE(o.frame.top(), menuBarBottom) << where;
        EXPECT_EQ(o.frame.top(), menuBarBottom + 10) << where;
        EXPECT_EQ(o.frame.left(), content.x() + c.dx) << where;
    }
}

TEST_F(FramePlaces, FloatingWindowsStayAboveTheMainWindow)
{
    struct Case {
        QStringList path;
    };
    const Case cases[] = {{{"Help", "Help Window"}}, {{"Help", "Check for Updates"}}, {{"View", "Song Info"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.join(" > ").toStdString());
        const Opened o = Open(c.path, false, false);
        if (!o.found)
            continue;   // Open has failed the case
        EXPECT_FALSE(o.window.isNull()) << "the window closed before it was looked at";
        if (!o.window)
            continue;
        EXPECT_TRUE(testsupport::waitUntil([&] { return Above(o.window, main); }, 10000));
        // The main window comes to the front, as a click into it brings it: the floating window
        // stays above it.
        main->raise();
        main->activateWindow();
        // The window manager takes the requests in order: once it has handed the activation from
        // the floating window to the main one, it has restacked the main window too.
        EXPECT_TRUE(testsupport::waitUntil([&] { return QApplication::activeWindow() == main; }, 30000));
        EXPECT_TRUE(Above(o.window, main));
        // A window that closed itself meanwhile fails its case, and the others still run.
        EXPECT_TRUE(o.window && o.window->isVisible()) << "the window closed while it was looked at";
        if (o.window)
            o.window->Close();
    }
}

// The notice that ends a save is a dialog of the main window to the window manager too: it takes
// the keyboard when it opens, so the Return a user presses closes it.
TEST_F(FramePlaces, TheSavedNoticeTakesTheKeyboardAndReturnClosesIt)
{
    // No card: the save then asks nothing about copying.
    Globals::oVolume = fw::FolderItem();
    fw::ClearVolumesForTesting();
    QAction* add = MenuAction(main->QtMenuBar(), {"Segment Tools", "Add Segment"});
    ASSERT_NE(add, nullptr);
    add->trigger();
    // The first save asks where (the script answers) and leaves the session a file of its own.
    const QString path = dir.filePath("notice.orl");
    fw::DialogScript::PushPath(path);
    QAction* save = MenuAction(main->QtMenuBar(), {"File", "Save"});
    ASSERT_NE(save, nullptr);
    save->trigger();
    ASSERT_TRUE(QFileInfo::exists(path));
    add->trigger();
    ASSERT_TRUE(Globals::Changed);

    // The next save writes at once and shows the notice itself.
    QPointer<QWidget> notice;
    bool active = false, closedByReturn = false;
    QString type;   // what the window manager is told the notice is
    QElapsedTimer since;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        if (!notice) {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->isVisible() && w->windowTitle() == QLatin1String("Save Successful"))
                    notice = w;
            if (notice) {
                since.start();
                QProcess p;
                p.start(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(notice->winId()),
                                                  QStringLiteral("_NET_WM_WINDOW_TYPE")});
                if (p.waitForFinished(10000))
                    type = QString::fromLatin1(p.readAllStandardOutput());
            }
            return;
        }
        if (!active && QApplication::activeWindow() != notice && since.elapsed() < 5000)
            return;   // the window manager has not handed it the keyboard yet
        if (!active && QApplication::activeWindow() == notice) {
            active = true;
            return;   // one more turn, for the focus to settle in it
        }
        if (notice->isVisible() && !closedByReturn && since.elapsed() < 5000) {
            QWidget* keys = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
            if (keys)
                QTest::keyClick(keys, Qt::Key_Return);
            closedByReturn = true;   // tried: the next turn sees whether it closed
            since.start();
            return;
        }
        look.stop();
        closedByReturn = notice && !notice->isVisible();
        if (notice && notice->isVisible())
            qobject_cast<fw::Window*>(notice.data())->Close();
    });
    look.start(50);
    fw::DialogScript::End();
    save->trigger();
    fw::DialogScript::Begin();
    look.stop();
    ASSERT_FALSE(notice.isNull()) << "no notice came";
    // A utility window (a drawer, a palette) is one the window manager gives no keyboard when
    // it opens: the Return that should close the notice would go to the main window.
    EXPECT_TRUE(type.contains("_NET_WM_WINDOW_TYPE_DIALOG")) << qPrintable(type);
    EXPECT_FALSE(type.contains("UTILITY")) << qPrintable(type);
    EXPECT_TRUE(active) << "the notice never had the keyboard";
    EXPECT_TRUE(closedByReturn) << "Return did not close the notice";
    EXPECT_FALSE(Globals::Changed);
}

} // namespace
