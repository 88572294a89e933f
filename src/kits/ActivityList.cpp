/*
 * Shows jobs as a column of rows and passes their activity on to one listener. A job takes a row
 * from AddRow, feeds it label, progress and text, and ends it with one of the End methods. The
 * setters store their value and call refresh(), which works out the visible widgets from the
 * stored fields. Nothing here takes a row out again, so a row's index stays the same.
 */
#include "kits/ActivityList.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QRegularExpression>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

namespace fw {

ActivityRow::ActivityRow(QWidget* parent) : QWidget(parent)
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(6, 4, 6, 4);
    auto* top = new QHBoxLayout;
    mLabelView = new QLabel(this);
    mCancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    mCancelButton->setVisible(false);
    top->addWidget(mLabelView, 1);
    top->addWidget(mCancelButton);
    mBar = new QProgressBar(this);
    // The bar counts in thousandths, so a progress of 0.4567 is shown as 457.
    mBar->setRange(0, 1000);
    mBar->setTextVisible(false);
    mTextView = new QLabel(this);
    outer->addLayout(top);
    outer->addWidget(mBar);
    outer->addWidget(mTextView);
    connect(mCancelButton, &QPushButton::clicked, this, &ActivityRow::ClickCancel);
    refresh();
}

void ActivityRow::SetLabel(const QString& text)
{
    mLabel = text;
    refresh();
}

void ActivityRow::SetProgress(double value)
{
    // NaN has to be caught before the comparisons below: it is not less than 0, and std::min would
    // pass it on to the rounding in refresh().
    if (!std::isfinite(value))
        value = 0;
    // Every negative value becomes -1, the mark for a busy bar, and values above 1 are held at 1.
    mProgress = value < 0 ? -1 : std::min(value, 1.0);
    refresh();
}

void ActivityRow::SetProgressText(const QString& text)
{
    mText = text;
    refresh();
    if (TextChanged)
        TextChanged();
}

QString ActivityRow::ShownText() const
{
    // Either a carriage return or a line feed ends the line: "Copying 3\r\nof 10" shows as
    // "Copying 3".
    const qsizetype end = mText.indexOf(QRegularExpression(QStringLiteral("[\r\n]")));
    return end < 0 ? mText : mText.left(end);
}

void ActivityRow::SetCancelable(bool on)
{
    mCancelable = on;
    refresh();
}

QString ActivityRow::StateText() const
{
    switch (mState) {
    case Finished: return QStringLiteral("Finished");
    case Cancelled: return QStringLiteral("Cancelled");
    case Failed: return QStringLiteral("Failed");
    case Running: break;
    }
    return {};
}

void ActivityRow::end(State s)
{
    // The first end wins; later ones change nothing and raise nothing.
    if (mState != Running)
        return;
    mState = s;
    // Dropping the handler frees whatever it captured. The listener is told last, so
    // RunningCount() no longer counts this row by then.
    Cancel = nullptr;
    refresh();
    NoteOutput();
}

void ActivityRow::EndFinished() { end(Finished); }
void ActivityRow::EndCancelled() { end(Cancelled); }
void ActivityRow::EndFailed(const QString& reason)
{
    // Tested here as well as in end(), because the text is replaced first and would otherwise
    // overwrite that of a row already ended.
    if (mState != Running)
        return;
    mText = reason;
    end(Failed);
}

void ActivityRow::NoteOutput()
{
    if (TextChanged)
        TextChanged();
}

void ActivityRow::ClickCancel()
{
    if (!mCancelable || mState != Running || mCancelled)
        return;
    // Set before the handler runs, so a second click does nothing. The row itself stays Running
    // until its job ends it.
    mCancelled = true;
    refresh();
    if (Cancel) {
        // The handler may end the row, and end() clears Cancel; the copy keeps the function alive
        // while it runs.
        auto handler = Cancel;
        handler();
    }
}

void ActivityRow::refresh()
{
    const QString state = StateText();
    mLabelView->setText(state.isEmpty() ? mLabel : mLabel + QStringLiteral(": ") + state);
    if (mState == Running && mProgress < 0) {
        mBar->setRange(0, 0);   // busy
    } else {
        mBar->setRange(0, 1000);
        // A finished row shows a full bar whatever its last progress was. A cancelled or failed
        // one keeps its fraction, and shows an empty bar if it was busy.
        mBar->setValue(mState == Finished ? 1000 : int(std::lround(std::max(0.0, mProgress) * 1000)));
    }
    mTextView->setText(ShownText());
    mCancelButton->setVisible(mCancelable && mState == Running && !mCancelled);
}

ActivityList::ActivityList(QWidget* parent) : QWidget(parent)
{
    mLayout = new QVBoxLayout(this);
    mLayout->setContentsMargins(0, 0, 0, 0);
    mLayout->addStretch(1);
}

ActivityRow* ActivityList::AddRow()
{
    auto* row = new ActivityRow(this);
    row->TextChanged = [this] {
        if (OnRowOutput)
            OnRowOutput();
    };
    // Goes in before the stretch, which stays the last item and keeps the rows packed at the top.
    mLayout->insertWidget(mLayout->count() - 1, row);
    mRows << row;
    return row;
}

ActivityRow* ActivityList::Row(int index) const
{
    return index >= 0 && index < mRows.size() ? mRows[index] : nullptr;
}

int ActivityList::RunningCount() const
{
    int n = 0;
    for (const ActivityRow* r : mRows)
        if (r->RowState() == ActivityRow::Running)
            ++n;
    return n;
}

namespace {
bool& quitting()
{
    static bool q = false;
    return q;
}
} // namespace

bool ActivityList::ApplicationQuitting() { return quitting(); }
void ActivityList::SetApplicationQuitting(bool on) { quitting() = on; }

} // namespace fw
