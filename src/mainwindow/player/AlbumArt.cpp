#include "mainwindow/player/AlbumArt.h"

#include "codecs/ID3V2Reader.h"

#include <QBuffer>
#include <QImageReader>

namespace player {

namespace {

QImage Decode(const QByteArray& data)
{
    QByteArray copy = data;
    QBuffer buffer(&copy);
    if (!buffer.open(QIODevice::ReadOnly))
        return {};
    QImageReader reader(&buffer);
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
