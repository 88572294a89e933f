#pragma once
// The About window: the splash picture, the product name, the release number and the internal
// version number, with one button that closes it. Every About command opens a further one;
// it lists itself among the open secondary windows, so closing the main window closes it too.
#include "framework_ui/Window.h"

#include <QString>

namespace fw {
class BevelButton;
class Canvas;
class Label;
}

class About : public fw::Window {
    Q_OBJECT
public:
    // The About command: a new window, stored in Globals::wAbout and shown.
    static About* OpenNew();

    About();
    ~About() override;

    fw::Label* lblVers() const;
    fw::Label* lblWare() const;
    fw::BevelButton* PushButton1() const;
    fw::Canvas* Canvas1() const;
    fw::Label* lblIntVer() const;
    fw::Label* lblRelVer() const;

    // The application's four version numbers joined by points ("1.5.0.0").
    static QString InternalVersion();

private:
    void Event_Open();
    void Event_Close();
    void PushButton1_Action();
};
