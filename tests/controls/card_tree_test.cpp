// The card's two folder trees on a real folder standing in for the card: the rows, dates and
// sizes, sorting by value, the record of opened rows, and the media report seam.
#include "controls/CardTrees.h"
#include "device/DeviceFixture.h"
#include "framework_base/Date.h"
#include "framework_core/Background.h"
#include "support/AudioFixtures.h"
#include "support/TestSupport.h"

#include <QTimeZone>
#include <sys/time.h>

namespace {

using devicetest::DeviceTest;
using devicetest::WriteFile;

// Stamps a file with a chosen modification time. Setting a file time through QFile needs an open
// file, and ReadWrite keeps the content, so the size column is not disturbed. A failed ASSERT
// leaves this helper only; the calling test runs on.
void SetModified(const QString& path, const QDateTime& when)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(when, QFileDevice::FileModificationTime));
}

// Stands in for the browser window: the test sets the answers in the fields, and the trees' calls
// to StoreSelectedRow are merely counted.
class BrowserDouble : public CardBrowserView {
public:
    // -1 stands for no row, so a fresh double has neither a mouse-down nor a selection.
    int click = -1, selected = -1;
    bool byCode = false;
    int stored = 0;
    int clickRow() const override { return click; }
    int selectedRow() const override { return selected; }
    bool SelByCode() const override { return byCode; }
    void StoreSelectedRow() override { ++stored; }
};

class CardTree : public DeviceTest {
protected:
    // The two dot entries are there to be left out of the listings, and Alpha.mp3 has 999 bytes so
    // that its size text stays below the first K. The trees take their root from Globals::oVolume,
    // so it has to be set before a test opens a list.
    void SetUp() override
    {
        DeviceTest::SetUp();
        card = MakeCard(QStringLiteral("ORVANE SD"));
        WriteFile(card + QStringLiteral("/.Spotlight"), "x");
        WriteFile(card + QStringLiteral("/._3 ORL"), "x");
        WriteFile(card + QStringLiteral("/Alpha.mp3"), QByteArray(999, 'a'));
        WriteFile(card + QStringLiteral("/3 ORL/s.orl"), QByteArray(2000, 's'));
        Globals::oVolume = fw::FolderItem(card);
        // The fixed clock keeps relative dates stable: a file of 31 December 2025 reads
        // "Yesterday" on whatever day the tests run.
        cardtree::SetNowForTesting(QDateTime(QDate(2026, 1, 1), QTime(12, 0)));
    }
    // The browser and writer lambdas capture locals of a test by reference, so they must be gone
    // before the next test; the clock goes back with them.
    void TearDown() override
    {
        cardseams::SetBrowser({});
        cardseams::SetSongInfoWriter({});
        cardtree::SetNowForTesting({});
        DeviceTest::TearDown();
    }
    // Shows the tree as flat text, with one '>' per level before the name: a file directly on the
    // card gives ">Alpha.mp3", the card itself no mark.
    QStringList Names(const fw::Listbox& l) const
    {
        QStringList out;
        for (int r = 0; r < l.ListCount(); ++r)
            out << QString(l.RowDepth(r), QLatin1Char('>')) + l.Cell(r, 0);
        return out;
    }
    QString card;
};

