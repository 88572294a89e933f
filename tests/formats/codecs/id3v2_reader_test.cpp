// The ID3v2 tag reader: versions, frame sizes, texts, pictures, and damaged or hostile tags.
#include "formats/codecs/ID3V2Reader.h"
#include "support/AudioFixtures.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <random>

using audiofix::Tag;

namespace {

// A tag followed by enough audio-like bytes that the file is longer than 18 bytes.
QByteArray WithAudio(const QByteArray& tag) { return tag + QByteArray(64, char(0xAA)); }


struct ReadResult {
    bool ok;
    ID3V2Reader r;
};

ReadResult Read(const QByteArray& bytes)
{
    ReadResult res{false, {}};
    res.ok = res.r.ReadTagBytes(bytes);
    return res;
}

} // namespace

TEST(Id3v2Reader, HeaderRules)
{
    // 18 bytes with the marker are too short; a lower-case marker is accepted.
    QByteArray eighteen = QByteArray("ID3") + QByteArray(15, 0);
    EXPECT_FALSE(Read(eighteen).ok);
    QByteArray lower = Tag(3).Text("TIT2", "Song").Bytes();
    lower[0] = 'i'; lower[1] = 'd';
    auto l = Read(WithAudio(lower));
    EXPECT_TRUE(l.ok);
    EXPECT_EQ(l.r.GetTitle(), "Song");
    EXPECT_EQ(l.r.GetTagVersion(), "ID3V2.3");
    // A tag size of 0: no frame, false, the version kept.
    auto empty = Read(WithAudio(Tag(4).Bytes()));
    EXPECT_FALSE(empty.ok);
    EXPECT_EQ(empty.r.GetTagVersion(), "ID3V2.4");
    EXPECT_FALSE(Read(QByteArray(64, 'x')).ok);
}

TEST(Id3v2Reader, Version22FramesFillEveryValue)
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
    EXPECT_EQ(res.r.GetAlbumArt().size(), QSize(5, 4));
    EXPECT_EQ(res.r.GetFrameNames(), (QStringList{"TT2", "TP1", "TAL", "TCO", "TYE", "TRK", "PIC"}));
}

TEST(Id3v2Reader, Version24SizeFallsBackToPlainWhenNoFrameFollows)
{
    // Size bytes 00 00 01 10: 144 as 7-bit groups, 272 as a plain number.
    auto frame = [](const QByteArray& body) {
        return QByteArray("TIT2") + QByteArray("\x00\x00\x01\x10", 4) + QByteArray(2, 0) + body;
    };
    const QByteArray body144 = QByteArray(1, 0) + QByteArray(143, 'a');
    const QByteArray next = Tag(4).Text("TALB", "Album").Bytes().mid(10);
    auto syncsafe = Read(WithAudio(Tag(4).Raw(frame(body144) + next).Bytes()));
    EXPECT_EQ(syncsafe.r.GetTitle(), QString(143, 'a'));
    EXPECT_EQ(syncsafe.r.GetAlbum(), "Album");

    const QByteArray body272 = QByteArray(1, 0) + QByteArray(271, 'b');
    auto plain = Read(WithAudio(Tag(4).Raw(frame(body272)).Padding(40).Bytes()));
    EXPECT_EQ(plain.r.GetTitle(), QString(271, 'b'));
    EXPECT_EQ(plain.r.GetFrameNames(), QStringList{"TIT2"});
}

TEST(Id3v2Reader, ExtendedHeadersAreSkippedByTheirVersion)
{
    for (int major : {3, 4}) {
        auto res = Read(WithAudio(Tag(major).Extended(6).Text("TPE1", "Artist").Bytes()));
        EXPECT_TRUE(res.ok) << major;
        EXPECT_EQ(res.r.GetArtist(), "Artist") << major;
    }
}

