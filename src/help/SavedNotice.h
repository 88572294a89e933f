#pragma once
// The saved notice that ends a successful save: "Your session has been saved." with one OK
// button. Shown modally over the main window; the save flow goes on once it is closed.
#include <QString>

class SaveDialog {
public:
    static SaveDialog& Shared();
    static QString Title() { return QStringLiteral("Save Successful"); }
    static QString Text() { return QStringLiteral("Your session has been saved."); }

    // Shows the notice and returns when it has been closed.
    void ShowModalWithin();
};
