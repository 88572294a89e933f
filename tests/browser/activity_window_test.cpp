// The activity window: made by the first copy job through the installed list source, its
// label hidden by the first output, closed freely while only copies run (the next job opens
// a new one), and kept open while a registered backup job runs.
#include "browser/ActivityWindow.h"
#include "device/DeviceFixture.h"
#include "device/RSyncShell.h"
#include "framework_ui/Buttons.h"
#include "framework_ui/TextControls.h"
#include "kits/ActivityList.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QPointer>

namespace {

using devicetest::DeviceTest;
using devicetest::ReadFile;
using devicetest::WriteFile;
using devicetest::WriteScript;

class ActivityWindowTest : public DeviceTest {
protected:
    void SetUp() override
    {
        DeviceTest::SetUp();
        ActivityWindow::Install();
    }
    void TearDown() override
    {
        if (Globals::wActivity) {
            // Any job still running belongs to this test: let it end first.
            testsupport::waitUntil([] { return Globals::t.isEmpty(); }, 20000);
            delete Globals::wActivity;
        }
        SetActivityListSource({});
        DeviceTest::TearDown();
    }
    static bool WaitJobsEnded() { return testsupport::waitUntil([] { return Globals::t.isEmpty(); }, 20000); }
};

TEST_F(ActivityWindowTest, FirstJobOpensTheWindowAndItsRowEndsFinished)
{
    WriteFile(Path(QStringLiteral("src/it's a \"song\".mp3")), QByteArray(4096, 'x'));
    QDir().mkpath(Path(QStringLiteral("dest")));
    ASSERT_EQ(Globals::wActivity, nullptr);

    RSyncShell::StartCopy(fw::FolderItem(Path(QStringLiteral("src/it's a \"song\".mp3"))),
                          fw::FolderItem(Path(QStringLiteral("dest"))));
    ActivityWindow* w = Globals::wActivity;
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Title(), QStringLiteral("Active Transfers"));
    EXPECT_EQ(w->BevelButton1()->Caption(), QStringLiteral("Close Window"));
    EXPECT_EQ(w->lblPrep()->Text(), QStringLiteral("Preparing... Please Wait..."));
    EXPECT_TRUE(w->lblPrep()->Visible());
    ASSERT_EQ(w->TargetList()->RowCount(), 1);

    ASSERT_TRUE(WaitJobsEnded());
    fw::ActivityRow* row = w->TargetList()->Row(0);
    EXPECT_EQ(row->Label(), QStringLiteral("it's a \"song\".mp3"));
    EXPECT_EQ(row->StateText(), QStringLiteral("Finished"));
    EXPECT_FALSE(w->lblPrep()->Visible());   // rsync's output hid it
    EXPECT_EQ(ReadFile(Path(QStringLiteral("dest/it's a \"song\".mp3"))).size(), 4096);

    // A second job joins the same window.
    RSyncShell::StartCopy(fw::FolderItem(Path(QStringLiteral("src/it's a \"song\".mp3"))),
                          fw::FolderItem(Path(QStringLiteral("dest"))));
    EXPECT_EQ(Globals::wActivity, w);
    EXPECT_EQ(w->TargetList()->RowCount(), 2);
    ASSERT_TRUE(WaitJobsEnded());
}

// "Preparing... Please Wait..." goes at the first output of any job, a percentage or not, and
// at the end of a job that printed nothing, so it never stays over the list.
TEST_F(ActivityWindowTest, AnyOutputOrAnEndHidesThePreparingNotice)
{
    // A backup with nothing to copy prints only its file list.
    const QString go = Path(QStringLiteral("go"));
    fw::SetProgramPath(QStringLiteral("rsync"), WriteScript(Path(QStringLiteral("bin/rsync")),
        "echo 'sending incremental file list'\nwhile [ ! -e '" + go.toUtf8() + "' ]; do sleep 0.05; done\n"));
    RSyncShell::StartCopy(fw::FolderItem(Path(QStringLiteral("a"))), fw::FolderItem(Path(QStringLiteral("d"))));
    QPointer<ActivityWindow> w = Globals::wActivity;
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->lblPrep()->Visible());
    fw::ActivityRow* row = w->TargetList()->Row(0);
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(testsupport::waitUntil([&] { return !w->lblPrep()->Visible(); }, 20000));
    EXPECT_EQ(row->RowState(), fw::ActivityRow::Running);   // the output alone hid it
    EXPECT_LT(row->Progress(), 0);                          // and changed nothing on the row
    WriteFile(go, "1");
    ASSERT_TRUE(WaitJobsEnded());
    EXPECT_EQ(row->StateText(), QStringLiteral("Finished"));
    w->Close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(w);

    // A first copy that fails without a word.
    fw::SetProgramPath(QStringLiteral("rsync"), WriteScript(Path(QStringLiteral("bin/rsync")), "exit 23\n"));
    RSyncShell::StartCopy(fw::FolderItem(Path(QStringLiteral("b"))), fw::FolderItem(Path(QStringLiteral("d"))));
    w = Globals::wActivity;
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->lblPrep()->Visible());
    ASSERT_TRUE(WaitJobsEnded());
    ASSERT_EQ(w->TargetList()->RowCount(), 1);
    EXPECT_EQ(w->TargetList()->Row(0)->StateText(), QStringLiteral("Failed"));
    EXPECT_FALSE(w->lblPrep()->Visible());
}

