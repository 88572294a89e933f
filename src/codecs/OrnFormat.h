#pragma once
// The editor's own text form of a session (.orn): five header lines, one value line per
// segment and "END". Every line but the last ends with the platform's line end.
#include "codecs/SegmentValues.h"

#include <QStringList>

namespace orn {

QString HeaderLine1();   // "ORVANE Internal Session"
QString CommentLine();
QString RuleLine();

// The segment value line as the file writes it: the ten values, each followed by ";".
QString SegmentLine(const SegValues& s);
// The numbers of a segment value line as they stand, read as a segment reads them (a field
// that is missing keeps the default).
SegValues LineValues(const QString& line);

// The file's lines, each but the last with its line end appended.
QStringList CompileLines(const QList<SegValues>& segs);

// The segment lines of a file text whose line ends are already the platform's: every line
// from the sixth to the one before the last. Empty lines at the very end (a text editor's
// trailing newline) are dropped first, so such a file reads like the same file without them.
QStringList SegmentLines(const QString& text);

} // namespace orn
