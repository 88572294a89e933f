// scripts/run.sh says one line before a build that has work to do, and nothing when the
// release build is up to date. It runs in a copy of the scripts folder, with stand-ins for
// setup, the build, ninja and the program.
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

void WriteScript(const QString& path, const QByteArray& body)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("#!/bin/sh\n" + body);
    f.close();
    f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
}

TEST(RunScript, SaysItBuildsOnlyWhenABuildIsNeeded)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString repo = dir.filePath("repo");
    QDir().mkpath(repo + "/scripts");
    ASSERT_TRUE(QFile::copy(testsupport::SourceDir() + "/scripts/run.sh", repo + "/scripts/run.sh"));
    WriteScript(repo + "/scripts/setup.sh", "exit 0\n");
    WriteScript(repo + "/scripts/build.sh", "echo \"build $1\"\n");
    WriteScript(repo + "/build/release/OrvaneEditor", "echo started\n");
    // ninja reports work unless the marker says the build is up to date.
    WriteScript(dir.filePath("bin/ninja"),
                "echo \"ninja: Entering directory '$2'\"\n"
                "if [ -f \"$2/up-to-date\" ]; then echo 'ninja: no work to do.'; else echo '[1/9] Building CXX object'; fi\n");

    auto run = [&] {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("PATH", dir.filePath("bin") + ":/usr/bin:/bin");
        p.setProcessEnvironment(env);
        p.start("bash", {repo + "/scripts/run.sh"});
        EXPECT_TRUE(p.waitForFinished(30000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        return QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    };
    const QString word = "Building the editor (first run only) ...";

    // Never configured: the word comes first.
    EXPECT_EQ(run(), QStringList({word, "build release", "started"}));
    // Configured, with work to do.
    WriteScript(repo + "/build/release/build.ninja", "");
    EXPECT_EQ(run(), QStringList({word, "build release", "started"}));
    // Up to date: straight to the program.
    QFile(repo + "/build/release/up-to-date").open(QIODevice::WriteOnly);
    EXPECT_EQ(run(), QStringList({"build release", "started"}));
}

} // namespace
