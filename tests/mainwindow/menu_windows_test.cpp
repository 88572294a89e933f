// Menu commands of the real main window chosen as a user chooses them, through the menu bar:
// File > Export > "JSON Format" and Edit > Mac Tools > "Set Audio Output to Orvane", the
// latter against a real sound server started for the test.
#include "shell/Preferences.h"
#include "dialogs/JSONExport.h"
#include "globals/Globals.h"
#include "mainwindow/form/SessionWindow.h"
#include "mainwindow/lifecycle/MenuCommands.h"
#include "model/Session.h"
#include "framework_core/Clipboard.h"
#include "framework_core/Background.h"
#include "framework_core/Dialogs.h"
#include "framework_core/Shell.h"
#include "framework_ui/Menu.h"
#include "framework_ui/TextControls.h"
#include "support/PulseServer.h"
#include "support/MenuChoice.h"
#include "support/TestSupport.h"
#include "support/MessageTexts.h"

#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/prctl.h>

namespace {

bool Choose(fw::Window& w, const QStringList& path) { return testsupport::ChooseMenu(w, path); }

// Set Audio Output runs pactl in the background: its result has come once nothing is pending.
bool Settled() { return testsupport::waitUntil([] { return fw::BackgroundWorkPending() == 0; }, 30000); }

class MenuWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(prefs.isValid());
        EasyPrefs::Reset();
        EasyPrefs::SetPrefFolder(prefs.path());
        EasyPrefs::InitPrefFile();
        fw::DialogScript::Begin();
        lifecycle::SetMainWindowOpening(true);
        lifecycle::SetQuitOnMainWindowClose(false);
        main = std::make_unique<SessionWindow>();
        Globals::Changed = false;
    }
    void TearDown() override
    {
        Globals::oVolume = fw::FolderItem();
        main.reset();
        lifecycle::SetMainWindowOpening(false);
        lifecycle::SetQuitOnMainWindowClose(true);
        fw::DialogScript::End();
        Globals::sess.reset();
        Globals::Changed = false;
        EasyPrefs::Reset();
        EasyPrefs::SetPrefFolder(QString());
    }
    QStringList Messages() const { return testsupport::MessageTexts(); }

    QTemporaryDir prefs;
    std::unique_ptr<SessionWindow> main;
};

const QStringList kJsonFormat = {"File", "Export", "JSON Format"};
const QStringList kSwitchAudio = {"Edit", "Mac Tools", "Set Audio Output to Orvane"};

TEST_F(MenuWindows, JsonFormatOpensANewFilledWindowBesideTheMainWindowEachTime)
{
    // Three segments: 0, 30 and 12.5 s at 10, 7.83 and 4 Hz.
    ASSERT_TRUE(main->HandleMenuItem(QStringLiteral("AddSegment")));
    ASSERT_EQ(Globals::sess->numSegs(), 3);
    const double times[] = {0, 30, 12.5}, freqs[] = {10, 7.83, 4};
    for (int i = 0; i < 3; ++i) {
        Globals::sess->segs[size_t(i)]->SetSegmentTime(times[i]);
        Globals::sess->segs[size_t(i)]->SetFrequency(freqs[i]);
    }
    main->move(30, 40);

    ASSERT_TRUE(Choose(*main, kJsonFormat));
    JSONExport* first = Globals::wJSONExport;
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->Title(), "JSON Session Values");
    EXPECT_TRUE(Globals::wndList.contains(first));
    // 200 px right of the main window and 10 px below the top of its content (below the menu
    // bar), as far as the screen allows: the window is kept wholly on it.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QPoint origin = fw::Window::ContentOrigin(main.get());
    EXPECT_GT(origin.y(), 40);
    EXPECT_EQ(first->Left(), std::min(origin.x() + 200, screen.right() + 1 - first->frameGeometry().width()));
    EXPECT_EQ(first->Top(), std::min(origin.y() + 10, screen.bottom() + 1 - first->frameGeometry().height()));
    EXPECT_TRUE(screen.contains(first->frameGeometry()));
    EXPECT_EQ(first->txtJSessVals()->Text(), R"(["10","7.8","4"])");
    EXPECT_EQ(first->txtJTimeVals()->Text(), "0,30,42.5");

    // Both buttons copy what their text area holds, edits included.
    first->btnJSessValClip()->Push();
    EXPECT_EQ(fw::Clipboard::Text(), R"(["10","7.8","4"])");
    first->txtJTimeVals()->SetText("0,30,99");
    first->btnJTimeValsClip()->Push();
    EXPECT_EQ(fw::Clipboard::Text(), "0,30,99");

    // Filled once: a later change of the session does not reach an open window. A second use
    // opens a second window, placed on a screen even when the main window is not.
    Globals::sess->segs[0]->SetFrequency(20);
    main->move(-5000, -5000);
    ASSERT_TRUE(Choose(*main, kJsonFormat));
    JSONExport* second = Globals::wJSONExport;
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(first->txtJSessVals()->Text(), R"(["10","7.8","4"])");
    EXPECT_EQ(second->txtJSessVals()->Text(), R"(["20","7.8","4"])");
    EXPECT_TRUE(screen.contains(second->frameGeometry())) << second->Left() << "," << second->Top();

    // Closing one of the two clears the variable although the other stays open.
    first->Close();
    EXPECT_EQ(Globals::wJSONExport, nullptr);
    EXPECT_FALSE(Globals::wndList.contains(first));
    EXPECT_TRUE(Globals::wndList.contains(second));
    EXPECT_TRUE(second->isVisible());
    second->Close();
    EXPECT_FALSE(Globals::wndList.contains(second));
    EXPECT_TRUE(Messages().isEmpty());
}

