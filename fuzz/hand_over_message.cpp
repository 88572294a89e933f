// The message a later start sends over the hand-over socket: a first line, then each path
// followed by a NUL byte, and one more NUL byte that ends it. Another program of the same user
// can send anything there. A message is taken whole or not at all, no path of it is empty,
// and the paths taken make the same message again.
#include "FuzzSupport.h"

#include "app/HandOver.h"

ORVANE_FUZZ_TARGET
{
    const QByteArray bytes = fuzz::Bytes(data, size);
    QStringList paths{QStringLiteral("untouched")};
    const bool taken = handover::ParseMessage(bytes, &paths);
    if (!taken) {
        FUZZ_CHECK(paths == QStringList{QStringLiteral("untouched")});   // a refusal leaves the list as it was
        return 0;
    }
    for (const QString& p : paths)
        FUZZ_CHECK(!p.isEmpty());
    FUZZ_CHECK(paths.size() <= bytes.count('\0'));
    QStringList again;
    FUZZ_CHECK(handover::ParseMessage(handover::Message(paths), &again));
    FUZZ_CHECK(again == paths);
    return 0;
}
