#pragma once
// The bug report window: a bug report, a feature request or the report of an error that nothing
// handled, with the user's details and the program's and computer's details, sent to the bug
// report server as a form post or saved as a text file for e-mail. Nothing is sent unless the
// user presses Send.
#include "net/BugReportText.h"
#include "framework_core/HTTPSocket.h"
#include "framework_ui/Window.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace fw {
class Label;
class PushButton;
class TabPanel;
class TextArea;
class TextField;
class PopupMenu;
class Timer;
}

namespace net {

// The catcher of C++ exceptions that nothing caught (std::terminate): writes the crash log,
// shows the report when it can (on the main thread, with the application running), then ends
// the process with status 1.
class MyGlobalExceptionHandler {
public:
    [[noreturn]] static void Event_GotException();
};
// The catcher of fatal signals. It runs inside the signal handler, so it only writes the
// signal's number and name and the back trace into the crash log (async-signal-safe calls
// only) and then raises the signal again with its default action; the report follows at the
// next start (BugReporter::CheckForCrashes).
class MySignalHandler {
public:
    static void Event_Signal(int signal);
};

class BugReporter : public fw::Window {
    Q_OBJECT
public:
    BugReporter();
    ~BugReporter() override;

    // ---- entry points; each returns when its window has closed ----
    static void showBugReport();
    static void showFeatureRequest();
    // The report of an unhandled error, then the question whether to quit. Quit saves a
    // recovery copy of unsaved changes and ends the process with status 1; otherwise true.
    static bool UnhandledException(const QString& typeName, const QString& message, const QString& stack);
    static bool UnhandledException(const ReportedError& error);
    // True while an error report (window or question) is open.
    static bool ErrorReportOpen();

    // ---- crash catchers and crash reports (the program itself installs none) ----
    // Keeps a 1 MiB reserve that every error report releases first, and installs the
    // catchers: a handler of the fatal signals (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT) that
    // writes the signal and a back trace into this run's crash log and then lets the signal
    // end the process, and a handler of C++ exceptions that nothing caught.
    static void init();
    // Reports this program's newest crash log, if there is one, in a new bug report window.
    static void CheckForCrashes();
    // The report the catchers open: a new window with the description and the back trace
    // (with none, the stack of this call); returns when it has closed.
    static void ShowExceptionReporter(const QString& description, const QStringList& backTrace);
    // Where the crash logs lie, and the log this run would write (empty before init).
    static QString CrashLogFolder();
    static QString CrashLogPath();
    // The reserve's size in bytes (0 once released), and its release.
    static qint64 ReserveSize();
    static void ReleaseReserve();
    static constexpr qint64 kReserveBytes = 1048576;

    // ---- preset details for windows made afterwards ----
    static QString CompanyName;
    static bool CompanyNameReadOnly;
    static QString EmailAddress;
    static bool EmailAddressReadonly;
    static QString CustomData;
    static void SetCompanyName(const QString& name, bool readOnly);
    static void SetEmailAddress(const QString& address, bool readOnly);
    static void SetCustomData(const QString& data);

    // ---- the window's texts, looked up for the user's language under "BugReporter.<name>" ----
    static QString kBugReporterTitle(const QString& language = {});
    static QString kNameLabel(const QString& language = {});
    static QString kEmailLabel(const QString& language = {});
    static QString kClassificationApplicationFreezed(const QString& language = {});
    static QString kClassificationBug(const QString& language = {});
    static QString kClassificationCrash(const QString& language = {});
    static QString kClassificationDataLoss(const QString& language = {});
    static QString kClassificationFeatureOrder(const QString& language = {});
    static QString kClassificationFeatureRequest(const QString& language = {});
    static QString kClassificationImportantBug(const QString& language = {});
    static QString kClassificationNotSet(const QString& language = {});
    static QString kClassificationPerformance(const QString& language = {});
    static QString kClassificationSecurityProblem(const QString& language = {});
    static QString kClassificationUsability(const QString& language = {});
    static QString kClassificationUserInterface(const QString& language = {});
    static QString kClassificationWish(const QString& language = {});
    static QString kCompanyLabel(const QString& language = {});
    static QString kSubject(const QString& language = {});
    static QString kProblemDescription(const QString& language = {});
    static QString kFeatureRequest(const QString& language = {});
    static QString kProduct(const QString& language = {});
    static QString kReproduce(const QString& language = {});
    static QString kCancel(const QString& language = {});
    static QString kSend(const QString& language = {});
    static QString kSave(const QString& language = {});
    static QString kShowdetails(const QString& language = {});
    static QString kTabPanelApplicationDetails(const QString& language = {});
    static QString kTabPanelDescription(const QString& language = {});
    static QString kTabPanelYourDetails(const QString& language = {});
    static QString kquitLabel(const QString& language = {});
    static QString kContinueLabel(const QString& language = {});
    static QString kContinueQuestion(const QString& language = {});
    static QString kContinueExplanation(const QString& language = {});
    static QString kFailedToCreateTextFile(const QString& language = {});
    static QString kFileSaved(const QString& language = {});
    static QString kDescription(const QString& language = {});
    static QString kClassification(const QString& language = {});
    static QString kInternetTrouble(const QString& language = {});
    static QString kReasonCrash(const QString& language = {});
    static QString kReasonBugReport(const QString& language = {});
    static QString kReasonException(const QString& language = {});
    static QString kReasonFeature(const QString& language = {});
    static QString kComputer(const QString& language = {});

