/*
 * Turns segment values into text through one shared number formatter, which writes NaN and
 * infinity as "0" so that neither list can contain a word in place of a number.
 */
#include "codecs/JsonTexts.h"

#include "framework_base/Text.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <cmath>
#include <limits>

namespace jsonexport {

QString NumberText(double v)
{
    if (!std::isfinite(v))
        return QStringLiteral("0");
    if (v == std::trunc(v) && std::fabs(v) < double(std::numeric_limits<qint32>::max()))
        return QString::number(qint64(v));
    const double r = fw::Round(v * 10) / 10;
    // A value that rounds to a whole one also loses its point: 2.04 becomes "2", not "2.0".
    if (r == std::trunc(r))
        return QString::number(qint64(r));
    return QString::number(r, 'f', 1);
}

QString FrequencyArray(const QList<SegValues>& segs)
{
    QJsonArray a;
    for (const SegValues& s : segs)
        a.append(NumberText(s.Frequency));
    return QString::fromUtf8(QJsonDocument(a).toJson(QJsonDocument::Compact));
}

QString RunningTimes(const QList<SegValues>& segs)
{
    QStringList out;
    double sum = 0;
    for (const SegValues& s : segs) {
        // The sum itself stays unrounded; rounding happens in the text, so its error does not
        // build up from segment to segment.
        sum += s.SegmentTime;
        out << NumberText(sum);
    }
    return out.join(QLatin1Char(','));
}

} // namespace jsonexport
