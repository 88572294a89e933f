// The helpers every window uses: the frequency summary, page switching, the graph's time and
// tick series, the Oster curve, musical-note pitches, and the locked and selected grid rows.
#include "globals/Globals.h"

#include "model/SessionWindowView.h"
#include "model/Session.h"
#include "framework_base/Text.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Globals {

namespace {

const QString kGrid = QStringLiteral("lstParams");

// True only for an index inside the session whose slot also holds a segment, so a caller may
// dereference segs[index] straight after it.
bool InRange(const Session& s, int index)
{
    return index >= 0 && index < int(s.segs.size()) && s.segs[size_t(index)];
}

} // namespace

// ---- frequency summary ----

QString FreqBandName(double hz)
{
    if (hz >= 0 && hz <= 3)
        return QStringLiteral("Delta");
    if (hz >= 3.01 && hz <= 7)
        return QStringLiteral("Theta");
    if (hz >= 7.01 && hz <= 13)
        return QStringLiteral("Alpha");
    if (hz >= 13.01 && hz <= 25)
        return QStringLiteral("Beta");
    return QStringLiteral("Gamma");
}

void CalcFreqInfo()
{
    if (!sess || sess->segs.empty() || !sess->segs.front())
        return;   // nothing to summarise: the labels keep what they show
    // Low and high start from the first segment, which is why the guard above insists that it
    // exists; later empty slots are merely skipped.
    double lo = sess->segs.front()->Frequency();
    double hi = lo;
    double sum = 0;
    int counted = 0;
    for (const auto& seg : sess->segs) {
        if (!seg)
            continue;
        const double f = seg->Frequency();
        hi = std::max(hi, f);
        lo = std::min(lo, f);
        sum += f;
        ++counted;
    }
    // Divides by the segments actually counted, so empty slots don't pull the average down.
    // Frequencies 10 and 4 sum to 14 and average 7, captioned as Theta.
    const double avg = (sess->numSegs() < 2 || counted == 0) ? sum : sum / counted;
    if (!wnd)
        return;
    auto caption = [](double v) {
        return fw::Format(v, QStringLiteral("##.00")) + QStringLiteral(" - ") + FreqBandName(v);
    };
    wnd->SetText(QStringLiteral("lblAvgFreq"), caption(avg));
    wnd->SetText(QStringLiteral("lblHiFreq"), caption(hi));
    wnd->SetText(QStringLiteral("lblLoFreq"), caption(lo));
}

// ---- page switching ----

void SetActiveTabValue(int page)
{
    // The page number is the position in kTabs, 0 for bvlHome to 5 for bvlAudio; any other number
    // changes nothing.
    if (page < 0 || page > 5 || !wnd)
        return;
    static const char* const kTabs[] = { "bvlHome", "bvlWizard", "bvlEditor",
                                         "bvlGrid", "bvlGraph", "bvlAudio" };
    // Writes all six buttons, not just the chosen one, so the previously active tab is switched
    // off in the same pass.
    for (int i = 0; i < 6; ++i)
        wnd->SetControlProperty(QString::fromLatin1(kTabs[i]), -1, QStringLiteral("Value"),
                                i == page);
    // The button's caption serves as the mode flag: "Done" means graph editing is on. Going to a
    // page other than the graph (4) ends it, so changing that caption text would break this test.
    if (page != 4
        && wnd->ControlProperty(QStringLiteral("bvlEditGraph"), -1, QStringLiteral("Caption"))
                   .toString() == QStringLiteral("Done"))
        wnd->ExitGraphEdit();
}

void ApplyGraphEdit()
{
    if (wnd)
        wnd->ApplyGraphEdit();
}

// ---- graph time helpers ----

QList<double> CalcGraphTime(int last)
{
    // Entry i is the running total up to the end of segment i: lengths 5, 10 and 20 give 5, 15,
    // 35. An empty slot adds 0 but still gets an entry, which keeps the list aligned with the
    // segment indexes.
    QList<double> out;
    if (!sess || sess->segs.empty())
        return out;
    // A last index beyond the session stops at its last segment.
    const int end = std::min(last, int(sess->segs.size()) - 1);
    double sum = 0;
    // A negative last still yields the first segment's entry; index 0 exists because an empty
    // session has already returned.
    for (int i = 0; i <= std::max(end, 0); ++i) {
        const auto& seg = sess->segs[size_t(i)];
        sum = (i == 0 ? 0 : sum) + (seg ? seg->SegmentTime() : 0);
        out.append(sum);
    }
    return out;
}

