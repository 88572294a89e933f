// The real main window's opening steps, start-up timer, close prompt and menu binding, and its
// first use: Insert on the Grid page, opening files, New, and what the window shows after each.
#include "shell/Preferences.h"
#include "formats/FileFlows.h"
#include "codecs/OrlFormat.h"
#include "codecs/SegmentValues.h"
#include "globals/Globals.h"
#include "mainwindow/form/SessionWindow.h"
#include "mainwindow/lifecycle/MenuCommands.h"
#include "mainwindow/lifecycle/MenuItems.h"
#include "model/Session.h"
#include "framework_core/Dialogs.h"
#include "framework_core/Thread.h"
#include "framework_core/Timer.h"
#include "framework_ui/Menu.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

class MainWindowLife : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(prefs.isValid());
        EasyPrefs::Reset();
        EasyPrefs::SetPrefFolder(prefs.path());
        EasyPrefs::InitPrefFile();
        fw::DialogScript::Begin();
        Globals::Changed = false;
        lifecycle::SetMainWindowOpening(true);
        lifecycle::SetQuitOnMainWindowClose(false);
    }
    void TearDown() override
    {
        lifecycle::SetMainWindowOpening(false);
        lifecycle::SetQuitOnMainWindowClose(true);
        fw::DialogScript::End();
        Globals::sess.reset();
        Globals::Changed = false;
        EasyPrefs::Reset();
        EasyPrefs::SetPrefFolder(QString());
    }
    QTemporaryDir prefs;
};

TEST_F(MainWindowLife, OpensWithTheDefaultSessionAndClosesAfterThePrompt)
{
    EasyPrefs::SetPrefNumber(QStringLiteral("Window Width"), 800);
    EasyPrefs::SetPrefNumber(QStringLiteral("Window Height"), 700);
    auto w = std::make_unique<SessionWindow>();
    EXPECT_EQ(Globals::wnd, static_cast<SessionWindowView*>(w.get()));
    ASSERT_NE(Globals::sess, nullptr);
    EXPECT_EQ(Globals::sess->numSegs(), 2);
    EXPECT_EQ(w->Width(), 1024);
    EXPECT_EQ(w->Height(), 700);
    EXPECT_FALSE(w->btnDelete()->Enabled());
    EXPECT_NE(Globals::oCheck, nullptr);
    fw::Timer* init = w->TimerByName(QStringLiteral("wndInitTimer"));
    ASSERT_NE(init, nullptr);
    EXPECT_EQ(init->Mode(), fw::Timer::ModeSingle);
    // Its period is a second: time enough over it for a busy machine.
    EXPECT_TRUE(testsupport::waitUntil([&] { return !init->IsActive(); }, 30000));

    // Menu commands reach the window by item name.
    EXPECT_TRUE(w->HandleMenuItem(QStringLiteral("AddSegment")));
    EXPECT_EQ(Globals::sess->numSegs(), 3);
    EXPECT_TRUE(Globals::Changed);

    // Cancel keeps the window; a Yes whose save is cancelled keeps it too; No closes it.
    fw::DialogScript::PushMsgBoxResult(fw::MR_Cancel);
    EXPECT_FALSE(w->Close());
    fw::DialogScript::PushMsgBoxResult(fw::MR_Yes);
    EXPECT_FALSE(w->Close());
    fw::DialogScript::PushMsgBoxResult(fw::MR_No);
    EXPECT_TRUE(w->Close());
    EXPECT_EQ(Globals::oCheck, nullptr);
    EXPECT_EQ(EasyPrefs::GetPrefNumber(QStringLiteral("Window Width"), 0), 1024);
    EXPECT_EQ(EasyPrefs::GetPrefNumber(QStringLiteral("Window Height"), 0), 700);
    EXPECT_GE(EasyPrefs::GetPrefNumber(QStringLiteral("Screens"), 0), 1);
    w.reset();
    EXPECT_EQ(Globals::wnd, nullptr);
}

