/*
 * Builds the update window and ties its buttons to a version check. StartCheck hands the window
 * and an address to the installed starter or, when there is none, to a net::versioncheck. The
 * button captions double as state: stopDone_Action and startTry_Action read the caption to decide
 * what a press does, so code that changes a caption through SetStopDone or SetStartTry changes the
 * behaviour too. Globals::wUpdate points at the newest window opened by OpenUpdateWindow, and a
 * window clears it only while it still points at that window.
 */
#include "helpwindows/UpdateWindow.h"

#include "shell/Preferences.h"
#include "globals/Globals.h"
#include "model/SessionWindowView.h"
#include "net/NetSettings.h"
#include "net/VersionCheck.h"
#include "framework_core/Dialogs.h"
#include "framework_ui/Listbox.h"
#include "framework_ui/TextControls.h"
#include "framework_ui/ValueControls.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>

namespace {

const QString kAutoUpdates = QStringLiteral("Auto Updates");

// One starter shared by all update windows. It is built on first use and stays empty, which means
// the default check, until SetCheckStarter fills it.
updateWin::CheckStarter& Starter()
{
    static updateWin::CheckStarter s;
    return s;
}

void RunVersionCheck(updateWin& window, const QString& address)
{
    // The check deletes itself once its connection has closed.
    auto* check = new net::versioncheck(&window);
    // With an empty address the check keeps the updateaddress it was constructed with.
    if (!address.isEmpty())
        check->updateaddress = address;
    check->checkVer(false);
}

} // namespace

updateWin::updateWin()
{
    SetTitle(QStringLiteral("Check For Updates"));
    SetFrame(FloatingWindow);
    SetSize(337, 281);
    SetMinSize(64, 64);
    SetResizeable(true);
    SetMinimizeButton(false);
    SetMaximizeButton(false);
    SetCloseButton(true);
    SetHasBackColor(true);
    SetBackColor(QColor(0xB9, 0xD4, 0xE2));
    Placement = 2;

    mStaticText1 = Add<fw::Label>(fw::PlaceRecord("StaticText1", 13, 0, 37, 20));
    mStaticText1->SetText(QStringLiteral("Status:"));
    mStatus = Add<fw::Label>(fw::PlaceRecord("Status", 32, 14, 305, 20));
    mStatus->SetBold(true);
    mProgress = Add<fw::ProgressBar>(fw::PlaceRecord("ProgressBar1", 13, 52, 313, 12));
    mProgress->SetMaximum(100);
    mProgress->SetValue(0);
    mStopDone = Add<fw::PushButton>(fw::PlaceRecord("stopDone", 113, 87, 80, 22));
    // The window opens with "Cancel" because OpenUpdateWindow starts a check at once, so there is
    // already something to cancel.
    mStopDone->SetCaption(QStringLiteral("Cancel"));
    // Escape presses it: it cancels, closes or finishes as its caption says.
    mStopDone->Cancel = true;
    mLog = Add<fw::Listbox>(fw::PlaceRecord("Log", 13, 131, 313, 136));
    // Locked on all four sides, the log takes up the extra room when the window is resized.
    mLog->LockLeft = mLog->LockTop = mLog->LockRight = mLog->LockBottom = true;
    mLog->SetColumnCount(1);
    mLog->SetHasHeading(false);
    mStaticText3 = Add<fw::Label>(fw::PlaceRecord("StaticText3", 17, 31, 280, 20));
    mStartTry = Add<fw::PushButton>(fw::PlaceRecord("startTry", 21, 87, 80, 22));
    mStartTry->SetCaption(QStringLiteral("Start"));
    mStartTry->SetDefault(true);
    mBtnUpdate = Add<fw::PushButton>(fw::PlaceRecord("btnUpdate", 202, 87, 124, 22));
    mBtnUpdate->SetCaption(QStringLiteral("Turn Auto Off"));

    mStopDone->OnAction = [this] { stopDone_Action(); };
    mStartTry->OnAction = [this] { startTry_Action(); };
    mBtnUpdate->OnAction = [this] { btnUpdate_Action(); };
    mLog->OnChange = [this] { ScrollToLastRow(); };
    mLog->OnCellTextChange = [this](int, int) { ScrollToLastRow(); };
    // The base window raises these two; Event_Open adds the window to Globals::wndList, and
    // Event_Close and the destructor unregister it.
    OnOpen = [this] { Event_Open(); };
    OnClose = [this] { Event_Close(); };
}

// Repeats the clean-up of Event_Close for a window that is destroyed without being closed. After a
// normal close both run, so each step here has to bear being done twice.
updateWin::~updateWin()
{
    Globals::UnregisterWindow(this);
    if (Globals::wUpdate == this)
        Globals::wUpdate = nullptr;
}

// Setting an empty function brings the default check back.
void updateWin::SetCheckStarter(CheckStarter starter) { Starter() = std::move(starter); }

void updateWin::StartCheck(const QString& address)
{
    // Stored before the starter runs, so CheckedAddress() already gives the new address to code
    // called from the starter.
    mAddress = address;
    if (Starter())
        Starter()(*this, address);
    else
        RunVersionCheck(*this, address);
}

void updateWin::Event_Open()
{
    // When Globals::wnd is null or is not an fw::Window, the cast gives null and the window is not
    // placed relative to it.
    if (auto* main = dynamic_cast<fw::Window*>(Globals::wnd))
        PlaceFrom(main, 350, 10);
    // The caption names what a press will do, not the present setting. A preference that was never
    // stored counts as on, hence "Turn Auto Off".
    mBtnUpdate->SetCaption(EasyPrefs::GetPrefBoolean(kAutoUpdates, true) ? QStringLiteral("Turn Auto Off")
                                                                         : QStringLiteral("Turn Auto On"));
    Globals::wndList.append(this);
}

