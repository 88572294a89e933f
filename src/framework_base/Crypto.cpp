/*
 * Turns bytes into MD5 digests and hex text, and hex text back into bytes; a file is fed to the
 * hash as a stream, so its size does not matter for memory.
 */
#include "framework_base/Crypto.h"
#include "framework_base/RegularFile.h"

#include <QCryptographicHash>
#include <QFile>

namespace fw {

QByteArray MD5(const QByteArray& data) { return QCryptographicHash::hash(data, QCryptographicHash::Md5); }
QString MD5Hex(const QByteArray& data) { return QString::fromLatin1(MD5(data).toHex()); }

QString MD5OfFile(const QString& path)
{
    QFile f;
    if (!OpenRegularFile(path, f))
        return {};
    QCryptographicHash h(QCryptographicHash::Md5);
    // A false here means the file was not read to its end, so no digest of a part is returned.
    if (!h.addData(&f))
        return {};
    return QString::fromLatin1(h.result().toHex());
}

QString EncodeHex(const QByteArray& data) { return QString::fromLatin1(data.toHex().toUpper()); }
QByteArray DecodeHex(const QString& hex) { return QByteArray::fromHex(hex.toLatin1()); }

} // namespace fw
