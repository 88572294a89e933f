// The cover of a tag (player::AlbumArt over the tag reader's pictures), with the rest of what
// the reader reads beside it: versions, pictures, and damaged or hostile tags.
#include "codecs/ID3V2Reader.h"
#include "mainwindow/player/AlbumArt.h"
#include "support/AudioFixtures.h"
#include "support/TagFixtures.h"
#include "support/PictureFixtures.h"

#include <QBuffer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <random>

using audiofix::Tag;

using tagfix::Read;
using tagfix::WithAudio;

TEST(Id3v2AlbumArt, Version22FramesFillEveryValue)
{
    const QByteArray tag = Tag(2).Text("TT2", " Title ").Text("TP1", "Artist").Text("TAL", "Album")
                               .Text("TCO", "(17)").Text("TYE", "1999").Text("TRK", "3/12")
                               .Apic(audiofix::PngBytes(5, 4)).Bytes();
    auto res = Read(WithAudio(tag));
    ASSERT_TRUE(res.ok);
    EXPECT_EQ(res.r.GetTitle(), "Title");
    EXPECT_EQ(res.r.GetArtist(), "Artist");
    EXPECT_EQ(res.r.GetAlbum(), "Album");
    EXPECT_EQ(res.r.GetGenre(), "Rock");
    EXPECT_EQ(res.r.GetYear(), "1999");
    EXPECT_EQ(res.r.GetTrackNr(), 3);
    EXPECT_EQ(res.r.GetNrOfTracks(), 12);
    EXPECT_EQ(player::AlbumArt(res.r).size(), QSize(5, 4));
    EXPECT_EQ(res.r.GetFrameNames(), (QStringList{"TT2", "TP1", "TAL", "TCO", "TYE", "TRK", "PIC"}));
}

TEST(Id3v2AlbumArt, PicturesPaddingAndReuse)
{
    // A picture frame that holds no picture leaves the place to the next.
    auto two = Read(WithAudio(Tag(3).Apic("not a picture at all").Apic(audiofix::PngBytes(7, 2)).Bytes()));
    EXPECT_EQ(player::AlbumArt(two.r).size(), QSize(7, 2));
    // Padding first: true, nothing read, no frame names.
    auto pad = Read(WithAudio(Tag(3).Padding(30).Bytes()));
    EXPECT_TRUE(pad.ok);
    EXPECT_TRUE(pad.r.GetTitle().isEmpty());
    EXPECT_TRUE(pad.r.GetFrameNames().isEmpty());
    // Skipped frames are named, padding is not.
    auto names = Read(WithAudio(Tag(3).Text("TXXX", "x").Text("TIT2", "t").Padding(8).Bytes()));
    EXPECT_EQ(names.r.GetFrameNames(), (QStringList{"TXXX", "TIT2"}));
    // One reader read twice: the second, untagged file leaves every value at its start.
    ID3V2Reader r;
    ASSERT_TRUE(r.ReadTagBytes(WithAudio(Tag(3).Text("TIT2", "t").Text("TPE1", "a")
                                          .Apic(audiofix::PngBytes()).Text("TRCK", "2/3").Bytes())));
    EXPECT_FALSE(r.ReadTagBytes(QByteArray(100, 'x')));
    EXPECT_TRUE(r.GetTitle().isEmpty());
    EXPECT_TRUE(r.GetArtist().isEmpty());
    EXPECT_TRUE(player::AlbumArt(r).isNull());
    EXPECT_TRUE(r.GetFrameNames().isEmpty());
    EXPECT_EQ(r.GetTrackNr(), 0);
    EXPECT_EQ(r.GetTagVersion(), "ID3V2.0");
}

