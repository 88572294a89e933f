/*
 * Builds the transfer window and lends its list to the copy jobs. Install gives the device layer a
 * function that calls Shown, which makes the window if needed and returns its list. Registered
 * jobs are asked at closing time whether they still run. Globals::wActivity is the shared link:
 * Shown sets it, and both closing and destruction clear it.
 */
#include "browser/ActivityWindow.h"

#include "device/RSyncShell.h"
#include "globals/Globals.h"
#include "framework_ui/Buttons.h"
#include "framework_ui/TextControls.h"
#include "kits/ActivityList.h"

#include <QPalette>
#include <QScrollArea>

#include <algorithm>

ActivityWindow::ActivityWindow()
{
    SetTitle(QStringLiteral("Active Transfers"));
    SetFrame(DocumentFrame);
    SetSize(600, 400);
    SetMinSize(64, 64);
    SetMaxSize(32000, 32000);
    SetResizeable(true);
    SetMinimizeButton(true);
    SetMaximizeButton(true);
    SetCloseButton(true);
    SetHasBackColor(true);
    SetBackColor(QColor(0xB9, 0xD4, 0xE2));
    DeleteOnClose = true;

    mScroll = new QScrollArea(Content());
    mScroll->setWidgetResizable(true);
    // The same margins as in ContentResized: for a content of 600 by 400, 570 is 600 - 30 and 338
    // is 400 - 62. Change both places together.
    mScroll->setGeometry(20, 21, 570, 338);
    mList = new fw::ActivityList;
    // Without the fill the palette's white would not be painted. The text colour is set with it,
    // so a dark desktop theme cannot give white on white.
    mList->setAutoFillBackground(true);
    QPalette pal = mList->palette();
    pal.setColor(QPalette::Window, Qt::white);
    pal.setColor(QPalette::WindowText, Qt::black);
    mList->setPalette(pal);
    mScroll->setWidget(mList);

    mPrep = Add<fw::Label>(fw::PlaceRecord("lblPrep", 40, 41, 231, 20));
    mPrep->SetText(QStringLiteral("Preparing... Please Wait..."));
    // The notice lies over the list's area, so it must be above it to be seen.
    mPrep->Widget()->raise();

    mClose = Add<fw::BevelButton>(fw::PlaceRecord("BevelButton1", 466, 371, 114, 22));
    mClose->SetCaption(QStringLiteral("Close Window"));
    mClose->LockLeft = false;
    mClose->LockTop = false;
    mClose->LockRight = true;
    mClose->LockBottom = true;

    // The first output of any job, or the end of one that printed nothing, hides the notice
    // for good.
    QPointer<fw::Label> prep(mPrep);
    mList->OnRowOutput = [prep] {
        if (prep)
            prep->SetVisible(false);
    };
    mClose->OnAction = [this] { BevelButton1_Action(); };
    OnCancelClose = [this](bool appQuitting) { return Event_CancelClose(appQuitting); };
    OnClose = [this] { Event_Close(); };
}

ActivityWindow::~ActivityWindow()
{
    // Covers a window destroyed without a close. The comparison keeps it from clearing the pointer
    // to another window.
    if (Globals::wActivity == this)
        Globals::wActivity = nullptr;
}

void ActivityWindow::Install()
{
    // The window is looked up at each request, not captured, so a job started after a close gets a
    // new one.
    SetActivityListSource([] { return Shown()->TargetList(); });
}

ActivityWindow* ActivityWindow::Shown()
{
    if (!Globals::wActivity) {
        Globals::wActivity = new ActivityWindow;
        Globals::wActivity->Show();
    }
    return Globals::wActivity;
}

void ActivityWindow::SetAShell(RSyncShell* job)
{
    // Entries are not removed: a QPointer turns null when its job is destroyed, and
    // Event_CancelClose skips it.
    aShell << QPointer<RSyncShell>(job);
}

void ActivityWindow::BevelButton1_Action() { Close(); }

// True refuses the close. The argument is ignored, so a running job holds the window open even
// when the program is quitting.
bool ActivityWindow::Event_CancelClose(bool)
{
    // A job deletes itself when it ends, so a gone job no longer keeps the window open.
    for (const QPointer<RSyncShell>& job : aShell)
        if (job && job->IsRunning())
            return true;
    return false;
}

void ActivityWindow::Event_Close()
{
    Globals::wndList.removeAll(this);
    if (Globals::wActivity == this)
        Globals::wActivity = nullptr;
}

// mScroll is still null while the constructor sets the size, hence the check. The 30 is 20 left
// and 10 right, the 62 is 21 above and 41 below; the floor of 0 keeps a tiny window from giving a
// negative size.
void ActivityWindow::ContentResized(int oldW, int oldH, int newW, int newH)
{
    fw::Window::ContentResized(oldW, oldH, newW, newH);
    // The list keeps its margins on all four sides.
    if (mScroll)
        mScroll->setGeometry(20, 21, std::max(0, newW - 30), std::max(0, newH - 62));
}
