#include "device/RSyncShell.h"

#include "globals/Globals.h"
#include "kits/ActivityList.h"

#include <QRegularExpression>
#include <QScrollArea>

namespace {

ActivityListSource& listSource()
{
    static ActivityListSource s;
    return s;
}

// The plain list window used until the activity window supplies its list.
fw::ActivityList* PlainList()
{
    static QPointer<QScrollArea> window;
    if (!window) {
        window = new QScrollArea;
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->setWindowTitle(QStringLiteral("Activity"));
        window->setWidgetResizable(true);
        window->setWidget(new fw::ActivityList);
        window->resize(420, 300);
    }
    window->show();
    return qobject_cast<fw::ActivityList*>(window->widget());
}

QString FolderArgument(const fw::FolderItem& folder)
{
    QString p = folder.NativePath();
    if (!p.endsWith(QLatin1Char('/')))
        p += QLatin1Char('/');
    return p;
}

} // namespace

void SetActivityListSource(ActivityListSource source) { listSource() = std::move(source); }

RSyncShell::RSyncShell(bool cancelable, const fw::FolderItem& source,
                       const fw::FolderItem& destination, fw::ActivityList* list)
    : mSource(source), mDestination(destination)
{
    Mode = Asynchronous;
    if (!list)
        list = listSource() ? listSource()() : PlainList();
    if (list)
        mRow = list->AddRow();
    if (mRow) {
        mRow->SetProgress(-1);
        mRow->SetCancelable(cancelable);
        if (cancelable) {
            QPointer<RSyncShell> self(this);
            mRow->Cancel = [self] {
                if (self)
                    self->DoClose();
            };
        }
    }
    DataAvailable = [this] { onData(); };
    Completed = [this] { onCompleted(); };
}

RSyncShell::~RSyncShell()
{
    Globals::t.removeAll(this);
}

QStringList RSyncShell::CopyArguments(const fw::FolderItem& source, const fw::FolderItem& folder)
{
    return {QStringLiteral("--progress"), QStringLiteral("--"), source.NativePath(),
            FolderArgument(folder)};
}

QStringList RSyncShell::BackupArguments(const fw::FolderItem& cardRoot, const fw::FolderItem& folder)
{
    QString root = cardRoot.NativePath();
    while (root.size() > 1 && root.endsWith(QLatin1Char('/')))
        root.chop(1);
    return {QStringLiteral("-au"), QStringLiteral("--delete"), QStringLiteral("--progress"),
            QStringLiteral("--"), root, FolderArgument(folder)};
}

RSyncShell* RSyncShell::StartCopy(const fw::FolderItem& source, const fw::FolderItem& folder,
                                  fw::ActivityList* list)
{
    auto* job = new RSyncShell(true, source, folder, list);
    job->Execute(CopyArguments(source, folder));
    return job;
}

RSyncShell* RSyncShell::StartBackup(const fw::FolderItem& cardRoot, const fw::FolderItem& folder,
                                    fw::ActivityList* list)
{
    auto* job = new RSyncShell(true, cardRoot, folder, list);
    job->Execute(BackupArguments(cardRoot, folder));
    return job;
}

void RSyncShell::Execute(const QStringList& arguments)
{
    if (mRow)
        mRow->SetLabel(mSource.Name());
    if (!Globals::t.contains(this))
        Globals::t << this;
    fw::Shell::Execute(QStringLiteral("rsync"), arguments);
}

void RSyncShell::DoClose()
{
    mCancelRequested = true;
    Terminate(5000);
}

bool RSyncShell::TakeOutput(const QString& chunk)
{
    const QString text = mCarry + chunk;
    TakeErrorLines(chunk);
    static const QRegularExpression percent(QStringLiteral("(\\d*)%"));
    const QRegularExpressionMatch m = percent.match(text);
    if (!m.hasMatch()) {
        // Digits at the end may be the start of a percentage that the next chunk completes.
        static const QRegularExpression tail(QStringLiteral("\\d+$"));
        const QRegularExpressionMatch t = tail.match(text);
        mCarry = t.hasMatch() ? t.captured(0).right(8) : QString();
        return false;
    }
    mCarry.clear();
    const QString digits = m.captured(1).right(9);   // more digits than that is no percentage
    const double value = digits.isEmpty() ? 0.0 : digits.toDouble() / 100.0;
    if (mRow) {
        mRow->SetProgress(std::min(value, 1.0));
        mRow->SetProgressText(text);
    }
    return true;
}