TEST_F(ActivityWindowTest, ClosingWhileCopiesRunLetsThemGoOnAndTheNextJobOpensANewWindow)
{
    const QString go = Path(QStringLiteral("go"));
    fw::SetProgramPath(QStringLiteral("rsync"), WriteScript(Path(QStringLiteral("bin/rsync")),
        "echo ' 10%'\nwhile [ ! -e '" + go.toUtf8() + "' ]; do sleep 0.05; done\n"));
    RSyncShell::StartCopy(fw::FolderItem(Path(QStringLiteral("a"))), fw::FolderItem(Path(QStringLiteral("d"))));
    QPointer<ActivityWindow> first = Globals::wActivity;
    ASSERT_TRUE(first);
    ASSERT_TRUE(testsupport::waitUntil([&] { return first->TargetList()->Row(0)->Progress() > 0; }, 20000));

    first->BevelButton1()->Push();
    EXPECT_TRUE(first->IsClosed());
    EXPECT_EQ(Globals::wActivity, nullptr);
    EXPECT_FALSE(Globals::t.isEmpty());   // the copy goes on
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(first);                  // the closed window is gone, and its row with it

    RSyncShell::StartCopy(fw::FolderItem(Path(QStringLiteral("b"))), fw::FolderItem(Path(QStringLiteral("d"))));
    ASSERT_NE(Globals::wActivity, nullptr);
    EXPECT_EQ(Globals::wActivity->TargetList()->RowCount(), 1);
    WriteFile(go, "1");
    ASSERT_TRUE(WaitJobsEnded());
    EXPECT_EQ(Globals::wActivity->TargetList()->Row(0)->StateText(), QStringLiteral("Finished"));
}

TEST_F(ActivityWindowTest, ARunningBackupKeepsTheWindowOpenUntilItEnds)
{
    const QString go = Path(QStringLiteral("go"));
    fw::SetProgramPath(QStringLiteral("rsync"), WriteScript(Path(QStringLiteral("bin/rsync")),
        "echo ' 50%'\nwhile [ ! -e '" + go.toUtf8() + "' ]; do sleep 0.05; done\n"));
    ActivityWindow* w = ActivityWindow::Shown();
    ASSERT_EQ(Globals::wActivity, w);
    EXPECT_EQ(ActivityWindow::Shown(), w);   // one window at a time
    w->SetAShell(RSyncShell::StartBackup(fw::FolderItem(Path(QStringLiteral("card"))),
                                         fw::FolderItem(Path(QStringLiteral("backup")))));
    ASSERT_TRUE(testsupport::waitUntil([&] { return w->TargetList()->Row(0)->Progress() > 0; }, 20000));

    EXPECT_FALSE(w->Close());
    w->BevelButton1_Action();
    EXPECT_FALSE(w->IsClosed());
    EXPECT_TRUE(w->Event_CancelClose(true));   // quitting is held up the same way
    EXPECT_EQ(Globals::wActivity, w);

    WriteFile(go, "1");
    ASSERT_TRUE(WaitJobsEnded());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);   // the ended job is gone
    EXPECT_EQ(w->TargetList()->Row(0)->StateText(), QStringLiteral("Finished"));
    // The window was never listed among the registered windows, and closes without error.
    EXPECT_FALSE(Globals::wndList.contains(w));
    EXPECT_TRUE(w->Close());
    EXPECT_EQ(Globals::wActivity, nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace
