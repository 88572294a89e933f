#pragma once
// The "Active Transfers" window: the one window in which every copy job shows its row. It is
// made on demand by the first job (through the list source it installs in the device layer),
// held in Globals::wActivity while open, and refuses to close while a registered backup job
// is still running.
#include "framework_ui/Window.h"

#include <QList>
#include <QPointer>

class QScrollArea;
class RSyncShell;
namespace fw { class ActivityList; class BevelButton; class Label; }

class ActivityWindow : public fw::Window {
    Q_OBJECT
public:
    ActivityWindow();
    ~ActivityWindow() override;

    // Makes the device layer's copy jobs put their rows into the open activity window,
    // making and showing one when there is none.
    static void Install();
    // The open window, or a new shown one held in Globals::wActivity.
    static ActivityWindow* Shown();

    fw::ActivityList* TargetList() const { return mList; }
    fw::Label* lblPrep() const { return mPrep; }
    fw::BevelButton* BevelButton1() const { return mClose; }

    // Registers a job (the card backup) that keeps the window open while it runs.
    void SetAShell(RSyncShell* job);

    // Handlers, public so that tests drive them as the framework would.
    void BevelButton1_Action();
    bool Event_CancelClose(bool appQuitting);
    void Event_Close();

protected:
    void ContentResized(int oldW, int oldH, int newW, int newH) override;

private:
    QList<QPointer<RSyncShell>> aShell;
    QScrollArea* mScroll = nullptr;
    fw::ActivityList* mList = nullptr;
    fw::Label* mPrep = nullptr;
    fw::BevelButton* mClose = nullptr;
};
