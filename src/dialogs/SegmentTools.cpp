#include "dialogs/SegmentTools.h"

#include "model/Session.h"
#include "platform/framework/core/Text.h"

#include <algorithm>
#include <cmath>

namespace segtools {

namespace {
constexpr double kMinFrequency = 0.01;
constexpr double kMaxFrequency = 65;
constexpr double kMaxPitch = 655;
} // namespace

bool KeyPasses(const QString& key)
{
    if (key.isEmpty())
        return false;
    if (fw::IsNumeric(key) && key.trimmed() == key)
        return true;
    if (key == QLatin1String("."))
        return true;
    const int code = key.at(0).unicode();
    return code == 127 || code == 8 || code == 33 || (code >= 28 && code <= 31);
}

QString FieldRule(FieldKind kind, const QString& text)
{
    const double n = fw::Val(text);
    switch (kind) {
    case FieldKind::Percent:
        if (n > 100)
            return QStringLiteral("100");
        if (n < 0)
            return QStringLiteral("0");
        return text;
    case FieldKind::Frequency:
        if (n > kMaxFrequency)
            return QStringLiteral("65");
        if (!fw::IsNumeric(text))
            return QStringLiteral("0.01");
        return text;
    case FieldKind::Pitch:
        if (n > kMaxPitch)
            return QStringLiteral("655");
        if (!fw::IsNumeric(text))
            return QStringLiteral("100");
        return text;
    }
    return text;
}

QString DisplayFormat(FieldKind kind)
{
    return kind == FieldKind::Percent ? QStringLiteral("0") : QStringLiteral("0.00");
}

QList<Target> TargetsIn(const Session& session, const QList<SegmentPtr>& segs)
{
    QList<Target> out;
    for (const SegmentPtr& seg : segs) {
        const auto it = std::find(session.segs.begin(), session.segs.end(), seg);
        out.append({seg, it == session.segs.end() ? -1 : int(it - session.segs.begin())});
    }
    return out;
}

bool Skipped(int row, const QList<int>& locked, bool showLocks)
{
    return !locked.isEmpty() && showLocks && locked.contains(row);
}

Result ApplyToTargets(const QList<Target>& targets, const QList<int>& locked, bool showLocks,
                      const std::function<void(Segment&)>& set)
{
    Result r;
    for (const Target& t : targets) {
        // A segment that left the session while the dialog was open is not written.
        if (!t.seg || t.row < 0 || Skipped(t.row, locked, showLocks))
            continue;
        set(*t.seg);
        ++r.changed;
    }
    r.outcome = r.changed > 0 ? Outcome::Applied : Outcome::NothingToDo;
    return r;
}

QString EmptyMessage(ValueKind kind)
{
    switch (kind) {
    case ValueKind::Brightness: return QStringLiteral("You must set a brightness value");
    case ValueKind::Volume: return QStringLiteral("You must set a volume value");
    case ValueKind::Frequency: return QStringLiteral("You must set a frequency value");
    }
    return {};
}

double FrequencyOf(const QString& text)
{
    return std::clamp(fw::Val(text), kMinFrequency, kMaxFrequency);
}

Result ApplyValue(Session* session, const QList<SegmentPtr>& segs, ValueKind kind,
                  const QString& text, const QList<int>& locked, bool showLocks)
{
    if (text.isEmpty() || !session)
        return {Outcome::Refused, EmptyMessage(kind), 0};
    const QList<Target> targets = TargetsIn(*session, segs);
    switch (kind) {
    case ValueKind::Brightness: {
        const double v = std::trunc(std::clamp(fw::Val(text), 0.0, 100.0));
        return ApplyToTargets(targets, locked, showLocks, [v](Segment& s) { s.SetBrightness(v); });
    }
    case ValueKind::Volume: {
        const double v = std::trunc(std::clamp(fw::Val(text), 0.0, 100.0));
        return ApplyToTargets(targets, locked, showLocks, [v](Segment& s) { s.SetVolume(v); });
    }
    case ValueKind::Frequency: {
        const double v = FrequencyOf(text);
        return ApplyToTargets(targets, locked, showLocks, [v](Segment& s) { s.SetFrequency(v); });
    }
    }
    return {};
}

} // namespace segtools
