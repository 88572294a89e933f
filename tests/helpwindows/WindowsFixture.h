#pragma once
// Preferences in a temporary folder, no main window unless a test installs one, and every help
// window closed afterwards.
#include "shell/Preferences.h"
#include "globals/Globals.h"
#include "framework_core/Dialogs.h"
#include "framework_ui/Window.h"
#include "support/MessageTexts.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

class WindowsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        EasyPrefs::Reset();
        EasyPrefs::SetPrefFolder(home.path());
        EasyPrefs::InitPrefFile();
        fw::DialogScript::Begin();
    }
    void TearDown() override
    {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* w = dynamic_cast<fw::Window*>(top); w && !w->IsClosed())
                w->Close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        fw::DialogScript::End();
        EasyPrefs::Reset();
        EasyPrefs::SetPrefFolder(QString());
    }
    // The preferences file as written.
    QString PrefFile() const
    {
        QFile f(EasyPrefs::prefFile);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    // Entries as the file would hold them, read back fresh.
    void Store(const QList<QPair<QString, QString>>& entries)
    {
        for (const auto& [key, value] : entries)
            EasyPrefs::SetPrefString(key, value);
    }
    QStringList Messages() const { return testsupport::MessageTexts(); }

    QTemporaryDir home;
};
