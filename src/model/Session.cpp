// The session's list operations, its times and splitting, its display passes and the one refresh
// of the views after a change.
#include "model/Session.h"

#include "codecs/TimeCuts.h"
#include "model/SessionState.h"
#include "model/SessionWindowView.h"
#include "framework_base/Exceptions.h"
#include "framework_base/Text.h"

#include <algorithm>
#include <cmath>

int Session::mcurSegNum = 0;

namespace {

const QString kTooMany =
    QStringLiteral("A session can hold at most %1 segments.").arg(SegmentLimits::kMaxSegments);

// Times of a session are kept exact to the digits they were typed or computed with;
// 15 significant digits drop the binary residue of sums and corrections (33.34, not
// 33.340000000000003).
double cleanTime(double t) { return fw::TruncDecimals(t, 9); }

// Pieces a time splits into at the segment limit (0 for a later zero-length segment that
// the repair removes).
int piecesOf(double t, bool isFirst, bool removeZeros)
{
    if (removeZeros && !isFirst && t == 0)
        return 0;
    if (t <= SegmentLimits::kMaxTime)
        return 1;
    return int(std::ceil(t / SegmentLimits::kMaxTime));
}

QString bandLetter(double f)
{
    if (f >= 0 && f <= 3)
        return QStringLiteral("d");
    if (f >= 3.01 && f <= 7)
        return QStringLiteral("t");
    if (f >= 7.01 && f <= 13)
        return QStringLiteral("a");
    if (f >= 13.01 && f <= 25)
        return QStringLiteral("b");
    return QStringLiteral("g");
}

} // namespace

// ---- construction ----------------------------------------------------------------------

Session::Session(bool withDefaults, View view) : mView(view)
{
    if (!withDefaults)
        return;
    SessionWindowView* w = Wnd();

    SegmentPtr first = MakeSegment(false);
    mcurSeg = first;
    segs.push_back(first);
    SetSessVals();
    mnumSegs = int(segs.size());
    first->SetSegmentTime(0);
    if (w) {
        w->ShowSegmentLength(0);
        w->ShowSegmentTime(0);
        w->EnableSegmentLength(false);
    }

    segs.push_back(MakeSegment(false));
    SetSessVals();
    mnumSegs = int(segs.size());

    SetCurSegNum(1);
    if (w) {
        w->ShowCounters(1, 2);
        SetSliderMaximum(2);
        SetSlider(1);
    }
    NumberSegments();
    CalcTotalTime(false);
    isDefault = true;
}

std::shared_ptr<Session> Session::NewDetached()
{
    return std::make_shared<Session>(true, View::Detached);
}

SegmentPtr Session::MakeSegment(bool noDefaults, const QString& line) const
{
    return std::make_shared<Segment>(noDefaults, line, !IsDetached());
}

SegmentPtr Session::MakeSegment(const SegValues& values) const
{
    return std::make_shared<Segment>(values, !IsDetached());
}

// ---- properties ------------------------------------------------------------------------

int Session::curSegNum() const
{
    return IsDetached() ? mOwnCurSegNum : mcurSegNum;
}

void Session::SetCurSegNum(int n)
{
    if (IsDetached())
        mOwnCurSegNum = n;
    else
        mcurSegNum = n;
    mcurSeg = seg(std::min(n, mnumSegs) - 1);
}

void Session::SetTotalTime(double v)
{
    mTotalTime = fw::TruncWhole(v);
}

const SegmentPtr& Session::seg(int index) const
{
    if (index < 0 || index >= int(segs.size()))
        throw fw::OutOfBoundsException(
            QStringLiteral("Segment index %1 is outside the session of %2 segments.")
                .arg(index)
                .arg(segs.size()));
    return segs[size_t(index)];
}

// ---- view helpers ----------------------------------------------------------------------

SessionWindowView* Session::Wnd() const
{
    return IsDetached() ? nullptr : Globals::wnd;
}

