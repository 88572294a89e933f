/*
 * Runs real Unix commands through Shell and checks the exit code, output and error reporting. A
 * synchronous Execute returns with its results ready to read, and the same object can then run
 * another command. An asynchronous one returns while the process may still be running, so the test
 * waits before reading results. Mode is set before Execute.
 */
#include "framework_core/Shell.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace fw;

namespace {
// A name that would run a command or split into several words if it went through a shell.
const QString kNastyName = QStringLiteral("a b 'q' \"d\";$(touch pwned) `touch pwned2` &x.txt");
}

TEST(Shell, FileNameWithShellCharactersIsOneArgumentAndRunsNothing)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(kNastyName);
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("inside\n");
    }
    Shell sh;
    // A touch run by mistake would create its file here, where the checks below look.
    sh.WorkingDirectory = dir.path();
    sh.Execute("cat", {path});
    EXPECT_EQ(sh.ResultCode(), 0);
    EXPECT_EQ(sh.Result(), "inside\n");

    sh.Execute("ls", {"-1", dir.path()});
    EXPECT_EQ(sh.ResultCode(), 0);
    EXPECT_EQ(sh.Result().trimmed(), kNastyName);
    EXPECT_FALSE(QFile::exists(dir.filePath("pwned")));
    EXPECT_FALSE(QFile::exists(dir.filePath("pwned2")));

    Shell async;
    async.Mode = Shell::Asynchronous;
    async.WorkingDirectory = dir.path();
    async.Execute("cat", {path});
    EXPECT_TRUE(async.WaitForFinished(10000));
    EXPECT_EQ(async.Result(), "inside\n");
    // Only the nasty-named file may remain, so this also covers the asynchronous run.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1);
}

TEST(Shell, ResultCodesMissingProgramsAndTimeouts)
{
    Shell sh;
    // Result holds both streams, since "err" goes only to standard error.
    sh.Execute("sh", {"-c", "echo out; echo err >&2; exit 3"});
    EXPECT_EQ(sh.ResultCode(), 3);
    EXPECT_EQ(sh.ErrorCode(), 3);
    EXPECT_TRUE(sh.Result().contains("out"));
    EXPECT_TRUE(sh.Result().contains("err"));

    sh.Execute("/no/such/program-here", {});
    EXPECT_EQ(sh.ResultCode(), Shell::NotStarted);
    EXPECT_FALSE(sh.ErrorMessage().isEmpty());

    sh.TimeOut = 100;
    sh.Execute("sleep", {"5"});
    EXPECT_EQ(sh.ResultCode(), Shell::TimedOut);
}

TEST(Shell, AsynchronousEventsAndOutputReading)
{
    Shell sh;
    sh.Mode = Shell::Asynchronous;
    QString seen;
    int completed = 0;
    sh.DataAvailable = [&] { seen += sh.ReadAll(); };
    sh.Completed = [&] { ++completed; };
    // The pause may split the output over several DataAvailable calls, so the handler appends:
    // "one", then "two", gives "onetwo".
    sh.Execute("sh", {"-c", "printf one; sleep 0.05; printf two; exit 4"});
    EXPECT_TRUE(sh.IsRunning());
    EXPECT_TRUE(testsupport::waitUntil([&] { return completed == 1; }, 10000));
    EXPECT_FALSE(sh.IsRunning());
    EXPECT_EQ(seen, "onetwo");
    EXPECT_EQ(sh.Result(), "onetwo");
    EXPECT_EQ(sh.ResultCode(), 4);
    // ReadAll hands out only unread output, and the handler has taken it all; Result still keeps
    // the whole text.
    EXPECT_EQ(sh.ReadAll(), "");

    Shell missing;
    missing.Mode = Shell::Asynchronous;
    int done = 0;
    missing.Completed = [&] { ++done; };
    // A failed start must still raise Completed once, or callers waiting for it would hang.
    missing.Execute("/no/such/program-here");
    EXPECT_TRUE(testsupport::waitUntil([&] { return done == 1; }, 5000));
    EXPECT_EQ(missing.ResultCode(), Shell::NotStarted);

    Shell longRun;
    longRun.Mode = Shell::Asynchronous;
    longRun.Execute("sleep", {"10"});
    EXPECT_TRUE(longRun.IsRunning());
    longRun.Close();
    EXPECT_FALSE(longRun.IsRunning());

    Shell interactive;
    interactive.Mode = Shell::Interactive;
    // Without arguments cat copies its input until that closes, so it keeps running until Close.
    interactive.Execute("cat");
    interactive.WriteLine("echoed");
    EXPECT_TRUE(testsupport::waitUntil([&] { return interactive.Result().contains("echoed"); }, 5000));
    interactive.Close();
}
