// Shared main for the test programs with widgets: a QApplication on the offscreen platform,
// so widget tests run without a display and never wait on a real dialog.
#include "framework_core/Dialogs.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace {

// Every test starts with no queued dialog answers and no records left by the one before.
class DialogScriptReset : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override
    {
        fw::DialogScript::Begin();
    }
};

} // namespace

// The sound libraries some tests start (ALSA through PortAudio) unload their plug-ins when they
// shut down, and a leak a plug-in left behind then has no module that tests/lsan.supp could
// name. The test programs keep every library they load.
extern "C" int dlclose(void*) noexcept
{
    return 0;
}

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setOrganizationName("OrvaneTest");
    QApplication::setApplicationName("OrvaneEditorTests");
    // No dialog is ever shown in a test: unscripted ones take their default answer.
    fw::DialogScript::Begin();
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new DialogScriptReset);
    return RUN_ALL_TESTS();
}
