/*
 * Turns a session into text lines and picks the segment lines out of such a text again. Writing
 * and reading a value line both take the field order from the segparam table, so the two stay in
 * step. SegmentLines finds its lines by position alone, and LineValues reads the numbers of one
 * line.
 */
#include "codecs/OrnFormat.h"

#include "codecs/SegmentParameters.h"
#include "framework_base/Text.h"

namespace orn {

QString HeaderLine1() { return QStringLiteral("ORVANE Internal Session"); }

QString CommentLine()
{
    return QStringLiteral("# SegTime[s]; AMFreq[Hz]; PitchL[Hz]; PitchR[Hz]; PhaseLgt[%]; "
                          "PhaseSnd[%]; AMDepthLgt[%]; AMDepthSnd[%]; Brightness[%]; Volume[%]");
}

QString RuleLine() { return QStringLiteral("#") + QString(76, QLatin1Char('-')); }

QString SegmentLine(const SegValues& s)
{
    QString line;
    for (const segparam::Parameter& p : segparam::All())
        line += fw::Str(s.*p.value) + QLatin1Char(';');
    return line;
}

SegValues LineValues(const QString& line)
{
    SegValues s;
    const QStringList fields = fw::Split(fw::Trim(line), QStringLiteral(";"));
    // Fields after the tenth are ignored.
    for (int i = 0; i < segparam::kCount && i < fields.size(); ++i)
        s.*segparam::ByLine(i).value = fw::Val(fields.at(i));
    return s;
}

QStringList CompileLines(const QList<SegValues>& segs)
{
    const QString eol = fw::EndOfLine();
    QStringList lines;
    lines << HeaderLine1() + eol << QStringLiteral("version=1.0") + eol << CommentLine() + eol
          << RuleLine() + eol << QStringLiteral("START") + eol;
    for (const SegValues& s : segs)
        lines << SegmentLine(s) + eol;
    lines << QStringLiteral("END");
    return lines;
}

QStringList SegmentLines(const QString& text)
{
    QStringList lines = fw::Split(text, fw::EndOfLine());
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    QStringList out;
    // The 5 matches the lines CompileLines puts before the first segment. Two segments make 8
    // lines, so i runs from 5 to 6; a text of six lines or fewer yields nothing.
    for (int i = 5; i <= int(lines.size()) - 2; ++i)
        out << lines[i];
    return out;
}

} // namespace orn
