#pragma once
// The card folder chooser: a modal window showing the card's folder tree, in which the user
// picks a destination folder on the mounted card or creates a new one there. Every run works
// on a fresh window; nothing of an earlier run remains.
#include "framework_ui/Window.h"

#include <QString>

#include <functional>

class OrvaneBrowserDialogContainer;
namespace fw { class BevelButton; class Label; }

// The chooser window itself.
class OrvaneBrowserDialogWindow : public fw::Window {
    Q_OBJECT
public:
    OrvaneBrowserDialogWindow();

    OrvaneBrowserDialogContainer* OrvaneBrowser1() const { return mTree; }
    fw::BevelButton* bvlBrowseCopy() const { return mCopy; }
    fw::BevelButton* bvlBrowseCopy1() const { return mCreate; }
    fw::BevelButton* bvlBrowseCancel() const { return mCancel; }
    fw::Label* Label1() const { return mLabel; }

    // The result so far: the chosen folder's absolute path, or "".
    QString ReturnValue() const { return theReturnValue; }

    // Handlers, public so that tests drive them as the framework would.
    void bvlBrowseCopy_Action();
    void bvlBrowseCopy1_Action();
    void bvlBrowseCancel_Action();

private:
    void Event_Open();
    QString theReturnValue;
    OrvaneBrowserDialogContainer* mTree = nullptr;
    fw::BevelButton* mCopy = nullptr;
    fw::BevelButton* mCreate = nullptr;
    fw::BevelButton* mCancel = nullptr;
    fw::Label* mLabel = nullptr;
};

class OrvaneBrowserDialog {
public:
    // The shared chooser.
    static OrvaneBrowserDialog& Shared();

    // Shows a fresh chooser modally; returns the absolute path of the chosen card folder, or ""
    // when nothing was chosen (cancelled, no card, or a folder that is no longer on the card).
    // A non-empty caption names the choose button ("Copy to Selected Folder" otherwise).
    QString RunDialog(const QString& caption = QString());

    QString ChooseCaption() const { return mCaption; }

    // A scripted chooser for tests of the callers: when set, RunDialog asks it instead of
    // showing the window, and its answer is checked like a chosen folder. Timers may run while
    // a real chooser is open (the card can go), so a script may change state before it answers.
    using Script = std::function<QString(const QString& caption)>;
    void SetScript(Script s) { mScript = std::move(s); }

private:
    QString mCaption;
    Script mScript;
};
