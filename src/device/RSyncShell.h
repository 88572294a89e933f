#pragma once
// One copy onto, between or from the card: an asynchronous rsync run with its own row in the
// activity list, which shows the file's name, the progress rsync prints and how the copy
// ended ("Finished", "Cancelled", or "Failed" with the cause rsync gave). Any number of
// jobs may run at once. While it runs a job is listed in Globals::t, so the program will not
// quit under it; when it has ended it deletes itself.
#include "framework_base/FolderItem.h"
#include "framework_core/Shell.h"
#include "kits/ActivityList.h"

#include <QPointer>
#include <QString>
#include <functional>

// Where new rows go: the activity window's list. The card browser's activity window supplies
// it (making and showing the window when there is none); until one is installed, the rows go
// to a plain list window of their own.
using ActivityListSource = std::function<fw::ActivityList*()>;
void SetActivityListSource(ActivityListSource source);

class RSyncShell : public fw::Shell {
    Q_OBJECT
public:
    // `list` null: the list from the installed source.
    RSyncShell(bool cancelable, const fw::FolderItem& source, const fw::FolderItem& destination,
               fw::ActivityList* list = nullptr);
    ~RSyncShell() override;

    // The copy of a file into a folder: rsync --progress -- <source> <folder>/
    static QStringList CopyArguments(const fw::FolderItem& source, const fw::FolderItem& folder);
    // The card backup: rsync -au --delete --progress -- <card root> <folder>/ (the root without
    // a trailing slash, so the backup holds a folder named like the card).
    static QStringList BackupArguments(const fw::FolderItem& cardRoot, const fw::FolderItem& folder);
    // Starts a copy job of a file into a folder, or a backup job; the job runs on its own.
    static RSyncShell* StartCopy(const fw::FolderItem& source, const fw::FolderItem& folder,
                                 fw::ActivityList* list = nullptr);
    static RSyncShell* StartBackup(const fw::FolderItem& cardRoot, const fw::FolderItem& folder,
                                   fw::ActivityList* list = nullptr);

    // Labels the row with the source's name and starts rsync with these arguments.
    void Execute(const QStringList& arguments);
    // The row's Cancel: asks rsync to end (then kills it after 5 s).
    void DoClose();

    fw::ActivityRow* Row() const { return mRow; }
    fw::FolderItem Source() const { return mSource; }
    fw::FolderItem Destination() const { return mDestination; }

    // Reads one output chunk into the row. The first percentage of the text (a run of
    // digits, possibly empty, followed by "%") sets the progress; digits at a chunk's end are
    // kept for the next chunk, so "4" then "5%" reads as 45 %. Returns whether it matched.
    bool TakeOutput(const QString& chunk);

    // Why a failed copy failed, from the error lines read so far: the first line naming a file
    // or a system reason, with the code of rsync's summary line ("... (code 23)"); without
    // such a line the summary itself.
    QString FailureReason() const;

private:
    void onData();
    void onCompleted();
    void TakeErrorLines(const QString& chunk);
    void TakeErrorLine(const QString& line);
    fw::FolderItem mSource;
    fw::FolderItem mDestination;
    QPointer<fw::ActivityRow> mRow;
    QString mCarry;
    QString mLastErrorLine;   // the summary line
    QString mCause;
    QString mSummaryCode;
    QString mLine;            // the unended last line of the output
    bool mCancelRequested = false;
};
