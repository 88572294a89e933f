/*
 * Wraps Qt's slider, scroll bar, progress bar and combo box, and a hand-painted wheel, as
 * framework controls whose properties can also be set and read by name. A name that a class does
 * not match is passed up to its base class. User input and assignments from code meet in the Qt
 * widget's change signals, and those run the handlers. The popup menu also holds its own copy of
 * the chosen index and mutes the signal while rows are added or removed, so OnChange stays quiet
 * during such edits.
 */
#include "framework_ui/ValueControls.h"
#include "framework_base/Text.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QScrollBar>
#include <QSlider>
#include <QTimer>
#include <cmath>

namespace fw {

namespace {
template <std::size_t N>
bool is(const QString& a, const char (&b)[N]) { return SameName(a, b); }

QStringList splitRows(const QString& s)
{
    if (s.isEmpty())
        return {};
    QString t = s;
    // CRLF is replaced before a lone CR; the other way round, one CRLF would become two line
    // breaks. "A\r\nB\tC" becomes "A\nB\tC" before it is split at newlines and tabs.
    t.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return SplitOnAny(t, u"\n\t");
}
} // namespace

// ---- RangeControl ----

RangeControl::RangeControl(QAbstractSlider* s) : Control(s), mSlider(s)
{
    mSlider->setRange(0, 100);
    // The signal comes for changes from code as well as from the user, and also when a new bound
    // forces the value: at value 80, SetMaximum(50) moves it to 50 and runs OnValueChanged.
    QObject::connect(mSlider, &QAbstractSlider::valueChanged, this, [this](int) {
        RunGuarded(OnValueChanged);
    });
}

int RangeControl::Minimum() const { return mSlider->minimum(); }
int RangeControl::Maximum() const { return mSlider->maximum(); }
int RangeControl::Value() const { return mSlider->value(); }
// Qt keeps the bounds ordered by moving the other one: with 0 to 100, SetMinimum(150) gives 150 to
// 150.
void RangeControl::SetMinimum(int v) { mSlider->setMinimum(v); }
void RangeControl::SetMaximum(int v) { mSlider->setMaximum(v); }
// Qt clamps to the current range, so the bounds must be set first: with 0 to 100, a value of 150
// is stored as 100 and a later maximum of 200 does not bring it back.
void RangeControl::SetValue(int v) { mSlider->setValue(v); }
int RangeControl::LineStep() const { return mSlider->singleStep(); }
int RangeControl::PageStep() const { return mSlider->pageStep(); }
void RangeControl::SetLineStep(int v) { mSlider->setSingleStep(v); }
void RangeControl::SetPageStep(int v) { mSlider->setPageStep(v); }
bool RangeControl::LiveScroll() const { return mSlider->hasTracking(); }
// With tracking off, Value stays put during a drag and OnValueChanged waits until the handle is
// released.
void RangeControl::SetLiveScroll(bool v) { mSlider->setTracking(v); }

void RangeControl::SetBounds(int left, int top, int width, int height, bool moveChildren)
{
    // The orientation is chosen anew on each call, and a square counts as horizontal.
    Control::SetBounds(left, top, width, height, moveChildren);
    // The framework turns a bar upright when it is taller than wide.
    mSlider->setOrientation(height > width ? Qt::Vertical : Qt::Horizontal);
}

bool RangeControl::SetClassProperty(const QString& n, const QVariant& v)
{
    if (is(n, "Minimum")) SetMinimum(v.toInt());
    else if (is(n, "Maximum")) SetMaximum(v.toInt());
    else if (is(n, "Value")) SetValue(v.toInt());
    else if (is(n, "LineStep")) SetLineStep(v.toInt());
    else if (is(n, "PageStep")) SetPageStep(v.toInt());
    else if (is(n, "LiveScroll")) SetLiveScroll(v.toBool());
    else if (is(n, "AcceptFocus")) {
        SetTakesFocus(v.toBool());
        // GetClassProperty has no branch for this name, so reading it is left to Control; the
        // value is handed over here as it was given.
        KeepAsGiven(n, v);
    }
    else return Control::SetClassProperty(n, v);
    return true;
}

bool RangeControl::GetClassProperty(const QString& n, QVariant& o) const
{
    if (is(n, "Minimum")) o = Minimum();
    else if (is(n, "Maximum")) o = Maximum();
    else if (is(n, "Value")) o = Value();
    else if (is(n, "LineStep")) o = LineStep();
    else if (is(n, "PageStep")) o = PageStep();
    else if (is(n, "LiveScroll")) o = LiveScroll();
    else return Control::GetClassProperty(n, o);
    return true;
}

Slider::Slider() : RangeControl(new QSlider(Qt::Horizontal))
{
    SetTakesFocus(true);
}

bool Slider::SetClassProperty(const QString& n, const QVariant& v)
{
    if (is(n, "TickStyle")) {
        const int t = v.toInt();
        // The cast relies on the constructor having passed a QSlider. Numbers other than 0, 1 and
        // 2 give ticks on both sides; on an upright slider Qt takes below as right and above as
        // left.
        static_cast<QSlider*>(mSlider)->setTickPosition(
            t == 0 ? QSlider::NoTicks : t == 1 ? QSlider::TicksBelow : t == 2 ? QSlider::TicksAbove : QSlider::TicksBothSides);
        KeepAsGiven(n, v);
        return true;
    }
    return RangeControl::SetClassProperty(n, v);
}

ScrollBar::ScrollBar() : RangeControl(new QScrollBar(Qt::Horizontal))
{
    SetTakesFocus(true);
}

// ---- ProgressBar ----

ProgressBar::ProgressBar() : Control(new QProgressBar), mBar(static_cast<QProgressBar*>(Widget()))
{
    mBar->setTextVisible(false);
    SetTakesFocus(false);
    Sync();
}

void ProgressBar::SetMaximum(int v)
{
    // A negative maximum becomes 0, which Qt shows as a busy bar without a definite value.
    mMax = std::max(0, v);
    Sync();
}

void ProgressBar::SetValue(int v)
{
    // The value is kept unclamped and only its display is limited: 150 with a maximum of 100 draws
    // a full bar but still reads 150, and raising the maximum to 200 then shows it in place.
    mValue = v;
    Sync();
}

void ProgressBar::Sync()
{
    mBar->setRange(0, mMax);
    // With a maximum of 0 the bar must keep its 0 to 0 range as a busy indicator, so no value is
    // passed on.
    if (mMax > 0)
        mBar->setValue(std::clamp(mValue, 0, mMax));
}

bool ProgressBar::SetClassProperty(const QString& n, const QVariant& v)
{
    if (is(n, "Maximum")) SetMaximum(v.toInt());
    else if (is(n, "Value")) SetValue(v.toInt());
    else return Control::SetClassProperty(n, v);
    return true;
}

bool ProgressBar::GetClassProperty(const QString& n, QVariant& o) const
{
    if (is(n, "Maximum")) o = mMax;
    else if (is(n, "Value")) o = mValue;
    else return Control::GetClassProperty(n, o);
    return true;
}

// ---- ProgressWheel ----

namespace {
// Draws twelve spokes and moves the darkest one on by one spoke per timer tick, so a full turn
// takes 12 * 80 = 960 ms. The timer runs between the show and hide events, and a hidden wheel
// keeps its last phase.
class WheelWidget : public QWidget {
public:
    WheelWidget()
    {
        mTimer.setInterval(80);
        QObject::connect(&mTimer, &QTimer::timeout, this, [this] {
            mPhase = (mPhase + 1) % 12;
            update();
        });
        setFocusPolicy(Qt::NoFocus);
    }
    QTimer mTimer;
    int mPhase = 0;
protected:
    void showEvent(QShowEvent*) override { mTimer.start(); }
    void hideEvent(QHideEvent*) override { mTimer.stop(); }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const double cx = width() / 2.0, cy = height() / 2.0;
        const double r = std::min(width(), height()) / 2.0;
        for (int i = 0; i < 12; ++i) {
            // Spoke 0 points straight up and the rest follow clockwise in steps of 30 degrees,
            // because y grows downwards and the cosine is subtracted.
            const double a = (i * 30.0) * M_PI / 180.0;
            // Adding 12 keeps the remainder from going negative. At phase 3, spoke 3 gets the
            // darkest shade, 60, and spoke 2 gets (2 - 3 + 12) % 12 = 11, so 60 + 165 = 225, the
            // lightest.
            const int shade = 60 + ((i - mPhase + 12) % 12) * 15;
            p.setPen(QPen(QColor(shade, shade, shade), std::max(1.0, r / 6), Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(cx + std::sin(a) * r * 0.45, cy - std::cos(a) * r * 0.45),
                       QPointF(cx + std::sin(a) * r * 0.9, cy - std::cos(a) * r * 0.9));
        }
    }
};
} // namespace

ProgressWheel::ProgressWheel() : Control(new WheelWidget) {}
// Reports the timer's state, so a wheel that is not shown does not count as spinning.
bool ProgressWheel::IsSpinning() const { return static_cast<WheelWidget*>(Widget())->mTimer.isActive(); }
int ProgressWheel::Phase() const { return static_cast<WheelWidget*>(Widget())->mPhase; }

// ---- PopupMenu ----

PopupMenu::PopupMenu() : Control(new QComboBox), mCombo(static_cast<QComboBox*>(Widget()))
{
    SetTakesFocus(true);
    mCombo->setMaxVisibleItems(30);
    QObject::connect(mCombo, &QComboBox::currentIndexChanged, this, [this](int) {
        if (!mMuted)
            SyncIndex(true);
    });
}

void PopupMenu::SyncIndex(bool raise)
{
    const int i = mCombo->currentIndex();
    // An index that is already recorded raises nothing. The new one is stored before OnChange
    // runs, so the handler reads the new choice.
    if (i == mListIndex)
        return;
    mListIndex = i;
    if (raise)
        RunGuarded(OnChange);
}

void PopupMenu::AddRow(const QString& text) { InsertRow(ListCount(), text); }

void PopupMenu::AddRows(const QStringList& rows)
{
    for (const QString& r : rows)
        AddRow(r);
}

void PopupMenu::InsertRow(int index, const QString& text)
{
    mMuted = true;
    // An index out of range is clamped here, not refused as in the other row methods: with 3 rows,
    // index 99 appends at 3.
    const int at = std::clamp(index, 0, ListCount());
    if (text == QLatin1String("-")) {
        // A "-" row is drawn as a separator line and cannot be chosen; it keeps its place and
        // its text, so row numbers and row texts stay as they were added.
        mCombo->insertSeparator(at);
        mCombo->setItemText(at, text);
    } else {
        mCombo->insertItem(at, text);
    }
    // Qt chooses the first row of an empty list; the framework chooses none.
    if (mListIndex < 0)
        mCombo->setCurrentIndex(-1);
    mMuted = false;
    // Qt moves the current index along with its row, so the copy is read again: with row 2 chosen,
    // an insert at 0 makes it 3. The same row is still chosen, so OnChange does not run.
    mListIndex = mCombo->currentIndex();
}

void PopupMenu::RemoveRow(int index)
{
    if (index < 0 || index >= ListCount())
        throw OutOfBoundsException(QStringLiteral("Row %1 does not exist").arg(index));
    mMuted = true;
    // This must be noted before the removal, after which Qt may have chosen a neighbouring row.
    // Removing the chosen row leaves none chosen; removing row 1 while row 4 is chosen leaves 3.
    const bool wasChosen = index == mListIndex;
    mCombo->removeItem(index);
    if (wasChosen)
        mCombo->setCurrentIndex(-1);
    mMuted = false;
    mListIndex = mCombo->currentIndex();
}

void PopupMenu::DeleteAllRows()
{
    mMuted = true;
    mCombo->clear();
    mMuted = false;
    // The choice is dropped without running OnChange.
    mListIndex = -1;
}

int PopupMenu::ListCount() const { return mCombo->count(); }

QString PopupMenu::List(int index) const
{
    if (index < 0 || index >= ListCount())
        throw OutOfBoundsException(QStringLiteral("Row %1 does not exist").arg(index));
    return mCombo->itemText(index);
}

void PopupMenu::SetList(int index, const QString& text)
{
    if (index < 0 || index >= ListCount())
        throw OutOfBoundsException(QStringLiteral("Row %1 does not exist").arg(index));
    // Only the text changes: setting "-" here does not turn a row into a separator as InsertRow
    // does.
    mCombo->setItemText(index, text);
}

QVariant PopupMenu::RowTag(int index) const
{
    if (index < 0 || index >= ListCount())
        throw OutOfBoundsException(QStringLiteral("Row %1 does not exist").arg(index));
    return mCombo->itemData(index);
}

void PopupMenu::SetRowTag(int index, const QVariant& tag)
{
    if (index < 0 || index >= ListCount())
        throw OutOfBoundsException(QStringLiteral("Row %1 does not exist").arg(index));
    // The tag is stored in the combo's item, so it moves with its row when others are inserted or
    // removed above it.
    mCombo->setItemData(index, tag);
}

void PopupMenu::SetListIndex(int index)
{
    // -1 is accepted and means no row. Choosing the row that is already current gives no signal,
    // so OnChange does not run.
    if (index < -1 || index >= ListCount())
        throw OutOfBoundsException(QStringLiteral("Row %1 does not exist").arg(index));
    mCombo->setCurrentIndex(index);   // Change follows through the signal
}

QString PopupMenu::Text() const { return mListIndex >= 0 ? mCombo->itemText(mListIndex) : QString(); }

void PopupMenu::SetInitialValue(const QString& rows)
{
    // The old rows go first, and since InsertRow keeps an empty choice empty, no row is chosen
    // afterwards. "A\n-\nB" puts B at row 2, because the separator counts.
    DeleteAllRows();
    AddRows(splitRows(rows));
}

bool PopupMenu::SetClassProperty(const QString& n, const QVariant& v)
{
    if (is(n, "InitialValue")) SetInitialValue(v.toString());
    else if (is(n, "ListIndex") || is(n, "SelectedRowIndex")) SetListIndex(v.toInt());
    else return Control::SetClassProperty(n, v);
    return true;
}

bool PopupMenu::GetClassProperty(const QString& n, QVariant& o) const
{
    if (is(n, "ListIndex") || is(n, "SelectedRowIndex")) o = mListIndex;
    else if (is(n, "ListCount")) o = ListCount();
    else if (is(n, "Text")) o = Text();
    else return Control::GetClassProperty(n, o);
    return true;
}

// ---- ComboBox ----

ComboBox::ComboBox()
{
    // The line edit exists only once the combo is editable, so this must come before the completer
    // is removed and the line edit is watched. NoInsert keeps Return from adding the typed text as
    // a row.
    mCombo->setEditable(true);
    mCombo->setInsertPolicy(QComboBox::NoInsert);
    mCombo->setCompleter(nullptr);
    WatchWidget(mCombo->lineEdit());
    QObject::connect(mCombo, &QComboBox::editTextChanged, this, [this](const QString& t) {
        // Stored before the handlers run, so a repeated signal with the same text raises nothing.
        if (t == mLastText)
            return;
        mLastText = t;
        RunGuarded(OnTextChange);
        // When adding or removing rows alters the text, mMuted is set and only OnTextChange runs.
        if (!mMuted)
            RunGuarded(OnChange);
    });
}

QString ComboBox::Text() const { return mCombo->currentText(); }

void ComboBox::SetText(const QString& t)
{
    // Assigning the text already shown runs no handler. Another text goes into the line edit
    // alone, so ListIndex keeps its row even if that row's text differs.
    if (t == mCombo->currentText())
        return;
    mCombo->setEditText(t);
}

bool ComboBox::SetClassProperty(const QString& n, const QVariant& v)
{
    if (is(n, "Text")) SetText(v.toString());
    else if (is(n, "AutoComplete")) return false;
    else return PopupMenu::SetClassProperty(n, v);
    return true;
}

bool ComboBox::GetClassProperty(const QString& n, QVariant& o) const
{
    // Answered before PopupMenu sees the name, since that class would give the chosen row's text
    // and not what was typed.
    if (is(n, "Text")) o = Text();
    else return PopupMenu::GetClassProperty(n, o);
    return true;
}

} // namespace fw
