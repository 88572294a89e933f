#pragma once
// Modules: parts of the program built as shared objects of their own and loaded at their first
// use, so that a start does not pay for the libraries under them (GStreamer for the music
// player, Qt Network for the update check and the bug report). A module is looked for beside
// the program, in the installed library folder, then in the build folder (where the tests and
// benchmarks find it). Once loaded it stays loaded to the end.
#include <QString>

namespace fw {

// The address of `symbol` in the module file `fileName`, loading the module on the first ask;
// nullptr when it cannot be found or loaded, with the reason in *reason (when given).
void* ModuleSymbol(const QString& fileName, const char* symbol, QString* reason = nullptr);

} // namespace fw
