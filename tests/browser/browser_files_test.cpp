// The browser's rules on their own: the card's label and gauge, the length formats, the
// numbering prefixes, the kept extension, mediainfo's length text, and renames and moves that
// never replace an entry, letter case ignored as on the card.
#include "browser/BrowserFiles.h"
#include "device/DeviceFixture.h"

#include <QDir>

namespace {

using devicetest::DeviceTest;
using devicetest::ReadFile;
using devicetest::WriteFile;
namespace bf = browserfiles;

TEST(BrowserFiles, VolumeLabelAndGauge)
{
    EXPECT_EQ(bf::VolumeLabel("ORVANE SD", 3204448256LL, 7948206080LL), "ORVANE SD: 3.20GB/7.95GB");
    EXPECT_EQ(bf::VolumeLabel("ORVANE SD", 3520000000LL, 7950000000LL), "ORVANE SD: 3.52GB/7.95GB");
    struct Case { qint64 free, total; int percent; };
    for (const Case& c : {Case{3204448256LL, 7948206080LL, 40}, Case{3520000000LL, 7950000000LL, 44},
                          Case{0, 0, 0}, Case{5, 0, 0}, Case{0, 100, 0}, Case{100, 100, 100},
                          Case{999, 1000, 99}, Case{4000000000000000000LL, 8000000000000000000LL, 50}})
        EXPECT_EQ(bf::FreePercent(c.free, c.total), c.percent) << c.free << "/" << c.total;
}

TEST(BrowserFiles, LengthFormats)
{
    struct Case { double seconds; const char* row; const char* total; };
    const Case cases[] = {
        {0, "00:00", "00:00:00"},
        {59.9, "00:59", "00:00:59"},
        {95, "01:35", "00:01:35"},
        {215.4, "03:35", "00:03:35"},
        {3725, "01:02:05", "01:02:05"},
        // Every hour is shown, never only the last two digits.
        {360000, "100:00:00", "100:00:00"},
        {-3, "00:00", "00:00:00"},
        {std::numeric_limits<double>::quiet_NaN(), "00:00", "00:00:00"},
        {std::numeric_limits<double>::infinity(), "00:00", "00:00:00"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(bf::RowLength(c.seconds), c.row) << c.seconds;
        EXPECT_EQ(bf::TotalLength(c.seconds), c.total) << c.seconds;
    }
}

TEST(BrowserFiles, NumberedNamesAndKeptExtensions)
{
    EXPECT_EQ(bf::NumberPrefix(1), "01 ");
    EXPECT_EQ(bf::NumberPrefix(10), "10 ");
    EXPECT_EQ(bf::NumberPrefix(100), "100 ");
    struct Case { const char* name; const char* without; };
    const Case cases[] = {
        {"01 Intro.mp3", "Intro.mp3"},
        {"01 02 Intro.mp3", "02 Intro.mp3"},   // one prefix per press
        {"2001 Space.mp3", "2001 Space.mp3"},  // a year is no number prefix
        {"100 Last.mp3", "100 Last.mp3"},
        {"01 ", "01 "},                        // three characters or fewer
        {"ab c.mp3", "ab c.mp3"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(bf::WithoutNumber(c.name), c.without) << c.name;

    EXPECT_EQ(bf::KeptExtension("song.mp3"), ".mp3");
    EXPECT_EQ(bf::KeptExtension("song.flac"), ".flac");
    EXPECT_EQ(bf::KeptExtension("a.b.wav"), ".wav");
    EXPECT_EQ(bf::KeptExtension("README"), "");
}

TEST(BrowserFiles, MediaInfoLengthText)
{
    struct Case { const char* text; double seconds; };   // seconds < 0: no length
    const Case cases[] = {
        {"30600\n", 30.6}, {"3725000.000", 3725}, {"  120\r\n", 0.12}, {"0", 0},
        {"", -1}, {"\n", -1}, {"N/A", -1}, {"-5", -1}, {"1e309", -1}, {"12 34", -1},
        {"30600\n40000\n", -1}, {".", -1},
    };
    for (const Case& c : cases) {
        const std::optional<double> got = bf::ParseDurationMs(QString::fromUtf8(c.text));
        if (c.seconds < 0)
            EXPECT_FALSE(got.has_value()) << c.text;
        else {
            ASSERT_TRUE(got.has_value()) << c.text;
            EXPECT_DOUBLE_EQ(*got, c.seconds) << c.text;
        }
    }
}

class CardNames : public DeviceTest {};

TEST_F(CardNames, RenamesAndMovesNeverReplaceAnEntry)
{
    WriteFile(Path("f/a.mp3"), "a");
    WriteFile(Path("f/B.MP3"), "b");
    WriteFile(Path("g/A.mp3"), "other");
    fw::FolderItem a(Path("f/a.mp3"));

    for (const char* bad : {"", ".", "..", "x/y.mp3"})
        EXPECT_FALSE(bf::RenameEntry(a, QString::fromUtf8(bad))) << bad;
    EXPECT_FALSE(bf::RenameEntry(a, QString("nul") + QChar(0)));
    // Another entry's name in another letter case is taken on the card.
    EXPECT_FALSE(bf::RenameEntry(a, "b.mp3"));
    EXPECT_EQ(ReadFile(Path("f/B.MP3")), "b");
    // Its own name in another case is free.
    ASSERT_TRUE(bf::RenameEntry(a, "A.mp3"));
    EXPECT_EQ(a.NativePath(), Path("f/A.mp3"));
    EXPECT_EQ(ReadFile(Path("f/A.mp3")), "a");

    // A move into a folder that has the name already, in any case, is refused.
    EXPECT_FALSE(bf::MoveEntry(fw::FolderItem(Path("f/A.mp3")), fw::FolderItem(Path("g"))));
    EXPECT_EQ(ReadFile(Path("g/A.mp3")), "other");
    EXPECT_TRUE(bf::MoveEntry(fw::FolderItem(Path("f/B.MP3")), fw::FolderItem(Path("g"))));
    EXPECT_EQ(ReadFile(Path("g/B.MP3")), "b");
    // A folder never goes into itself.
    QDir().mkpath(Path("f/inner"));
    EXPECT_FALSE(bf::MoveEntry(fw::FolderItem(Path("f")), fw::FolderItem(Path("f/inner"))));
    EXPECT_TRUE(QFileInfo::exists(Path("f/A.mp3")));
}

} // namespace
