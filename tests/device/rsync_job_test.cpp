// The copy job: progress read from rsync's output, real rsync copies of awkward names into a
// folder standing in for the card, the card backup, and how a job ends (finished, failed,
// cancelled) with stand-in scripts for the failures.
#include "device/DeviceFixture.h"
#include "device/RSyncShell.h"
#include "kits/ActivityList.h"
#include "support/TestSupport.h"

#include <QDirIterator>

namespace {

using devicetest::DeviceTest;
using devicetest::ReadFile;
using devicetest::WriteFile;
using devicetest::WriteScript;

// Runs copy and backup jobs against an activity list and judges them by their rows: state,
// progress and shown text. Parsing is tested by feeding chunks straight to a job, the real rsync
// is used for copies and backups between temporary folders, and shell scripts replace it where a
// failure or a long run is needed. A started job is also counted in a global list, so a test waits
// for both its row and that list before it looks at results or lets the activity list go.
class CopyJob : public DeviceTest {
protected:
    void TearDown() override
    {
        // The flag is static and one test sets it; left on, it would reach the jobs of later
        // tests.
        fw::ActivityList::SetApplicationQuitting(false);
        DeviceTest::TearDown();
    }
    bool WaitEnded(int row, int ms = 20000)
    {
        return testsupport::waitUntil([&] {
            // A row can be missing, still running, or ended while its job is still listed in the
            // globals; just the last stage, with that list empty, counts as ended. A timeout
            // returns false.
            return list.Row(row) && list.Row(row)->RowState() != fw::ActivityRow::Running && Globals::t.isEmpty();
        }, ms);
    }
    QStringList FilesBelow(const QString& folder) const
    {
        QStringList out;
        // Folders and hidden entries are included, so a stray folder or a temporary file shows up
        // in the comparison as well.
        QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext())
            out << QDir(folder).relativeFilePath(it.next());
        // The iterator gives no fixed order, so the list is sorted before it is compared.
        out.sort();
        return out;
    }
    fw::ActivityList list;
};

TEST_F(CopyJob, ProgressComesFromTheFirstPercentage)
{
    // The chunks are joined until a percentage appears: "  4" alone changes nothing, and "5%" then
    // makes 0.45. A percent sign without digits counts as 0, and text without one leaves the
    // progress at -1 and the shown text empty.
    struct Case { QStringList chunks; double progress; QString shown; };
    const QList<Case> cases = {
        {{QStringLiteral("  1,024  45%  1.00MB/s  0:00:01\nnext line")}, 0.45, QStringLiteral("  1,024  45%  1.00MB/s  0:00:01")},
        {{QStringLiteral("done %")}, 0.0, QStringLiteral("done %")},
        {{QStringLiteral("10% then 90%")}, 0.10, QStringLiteral("10% then 90%")},
        {{QStringLiteral("  4"), QStringLiteral("5%")}, 0.45, QStringLiteral("45%")},
        {{QStringLiteral("100%")}, 1.0, QStringLiteral("100%")},
        {{QStringLiteral("sending incremental file list")}, -1.0, QString()},   // no change
    };
    for (const Case& c : cases) {
        RSyncShell job(true, fw::FolderItem(Path(QStringLiteral("a"))), fw::FolderItem(Path(QStringLiteral("b"))), &list);
        for (const QString& chunk : c.chunks)
            job.TakeOutput(chunk);
        EXPECT_DOUBLE_EQ(job.Row()->Progress(), c.progress) << c.chunks.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(job.Row()->ShownText(), c.shown);
    }
}

TEST_F(CopyJob, ArgumentListsNeverLetANameBecomeAnOption)
{
    const fw::FolderItem src(QStringLiteral("/x/-rf.mp3"));
    const fw::FolderItem dst(QStringLiteral("/card/3 ORL"));
    // The "--" ends rsync's options, so what follows is read as a path even if it starts with a
    // dash. The slash added to the destination makes rsync treat it as a folder to copy into.
    EXPECT_EQ(RSyncShell::CopyArguments(src, dst),
              (QStringList{"--progress", "--", "/x/-rf.mp3", "/card/3 ORL/"}));
    // The source loses its trailing slash, because with one rsync copies the folder's contents
    // instead of the folder. Then --delete would work on /b itself and remove whatever else lies
    // there; without the slash it is confined to "/b/ORVANE SD".
    EXPECT_EQ(RSyncShell::BackupArguments(fw::FolderItem(QStringLiteral("/media/u/ORVANE SD/")), fw::FolderItem(QStringLiteral("/b"))),
              (QStringList{"-au", "--delete", "--progress", "--", "/media/u/ORVANE SD", "/b/"}));
}