void Session::RefreshViews(ViewRefresh how)
{
    SessionWindowView* w = Wnd();
    if (w && how.freqInfo)
        w->CalcFreqInfo();
    int scroll = 0;
    QList<int> remembered;
    if (w && how.keepGridView) {
        scroll = w->GridScrollRow();
        remembered = w->lstSelected;
    }
    SetSessVals();
    if (w) {
        w->GridAddSessRows();
        w->GridViewFill();
    }
    if (w && how.keepGridView) {
        w->SetGridScrollRow(scroll);
        // Rows that no longer exist (after a deletion or a merge) are skipped.
        const int rows = w->GridRowCount();
        for (int r : remembered)
            if (r >= 0 && r < rows)
                w->SetGridRowSelected(r, true);
    }
    // Graph edit mode's trace follows a changed segment list.
    if (w)
        w->FollowSegments();
    if (how.markChanged && !IsDetached())
        Globals::handleChanged();
}

// The locks stay on their row numbers: after a change of the list they are read back from
// the grid's lock boxes.
void Session::StoreLocks()
{
    if (!IsDetached() && !Globals::lstParamsChkd.isEmpty())
        Globals::StoreCheckedRows();
}

void Session::DisplayPass()
{
    // Links are made to this session's own list, so a pass never picks up another
    // session's segments.
    const int n = int(segs.size());
    for (int i = 0; i < n; ++i) {
        const SegmentPtr& s = segs[size_t(i)];
        s->ClearNextSeg();
        if (i + 1 < n)
            s->LinkNextSeg(segs[size_t(i + 1)]);
    }
    // The Editor shows the current segment and the one after it, never the last one the
    // pass reached.
    ShowCurrentInEditor();
}

void Session::ShowCounters()
{
    if (SessionWindowView* w = Wnd())
        w->ShowCounters(curSegNum(), mnumSegs);
}

void Session::SetSlider(int value)
{
    if (SessionWindowView* w = Wnd())
        w->SetSegmentSlider(value);
}

void Session::SetSliderMaximum(int maximum)
{
    if (SessionWindowView* w = Wnd())
        w->SetSegmentSliderMaximum(maximum);
}

void Session::ShowCurrentInEditor()
{
    SessionWindowView* w = Wnd();
    if (!w || !mcurSeg)
        return;
    w->ShowCurrentNumber(curSegNum());
    mcurSeg->DisplaySeg();
    if (curSegNum() < int(segs.size()))
        mcurSeg->DisplayNextSeg();
}

void Session::MakeCurrent(int n)
{
    // The model keeps its own state right, with or without a window; the slider's change
    // handler then shows the segment. When the slider already stands there it does not fire,
    // so the segment is shown here instead.
    if (n >= 1 && !segs.empty())
        SetCurSegNum(n);
    SessionWindowView* w = Wnd();
    if (!w)
        return;
    const bool same = w->SegmentSliderValue() == n;
    SetSlider(n);
    if (same)
        ShowCurrentInEditor();
}

bool Session::IsGridPageShown() const
{
    SessionWindowView* w = Wnd();
    return w && w->GridPageShown();
}

bool Session::RoomFor(int more) const
{
    if (int(segs.size()) + more <= SegmentLimits::kMaxSegments)
        return true;
    Globals::Refuse(kTooMany);
    return false;
}

// ---- totals and rows -------------------------------------------------------------------

void Session::CalcTotalTime(bool quiet)
{
    double sum = 0;
    for (const SegmentPtr& s : segs)
        sum += s->SegmentTime();
    sum = cleanTime(sum);
    mTotalTime = fw::TruncWhole(sum);
    if (quiet)
        return;
    if (SessionWindowView* w = Wnd()) {
        w->ShowTotalTime(sum);
        // The current segment's place depends on the same lengths.
        if (!segs.empty())
            DisplaySessPosition(CalcSessPosition(curSegNum()));
    }
}

void Session::SetSessVals()
{
    SessVals.clear();
    SessVals.reserve(qsizetype(segs.size()));
    for (const SegmentPtr& s : segs)
        SessVals.append(s->GetValues());
}

SegmentPtr Session::GetNextSeg()
{
    if (curSegNum() == mnumSegs)
        return nullptr;
    return seg(curSegNum());
}

void Session::NumberSegments()
{
    for (size_t i = 0; i < segs.size(); ++i)
        segs[i]->SetSegmentNumber(int(i));
}

// ---- adding, inserting, duplicating, deleting -------------------------------------------

void Session::AddSeg()
{
    if (!RoomFor(1))
        return;
    segs.push_back(MakeSegment(false));
    NumberSegments();
    mnumSegs = int(segs.size());
    DisplayPass();
    SetCurSegNum(mnumSegs);
    SetSliderMaximum(mnumSegs);
    MakeCurrent(mnumSegs);
    ShowCounters();
    CalcTotalTime(false);
    RefreshViews();
}

