// Shared main for the test programs with widgets: a QApplication on the offscreen platform,
// so widget tests run without a display and never wait on a real dialog.
#include "support/TestMain.h"

#include <QApplication>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return testmain::Run<QApplication>(argc, argv);
}
