#pragma once
// The guided tour: a small floating window of fifteen pages of text and picture that the user
// steps through with Next and Go Back. Some of its steps drive the main window so that it shows
// what the page talks about: they switch its page, open the help window, fill in the wizard and
// generate a session, and plot the graph.
#include "framework_ui/Window.h"

#include <QRect>
#include <QString>
#include <functional>

namespace fw {
class BevelButton;
class Canvas;
class Label;
class PagePanel;
class PushButton;
}
class SessionWindow;

class Tour : public fw::Window {
    Q_OBJECT
public:
    static constexpr int kPages = 15;

    // The main window's Tour button: a new tour every time, stored in Globals::wTour (an
    // earlier tour stays open) and shown. Returns the new tour.
    static Tour* OpenNew();

    Tour();
    ~Tour() override;

    // ---- the form ----
    void Layout();
    void CreateControls();
    fw::PagePanel* PagePanel1() const;
    // The controls of page n (1..15) by role; the names follow the form (page 10's end in 15,
    // 1131 and 81).
    fw::Canvas* PictureOf(int page) const;
    fw::Label* TextOf(int page) const;
    fw::PushButton* BackOf(int page) const;
    fw::Label* CounterOf(int page) const;
    fw::PushButton* NextOf(int page) const;
    // The page shown, 1..15.
    int Page() const;

    // The names of page n's controls: picture, text, Go Back, counter, Next.
    struct PageNames {
        const char* picture;
        const char* text;
        const char* back;
        const char* counter;
        const char* next;
    };
    static const PageNames& NamesOf(int page);
    // The text each page's label holds.
    static QString PageText(int page);

    // ---- behaviour ----
    void NextAction(int page);
    void BackAction(int page);
    // The seven buttons parked beyond the window's width, by name.
    void ParkedAction(const QString& name);

    // Where step A puts the help window's left edge: beside the main window when both fit on
    // the main screen, else beside the tour.
    static int HelpWindowLeft(int mainLeft, int mainWidth, int helpWidth, int screenWidth,
                              int tourLeft, int tourWidth);

    // ---- what the tour reaches beyond the main window (set at start-up; tests set their own) ----
    // The help window: the open one, and a maker that creates one (storing it in
    // Globals::wHelp and showing it) and returns it. Start-up installs both; without a maker
    // step A throws fw::NilObjectException.
    struct HelpWindowAccess {
        std::function<fw::Window*()> current;
        std::function<fw::Window*()> create;
    };
    static void SetHelpWindowAccess(HelpWindowAccess access);
    static bool HelpWindowAccessInstalled();
    // The main screen's area; the primary screen's unless set.
    static void SetMainScreen(std::function<QRect()> mainScreen);
    static QRect MainScreen();
    // Takes the last help balloon off the screen (at the end of the run, and for tests).
    static void ReleaseBalloon();

private:
    void Event_Open();
    void Event_Close();
    void StepHelpWindow();
    void StepWizardInputs(SessionWindow& w);
    // False when the user cancelled the question before generating: the tour stays put.
    bool StepGenerate(SessionWindow& w);
    void StepGraph(SessionWindow& w);
    void PaintPicture(fw::Graphics& g, const fw::Canvas& canvas);
    void ShowBalloon(const QString& text, fw::Control* button);
};
