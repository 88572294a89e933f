// The built program finds its pictures and its sound wherever it is run from: copied into
// another folder and started from a third one, with no resource folder anywhere near.
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(BuiltProgram, FindsEveryPictureFromAnotherFolder)
{
    const QString program = testsupport::builtProgram();
    ASSERT_TRUE(QFileInfo(program).isExecutable()) << program.toStdString();
    QTemporaryDir elsewhere, workdir;
    ASSERT_TRUE(elsewhere.isValid() && workdir.isValid());
    const QString copy = QDir(elsewhere.path()).filePath(QStringLiteral("OrvaneEditor"));
    ASSERT_TRUE(QFile::copy(program, copy));
    ASSERT_TRUE(QFile::setPermissions(copy, QFile::permissions(program)));

    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("ORVANE_RESOURCES"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(workdir.path());
    p.start(copy, {QStringLiteral("--check-resources")});
    ASSERT_TRUE(p.waitForFinished(60000));
    const QString out = QString::fromLocal8Bit(p.readAllStandardOutput());
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0) << out.toStdString() << p.readAllStandardError().toStdString();
    EXPECT_EQ(out.trimmed(), QStringLiteral("all resources found"));
}