// The window used as a new user does: Insert with the Grid page showing, opening a file from
// the command line and from File > Open, and New, each checked for what the window then shows
// (the Editor's fields, the pressed tab button, the status strip).
class FirstUse : public MainWindowLife {
protected:
    void SetUp() override
    {
        MainWindowLife::SetUp();
        ASSERT_TRUE(files.isValid());
        w = std::make_unique<SessionWindow>();
    }
    void TearDown() override
    {
        w.reset();
        MainWindowLife::TearDown();
    }
    // A basic session file of three segments with frequencies 3, 5 and 8 Hz and left pitches
    // 100, 200 and 300 Hz.
    QString ThreeSegmentFile()
    {
        QList<SegValues> segs;
        const double hz[] = {3, 5, 8};
        for (int i = 0; i < 3; ++i) {
            SegValues v;
            v.SegmentTime = i == 0 ? 0 : 20;
            v.Frequency = hz[i];
            v.PitchLeft = 100.0 * (i + 1);
            segs << v;
        }
        const QString path = files.filePath(QStringLiteral("three.orl"));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(orl::Encode(segs, 40));
        return path;
    }
    int PressedTab() const
    {
        fw::BevelButton* tabs[] = {w->bvlHome(), w->bvlWizard(), w->bvlEditor(),
                                   w->bvlGrid(), w->bvlGraph(), w->bvlAudio()};
        int pressed = -1;
        for (int i = 0; i < 6; ++i)
            if (tabs[i]->Value())
                pressed = pressed == -1 ? i : -2;   // -2: more than one pressed
        return pressed;
    }
    void ExpectEditorShowsTheFirstTwoSegments() const
    {
        EXPECT_EQ(w->lblEditing()->Text(), QStringLiteral("Current Segment 1"));
        EXPECT_EQ(w->txtORL(1)->Text(), QStringLiteral("3.00"));
        EXPECT_EQ(w->txtORL(2)->Text(), QStringLiteral("100.00"));
        EXPECT_EQ(w->txtORLNext(1)->Text(), QStringLiteral("5.00"));
        EXPECT_EQ(w->txtORLNext(2)->Text(), QStringLiteral("200.00"));
    }
    QTemporaryDir files;
    std::unique_ptr<SessionWindow> w;
};

TEST_F(MainWindowLife, ClosingEndsEveryWindowTimerAndThreadAndQuits)
{
    auto w = std::make_unique<SessionWindow>();
    fw::Window registered, other;
    Globals::wndList.append(&registered);
    registered.Show();
    other.Show();
    fw::Timer* metronome = w->TimerByName(QStringLiteral("MetronomeTimer"));
    fw::Thread* thread = w->ThreadByName(QStringLiteral("Thread1"));
    ASSERT_TRUE(metronome && thread);
    metronome->SetMode(fw::Timer::ModeMultiple);
    thread->Action = [] {
        for (;;)
            fw::Thread::Sleep(10);
    };
    thread->Run();
    ASSERT_TRUE(testsupport::waitUntil([&] { return thread->IsRunning(); }, 3000));

    // The close runs inside the event loop. Its quit request reaches the application as the
    // Quit event; the spy ends the loop itself, so the test program's other windows stay, and
    // a fallback timer ends a loop that no quit reached.
    struct QuitSpy : QObject {
        bool seen = false;
        bool eventFilter(QObject* o, QEvent* e) override
        {
            if (o == QCoreApplication::instance() && e->type() == QEvent::Quit) {
                seen = true;
                QCoreApplication::exit(0);
                return true;
            }
            return false;
        }
    } spy;
    QCoreApplication::instance()->installEventFilter(&spy);
    lifecycle::SetQuitOnMainWindowClose(true);
    QTimer::singleShot(0, w.get(), [&] { EXPECT_TRUE(w->Close()); });
    QTimer fallback;
    fallback.setSingleShot(true);
    QObject::connect(&fallback, &QTimer::timeout, [] { QCoreApplication::exit(7); });
    fallback.start(5000);
    EXPECT_EQ(QCoreApplication::exec(), 0);
    QCoreApplication::instance()->removeEventFilter(&spy);
    EXPECT_TRUE(spy.seen);

    EXPECT_TRUE(registered.IsClosed());
    EXPECT_TRUE(other.IsClosed());
    EXPECT_TRUE(Globals::wndList.isEmpty());
    EXPECT_EQ(metronome->Mode(), fw::Timer::ModeOff);
    EXPECT_TRUE(testsupport::waitUntil([&] { return !thread->IsRunning(); }, 3000));
    Globals::wndList.clear();
}

} // namespace

