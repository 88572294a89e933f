#pragma once
// Compressed reply bodies for network tests: a body of `size` zero bytes as a server sends it
// with "Content-Encoding: gzip", made block by block (a gigabyte of zeros is about a megabyte).
#include <QByteArray>
#include <algorithm>
#include <zlib.h>

namespace testsupport {

inline QByteArray GzipOfZeros(qint64 size)
{
    z_stream z{};
    if (deflateInit2(&z, 9, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY) != Z_OK)
        return {};
    static const QByteArray block(1 << 20, '\0');
    QByteArray out;
    char buf[1 << 16];
    qint64 left = size;
    int flush = Z_NO_FLUSH;
    do {
        const int n = int(std::min<qint64>(left, block.size()));
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(block.constData()));
        z.avail_in = uInt(n);
        left -= n;
        flush = left == 0 ? Z_FINISH : Z_NO_FLUSH;
        do {
            z.next_out = reinterpret_cast<Bytef*>(buf);
            z.avail_out = sizeof buf;
            deflate(&z, flush);
            out.append(buf, qsizetype(sizeof buf - z.avail_out));
        } while (z.avail_out == 0);
    } while (flush != Z_FINISH);
    deflateEnd(&z);
    return out;
}

} // namespace testsupport
