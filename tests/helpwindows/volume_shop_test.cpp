// The output volume window with a stand-in pactl and with the real one and no sound server,
// and the shop window's local page.
#include "helpwindows/AudioVolume.h"
#include "helpwindows/Shop.h"

#include "helpwindows/HelpWindows.h"
#include "mainwindow/navigation/WindowOpeners.h"
#include "framework_core/Background.h"
#include "framework_core/Shell.h"
#include "framework_ui/HTMLViewer.h"
#include "framework_ui/TextControls.h"
#include "framework_ui/ValueControls.h"
#include "WindowsFixture.h"
#include "support/BackgroundSettled.h"
#include "support/PulseServer.h"
#include "support/TestSupport.h"
#include "support/UserInput.h"

#include <QSlider>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <csignal>

namespace {

// Covers the volume window and, with the same fixture, the shop window. For most volume tests
// pactl is replaced by a small shell script in the temporary home, which answers with a fixed
// report and logs each setting, so the machine's own volume is left alone. The window talks to
// pactl in the background, so tests wait for that work to settle before they read the slider, the
// label or the log.
class VolumeTest : public WindowsTest {
protected:
    QString log;
    void SetUp() override
    {
        WindowsTest::SetUp();
        // The home folder is ready only after the base class has set up.
        log = QDir(home.path()).filePath("pactl.log");
    }
    void TearDown() override
    {
        WindowsTest::TearDown();
        // Program paths outlast a test, so the path of the script is forgotten here.
        fw::ClearProgramPaths();
    }
    // A pactl stand-in that reports `volume` and logs every call that sets one (each setting
    // taking `setSeconds`).
    void FakePactl(const QString& report, const QString& setSeconds = QStringLiteral("0"))
    {
        const QString path = QDir(home.path()).filePath("pactl");
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The three values are put in together, so a percent sign inside the report is not taken
        // for a place to fill. The script sleeps before it logs, so a line in the log means that
        // the setting has ended. Other commands fail with 1.
        f.write(QStringLiteral("#!/bin/sh\ncase \"$1\" in\n get-sink-volume) printf '%s\\n' '%1';;\n"
                               " set-sink-volume) sleep %3; echo \"$2 $3\" >> '%2';;\n *) exit 1;;\nesac\n")
                    .arg(report, log, setSeconds).toUtf8());
        f.close();
        // Without the right to execute, the script could not be started as a program.
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        fw::SetProgramPath(QStringLiteral("pactl"), path);
    }
    QString Written() const
    {
        // The script creates the log with its first setting, so a missing file means that nothing
        // was set.
        QFile f(log);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
};

} // namespace

TEST(SinkVolume, FirstPercentOfThePactlReport)
{
    // The first number standing directly before a percent sign counts, so of 50 and 70 the 50 is
    // taken and "100 %" with its space is passed over for the 7. Values above 100, even one too
    // large for an int, become 100; 0 stays 0. A text without such a number gives no value, which
    // is different from 0.
    const std::pair<const char*, std::optional<int>> cases[] = {
        {"Volume: front-left: 32768 /  50% / -18.06 dB,   front-right: 45875 /  70% / -9.29 dB", 50},
        {"Volume: mono: 98304 / 150% / 10.57 dB", 100},
        {"Volume: front-left: 0 /   0% / -inf dB", 0},
        {"Volume: 99999999999999999999%", 100},
        {"Connection failure: Connection refused", std::nullopt},
        {"100 % spaced, then 7%", 7},
        {"", std::nullopt},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(helpwin::ParseSinkVolume(QString::fromLatin1(text)), expected) << text;
}

TEST_F(VolumeTest, OpeningShowsTheVolumeWithoutWritingItAndTheSliderSetsIt)
{
    FakePactl("Volume: front-left: 32768 /  50% / -18.06 dB,   front-right: 32768 /  50% / -18.06 dB");
    helpwin::InstallOpeners();
    ASSERT_TRUE(navigation::Openers().volume);
    navigation::Openers().volume();
    AudioVolume* w = Globals::wAudioVolume;
    ASSERT_NE(w, nullptr);
    // Reading the volume runs in the background; until it has ended the slider does not show the
    // reported value.
    ASSERT_TRUE(testsupport::BackgroundSettled());
    EXPECT_TRUE(w->sldVolume()->Enabled());
    EXPECT_EQ(w->sldVolume()->Value(), 50);
    EXPECT_EQ(w->lblAudioVolume()->Text(), "50");
    // Moving the slider to the reported 50 must not count as a setting by the user and be written
    // back.
    EXPECT_EQ(Written(), "");
    EXPECT_TRUE(Messages().isEmpty());

    w->sldVolume()->SetValue(100);
    // Waiting after each value gives each its own run of pactl; values set in quick succession may
    // be merged.
    ASSERT_TRUE(testsupport::BackgroundSettled());
    w->sldVolume()->SetValue(0);
    ASSERT_TRUE(testsupport::BackgroundSettled());
    EXPECT_EQ(Written(), "@DEFAULT_SINK@ 100%\n@DEFAULT_SINK@ 0%\n");
    EXPECT_EQ(w->lblAudioVolume()->Text(), "0");
}

// The slider's keys go on while a setting is on its way: the number follows each key at once,
// and the volume set last is the one the keys ended at, with fewer runs of pactl than keys.
TEST_F(VolumeTest, KeysOnTheSliderWhileASettingIsOnItsWaySetTheVolumeTheyEndAt)
{
    // Each setting takes 0.3 seconds, long enough for more keys to arrive while one is running.
    FakePactl("Volume: mono: 32768 /  50% / -18.06 dB", "0.3");
    AudioVolume* w = helpwin::OpenAudioVolume();
    ASSERT_TRUE(testsupport::BackgroundSettled());
    ASSERT_TRUE(w->sldVolume()->Enabled());
    QWidget* slider = w->sldVolume()->Widget();
    // Key presses reach the slider only in an active window with the focus on it.
    ASSERT_TRUE(userinput::Activate(w));
    slider->setFocus();
    for (int i = 0; i < 10; ++i) {
        QTest::keyClick(slider, Qt::Key_Up);
        // One step for each key from 50, so 51 up to 60. The label is read with no wait, so it
        // cannot depend on pactl having finished.
        EXPECT_EQ(w->lblAudioVolume()->Text(), QString::number(51 + i));
    }
    ASSERT_TRUE(testsupport::BackgroundSettled());
    const QStringList runs = Written().split(u'\n', Qt::SkipEmptyParts);
    ASSERT_FALSE(runs.isEmpty());
    EXPECT_EQ(runs.last(), "@DEFAULT_SINK@ 60%");
    // Ten runs would mean one for each key; fewer show that values arriving during a run were
    // merged.
    EXPECT_LT(runs.size(), 10) << Written().toStdString();
    EXPECT_TRUE(Messages().isEmpty()) << Messages().join(u'|').toStdString();
    w->Close();
}

// A sound server that has stopped answering holds neither the opening nor the window: the
// slider waits, disabled, and at pactl's limit the window says the volume is not available.
TEST_F(VolumeTest, OpeningWithTheSoundServerStoppedKeepsTheWindowAnsweringAndSaysSo)
{
    testsupport::PulseServer pulse({"module-null-sink sink_name=out"}, "out");
    if (!pulse.ready)
        GTEST_SKIP() << "no sound server for the test: " << pulse.reason;
    fw::SetProgramPath(QStringLiteral("pactl"), fw::FindProgram(QStringLiteral("pactl")));
    // A stopped process keeps its socket but answers nothing, so pactl waits, where a missing
    // server would be refused at once.
    ASSERT_EQ(::kill(pid_t(pulse.Pid()), SIGSTOP), 0);
    // Wakes the server on every way out, a failed ASSERT included. Declared after the server, it
    // is destroyed first, so the server is running again when it is shut down.
    struct Resume {
        qint64 pid;
        ~Resume() { ::kill(pid_t(pid), SIGCONT); }
    } resume{pulse.Pid()};

    helpwin::InstallOpeners();
    navigation::Openers().volume();
    AudioVolume* w = Globals::wAudioVolume;
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(fw::BackgroundWorkPending(), 1);
    bool fired = false;
    // The timer can fire only if the event loop keeps turning. The read is still pending
    // afterwards, so the window answered while pactl was waiting.
    QTimer::singleShot(20, w, [&] { fired = true; });
    ASSERT_TRUE(testsupport::waitUntil([&] { return fired; }, 10000));
    EXPECT_EQ(fw::BackgroundWorkPending(), 1);
    EXPECT_FALSE(w->sldVolume()->Enabled());
    EXPECT_TRUE(Messages().isEmpty()) << Messages().join(u'|').toStdString();
    // Settles once pactl has reached its limit; the label and the message follow from that.
    ASSERT_TRUE(testsupport::BackgroundSettled());
    EXPECT_EQ(w->lblAudioVolume()->Text(), "n/a");
    EXPECT_EQ(Messages(), QStringList{AudioVolume::UnavailableText()});
    w->Close();
}

TEST_F(VolumeTest, WithoutASoundServerTheSliderIsDisabled)
{
    const QString real = QStandardPaths::findExecutable(QStringLiteral("pactl"));
    // Two ways to have no volume: the real pactl without a server, and a path with no program.
    // Where pactl is not installed the first is skipped.
    const QList<QString> programs = {real, QDir(home.path()).filePath("no-pactl")};
    const QByteArray savedServer = qgetenv("PULSE_SERVER");
    // A server address where nothing listens: the real pactl finds no server.
    qputenv("PULSE_SERVER", ("unix:" + QDir(home.path()).filePath("no-such-socket")).toUtf8());
    for (const QString& program : programs) {
        if (program.isEmpty())
            continue;
        SCOPED_TRACE(program.toStdString());
        // Clears the message of the round before, so exactly one is expected in each.
        fw::DialogScript::ClearRecords();
        fw::SetProgramPath(QStringLiteral("pactl"), program);
        AudioVolume* w = helpwin::OpenAudioVolume();
        ASSERT_TRUE(testsupport::BackgroundSettled());
        EXPECT_FALSE(w->sldVolume()->Enabled());
        EXPECT_EQ(w->lblAudioVolume()->Text(), "n/a");
        EXPECT_EQ(Messages(), QStringList{AudioVolume::UnavailableText()});
        w->Close();
    }
    // A variable that was not set is removed again and not left behind with an empty value.
    if (savedServer.isNull())
        qunsetenv("PULSE_SERVER");
    else
        qputenv("PULSE_SERVER", savedServer);
}

TEST_F(VolumeTest, ShopShowsItsAddressOrSaysNoneIsConfigured)
{
    QList<QUrl> opened;
    // Catches addresses meant for the browser; returning true reports them as opened. It refers to
    // a local list, so it is removed at the end.
    fw::HTMLViewer::SetExternalOpener([&](const QUrl& u) { opened << u; return true; });
    helpwin::InstallOpeners();
    navigation::Openers().shop();
    Shop* first = Globals::wShop;
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->HTMLViewer1()->PlainText().contains("No shop address is configured."));
    EXPECT_TRUE(opened.isEmpty());

    // The bad values differ in kind: a host under plain http, a text with no scheme, and https
    // with no host.
    for (const char* bad : {"http://shop.example.com", "not an address", "https://"}) {
        EasyPrefs::SetPrefString(Shop::kAddressKey, bad);
        EXPECT_EQ(Shop::Address(), "") << bad;
    }
    EasyPrefs::SetPrefString(Shop::kAddressKey, "https://shop.example.com/orvane");
    // Opening again makes a new window, which reads the address stored just before, and the global
    // moves on to it.
    navigation::Openers().shop();
    Shop* second = Globals::wShop;
    EXPECT_NE(second, first);
    EXPECT_TRUE(second->HTMLViewer1()->PlainText().contains("https://shop.example.com/orvane"));
    // One address in the list: the second opening passed it on once, and the first passed on none.
    EXPECT_EQ(opened, QList<QUrl>{QUrl("https://shop.example.com/orvane")});
    // Resizing the window resizes the page with it.
    second->SetSize(600, 400);
    EXPECT_EQ(second->HTMLViewer1()->Width(), 600);
    EXPECT_EQ(second->HTMLViewer1()->Height(), 400);
    second->Close();
    EXPECT_EQ(Globals::wShop, nullptr);
    fw::HTMLViewer::SetExternalOpener({});
}
