// A crash log the bug reporter puts into its details: a file of lines, read up to its cap.
// Every line comes without its line end, and the lines joined again give the file back.
#include "FuzzSupport.h"

#include "net/BugReportText.h"

ORVANE_FUZZ_TARGET
{
    const QByteArray bytes = fuzz::Bytes(data, size);
    const QStringList lines = net::CrashLogLines(bytes);
    for (const QString& l : lines)
        FUZZ_CHECK(!l.contains(QLatin1Char('\n')) && !l.endsWith(QLatin1Char('\r')), l);
    if (!bytes.contains('\r')) {
        QString back = lines.join(QLatin1Char('\n'));
        if (bytes.endsWith('\n'))
            back += QLatin1Char('\n');
        FUZZ_CHECK(back == QString::fromLatin1(bytes), "the lines give another text");
    }
    return 0;
}
