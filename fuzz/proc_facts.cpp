// The /proc files the bug report's facts come from, as the readers take them: /proc/meminfo
// and /proc/self/status lines ("Key:   1234 kB"), /proc/self/cmdline and a GECOS field. Every
// number is finite and at least 0; every text is one line.
#include "FuzzSupport.h"

#include "net/SystemFacts.h"

#include <algorithm>
#include <cmath>

ORVANE_FUZZ_TARGET
{
    const QByteArray bytes = fuzz::Bytes(data, size);
    const QString text = QString::fromUtf8(bytes);
    for (const char* key : {"MemTotal", "MemAvailable", "MemFree", "Inactive", "Active", "Unevictable",
                            "VmRSS", "VmSize", "RssAnon"}) {
        const double v = net::KibibyteField(text, QString::fromLatin1(key));
        FUZZ_CHECK(std::isfinite(v) && v >= 0, QString::fromLatin1(key) + ' ' + QString::number(v));
        FUZZ_CHECK(!net::FormatMemory(v).isEmpty());
    }
    const QString line = net::CommandLineText(bytes);
    FUZZ_CHECK(!line.isEmpty() && !line.contains(QChar(0)), line);
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    const QString name = net::NameFromPasswd(text.mid(colon + 1), text.left(std::max<qsizetype>(colon, 0)));
    FUZZ_CHECK(!name.isEmpty());
    return 0;
}