TEST(Id3v2Reader, YearsTracksAndGenres)
{
    EXPECT_EQ(Read(WithAudio(Tag(4).Text("TDRC", "2009-05-12").Bytes())).r.GetYear(), "2009");
    EXPECT_EQ(Read(WithAudio(Tag(3).Text("TYER", " 1999 ").Bytes())).r.GetYear(), "1999");
    EXPECT_EQ(Read(WithAudio(Tag(4).Text("TDRC", "2009").Text("TYER", "1999").Bytes())).r.GetYear(), "1999");
    // The recording time keeps its first four characters; a character outside the basic plane
    // is one character and is never cut in half.
    const QString face = QString::fromUtf8("\xF0\x9F\x98\x80");
    for (int enc : {1, 3}) {
        EXPECT_EQ(Read(WithAudio(Tag(4).Text("TDRC", "abc" + face + "d", enc).Bytes())).r.GetYear(), "abc" + face);
        EXPECT_EQ(Read(WithAudio(Tag(4).Text("TDRC", face + face + face + face + face, enc).Bytes())).r.GetYear(),
                  face + face + face + face);
    }

    struct Track { QString text; int nr, count; };
    for (const Track& t : {Track{"3/12", 3, 12}, {"7", 7, 0}, {"3 of 12", 0, 0}, {"/12", 0, 12},
                           {"3/", 3, 0}, {QString("3") + QChar(0), 3, 0}}) {
        ID3V2Reader r;
        r.ReadTrackTag(t.text);
        EXPECT_EQ(r.GetTrackNr(), t.nr) << qPrintable(t.text);
        EXPECT_EQ(r.GetNrOfTracks(), t.count) << qPrintable(t.text);
    }

    struct Genre { QString stored, shown; };
    for (const Genre& g : {Genre{"(17)", "Rock"}, {"17", "Rock"}, {"(17)Rock & more", "Rock"},
                           {"Chillout", "Chillout"}, {"(RX)", "Blues"}, {"255", ""}, {"(200)", ""},
                           {"(40", "AlternRock"}, {"(128)", "Club - House"}}) {
        auto res = Read(WithAudio(Tag(3).Text("TCON", g.stored).Bytes()));
        EXPECT_EQ(res.r.GetGenre(), g.shown) << qPrintable(g.stored);
    }
    EXPECT_EQ(Read(WithAudio(Tag(3).Text("TIT2", "x").Bytes())).r.GetGenre(), "");
}