TEST_F(CopyJob, RealRsyncCopiesAwkwardNamesAndNothingElse)
{
    ASSERT_FALSE(fw::FindProgram(QStringLiteral("rsync")).isEmpty()) << "rsync must be installed";
    const QString dest = Path(QStringLiteral("card folder/3 ORL"));
    QDir().mkpath(dest);
    // Each name would break a different careless way of passing it: split at the space, end a
    // quote, run as a command, be read as an option, or be mangled in encoding or taken for a host
    // before the colon.
    const QStringList names = {QStringLiteral("a b.mp3"), QStringLiteral("it's \"x\".mp3"),
                               QStringLiteral("$(touch pwned).mp3"), QStringLiteral("-rf.mp3"),
                               QStringLiteral("ü:ß.orl")};
    QDir().mkpath(Path(QStringLiteral("src")));
    for (const QString& n : names)
        WriteFile(Path(QStringLiteral("src/")) + n, n.toUtf8());
    for (const QString& n : names)
        RSyncShell::StartCopy(fw::FolderItem(Path(QStringLiteral("src/")) + n), fw::FolderItem(dest), &list);
    // Five starts without waiting in between leave five jobs listed.
    EXPECT_EQ(Globals::t.size(), names.size());   // quitting is refused while they run
    ASSERT_TRUE(testsupport::waitUntil([&] { return list.RunningCount() == 0 && Globals::t.isEmpty(); }, 30000));
    for (int i = 0; i < names.size(); ++i) {
        EXPECT_EQ(list.Row(i)->StateText(), QStringLiteral("Finished")) << names[i].toStdString() << " " << list.Row(i)->ProgressText().toStdString();
        EXPECT_EQ(list.Row(i)->Label(), names[i]);
        EXPECT_EQ(ReadFile(dest + QLatin1Char('/') + names[i]), names[i].toUtf8());
    }
    QStringList expected = names;
    expected.sort();
    // Comparing the whole listing also catches leftovers of rsync and files made under a wrong
    // name.
    EXPECT_EQ(FilesBelow(dest), expected);
    // Had a shell expanded the third name, touch would have made this file in its working folder,
    // so both likely places are checked.
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("pwned"))));
    EXPECT_FALSE(QFileInfo::exists(QDir::current().filePath(QStringLiteral("pwned"))));
}

TEST_F(CopyJob, BackupTwiceMirrorsTheCardBesideNothingElse)
{
    const QString card = MakeCard(QStringLiteral("ORVANE SD"));
    WriteFile(card + QStringLiteral("/3 ORL/a.orl"), "a");
    WriteFile(card + QStringLiteral("/3 ORL/gone.orl"), "g");
    const QString backup = Path(QStringLiteral("my backup"));
    WriteFile(backup + QStringLiteral("/unrelated.txt"), "stays");

    // The first backup passes the card with a trailing slash and the second without; both must
    // land in the same "ORVANE SD" folder.
    RSyncShell::StartBackup(fw::FolderItem(card + QLatin1Char('/')), fw::FolderItem(backup), &list);
    ASSERT_TRUE(WaitEnded(0));
    EXPECT_EQ(list.Row(0)->StateText(), QStringLiteral("Finished"));
    EXPECT_EQ(ReadFile(backup + QStringLiteral("/ORVANE SD/3 ORL/gone.orl")), QByteArray("g"));

    QFile::remove(card + QStringLiteral("/3 ORL/gone.orl"));
    RSyncShell::StartBackup(fw::FolderItem(card), fw::FolderItem(backup), &list);
    // The ended first job keeps row 0, so the second backup is row 1.
    ASSERT_TRUE(WaitEnded(1));
    EXPECT_FALSE(QFileInfo::exists(backup + QStringLiteral("/ORVANE SD/3 ORL/gone.orl")));
    EXPECT_EQ(ReadFile(backup + QStringLiteral("/ORVANE SD/3 ORL/a.orl")), QByteArray("a"));
    // This file lies one level above the mirrored folder, where --delete must not reach.
    EXPECT_EQ(ReadFile(backup + QStringLiteral("/unrelated.txt")), QByteArray("stays"));
}

