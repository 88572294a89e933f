#pragma once
// Reading zip archives (libzip) and the CRC-32 check value (zlib).
#include <QByteArray>
#include <QString>
#include <memory>

namespace plugins {

// The standard reflected CRC-32 (IEEE 802.3) of the bytes.
quint32 Crc32(const QByteArray& bytes);

// A zip archive opened read-only. Entries are numbered from 0 in archive order.
class ZipReader {
public:
    struct Entry {
        QString name;        // the entry's path inside the archive, as stored
        bool folder = false; // a folder entry (its name ends in "/")
        bool link = false;   // a symbolic link (Unix attributes)
        qint64 size = 0;     // uncompressed size as the archive states it
    };

    ZipReader();
    ~ZipReader();
    ZipReader(const ZipReader&) = delete;
    ZipReader& operator=(const ZipReader&) = delete;

    // False when the file is missing or no zip archive.
    bool Open(const QString& path);
    void Close();
    bool IsOpen() const;
    int Count() const;
    Entry At(int index) const;
    // Writes the entry's bytes to the file at destination (replacing it atomically). Refuses
    // folders, links, entries over maxBytes (as stated or as read) and entries whose data are
    // damaged (their CRC does not match); false then, and the destination is left alone.
    bool Extract(int index, const QString& destination, qint64 maxBytes) const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace plugins
