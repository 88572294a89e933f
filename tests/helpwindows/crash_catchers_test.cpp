// The bug reporter's crash catchers and crash reports. The catchers end the process, so they
// run in a child run of this program; the parent then reports what the child left behind.
#include "helpwindows/BugReporter.h"

#include "globals/Globals.h"
#include "framework_core/Dialogs.h"
#include "framework_ui/TextControls.h"
#include "support/FakeSystemFacts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <stdexcept>
#include <sys/stat.h>

using namespace net;

namespace {

// The variable does two jobs: its presence marks a run as the child, and its value is the parent's
// temporary folder, where the child must leave its files.
const char* kChildDir = "ORVANE_CRASH_CHILD";

// Each test runs in the parent first; the two crash tests then start this program again for
// themselves, and `IsChild()` picks the branch that crashes. Both processes build their own
// fixture, so a child begins with its own `dir` and the recording exit hook, and has to replace
// both before it crashes.
class CrashReports : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        facts.Install();
        // The hooks are shared by the whole process, so the old ones are kept before they are
        // replaced, and `TearDown` puts them back.
        savedLog = BugReporter::LogSink();
        savedExit = BugReporter::ExitProcess();
        BugReporter::LogSink() = [](const QString&) {};
        // The status is only recorded, so a request to exit can't end the test run. The hook
        // captures this fixture and must be gone before the fixture is destroyed.
        BugReporter::ExitProcess() = [this](int status) { exits << status; };
        Globals::appDataFolder = fw::FolderItem(dir.path());
    }
    void TearDown() override
    {
        BugReporter::LogSink() = savedLog;
        BugReporter::ExitProcess() = savedExit;
        Globals::appDataFolder = fw::FolderItem();
    }
    QString Folder() const { return QDir(dir.path()).filePath(QStringLiteral("CrashReporter")); }
    QStringList Logs() const { return QDir(Folder()).entryList({"*.crash"}, QDir::Files); }
    // Runs this program again for the one test, in the child mode.
    QProcess* RunChild(const char* test)
    {
        auto* child = new QProcess;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kChildDir), dir.path());
        // The offscreen platform lets the child make its windows without a display.
        env.insert("QT_QPA_PLATFORM", "offscreen");
        child->setProcessEnvironment(env);
        // With both channels merged, `readAll()` also returns what the child wrote to its error
        // stream, so the parent's failure messages can show why the child failed.
        child->setProcessChannelMode(QProcess::MergedChannels);
        // The filter must match the test's name exactly. After a rename on one side only, the
        // child would run no test and leave nothing behind.
        child->start(QCoreApplication::applicationFilePath(),
                     {QStringLiteral("--gtest_filter=CrashReports.") + QLatin1String(test)});
        // The fixture owns the process from here on, so a failed `ASSERT` in the parent doesn't
        // leak it.
        children.emplace_back(child);
        return child;
    }
    // Opens the crash check and returns the report window's reason and details; empty when
    // no window opened.
    QPair<QString, QString> CheckForCrashes()
    {
        QPair<QString, QString> seen;
        // The answer must be queued before the check starts, because it has to be ready when the
        // window opens. It reads the texts before it pushes Cancel, while the window is still up.
        fw::DialogScript::PushModal([&](QObject* o) {
            auto& w = *static_cast<BugReporter*>(o);
            seen = {w.Reason()->Text(), w.iDetails()->Text()};
            w.CancelButton()->Push();
        });
        BugReporter::CheckForCrashes();
        // An answer still pending refers to the local `seen`, so it must not outlive this call or
        // answer a later test's window.
        if (fw::DialogScript::PendingAnswers() > 0)
            fw::DialogScript::Begin();   // nothing opened: the answer is dropped
        return seen;
    }
    static bool IsChild() { return qEnvironmentVariableIsSet(kChildDir); }
    static QString ChildDir() { return qEnvironmentVariable(kChildDir); }

    QTemporaryDir dir;
    testsupport::FakeSystemFacts facts;
    std::function<void(const QString&)> savedLog;
    std::function<void(int)> savedExit;
    QList<int> exits;
    // Declared after `dir`, so destroyed before it: a child still running is killed before the
    // folder it writes to is removed.
    std::vector<std::unique_ptr<QProcess>> children;
};

