/*
 * Turns the texts of the length, frequency and fade fields into accepted keys, capped or suggested
 * texts and hints, without touching a control. Nothing is stored between calls and the functions
 * do not call one another, so the handlers may use them in any order.
 */
#include "mainwindow/wizard/WizardFieldRules.h"

#include "mainwindow/wizard/WizardChecks.h"
#include "mainwindow/wizard/WizardTypes.h"
#include "codecs/SegmentValues.h"
#include "framework_base/Text.h"

#include <cmath>
#include <limits>

namespace wizardpanel {

bool KeyPasses(const QString& key)
{
    if (key.size() != 1)
        return false;
    const char16_t c = key.at(0).unicode();
    if (c >= u'0' && c <= u'9')
        return true;
    if (c == u'.')
        return true;
    if (c == 127 || c == 8 || c == u'!')
        return true;
    return c >= 28 && c <= 31;
}

QString CapOnKeyUp(const QString& field, const QString& text, int unit)
{
    double cap = 0;
    if (field == QLatin1String("txtWzSessLen"))
        cap = unit == kSeconds ? 36000 : 600;   // ten hours, in seconds or minutes
    else if (field == QLatin1String("txtWzSegLen"))
        cap = SegmentLimits::kMaxTime;
    else if (field.startsWith(QLatin1String("txtWzSndFreq")))
        cap = SegmentLimits::kMaxPitch;
    else if (field.startsWith(QLatin1String("txtWzFreq")))
        cap = SegmentLimits::kMaxFrequency;
    // A cap of 0 marks a field without one. The test is strict, so in the segment length 600 stays
    // as typed and 601 becomes the cap's text.
    if (cap > 0 && fw::Val(text) > cap)
        return fw::Str(cap);
    return text;
}

QString SuggestedSegLen(const QString& sessLen, const QString& fadeIn, const QString& fadeOut,
                        int unit)
{
    const double l = fw::Val(sessLen);
    const double fades = fw::Val(fadeIn) + fw::Val(fadeOut);
    double s = 0;
    // Twenty minutes with two fades of 30 give (1200 - 60) / 10 = 114; from 60 minutes on the
    // fades no longer count, so 60 gives 3600 / 20 = 180.
    if (unit == kSeconds)
        s = l < 10000 ? (l - fades) / 10 : l / 50;
    else
        s = l < 60 ? (l * 60 - fades) / 10 : l * 60 / 20;
    if (!std::isfinite(s))
        s = 0;
    // Neither rounded nor held to the segment field's cap: Generate and Append split every
    // segment longer than the longest a segment may last.
    return fw::Str(s);
}

bool NoSessionLength(const QString& sessLen)
{
    return sessLen.isEmpty() || sessLen == QLatin1String("0.00");
}

std::optional<QString> LowWithinHigh(const QString& low, const QString& high)
{
    // Equal values change nothing, so the text change raised by writing the high into the low
    // field ends there.
    const double hi = fw::Val(high);
    if (hi < fw::Val(low))
        return fw::Str(hi);
    return std::nullopt;
}

int SegmentCountHint(const QString& sessLen, const QString& segLen, int unit)
{
    const double l = fw::Val(sessLen);
    // Whole parts, held within what a count can hold (a session is at most 36000 s anyway).
    const auto whole = [](double v) {
        // Converting a double beyond int's range is undefined, hence the clamp; the lower end is
        // -max, so that total / seg cannot overflow with -1.
        constexpr double kMax = std::numeric_limits<int>::max();
        return v >= kMax ? std::numeric_limits<int>::max() : v <= -kMax ? -std::numeric_limits<int>::max()
                                                                       : static_cast<int>(std::trunc(v));
    };
    const int total = whole(unit == kSeconds ? l : l * 60);
    const int seg = whole(fw::Val(segLen));
    // Ten minutes by 45.9 s is 600 / 45 = 13, so the hint says 14.
    const int n = seg != 0 ? total / seg : 0;
    return n < std::numeric_limits<int>::max() ? n + 1 : n;
}

QString SegmentCountMessage(int count)
{
    return QStringLiteral("Current time settings will produce ") + QString::number(count)
        + QStringLiteral(" or more segments.");
}

QString SessLenToolTip(int unit)
{
    return unit == kMinutes ? QStringLiteral("Duration from 1 to 10 minutes.")
                            : QStringLiteral("Duration from 60 to 600.00 seconds");
}

} // namespace wizardpanel