TEST_F(CopyJob, AFailedCopyShowsTheCauseRsyncGaveWithTheSummarysCode)
{
    struct Case {
        const char* what;
        QByteArray script;
        QString shown;
    };
    // The shown text is the first cause line plus the code from the summary line: the link_stat
    // line and "code 23" give "... (2) (code 23)". Without a cause the summary stands as it is,
    // and without either the exit code is named. A kill and rsync's exit code 20 both count as
    // stopped.
    const QList<Case> cases = {
        {"a missing source",
         "echo 'rsync: [sender] link_stat \"/x\" failed: No such file or directory (2)' >&2\n"
         "echo 'rsync error: some files/attrs were not transferred (see previous errors) (code 23) at main.c(1338) [sender=3.2.7]' >&2\n"
         "exit 23\n",
         "rsync: [sender] link_stat \"/x\" failed: No such file or directory (2) (code 23)"},
        {"the first cause of several, its line cut between two writes",
         "printf 'sending incremental file list\\nrsync: mkstemp \"/d/.a.mp3.Xq1\" fai' >&2\n"
         "sleep 0.2\n"
         "printf 'led: No such file or directory (2)\\n' >&2\n"
         "echo 'rsync: write failed on \"/d/b.mp3\": No space left on device (28)' >&2\n"
         "echo 'rsync error: error in file IO (code 11) at receiver.c(381) [receiver=3.2.7]' >&2\n"
         "exit 11\n",
         "rsync: mkstemp \"/d/.a.mp3.Xq1\" failed: No such file or directory (2) (code 11)"},
        {"a summary alone",
         "echo 'rsync error: syntax or usage error (code 1) at main.c(1795) [client=3.2.7]' >&2\nexit 1\n",
         "rsync error: syntax or usage error (code 1) at main.c(1795) [client=3.2.7]"},
        {"no error line", "exit 12\n", "rsync ended with code 12"},
        {"killed from outside", "kill -KILL $$\n", "rsync was stopped"},
        {"stopped by a signal it caught",
         "echo 'rsync error: received SIGINT, SIGTERM, or SIGHUP (code 20) at rsync.c(713) [sender=3.2.7]' >&2\nexit 20\n",
         "rsync was stopped"},
    };
    int row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own script, bin/rsync0, bin/rsync1 and so on, matching the row its
        // job will have in the growing list.
        fw::SetProgramPath(QStringLiteral("rsync"),
                           WriteScript(Path(QStringLiteral("bin/rsync%1").arg(row)), c.script));
        RSyncShell::StartCopy(fw::FolderItem(Path(QStringLiteral("x"))), fw::FolderItem(Path(QStringLiteral("d"))), &list);
        ASSERT_TRUE(WaitEnded(row));
        EXPECT_EQ(list.Row(row)->StateText(), QStringLiteral("Failed"));
        EXPECT_EQ(list.Row(row)->ProgressText(), c.shown);
        ++row;
    }

    // With no program at this path the job cannot start at all; it must still end as failed with
    // some text, whose wording is left open.
    fw::SetProgramPath(QStringLiteral("rsync"), Path(QStringLiteral("bin/not-there")));
    RSyncShell::StartCopy(fw::FolderItem(Path(QStringLiteral("x"))), fw::FolderItem(Path(QStringLiteral("d"))), &list);
    ASSERT_TRUE(WaitEnded(row));
    EXPECT_EQ(list.Row(row)->StateText(), QStringLiteral("Failed"));
    EXPECT_FALSE(list.Row(row)->ProgressText().isEmpty());
}

TEST_F(CopyJob, CancelEndsTheRunningCopy)
{
    // The exec puts sleep in the script's own process, so ending that process ends the sleep. As a
    // child it could live on and hold the output open for 30 seconds, longer than the wait below.
    fw::SetProgramPath(QStringLiteral("rsync"), WriteScript(Path(QStringLiteral("bin/rsync")),
        "echo ' 10%'\nexec sleep 30\n"));
    RSyncShell::StartCopy(fw::FolderItem(Path(QStringLiteral("x"))), fw::FolderItem(Path(QStringLiteral("d"))), &list);
    // Progress starts at -1, so a value above 0 shows that the script runs and its 10% was read
    // before Cancel is clicked.
    ASSERT_TRUE(testsupport::waitUntil([&] { return list.Row(0)->Progress() > 0; }, 20000));
    EXPECT_FALSE(Globals::t.isEmpty());   // quitting is refused meanwhile
    list.Row(0)->ClickCancel();
    ASSERT_TRUE(WaitEnded(0, 20000));
    EXPECT_EQ(list.Row(0)->StateText(), QStringLiteral("Cancelled"));
}

TEST_F(CopyJob, QuittingCancelsAtTheNextOutput)
{
    // The loop has no end of its own, so the job can end here just through the quitting flag, and
    // it keeps sending output at which the flag can be noticed.
    fw::SetProgramPath(QStringLiteral("rsync"), WriteScript(Path(QStringLiteral("bin/rsync")),
        "while true; do echo ' 5%'; sleep 0.1; done\n"));
    RSyncShell::StartCopy(fw::FolderItem(Path(QStringLiteral("x"))), fw::FolderItem(Path(QStringLiteral("d"))), &list);
    ASSERT_TRUE(testsupport::waitUntil([&] { return list.Row(0)->Progress() > 0; }, 20000));
    fw::ActivityList::SetApplicationQuitting(true);
    ASSERT_TRUE(WaitEnded(0, 20000));
    EXPECT_EQ(list.Row(0)->StateText(), QStringLiteral("Cancelled"));
}

} // namespace