// Puts a new segment after the current one, keeps the locks on their rows and makes the
// new segment current.
void Session::InsertAfterCurrent(SegmentPtr seg)
{
    const int at = std::clamp(curSegNum(), 0, int(segs.size()));
    segs.insert(segs.begin() + at, std::move(seg));
    StoreLocks();
    NumberSegments();
    mnumSegs = int(segs.size());
    DisplayPass();
    SetSliderMaximum(mnumSegs);
    ShowCounters();
    CalcTotalTime(false);
    RefreshViews();
    // A row the grid does not have (yet) is skipped.
    if (IsGridPageShown() && at < Wnd()->GridRowCount())
        Wnd()->SelectGridRow(at);
    MakeCurrent(at + 1);
}

void Session::InsertSeg()
{
    if (!RoomFor(1))
        return;
    InsertAfterCurrent(MakeSegment(false));
}

void Session::DuplicateSeg(int count, int first)
{
    const int n = int(segs.size());
    if (count > 0 && (first < 1 || first - 1 + count > n)) {
        Globals::Refuse(QStringLiteral("Segment cannot be duplicated."));
        return;
    }
    if (count > 0 && !RoomFor(count))
        return;
    std::vector<SegmentPtr> copies;
    for (int i = 0; i < count; ++i)
        copies.push_back(MakeSegment(true, seg(first - 1 + i)->ValueLine()));
    const int at = first - 1 + count;
    for (auto it = copies.rbegin(); it != copies.rend(); ++it) {
        const SegmentPtr& c = *it;
        // Copies of the starting segment would be silent, dark and timeless in the middle.
        if (first == 1) {
            if (c->SegmentTime() == 0)
                c->SetSegmentTime(30);
            c->SetBrightness(100);
            c->SetVolume(100);
        }
        segs.insert(segs.begin() + at, c);
    }
    CalcTotalTime(false);
    NumberSegments();
    mnumSegs = int(segs.size());
    DisplayPass();
    const int cur = std::max(1, curSegNum() + 1);
    SetSliderMaximum(mnumSegs);
    MakeCurrent(cur);
    ShowCounters();
    RefreshViews({.keepGridView = true});
    if (SessionWindowView* w = Wnd()) {
        w->lstSelected.clear();
        for (int r = first - 1; r <= first - 2 + 2 * count; ++r)
            w->lstSelected.append(r);
        w->SetGridSelected(w->lstSelected);
    }
}

void Session::DeleteSeg(int count, int first)
{
    if (segs.size() < 2) {
        Globals::Refuse(QStringLiteral("There must be at least 1 segment"));
        return;
    }
    if (count >= mnumSegs) {
        Globals::Refuse(QStringLiteral("Session must have 1 segment. Select a fewer number of segments."));
        return;
    }
    const int at = first < 1 ? 0 : first - 1;
    // A run reaching past the end is refused before anything is removed.
    if (count < 0 || at + count > int(segs.size()) || count >= int(segs.size())) {
        Globals::Refuse(QStringLiteral("Segment cannot be deleted"));
        return;
    }
    int cur = curSegNum();
    for (int i = 0; i < count; ++i) {
        segs.erase(segs.begin() + at);
        --mnumSegs;
        if (cur > 1)
            --cur;
    }
    mnumSegs = int(segs.size());
    SetCurSegNum(std::min(cur, mnumSegs));
    StoreLocks();
    NumberSegments();
    DisplayPass();
    segs.front()->SetSegmentTime(0);
    SetSliderMaximum(mnumSegs);
    ShowCounters();
    CalcTotalTime(false);
    RefreshViews();
    if (Wnd() && mcurSeg)
        mcurSeg->DisplaySeg();
    MakeCurrent(curSegNum());
}

void Session::AppendSegs() {}

// ---- reordering, cloning, keeping the locked rows ---------------------------------------

