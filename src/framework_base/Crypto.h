#pragma once
// Digests and hex text.
#include <QByteArray>
#include <QString>

namespace fw {

QByteArray MD5(const QByteArray& data);          // the 16 raw bytes
QString MD5Hex(const QByteArray& data);          // 32 lower-case hex digits
// Lower-case digest of a file's bytes; "" when the file cannot be read.
QString MD5OfFile(const QString& path);
QString EncodeHex(const QByteArray& data);       // upper-case, no separators
QByteArray DecodeHex(const QString& hex);

} // namespace fw