// ---- a real sound server ----


TEST_F(MenuWindows, SetAudioOutputMakesTheDevicesSinkTheDefault)
{
    // Two null sinks: "other" (the default) and "orvane", described as the device's USB audio is.
    testsupport::PulseServer pulse({"module-null-sink sink_name=other",
                                    "module-null-sink sink_name=orvane "
                                    "sink_properties=\"device.description='Orvane AVS Audio'\""},
                                   "other");
    if (!pulse.ready)
        GTEST_SKIP() << "no sound server for the test: " << pulse.reason;
    QTemporaryDir card;
    ASSERT_TRUE(card.isValid());

    // Without a card the item is disabled (and the command refuses).
    EXPECT_FALSE(Choose(*main, kSwitchAudio));
    EXPECT_FALSE(lifecycle::mnuSwitchAudioToOrvane());
    EXPECT_EQ(fw::DialogScript::LastText(), "Orvane is not connected.");
    EXPECT_EQ(testsupport::PulseServer::DefaultSink(), "other");
    fw::DialogScript::ClearRecords();

    // With the card mounted the device's sink, found by its name, becomes the default.
    Globals::oVolume = fw::FolderItem(card.path());
    ASSERT_TRUE(Choose(*main, kSwitchAudio));
    ASSERT_TRUE(Settled());
    EXPECT_EQ(testsupport::PulseServer::DefaultSink(), "orvane");
    EXPECT_TRUE(Messages().isEmpty());

    // A sink whose description names the device but whose name does not is found too.
    ASSERT_EQ(testsupport::PulseServer::Pactl({"set-default-sink", "other"}).code, 0);
    const fw::RunResult modules = testsupport::PulseServer::Pactl({"list", "short", "modules"});
    QString orvaneModule;
    for (const QString& line : modules.output.split(QLatin1Char('\n')))
        if (line.contains(QLatin1String("sink_name=orvane")))
            orvaneModule = line.section(QLatin1Char('\t'), 0, 0);
    ASSERT_FALSE(orvaneModule.isEmpty()) << modules.output.toStdString();
    ASSERT_EQ(testsupport::PulseServer::Pactl({"unload-module", orvaneModule}).code, 0);
    const fw::RunResult loaded = testsupport::PulseServer::Pactl(
        {"load-module", "module-null-sink", "sink_name=usb_card",
         "sink_properties=\"device.description='Orvane AVS Audio'\""});
    ASSERT_EQ(loaded.code, 0) << loaded.output.toStdString();
    ASSERT_TRUE(Choose(*main, kSwitchAudio));
    ASSERT_TRUE(Settled());
    EXPECT_EQ(testsupport::PulseServer::DefaultSink(), "usb_card");
    EXPECT_TRUE(Messages().isEmpty());

    // No output of the device: one clear message, and the default stays.
    ASSERT_EQ(testsupport::PulseServer::Pactl({"set-default-sink", "other"}).code, 0);
    ASSERT_EQ(testsupport::PulseServer::Pactl({"unload-module", loaded.output.trimmed()}).code, 0);
    ASSERT_TRUE(Choose(*main, kSwitchAudio));
    ASSERT_TRUE(Settled());
    EXPECT_EQ(Messages(), QStringList{"The Orvane's audio output was not found."});
    EXPECT_EQ(testsupport::PulseServer::DefaultSink(), "other");
}

