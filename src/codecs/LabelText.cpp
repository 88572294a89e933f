/*
 * Converts between segments and tab-separated label lines. FromSegments carries one position
 * through the list, so each label starts where the one before ended, and builds the raw line and
 * the row from the same strings. ParseText goes the other way and unifies the line ends first, so
 * that a single separator splits any file.
 */
#include "codecs/LabelText.h"

#include "framework_base/Text.h"

namespace labels {

namespace {
QString Pad2(int n)
{
    const QString t = QString::number(n);
    return t.size() < 2 ? QStringLiteral("0") + t : t;
}
} // namespace

QString LabelName(int i, double frequency)
{
    return Pad2(i + 1) + QStringLiteral(": ") + fw::Format(frequency, QStringLiteral("#.##"))
           + QStringLiteral("hz");
}

Export FromSegments(const QList<SegValues>& segs)
{
    Export e;
    double pos = 0;
    for (int i = 0; i < segs.size(); ++i) {
        const double in = pos;
        const double out = pos + segs[i].SegmentTime;
        pos = out;
        Row r;
        r.seg = Pad2(i + 1);
        r.in = fw::Str(in);
        r.out = fw::Str(out);
        r.name = LabelName(i, segs[i].Frequency);
        r.time = fw::Str(out - in);
        e.raw += r.in + QLatin1Char('\t') + r.out + QLatin1Char('\t') + r.name + fw::EndOfLine();
        e.rows << r;
    }
    return e;
}

QString NormaliseLineEnds(const QString& text)
{
    return fw::ReplaceLineEndings(text, fw::EndOfLine());
}

QList<Row> ParseText(const QString& text)
{
    QStringList lines = fw::Split(NormaliseLineEnds(text), fw::EndOfLine());
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    QList<Row> rows;
    double prevStart = 0;
    for (int i = 0; i < lines.size(); ++i) {
        const QStringList f = lines[i].split(QLatin1Char('\t'));
        Row r;
        r.seg = fw::Format(i + 1, QStringLiteral("0#"));
        // Missing columns come back as empty texts, so a short line still makes a row.
        r.in = f.value(0);
        r.out = f.value(1);
        r.name = f.value(2);
        const double start = fw::Val(r.in);
        // The first row has no earlier start and shows its Out value. Starts of 0, 60 and 150 give
        // 60 and 90 for the second and third rows.
        r.time = i == 0 ? r.out : fw::Str(start - prevStart);
        prevStart = start;
        rows << r;
    }
    return rows;
}

} // namespace labels
