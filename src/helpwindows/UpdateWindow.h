#pragma once
// The update window: the face of the update check. It shows the check's status, the amount
// received, a progress bar and a log, and offers Start/Retry, Cancel/Done/Close and the
// "Auto Updates" switch. The check writes into it through net::UpdateWindowView.
#include "net/UpdateWindowView.h"
#include "framework_ui/Window.h"

#include <functional>

namespace fw {
class Label;
class ProgressBar;
class PushButton;
class Listbox;
}

class updateWin : public fw::Window, public net::UpdateWindowView {
    Q_OBJECT
public:
    updateWin();
    ~updateWin() override;

    bool cancel = false;

    fw::Label* StaticText1() const { return mStaticText1; }
    fw::Label* StatusLabel() const { return mStatus; }   // the control "Status"
    fw::ProgressBar* ProgressBar1() const { return mProgress; }
    fw::PushButton* stopDone() const { return mStopDone; }
    fw::Listbox* Log() const { return mLog; }
    fw::Label* StaticText3() const { return mStaticText3; }
    fw::PushButton* startTry() const { return mStartTry; }
    fw::PushButton* btnUpdate() const { return mBtnUpdate; }

    // Starts a check of `address` for this window and remembers the address it asked. Start and
    // Retry start a check of the window's own address (net::UpdateDescriptionAddress(false)).
    void StartCheck(const QString& address);
    QString CheckedAddress() const { return mAddress; }

    // How a check is started; tests replace it. The default runs net::versioncheck.
    using CheckStarter = std::function<void(updateWin& window, const QString& address)>;
    static void SetCheckStarter(CheckStarter starter);

    void Event_Open();
    void Event_Close();
    void stopDone_Action();
    void startTry_Action();
    void btnUpdate_Action();

    // ---- net::UpdateWindowView ----
    QObject* WindowObject() override { return this; }
    bool Cancelled() const override { return cancel; }
    void SetCancelled(bool on) override { cancel = on; }
    void SetStatus(const QString& text) override;
    QString Status() const override;
    void SetByteCount(const QString& text) override;
    void SetProgress(int value) override;
    int ProgressMaximum() const override;
    void AppendLog(const QString& row) override;
    QString LastLogRow() const override;
    void SetStartTry(const QString& caption, bool enabled) override;
    void SetStartTryEnabled(bool enabled) override;
    void SetStopDone(const QString& caption) override;
    bool IsVisible() const override { return isVisible(); }
    void SetVisible(bool visible) override;
    void CenterOnScreen() override;
    void Close() override { fw::Window::Close(); }

private:
    void ScrollToLastRow();
    fw::Label* mStaticText1 = nullptr;
    fw::Label* mStatus = nullptr;
    fw::ProgressBar* mProgress = nullptr;
    fw::PushButton* mStopDone = nullptr;
    fw::Listbox* mLog = nullptr;
    fw::Label* mStaticText3 = nullptr;
    fw::PushButton* mStartTry = nullptr;
    fw::PushButton* mBtnUpdate = nullptr;
    QString mAddress;
};

namespace helpwin {
// The Help menu's "Check for Updates": a new update window in Globals::wUpdate, shown, and a
// check of `address` started in it.
updateWin* OpenUpdateWindow(const QString& address);
} // namespace helpwin
