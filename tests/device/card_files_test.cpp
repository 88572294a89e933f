// The card's folders and files on real folders: the session folder, session copies, the
// factory layout, deleting whole folders, block copies and sizes on disk.
#include "device/Card.h"
#include "device/DeviceFixture.h"

#include <QFileInfo>
#include <cerrno>

namespace {

using devicetest::DeviceTest;
using devicetest::ReadFile;
using devicetest::WriteFile;

class CardFiles : public DeviceTest {
protected:
    void TearDown() override
    {
        Globals::SetDeleteFunctionForTesting({});
        DeviceTest::TearDown();
    }
    void UseCard(const QString& root) { Globals::oVolume = fw::FolderItem(root); }
};

TEST_F(CardFiles, SessionFolderIsTakenOnlyAsARealFolderOnTheCard)
{
    // Found in any letter case.
    const QString card = MakeCard(QStringLiteral("ORVANE SD"));
    QDir(card).rename(QStringLiteral("3 ORL"), QStringLiteral("3 orl"));
    UseCard(card);
    EXPECT_EQ(Globals::GetORLFolder().NativePath(), card + QStringLiteral("/3 orl"));

    // A plain file of that name is no folder.
    QDir(card + QStringLiteral("/3 orl")).removeRecursively();
    WriteFile(card + QStringLiteral("/3 ORL"), "x");
    EXPECT_TRUE(Globals::GetORLFolder().IsNull());
    EXPECT_TRUE(fw::DialogScript::Records().isEmpty());

    // A link that leads off the card is not the card's folder.
    QFile::remove(card + QStringLiteral("/3 ORL"));
    QDir().mkpath(Path(QStringLiteral("outside")));
    ASSERT_TRUE(QFile::link(Path(QStringLiteral("outside")), card + QStringLiteral("/3 ORL")));
    EXPECT_TRUE(Globals::GetORLFolder().IsNull());

    // Without a card: the message, and nothing.
    Globals::oVolume = fw::FolderItem();
    EXPECT_TRUE(Globals::GetORLFolder().IsNull());
    EXPECT_EQ(fw::DialogScript::LastText(), QStringLiteral(
        "Factory ORL Folder cannot be located. It must be named '3 ORL'. Please check for this folder."));
}

TEST_F(CardFiles, SessionCopiesReplaceTheEarlierCopyAndNeedACard)
{
    const QString card = MakeCard(QStringLiteral("ORVANE SD"));
    WriteFile(Path(QStringLiteral("a.orl")), "new");
    WriteFile(card + QStringLiteral("/3 ORL/a.orl"), "old");
    const fw::FolderItem src(Path(QStringLiteral("a.orl")));

    // No card and a folder given: nothing copied, and it says so.
    EXPECT_FALSE(Globals::CopyORL(src, src.Name(), fw::FolderItem(card + QStringLiteral("/3 ORL"))));
    EXPECT_EQ(ReadFile(card + QStringLiteral("/3 ORL/a.orl")), QByteArray("old"));
    // No card and no folder: both messages.
    EXPECT_FALSE(Globals::CopyORL(src, src.Name(), fw::FolderItem()));
    EXPECT_EQ(fw::DialogScript::LastText(), QStringLiteral("Could not get the ORL folder."));

    UseCard(card);
    EXPECT_TRUE(Globals::CopyORL(src, src.Name(), fw::FolderItem()));
    EXPECT_EQ(ReadFile(card + QStringLiteral("/3 ORL/a.orl")), QByteArray("new"));
    EXPECT_EQ(Globals::orlOnCard.NativePath(), card + QStringLiteral("/3 ORL/a.orl"));

    // Given the earlier copy itself: the new one takes its place; CopyORLAs keeps orlOnCard.
    Globals::orlOnCard = fw::FolderItem();
    WriteFile(Path(QStringLiteral("a.orl")), "newer");
    EXPECT_TRUE(Globals::CopyORLAs(src, src.Name(), fw::FolderItem(card + QStringLiteral("/5 Documents/a.orl"))));
    EXPECT_EQ(ReadFile(card + QStringLiteral("/5 Documents/a.orl")), QByteArray("newer"));
    EXPECT_TRUE(Globals::orlOnCard.IsNull());
}

TEST_F(CardFiles, FactoryLayout)
{
    const QString card = MakeCard(QStringLiteral("ORVANE SD"));
    struct Case { QString path; bool factory; };
    const QList<Case> cases = {
        {card + QStringLiteral("/3 ORL"), true},
        {card + QStringLiteral("/3 ORL/a.orl"), false},
        {card + QStringLiteral("/5 Documents/x/y/manual.pdf"), true},
        {card + QStringLiteral("/orvane"), true},
        {card + QStringLiteral("/ORVANE/OrvaneSD.id"), false},
        {card + QStringLiteral("/1 chromapulsate"), true},
        {QStringLiteral("/home/u/2 RududIzavod/z.mp3"), true},   // the path alone decides
        {card + QStringLiteral("/My Music/Color Organ.mp3"), false},
        {card + QStringLiteral("/My Music"), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Globals::CheckOFactoryFolder(fw::FolderItem(c.path)), c.factory) << c.path.toStdString();
    EXPECT_FALSE(Globals::CheckOFactoryFolder(fw::FolderItem()));
}

TEST_F(CardFiles, DeleteEntireFolderGoesDeepAndNeverThroughALink)
{
    const QString top = Path(QStringLiteral("top"));
    WriteFile(top + QStringLiteral("/a.txt"), "a");
    WriteFile(top + QStringLiteral("/.hidden"), "h");
    WriteFile(top + QStringLiteral("/sub/b.txt"), "b");
    WriteFile(top + QStringLiteral("/sub/deeper/c.txt"), "c");
    QDir().mkpath(top + QStringLiteral("/empty"));
    WriteFile(Path(QStringLiteral("outside/keep.txt")), "keep");
    ASSERT_TRUE(QFile::link(Path(QStringLiteral("outside")), top + QStringLiteral("/sub/link")));

    EXPECT_EQ(Globals::DeleteEntireFolder(fw::FolderItem(top), false), 0);
    EXPECT_FALSE(QFileInfo::exists(top));
    EXPECT_EQ(ReadFile(Path(QStringLiteral("outside/keep.txt"))), QByteArray("keep"));

    // Nothing to delete is no failure.
    EXPECT_EQ(Globals::DeleteEntireFolder(fw::FolderItem(top), false), 0);
    EXPECT_EQ(Globals::DeleteEntireFolder(fw::FolderItem(), true), 0);
}

TEST_F(CardFiles, DeleteEntireFolderStopsAtAFailureBeforeTheParent)
{
    const QString top = Path(QStringLiteral("top"));
    WriteFile(top + QStringLiteral("/a.txt"), "a");
    WriteFile(top + QStringLiteral("/sub/locked.txt"), "l");
    WriteFile(top + QStringLiteral("/sub/z.txt"), "z");
    WriteFile(top + QStringLiteral("/zz/other.txt"), "o");
    // The one failure a stand-in gives: the locked file cannot be deleted.
    Globals::SetDeleteFunctionForTesting([](const QString& p, bool folder) {
        if (p.endsWith(QLatin1String("locked.txt")))
            return EPERM;
        return (folder ? QDir().rmdir(p) : QFile::remove(p)) ? 0 : EIO;
    });

    EXPECT_EQ(Globals::DeleteEntireFolder(fw::FolderItem(top), false), EPERM);
    EXPECT_TRUE(QFileInfo::exists(top + QStringLiteral("/sub/locked.txt")));
    EXPECT_TRUE(QFileInfo::exists(top + QStringLiteral("/zz/other.txt")));   // stopped before it
    EXPECT_FALSE(QFileInfo::exists(top + QStringLiteral("/a.txt")));

    // Going on past errors: everything else goes, the folders holding the locked file stay.
    EXPECT_EQ(Globals::DeleteEntireFolder(fw::FolderItem(top), true), EPERM);
    EXPECT_FALSE(QFileInfo::exists(top + QStringLiteral("/zz")));
    EXPECT_FALSE(QFileInfo::exists(top + QStringLiteral("/sub/z.txt")));
    EXPECT_TRUE(QFileInfo::exists(top + QStringLiteral("/sub/locked.txt")));
}

TEST_F(CardFiles, CopyToCopiesEveryByteAroundTheBlockSize)
{
    for (int n : {0, 1, 1023, 1024, 1025, 4096}) {
        QByteArray bytes(n, Qt::Uninitialized);
        for (int i = 0; i < n; ++i)
            bytes[i] = char((i * 7 + n) & 0xff);
        const QString src = Path(QStringLiteral("src%1.bin").arg(n));
        const QString dst = Path(QStringLiteral("dst%1.bin").arg(n));
        WriteFile(src, bytes);
        WriteFile(dst, "an older, longer content that must not survive the copy");
        Globals::CopyTo(fw::FolderItem(src), fw::FolderItem(dst));
        EXPECT_EQ(ReadFile(dst), bytes) << n;
    }
    // A missing source or an impossible destination is an error for the caller.
    EXPECT_THROW(Globals::CopyTo(fw::FolderItem(Path(QStringLiteral("none"))), fw::FolderItem(Path(QStringLiteral("d")))),
                 std::exception);
    EXPECT_THROW(Globals::CopyTo(fw::FolderItem(Path(QStringLiteral("src1.bin"))),
                                 fw::FolderItem(Path(QStringLiteral("no/such/folder/d")))),
                 std::exception);
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("d"))));
}

TEST_F(CardFiles, CopySizeIsTheSpaceOnDisk)
{
    EXPECT_EQ(Globals::CalcFileCopySize({}), 0.0);
    WriteFile(Path(QStringLiteral("one")), QByteArray(1, 'x'));
    WriteFile(Path(QStringLiteral("big")), QByteArray(100000, 'x'));
    const double one = Globals::CalcFileCopySize({fw::FolderItem(Path(QStringLiteral("one")))});
    EXPECT_GE(one, 1.0);   // a whole block, not one byte
    const double both = Globals::CalcFileCopySize({fw::FolderItem(Path(QStringLiteral("one"))),
                                                   fw::FolderItem(Path(QStringLiteral("big"))),
                                                   fw::FolderItem(Path(QStringLiteral("missing")))});
    EXPECT_GE(both, one + 100000.0);
}

} // namespace