void Session::ReorderSegs(int count, int from, int to)
{
    if (count == mnumSegs) {
        Globals::Refuse(QStringLiteral("Select less than the total number of rows."));
        return;
    }
    const int n = int(segs.size());
    // A run outside the list, or one put back where it was, moves nothing.
    if (count <= 0 || from < 0 || from + count > n || to < 0 || to + count > n
        || (from == 0 && to == 0))
        return;
    SessionWindowView* w = Wnd();
    if (w)
        w->lstSelected.clear();

    const double handover = (from == 0) ? (to == 0 ? 0 : segs[size_t(count)]->SegmentTime()) : 0;
    bool darken = false;
    bool silence = false;
    std::vector<SegmentPtr> moved;
    for (int i = 0; i < count; ++i) {
        SegmentPtr s = segs[size_t(from)];
        moved.push_back(s);
        if (from == 0) {
            // The starting state moves away from the start: the former first segment lights
            // up and sounds, the new first one takes over its darkness or silence.
            if (s->Brightness() == 0) {
                moved.front()->SetBrightness(100);
                darken = true;
            }
            if (s->Volume() == 0) {
                moved.front()->SetVolume(100);
                silence = true;
            }
            moved.front()->SetSegmentTime(handover);
        }
        segs.erase(segs.begin() + from);
    }
    for (auto it = moved.rbegin(); it != moved.rend(); ++it)
        segs.insert(segs.begin() + to, *it);

    if (to != 0) {
        segs.front()->SetSegmentTime(0);
    } else {
        segs[size_t(count)]->SetSegmentTime(segs.front()->SegmentTime());
        segs.front()->SetSegmentTime(0);
    }
    if (darken)
        segs.front()->SetBrightness(0);
    if (silence)
        segs.front()->SetVolume(0);

    NumberSegments();
    CalcTotalTime(false);
    DisplayPass();
    StoreLocks();
    MakeCurrent(to + 1);
    if (w) {
        for (int r = to; r < to + count; ++r)
            w->lstSelected.append(r);
    }
}

void Session::CloneSeg(const SegmentPtr& source, int index)
{
    if (!source || !RoomFor(1))
        return;
    SegmentPtr clone = MakeSegment(false);
    clone->CopyValuesFrom(*source);
    const int at = std::clamp(index, 0, int(segs.size()));
    segs.insert(segs.begin() + at, clone);
    mnumSegs = int(segs.size());
    CalcTotalTime(false);
    SessionWindowView* w = Wnd();
    if (w)
        w->ShowTotalCount(mnumSegs);
    SetSliderMaximum(mnumSegs);
    NumberSegments();
    SetCurSegNum(at + 1);
    if (w && mnumSegs > 1)
        w->EnableSegmentDelete(true);
    for (size_t i = 0; i < segs.size(); ++i) {
        segs[i]->ClearNextSeg();
        if (i + 1 < segs.size()) {
            segs[i]->LinkNextSeg(segs[i + 1]);
            if (w)
                segs[i]->DisplayNextSeg();
        }
    }
    if (w)
        clone->DisplaySeg();
    MakeCurrent(at + 1);
    if (w) {
        w->SetSegmentSliderSteps();
        if (mcurSeg)
            w->ShowSegmentLength(mcurSeg->SegmentTime());
    }
    RefreshViews({.markChanged = false});
}

SegmentPtr Session::CloneSegNew(const SegmentPtr& source) const
{
    SegmentPtr copy = MakeSegment(false);
    if (!source)
        return copy;
    copy->CopyValuesFrom(*source);
    copy->SetSegmentTime(source->SegmentTime());
    copy->SetSegmentNumber(source->SegmentNumber());
    return copy;
}

void Session::DeleteSelectedRows()
{
    SessionWindowView* w = Wnd();
    std::vector<SegmentPtr> kept;
    if (w) {
        w->GridInvalidateAll();
        const int rows = std::min(w->GridRowCount(), int(segs.size()));
        for (int r = 0; r < rows; ++r)
            if (w->GridCellCheck(r, 0))
                kept.push_back(segs[size_t(r)]);
    }
    if (kept.empty()) {
        Globals::Refuse(QStringLiteral("Problem Deleting Segments"));
        return;
    }
    segs = std::move(kept);
    mnumSegs = int(segs.size());
    NumberSegments();
    DisplayPass();
    SetCurSegNum(1);
    SetSliderMaximum(mnumSegs);
    ShowCounters();
    CalcTotalTime(false);
    mcurSeg->DisplaySeg();
    MakeCurrent(1);
    for (int r = 0; r < w->GridRowCount(); ++r)
        w->SetGridCellCheck(r, 0, false);
    Globals::lstParamsChkd.clear();
    w->ShowGridPage();
    RefreshViews();
    w->SetGridScrollRow(curSegNum() - 1);
    w->EnableSelectedRowTools(false);
}

