/*
 * Computes CRC-32 values and reads zip archives through a libzip handle that ZipReader hides in
 * Impl. Open must succeed before entries can be read; with no archive open, Count gives 0 and At
 * an empty Entry. Extract relies on At for its refusals, then streams the data into a temporary
 * file that replaces the destination only after every check has passed.
 */
#include "plugins/Zip.h"

#include <QFile>
#include <QSaveFile>
#include <sys/stat.h>
#include <zip.h>
#include <zlib.h>

namespace plugins {

quint32 Crc32(const QByteArray& bytes)
{
    uLong crc = crc32(0L, Z_NULL, 0);
    const auto* data = reinterpret_cast<const Bytef*>(bytes.constData());
    qint64 left = bytes.size();
    while (left > 0) {
        // zlib takes a 32-bit length, so longer input goes in pieces of at most 1 GiB, each
        // continuing from the previous value. Empty input skips the loop and gives 0.
        const uInt n = uInt(std::min<qint64>(left, 1 << 30));
        crc = crc32(crc, data, n);
        data += n;
        left -= n;
    }
    return quint32(crc);
}

struct ZipReader::Impl {
    zip_t* archive = nullptr;
};

ZipReader::ZipReader() : d(std::make_unique<Impl>()) {}
ZipReader::~ZipReader() { Close(); }

bool ZipReader::Open(const QString& path)
{
    // Releases an archive that is still open, so a reader can be used again without leaking its
    // handle.
    Close();
    int error = 0;
    // The first try asks libzip for its stricter consistency checks; an archive that fails them
    // gets a second try without.
    d->archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!d->archive)
        d->archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
    return d->archive != nullptr;
}

void ZipReader::Close()
{
    // Discarding frees the handle without writing anything back to the archive.
    if (d->archive)
        zip_discard(d->archive);
    d->archive = nullptr;
}

bool ZipReader::IsOpen() const { return d->archive != nullptr; }

int ZipReader::Count() const
{
    if (!d->archive)
        return 0;
    const zip_int64_t n = zip_get_num_entries(d->archive, 0);
    return n < 0 ? 0 : int(std::min<zip_int64_t>(n, 1 << 30));
}

ZipReader::Entry ZipReader::At(int index) const
{
    Entry e;
    if (!d->archive || index < 0 || index >= Count())
        return e;
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(d->archive, zip_uint64_t(index), 0, &st) != 0)
        return e;
    // A field counts only when libzip marks it as valid. A missing name stays empty, which Extract
    // refuses.
    e.name = (st.valid & ZIP_STAT_NAME) && st.name ? QString::fromUtf8(st.name) : QString();
    e.folder = e.name.endsWith(QLatin1Char('/'));
    e.size = (st.valid & ZIP_STAT_SIZE) ? qint64(std::min<zip_uint64_t>(st.size, INT64_MAX)) : 0;
    zip_uint8_t opsys = 0;
    zip_uint32_t attributes = 0;
    // For entries made on Unix the upper 16 bits hold the file mode: 0xA1FF0000 gives 0xA1FF,
    // whose type bits 0xA000 mean a symbolic link.
    if (zip_file_get_external_attributes(d->archive, zip_uint64_t(index), 0, &opsys, &attributes) == 0
        && opsys == ZIP_OPSYS_UNIX)
        e.link = ((attributes >> 16) & S_IFMT) == S_IFLNK;
    return e;
}

bool ZipReader::Extract(int index, const QString& destination, qint64 maxBytes) const
{
    const Entry e = At(index);
    if (e.name.isEmpty() || e.folder || e.link || e.size > maxBytes)
        return false;
    zip_file_t* f = zip_fopen_index(d->archive, zip_uint64_t(index), 0);
    if (!f)
        return false;
    QSaveFile out(destination);
    bool ok = out.open(QIODevice::WriteOnly);
    qint64 total = 0;
    char buf[65536];
    // Reads on until libzip reports the end, even once the stated size is reached, because the CRC
    // is compared only there.
    while (ok) {
        const zip_int64_t n = zip_fread(f, buf, sizeof buf);
        if (n < 0) {
            ok = false;   // damaged data or a CRC that does not match
            break;
        }
        if (n == 0)
            break;
        total += n;
        // The stated size was checked above, but the limit is applied again to the bytes that
        // really come out.
        if (total > maxBytes || out.write(buf, n) != n)
            ok = false;
    }
    zip_fclose(f);
    if (ok && total != e.size)
        ok = false;
    if (!ok) {
        out.cancelWriting();
        return false;
    }
    return out.commit();
}

} // namespace plugins
