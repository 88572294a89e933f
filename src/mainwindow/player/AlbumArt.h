#pragma once
// The cover of the selected song: the tag reader keeps its pictures as bytes, this decodes them.
#include <QImage>
#include <memory>

class ID3V2Reader;

namespace player {

// The first of the tag's pictures that loads, each decoded from memory within
// ID3V2Reader::PictureAllocationLimitMB; a null image when none does.
QImage AlbumArt(const ID3V2Reader& tags);
// The same, decoded once for each tag that was read (the cover is painted often); a null
// image for no tag.
const QImage& CachedAlbumArt(const std::shared_ptr<const ID3V2Reader>& tags);

} // namespace player
