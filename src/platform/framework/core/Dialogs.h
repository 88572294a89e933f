#pragma once
// Every modal interaction of the program goes through here: message boxes, the open, save
// and folder dialogs, and modal windows. Tests script the answers in advance and read the
// messages back, so no test ever waits on a real dialog.
#include <QString>
#include <QStringList>
#include <functional>

class QFileDialog;
class QObject;
class QWidget;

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

int MsgBox(const QString& text, int buttons = MB_OK, const QString& title = {});

// A message dialog with up to three buttons; ShowModal returns the button that was pressed.
class MessageDialog {
public:
    enum Button { Action, Alternate, Cancel };
    enum Graphic { GraphicNone = -1, GraphicNote = 0, GraphicCaution = 1, GraphicStop = 2,
                   GraphicQuestion = 3 };
    QString Title;
    int Icon = GraphicNote;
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
    QString prompt;                // a line above the files, saying what to choose
    QString acceptCaption;         // the choose button's caption; empty = the dialog's own
};
// Paths chosen by the user; empty when cancelled.
QString GetOpenFile(const FileDialogOptions& o);
QString GetSaveFile(const FileDialogOptions& o);
QString SelectFolder(const FileDialogOptions& o);
// Several files at once (empty when cancelled). Scripted with PushPaths.
QStringList GetOpenFiles(const FileDialogOptions& o);
// The dialog the four show when nothing is scripted, set up but not shown ("Open", "OpenMany",
// "Save" or "Folder"); the caller owns it.
QFileDialog* MakeFileDialog(const QString& kind, const FileDialogOptions& o, QWidget* parent = nullptr);

// ---- the seam ----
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
    void PushDialogButton(MessageDialog::Button b);     // for MessageDialog
    void PushPath(const QString& path);                 // for Open / Save / Folder
    void PushPaths(const QStringList& paths);           // for one GetOpenFiles
    void PushModal(std::function<void(QObject* window)> answer); // for ShowModal windows
    const QList<DialogRecord>& Records();
    void ClearRecords();
    int PendingAnswers();
    void Reset();        // drops queued answers and records (the test main calls it per test)
    // The last record's text, or "" when nothing was asked: handy in assertions.
    QString LastText();
}

// Hands a modal window to the script when one is active; returns true when it was handled.
bool ScriptModal(QObject* window, const QString& title);

} // namespace fw
