/*
 * Holds the frequency ramp, the start and end frequency dialogs and the scaling dialog, together
 * with the calculations behind them. The segtools functions take the session or segments and the
 * field texts or numbers, change the segments and return a Result. Each OK handler reads its
 * fields and Globals::sess at that moment, calls one of these functions and hands the Result to
 * Finish, so refusals and held counts travel the same way as success. The windows are modeless and
 * are named by variables in Globals, which the open functions and Track both use.
 */
#include "dialogs/FrequencyDialogs.h"

#include "codecs/SegmentValues.h"
#include "globals/Globals.h"
#include "model/Session.h"
#include "model/SessionWindowView.h"
#include "framework_base/Text.h"
#include "framework_ui/TextControls.h"

#include <algorithm>
#include <cmath>

namespace segtools {

namespace {
constexpr double kLow = 0.01;
constexpr double kHigh = SegmentLimits::kMaxFrequency;

// Holds v to 0.01 Hz .. the frequency limit, counting the values that had to be held.
double Held(double v, int& held)
{
    // A value that is not finite becomes 0.01, because clamp cannot put a NaN in range. It is
    // counted too, since a NaN compares unequal to everything.
    const double h = std::isfinite(v) ? std::clamp(v, kLow, kHigh) : kLow;
    if (h != v)
        ++held;
    return h;
}
} // namespace

// The rows must be sorted in ascending order, since only a step of exactly +1 extends a block; a
// gap or a repeated row ends it. Rows 1, 2, 5, 6, 7 give first 5 and count 3: the block 1, 2 is
// too short and is passed over.
Run FirstRun(const QList<int>& rows)
{
    int i = 0;
    while (i < rows.size()) {
        int j = i;
        while (j + 1 < rows.size() && rows[j + 1] == rows[j] + 1)
            ++j;
        if (j - i + 1 >= 3)
            return {rows[i], j - i + 1};
        // The search goes on behind the short block, because no row inside it can start a longer
        // one.
        i = j + 1;
    }
    return {};
}

// The first and last values stay free of the offset, so the ramp meets its end points. With start
// 1, end 5, offset 0.5 and n 5 the step is 1 and the result is 1, 1.5, 2.5, 4.5, 5.
QList<double> RampValues(double start, double end, double offset, int n)
{
    QList<double> out;
    // One segment would make the divisor n - 1 zero, so fewer than two give an empty list.
    if (n < 2)
        return out;
    const double step = (end - start) / (n - 1);
    double signedOffset = offset;
    for (int j = 0; j < n; ++j) {
        const double v = Globals::HundredthsVal(start + step * j);
        if (j == 0 || j == n - 1) {
            out << v;
            continue;
        }
        // The sign turns at odd positions only and before it is used, so positions 1 and 2 go
        // down, 3 and 4 go up, and so on. The offset is added after the cut to hundredths and is
        // not cut itself.
        if (j % 2 == 1)
            signedOffset = -signedOffset;
        out << v + signedOffset;
    }
    return out;
}

// There is no upper limit here; ApplyRamp holds the finished values to the range. The test for
// above 0 also turns a NaN into 0.01.
double RampEndpoint(const QString& text)
{
    const double v = fw::Val(text);
    return v > 0 ? v : kLow;
}

// The limit is written from the constant, so the message follows a change of it. Callers ask for
// the text only when held is not 0.
QString HeldMessage(int held)
{
    const QString top = fw::Str(kHigh);
    return held == 1 ? QStringLiteral("1 frequency was outside 0.01 to %1 Hz and was held to that range.").arg(top)
                     : QStringLiteral("%1 frequencies were outside 0.01 to %2 Hz and were held to that range.")
                           .arg(held)
                           .arg(top);
}

// All checks come before the first SetFrequency, so a refused ramp leaves the session as it was.
// Only the first block of adjacent rows is ramped; other selected rows keep their frequencies.
Result ApplyRamp(Session* session, const QList<int>& selectedRows, const QString& start,
                 const QString& end, const QString& offset)
{
    if (!session)
        return {};
    if (start.isEmpty() || end.isEmpty())
        return {Outcome::Refused, QStringLiteral("You must set both values"), 0};
    const Run run = FirstRun(selectedRows);
    // The block must also lie inside the session, as the loop below indexes segs directly. First
    // row 7 with count 3 needs 10 segments and is refused when there are 9.
    if (run.count < 3 || run.first < 0 || run.first + run.count > int(session->segs.size()))
        return {Outcome::Refused, QStringLiteral("A ramp requires that at least 3 segments are selected."), 0};
    const QList<double> values = RampValues(RampEndpoint(start), RampEndpoint(end), fw::Val(offset), run.count);
    int held = 0;
    // Holding comes after the offset, so an inner value pushed below 0.01 or above the limit by
    // the zigzag is caught and counted.
    for (int j = 0; j < run.count; ++j)
        session->segs[size_t(run.first + j)]->SetFrequency(Held(values[j], held));
    session->CalcTotalTime(false);
    return {Outcome::Applied, held ? HeldMessage(held) : QString(), run.count};
}

// Unlike the ramp, this accepts 0 Hz, and a number outside the range is brought to its edge
// without a message: -3 becomes 0.
Result ApplySessionEdgeFrequency(Session* session, bool last, const QString& text)
{
    if (text.isEmpty() || !session || session->segs.empty())
        return {Outcome::Refused, QStringLiteral("You must set a frequency value"), 0};
    const double v = std::clamp(fw::Val(text), 0.0, kHigh);
    (last ? session->segs.back() : session->segs.front())->SetFrequency(std::isfinite(v) ? v : 0);
    return {Outcome::Applied, QString(), 1};
}

// Values above the mean are multiplied by high / highest, the others by low / lowest. For 2, 4 and
// 12 Hz with low 1 and high 24 the mean is 6 and the factors are 0.5 and 2, which gives 1, 2 and
// 24.
Result ScaleFrequencies(const QList<SegmentPtr>& set, double low, double high)
{
    if (set.isEmpty())
        return {Outcome::Refused, QStringLiteral("There are no segments to scale: select the rows first."), 0};
    double lowest = set.first()->Frequency();
    double highest = lowest;
    double sum = 0;
    for (const SegmentPtr& s : set) {
        const double f = s->Frequency();
        sum += f;
        highest = std::max(highest, f);
        lowest = std::min(lowest, f);
    }
    // This guards both divisions below: highest is never under lowest, so a positive lowest makes
    // both divisors positive. It must stay ahead of the loop that writes.
    if (!(lowest > 0))
        return {Outcome::Refused,
                QStringLiteral("The lowest frequency is 0 Hz, so it cannot be scaled to the low frequency."), 0};
    const double mean = sum / set.size();
    const double lowFactor = low / lowest;
    const double highFactor = high / highest;
    int held = 0;
    for (const SegmentPtr& s : set) {
        const double f = s->Frequency();
        // A value equal to the mean takes the low factor, so a set of 5, 5 and 5 Hz moves to the
        // low frequency as a whole.
        s->SetFrequency(Held(Globals::HundredthsVal(f * (f > mean ? highFactor : lowFactor)), held));
    }
    return {Outcome::Applied, held ? HeldMessage(held) : QString(), int(set.size())};
}

} // namespace segtools

