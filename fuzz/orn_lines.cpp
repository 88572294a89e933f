// The internal session file: its segment lines, each read into a segment; what the writer
// makes of those segments reads back to the same lines.
#include "FuzzSupport.h"
#include "SegmentSupport.h"

#include "codecs/OrnFormat.h"
#include "framework_base/Text.h"

#include <exception>

ORVANE_FUZZ_TARGET
{
    const QString text = fw::ReplaceLineEndings(fuzz::Text(data, size), fw::EndOfLine());
    QList<SegValues> segs;
    for (const QString& line : orn::SegmentLines(text)) {
        try {
            Segment s(false, line, false);
            segs << fuzz::ValuesOf(s);
            FUZZ_CHECK(fuzz::WithinLimits(segs.last()), line);
        } catch (const std::exception&) {
            return 0;   // a short line: the reader's "Problem with session structure."
        }
    }
    QStringList expected;
    for (const SegValues& v : segs) expected << orn::SegmentLine(v);
    const QStringList back = orn::SegmentLines(orn::CompileLines(segs).join(QString()));
    FUZZ_CHECK(back == expected, expected.join(" | ") + "  became  " + back.join(" | "));
    for (int i = 0; i < back.size(); ++i) {
        Segment s(true, back[i], false);
        const SegValues v = fuzz::ValuesOf(s);
        FUZZ_CHECK(orn::SegmentLine(v) == expected[i], back[i]);
    }
    return 0;
}