TEST(Id3v2AlbumArt, HostileTagsReturnAndKeepWhatFits)
{
    // A tag size past the end of the file.
    auto pastEnd = Read(Tag(3).Text("TIT2", "kept").Bytes(1 << 27) + QByteArray(10, 0));
    EXPECT_EQ(pastEnd.r.GetTitle(), "kept");
    // A frame that claims 0x7FFFFFFF bytes: its body is what the area holds.
    const QByteArray huge = QByteArray("TPE1") + Tag::Plain32(0x7FFFFFFF) + QByteArray(2, 0) + QByteArray(1, 0) + "Artist";
    auto big = Read(WithAudio(Tag(3).Text("TIT2", "t").Raw(huge).Bytes()));
    EXPECT_EQ(big.r.GetTitle(), "t");
    EXPECT_TRUE(big.r.GetArtist().startsWith("Artist"));
    // A frame of size 0 has no body, and the next frame is still read.
    auto zero = Read(WithAudio(Tag(3).Frame("TIT2", {}).Text("TPE1", "after").Bytes()));
    EXPECT_EQ(zero.r.GetArtist(), "after");
    // Unsynchronised data is read unchanged.
    auto unsync = Read(WithAudio(Tag(3, 0x80).Text("TIT2", "plain").Bytes()));
    EXPECT_EQ(unsync.r.GetTitle(), "plain");
    // A picture frame without terminators.
    auto unterminated = Read(WithAudio(Tag(3).Frame("APIC", QByteArray(1, 0) + "image/png").Bytes()));
    EXPECT_TRUE(player::AlbumArt(unterminated.r).isNull());
    // A 40 MB picture frame of junk, and a PNG that claims 30,000 x 30,000 pixels.
    auto junk = Read(WithAudio(Tag(3).Apic(QByteArray(40 * 1024 * 1024, char(0x5A))).Text("TIT2", "after junk").Bytes()));
    EXPECT_EQ(junk.r.GetTitle(), "after junk");
    EXPECT_TRUE(player::AlbumArt(junk.r).isNull());
    QByteArray png = audiofix::PngBytes(2, 2);
    qToBigEndian(quint32(30000), png.data() + 16);
    qToBigEndian(quint32(30000), png.data() + 20);
    auto claim = Read(WithAudio(Tag(3).Apic(png).Text("TIT2", "t").Bytes()));
    EXPECT_TRUE(player::AlbumArt(claim.r).isNull());
    EXPECT_EQ(claim.r.GetTitle(), "t");
}

// The two limits of the reader on tags that only declare large sizes: a picture that would
// decode to more than 64 MB is not decoded, and no more than the first 64 MB of a file is read,
// however large a tag says it is.
TEST(Id3v2AlbumArt, PictureLimitAndReadCap)
{
    // A blank PNG of 4,500 x 4,500 pixels takes some 100 KB, and would decode to 81 MB: over
    // the limit, though under what Qt itself allows.
    const qint64 big = 4500LL * 4500 * 4;
    ASSERT_GT(big, qint64(ID3V2Reader::PictureAllocationLimitMB) * 1024 * 1024);
    QByteArray png;
    {
        QImage blank(4500, 4500, QImage::Format_ARGB32);
        blank.fill(Qt::transparent);
        QBuffer buf(&png);
        buf.open(QIODevice::WriteOnly);
        ASSERT_TRUE(blank.save(&buf, "PNG"));
    }
    ASSERT_LT(png.size(), 4 * 1024 * 1024);
    auto over = Read(WithAudio(Tag(3).Apic(png).Text("TIT2", "after").Bytes()));
    EXPECT_TRUE(player::AlbumArt(over.r).isNull()) << player::AlbumArt(over.r).width();
    EXPECT_EQ(over.r.GetTitle(), "after");

    // A tag that declares 100 MB, with a frame whose body runs past the first 64 MB and one
    // more frame after it. The file is sparse: its gap takes no room on disk.
    QTemporaryDir dir;
    const QString path = dir.filePath("declared.mp3");
    const qint64 gap = 70LL * 1024 * 1024;
    const QByteArray head = Tag(3).Text("TIT2", "kept").Raw(QByteArray("TXXX") + Tag::Plain32(quint32(gap))
                                                            + QByteArray(2, 0)).Bytes(100LL * 1024 * 1024);
    const QByteArray after = QByteArray("TPE1") + Tag::Plain32(7) + QByteArray(2, 0) + QByteArray(1, 0) + "beyond";
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(head), head.size());
        ASSERT_TRUE(f.seek(head.size() + gap));
        ASSERT_EQ(f.write(after + QByteArray(64, char(0xAA))), after.size() + 64);
    }
    ASSERT_GT(QFileInfo(path).size(), ID3V2Reader::MaxTagBytes);
    ID3V2Reader r;
    EXPECT_TRUE(r.ReadTag(path));
    EXPECT_EQ(r.GetTitle(), "kept");
    EXPECT_EQ(r.GetArtist(), "");   // it stands past what the reader takes in
}