TEST_F(CrashReports, AFatalSignalLeavesACrashLogThatTheNextStartReports)
{
    if (IsChild()) {
        // `SetUp` pointed the reports at the child's own folder; the parent looks in its own, so
        // this must be switched before `init()`.
        Globals::appDataFolder = fw::FolderItem(ChildDir());
        // This replaces the recording hook from `SetUp`, so a requested exit really ends the
        // child. `std::_Exit` runs no destructors or exit handlers and doesn't promise to flush
        // stdio.
        BugReporter::ExitProcess() = [](int status) { std::_Exit(status); };
        BugReporter::init();
        std::printf("reserve %lld\n", static_cast<long long>(BugReporter::ReserveSize()));
        // Output to a pipe is buffered, and death by a signal doesn't flush it. Without this call
        // the parent would not see the reserve line.
        std::fflush(stdout);
        std::raise(SIGSEGV);
        ADD_FAILURE() << "still running after SIGSEGV";
        return;
    }
    QProcess* child = RunChild("AFatalSignalLeavesACrashLogThatTheNextStartReports");
    // The wait is in milliseconds, so a child that hangs fails the test after two minutes.
    ASSERT_TRUE(child->waitForFinished(120000));
    const QString out = QString::fromLocal8Bit(child->readAll());
    // The signal ended the child, as it would have without the catcher.
    EXPECT_EQ(child->exitStatus(), QProcess::CrashExit) << out.toStdString();
    // 1048576 is 1024 * 1024 bytes, one mebibyte, held from `init()` on.
    EXPECT_TRUE(out.contains(QStringLiteral("reserve 1048576"))) << out.toStdString();

    const QStringList logs = Logs();
    ASSERT_EQ(logs.size(), 1) << out.toStdString();
    EXPECT_TRUE(logs[0].startsWith(QCoreApplication::applicationName() + QLatin1Char(' '))) << qPrintable(logs[0]);
    QFile f(QDir(Folder()).filePath(logs[0]));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromLatin1(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    f.close();
    // Empty parts were skipped, so a final line break doesn't count: three lines mean the signal,
    // the heading and at least one line of backtrace.
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines[0], "Signal 11 (SIGSEGV) on Linux");
    EXPECT_EQ(lines[1], "Backtrace:");

    // The next start reports it once, with every line of the log, and the log goes.
    const auto [reason, details] = CheckForCrashes();
    EXPECT_EQ(reason, BugReporter::kReasonCrash());
    EXPECT_TRUE(details.contains(QStringLiteral("Crashreport: ") + logs[0])) << qPrintable(details);
    for (const QString& line : lines)
        EXPECT_TRUE(details.contains(line)) << qPrintable(line);
    EXPECT_TRUE(Logs().isEmpty());
    // The first check removed the log, so no window opens now and the reason stays empty.
    EXPECT_TRUE(CheckForCrashes().first.isEmpty());
}

