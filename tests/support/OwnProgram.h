#pragma once
// A test run in a program of its own: the test program runs itself with a filter for the one
// test and ORVANE_OWN_PROGRAM set to its full name. There the test's libraries (GStreamer, the
// sound server's client) start for the first time and the environment it sets is its own, and
// a program that freezes is seen from outside instead of hanging the whole run.
#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

#include <gtest/gtest.h>

namespace testsupport {

// Whether this program is the one made to run `test` ("Suite.Name").
inline bool InOwnProgram(const char* test) { return qgetenv("ORVANE_OWN_PROGRAM") == test; }

// Runs `test` ("Suite.Name") in a program of its own, at most `limitMs`; fails with its output
// unless it passed, skips when it skipped.
inline void RunInOwnProgram(const char* test, int limitMs)
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("ORVANE_OWN_PROGRAM", test);
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=%1").arg(test)});
    ASSERT_TRUE(child.waitForStarted(30000));
    const bool ended = child.waitForFinished(limitMs);
    if (!ended) {
        child.kill();
        child.waitForFinished(10000);
    }
    const QString output = QString::fromUtf8(child.readAll());
    ASSERT_TRUE(ended) << "no end within " << limitMs / 1000 << " s:\n" << qPrintable(output.right(3000));
    if (output.contains("[  SKIPPED ]") && !output.contains("[  PASSED  ] 1 test"))
        GTEST_SKIP() << qPrintable(output.right(1000));
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << qPrintable(output.right(3000));
    EXPECT_EQ(child.exitCode(), 0) << qPrintable(output.right(3000));
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << qPrintable(output.right(3000));
}

} // namespace testsupport