QList<double> MakeRange(double start, double end, double step)
{
    QList<double> out;
    if (!std::isfinite(start) || !std::isfinite(end) || !std::isfinite(step))
        return out;
    if (step == 0) {
        out << start << end;
        return out;
    }
    // The number of steps from start to end. It is negative when step points away from end, and
    // the list then stays empty. From 0 to 1 by 0.3 it is 3.33, cut to 3, giving the four values
    // 0, 0.3, 0.6 and 0.9.
    const double q = (end - start) / step;
    if (!std::isfinite(q))
        return out;
    // A quotient a hair below a whole number (0.7 / 0.1 = 6.999999999999999) still reaches it.
    const double nearest = std::round(q);
    const bool onStep = std::fabs(q - nearest) <= 1e-9 * std::max(1.0, std::fabs(q));
    const double n = onStep ? nearest : std::floor(q);
    if (n < 0)
        return out;
    // Tested while n is still a double, because a huge quotient would not fit the int it is
    // converted to below.
    if (n + 1 > kMaxRangeValues)
        return out;
    const int count = int(n);
    // Each value is computed from start rather than from its predecessor, so rounding errors don't
    // add up along the list.
    for (int i = 0; i <= count; ++i)
        out.append(start + step * i);
    if (onStep)
        out.last() = end;   // the end itself, not start + step * n with its float error
    return out;
}

// ---- tone helpers ----

double OsterCurve(double freq, int branch)
{
    // Beat frequency of each pitch 10, 20, ... 460 Hz.
    static constexpr std::array<double, 46> F = {
        0.235, 0.444, 0.615, 0.768, 0.964, 1.21, 1.451, 1.659, 1.856, 2.054,
        2.265, 2.581, 2.903, 3.266, 3.669, 4.073, 4.596, 5.104, 5.835, 6.821,
        7.66, 8.599, 9.551, 10.604, 12.037, 13.935, 15.396, 17.023, 18.571, 19.453,
        20.815, 21.767, 22.41, 23.248, 23.843, 24.459, 24.813, 25.14, 25.604, 25.771,
        26.026, 26.103, 26.185, 26.232, 26.249, 26.25 };
    // Only the rising branch exists; every caller asks for it.
    if (branch != 1 || !std::isfinite(freq))
        return 0;
    // Stays 0 for a frequency outside the table, below 0.235 or above 26.25.
    double r = 0;
    for (size_t k = 0; k + 1 < F.size(); ++k) {
        // Interpolates linearly between the two neighbouring entries; entry k belongs to pitch 10
        // * (k + 1). For 0.5 the pair is 0.444 and 0.615, so the result is 20 + 0.056 * (10 /
        // 0.171) = 23.27, which the final ceil to hundredths lifts to 23.28.
        if (freq >= F[k] && freq <= F[k + 1]) {
            const double p = 10.0 * double(k + 1);
            const double d = freq - F[k];
            const double slope = 10.0 / (F[k + 1] - F[k]);
            r = p + d * slope;
            break;
        }
    }
    return std::ceil(r * 100.0) / 100.0;
}

QString SetToMusicalNote(int note, int octave)
{
    static constexpr std::array<double, 12> kQuarter = {
        13.75, 14.57, 15.435, 16.35, 17.32, 18.35, 19.45, 20.6, 21.83, 23.12, 24.5, 25.96 };
    // A note outside 0 to 11 gives an empty text instead of reading past the table.
    if (note < 0 || note >= int(kQuarter.size()))
        return QString();
    double pitch = kQuarter[size_t(note)] * 4.0;
    if (octave != 0)
        pitch *= double(octave);
    return fw::Str(pitch);
}

// ---- locked rows and row selection ----

