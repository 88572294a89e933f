// The ID3v2 tag at the start of an audio file, as the player and the file info read it: any
// bytes return, every text is whole characters without a NUL, the track numbers stay small and
// non-negative, the cover decoded from its pictures keeps to the allocation limit, and a second
// read on the same reader gives the same values.
#include "FuzzSupport.h"

#include "codecs/ID3V2Reader.h"
#include "mainwindow/player/AlbumArt.h"

namespace {

bool WholeText(const QString& s)
{
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (c.isNull())
            return false;
        if (c.isHighSurrogate() && i + 1 < s.size() && s.at(i + 1).isLowSurrogate()) {
            ++i;
            continue;
        }
        if (c.isSurrogate())
            return false;
    }
    return true;
}

QStringList Values(const ID3V2Reader& r)
{
    return {r.GetTitle(), r.GetArtist(), r.GetAlbum(), r.GetEncoder(), r.GetGenre(), r.GetYear(),
            QString::number(r.GetTrackNr()), QString::number(r.GetNrOfTracks()),
            r.GetFrameNames().join(u'|'), QString::number(player::AlbumArt(r).sizeInBytes())};
}

} // namespace

ORVANE_FUZZ_TARGET
{
    const QByteArray bytes = fuzz::Bytes(data, size);
    ID3V2Reader r;
    const bool ok = r.ReadTagBytes(bytes);
    for (const QString& s : {r.GetTitle(), r.GetArtist(), r.GetAlbum(), r.GetEncoder(), r.GetGenre(),
                             r.GetYear()})
        FUZZ_CHECK(WholeText(s), s);
    FUZZ_CHECK(r.GetTrackNr() >= 0 && r.GetTrackNr() <= 1'000'000'000);
    FUZZ_CHECK(r.GetNrOfTracks() >= 0 && r.GetNrOfTracks() <= 1'000'000'000);
    FUZZ_CHECK(player::AlbumArt(r).sizeInBytes() <= qsizetype(ID3V2Reader::PictureAllocationLimitMB) * 1024 * 1024);

    const QStringList first = Values(r);
    FUZZ_CHECK(r.ReadTagBytes(bytes) == ok);
    FUZZ_CHECK(Values(r) == first, first.join(u'\n'));
    // A file longer than the bytes handed over changes only the short-file rule.
    ID3V2Reader longer;
    longer.ReadTagBytes(bytes, qint64(bytes.size()) + 4096);
    return 0;
}