namespace {

// A frequency field that holds its text at the frequency limit and always shows two decimals, without the
// frequency kind's replacement of a text that is not a number.
fw::TextField* HighCapped(fw::TextField* f)
{
    // Should setting the text raise this handler again, the second pass finds the value at the
    // limit, not above it, and goes no further.
    f->OnTextChange = [f] {
        // The insertion point stays after the limit, so further digits leave it standing.
        if (fw::Val(f->Text()) > SegmentLimits::kMaxFrequency)
            f->SetText(fw::Str(SegmentLimits::kMaxFrequency));
        f->SetFormat(QStringLiteral("0.00"));
    };
    return f;
}

// A field whose number is not above 0 reads 0.01.
void RaiseToFloor(fw::TextField* f)
{
    // Only values not above 0 are raised; 0.005 stays in the field as typed.
    if (!(fw::Val(f->Text()) > 0))
        f->SetText(QStringLiteral("0.01"));
}

fw::Label* Plain(fw::Label* l, int align)
{
    l->SetTextAlign(align);
    l->SetBold(false);
    return l;
}

} // namespace

// ---- the frequency ramp ----

FrequencyRamp::FrequencyRamp()
    : SegmentToolDialog(QStringLiteral("Ramp Frequency Across Selected"), 325, 146, 350, true)
{
    DeleteOnClose = true;
    AddLabel("Label1", QStringLiteral("Choose the Frequencies for the Ramp"), 37, 14, 256, 20)->SetTextAlign(0);
    Plain(AddLabel("lblStartFreqDialog", QStringLiteral("Start Frequency"), 20, 46, 104, 20), 1);
    Plain(AddLabel("lblEndFreqDialog", QStringLiteral("End Frequency"), 136, 45, 98, 20), 1);
    Plain(AddLabel("lblEndFreqDialog1", QStringLiteral("Offset"), 246, 46, 59, 20), 1);
    mStart = AddNumericField("txtStartFreqDialog", segtools::FieldKind::Frequency, 34, 69, 80, 22);
    mEnd = AddNumericField("txtEndFreqDialog", segtools::FieldKind::Frequency, 143, 68, 80, 22);
    mOffset = Add<fw::TextField>(fw::PlaceRecord("txtOffsetFreqDialog", 252, 68, 51, 22));
    // The handler's answer is the reverse of KeyPasses: a key that passes gives false.
    mOffset->OnKeyDown = [](const QString& key) { return !segtools::KeyPasses(key); };
    mCancel = AddButton("PushButton1", QStringLiteral("Cancel"), 39, 103, 113, 20);
    mOK = AddButton("btnFreqDialog", QStringLiteral("OK"), 179, 103, 113, 21);
    // The step is opened here and not in the action, so a direct call of btnFreqDialog_Action runs
    // outside AsOneStep.
    mOK->OnAction = [this] { segtools::AsOneStep([this] { btnFreqDialog_Action(); }); };
    mCancel->OnAction = [this] { Close(); };
    SetKeyboardOrder({mStart, mEnd, mOK, mCancel, mOffset});
    // OpenOrShow decides by this variable alone, and the window is deleted on closing, so the
    // variable must not go on naming a closed window.
    segtools::Track(Globals::wFreqRamp, setWindowVariable, clearWindowVariable);
}

