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
    // The build prints what ninja prints: every build re-checks the source globs, then builds
    // or finds nothing to do, as the marker says; it leaves the program behind.
    WriteScript(repo + "/scripts/build.sh",
                "mkdir -p build/$1 && printf '#!/bin/sh\\necho started\\n' > build/$1/OrvaneEditor\n"
                "chmod +x build/$1/OrvaneEditor && : > build/$1/build.ninja\n"
                "echo \"ninja: Entering directory \\`build/$1'\"\n"
                "echo '[0/2] Re-checking globbed directories...'\n"
                "if [ -f build/$1/up-to-date ]; then echo 'ninja: no work to do.'; "
                "else echo '[1/9] Building CXX object'; fi\n");
    // A dry run lists the glob check and a CMake re-run whether or not there is work, as the
    // real one does with the source globs: it cannot tell.
    WriteScript(dir.filePath("bin/ninja"),
                "echo \"ninja: Entering directory '$2'\"\n"
                "echo '[0/2] Re-checking globbed directories...'\necho '[1/2] Re-running CMake...'\n");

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
    const QString entering = "ninja: Entering directory `build/release'";
    const QString globs = "[0/2] Re-checking globbed directories...";
    const QString step = "[1/9] Building CXX object";

    // Never configured: the word comes first, before the configuration.
    EXPECT_EQ(run(), QStringList({word, entering, globs, step, "started"}));
    // Configured, with work to do: the word comes before the first step of the build.
    EXPECT_EQ(run(), QStringList({entering, globs, word, step, "started"}));
    // Up to date: straight to the program, with no word.
    QFile(repo + "/build/release/up-to-date").open(QIODevice::WriteOnly);
    EXPECT_EQ(run(), QStringList({entering, globs, "ninja: no work to do.", "started"}));
}

} // namespace
