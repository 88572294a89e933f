#include "mainwindow/player/AlbumArt.h"

#include "codecs/ID3V2Reader.h"

#include <QBuffer>
#include <QImageReader>

namespace player {

namespace {

// The picture kinds a cover may be, told by their first bytes (the frame's own MIME type or
// format name is not trusted): JPEG, PNG, GIF and BMP, the kinds tag writers put there. Bytes of
// any other kind are no cover, so a song's tag never reaches Qt's other image readers.
QByteArray CoverKind(const QByteArray& data)
{
    if (data.startsWith("\xFF\xD8\xFF"))
        return "jpeg";
    if (data.startsWith("\x89PNG\r\n\x1A\n"))
        return "png";
    if (data.startsWith("GIF87a") || data.startsWith("GIF89a"))
        return "gif";
    if (data.startsWith("BM"))
        return "bmp";
    return {};
}

QImage Decode(const QByteArray& data)
{
    const QByteArray kind = CoverKind(data);
    if (kind.isEmpty())
        return {};
    QByteArray copy = data;
    QBuffer buffer(&copy);
    if (!buffer.open(QIODevice::ReadOnly))
        return {};
    // Decoded as the kind its bytes were judged to be, by that kind's reader alone.
    QImageReader reader(&buffer, kind);
    reader.setAutoDetectImageFormat(false);
    reader.setAllocationLimit(ID3V2Reader::PictureAllocationLimitMB);
    QImage img;
    if (!reader.read(&img))
        return {};
    return img;
}

} // namespace

QImage AlbumArt(const ID3V2Reader& tags)
{
    for (const ID3V2Reader::Picture& p : tags.GetPictures())
        if (QImage img = Decode(p.data); !img.isNull())
            return img;
    return {};
}

const QImage& CachedAlbumArt(const std::shared_ptr<const ID3V2Reader>& tags)
{
    // The weak pointer keeps the tag's control block, so a later tag never takes its place
    // unnoticed.
    static std::weak_ptr<const ID3V2Reader> cachedTags;
    static QImage cachedArt;
    static const QImage none;
    if (!tags)
        return none;
    const bool same = !cachedTags.expired() && !cachedTags.owner_before(tags) && !tags.owner_before(cachedTags);
    if (!same) {
        cachedTags = tags;
        cachedArt = AlbumArt(*tags);
    }
    return cachedArt;
}

} // namespace player