void FrequencyRamp::btnFreqDialog_Action()
{
    // Empty fields are left alone, so ApplyRamp can still refuse them instead of receiving a
    // filled-in 0.01.
    if (Globals::sess && !mStart->Text().isEmpty() && !mEnd->Text().isEmpty()) {
        RaiseToFloor(mStart);
        RaiseToFloor(mEnd);
    }
    // The selection is read now: the user may have changed it while the window was open.
    const QList<int> rows = Globals::wnd ? Globals::GetListSelected(QStringLiteral("lstParams")) : QList<int>();
    Finish(segtools::ApplyRamp(Globals::sess.get(), rows, mStart->Text(), mEnd->Text(), mOffset->Text()), true);
}

FrequencyRamp* FrequencyRamp::OpenOrShow()
{
    if (!Globals::wFreqRamp)
        Globals::wFreqRamp = new FrequencyRamp();
    segtools::ShowModeless(*Globals::wFreqRamp);
    return Globals::wFreqRamp;
}

// ---- the session's start and end frequency ----

SessionEdgeFrequencyDialog::SessionEdgeFrequencyDialog(const QString& title, bool last)
    : SegmentToolDialog(title, 227, 111, 400, false), mLast(last)
{
    DeleteOnClose = true;
    const FrequencyForm form = AddFrequencyForm(false);
    mField = form.field;
    mOK = form.ok;
    mCancel = form.cancel;
    mOK->OnAction = [this] { segtools::AsOneStep([this] { btnFreqOK_Action(); }); };
    mCancel->OnAction = [this] { Close(); };
}

// A refusal also goes to Finish, but leaves the shown page unchanged.
void SessionEdgeFrequencyDialog::btnFreqOK_Action()
{
    const segtools::Result r = segtools::ApplySessionEdgeFrequency(Globals::sess.get(), mLast, mField->Text());
    // The change is shown on the Grid page, whatever page was shown.
    if (r.outcome == segtools::Outcome::Applied && Globals::wnd)
        Globals::wnd->SwitchToGridView();
    Finish(r, true);
}

RampSessionStartDialog::RampSessionStartDialog()
    : SessionEdgeFrequencyDialog(QStringLiteral("Set Ramp Start"), false)
{
    segtools::Track(Globals::wRampSessionStart, setWindowVariable, clearWindowVariable);
}