TEST_F(FirstUse, InsertWithTheGridShowingSelectsNoRowTheGridLacks)
{
    // The grid shows after Add, Insert and Duplicate; its rows may be fewer than the segments.
    const std::pair<const char*, std::function<void()>> steps[] = {
        {"Add", [&] { w->btnAddSeg()->Push(); }},
        {"Insert", [&] { w->btnInsert()->Push(); }},
        {"Insert again", [&] { w->btnInsert()->Push(); }},
        {"Add Jump Segment", [&] { w->HandleMenuItem(QStringLiteral("AddJumpSegment")); }},
    };
    for (const auto& [name, step] : steps) {
        w->TabPanel1()->SetValue(3);
        const int before = Globals::sess->numSegs();
        EXPECT_NO_THROW(step()) << name;
        EXPECT_GT(Globals::sess->numSegs(), before) << name;
    }
    EXPECT_TRUE(fw::DialogScript::Records().isEmpty()) << fw::DialogScript::LastText().toStdString();
}

TEST_F(FirstUse, AnOpenShowsTheFirstSegmentAndTheNextInTheEditor)
{
    const QString path = ThreeSegmentFile();
    // From the command line, with the window as it starts (Home page, segment 1 current).
    Globals::OpenByApp(path);
    ASSERT_EQ(Globals::sess->numSegs(), 3);
    ExpectEditorShowsTheFirstTwoSegments();

    // From File > Open while the Editor stands at the last segment.
    w->bvlEditor()->Push();
    w->sldSeg()->SetValue(3);
    EXPECT_EQ(w->txtORL(1)->Text(), QStringLiteral("8.00"));
    fw::DialogScript::PushPath(path);
    Globals::Open();
    ASSERT_EQ(Globals::sess->numSegs(), 3);
    ExpectEditorShowsTheFirstTwoSegments();
    EXPECT_TRUE(w->txtORLNext(1)->Enabled());
}

TEST_F(FirstUse, TabButtonsAndStatusStripFollowThePageShown)
{
    const QString path = ThreeSegmentFile();
    // A command-line open shows the Grid page: its button is the one pressed.
    EXPECT_EQ(PressedTab(), 0);
    Globals::OpenByApp(path);
    EXPECT_EQ(w->TabPanel1()->Value(), 3);
    EXPECT_EQ(PressedTab(), 3);

    // Editing segment 3, then File > Open: the Grid page and its button, no stale status.
    w->bvlEditor()->Push();
    w->sldSeg()->SetValue(3);
    EXPECT_EQ(w->lblTooltip()->Text(), QStringLiteral("Editing Segment 3"));
    fw::DialogScript::PushPath(path);
    Globals::Open();
    EXPECT_EQ(w->TabPanel1()->Value(), 3);
    EXPECT_EQ(PressedTab(), 3);
    EXPECT_EQ(w->lblTooltip()->Text(), QString());

    // Editing segment 3, then New: the Editor on segment 1, and the status says so.
    w->bvlEditor()->Push();
    w->sldSeg()->SetValue(3);
    EXPECT_TRUE(lifecycle::NewORN());
    EXPECT_EQ(w->TabPanel1()->Value(), 2);
    EXPECT_EQ(PressedTab(), 2);
    EXPECT_EQ(Globals::sess->curSegNum(), 1);
    EXPECT_EQ(w->lblTooltip()->Text(), QStringLiteral("Editing Segment 1"));

    // New from the Grid page shows the Editor too.
    w->bvlGrid()->Push();
    EXPECT_EQ(PressedTab(), 3);
    EXPECT_TRUE(lifecycle::NewORN());
    EXPECT_EQ(PressedTab(), 2);
    EXPECT_EQ(w->lblTooltip()->Text(), QStringLiteral("Editing Segment 1"));
}
