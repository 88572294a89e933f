// Shared main for the test programs with widgets: a QApplication on the offscreen platform,
// so widget tests run without a display and never wait on a real dialog, loading the program's
// modules from the build folder.
#include "support/TestMain.h"
#include "support/TestSupport.h"

#include "framework_core/Modules.h"

#include <QApplication>

#include <cstring>

// The sound library's trial start (plugins/AudioOut.h) runs the program itself as its child: a
// test program that links the sound layer answers its hidden argument as the editor does.
extern "C" __attribute__((weak, noreturn)) void orvane_sound_check_child();
// The sound libraries' environment, set before any thread starts as the editor sets it.
extern "C" __attribute__((weak)) void orvane_set_sound_environment();

int main(int argc, char** argv)
{
    if (orvane_set_sound_environment)
        orvane_set_sound_environment();
    if (argc == 2 && std::strcmp(argv[1], "--check-sound-library") == 0 && orvane_sound_check_child)
        orvane_sound_check_child();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The modules lie in the build folder, not beside the test programs.
    fw::AddModuleFolder(testsupport::ModuleFolder());
    return testmain::Run<QApplication>(argc, argv);
}
