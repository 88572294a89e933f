// Shared main for every test program: a QApplication on the offscreen platform,
// so widget tests run without a display and never wait on a real dialog.
#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setOrganizationName("OrvaneTest");
    QApplication::setApplicationName("OrvaneEditorTests");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
