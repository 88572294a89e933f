#pragma once
// The seam of every modal interaction (message boxes, the open, save and folder dialogs, modal
// windows): tests script the answers in advance and read back what was asked. It is plain data
// over Qt Core, so the libraries without widgets and their tests use it too; the dialogs
// themselves (fw::MsgBox, fw::MessageDialog, the file dialogs) are in
// framework_core/Dialogs.h, which includes this header.
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QObject;

namespace fw {

// MsgBox button sets (add an icon value if wanted; only the low bits choose the buttons).
enum MsgBoxButtons { MB_OK = 0, MB_OKCancel = 1, MB_AbortRetryIgnore = 2, MB_YesNoCancel = 3,
                     MB_YesNo = 4, MB_RetryCancel = 5 };
// Icons and default button, added to the button set: MsgBox(text, MB_YesNo + MB_IconQuestion).
constexpr int MB_IconStop = 16, MB_IconQuestion = 32, MB_IconCaution = 48, MB_IconNote = 64,
              MB_DefaultButton2 = 256, MB_DefaultButton3 = 512;
// MsgBox results.
enum MsgBoxResult { MR_OK = 1, MR_Cancel = 2, MR_Abort = 3, MR_Retry = 4, MR_Ignore = 5,
                    MR_Yes = 6, MR_No = 7 };

// One record per modal interaction, as it was asked and answered.
struct DialogRecord {
    QString kind;       // "MsgBox", "MessageDialog", "Open", "OpenMany", "Save", "Folder", "Modal"
    QString text;       // the message or the dialog title
    QString detail;     // explanation / title of a MsgBox
    QString answer;     // what came back, as text: the button's caption ("OK", "Cancel",
                        // "Yes", ...), the chosen path, or "" for a modal window
    QStringList buttons; // the captions offered (MsgBox, MessageDialog; a file dialog's own
                         // accept caption, when it has one)
    int icon = -1;       // MessageDialog::Graphic of the box, -1 for none
    QString prompt;      // a file dialog's prompt
};

namespace DialogScript {
    // While scripted (tests), every modal call takes the next queued answer instead of
    // showing anything. An interaction with no queued answer takes the default answer
    // (OK / Cancel / empty path) and is still recorded: a box with a Cancel button (or No, or
    // Abort) answers with it, a box with only OK answers OK, a message dialog without a
    // cancel button answers with its action button, file dialogs answer with an empty path
    // and a modal window is not shown at all.
    void Begin();
    void End();
    bool Active();
    void PushMsgBoxResult(int result);                  // for MsgBox
    // For MsgBox: the answer's result, worked out while the box is up (the event loop may run
    // meanwhile, as it does behind a real box).
    void PushMsgBoxAnswer(std::function<int()> answer);
    void PushPath(const QString& path);                 // for Open / Save / Folder
    void PushPaths(const QStringList& paths);           // for one GetOpenFiles
    void PushModal(std::function<void(QObject* window)> answer); // for ShowModal windows
    // (PushDialogButton, for MessageDialog, is declared beside MessageDialog in Dialogs.h.)
    const QList<DialogRecord>& Records();
    void ClearRecords();
    int PendingAnswers();
    void Reset();        // drops queued answers and records (the test main calls it per test)
    // The last record's text, or "" when nothing was asked: handy in assertions.
    QString LastText();

    // A message box (the arguments of fw::MsgBox) while a script is active: recorded, and
    // answered with the next queued MsgBox result or the default answer, which is returned.
    // std::nullopt when no script is active: the caller then shows a box of its own.
    std::optional<int> ScriptedMsgBox(const QString& text, int buttons = MB_OK, const QString& title = {});
}

} // namespace fw
