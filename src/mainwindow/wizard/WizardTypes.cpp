/*
 * Turns a session type name or a slider number into the texts and word the wizard shows, using
 * fixed tables and small rules. The functions share no state and can be called in any order.
 * Unknown names and numbers outside the ranges give an empty optional, while HoldToCap hands back
 * text it has no cap for.
 */
#include "mainwindow/wizard/WizardTypes.h"

#include "codecs/SegmentValues.h"
#include "framework_base/Text.h"


#include <array>
#include <utility>

namespace wizardpanel {

namespace {

struct NamedType {
    const char* name;
    SessionTypeValues v;
};

// Filled by position in the member order of SessionTypeValues, high before low; swapping two texts
// would still compile.
constexpr std::array<NamedType, 12> kTypes{{
    {"Relaxation", {13, "10", "13", "8", "180", "360", "90", 0}},
    {"Meditation", {8, "7.83", "10", "6", "110", "220", "110", 0}},
    {"Visualization", {13, "13", "16", "8", "180", "360", "90", 0}},
    {"Creativity", {23, "23", "23", "6", "220", "440", "110", 0}},
    {"Sleep", {3, "3", "6", "3", "110", "220", "55", 0}},
    {"Energy", {18, "18", "20", "12", "400", "800", "200", 0}},
    {"Entertainment", {8, "8", "30", "4", "180", "360", "90", 2}},
    {"Alpha", {10, "10", "13", "8", "180", "360", "90", 0}},
    {"Beta", {20, "20", "30", "13", "180", "360", "90", 0}},
    {"Delta", {3, "3", "4", "0.5", "180", "360", "90", 0}},
    {"Theta", {6, "6", "8", "4", "180", "360", "90", 0}},
    {"Gamma", {30, "30", "40", "24", "180", "360", "90", 0}},
}};

} // namespace

std::optional<SessionTypeValues> NamedSessionType(const QString& type)
{
    // The match is exact and case-sensitive. The returned copy's pointers stay valid because they
    // point to string literals.
    for (const NamedType& t : kTypes)
        if (type == QLatin1String(t.name))
            return t.v;
    return std::nullopt;
}

std::optional<QString> MoodWord(int v)
{
    // Tested in order; a value on a shared bound takes the earlier word.
    static const std::array<std::pair<std::pair<int, int>, const char*>, 9> kWords{{
        {{0, 2}, "Asleep"},
        {{2, 4}, "Drowsy"},
        {{4, 7}, "Deep Trance"},
        {{7, 9}, "Meditating"},
        {{9, 13}, "Relaxed"},
        {{13, 18}, "Attentive"},
        {{18, 24}, "Busy"},
        {{24, 30}, "Activated"},
        {{30, 40}, "Supercharged"},
    }};
    // Both ends count, so 7 stops at "Deep Trance" and 8 goes on to "Meditating".
    for (const auto& [range, word] : kWords)
        if (v >= range.first && v <= range.second)
            return QString::fromLatin1(word);
    return std::nullopt;
}

MoodFrequencies MoodFollow(int v)
{
    // The guards keep a slider value of 0 to 40 in that range: 37 gives 39 and 35, 39 gives 39 and
    // 37, 2 gives 4 and 2.
    return {fw::Str(v), fw::Str(v < 38 ? v + 2 : v), fw::Str(v > 2 ? v - 2 : v)};
}

QString HoldToCap(const QString& field, const QString& text)
{
    // Zero means the field has no cap.
    double cap = 0;
    if (field == QLatin1String("txtWzFreq") || field == QLatin1String("txtWzFreqHi")
        || field == QLatin1String("txtWzFreqLo"))
        cap = SegmentLimits::kMaxFrequency;
    else if (field == QLatin1String("txtWzSndFreq") || field == QLatin1String("txtWzSndFreqHi")
             || field == QLatin1String("txtWzSndFreqLo"))
        cap = SegmentLimits::kMaxPitch;
    else if (field == QLatin1String("txtWzSegLen"))
        cap = SegmentLimits::kMaxTime;
    // Text above the cap is replaced, so "70" in txtWzFreq becomes "65"; there is no lower bound.
    if (cap > 0 && fw::Val(text) > cap)
        return fw::Str(cap);
    return text;
}

} // namespace wizardpanel
