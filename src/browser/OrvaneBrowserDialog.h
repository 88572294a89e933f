#pragma once
// The card folder chooser: picks a destination folder on the mounted card. Until the chooser
// window with its card tree exists it asks through the framework's folder dialog, which
// starts at the card's root and accepts only folders on the card.
#include <QString>

#include <functional>

class OrvaneBrowserDialog {
public:
    // The shared chooser.
    static OrvaneBrowserDialog& Shared();

    // Shows the chooser modally; returns the absolute path of the chosen card folder, or ""
    // when nothing was chosen (cancelled, no card, or a folder that is not on the card).
    // A non-empty caption names the choose button.
    QString RunDialog(const QString& caption = QString());

    QString ChooseCaption() const { return mCaption; }

    // A scripted chooser for tests: when set, RunDialog asks it instead of the folder dialog,
    // and its answer is checked like a chosen folder. Timers may run while a real chooser is
    // open (the card can go), so a script may change state before it answers.
    using Script = std::function<QString(const QString& caption)>;
    void SetScript(Script s) { mScript = std::move(s); }

private:
    QString mCaption = QStringLiteral("Copy to Selected Folder");
    Script mScript;
};