// A cover is told by its first bytes and decoded by that kind's reader alone: JPEG, PNG, GIF and
// BMP, whatever the frame calls them. Bytes of any other kind that Qt could read are no cover.
TEST(Id3v2AlbumArt, ACoverIsDecodedOnlyAsTheKindItsBytesShow)
{
    auto encoded = [](const char* format) {
        QImage img(5, 4, QImage::Format_RGB32);
        img.fill(Qt::blue);
        QByteArray bytes;
        QBuffer buf(&bytes);
        buf.open(QIODevice::WriteOnly);
        return img.save(&buf, format) ? bytes : QByteArray();
    };
    // 1 x 1, written by hand: Qt has no GIF writer.
    const QByteArray gif = QByteArray::fromHex("47494638396101000100800000ffffff0000002c00000000010001000002024401003b");
    struct Case {
        const char* name;
        QByteArray bytes;
        QSize cover;   // empty: none
    };
    const Case cases[] = {
        {"jpeg", encoded("JPEG"), QSize(5, 4)},
        {"png", encoded("PNG"), QSize(5, 4)},
        {"bmp", encoded("BMP"), QSize(5, 4)},
        {"gif", gif, QSize(1, 1)},
        {"ppm", encoded("PPM"), QSize()},
        {"pgm", encoded("PGM"), QSize()},
        {"xpm", encoded("XPM"), QSize()},
        {"xbm", encoded("XBM"), QSize()},
        {"svg", QByteArray("<svg xmlns='http://www.w3.org/2000/svg' width='5' height='4'><rect width='5' height='4'/></svg>"), QSize()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.bytes.isEmpty());
        auto res = Read(WithAudio(Tag(3).Apic(c.bytes).Bytes()));
        ASSERT_TRUE(res.ok);
        const QImage art = player::AlbumArt(res.r);
        EXPECT_EQ(art.isNull() ? QSize() : art.size(), c.cover);
    }
    // Of a frame that is no cover and a PNG after it, the PNG is the cover.
    auto second = Read(WithAudio(Tag(3).Apic(encoded("PPM")).Apic(encoded("PNG")).Bytes()));
    EXPECT_EQ(player::AlbumArt(second.r).size(), QSize(5, 4));
}

TEST(Id3v2AlbumArt, MutatedTagsAlwaysReturn)
{
    const QByteArray seeds[] = {
        WithAudio(Tag(2).Text("TT2", "t").Text("TP1", "a").Apic(audiofix::PngBytes()).Bytes()),
        WithAudio(Tag(3).Extended(6).Text("TIT2", "t", 1).Text("TCON", "(3)").Apic(audiofix::PngBytes()).Padding(16).Bytes()),
        WithAudio(Tag(4).Text("TIT2", "title", 3).Text("TDRC", "2001").Text("TRCK", "1/9").Bytes()),
    };
    std::mt19937 rng(20261217);
    for (int i = 0; i < 10000; ++i) {
        QByteArray b = seeds[i % 3];
        const int edits = 1 + int(rng() % 8);
        for (int e = 0; e < edits; ++e) {
            const int at = int(rng() % quint32(b.size()));
            switch (rng() % 3) {
            case 0: b[at] = char(rng()); break;
            case 1: b.truncate(std::max(19, at)); break;
            default: b.insert(at, QByteArray(int(rng() % 5), char(rng()))); break;
            }
        }
        ID3V2Reader r;
        r.ReadTagBytes(b);
        ASSERT_LE(r.GetTitle().size(), b.size());
    }
}

TEST(Id3v2AlbumArt, ReadsLameTagsWithCoverFromAFile)
{
    if (!audiofix::HaveLame())
        GTEST_SKIP() << "lame is not installed (scripts/setup.sh adds it)";
    QTemporaryDir dir;
    const QString cover = dir.filePath("cover.png");
    audiofix::WriteFile(cover, audiofix::PngBytes(9, 6, Qt::blue));
    const QString mp3 = dir.filePath("song.mp3");
    ASSERT_TRUE(audiofix::MakeMp3(mp3, 1.0, {"--id3v2-only", "--tt", "Morning", "--ta", "The Band",
                                              "--tl", "First", "--tn", "4/10", "--ti", cover}));
    ID3V2Reader r;
    ASSERT_TRUE(r.ReadTag(mp3));
    EXPECT_EQ(r.GetTagVersion(), "ID3V2.3");
    EXPECT_EQ(r.GetTitle(), "Morning");
    EXPECT_EQ(r.GetArtist(), "The Band");
    EXPECT_EQ(r.GetAlbum(), "First");
    EXPECT_EQ(r.GetTrackNr(), 4);
    EXPECT_EQ(r.GetNrOfTracks(), 10);
    EXPECT_EQ(player::AlbumArt(r).size(), QSize(9, 6));
    EXPECT_FALSE(ID3V2Reader().ReadTag(dir.filePath("missing.mp3")));
}
