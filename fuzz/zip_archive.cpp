// The firmware archive: any file opened as a zip archive lists its entries, and extracting
// each one either writes exactly the bytes the entry states (within the size limit) or fails
// and leaves the destination as it was.
#include "FuzzSupport.h"

#include "plugins/Zip.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

constexpr qint64 kLimit = 1 << 20;
const QByteArray kUntouched("untouched");

void Write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    FUZZ_CHECK(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    FUZZ_CHECK(f.write(bytes) == bytes.size());
}

QByteArray Read(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

ORVANE_FUZZ_TARGET
{
    static QTemporaryDir dir;
    const QString archive = QDir(dir.path()).filePath("fuzz.zip");
    const QString out = QDir(dir.path()).filePath("image.bin");
    Write(archive, fuzz::Bytes(data, size));
    plugins::ZipReader zip;
    if (!zip.Open(archive)) {
        FUZZ_CHECK(!zip.IsOpen() && zip.Count() == 0);
        return 0;
    }
    const int count = zip.Count();
    FUZZ_CHECK(count >= 0);
    for (int i = 0; i < std::min(count, 64); ++i) {
        const plugins::ZipReader::Entry e = zip.At(i);
        FUZZ_CHECK(e.size >= 0);
        Write(out, kUntouched);
        if (zip.Extract(i, out, kLimit)) {
            FUZZ_CHECK(!e.folder && !e.link && !e.name.isEmpty());
            const qint64 written = QFileInfo(out).size();
            FUZZ_CHECK(written == e.size && written <= kLimit,
                       QStringLiteral("entry %1 states %2 bytes, %3 written").arg(i).arg(e.size).arg(written));
        } else {
            FUZZ_CHECK(Read(out) == kUntouched, QStringLiteral("a failed extraction of entry %1 changed the file").arg(i));
        }
    }
    FUZZ_CHECK(zip.At(-1).name.isEmpty() && zip.At(count).name.isEmpty());
    FUZZ_CHECK(!zip.Extract(count, out, kLimit));
    return 0;
}
