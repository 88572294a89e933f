// Where the secondary windows first open, each from the menu item or button a user would use,
// over the real main window on a 1600 x 1000 screen: wholly on the screen, never at its top
// left corner, and centred on the main window where nothing else places them.
// Modal windows (the bug reporter, the segment tools dialogs, the Gnaural voice dialog) are answered by the dialog script
// in tests and never shown, so they are not here.
// The suite runs as its own CTest entry (test_app_window_places), whose offscreen platform has
// that screen; on any other screen it is skipped.
#include "app/App.h"
#include "shell/Preferences.h"
#include "browser/ActivityWindow.h"
#include "browser/OrvaneBrowserDialog.h"
#include "browser/OrvaneBrowserWindow.h"
#include "globals/Globals.h"
#include "mainwindow/form/SessionWindow.h"
#include "mainwindow/lifecycle/MenuCommands.h"
#include "model/Session.h"
#include "framework_core/Dialogs.h"
#include "framework_base/FolderItem.h"
#include "device/RSyncShell.h"
#include "framework_ui/Buttons.h"
#include "framework_ui/TextControls.h"
#include "framework_ui/Window.h"
#include "kits/TheBigUndo.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenuBar>
#include <QScreen>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Where the window goes when nothing else places it.
enum class Place { CentredOnMain, OwnRule };

struct Opening {
    const char* what;
    std::function<void(SessionWindow&)> open;
    Place place;
};

class WindowPlaces : public ::testing::Test {
protected:
    void SetUp() override
    {
        QScreen* screen = QGuiApplication::primaryScreen();
        if (!screen || screen->geometry() != QRect(0, 0, 1600, 1000))
            GTEST_SKIP() << "needs a 1600 x 1000 screen: run as test_app_window_places";
        ASSERT_TRUE(dir.isValid());
        qputenv("XDG_DATA_HOME", QFile::encodeName(dir.filePath("data")));
        EasyPrefs::SetPrefFolder(dir.filePath("config"));
        EasyPrefs::Reset();
        fw::DialogScript::Begin();
        App::Instance().EarlyStartup();
        // As the program's start does: copy jobs show their rows in the activity window.
        ActivityWindow::Install();
        App::Instance().Event_NewDocument();
        main = dynamic_cast<SessionWindow*>(App::Instance().MainWindow);
        ASSERT_NE(main, nullptr);
        ASSERT_TRUE(testsupport::waitUntil([&] { return main->isVisible(); }, 30000));
        // A card, for the card browser and the copies that show the activity window.
        card = dir.filePath("ORVANE SD");
        QDir().mkpath(card + "/3 ORL");
        QFile song(dir.filePath("song.mp3"));
        ASSERT_TRUE(song.open(QIODevice::WriteOnly));
        song.write("not really a song");
        song.close();
        fw::SetVolumesForTesting(QList<fw::TestVolume>{
            fw::TestVolume{fw::FolderItem(card), QStringLiteral("ORVANE SD"), 7948206080LL, 3204448256LL, {}}});
        Globals::oVolume = fw::FolderItem(card);
    }
    void TearDown() override
    {
        if (!main)
            return;
        testsupport::waitUntil([] { return Globals::t.isEmpty(); }, 20000);
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* win = qobject_cast<fw::Window*>(w); win && win != main && win->isVisible())
                win->Close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        OrvaneBrowserDialog::Shared().SetScript({});
        SetActivityListSource({});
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

    QList<fw::Window*> ShownWindows() const
    {
        QList<fw::Window*> out;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* win = qobject_cast<fw::Window*>(w); win && win != main && win->isVisible())
                out << win;
        return out;
    }

    QTemporaryDir dir;
    QString card;
    SessionWindow* main = nullptr;
};

TEST_F(WindowPlaces, EverySecondaryWindowOpensWhollyOnTheScreen)
{
    auto menu = [](const char* item) {
        return [item](SessionWindow& w) { ASSERT_TRUE(w.HandleMenuItem(QString::fromLatin1(item))) << item; };
    };
    auto button = [](const char* name) {
        return [name](SessionWindow& w) {
            fw::Control* c = w.FindControl(QString::fromLatin1(name));
            ASSERT_NE(c, nullptr) << name;
            if (auto* b = dynamic_cast<fw::BevelButton*>(c))
                b->Push();
            else if (auto* p = dynamic_cast<fw::PushButton*>(c))
                p->Push();
            else
                FAIL() << name << " is no button";
        };
    };
    const QString songPath = dir.filePath("song.mp3");
    const QString cardFolder = card + "/3 ORL";
    const Opening openings[] = {
        {"View > Update Firmware", menu("FirmwareUpdater"), Place::CentredOnMain},
        {"Home > Tour", button("bvlTour"), Place::CentredOnMain},
        {"File > Import > Audacity Label File", menu("ImportAudacityLabel"), Place::CentredOnMain},
        {"File > Export > JSON Format", menu("mnuExportJSONForGraph"), Place::OwnRule},
        {"Help > About", menu("VersionInfo"), Place::CentredOnMain},
        {"Help > Help Window", menu("ContextHelp"), Place::OwnRule},
        {"Help > Check for Updates", menu("UpdateCheck"), Place::OwnRule},
        {"Help > System Information", menu("SysInfo"), Place::OwnRule},
        {"View > Orvane Browser", menu("mnuOrvaneBrowser"), Place::OwnRule},
        // The browser's Add Files starts a copy, which shows "Active Transfers".
        {"Orvane Browser > Add Files", [songPath, cardFolder](SessionWindow&) {
             ASSERT_NE(Globals::wOrvaneBrowser, nullptr);
             OrvaneBrowserDialog::Shared().SetScript([cardFolder](const QString&) { return cardFolder; });
             fw::DialogScript::PushPaths({songPath});
             Globals::wOrvaneBrowser->bvlAddFiles_Action();
         }, Place::CentredOnMain},
    };

    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect mainFrame = main->frameGeometry();
    ASSERT_TRUE(screen.contains(mainFrame)) << mainFrame.x() << "," << mainFrame.y();
    const int menuBarBottom = main->geometry().top() + (main->QtMenuBar() ? main->QtMenuBar()->height() : 0);
    for (const Opening& o : openings) {
        SCOPED_TRACE(o.what);
        const QList<fw::Window*> before = ShownWindows();
        o.open(*main);
        QList<fw::Window*> opened;
        testsupport::waitUntil([&] {
            opened.clear();
            for (fw::Window* w : ShownWindows())
                if (!before.contains(w))
                    opened << w;
            return !opened.isEmpty();
        }, 30000);
        ASSERT_FALSE(opened.isEmpty()) << "no window opened";
        for (fw::Window* w : opened) {
            const QRect frame = w->frameGeometry();
            const std::string where = w->windowTitle().toStdString() + " at " + std::to_string(frame.x()) + ","
                                      + std::to_string(frame.y()) + " " + std::to_string(frame.width()) + "x"
                                      + std::to_string(frame.height());
            EXPECT_TRUE(screen.contains(frame)) << where;
            EXPECT_NE(frame.topLeft(), screen.topLeft()) << where;
            if (o.place == Place::CentredOnMain) {
                EXPECT_LE(std::abs(frame.center().x() - mainFrame.center().x()), 2) << where;
                EXPECT_LE(std::abs(frame.center().y() - mainFrame.center().y()), 2) << where;
                EXPECT_GT(frame.top(), menuBarBottom) << where;
            }
        }
    }
}

} // namespace
