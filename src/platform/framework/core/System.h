#pragma once
// Small services of the system: clocks, the desktop's browser, the system beep, the log.
#include <QString>
#include <functional>

namespace fw {

double Microseconds();          // since the program started, never going back
// Tests put a clock of their own behind Microseconds (in microseconds); an empty function
// puts the real clock back.
void SetMicrosecondsSource(std::function<double()> source);
qint64 Ticks();                 // sixtieths of a second since the program started
bool ShowURL(const QString& url);   // opens the address with the desktop's default program
void Beep();
void DebugLog(const QString& text); // one line on standard error
QString EnvironmentVariable(const QString& name);

// The modifier keys and arrow keys as they are at the moment of asking, read from the system.
// Tests set them instead (Set...), and Reset returns to the system's state.
namespace Keyboard {
bool AsyncAltKey();       // Option / Alt
bool AsyncShiftKey();
bool AsyncControlKey();   // Control (Command on a Mac keyboard)
void SetAltKey(bool down);
void SetShiftKey(bool down);
void SetControlKey(bool down);
void Reset();
} // namespace Keyboard

} // namespace fw