TEST_F(CrashReports, AnExceptionNothingCaughtIsReportedAndEndsTheProcess)
{
    if (IsChild()) {
        Globals::appDataFolder = fw::FolderItem(ChildDir());
        BugReporter::ExitProcess() = [](int status) { std::_Exit(status); };
        BugReporter::init();
        // The window opens inside the child, out of the parent's sight, so this answer copies its
        // texts to a file. That file closes when the answer returns, which writes out its buffer
        // before the process ends.
        fw::DialogScript::PushModal([](QObject* o) {
            auto& w = *static_cast<BugReporter*>(o);
            QFile shown(QDir(ChildDir()).filePath("shown.txt"));
            if (shown.open(QIODevice::WriteOnly))
                shown.write((w.Reason()->Text() + QLatin1Char('\n') + w.iDetails()->Text()
                             + QStringLiteral("\nreserve %1\n").arg(BugReporter::ReserveSize())).toUtf8());
            w.CancelButton()->Push();
        });
        // GoogleTest by default catches what a test body throws, so a plain throw might not reach
        // the terminate handler. Calling `std::terminate` inside the catch block keeps the
        // exception current, so its type and message can still be found.
        try {
            throw std::runtime_error("boom");
        } catch (...) {
            std::terminate();
        }
        ADD_FAILURE() << "still running after std::terminate";
        return;
    }
    QProcess* child = RunChild("AnExceptionNothingCaughtIsReportedAndEndsTheProcess");
    ASSERT_TRUE(child->waitForFinished(120000));
    const QString out = QString::fromLocal8Bit(child->readAll());
    // An unhandled `std::terminate` normally aborts, which would count as a crash exit. A normal
    // exit with status 1 shows that the exit hook ended the process instead.
    EXPECT_EQ(child->exitStatus(), QProcess::NormalExit) << out.toStdString();
    EXPECT_EQ(child->exitCode(), 1) << out.toStdString();
    QFile shown(dir.filePath("shown.txt"));
    ASSERT_TRUE(shown.open(QIODevice::ReadOnly)) << out.toStdString();
    const QString report = QString::fromUtf8(shown.readAll());
    const QString description = QStringLiteral("A C++ exception that nothing caught: std::runtime_error: boom");
    EXPECT_TRUE(report.startsWith(BugReporter::kReasonException() + description + QLatin1Char('\n'))) << qPrintable(report);
    EXPECT_TRUE(report.contains(QStringLiteral("\nSystem Backtrace:\n"))) << qPrintable(report);
    EXPECT_TRUE(report.contains(QStringLiteral("\nreserve 0\n"))) << qPrintable(report);   // released for the report
    // Shown at once, so the next start has nothing to report again.
    EXPECT_TRUE(Logs().isEmpty());
}

