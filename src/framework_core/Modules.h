#pragma once
// Modules: parts of the program built as shared objects of their own and loaded at their first
// use, so that a start does not pay for the libraries under them (GStreamer for the music
// player, Qt Network for the update check and the bug report). A module is looked for beside
// the program, then in the installed library folder, and nowhere else: no folder named at build
// time (a build folder under /tmp, which another user may be able to create) is ever searched.
// Once loaded it stays loaded to the end.
#include <QString>

namespace fw {

// A further folder to look in after those two, for the test programs and benchmarks, which lie
// apart from the modules of their build; the program itself never names one. Called before
// the first module is asked for.
void AddModuleFolder(const QString& folder);

// The address of `symbol` in the module file `fileName`, loading the module on the first ask;
// nullptr when it cannot be found or loaded, with the reason in *reason (when given).
void* ModuleSymbol(const QString& fileName, const char* symbol, QString* reason = nullptr);

} // namespace fw
