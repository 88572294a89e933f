// The bug report server's reply: a status and a body, of which only a success that begins
// with "OK" counts as received. The first two bytes are the status, the rest is the body.
#include "FuzzSupport.h"

#include "net/BugReportText.h"

ORVANE_FUZZ_TARGET
{
    if (size < 2)
        return 0;
    const int status = int(data[0]) << 8 | int(data[1]);
    const QByteArray body = fuzz::Bytes(data + 2, size - 2);
    const bool accepted = net::ReplyAccepted(status, body);
    const bool expected = status >= 200 && status < 300 && body.left(2).toUpper() == "OK";
    FUZZ_CHECK(accepted == expected, QString::number(status) + " " + QString::fromLatin1(body.left(16).toHex()));
    return 0;
}
