// The random session generator: the Wizard page's settings, the planning of the new segment
// list, and Session::Wizard and Session::WizardAppend, which apply a complete plan and run
// the finishing steps.
#include "model/SessionWizard.h"

#include "model/Session.h"
#include "model/SessionState.h"
#include "model/SessionWindowView.h"
#include "framework_base/Random.h"
#include "framework_base/Text.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace wizard {

Draw SystemDraws()
{
    auto r = std::make_shared<fw::Random>();
    return [r](qint64 a, qint64 b) { return r->InRange(a, b); };
}

WizardSettings ReadWizardSettings(const SessionWindowView* w)
{
    return w ? w->WizardPageSettings() : WizardSettings();
}

namespace {

// How a frequency list is drawn: the generator forces the ends to the primary and holds a
// drawn value between the bounds; the append operation draws every element from 75 % up and
// leaves it unheld.
struct ListRule {
    bool forceEnds;
    bool fromBounds;
};

QList<double> frequencyList(int n, bool single, double primary, double hi, double lo, int likely,
                            ListRule rule, const Draw& draw)
{
    QList<double> out;
    out.reserve(n);
    for (int i = 0; i < n; ++i) {
        if (single || (rule.forceEnds && likely > 3 && (i == 0 || i == n - 1))) {
            out << primary;
            continue;
        }
        if (draw(1, likely) > 5) {
            out << primary;
            continue;
        }
        const qint64 p = draw(rule.fromBounds ? WholePart(lo / hi * 100) : 75, 100);
        const qint64 k = draw(WholePart(hi), WholePart(lo));
        double f = (double(p) * 0.01) * double(k);
        if (rule.fromBounds) {
            if (hi < f)
                f = hi;
            if (f < lo)
                f = lo;
        }
        out << f;
    }
    return out;
}

// Which button of a pattern group decides: the first one on, 0 when none is.
int choice(const bool (&group)[3])
{
    for (int k = 0; k < 3; ++k)
        if (group[k])
            return k;
    return 0;
}

QList<double> phaseList(int n, int pattern, const Draw& draw)
{
    QList<double> out;
    for (int i = 0; i < n; ++i) {
        if (pattern == 2)
            out << (draw(0, 100) < 50 ? 0.0 : 50.0);
        else
            out << (pattern == 1 ? 50.0 : 0.0);
    }
    return out;
}

double clampTo(double v, double hi) { return std::clamp(v, 0.0, hi); }

// A value as its text reads back (seven significant digits). A whole number's text is exact,
// so it skips the round trip.
double asShown(double v)
{
    if (v == std::floor(v) && std::fabs(v) < 1e15)
        return v + 0.0;   // -0 reads back as 0
    return fw::Val(fw::Str(v));
}

// The value lists of n new segments, each value as its text reads back (what a segment read
// from its value line holds). bright holds brightness and volume.
std::vector<SegmentPtr> buildSegments(const WizardSettings& s, const QList<double>& lengths,
                                      const QList<double>& bright, ListRule rule,
                                      const Draw& draw)
{
    const int n = int(lengths.size());
    const bool single = s.sessType == QLatin1String("Single Frequency");
    const QList<double> freq =
        frequencyList(n, single, s.freq, s.freqHi, s.freqLo, s.lightLikely, rule, draw);
    const QList<double> pitch = frequencyList(n, single, s.sndFreq, s.sndFreqHi, s.sndFreqLo,
                                              s.sndLikely, rule, draw);
    QList<bool> binaural;
    for (int i = 0; i < n; ++i)
        binaural << (s.sndType == 1 || (s.sndType == 2 && draw(0, 100) < 50));

    QList<double> lightPh, sndPh;
    if (s.syncLightSnd) {
        // The pair that agrees decides; a pair that disagrees follows the light group.
        int k = choice(s.lightPhase);
        for (int j = 0; j < 3; ++j)
            if (s.lightPhase[j] && s.sndPhase[j]) {
                k = j;
                break;
            }
        lightPh = phaseList(n, k, draw);
        sndPh = lightPh;
    } else {
        lightPh = phaseList(n, choice(s.lightPhase), draw);
        sndPh = phaseList(n, choice(s.sndPhase), draw);
    }

    std::vector<SegmentPtr> out;
    out.reserve(size_t(n));
    for (int i = 0; i < n; ++i) {
        const double f = clampTo(freq[i], SegmentLimits::kMaxFrequency);
        double left = clampTo(pitch[i], SegmentLimits::kMaxPitch);
        double right = left;
        if (binaural[i]) {
            // The beat stays the segment's frequency: near the top the left pitch gives way.
            if (left + f > SegmentLimits::kMaxPitch)
                left = SegmentLimits::kMaxPitch - f;
            right = left + f;
        }
        double values[10] = {lengths[i], f, left, right, sndPh[i], lightPh[i],
                             binaural[i] ? 0.0 : 100.0, s.ganzfeld ? 0.0 : 100.0,
                             bright[i], bright[i]};
        for (double& v : values)
            v = asShown(v);
        auto seg = std::make_shared<Segment>(false, QString(), false);
        seg->ReadValues(values);
        out.push_back(std::move(seg));
    }
    return out;
}

SegmentPtr copyOf(const SegmentPtr& src)
{
    auto c = std::make_shared<Segment>(false, QString(), false);
    c->CopyValuesFrom(*src);
    c->SetSegmentTime(src->SegmentTime());
    c->SetSegmentNumber(src->SegmentNumber());
    return c;
}

void darken(const SegmentPtr& s)
{
    s->SetBrightness(0);
    s->SetVolume(0);
}

QList<int> usableLocks(const QList<int>& locked, size_t count)
{
    QList<int> out;
    for (int r : locked)
        if (r >= 0 && size_t(r) < count && !out.contains(r))
            out << r;
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace

WizardPlan PlanWizard(const WizardSettings& s, const std::optional<QList<double>>& times,
                      bool fresh, const QList<int>& lockedIn,
                      const std::vector<SegmentPtr>& current, const Draw& draw)
{
    WizardPlan plan;
    const QList<int> L = usableLocks(lockedIn, current.size());
    const bool given = times.has_value() && L.isEmpty();
    if (!given && L.isEmpty())
        return plan;   // no lengths and nothing locked: the draw limit was already reported
    if (!L.isEmpty() && L.size() == int(current.size())) {
        plan.message = kAllLocked;
        return plan;
    }

    // The segments the new ones join (append), or the unlocked ones they replace.
    std::vector<SegmentPtr> base;
    std::vector<std::pair<int, SegmentPtr>> kept;   // the locked rows, each with its segment
    QList<double> lengths;
    if (given) {
        lengths = *times;
        if (lengths.isEmpty() || (!fresh && current.empty()))
            return plan;
        if (!fresh) {
            for (const SegmentPtr& seg : current)
                base.push_back(copyOf(seg));
            const double last = base.back()->SegmentTime();
            base.back()->SetSegmentTime(lengths.takeFirst());
            lengths << last;
            base.back()->SetBrightness(100);
            base.back()->SetVolume(100);
        }
    } else {
        for (size_t i = 0; i < current.size(); ++i) {
            if (L.contains(int(i)))
                kept.push_back({int(i), copyOf(current[i])});
            else
                lengths << current[i]->SegmentTime();
        }
    }

    const int n = int(lengths.size());
    QList<double> bright(n, 100.0);
    if (fresh && !L.contains(0))
        bright[0] = s.fadeIn ? 0 : 100;
    if (n > 0 && s.fadeOut && !L.contains(int(current.size()) - 1))
        bright[n - 1] = 0;

    std::vector<SegmentPtr> fresh_ = buildSegments(s, lengths, bright, {true, true}, draw);
    std::vector<SegmentPtr> out = std::move(base);
    out.insert(out.end(), fresh_.begin(), fresh_.end());
    for (const auto& [row, seg] : kept)
        out.insert(out.begin() + std::min<size_t>(size_t(row), out.size()), seg);

    if (!out.empty()) {
        if (s.fadeIn)
            darken(out.front());
        if (s.fadeOut)
            darken(out.back());
    }
    plan.segs = std::move(out);
    plan.ok = true;
    return plan;
}

WizardPlan PlanWizardAppend(const WizardSettings& s, const QList<int>& lockedIn,
                            const std::vector<SegmentPtr>& current, const Draw& draw)
{
    WizardPlan plan;
    const QList<int> L = usableLocks(lockedIn, current.size());
    double lockedTime = 0;
    for (int r : L)
        lockedTime += current[size_t(r)]->SegmentTime();
    const double budget = s.SessionSeconds() - lockedTime;
    const double a = s.segLen;
    // More new segments than a session can hold are never drawn: the plan is refused anyway.
    const int most = SegmentLimits::kMaxSegments + 1;

    QList<double> lengths;
    if (s.vary) {
        qint64 sum = 0;
        do {
            qint64 d = draw(WholePart(a - a * 0.25), WholePart(a + a * 0.25));
            d = std::clamp<qint64>(d, 1, qint64(SegmentLimits::kMaxTime));
            lengths << double(d);
            sum += d;
        } while (!(double(sum) > budget - 30) && lengths.size() < most);
    } else {
        const qint64 whole = WholePart(a);
        const qint64 q = whole == 0 ? 0 : qint64(WholePart(budget)) / whole;
        for (qint64 i = 0; i < std::min<qint64>(q, most); ++i)
            lengths << a;
    }

    const int n = int(lengths.size());
    const bool fadeIn = s.fadeIn && !L.contains(1);
    const bool fadeOut = s.fadeOut && !L.contains(int(current.size()) - 1);
    QList<double> bright(n, 100.0);
    if (n > 0) {
        if (fadeOut)
            bright[n - 1] = 0;
        if (fadeIn)
            bright[0] = 0;
    }
    const std::vector<SegmentPtr> added = buildSegments(s, lengths, bright, {false, false}, draw);

    std::vector<SegmentPtr> out;
    if (L.isEmpty()) {
        for (const SegmentPtr& seg : current)
            out.push_back(copyOf(seg));
    }
    out.insert(out.end(), added.begin(), added.end());
    for (int r : L) {
        // A copy through the value line, as the segment reads back.
        auto keep = std::make_shared<Segment>(true, current[size_t(r)]->ValueLine(), false);
        out.insert(out.begin() + std::min<size_t>(size_t(r), out.size()), keep);
    }
    plan.segs = std::move(out);
    plan.ok = true;
    return plan;
}

} // namespace wizard

// ---- the session operations ------------------------------------------------------------

bool Session::Wizard(const std::optional<QList<double>>& times, bool fresh)
{
    return Wizard(wizard::ReadWizardSettings(Wnd()), times, fresh, wizard::SystemDraws());
}

bool Session::Wizard(const wizard::WizardSettings& settings,
                     const std::optional<QList<double>>& times, bool fresh,
                     const wizard::Draw& draw)
{
    const QList<int> locked = IsDetached() ? QList<int>() : Globals::lstParamsChkd;
    return ApplyWizardPlan(wizard::PlanWizard(settings, times, fresh, locked, segs, draw));
}

bool Session::WizardAppend()
{
    return WizardAppend(wizard::ReadWizardSettings(Wnd()), wizard::SystemDraws());
}

bool Session::WizardAppend(const wizard::WizardSettings& settings, const wizard::Draw& draw)
{
    const QList<int> locked = IsDetached() ? QList<int>() : Globals::lstParamsChkd;
    return ApplyWizardPlan(wizard::PlanWizardAppend(settings, locked, segs, draw));
}

bool Session::ApplyWizardPlan(const wizard::WizardPlan& plan)
{
    if (!plan.ok) {
        if (!plan.message.isEmpty())
            Globals::Refuse(plan.message);
        return false;
    }
    std::vector<double> times;
    for (const SegmentPtr& s : plan.segs)
        times.push_back(s->SegmentTime());
    if (plan.segs.empty() || !CheckSplitFits(times, true))
        return false;

    segs = plan.segs;
    mnumSegs = int(segs.size());
    CheckSegsMaxTime();
    SessionWindowView* w = Wnd();
    SetCurSegNum(1);
    if (w)
        w->ShowCounters(1, mnumSegs);
    SetSliderMaximum(mnumSegs);
    CalcTotalTime(false);
    if (w)
        w->EnableSegmentDelete(mnumSegs > 1);
    DisplayPass();
    MakeCurrent(1);
    if (w) {
        w->SetSegmentSliderSteps();
        w->ShowSegmentLength(segs.front()->SegmentTime());
    }
    RefreshViews();
    return true;
}