TEST_F(MenuWindows, SetAudioOutputWithTheSoundServerStoppedKeepsTheWindowAnsweringAndSaysSo)
{
    testsupport::PulseServer pulse({"module-null-sink sink_name=other",
                                    "module-null-sink sink_name=orvane "
                                    "sink_properties=\"device.description='Orvane AVS Audio'\""},
                                   "other");
    if (!pulse.ready)
        GTEST_SKIP() << "no sound server for the test: " << pulse.reason;
    QTemporaryDir card;
    ASSERT_TRUE(card.isValid());
    Globals::oVolume = fw::FolderItem(card.path());
    // The server stops answering (its process stopped), as a hung sound server does.
    ASSERT_EQ(::kill(pid_t(pulse.Pid()), SIGSTOP), 0);
    struct Resume {
        qint64 pid;
        ~Resume() { ::kill(pid_t(pid), SIGCONT); }
    } resume{pulse.Pid()};

    ASSERT_TRUE(Choose(*main, kSwitchAudio));
    // The command has returned with pactl still waiting on the server, and the window answers
    // meanwhile: its event loop runs a timer while nothing has been said yet.
    EXPECT_EQ(fw::BackgroundWorkPending(), 1);
    bool fired = false;
    QTimer::singleShot(20, main.get(), [&] { fired = true; });
    ASSERT_TRUE(testsupport::waitUntil([&] { return fired; }, 10000));
    EXPECT_EQ(fw::BackgroundWorkPending(), 1);
    EXPECT_TRUE(Messages().isEmpty()) << Messages().join(u'|').toStdString();
    // At pactl's limit the command says what happened: the server did not answer (not that
    // the device's output is missing).
    ASSERT_TRUE(Settled());
    EXPECT_EQ(Messages(), QStringList{"The sound server does not answer."});
    ::kill(pid_t(pulse.Pid()), SIGCONT);
    EXPECT_EQ(testsupport::PulseServer::DefaultSink(), "other");
}

// Unmount SD runs its program in the background: a disk service or card that takes its time
// holds neither the command nor the window, and the card watch rests until the answer comes.
TEST_F(MenuWindows, UnmountWithAProgramThatWaitsKeepsTheWindowAnsweringAndSaysHowItWent)
{
    QTemporaryDir card, bin;
    ASSERT_TRUE(card.isValid() && bin.isValid());
    // Both unmount programs wait until the test lets them go, then succeed saying nothing.
    const QString release = bin.filePath("release"), log = bin.filePath("ran");
    const QString script = bin.filePath("unmount");
    {
        QFile f(script);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("#!/bin/sh\necho \"$*\" >> '%1'\nn=0\n"
                               "while [ ! -e '%2' ] && [ $n -lt 600 ]; do sleep 0.05; n=$((n+1)); done\n")
                    .arg(log, release).toUtf8());
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    fw::SetProgramPath(QStringLiteral("udisksctl"), script);
    fw::SetProgramPath(QStringLiteral("umount"), script);
    struct Programs {
        ~Programs() { fw::ClearProgramPaths(); }
    } programs;
    Globals::oVolume = fw::FolderItem(card.path());
    Globals::StartCardWatch();
    struct Watch {
        ~Watch() { Globals::StopCardWatch(); }
    } watch;

    ASSERT_TRUE(Choose(*main, {"Edit", "Mac Tools", "Unmount SD"}));
    ASSERT_TRUE(testsupport::waitUntil([&] { return QFile::exists(log); }, 10000));
    bool fired = false;
    QTimer::singleShot(20, main.get(), [&] { fired = true; });
    ASSERT_TRUE(testsupport::waitUntil([&] { return fired; }, 10000));
    EXPECT_EQ(fw::BackgroundWorkPending(), 1);
    EXPECT_TRUE(Messages().isEmpty()) << Messages().join(u'|').toStdString();
    EXPECT_EQ(Globals::oCheck->Mode(), fw::Timer::ModeOff);

    QFile(release).open(QIODevice::WriteOnly);
    ASSERT_TRUE(Settled());
    EXPECT_EQ(Messages(), QStringList{"The Orvane SD card has been unmounted."});
    EXPECT_EQ(Globals::oCheck->Mode(), fw::Timer::ModeMultiple);
}

} // namespace