// ---- merging and the segment time limit -------------------------------------------------

double Session::AddSegTimes(int first, int last) const
{
    double sum = 0;
    for (int i = first; i <= last; ++i)
        sum += seg(i)->SegmentTime();
    return cleanTime(sum);
}

void Session::MergeSegs(int first, int last)
{
    const int n = int(segs.size());
    const bool inList = first >= 0 && last < n && first <= last;
    if (inList) {
        const double merged = cleanTime(AddSegTimes(first, last) - segs[size_t(first)]->SegmentTime());
        if (merged > SegmentLimits::kMaxTime) {
            Globals::Refuse(QStringLiteral("Total time of merged segments cannot exceed 10 minutes."));
            return;
        }
    }
    if (!inList || last - first < 2) {
        Globals::Refuse(QStringLiteral("You must select more than 2 segments to merge."));
        return;
    }
    const double merged = cleanTime(AddSegTimes(first, last) - segs[size_t(first)]->SegmentTime());
    segs[size_t(last)]->SetSegmentTime(merged);
    segs.erase(segs.begin() + first + 1, segs.begin() + last);
    NumberSegments();
    mnumSegs = int(segs.size());
    DisplayPass();
    if (SessionWindowView* w = Wnd())
        w->GridSelectNone();
    SetSliderMaximum(mnumSegs);
    SetCurSegNum(first + 1);
    ShowCounters();
    CalcTotalTime(false);
    RefreshViews();
    if (Wnd())
        mcurSeg->DisplaySeg();
    MakeCurrent(curSegNum());
}

bool Session::CheckSplitFits(const std::vector<double>& times, bool removeZeros)
{
    qint64 pieces = 0;
    for (size_t i = 0; i < times.size(); ++i) {
        const double t = times[i];
        if (!std::isfinite(t) || t < 0) {
            Globals::Refuse(QStringLiteral("A segment time is not a valid number of seconds. "
                                      "The session was not changed."));
            return false;
        }
        // Checked one by one so that a huge time cannot overflow the count.
        if (t > SegmentLimits::kMaxTime * SegmentLimits::kMaxSegments) {
            Globals::Refuse(kTooMany + QStringLiteral(" The session was not changed."));
            return false;
        }
        pieces += piecesOf(t, i == 0, removeZeros);
    }
    if (pieces > SegmentLimits::kMaxSegments) {
        Globals::Refuse(kTooMany + QStringLiteral(" The session was not changed."));
        return false;
    }
    return true;
}

void Session::SplitLongSegments(bool removeZeros)
{
    // Callers have checked that every time is finite and that the pieces fit. The pieces are
    // built in one pass and shown once, which ends as cloning piece by piece would: every piece
    // carries the values of the segment that was split, and the last piece made is current.
    std::vector<SegmentPtr> out;
    int lastPiece = -1;
    for (size_t i = 0; i < segs.size(); ++i) {
        const SegmentPtr& s = segs[i];
        double t = s->SegmentTime();
        if (removeZeros && i != 0 && t == 0)
            continue;
        out.push_back(s);
        if (t <= SegmentLimits::kMaxTime)
            continue;
        s->SetSegmentTime(SegmentLimits::kMaxTime);
        t = cleanTime(t - SegmentLimits::kMaxTime);
        while (t > 0) {
            SegmentPtr piece = MakeSegment(false);
            piece->CopyValuesFrom(*s);
            piece->SetSegmentTime(std::min(t, SegmentLimits::kMaxTime));
            t = cleanTime(t - SegmentLimits::kMaxTime);
            out.push_back(piece);
            lastPiece = int(out.size()) - 1;
        }
    }
    const bool changed = out.size() != segs.size();
    segs = std::move(out);
    mnumSegs = int(segs.size());
    NumberSegments();
    if (!changed)
        return;
    CalcTotalTime(false);
    DisplayPass();
    SessionWindowView* w = Wnd();
    if (w)
        w->ShowTotalCount(mnumSegs);
    SetSliderMaximum(mnumSegs);
    if (w && mnumSegs > 1)
        w->EnableSegmentDelete(true);
    if (lastPiece >= 0) {
        MakeCurrent(lastPiece + 1);
        if (w) {
            w->SetSegmentSliderSteps();
            w->ShowSegmentLength(mcurSeg->SegmentTime());
        }
    } else if (!segs.empty() && curSegNum() > mnumSegs) {
        // Removals left the current number past the end.
        MakeCurrent(mnumSegs);
    }
    RefreshViews({.markChanged = false});
}

