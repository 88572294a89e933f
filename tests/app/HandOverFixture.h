#pragma once
// The real main window as the running program: this test program claims the hand-over socket
// in a runtime folder of its own and listens, as the editor does once it has started; a later
// start in the test then hands its files to it.
#include "AppWindowFixture.h"

#include "app/HandOver.h"

#include <QDir>
#include <QTemporaryDir>

class HandOverWindowTest : public AppWindowTest {
protected:
    QTemporaryDir runtime;
    QByteArray keptRuntime = qgetenv("XDG_RUNTIME_DIR");
    bool hadRuntime = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR");

    void SetUp() override
    {
        AppWindowTest::SetUp();
        ASSERT_TRUE(runtime.isValid());
        qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
        App& app = App::Instance();
        app.MainWindow = w.get();
        ASSERT_FALSE(handover::HandOverOrClaim({}));
        handover::StartListening([&app](const QStringList& paths) { app.Event_HandOver(paths); });
        handover::MarkReady();
        ASSERT_NE(handover::ProgramListener(), nullptr);
    }
    void TearDown() override
    {
        handover::StopListening();
        if (hadRuntime)
            qputenv("XDG_RUNTIME_DIR", keptRuntime);
        else
            qunsetenv("XDG_RUNTIME_DIR");
        LeaveWindow();
        App::Instance().MainWindow = nullptr;
        AppWindowTest::TearDown();
    }
    QString Socket() const { return QDir(runtime.path()).filePath(QStringLiteral("orvane-editor.socket")); }
};
