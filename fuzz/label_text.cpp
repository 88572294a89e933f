// The Audacity label text, as the label window reads a file: rows of five cells, none made of
// a line end.
#include "FuzzSupport.h"

#include "codecs/LabelText.h"

ORVANE_FUZZ_TARGET
{
    const QString text = labels::NormaliseLineEnds(fuzz::Text(data, size));
    const QList<labels::Row> rows = labels::ParseText(text);
    FUZZ_CHECK(rows.size() <= text.count(QLatin1Char('\n')) + 1);
    for (const labels::Row& r : rows)
        for (const QString& cell : r.cells())
            FUZZ_CHECK(!cell.contains(QLatin1Char('\n')), cell);
    return 0;
}
