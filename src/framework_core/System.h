#pragma once
// Small services of the system: clocks, the desktop's browser, the system beep, the log.
#include <QString>
#include <QtCore/qnamespace.h>
#include <functional>

namespace fw {

class FolderItem;

double Microseconds();          // since the program started, never going back
// Tests put a clock of their own behind Microseconds (in microseconds); an empty function
// puts the real clock back.
void SetMicrosecondsSource(std::function<double()> source);
qint64 Ticks();                 // sixtieths of a second since the program started
bool ShowURL(const QString& url);   // opens the address with the desktop's default program
// Opens the item with the desktop's default program (a folder in the file manager); false when
// it does not exist or nothing opened it.
bool Launch(const FolderItem& item, bool activate = true);
void Beep();
void DebugLog(const QString& text); // one line on standard error
QString EnvironmentVariable(const QString& name);

// The modifier keys and arrow keys as they are at the moment of asking. The modifiers are
// those of the input event being handled (the state Qt keeps as it delivers each key and
// pointer event), so a key released before its event is handled still counts; the arrow keys
// are held down from their press event to their release event. Tests set them instead
// (Set...), and Reset returns to the system's state.
namespace Keyboard {
bool AsyncAltKey();       // Option / Alt
bool AsyncShiftKey();
bool AsyncControlKey();   // Control (Command on a Mac keyboard)
// The Alt key as the keyboard holds it now, asked of the display rather than taken from the
// event being handled: for what follows the key between input events (a caption a timer
// keeps up to date while the key is held and the pointer rests).
bool AltKeyNow();
// Tests give the display's answer for the keys held now (an empty function: the display's
// own); SetAltKey still overrides it. Reset clears it.
void SetSystemModifiers(std::function<Qt::KeyboardModifiers()> source);
// The platform's virtual key codes of the four arrow keys.
enum ArrowKey { KeyLeft = 123, KeyRight = 124, KeyDown = 125, KeyUp = 126 };
// Whether the key with that code is down now; false for codes other than the arrow keys.
bool AsyncKeyDown(int keyCode);
void SetAltKey(bool down);
void SetShiftKey(bool down);
void SetControlKey(bool down);
void SetKeyDown(int keyCode, bool down);
void Reset();
// Starts following the arrow keys' presses and releases (the framework's windows do so when
// they are made; asking for a key does so too).
void WatchKeys();
// While one lives, no modifier key counts as held: text that an edit command types into a
// field (a paste chosen with Ctrl+V) arrives as plain keys.
class TypingScope {
public:
    TypingScope();
    ~TypingScope();
    TypingScope(const TypingScope&) = delete;
    TypingScope& operator=(const TypingScope&) = delete;
};
} // namespace Keyboard

} // namespace fw
