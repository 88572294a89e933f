// The card as the file flows see it: which paths lie on it, and the copy of a session file onto it.
#include "device/Card.h"
#include "globals/Globals.h"
#include "framework_core/Dialogs.h"
#include "support/FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Builds a temporary tree with a card folder, a neighbour whose name merely starts like it and a
// computer folder, and names the first as the mounted card in the globals. One test puts path
// spellings and links around that boundary to the path check; the other cuts a copy short and then
// lets it through, comparing the file on the card each time. The globals outlive a test, so they
// are reset before the temporary tree goes.
class CardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        card = tmp.filePath("Orvane SD");
        ASSERT_TRUE(QDir().mkpath(card + "/3 ORL"));
        ASSERT_TRUE(QDir().mkpath(tmp.filePath("Orvane SD 2")));
        ASSERT_TRUE(QDir().mkpath(tmp.filePath("computer")));
        Globals::oVolume = fw::FolderItem(card);
        // Starts null so that the copy test can tell a failed copy, which must leave it null, from
        // a finished one, which sets it.
        Globals::orlOnCard = fw::FolderItem();
    }
    void TearDown() override
    {
        Globals::oVolume = fw::FolderItem();
        Globals::orlOnCard = fw::FolderItem();
    }
    static void Write(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    static QByteArray Read(const QString& path)
    {
        QFile f(path);
        // A file that cannot be opened reads as empty, so a missing file fails a comparison with
        // non-empty bytes.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QTemporaryDir tmp;
    QString card;
};

} // namespace

TEST_F(CardTest, OnlyPathsBelowTheCardByWholeComponentsAreOnIt)
{
    // The two links point across the boundary in opposite directions, so comparing the paths as
    // spelled would get both wrong.
    ASSERT_TRUE(QFile::link(card + "/3 ORL", tmp.filePath("into-card")));
    ASSERT_TRUE(QFile::link(tmp.filePath("Orvane SD 2"), card + "/3 ORL/out-of-card"));
    struct Case { QString path; bool on; } cases[] = {
        {card, true},
        {card + "/", true},
        {card + "/3 ORL/a.orl", true},
        {card + "/3 ORL/not yet/b.orl", true},            // need not exist
        {card + "/../Orvane SD/3 ORL/a.orl", true},
        {tmp.filePath("into-card") + "/a.orl", true},      // a link into the card
        {tmp.filePath("Orvane SD 2") + "/a.orl", false},   // a neighbour whose name starts alike
        {tmp.filePath("Orvane SD 2"), false},
        {tmp.filePath("Orvane SDa.orl"), false},
        {card + "/3 ORL/out-of-card/a.orl", false},        // a link out of the card
        {tmp.filePath("computer/a.orl"), false},
        {QString(), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Globals::IsOnCard(c.path), c.on) << c.path.toStdString();
    Globals::oVolume = fw::FolderItem();
    EXPECT_FALSE(Globals::IsOnCard(card + "/3 ORL/a.orl"));   // no card mounted
}

TEST_F(CardTest, ACopyThatFailsMidwayLeavesTheCardsOldCopyWhole)
{
    const QString onCard = card + "/3 ORL/Relax.orl";
    const QString saved = tmp.filePath("computer/Relax.orl");
    Write(onCard, "the card's earlier copy");
    Write(saved, QByteArray(8192, 'n'));
    {
        // The limit holds for this block alone; the second copy below needs it lifted, as 8192
        // bytes exceed 64.
        testsupport::FileSizeLimit limit(64);   // the copy stops after 64 bytes
        ASSERT_TRUE(limit.Active());
        EXPECT_FALSE(Globals::CopyORL(fw::FolderItem(saved), "Relax.orl", fw::FolderItem()));
    }
    EXPECT_EQ(fw::DialogScript::LastText(), "Could not copy ORL to Orvane");
    EXPECT_EQ(Read(onCard), QByteArray("the card's earlier copy"));
    // Hidden files are listed too, so a partial copy left under a dotted name would show.
    EXPECT_EQ(QDir(card + "/3 ORL").entryList(QDir::Files | QDir::Hidden), QStringList({"Relax.orl"}));
    EXPECT_TRUE(Globals::orlOnCard.IsNull());

    // Without the limit the copy takes the old one's place.
    EXPECT_TRUE(Globals::CopyORL(fw::FolderItem(saved), "Relax.orl", fw::FolderItem()));
    EXPECT_EQ(Read(onCard), QByteArray(8192, 'n'));
    EXPECT_EQ(Globals::orlOnCard.AbsolutePath(), onCard);
}
