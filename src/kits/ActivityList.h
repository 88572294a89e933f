#pragma once
// The activity list: one row per running job, with a label, a progress bar (a negative value
// shows a busy bar, 0 to 1 the filled fraction), the first line of a progress text and a
// cancel button. A row ends as "Finished", "Cancelled" or "Failed".
#include <QList>
#include <QString>
#include <QWidget>
#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;
class QVBoxLayout;

namespace fw {

class ActivityRow : public QWidget {
    Q_OBJECT
public:
    enum State { Running, Finished, Cancelled, Failed };

    explicit ActivityRow(QWidget* parent = nullptr);

    QString Label() const { return mLabel; }
    void SetLabel(const QString& text);
    double Progress() const { return mProgress; }
    void SetProgress(double value);
    QString ProgressText() const { return mText; }
    void SetProgressText(const QString& text);
    // What the row shows of the progress text: up to its first line end.
    QString ShownText() const;
    bool Cancelable() const { return mCancelable; }
    void SetCancelable(bool on);
    bool IsCancelled() const { return mCancelled; }

    State RowState() const { return mState; }
    // "" while running, else "Finished", "Cancelled" or "Failed".
    QString StateText() const;
    // Ends the row; a row that has ended stays as it ended.
    void EndFinished();
    void EndCancelled();
    void EndFailed(const QString& reason);
    // The row's job has output, whether or not it changes what the row shows.
    void NoteOutput();

    // What the cancel button does: marks the row cancelled and raises Cancel.
    void ClickCancel();
    std::function<void()> Cancel;
    // Raised after each new progress text, each noted output and the row's end (the list
    // binds it to its OnRowOutput).
    std::function<void()> TextChanged;

private:
    void end(State s);
    void refresh();
    QString mLabel;
    QString mText;
    double mProgress = 0;
    bool mCancelable = false;
    bool mCancelled = false;
    State mState = Running;
    QLabel* mLabelView = nullptr;
    QProgressBar* mBar = nullptr;
    QLabel* mTextView = nullptr;
    QPushButton* mCancelButton = nullptr;
};

class ActivityList : public QWidget {
    Q_OBJECT
public:
    explicit ActivityList(QWidget* parent = nullptr);

    ActivityRow* AddRow();
    int RowCount() const { return int(mRows.size()); }
    ActivityRow* Row(int index) const;
    // Rows that have not ended yet.
    int RunningCount() const;
    // Raised when any row receives output or a progress text, and when a row ends.
    std::function<void()> OnRowOutput;

    // Set while the program quits: jobs end their rows as cancelled.
    static bool ApplicationQuitting();
    static void SetApplicationQuitting(bool on);

private:
    QVBoxLayout* mLayout = nullptr;
    QList<ActivityRow*> mRows;
};

} // namespace fw