    // ---- outside effects, replaceable by tests ----
    // Resolves the names at once; each entry tells whether its name resolved before the deadline.
    static std::function<QList<bool>(const QStringList& names, int timeoutMs)>& Resolver();
    // One entry of the debug log.
    static std::function<void(const QString& text)>& LogSink();
    // Ends the process at once with the status.
    static std::function<void(int status)>& ExitProcess();
    static constexpr int kLookupDeadlineMs = 3000;
    static constexpr int kPostTimeoutSeconds = 60;   // silence that ends the post, as for every request
    static constexpr qint64 kReplyLimit = 64 * 1024;

    // Writes s as one entry into the debug log and returns it.
    static QString log(const QString& s);
    // Writes the unsaved session as a dated .orn into the application data folder (never over
    // the user's file); returns its path, empty when nothing was unsaved or it was not written.
    static QString WriteRecoveryCopy();

    // ---- the window ----
    bool HaveInternet = false;
    QString ReasonText;
    QStringList BackTraceLines;

    void CheckSending();
    void DoSend();
    void DoSave();
    void DisableSteps();
    void SetClassificationBugReport();
    void SetClassificationFeatureRequest();
    void SetDetails(const ReportedError* error, const QString& crashLog = {});
    QStringList MakeReport() const;
    // True from a post until its reply, error or time-out.
    bool PostOut() const { return mPostOut; }

    // ---- the controls ----
    fw::Label* Status() const;
    fw::PushButton* SendButton() const;
    fw::PushButton* CancelButton() const;
    fw::Timer* Timer1() const { return mTimer1; }
    fw::HTTPSocket* sock() const { return mSock; }
    fw::Timer* AutoSendTimer() const { return mAutoSend; }
    fw::TabPanel* Tab() const;
    fw::TextArea* iDescription() const;
    fw::Label* StaticText4() const;
    fw::Label* StepLabel() const;
    fw::TextArea* iSteps() const;
    fw::Label* Reason() const;
    fw::TextField* iName() const;
    fw::Label* LabelName() const;
    fw::TextField* iCompany() const;
    fw::Label* LabelCompany() const;
    fw::TextField* iEmail() const;
    fw::Label* LabelEmail() const;
    fw::TextField* iComputer() const;
    fw::Label* LabelComputer() const;
    fw::TextField* iProduct() const;
    fw::Label* LabelProduct() const;
    fw::PopupMenu* iClassification() const;
    fw::Label* LabelClassification() const;
    fw::Label* LabelComment() const;
    fw::TextArea* iComment() const;
    fw::TextArea* iDetails() const;

    // ---- handlers ----
    void SendButton_Action();
    void CancelButton_Action();
    void Timer1_Action();
    void sock_Connected();
    void sock_Error(int code);
    void sock_PageReceived(const QString& url, int status, const fw::InternetHeaders& headers,
                           const QByteArray& content);
    void AutoSendTimer_Action();
    void Tab_Change();
    void iDescription_TextChange();
    void iSteps_TextChange();
    void iName_Open();
    void iCompany_Open();
    void iEmail_Open();
    void iComputer_Open();
    void iProduct_Open();
    void iComment_Open();
    void Event_Open();

private:
    void Layout();
    void CreateControls();
    void _CreateControls0();
    void postEnded();
    static void runWindow(BugReporter& w);

    fw::Timer* mTimer1 = nullptr;
    fw::Timer* mAutoSend = nullptr;
    fw::HTTPSocket* mSock = nullptr;
    bool mPostOut = false;
};

} // namespace net
