#pragma once
// Every modal interaction of the program goes through here: message boxes, the open, save
// and folder dialogs, and modal windows. Tests script the answers in advance and read the
// messages back, so no test ever waits on a real dialog.
#include "framework_base/DialogScript.h"

#include <QString>
#include <QStringList>
#include <functional>

class QFileDialog;
class QWidget;

namespace fw {

// A message box. Boxes that only tell (MB_OK) show one at a time: one raised while another is
// up returns MR_OK at once, dropped when its text is already up or waiting, else shown once the
// box that is up has been closed (at most four wait).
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

// The scripted answer of a MessageDialog (the rest of the script: DialogScript.h).
namespace DialogScript {
    void PushDialogButton(MessageDialog::Button b);
}

// Hands a modal window to the script when one is active; returns true when it was handled.
bool ScriptModal(QObject* window, const QString& title);

} // namespace fw
