#pragma once
// The saved notice that ends a successful save: "Your session has been saved." with one OK
// button, a sheet over the main window. The save flow goes on once it is closed.
#include "framework_ui/Window.h"

#include <QString>

class QEventLoop;

namespace fw {
class BevelButton;
class Label;
}

class SaveDialog : public fw::Window {
    Q_OBJECT
public:
    // The notice that is open, or a new one. Closing a notice ends it; the next save makes
    // another.
    static SaveDialog& Shared();
    static QString Title() { return QStringLiteral("Save Successful"); }
    static QString Text() { return QStringLiteral("Your session has been saved."); }

    fw::BevelButton* BevelButton1() const { return mOK; }
    fw::Label* lblSaved() const { return mText; }

    // Shows the notice as a sheet of the main window (a window-modal dialog; application
    // modal without a main window) and returns when it has been closed. While dialogs are
    // scripted the script answers it ("Modal", titled "Save Successful").
    void ShowModalWithin();
    void BevelButton1_Action();

private:
    SaveDialog();
    fw::BevelButton* mOK = nullptr;
    fw::Label* mText = nullptr;
    QEventLoop* mLoop = nullptr;
};
