// The card check over stand-in volumes: which volume is the card, the status text, the
// Browser button, the redraws, and what the watch clears when the card goes.
#include "device/Card.h"
#include "device/CardWatch.h"
#include "device/DeviceFixture.h"

#include <sys/stat.h>

namespace {

using devicetest::DeviceTest;

// Checks how mounted volumes turn into the card state. A test puts a volume list in place with
// SetVolumesForTesting and calls CheckForOrvane, which sets oVolume and hbMsg and passes the
// result on to the window's label, button and canvases. The window is a double: its control
// properties can be read back, and its calls list collects the refreshes until a test clears it.
// Called with true, the check also does the watch's part and drops orlOnCard when the card is
// gone.
class CardCheck : public DeviceTest {
protected:
    // The default sizes give "3.52GB/7.95GB" in the status text, which the cases below compare
    // against.
    fw::TestVolume Vol(const QString& folder, const QString& name, qint64 total = 7948000000,
                       qint64 free = 3521400000)
    {
        return fw::TestVolume{fw::FolderItem(Path(folder)), name, total, free, {}};
    }
    QString Label() const { return w.ControlProperty(QStringLiteral("lblOrvaneInfo"), -1, QStringLiteral("Text")).toString(); }
    bool Button() const { return w.ControlProperty(QStringLiteral("bvlHomeBrowser"), -1, QStringLiteral("Enabled")).toBool(); }
    int Redraws(const QString& control) const { return int(w.calls.count(QStringLiteral("Refresh:") + control)); }
};

TEST_F(CardCheck, StatusTextWritesGigabytesWithTwoDecimals)
{
    // Free space comes before the total. A gigabyte is 1000000000 bytes here, so 7948000000 gives
    // 7.95; counted in steps of 1024 it would be 7.40.
    EXPECT_EQ(Globals::CardStatusText(QStringLiteral("ORVANE SD"), 3521400000, 7948000000),
              QStringLiteral("Mounted: ORVANE SD: 3.52GB/7.95GB"));
    EXPECT_EQ(Globals::CardStatusText(QStringLiteral("X"), 0, 999999), QStringLiteral("Mounted: X: 0.00GB/0.00GB"));
}

TEST_F(CardCheck, WhichVolumeIsTheCard)
{
    struct Case {
        const char* what;
        QList<QPair<QString, QByteArray>> volumes;   // volume name, identification (null: none)
        int card;                                    // index of the card, -1 for none
    };
    // A volume is the card when its name contains "orvane sd" in any letter case and its
    // identification equals the expected text apart from the case of plain letters; a line end or
    // other byte around it is refused. One literal is split before "D.id" because D is a hex digit
    // and would be read into the escape. The length 12 keeps the nul, which a plain conversion
    // would drop.
    const QList<Case> cases = {
        {"no volume at all", {}, -1},
        {"only other volumes", {{"USB STICK", QByteArray()}, {"Backup", QByteArray()}}, -1},
        {"the card", {{"ORVANE SD", "OrvaneSD.id"}}, 0},
        {"other letter case and more text", {{"my orvane sd 2", "orvanesd.ID"}}, 0},
        {"a line end after the text", {{"ORVANE SD", "OrvaneSD.id\n"}}, -1},
        {"a bad identification before a good card", {{"Orvane SD A", "nope"}, {"Orvane SD B", "OrvaneSD.id"}}, 1},
        {"a candidate without the file before the card", {{"Orvane SD A", QByteArray()}, {"Orvane SD B", "OrvaneSD.id"}}, 1},
        {"a candidate without the file last", {{"Orvane SD A", "OrvaneSD.id"}, {"Orvane SD B", QByteArray()}}, 0},
        {"a card name without the marker", {{"ORVANE", "OrvaneSD.id"}}, -1},
        {"a letter that only folds to one of the text's", {{"ORVANE SD", "Orvane\xc5\xbf" "D.id"}}, -1},
        {"a byte order mark before the text", {{"ORVANE SD", "\xef\xbb\xbf" "OrvaneSD.id"}}, -1},
        {"a nul byte after the text", {{"ORVANE SD", QByteArray("OrvaneSD.id\0", 12)}}, -1},
        {"an empty identification", {{"ORVANE SD", ""}}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QList<fw::TestVolume> vols;
        for (int i = 0; i < c.volumes.size(); ++i) {
            const QString folder = QStringLiteral("%1-v%2").arg(QString::fromLatin1(c.what).left(8)).arg(i);
            QDir().mkpath(Path(folder));
            // A null array means that no file is written, while "" is empty but not null and so
            // gives a file of no bytes.
            if (!c.volumes[i].second.isNull())
                devicetest::WriteFile(Path(folder) + QStringLiteral("/ORVANE/OrvaneSD.id"), c.volumes[i].second);
            vols << Vol(folder, c.volumes[i].first);
        }
        fw::SetVolumesForTesting(vols);
        Globals::hbMsg.clear();
        // Without this, a check that found no card and left oVolume alone would still pass.
        Globals::oVolume = fw::FolderItem(Path(QStringLiteral("stale")));   // an earlier card
        Globals::CheckForOrvane();
        if (c.card < 0) {
            EXPECT_TRUE(Globals::oVolume.IsNull());
            EXPECT_EQ(Globals::hbMsg, QStringLiteral("Orvane not mounted"));
            EXPECT_FALSE(Button());
        } else {
            EXPECT_EQ(Globals::oVolume, vols[c.card].root);
            EXPECT_EQ(Globals::hbMsg, QStringLiteral("Mounted: ") + vols[c.card].name + QStringLiteral(": 3.52GB/7.95GB"));
            EXPECT_TRUE(Button());
        }
        EXPECT_EQ(Label(), Globals::hbMsg);
    }
}

TEST_F(CardCheck, AnIdentificationThatIsNoPlainFileIsPassedOverWithoutBlocking)
{
    // A pipe of that name would block a read until something wrote to it.
    QDir().mkpath(Path(QStringLiteral("piped/ORVANE")));
    ASSERT_EQ(::mkfifo(QFile::encodeName(Path(QStringLiteral("piped/ORVANE/OrvaneSD.id"))).constData(), 0600), 0);
    devicetest::WriteFile(Path(QStringLiteral("card/ORVANE/OrvaneSD.id")), "OrvaneSD.id");
    // The pipe comes first in the list, so the check has to get past it to reach the real card.
    fw::SetVolumesForTesting({Vol(QStringLiteral("piped"), QStringLiteral("Orvane SD A")),
                              Vol(QStringLiteral("card"), QStringLiteral("Orvane SD B"))});
    Globals::CheckForOrvane();
    EXPECT_EQ(Globals::oVolume, fw::FolderItem(Path(QStringLiteral("card"))));
}

TEST_F(CardCheck, WatchFollowsInsertionChangeAndRemoval)
{
    MakeCard(QStringLiteral("card"));
    // The card folder exists but no volume is listed, so nothing is mounted; hbMsg was empty
    // before, so the new text brings one redraw.
    Globals::CheckForOrvane(true);
    EXPECT_EQ(Globals::hbMsg, QStringLiteral("Orvane not mounted"));
    EXPECT_EQ(Redraws(QStringLiteral("Canvas101")), 1);
    w.calls.clear();
    Globals::CheckForOrvane(true);   // nothing changed: nothing redrawn
    EXPECT_EQ(Redraws(QStringLiteral("Canvas101")), 0);
    EXPECT_EQ(Redraws(QStringLiteral("cnvOrvaneBrowser")), 0);

    fw::SetVolumesForTesting(QList<fw::TestVolume>{Vol(QStringLiteral("card"), QStringLiteral("ORVANE SD"))});
    Globals::CheckForOrvane(true);
    EXPECT_EQ(Globals::oVolume.NativePath(), Path(QStringLiteral("card")));
    EXPECT_TRUE(Button());
    EXPECT_EQ(Redraws(QStringLiteral("Canvas101")), 1);
    EXPECT_GE(Redraws(QStringLiteral("cnvOrvaneBrowser")), 1);   // the icon turns to colour

    // Free space changes while mounted: the text follows.
    fw::SetVolumesForTesting(QList<fw::TestVolume>{Vol(QStringLiteral("card"), QStringLiteral("ORVANE SD"), 7948000000, 1000000000)});
    w.calls.clear();
    Globals::CheckForOrvane(true);
    EXPECT_EQ(Label(), QStringLiteral("Mounted: ORVANE SD: 1.00GB/7.95GB"));
    EXPECT_EQ(Redraws(QStringLiteral("Canvas101")), 1);

    // Removal: everything the card set goes, the watch also forgets the card copy.
    Globals::orlOnCard = fw::FolderItem(Path(QStringLiteral("card/3 ORL/a.orl")));
    // The folder stays on disk; leaving the volume list is what counts as removal.
    fw::SetVolumesForTesting(QList<fw::FolderItem>{});
    w.calls.clear();
    Globals::CheckForOrvane(true);
    EXPECT_TRUE(Globals::oVolume.IsNull());
    EXPECT_TRUE(Globals::orlOnCard.IsNull());
    EXPECT_EQ(Label(), QStringLiteral("Orvane not mounted"));
    EXPECT_FALSE(Button());
    EXPECT_EQ(Redraws(QStringLiteral("cnvOrvaneBrowser")), 1);   // grey again
}

TEST_F(CardCheck, OpeningCheckKeepsTheCardCopyAndTheWatchTimerRunsEveryTenSeconds)
{
    Globals::orlOnCard = fw::FolderItem(Path(QStringLiteral("x.orl")));
    Globals::CheckForOrvane(false);
    // The copy survives although no card is mounted, because this call is not the watch's.
    EXPECT_FALSE(Globals::orlOnCard.IsNull());
    EXPECT_EQ(Redraws(QStringLiteral("cnvOrvaneBrowser")), 0);

    Globals::StartCardWatch();
    ASSERT_NE(Globals::oCheck, nullptr);
    EXPECT_EQ(Globals::oCheck->Period(), 10000);
    EXPECT_EQ(Globals::oCheck->Mode(), fw::Timer::ModeMultiple);
    // oCheck is global and the fixture's TearDown does not stop it, so the test must, or the timer
    // would carry on into later tests.
    Globals::StopCardWatch();
    EXPECT_EQ(Globals::oCheck, nullptr);
}

TEST_F(CardCheck, FakeVolumesFolderListsItsSubfoldersAfresh)
{
    // SetUp put an empty volume list in place; it goes first so that the count comes from the
    // folder.
    fw::ClearVolumesForTesting();
    QDir().mkpath(Path(QStringLiteral("vols/ORVANE SD")));
    fw::SetFakeVolumesFolder(Path(QStringLiteral("vols")));
    EXPECT_EQ(fw::VolumeCount(), 1);
    QDir().mkpath(Path(QStringLiteral("vols/Orvane AVS")));
    ASSERT_EQ(fw::VolumeCount(), 2);
    // Capitals sort first here: "ORVANE SD" comes before "Orvane AVS" because R precedes r, while
    // an order blind to case would swap them.
    EXPECT_EQ(fw::VolumeName(fw::Volume(0)), QStringLiteral("ORVANE SD"));   // by name
    EXPECT_EQ(fw::VolumeName(fw::Volume(1)), QStringLiteral("Orvane AVS"));
    EXPECT_TRUE(fw::VolumeDevice(fw::Volume(0)).isEmpty());
}

} // namespace
