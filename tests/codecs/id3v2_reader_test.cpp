// The ID3v2 tag reader: versions, frame sizes, texts, pictures, and damaged or hostile tags.
#include "codecs/ID3V2Reader.h"
#include "support/AudioFixtures.h"
#include "support/TagFixtures.h"

#include <gtest/gtest.h>

using audiofix::Tag;

using tagfix::Read;
using tagfix::WithAudio;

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

TEST(Id3v2Reader, PicturesAreKeptAsBytesInTagOrder)
{
    // Every picture frame that holds bytes, with the type it names, whether it loads or not.
    const QByteArray png = QByteArray("\x89PNG\r\n\x1a\n", 8) + "rest";
    auto three = Read(WithAudio(Tag(3).Apic("not a picture at all").Text("TIT2", "t").Apic(png).Bytes()));
    ASSERT_EQ(three.r.GetPictures().size(), 2);
    EXPECT_EQ(three.r.GetPictures()[0].mimeType, "image/png");
    EXPECT_EQ(three.r.GetPictures()[0].data, "not a picture at all");
    EXPECT_EQ(three.r.GetPictures()[1].data, png);
    // Version 2.2 names an image format.
    auto two = Read(WithAudio(Tag(2).Apic(png).Bytes()));
    ASSERT_EQ(two.r.GetPictures().size(), 1);
    EXPECT_EQ(two.r.GetPictures()[0].mimeType, "PNG");
    EXPECT_EQ(two.r.GetPictures()[0].data, png);
    // A frame without terminators holds none; a second read starts afresh.
    auto none = Read(WithAudio(Tag(3).Frame("APIC", QByteArray(1, 0) + "image/png").Bytes()));
    EXPECT_TRUE(none.r.GetPictures().isEmpty());
    EXPECT_FALSE(three.r.ReadTagBytes(QByteArray(100, 'x')));
    EXPECT_TRUE(three.r.GetPictures().isEmpty());
}