TEST(Id3v2Reader, TextEncodingsAndMends)
{
    struct Case { QByteArray body; int enc; QString text; };
    const QChar hi(char16_t(0xD83D)), lo(char16_t(0xDE00));
    const Case cases[] = {
        {QByteArray("\xFF\xFE\x41\x00\x42\x00", 6), 1, "AB"},
        {QByteArray("\xFE\xFF\x00\x41", 4), 1, "A"},
        {QByteArray("\x00\x41", 2), 1, "A"},
        {QByteArray("\xE9t\xE9", 3), 7, QString::fromUtf8("\xC3\xA9t\xC3\xA9")},
        {QByteArray("\xE9", 1), 0, QString::fromUtf8("\xC3\xA9")},
        {QByteArray("\xC3\xA9", 2), 3, QString::fromUtf8("\xC3\xA9")},
        {QByteArray("\x00\x41\x00\x42", 4), 2, "AB"},
        // NUL characters stay in the text (they part the values of a frame); each value of a
        // UTF-16 text may carry its own byte-order mark.
        {QByteArray("one\0two", 7), 0, QStringLiteral("one") + QChar(0) + "two"},
        {QByteArray("\xFF\xFE" "a\0\0\0\xFE\xFF" "\0b", 10), 1, QStringLiteral("a") + QChar(0) + "b"},
        {QByteArray("\0a\0\0", 4), 2, QStringLiteral("a") + QChar(0)},
        // Surrogate halves: a pair is one character, a lone half becomes U+FFFD.
        {QByteArray("\xFF\xFE\x3D\xD8\x00\xDE", 6), 1, QString(hi) + lo},
        {QByteArray("\xFF\xFE\x3D\xD8\x41\x00", 6), 1, QString(QChar(0xFFFD)) + "A"},
        {QByteArray("\xD8\x3D", 2), 2, QString(QChar(0xFFFD))},
        // An odd count leaves its last byte out.
        {QByteArray("\x00\x41\x00", 3), 2, "A"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ID3V2Reader::ReadTextTag(c.body, c.enc), c.text) << c.body.toHex().constData();
}

// Version 2.4 parts the values of one text frame with NUL: the title, artist, album and genre
// show them all joined by " / ", a terminator or an empty value adds nothing, and the encoder,
// year and track take the first.
TEST(Id3v2Reader, SeveralValuesOfOneTextFrame)
{
    const QString nul(QChar(0));
    for (int enc : {0, 1, 3}) {
        SCOPED_TRACE(enc);
        const QByteArray tag = Tag(4).Text("TPE1", "First Artist" + nul + "Second" + nul, enc)
                                   .Text("TIT2", "Song" + nul, enc)
                                   .Text("TALB", "A" + nul + nul + " B " + nul + " ", enc)
                                   .Text("TCON", "17" + nul + "Chillout" + nul + "(40)", enc)
                                   .Text("TENC", "lame" + nul + "other", enc)
                                   .Text("TDRC", "2009-05" + nul + "2010", enc)
                                   .Text("TRCK", "3/12" + nul + "4/12", enc).Bytes();
        auto res = Read(WithAudio(tag));
        ASSERT_TRUE(res.ok);
        EXPECT_EQ(res.r.GetArtist(), "First Artist / Second");
        EXPECT_EQ(res.r.GetTitle(), "Song");
        EXPECT_EQ(res.r.GetAlbum(), "A / B");
        EXPECT_EQ(res.r.GetGenre(), "Rock / Chillout / AlternRock");
        EXPECT_EQ(res.r.GetEncoder(), "lame");
        EXPECT_EQ(res.r.GetYear(), "2009");
        EXPECT_EQ(res.r.GetTrackNr(), 3);
        EXPECT_EQ(res.r.GetNrOfTracks(), 12);
    }
    // UTF-16 with a mark on each value, little-endian then big-endian; UTF-16BE without marks.
    const QByteArray marked = QByteArray("\x01" "\xFF\xFE" "A\0" "\0\0" "\xFE\xFF" "\0B" "\0\0", 13);
    const QByteArray plain = QByteArray("\x02" "\0x" "\0\0" "\0y", 7);
    auto utf16 = Read(WithAudio(Tag(4).Frame("TPE1", marked).Frame("TIT2", plain).Bytes()));
    EXPECT_EQ(utf16.r.GetArtist(), "A / B");
    EXPECT_EQ(utf16.r.GetTitle(), "x / y");
    // Nothing but terminators: an empty value, as before.
    auto empty = Read(WithAudio(Tag(4).Text("TPE1", nul + nul).Text("TCON", nul).Bytes()));
    EXPECT_TRUE(empty.ok);
    EXPECT_EQ(empty.r.GetArtist(), "");
    EXPECT_EQ(empty.r.GetGenre(), "");
}

TEST(Id3v2Reader, PicturesPaddingAndReuse)
{
    // A picture frame that holds no picture leaves the place to the next.
    auto two = Read(WithAudio(Tag(3).Apic("not a picture at all").Apic(audiofix::PngBytes(7, 2)).Bytes()));
    EXPECT_EQ(two.r.GetAlbumArt().size(), QSize(7, 2));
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
    EXPECT_TRUE(r.GetAlbumArt().isNull());
    EXPECT_TRUE(r.GetFrameNames().isEmpty());
    EXPECT_EQ(r.GetTrackNr(), 0);
    EXPECT_EQ(r.GetTagVersion(), "ID3V2.0");
}

TEST(Id3v2Reader, HostileTagsReturnAndKeepWhatFits)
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
    EXPECT_TRUE(unterminated.r.GetAlbumArt().isNull());
    // A 40 MB picture frame of junk, and a PNG that claims 30,000 x 30,000 pixels.
    auto junk = Read(WithAudio(Tag(3).Apic(QByteArray(40 * 1024 * 1024, char(0x5A))).Text("TIT2", "after junk").Bytes()));
    EXPECT_EQ(junk.r.GetTitle(), "after junk");
    EXPECT_TRUE(junk.r.GetAlbumArt().isNull());
    QByteArray png = audiofix::PngBytes(2, 2);
    qToBigEndian(quint32(30000), png.data() + 16);
    qToBigEndian(quint32(30000), png.data() + 20);
    auto claim = Read(WithAudio(Tag(3).Apic(png).Text("TIT2", "t").Bytes()));
    EXPECT_TRUE(claim.r.GetAlbumArt().isNull());
    EXPECT_EQ(claim.r.GetTitle(), "t");
}

// The two limits of the reader on tags that only declare large sizes: a picture that would
// decode to more than 64 MB is not decoded, and no more than the first 64 MB of a file is read,
// however large a tag says it is.
TEST(Id3v2Reader, PictureLimitAndReadCap)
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
    EXPECT_TRUE(over.r.GetAlbumArt().isNull()) << over.r.GetAlbumArt().width();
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

TEST(Id3v2Reader, MutatedTagsAlwaysReturn)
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

TEST(Id3v2Reader, ReadsLameTagsWithCoverFromAFile)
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
    EXPECT_EQ(r.GetAlbumArt().size(), QSize(9, 6));
    EXPECT_FALSE(ID3V2Reader().ReadTag(dir.filePath("missing.mp3")));
}