TEST(CardTreeTexts, SizesAndDates)
{
    // Thousands are cut off while megabytes are rounded: 999999 stays "999K", but 1235000 is 1.235
    // and becomes "1.24MB". There is no larger unit, so three thousand million bytes still read as
    // megabytes.
    const QList<QPair<quint64, QString>> sizes = {
        {0, "0 bytes"}, {999, "999 bytes"}, {1000, "1K"}, {999999, "999K"},
        {1000000, "1.00MB"}, {1234567, "1.23MB"}, {3000000000ULL, "3000.00MB"},
        // Rounded to the hundredth, half up.
        {1999999, "2.00MB"}, {1234999, "1.23MB"}, {1235000, "1.24MB"}, {1994999, "1.99MB"},
        {999999999, "1000.00MB"}};
    for (const auto& s : sizes)
        EXPECT_EQ(cardtree::SizeText(s.first), s.second) << s.first;

    // The calendar day decides, not the hours between: 23:50 is only 40 minutes before this 00:30,
    // yet it is "Yesterday".
    const QDateTime newYear(QDate(2026, 1, 1), QTime(0, 30));
    const QDateTime dec31(QDate(2026, 12, 31), QTime(23, 59));
    EXPECT_EQ(cardtree::DateText(QDateTime(QDate(2025, 12, 31), QTime(23, 50)), newYear), QStringLiteral("Yesterday"));
    EXPECT_EQ(cardtree::DateText(QDateTime(QDate(2026, 1, 1), QTime(0, 5)), newYear), QStringLiteral("Today"));
    EXPECT_EQ(cardtree::DateText(QDateTime(QDate(2026, 12, 30), QTime(0, 0)), dec31), QStringLiteral("Yesterday"));
    // 30 December 2025 is day 364 and the reference day is day 365, but of the following year.
    // Comparing day numbers without the year would wrongly give "Yesterday".
    EXPECT_EQ(cardtree::DateText(QDateTime(QDate(2025, 12, 30), QTime(23, 0)), dec31),
              fw::Date(QDateTime(QDate(2025, 12, 30), QTime(23, 0))).AbbreviatedDate());
    // An invalid date gives an empty cell instead of a made-up day.
    EXPECT_EQ(cardtree::DateText(QDateTime(), newYear), QString());
}

TEST_F(CardTree, BrowserTreeListsOneLevelSortedWithoutHiddenEntries)
{
    VolumeBrowserList list;
    list.Event_Open();
    EXPECT_EQ(Names(list), (QStringList{"ORVANE SD", ">1 ChromaPulsate", ">2 RududIzavod", ">3 ORL",
                                        ">4 Color Organ", ">5 Documents", ">Alpha.mp3", ">ORVANE"}));
    // Opening the list expands the card's own row, and that row is on record from the start.
    EXPECT_EQ(list.aExpanded, QList<int>{0});
    EXPECT_EQ(list.RowItem(0).NativePath(), card);
    // Row 0 is the card and rows 1 to 5 are the numbered folders, which puts Alpha.mp3 on row 6.
    // Files show a size in column 2, folders a dash.
    EXPECT_EQ(list.Cell(6, 2), QStringLiteral("999 bytes"));
    EXPECT_EQ(list.Cell(1, 2), QStringLiteral("-"));
    EXPECT_EQ(list.RowItem(6).NativePath(), card + QStringLiteral("/Alpha.mp3"));
    EXPECT_TRUE(list.RowIsFolder(3));
    EXPECT_FALSE(list.Expanded(3));
}

