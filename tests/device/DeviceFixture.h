#pragma once
// Shared set-up of the device tests: a temporary folder holding stand-in volumes (a card is a
// folder "ORVANE SD" with ORVANE/OrvaneSD.id and the factory folders), the main-window double,
// scripted dialogs, and the card state put back afterwards.
#include "globals/Globals.h"
#include "framework_core/Dialogs.h"
#include "framework_base/FolderItem.h"
#include "framework_core/Shell.h"
#include "support/FakeSessionWindow.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace devicetest {

inline void WriteFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
}

inline QByteArray ReadFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A shell script made executable, for the stand-ins of outside programs.
inline QString WriteScript(const QString& path, const QByteArray& body)
{
    WriteFile(path, "#!/bin/sh\n" + body);
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner | QFileDevice::ExeUser);
    return path;
}

class DeviceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        fw::DialogScript::Begin();
        Globals::oVolume = fw::FolderItem();
        Globals::orlOnCard = fw::FolderItem();
        Globals::hbMsg.clear();
        fw::SetVolumesForTesting(QList<fw::FolderItem>{});
    }
    void TearDown() override
    {
        // Jobs and windows that ended delete themselves later: let them go now.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        fw::ClearVolumesForTesting();
        fw::ClearProgramPaths();
        fw::SetProgramRunnerForTesting({});
        fw::DialogScript::End();
        Globals::oVolume = fw::FolderItem();
        Globals::orlOnCard = fw::FolderItem();
        Globals::hbMsg.clear();
        Globals::t.clear();
    }

    QString Path(const QString& rel) const { return tmp.path() + QLatin1Char('/') + rel; }

    // A card folder with the identification content given and the five factory folders.
    QString MakeCard(const QString& name, const QByteArray& id = "OrvaneSD.id")
    {
        const QString root = Path(name);
        QDir().mkpath(root);
        if (!id.isNull())
            WriteFile(root + QStringLiteral("/ORVANE/OrvaneSD.id"), id);
        for (const char* f : {"1 ChromaPulsate", "2 RududIzavod", "3 ORL", "4 Color Organ", "5 Documents"})
            QDir().mkpath(root + QLatin1Char('/') + QLatin1String(f));
        return root;
    }

    QTemporaryDir tmp;
    FakeSessionWindow w;
    FakeSessionWindow::Scope scope{w};
};

} // namespace devicetest