double TimeCalcLockedRows()
{
    if (lstParamsChkd.isEmpty() || !sess)
        return 0;
    double sum = 0;
    // The locked list holds row numbers, not segments, so a number that no longer matches a
    // segment is skipped.
    for (int row : lstParamsChkd)
        if (InRange(*sess, row))
            sum += sess->segs[size_t(row)]->SegmentTime();
    return sum;
}

void UnlockAllRows()
{
    if (wnd) {
        const int rows = wnd->GridRowCount();
        for (int r = 0; r < rows; ++r)
            wnd->SetGridCellCheck(r, 0, false);
    }
    // Runs without a window too, since this list, not the check boxes, decides which rows count as
    // locked in the functions here.
    lstParamsChkd.clear();
}

namespace {
// Hands each segment whose row is not locked to the setter by reference, so the session itself is
// altered. The change is reported once after the loop, even when no segment was touched.
template <typename Setter>
void ZeroUnlocked(Setter set)
{
    if (sess) {
        for (size_t i = 0; i < sess->segs.size(); ++i)
            if (sess->segs[i] && !lstParamsChkd.contains(int(i)))
                set(*sess->segs[i]);
    }
    handleChanged();
}
} // namespace

void BrightnessZero()
{
    ZeroUnlocked([](Segment& s) { s.SetBrightness(0); });
}

void VolumeZero()
{
    ZeroUnlocked([](Segment& s) { s.SetVolume(0); });
}

// The grid is reached through its row operations; any other list box of the main window
// through its "ListCount" property and its rows' "Selected" property (the row as the index).
namespace {
int ListCount(const QString& listbox)
{
    if (!wnd)
        return 0;
    if (listbox == kGrid)
        return wnd->GridRowCount();
    return wnd->ControlProperty(listbox, -1, QStringLiteral("ListCount")).toInt();
}

// Uses wnd without testing it, as SetRowSelected does; callers must have ruled out a null window
// first.
bool RowSelected(const QString& listbox, int row)
{
    if (listbox == kGrid)
        return wnd->GridRowSelected(row);
    return wnd->ControlProperty(listbox, row, QStringLiteral("Selected")).toBool();
}

void SetRowSelected(const QString& listbox, int row, bool on)
{
    if (listbox == kGrid)
        wnd->SetGridRowSelected(row, on);
    else
        wnd->SetControlProperty(listbox, row, QStringLiteral("Selected"), on);
}
} // namespace

void ListBoxSelectNone(const QString& listbox)
{
    if (!wnd)
        return;
    if (listbox == kGrid) {
        wnd->GridSelectNone();
        return;
    }
    const int rows = ListCount(listbox);
    for (int r = 0; r < rows; ++r)
        SetRowSelected(listbox, r, false);
}

// Selected rows in ascending order, empty without a main window. For the grid these are raw row
// numbers, not yet checked against the session.
QList<int> GetListSelected(const QString& listbox)
{
    QList<int> out;
    if (!wnd)
        return out;
    const int rows = ListCount(listbox);
    for (int r = 0; r < rows; ++r)
        if (RowSelected(listbox, r))
            out.append(r);
    return out;
}

// Drops selected rows that have no segment behind them, so the result can index segs directly.
QList<int> GetLstParamsSelectedInt()
{
    QList<int> out;
    if (!sess || !wnd)
        return out;
    for (int r : GetListSelected(kGrid))
        if (InRange(*sess, r))
            out.append(r);
    return out;
}

QList<std::shared_ptr<Segment>> GetLstParamsSelected()
{
    QList<std::shared_ptr<Segment>> out;
    // Needs no session test of its own: without a session the row list is empty and the loop body
    // never runs. The returned shared pointers keep the segments alive even if the session drops
    // them later.
    for (int r : GetLstParamsSelectedInt())
        out.append(sess->segs[size_t(r)]);
    return out;
}

// ---- grid refresh ----

void RefreshGridView()
{
    // Refilling the grid edits nothing, so the request is made with markChanged off.
    if (wnd && sess)
        sess->RefreshViews({.freqInfo = false, .keepGridView = true, .markChanged = false});
}

} // namespace Globals