TEST_F(CrashReports, TheNewestOfThisProgramsVisibleLogsIsReported)
{
    if (IsChild())
        GTEST_SKIP();
    ASSERT_TRUE(QDir().mkpath(Folder()));
    const QString app = QCoreApplication::applicationName();
    // `ASSERT_TRUE` returns from the lambda alone, which must therefore return void. The file
    // closes at the end of each call, so its text is complete before a check reads it.
    auto write = [&](const QString& name, const QByteArray& text) {
        QFile f(QDir(Folder()).filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    };
    // Only other programs' logs, a hidden one, a folder and a pipe: nothing opens.
    write("OtherProgram 2026-12-01 10-00-00 1.crash", "other\n");
    write("." + app + " 2026-12-01 10-00-00 2.crash", "hidden\n");
    // The folder and the pipe carry the latest dates, so they would win by name if they weren't
    // ruled out by kind.
    ASSERT_TRUE(QDir(Folder()).mkdir(app + " 2026-12-09 10-00-00 3.crash"));
    // Opening a pipe for reading normally blocks until something opens it for writing, so a check
    // that tried this one would hang.
    ASSERT_EQ(::mkfifo(QFile::encodeName(QDir(Folder()).filePath(app + " 2026-12-10 10-00-00 4.crash")).constData(), 0600), 0);
    EXPECT_TRUE(CheckForCrashes().first.isEmpty());
    EXPECT_TRUE(fw::DialogScript::Records().isEmpty());

    // Two of this program's logs, the name letter case aside: the one whose name sorts last.
    write(app.toLower() + " 2026-11-30 23-59-59 7.crash", "Signal 6 (SIGABRT) on Linux\nolder\n");
    // Ignoring case, 2026-12-01 sorts after 2026-11-30. If the program's name has capitals, a
    // comparison by character code would put the lower-case name last and report the older log.
    write(app + " 2026-12-01 08-00-00 5.crash", "Signal 7 (SIGBUS) on Linux\nnewer\n");
    const auto [reason, details] = CheckForCrashes();
    EXPECT_EQ(reason, BugReporter::kReasonCrash());
    EXPECT_TRUE(details.contains("\nSignal 7 (SIGBUS) on Linux\nnewer\n")) << qPrintable(details);
    EXPECT_FALSE(details.contains("older"));
    // Each check reports the newest log there is.
    EXPECT_TRUE(CheckForCrashes().second.contains("older"));
}

TEST_F(CrashReports, OnlyTheFirstMebibyteOfACrashLogIsRead)
{
    if (IsChild())
        GTEST_SKIP();
    ASSERT_TRUE(QDir().mkpath(Folder()));
    QFile f(QDir(Folder()).filePath(QCoreApplication::applicationName() + " 2026-12-17 10-00-00 9.crash"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("Signal 11 (SIGSEGV) on Linux\n");
    const QByteArray frame(99, 'f');
    // 3145728 / 100 gives 31457 rounds of 100 bytes, 99 letters and a line break. That is nearly
    // three mebibytes, so the closing line lies far beyond the first.
    for (int i = 0; i < 3 * 1024 * 1024 / 100; ++i)
        f.write(frame + '\n');
    f.write("the end of a huge log\n");
    f.close();
    const auto [reason, details] = CheckForCrashes();
    EXPECT_TRUE(details.contains("\nSignal 11 (SIGSEGV) on Linux\n"));
    EXPECT_FALSE(details.contains("the end of a huge log"));
    // The size counts characters, one for each byte of this plain text. A mebibyte of log leaves
    // almost another for the rest of the details, while the whole log would exceed the limit.
    EXPECT_LT(details.size(), 2 * 1024 * 1024);
}

TEST_F(CrashReports, TheExceptionReporterShowsTheGivenTraceOrItsOwnStack)
{
    if (IsChild())
        GTEST_SKIP();
    QString reason, details;
    // Each call queues one answer for one window, so it is repeated before each report. The second
    // report overwrites both strings.
    auto capture = [&] {
        fw::DialogScript::PushModal([&](QObject* o) {
            auto& w = *static_cast<BugReporter*>(o);
            reason = w.Reason()->Text();
            details = w.iDetails()->Text();
            w.CancelButton()->Push();
        });
    };
    capture();
    BugReporter::ShowExceptionReporter(QStringLiteral("Signal 11"), {"frame one", "frame two"});
    EXPECT_EQ(reason, BugReporter::kReasonException() + "Signal 11");
    EXPECT_TRUE(details.startsWith("Signal 11\n")) << qPrintable(details);
    EXPECT_TRUE(details.contains("\nSystem Backtrace:\nframe one\nframe two\n")) << qPrintable(details);
    EXPECT_FALSE(details.contains("Exception Type:")) << qPrintable(details);

    capture();
    // With an empty trace the details show an exception type and message in place of the "System
    // Backtrace:" section.
    BugReporter::ShowExceptionReporter(QStringLiteral("no trace"), {});
    EXPECT_TRUE(details.contains("\nException Type: RuntimeException\nMessage: Dummy Exception to get stack trace.\n"))
        << qPrintable(details);
    EXPECT_FALSE(details.contains("System Backtrace:")) << qPrintable(details);
    EXPECT_EQ(BugReporter::ReserveSize(), 0);
    // Showing the report this way must not ask the process to end; the hook from `SetUp` would
    // have recorded the status.
    EXPECT_TRUE(exits.isEmpty());
}

TEST_F(CrashReports, PresetDetailsReachEveryWindowMadeAfterwards)
{
    if (IsChild())
        GTEST_SKIP();
    BugReporter::SetCompanyName(QStringLiteral("Acme Sound"), true);
    BugReporter::SetEmailAddress(QStringLiteral("ada@example.invalid"), false);
    BugReporter::SetCustomData(QStringLiteral("build 42 on the test bench"));
    QString company, email, details;
    // Both flags start as the opposite of what is expected, so the checks fail if the answer never
    // runs.
    bool companyLocked = false, emailLocked = true;
    fw::DialogScript::PushModal([&](QObject* o) {
        auto& w = *static_cast<BugReporter*>(o);
        company = w.iCompany()->Text();
        companyLocked = w.iCompany()->ReadOnly();
        email = w.iEmail()->Text();
        emailLocked = w.iEmail()->ReadOnly();
        details = w.iDetails()->Text();
        w.CancelButton()->Push();
    });
    BugReporter::showBugReport();
    // The presets are static and would reach the windows of later tests, so they are cleared
    // before the checks, which use the copies taken in the answer.
    BugReporter::SetCompanyName(QString(), false);
    BugReporter::SetEmailAddress(QString(), false);
    BugReporter::SetCustomData(QString());
    EXPECT_EQ(company, "Acme Sound");
    EXPECT_TRUE(companyLocked);
    EXPECT_EQ(email, "ada@example.invalid");
    EXPECT_FALSE(emailLocked);
    EXPECT_TRUE(details.contains("\nbuild 42 on the test bench\n")) << qPrintable(details);
}

} // namespace