void Session::CheckSegsMaxTime()
{
    std::vector<double> times;
    for (const SegmentPtr& s : segs)
        times.push_back(s->SegmentTime());
    if (!CheckSplitFits(times, true))
        return;
    SplitLongSegments(true);
    NumberSegments();
    CalcTotalTime(false);
}

void Session::InsertJumpSeg()
{
    if (!RoomFor(1))
        return;
    SegmentPtr jump = MakeSegment(false);
    jump->SetSegmentTime(0);
    InsertAfterCurrent(jump);
}

// ---- session time scaling -------------------------------------------------------------

bool Session::ExactSessionTime(double total, double fadeIn, double fadeOut)
{
    if (total == 0) {
        Globals::Refuse(QStringLiteral("Session time cannot be equal to 0."));
        return false;
    }
    if (!std::isfinite(total) || total < 0 || !std::isfinite(fadeIn) || fadeIn < 0
        || !std::isfinite(fadeOut) || fadeOut < 0) {
        Globals::Refuse(QStringLiteral("The session time and the fades must be positive numbers of seconds."));
        return false;
    }
    const int n = int(segs.size());
    const int last = n - 1;
    std::vector<double> t;
    for (const SegmentPtr& s : segs)
        t.push_back(s->SegmentTime());

    // Segment 1 is the fade-in when there is one and the last segment the fade-out; the
    // segments between share what the fades leave.
    const int shareFrom = fadeIn != 0 ? 2 : 1;
    const int shareTo = fadeOut != 0 ? last - 1 : last;
    const int divisor = shareTo - shareFrom + 1;
    const double left = total - fadeIn;
    if (divisor <= 0) {
        Globals::Refuse(QStringLiteral("The session has too few segments for this time and these fades."));
        return false;
    }
    const double share = (left - (fadeOut != 0 ? fadeOut : 0)) / divisor;
    if (!std::isfinite(share) || share < 0) {
        Globals::Refuse(QStringLiteral("The fades are longer than the session time."));
        return false;
    }
    if (fadeIn != 0)
        t[1] = fadeIn;
    for (int i = shareFrom; i <= shareTo; ++i)
        t[size_t(i)] = timecut::ToHundredths(share);
    if (fadeOut != 0)
        t[size_t(last)] = fadeOut;
    t[0] = 0;
    double sum = 0;
    for (double v : t)
        sum += v;
    sum = cleanTime(sum);
    if (sum != total && n >= 2)
        t[size_t(n - 2)] = std::max(0.0, cleanTime(t[size_t(n - 2)] + (total - sum)));
    if (!CheckSplitFits(t, false))
        return false;

    SessionWindowView* w = Wnd();
    for (int i = 0; i < n; ++i) {
        segs[size_t(i)]->SetSegmentTime(t[size_t(i)]);
        if (w && i >= shareFrom && i <= shareTo)
            segs[size_t(i)]->DisplaySeg();
    }
    SplitLongSegments(false);
    NumberSegments();
    CalcTotalTime(false);
    RefreshViews({.markChanged = false});
    return true;
}

double Session::ScaledTimeSum() const
{
    double sum = 0;
    for (size_t i = 1; i < segs.size(); ++i)
        sum += segs[i]->SegmentTime();
    return cleanTime(sum);
}

