#pragma once
// Helpers shared by the test programs.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QString>
#include <functional>

namespace testsupport {

// Runs the event loop until pred() holds or timeoutMs passes; returns pred().
inline bool waitUntil(const std::function<bool()>& pred, int timeoutMs = 5000)
{
    QElapsedTimer t;
    t.start();
    while (!pred() && t.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return pred();
}

// The repository the tests were built from (its top folder), wherever the build folder lies.
QString SourceDir();

// The folder the test programs load the program's modules from (the player's GStreamer back
// end, Qt Network), which lie in the build folder apart from the test programs: the one named
// by ORVANE_TEST_MODULE_DIR when that is set (empty: none, as for an installed program), else
// the build folder. Only the test programs read this variable; the shared main names the
// folder (fw::AddModuleFolder) before any test runs.
QString ModuleFolder();

// Folder of the shared test fixtures (set by CTest), or the repository's own copy.
inline QString fixturesDir()
{
    QString d = qEnvironmentVariable("ORVANE_FIXTURES");
    return d;
}

// The program of this build: named by CTest, else beside the tests folder of the build.
inline QString builtProgram()
{
    const QString named = qEnvironmentVariable("ORVANE_EDITOR_PROGRAM");
    if (!named.isEmpty())
        return named;
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../OrvaneEditor"));
}

} // namespace testsupport