namespace {

// rsync's own exit code when a signal (SIGTERM, SIGINT, SIGHUP) made it stop.
constexpr int kStoppedBySignal = 20;

} // namespace

void RSyncShell::TakeErrorLines(const QString& chunk)
{
    // Whole lines only: a line cut between two chunks is kept until its end comes. A line
    // without an end is held up to a bound, so endless output cannot grow it.
    constexpr qsizetype kLongestLine = 4096;
    mLine += chunk;
    static const QRegularExpression lineEnd(QStringLiteral("[\r\n]"));
    qsizetype from = 0;
    for (;;) {
        const qsizetype end = mLine.indexOf(lineEnd, from);
        if (end < 0)
            break;
        TakeErrorLine(QStringView(mLine).mid(from, end - from).trimmed().toString());
        from = end + 1;
    }
    mLine.remove(0, from);
    if (mLine.size() > kLongestLine)
        mLine = mLine.right(kLongestLine);
}

void RSyncShell::TakeErrorLine(const QString& line)
{
    if (!line.startsWith(QLatin1String("rsync"), Qt::CaseInsensitive))
        return;
    // The summary ("rsync error: ... (code 23) at main.c(1338) ...") gives the code; the cause
    // comes before it: the first line that names a file ("...") or a system reason ("failed:
    // No such file or directory (2)").
    static const QRegularExpression code(QStringLiteral("\\(code (\\d+)\\)"));
    static const QRegularExpression cause(QStringLiteral("\"[^\"]*\"|: [^:]+ \\(\\d+\\)$"));
    const QRegularExpressionMatch summary = code.match(line);
    if (summary.hasMatch()) {
        if (mSummaryCode.isEmpty())
            mSummaryCode = summary.captured(1);
        if (mLastErrorLine.isEmpty())
            mLastErrorLine = line.left(1024);
        return;
    }
    if (mCause.isEmpty() && cause.match(line).hasMatch())
        mCause = line.left(1024);
}

QString RSyncShell::FailureReason() const
{
    if (!mCause.isEmpty())
        return mSummaryCode.isEmpty() ? mCause
                                      : mCause + QStringLiteral(" (code %1)").arg(mSummaryCode);
    return mLastErrorLine;
}

void RSyncShell::onData()
{
    // Any output, a percentage or not, ends the window's "Preparing..." notice.
    if (mRow)
        mRow->NoteOutput();
    TakeOutput(ReadAll());
    if (fw::ActivityList::ApplicationQuitting()) {
        if (mRow)
            mRow->EndCancelled();
        mCancelRequested = true;
        Terminate(5000);
    }
}

void RSyncShell::onCompleted()
{
    TakeOutput(ReadAll());
    if (mRow) {
        if (mCancelRequested || mRow->IsCancelled()) {
            mRow->EndCancelled();
        } else if (ResultCode() != 0) {
            TakeErrorLines(QStringLiteral("\n"));   // the last line, if it had no end
            QString reason = FailureReason();
            if (ResultCode() == NotStarted)
                reason = ErrorMessage().isEmpty() ? QStringLiteral("rsync could not be started") : ErrorMessage();
            else if (ResultCode() == -1 || ResultCode() == kStoppedBySignal)
                reason = QStringLiteral("rsync was stopped");   // a signal from outside ended it
            if (reason.isEmpty())
                reason = QStringLiteral("rsync ended with code %1").arg(ResultCode());
            mRow->EndFailed(reason);
        } else {
            mRow->EndFinished();
        }
    }
    Globals::t.removeAll(this);
    deleteLater();
}
