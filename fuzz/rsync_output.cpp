// rsync's output as a copy job reads it: the input is split into chunks at each 0xFF byte
// (which UTF-8 text never holds) and fed chunk by chunk, as the pipe delivers it. Whatever
// arrives, the progress stays within 0..1 and a chunk with a "%" always reads as a match.
#include "FuzzSupport.h"

#include "device/RSyncShell.h"
#include "kits/ActivityList.h"

#include <QApplication>

ORVANE_FUZZ_INIT
{
    static QApplication app(*argc, *argv);
    return 0;
}

ORVANE_FUZZ_TARGET
{
    static fw::ActivityList* list = new fw::ActivityList;
    const QList<QByteArray> chunks = fuzz::Bytes(data, size).split('\xff');
    {
        RSyncShell job(false, fw::FolderItem(), fw::FolderItem(), list);
        FUZZ_CHECK(job.Row());
        for (const QByteArray& c : chunks) {
            const QString chunk = QString::fromUtf8(c);
            const bool matched = job.TakeOutput(chunk);
            if (chunk.contains(QLatin1Char('%')))
                FUZZ_CHECK(matched);
            const double p = job.Row()->Progress();
            FUZZ_CHECK(p == -1 || (p >= 0 && p <= 1), QString::number(p));
        }
        delete job.Row();
    }
    return 0;
}
