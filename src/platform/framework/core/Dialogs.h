#pragma once
// Every modal interaction of the program goes through here: message boxes, the open, save
// and folder dialogs, and modal windows. Tests script the answers in advance and read the
// messages back, so no test ever waits on a real dialog.
#include <QString>
#include <QStringList>
#include <functional>

namespace fw {

// MsgBox button sets (add an icon value if wanted; only the low bits choose the buttons).
enum MsgBoxButtons { MB_OK = 0, MB_OKCancel = 1, MB_AbortRetryIgnore = 2, MB_YesNoCancel = 3,
                     MB_YesNo = 4, MB_RetryCancel = 5 };
// MsgBox results.
enum MsgBoxResult { MR_OK = 1, MR_Cancel = 2, MR_Abort = 3, MR_Retry = 4, MR_Ignore = 5,
                    MR_Yes = 6, MR_No = 7 };

int MsgBox(const QString& text, int buttons = MB_OK, const QString& title = {});

// A message dialog with up to three buttons; ShowModal returns the button that was pressed.
class MessageDialog {
public:
    enum Button { Action, Alternate, Cancel };
    QString Title;
    QString Message;
    QString Explanation;
    QString ActionCaption = QStringLiteral("OK");
    QString AlternateCaption;      // empty = not shown
    QString CancelCaption;         // empty = not shown
    Button ShowModal();
};

struct FileDialogOptions {
    QString title;
    QString initialFolder;
    QString suggestedName;         // save dialog
    QStringList filters;           // e.g. "Session files (*.orl)"
};
// Paths chosen by the user; empty when cancelled.
QString GetOpenFile(const FileDialogOptions& o);
QString GetSaveFile(const FileDialogOptions& o);
QString SelectFolder(const FileDialogOptions& o);

// ---- the seam ----
// One record per modal interaction, as it was asked and answered.
struct DialogRecord {
    QString kind;       // "MsgBox", "MessageDialog", "Open", "Save", "Folder", "Modal"
    QString text;       // the message or the dialog title
    QString detail;     // explanation / title of a MsgBox
    QString answer;     // what came back, as text
};

namespace DialogScript {
    // While scripted (tests), every modal call takes the next queued answer instead of
    // showing anything. An interaction with no queued answer takes the default answer
    // (OK / Cancel / empty path) and is still recorded.
    void Begin();
    void End();
    bool Active();
    void PushMsgBoxResult(int result);                  // for MsgBox
    void PushDialogButton(MessageDialog::Button b);     // for MessageDialog
    void PushPath(const QString& path);                 // for Open / Save / Folder
    void PushModal(std::function<void(QObject* window)> answer); // for ShowModal windows
    const QList<DialogRecord>& Records();
    void ClearRecords();
    int PendingAnswers();
}

// Hands a modal window to the script when one is active; returns true when it was handled.
bool ScriptModal(QObject* window, const QString& title);

} // namespace fw
