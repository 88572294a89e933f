// The real main window's opening steps, start-up timer, close prompt and menu binding.
#include "app/shell/Preferences.h"
#include "globals/Globals.h"
#include "mainwindow/form/SessionWindow.h"
#include "mainwindow/lifecycle/MenuCommands.h"
#include "mainwindow/lifecycle/MenuItems.h"
#include "model/Session.h"
#include "platform/framework/core/Dialogs.h"
#include "platform/framework/ui/Menu.h"
#include "support/TestSupport.h"

#include <QTemporaryDir>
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
    EXPECT_TRUE(testsupport::waitUntil([&] { return !init->IsActive(); }, 3000));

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

} // namespace
