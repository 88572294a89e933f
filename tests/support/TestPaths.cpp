// The source and build folders the tests were built from, given by CMake, so that a test finds
// its fixtures and the program's modules from any build folder.
#include "support/TestSupport.h"

namespace testsupport {

QString SourceDir() { return QStringLiteral(ORVANE_SOURCE_DIR); }

QString ModuleFolder()
{
    if (qEnvironmentVariableIsSet("ORVANE_TEST_MODULE_DIR"))
        return qEnvironmentVariable("ORVANE_TEST_MODULE_DIR");
    return QStringLiteral(ORVANE_BUILD_DIR);
}

} // namespace testsupport
