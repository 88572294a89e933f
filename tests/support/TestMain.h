#pragma once
// What both shared test mains do around their application object: name the program, script
// every dialog (none is ever shown in a test: unscripted ones take their default answer), start
// each test with no queued answers and no records left by the one before, and run the tests.
// Each main is one source, so the dlclose below is defined once per program.
#include "framework_base/DialogScript.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

// The sound libraries some tests start (ALSA through PortAudio) unload their plug-ins when they
// shut down, and a leak a plug-in left behind then has no module that tests/lsan.supp could
// name. The test programs keep every library they load.
extern "C" int dlclose(void*) noexcept
{
    return 0;
}

namespace testmain {

class DialogScriptReset : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { fw::DialogScript::Begin(); }
};

// Runs every test under an application of type App (QCoreApplication or QApplication).
template <class App>
int Run(int argc, char** argv)
{
    App app(argc, argv);
    QCoreApplication::setOrganizationName("OrvaneTest");
    QCoreApplication::setApplicationName("OrvaneEditorTests");
    fw::DialogScript::Begin();
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new DialogScriptReset);
    return RUN_ALL_TESTS();
}

} // namespace testmain
