// Where the program's modules are looked for: beside the program and in the install folder,
// never in the build folder compiled into it (a folder under /tmp that another user may have
// made). A test program finds them in its build folder only because it names that folder.
#include "framework_core/Modules.h"
#include "support/OwnProgram.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <cstdlib>
#include <dlfcn.h>

namespace {

const QString kModule = QStringLiteral("liborvane_qtnet.so");
const char* const kEntry = "orvane_network_module";

// The canonical folder of the shared object that holds `address`, "" when none does.
QString FolderOf(void* address)
{
    Dl_info info{};
    if (!address || ::dladdr(address, &info) == 0 || !info.dli_fname)
        return {};
    return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).canonicalPath();
}

} // namespace

TEST(Modules, AreNotLookedForInTheBuildFolderUnlessATestNamesIt)
{
    // The test programs lie in the build folder's tests/, the modules in the build folder.
    const QString build = QFileInfo(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral(".."))).canonicalFilePath();
    ASSERT_TRUE(QFileInfo::exists(QDir(build).filePath(kModule))) << build.toStdString();
    if (testsupport::InOwnProgram("Modules.AreNotLookedForInTheBuildFolderUnlessATestNamesIt")) {
        // As an installed program whose module is not beside it: no folder named by a test.
        ASSERT_TRUE(testsupport::ModuleFolder().isEmpty());
        QString reason;
        void* entry = fw::ModuleSymbol(kModule, kEntry, &reason);
        if (entry && FolderOf(entry) != build)
            GTEST_SKIP() << "the module is installed: " << FolderOf(entry).toStdString();
        EXPECT_EQ(entry, nullptr) << "loaded from " << FolderOf(entry).toStdString();
        EXPECT_EQ(reason, kModule + QStringLiteral(" was not found."));
        return;
    }
    // This program names its build folder, and finds the module there.
    QString reason;
    void* entry = fw::ModuleSymbol(kModule, kEntry, &reason);
    ASSERT_NE(entry, nullptr) << reason.toStdString();
    EXPECT_EQ(FolderOf(entry), build);
    // The same program with the variable emptied names none.
    const QByteArray before = qgetenv("ORVANE_TEST_MODULE_DIR");
    const bool wasSet = qEnvironmentVariableIsSet("ORVANE_TEST_MODULE_DIR");
    qputenv("ORVANE_TEST_MODULE_DIR", QByteArray());
    testsupport::RunInOwnProgram("Modules.AreNotLookedForInTheBuildFolderUnlessATestNamesIt", 120000);
    if (wasSet)
        qputenv("ORVANE_TEST_MODULE_DIR", before);
    else
        qunsetenv("ORVANE_TEST_MODULE_DIR");
}