// The values are chosen so that sorting the shown texts would fail: as text "1.00MB" comes before
// "2K" and "999 bytes", giving c, a, b, while by value the order is b, a, c.
TEST_F(CardTree, HeadingsSortSizesAndDatesByValue)
{
    WriteFile(card + QStringLiteral("/5 Documents/a"), QByteArray(2000, 'x'));
    WriteFile(card + QStringLiteral("/5 Documents/b"), QByteArray(999, 'x'));
    WriteFile(card + QStringLiteral("/5 Documents/c"), QByteArray(1000000, 'x'));
    SetModified(card + QStringLiteral("/5 Documents/a"), QDateTime(QDate(2025, 12, 31), QTime(10, 0)));
    SetModified(card + QStringLiteral("/5 Documents/b"), QDateTime(QDate(2024, 6, 1), QTime(10, 0)));
    SetModified(card + QStringLiteral("/5 Documents/c"), QDateTime(QDate(2023, 1, 1), QTime(9, 0)));
    // The card's own entries share one date, so that sorting by date keeps them in their order
    // whatever minute the files above were written in.
    const qint64 sameDate = QDateTime(QDate(2022, 1, 1), QTime(12, 0)).toSecsSinceEpoch();
    const timeval times[2] = {{time_t(sameDate), 0}, {time_t(sameDate), 0}};
    // This has to come after the files are written, because creating a file in a folder changes
    // that folder's own date. The path-based utimes also works on folders, which QFile cannot
    // open; its two entries are the access and the modification time.
    for (const QString& entry : QDir(card).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
        ASSERT_EQ(::utimes(QFile::encodeName(card + QLatin1Char('/') + entry).constData(), times), 0);
    VolumeBrowserList list;
    list.Event_Open();
    // Row 5 is "5 Documents"; its three files take rows 6 to 8 and stay there below their folder
    // through both sorts.
    list.SetExpanded(5, true);
    ASSERT_EQ(list.Cell(6, 0), QStringLiteral("a"));
    EXPECT_EQ(list.Cell(6, 1), QStringLiteral("Yesterday"));
    list.SetSortedColumn(2);
    list.Sort();
    EXPECT_EQ((QStringList{list.Cell(6, 0), list.Cell(7, 0), list.Cell(8, 0)}), (QStringList{"b", "a", "c"}));
    list.SetSortedColumn(1);
    list.Sort();
    // Oldest first: 2023, 2024, then the last day of 2025, whose cell reads "Yesterday" and so has
    // no sortable text.
    EXPECT_EQ((QStringList{list.Cell(6, 0), list.Cell(7, 0), list.Cell(8, 0)}), (QStringList{"c", "b", "a"}));
}

TEST_F(CardTree, AFileSizeShowsRoundedToTheHundredthOfAMegabyte)
{
    WriteFile(card + QStringLiteral("/5 Documents/d"), QByteArray(1999999, 'x'));
    VolumeBrowserList list;
    list.Event_Open();
    list.SetExpanded(5, true);
    ASSERT_EQ(list.Cell(6, 0), QStringLiteral("d"));
    // The same rounding as in SizeText, now from a real file's length: cutting off 1.999999 would
    // show "1.99MB".
    EXPECT_EQ(list.Cell(6, 2), QStringLiteral("2.00MB"));
}

TEST_F(CardTree, OpenedRowsAreRecordedOnceAndReportedToTheBrowser)
{
    BrowserDouble browser;
    cardseams::SetBrowser([&] { return &browser; });
    VolumeBrowserList list;
    list.Event_Open();   // the browser has no mouse-down yet: nothing reported
    EXPECT_EQ(browser.stored, 0);
    // From here on the double reports a mouse-down on row 3, so opening and closing count as the
    // user's doing.
    browser.click = 3;
    browser.selected = 3;
    list.SetExpanded(3, true);
    list.SetExpanded(3, false);
    list.SetExpanded(3, true);
    // The closing in between took row 3 off the record and the second opening put it back once.
    // All three changes were reported to the browser, which makes stored 3.
    EXPECT_EQ(list.aExpanded, (QList<int>{0, 3}));
    EXPECT_EQ(browser.stored, 3);
    EXPECT_EQ(list.ListIndex(), 3);
    // While the browser rebuilds the tree, nothing changes.
    browser.byCode = true;
    // With SelByCode true the closing leaves the record alone, so row 3 is still on it afterwards.
    list.SetExpanded(3, false);
    EXPECT_EQ(list.aExpanded, (QList<int>{0, 3}));
    browser.byCode = false;
    // Row 3 is already on record here, so this opening must not add it again; the closing then
    // leaves just row 0.
    list.SetExpanded(3, true);
    list.SetExpanded(3, false);
    EXPECT_EQ(list.aExpanded, QList<int>{0});
}

TEST_F(CardTree, MediaReportReachesTheSongInformationOnlyWhileItIsOpen)
{
    QStringList ran;
    // Replaces the real program start: each call is kept as one line, program first and arguments
    // after it, and answered with a fixed report.
    fw::SetProgramRunnerForTesting([&](const QString& p, const QStringList& a) {
        ran << (QStringList{p} + a).join(QLatin1Char(' '));
        return fw::RunResult{0, QStringLiteral("General\nFormat : MPEG Audio")};
    });
    const QString alpha = card + QStringLiteral("/Alpha.mp3");
    // The content decides whether a song counts as sound, so the 999 letters from SetUp give way
    // to half a second of real WAV data.
    ASSERT_TRUE(audiofix::WriteFile(alpha, audiofix::WavBytes(0.5)));
    VolumeBrowserList list;
    list.Event_Open();
    list.SetListIndex(6);   // Alpha.mp3, window closed
    EXPECT_EQ(fw::BackgroundWorkPending(), 0);
    EXPECT_TRUE(ran.isEmpty());
    QString report;
    cardseams::SetSongInfoWriter([&](const QString& r) { report = r; });
    // Row 6 is already selected from the step before, so the selection is cleared first and then
    // made anew with the writer in place.
    list.SetListIndex(-1);
    list.SetListIndex(6);
    // The song is read and reported from the background, on the event loop.
    ASSERT_TRUE(testsupport::waitUntil([] { return fw::BackgroundWorkPending() == 0; }, 30000));
    EXPECT_EQ(ran, QStringList{QStringLiteral("mediainfo ") + alpha});
    EXPECT_EQ(report, QStringLiteral("General\nFormat : MPEG Audio"));
    list.SetListIndex(3);   // a folder: nothing
    EXPECT_EQ(fw::BackgroundWorkPending(), 0);
    EXPECT_EQ(ran.size(), 1);

    // A song that is no sound (a streaming manifest under the song's name) is never handed to
    // mediainfo: the window asks for an audio file.
    ASSERT_TRUE(audiofix::WriteFile(alpha, audiofix::DashManifest(QStringLiteral("http://127.0.0.1:9/seg.mp4"))));
    list.SetListIndex(6);
    ASSERT_TRUE(testsupport::waitUntil([] { return fw::BackgroundWorkPending() == 0; }, 30000));
    // Still the one run from before: the manifest was turned down without starting the program,
    // and the writer got the notice text instead of a report.
    EXPECT_EQ(ran.size(), 1);
    EXPECT_EQ(report, cardseams::NoSoundFileText());
}

TEST_F(CardTree, ChooserTreeShowsNamesOnly)
{
    // A symbolic link may be made before its target exists. By the time the list opens the target
    // is a folder, so row 7 shows that the link itself is judged and not what it points to.
    ASSERT_TRUE(QFile::link(Path(QStringLiteral("outside")), card + QStringLiteral("/link")));
    QDir().mkpath(Path(QStringLiteral("outside")));
    VolumeBrowserListDialog list;
    list.Event_Open();
    EXPECT_EQ(list.ColumnCount(), 1);
    EXPECT_EQ(Names(list), (QStringList{"ORVANE SD", ">1 ChromaPulsate", ">2 RududIzavod", ">3 ORL",
                                        ">4 Color Organ", ">5 Documents", ">Alpha.mp3", ">link", ">ORVANE"}));
    EXPECT_FALSE(list.RowIsFolder(7));   // a link is never opened as a folder
    EXPECT_FALSE(list.RowIsFolder(6));
    list.SetExpanded(3, true);
    // The child goes in directly below its folder on row 3; closing takes it out again, back to
    // the card and its eight entries.
    EXPECT_EQ(list.Cell(4, 0), QStringLiteral("s.orl"));
    list.SetExpanded(3, false);
    EXPECT_EQ(list.ListCount(), 9);
}

TEST_F(CardTree, WithoutACardOnlyTheMessageRow)
{
    // An empty folder item stands for no card. Both trees must then show one plain row that cannot
    // be opened.
    Globals::oVolume = fw::FolderItem();
    VolumeBrowserList a;
    a.Event_Open();
    VolumeBrowserListDialog b;
    b.Event_Open();
    // The casts give both lists the same pointer type, which the braced list needs, so one loop
    // can check them through the base class.
    for (const fw::Listbox* l : {static_cast<const fw::Listbox*>(&a), static_cast<const fw::Listbox*>(&b)}) {
        ASSERT_EQ(l->ListCount(), 1);
        EXPECT_EQ(l->Cell(0, 0), QStringLiteral("Please connect Orvane"));
        EXPECT_FALSE(l->RowIsFolder(0));
    }
    EXPECT_TRUE(a.aExpanded.isEmpty());
    // The message row has no file behind it, so its item is null and code acting on a row has to
    // check for that.
    EXPECT_TRUE(a.RowItem(0).IsNull());
}

} // namespace
