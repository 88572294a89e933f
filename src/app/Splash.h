#pragma once
// The start-up splash: a borderless window of the splash picture with a "Don't Show Again"
// box, shown modally in the middle of the main screen and closed by its own one-shot timer.
// Ticking the box stores the preference "Splash Screen" as false (in memory; the file is
// written when the program quits); unticking it changes nothing.
#include "framework_ui/Window.h"

#include <memory>

namespace fw {
class CheckBox;
class Timer;
}

class SplashScreen : public fw::Window {
    Q_OBJECT
public:
    SplashScreen();
    ~SplashScreen() override;

    fw::Timer* Timer1() const { return mTimer.get(); }
    fw::CheckBox* CheckBox1() const;

private:
    void Timer1_Action();
    void CheckBox1_Action();
    void Event_Close();
    std::unique_ptr<fw::Timer> mTimer;
};

namespace Splash {

inline constexpr int kShowMs = 3000;
// How long the splash stays (kShowMs unless a test set another period; 0 or less restores it).
int Period();
void SetPeriod(int ms);

// Creates the splash in Globals::wSplash, centres it on the main screen, shows it modally and
// returns when it has closed.
void ShowModal();

} // namespace Splash