void updateWin::Event_Close()
{
    Globals::UnregisterWindow(this);
    // An older window closing leaves the newer window's check running.
    if (Globals::wUpdate == this)
        Globals::wUpdate = nullptr;
}

void updateWin::stopDone_Action()
{
    const QString caption = mStopDone->Caption();
    if (caption == QLatin1String("Cancel")) {
        // Only a flag is raised here; the running check has to ask Cancelled() to notice it. The
        // window stays open, with "Retry" and "Close" on offer, so leaving takes a second press.
        cancel = true;
        mStatus->SetText(QStringLiteral("Operation Cancelled"));
        mStartTry->SetCaption(QStringLiteral("Retry"));
        mStopDone->SetCaption(QStringLiteral("Close"));
    } else if (caption == QLatin1String("Done")) {
        mStatus->SetText(QStringLiteral("Finished"));
        fw::Window::Close();
    } else if (caption == QLatin1String("Close")) {
        fw::Window::Close();
    }
}

void updateWin::startTry_Action()
{
    if (mStartTry->Caption() == QLatin1String("Retry")) {
        const QString temp = net::Environment().temporaryFolder();
        // An empty folder name must not reach QDir, which would take it as the working directory,
        // and the file would be removed from there. A file that does not exist just makes remove()
        // return false, which is ignored.
        if (!temp.isEmpty())
            QFile::remove(QDir(temp).filePath(QStringLiteral("myapp.upd")));
        // A retried check can be cancelled like the first one.
        mStopDone->SetCaption(QStringLiteral("Cancel"));
        mProgress->SetValue(0);
    }
    // The window's own check asks its own path on the update server, not the one the Help
    // menu's command asked.
    StartCheck(net::UpdateDescriptionAddress(false));
}

void updateWin::btnUpdate_Action()
{
    // The default has to match the one in Event_Open. If they differed, the first press without a
    // stored preference would do the opposite of what the caption says.
    if (EasyPrefs::GetPrefBoolean(kAutoUpdates, true)) {
        EasyPrefs::SetPrefBoolean(kAutoUpdates, false);
        // The preference is written out at once, before the message is shown, rather than left for
        // a later save.
        EasyPrefs::WritePrefFile();
        mBtnUpdate->SetCaption(QStringLiteral("Turn Auto On"));
        fw::MsgBox(QStringLiteral("You can check for updates manually using the Help menu."));
    } else {
        EasyPrefs::SetPrefBoolean(kAutoUpdates, true);
        EasyPrefs::WritePrefFile();
        mBtnUpdate->SetCaption(QStringLiteral("Turn Auto Off"));
    }
}

void updateWin::ScrollToLastRow()
{
    if (mLog->LastIndex() >= 0)
        mLog->SetScrollPosition(mLog->LastIndex());
}

void updateWin::SetStatus(const QString& text) { mStatus->SetText(text); }
QString updateWin::Status() const { return mStatus->Text(); }
void updateWin::SetByteCount(const QString& text) { mStaticText3->SetText(text); }
void updateWin::SetProgress(int value) { mProgress->SetValue(value); }
int updateWin::ProgressMaximum() const { return mProgress->Maximum(); }

void updateWin::AppendLog(const QString& row)
{
    // A long step (where the update server is set, why an address is refused) goes on in
    // rows of its own, set in further than its first, so that all of it can be read.
    qsizetype lead = 0;
    // Counts the leading blanks so that wrapped rows are set in five further than the first: a row
    // starting with 2 blanks continues with 7. The size test stops the loop on an empty or
    // all-blank row.
    while (lead < row.size() && row.at(lead) == QLatin1Char(' '))
        ++lead;
    mLog->AddWrappedRows(row, QString(lead + 5, QLatin1Char(' ')));
    ScrollToLastRow();
}

QString updateWin::LastLogRow() const
{
    // An empty log gives an empty string instead of asking for cell -1.
    return mLog->ListCount() > 0 ? mLog->Cell(mLog->ListCount() - 1, 0) : QString();
}

void updateWin::SetStartTry(const QString& caption, bool enabled)
{
    mStartTry->SetCaption(caption);
    mStartTry->SetEnabled(enabled);
}

void updateWin::SetStartTryEnabled(bool enabled) { mStartTry->SetEnabled(enabled); }
void updateWin::SetStopDone(const QString& caption) { mStopDone->SetCaption(caption); }

void updateWin::SetVisible(bool visible)
{
    if (visible)
        Show();
    else
        Hide();
}

void updateWin::CenterOnScreen()
{
    if (QScreen* s = QGuiApplication::primaryScreen()) {
        // The available geometry leaves out task bars and docks, and the frame size includes the
        // title bar. On a free area of 1920 x 1040 at 0, 0 the centre is 959, 519, so a frame of
        // 340 x 310 goes to 789, 364.
        const QRect g = s->availableGeometry();
        move(g.center().x() - frameGeometry().width() / 2, g.center().y() - frameGeometry().height() / 2);
    }
}

namespace helpwin {

updateWin* OpenUpdateWindow(const QString& address)
{
    auto* w = new updateWin();
    // The window deletes itself when closed, so the returned pointer is good only while it is
    // open. An earlier update window is not closed here; it merely stops being Globals::wUpdate.
    w->DeleteOnClose = true;
    Globals::wUpdate = w;
    w->RaiseOpen();
    w->Show();
    // Comes last, so the check writes into a window that has been opened and shown.
    w->StartCheck(address);
    return w;
}

} // namespace helpwin
