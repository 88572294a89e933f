#pragma once
// The context help window: one read-only text area that the pointer-enter handlers of every
// window write their help texts into while the window is open. It remembers its size and
// place in the preferences.
#include "framework_ui/Window.h"

namespace fw { class TextArea; }

class HelpWindow : public fw::Window {
    Q_OBJECT
public:
    HelpWindow();
    ~HelpWindow() override;

    fw::TextArea* txtHelp() const { return mText; }
    static QString FirstText();

    // The open event: the stored (or default) place and size, then the window list.
    void Event_Open();
    // Stores the place and size, writes the preferences file, leaves the window list and,
    // when it is the help window the writers follow, stops them.
    void Event_Close();

private:
    fw::TextArea* mText = nullptr;
};

namespace helpwin {

// Makes `w` the help window the help texts go to (Globals::wHelp); null stops them.
void SetCurrentHelpWindow(HelpWindow* w);

// A new help window (its open event has run), not yet shown. It deletes itself when closed.
HelpWindow* NewHelpWindow();
// The Help menu's command: a new help window on every use, shown, with `text` written into it
// when it is not empty.
HelpWindow* OpenHelpFromMenu(const QString& text);
// The navigation bar's help icon: closes the open help window, or opens one just right of the
// main window with `text` (when not empty).
void ToggleHelpFromMainWindow(const QString& text);
// For the tour: a help window at this place when none is open; the open one otherwise.
HelpWindow* OpenHelpAt(int top, int left);

} // namespace helpwin
