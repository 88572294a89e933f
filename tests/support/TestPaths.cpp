// The source folder the tests were built from, given by CMake, so that a test finds its
// fixtures from any build folder.
#include "support/TestSupport.h"

namespace testsupport {

QString SourceDir() { return QStringLiteral(ORVANE_SOURCE_DIR); }

} // namespace testsupport
