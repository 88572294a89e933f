// Shared main for the test programs of the libraries that link Qt Core only: a
// QCoreApplication, and every dialog scripted (fw::DialogScript), as in qt_test_main.cpp.
#include "framework_base/DialogScript.h"

#include <QCoreApplication>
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

// As in qt_test_main.cpp: the test programs keep every library they load, so a leak a plug-in
// left behind still has a module that tests/lsan.supp can name.
extern "C" int dlclose(void*) noexcept
{
    return 0;
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName("OrvaneTest");
    QCoreApplication::setApplicationName("OrvaneEditorTests");
    // No dialog is ever shown in a test: unscripted ones take their default answer.
    fw::DialogScript::Begin();
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new DialogScriptReset);
    return RUN_ALL_TESTS();
}
