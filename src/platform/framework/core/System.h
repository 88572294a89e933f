#pragma once
// Small services of the system: clocks, the desktop's browser, the system beep, the log.
#include <QString>

namespace fw {

double Microseconds();          // since the program started, never going back
qint64 Ticks();                 // sixtieths of a second since the program started
bool ShowURL(const QString& url);   // opens the address with the desktop's default program
void Beep();
void DebugLog(const QString& text); // one line on standard error
QString EnvironmentVariable(const QString& name);

} // namespace fw