bool Session::AdjustTotalTime(double newTotal)
{
    if (!std::isfinite(newTotal) || newTotal <= 0) {
        Globals::Refuse(QStringLiteral("The new session time must be a positive number of seconds."));
        return false;
    }
    // The factor comes from the exact sum of the times that are scaled, not from the whole
    // seconds of the total, so the scaled times add up to the new time.
    const double scaled = ScaledTimeSum();
    const double factor = newTotal / scaled;
    if (scaled <= 0 || !std::isfinite(factor)) {
        Globals::Refuse(QStringLiteral("There was a problem adjusting the session time."));
        return false;
    }
    const int n = int(segs.size());
    std::vector<double> t;
    for (const SegmentPtr& s : segs)
        t.push_back(s->SegmentTime());
    for (int i = 1; i < n; ++i)
        t[size_t(i)] = timecut::ToHundredths(t[size_t(i)] * factor);
    t[0] = 0;
    double sum = 0;
    for (double v : t)
        sum += v;
    sum = cleanTime(sum);
    if (sum == 0) {
        Globals::Refuse(QStringLiteral("There was a problem adjusting the session time."));
        return false;   // nothing has been stored yet: every time is as it was
    }
    // What the cuts to hundredths left over goes to the segment before the last.
    if (sum != newTotal && n >= 2)
        t[size_t(n - 2)] = std::max(0.0, cleanTime(t[size_t(n - 2)] + (newTotal - sum)));
    if (!CheckSplitFits(t, false))
        return false;
    for (int i = 0; i < n; ++i)
        segs[size_t(i)]->SetSegmentTime(t[size_t(i)]);
    const size_t before = segs.size();
    SplitLongSegments(false);
    CalcTotalTime(false);
    NumberSegments();
    if (segs.size() != before)
        SetSessVals();
    if (!segs.empty())
        MakeCurrent(1);
    return true;
}

// ---- session-wide changes and the name --------------------------------------------------

void Session::AllBinaural()
{
    for (size_t i = 0; i < segs.size(); ++i) {
        if (Globals::lstParamsChkd.contains(int(i)))
            continue;
        Segment& s = *segs[i];
        s.SetDepthSound(0);
        s.SetPitchRight(std::min(s.PitchLeft() + s.Frequency(), SegmentLimits::kMaxPitch));
    }
    if (!IsDetached())
        Globals::handleChanged();
}

void Session::AllIsochronic()
{
    for (size_t i = 0; i < segs.size(); ++i) {
        if (Globals::lstParamsChkd.contains(int(i)))
            continue;
        Segment& s = *segs[i];
        s.SetDepthSound(100);
        s.SetPitchRight(s.PitchLeft());
    }
    if (!IsDetached())
        Globals::handleChanged();
}

void Session::CheckFor0Brite0Vol() const
{
    for (int i = 1; i + 1 < int(segs.size()); ++i) {
        const Segment& s = *segs[size_t(i)];
        if (s.Brightness() == 0 || s.Volume() == 0)
            Globals::Refuse(QStringLiteral(
                "The Brightness or Volume is set to 0 in some middle segments is this what you intended to do?"));
    }
}

QString Session::CalcFreqForName() const
{
    double low = segs.empty() ? 0 : segs.front()->Frequency();
    double high = low;
    for (const SegmentPtr& s : segs) {
        high = std::max(high, s->Frequency());
        low = std::min(low, s->Frequency());
    }
    const QString hi = fw::Str(high).replace(QLatin1Char('.'), QLatin1Char('_')) + bandLetter(high);
    const QString lo = fw::Str(low).replace(QLatin1Char('.'), QLatin1Char('_')) + bandLetter(low);
    const QString minutes = Globals::Pad(fw::Str(mTotalTime / 60), 2);
    return hi + QStringLiteral("h-") + lo + QStringLiteral("l-") + minutes + QStringLiteral("min");
}

// ---- play positions -----------------------------------------------------------------------

double Session::CalcSessPosition(int n) const
{
    double sum = 0;
    const int upTo = std::min(n, int(segs.size()));
    for (int i = 0; i < upTo; ++i)
        sum += segs[size_t(i)]->SegmentTime();
    return cleanTime(sum);
}

void Session::DisplaySessPosition(double seconds) const
{
    SessionWindowView* w = Wnd();
    if (!w)
        return;
    w->ShowSessionTime(seconds);
}

void Session::WriteSessPosition()
{
    sessPos.clear();
    double sum = 0;
    for (const SegmentPtr& s : segs) {
        sum += s->SegmentTime();
        sessPos.append(cleanTime(sum));
    }
}

int Session::FindPlayPosition(double seconds)
{
    // Renewed on every call: the segments may have been edited since the last one, and a
    // few hundred additions once a second cost nothing.
    WriteSessPosition();
    for (int i = 0; i < sessPos.size(); ++i)
        if (sessPos.at(i) > seconds)
            return i;
    return 0;
}