RampSessionStartDialog* RampSessionStartDialog::OpenOrShow()
{
    if (!Globals::wRampSessionStart)
        Globals::wRampSessionStart = new RampSessionStartDialog();
    segtools::ShowModeless(*Globals::wRampSessionStart);
    return Globals::wRampSessionStart;
}

RampSessionEndDialog::RampSessionEndDialog()
    : SessionEdgeFrequencyDialog(QStringLiteral("Set Ramp End"), true)
{
    segtools::Track(Globals::wRampSessionEnd, setWindowVariable, clearWindowVariable);
}

RampSessionEndDialog* RampSessionEndDialog::OpenOrShow()
{
    if (!Globals::wRampSessionEnd)
        Globals::wRampSessionEnd = new RampSessionEndDialog();
    segtools::ShowModeless(*Globals::wRampSessionEnd);
    return Globals::wRampSessionEnd;
}

// ---- Scale Session Frequencies ----

ScaleSessionFreqVals::ScaleSessionFreqVals()
    : SegmentToolDialog(QStringLiteral("Scale Session Frequencies"), 325, 146, 350, true)
{
    DeleteOnClose = true;
    AddLabel("Label1", QStringLiteral("Choose Low and High Frequencies"), 37, 14, 256, 20)->SetTextAlign(1);
    Plain(AddLabel("lblLoFreqDialog", QStringLiteral("Low Frequency"), 55, 47, 104, 20), 1);
    Plain(AddLabel("lblHiFreqDialog", QStringLiteral("High Frequency"), 171, 46, 98, 20), 1);
    // Both fields are made by the same lambda, so they share the key filter and the upper limit.
    auto field = [this](const char* name, int left, int top) {
        auto* f = Add<fw::TextField>(fw::PlaceRecord(name, left, top, 80, 22));
        f->OnKeyDown = [](const QString& key) { return !segtools::KeyPasses(key); };
        return HighCapped(f);
    };
    mLow = field("txtLoFreqDialog", 69, 70);
    mHigh = field("txtHiFreqDialog", 178, 69);
    mCancel = AddButton("PushButton1", QStringLiteral("Cancel"), 39, 103, 113, 20);
    mOK = AddButton("btnFreqDialog", QStringLiteral("OK"), 179, 103, 113, 21);
    mOK->OnAction = [this] { segtools::AsOneStep([this] { btnFreqDialog_Action(); }); };
    mCancel->OnAction = [this] { Close(); };
    SetKeyboardOrder({mLow, mHigh, mOK, mCancel});
    segtools::Track(Globals::wScaleFreqVals, setWindowVariable, clearWindowVariable);
}

// Both fields are raised before they are read, so the scaling factors are built from positive
// numbers. Without a session the untouched default Result goes to Finish.
void ScaleSessionFreqVals::btnFreqDialog_Action()
{
    RaiseToFloor(mHigh);
    RaiseToFloor(mLow);
    segtools::Result r;
    if (Globals::sess) {
        QList<SegmentPtr> set;
        // An empty selection is not replaced by the whole session; ScaleFrequencies refuses the
        // empty set.
        if (isSelection)
            set = Globals::GetLstParamsSelected();
        else
            set = QList<SegmentPtr>(Globals::sess->segs.begin(), Globals::sess->segs.end());
        r = segtools::ScaleFrequencies(set, fw::Val(mLow->Text()), fw::Val(mHigh->Text()));
    }
    if (r.outcome == segtools::Outcome::Applied && Globals::wnd) {
        // The panel and the global tab value are set to the same number so that they agree.
        Globals::wnd->SetControlProperty(QStringLiteral("TabPanel1"), -1, QStringLiteral("Value"), 3);
        Globals::SetActiveTabValue(3);
    }
    Finish(r, true);
}

// Unlike the OpenOrShow functions, this makes a window on every call and the global then names the
// newest. The selection flag is set before the window is shown, so OK cannot run with the wrong
// set.
ScaleSessionFreqVals* ScaleSessionFreqVals::OpenNew(bool selection)
{
    auto* d = new ScaleSessionFreqVals();
    d->isSelection = selection;
    Globals::wScaleFreqVals = d;
    segtools::ShowModeless(*d);
    return d;
}
