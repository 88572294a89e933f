// The wizard's random segment lengths: drawn around an average length until they reach the
// requested time, trimmed and balanced to add up to it, and framed by the opening segment
// and the fades.
#include "globals/Globals.h"

#include "model/SessionWizard.h"
#include "framework_core/Dialogs.h"

#include <algorithm>
#include <cmath>

namespace Globals {

namespace {
constexpr int kDrawLimit = 1000;
}

std::optional<QList<double>> CalcSegTimes(double totalTime, double varyPct, int segCount,
                                          double segLen, double fadeIn, double fadeOut,
                                          int fractional, bool withFades)
{
    return CalcSegTimes(totalTime, varyPct, segCount, segLen, fadeIn, fadeOut, fractional,
                        withFades, wizard::SystemDraws());
}

std::optional<QList<double>> CalcSegTimes(double totalTime, double varyPct, int segCount,
                                          double segLen, double fadeIn, double fadeOut,
                                          int fractional, bool withFades,
                                          const std::function<qint64(qint64, qint64)>& draw)
{
    using wizard::WholePart;
    QList<double> body;
    // Nothing to fill (no time, or neither a length nor a count to divide it by): no body.
    const bool degenerate = !(totalTime > 0) || !std::isfinite(totalTime)
        || (segLen == 0 && segCount == 0) || !std::isfinite(segLen) || !std::isfinite(varyPct);
    if (!degenerate) {
        const int base = segLen == 0 ? WholePart(totalTime / segCount)
                                     : WholePart(totalTime / (totalTime / segLen));
        const double lowPct = 100 - varyPct;
        const double highPct = 100 + varyPct;
        // A drawn length is never shorter than a second: a base of 1 with some variation
        // would otherwise draw lengths of 0, which the session then drops.
        const int shortest = std::max(std::min(1, base), WholePart(base * (lowPct / 100)));
        const int longest = WholePart(base * (highPct / 100));

        double sum = 0;
        int count = 0;
        do {
            double len;
            if (fractional == 0)
                len = double(draw(shortest, longest));
            else
                len = base * double(draw(WholePart(lowPct), WholePart(highPct))) / 100;
            body << len;
            sum += len;
            ++count;
        } while (!(sum >= totalTime) && count <= kDrawLimit);
        if (!(sum >= totalTime)) {
            fw::MsgBox(QStringLiteral("Infinite loop exited"));
            return std::nullopt;
        }

        const int wholeTotal = WholePart(totalTime);
        const int wholeSum = WholePart(sum);
        double excess = wholeTotal == 0 ? wholeSum : wholeSum % wholeTotal;
        if (excess != 0) {
            const auto same = std::find(body.begin(), body.end(), excess);
            if (same != body.end()) {
                body.erase(same);
            } else {
                std::sort(body.begin(), body.end());
                if (excess >= body.front()) {
                    excess -= body.front();
                    body.removeFirst();
                }
                const double threshold = 100 - varyPct;
                if (!body.isEmpty()) {
                    double& last = body.last();
                    if (last - excess >= threshold) {
                        last -= excess;
                    } else if (last - excess / 2 > threshold && body.size() >= 3) {
                        body[body.size() - 1] -= excess / 2;
                        body[body.size() - 2] -= excess / 2;
                    }
                }
            }
            if (body.isEmpty()) {
                body << totalTime;
            } else {
                double again = 0;
                for (double t : body)
                    again += t;
                if (again != totalTime)
                    body.last() += totalTime - again;
            }
            for (qsizetype i = body.size() - 1; i > 0; --i)
                body.swapItemsAt(i, qsizetype(draw(0, i)));
        }
    }

    if (withFades) {
        if (fadeIn != 0)
            body.prepend(fadeIn);
        body.prepend(0);
        if (fadeOut != 0)
            body << fadeOut;
    }
    return body;
}

} // namespace Globals
