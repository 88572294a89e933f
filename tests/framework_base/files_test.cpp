/*
 * Checks arrays, memory blocks, streams, folder items and volumes, mostly by writing through one
 * call and reading the result back from disk. The failure tests save a short old file, then make a
 * larger write fail through a file size limit or a tiny tmpfs, and expect the old bytes and no
 * second directory entry. The size limit, the registered file types and the volume list are
 * process-wide state, so a test that changes one has to put it back before later tests run.
 */
#include "framework_base/Array.h"
#include "framework_base/FolderItem.h"
#include "framework_base/MemoryBlock.h"
#include "framework_base/Streams.h"
#include "support/FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/resource.h>

using namespace fw;

TEST(Array, OutOfRangeRaisesOutOfBounds)
{
    Array<int> a{1, 2, 3};
    EXPECT_EQ(a.Ubound(), 2);
    EXPECT_EQ(a(2), 3);
    EXPECT_THROW(a(3), OutOfBoundsException);
    EXPECT_THROW(a(-1), OutOfBoundsException);
    EXPECT_THROW(a.Remove(3), OutOfBoundsException);
    EXPECT_THROW(a.Insert(5, 0), OutOfBoundsException);
    // The edits run {1,2,3}, {1,2,3,4}, {0,1,2,3,4} and, once index 1 is removed, {0,2,3,4}. The
    // order matters, since each index refers to the array as the previous call left it.
    a.Insert(3, 4);   // at Count() appends
    a.Insert(0, 0);
    a.Remove(1);
    EXPECT_EQ(a, (Array<int>{0, 2, 3, 4}));
    EXPECT_EQ(a.IndexOf(3), 2);
    EXPECT_EQ(a.IndexOf(9), -1);
    EXPECT_EQ(a.Pop(), 4);
    // ResizeTo takes the last index, not a count, so -1 empties the array.
    a.ResizeTo(-1);
    EXPECT_EQ(a.Ubound(), -1);
    EXPECT_THROW(a.Pop(), OutOfBoundsException);
    EXPECT_THROW(a(0), OutOfBoundsException);
    // An upper bound of 2 means three elements, indexes 0 to 2, each starting as an empty string.
    auto b = Array<QString>::WithUbound(2);
    EXPECT_EQ(b.Count(), 3);
    EXPECT_EQ(b(2), "");
    // Handlers catch it as the general kind too.
    try {
        b(7);
        FAIL();
    } catch (const RuntimeException& e) {
        EXPECT_EQ(e.TypeName(), "OutOfBoundsException");
    }
}

TEST(MemoryBlock, LittleEndianByDefaultAndBoundsChecked)
{
    MemoryBlock m(16);
    m.SetUInt16Value(0, 0x1234);
    // -2 is stored as FE FF FF FF in bytes 2 to 5, an offset that is not a multiple of four. Read
    // back unsigned, the same bytes give 0xFFFFFFFE.
    m.SetInt32Value(2, -2);
    m.SetDoubleValue(8, 1.5);
    EXPECT_EQ(m.Byte(0), 0x34);
    EXPECT_EQ(m.Byte(1), 0x12);
    EXPECT_EQ(m.UInt32Value(2), 0xFFFFFFFEu);
    EXPECT_EQ(m.Int32Value(2), -2);
    EXPECT_EQ(m.DoubleValue(8), 1.5);
    // The flag changes how bytes are interpreted, not the bytes already stored: 34 12 now reads as
    // 0x3412.
    m.LittleEndian = false;
    EXPECT_EQ(m.UInt16Value(0), 0x3412);
    // The whole value has to fit: four bytes from 13 would reach byte 16, and the last one is 15.
    EXPECT_THROW(m.UInt32Value(13), OutOfBoundsException);
    EXPECT_THROW(m.SetByte(16, 1), OutOfBoundsException);
    EXPECT_THROW(m.Byte(-1), OutOfBoundsException);
    m.SetStringValue(4, "ab");
    EXPECT_EQ(m.StringValue(4, 2), "ab");
    // Growing from 16 to 20 bytes fills the new ones with zero.
    m.SetSize(20);
    EXPECT_EQ(m.Byte(19), 0);
}

// GoogleTest builds a new fixture for each test, so each starts with an empty folder of its own.
// That is what lets the tests below count directory entries to find leftover temporary files.
class Files : public ::testing::Test {
protected:
    QTemporaryDir dir;
    FolderItem item(const QString& name) { return FolderItem(dir.path()).Child(name); }
    static QByteArray contents(const FolderItem& f) { return f.ReadAll(); }
};

TEST_F(Files, BinaryStreamByteOrder)
{
    const FolderItem f = item("a.orl");
    {
        auto s = BinaryStream::Create(f);
        s->WriteUInt16(0x0102);
        s->WriteInt32(-3);
        s->WriteUInt8(0xFF);
        // Byte order can change in mid-stream and applies to the writes that follow; the earlier
        // bytes stay as they are.
        s->LittleEndian = false;
        s->WriteUInt16(0x0102);
        s->Close();
    }
    // 0x0102 gives 02 01, -3 gives fd ff ff ff, then comes ff, and the big-endian 0x0102 gives 01
    // 02: 2 + 4 + 1 + 2 = 9 bytes.
    EXPECT_EQ(contents(f), QByteArray::fromHex("0201fdffffffff0102"));
    // Byte order belongs to the stream object and is not saved in the file, so this reader starts
    // little-endian again.
    auto r = BinaryStream::Open(f);
    EXPECT_EQ(r->Length(), 9);
    EXPECT_EQ(r->ReadUInt16(), 0x0102);
    EXPECT_EQ(r->ReadInt32(), -3);
    EXPECT_EQ(r->ReadUInt8(), 0xFF);
    EXPECT_EQ(r->ReadUInt16(), 0x0201);   // big-endian bytes read as little-endian
    EXPECT_TRUE(r->EndOfFile());
    EXPECT_EQ(r->ReadUInt32(), 0u);       // past the end: 0
    r->SetPosition(0);
    // Asking for more than remains returns what there is, without an error.
    EXPECT_EQ(r->Read(100).size(), 9);
    // Open without its second argument gives a read-only stream.
    EXPECT_THROW(r->WriteUInt8(1), IOException);
    EXPECT_THROW(BinaryStream::Create(f), IOException);      // exists, no overwrite
    EXPECT_THROW(BinaryStream::Open(item("missing")), IOException);
    EXPECT_THROW(BinaryStream::Open(FolderItem()), NilObjectException);
}

TEST_F(Files, WriteableOpenChangesInPlaceOnClose)
{
    const FolderItem f = item("b.bin");
    f.WriteAll("abcdef");
    auto s = BinaryStream::Open(f, true);
    // Position 2 is the "c", so two bytes replace "cd" and the length stays six.
    s->SetPosition(2);
    s->Write("XY");
    EXPECT_EQ(contents(f), "abcdef");   // nothing reaches the file before Close
    s->Close();
    EXPECT_EQ(contents(f), "abXYef");
}

TEST_F(Files, TextStreamsLineEnds)
{
    const FolderItem f = item("labels.txt");
    {
        auto o = TextOutputStream::Create(f);
        o->WriteLine("5\t5\tA");
        o->Write("END");
        o->Close();
    }
    EXPECT_EQ(contents(f), "5\t5\tA\nEND");
    // The sample mixes CR LF, a lone CR and LF, and its last line has no line end. CR LF must
    // count as one end, or an empty line would appear after "one".
    f.WriteAll("one\r\ntwo\rthree\nfour\n\xc3\xa4");
    auto in = TextInputStream::Open(f);
    QStringList lines;
    while (!in->EndOfFile())
        lines << in->ReadLine();
    EXPECT_EQ(lines, (QStringList{"one", "two", "three", "four", QString::fromUtf8("\xc3\xa4")}));
    // Reading past the end gives an empty string, the same as a blank line, so loops have to test
    // EndOfFile.
    EXPECT_EQ(in->ReadLine(), "");

    // This constructor takes the text itself, not a path. ReadAll returns what is left after the
    // first line, with its line end kept.
    TextInputStream trailing("a\nb\n");
    EXPECT_EQ(trailing.ReadLine(), "a");
    EXPECT_EQ(trailing.ReadAll(), "b\n");

    auto app = TextOutputStream::Append(f);
    app->Write("!");
    app->Close();
    EXPECT_TRUE(contents(f).endsWith("\xc3\xa4!"));
    EXPECT_THROW(TextInputStream::Open(item("none.txt")), IOException);
}

TEST_F(Files, FailingWriteLeavesTheOldFileIntact)
{
    const FolderItem f = item("session.orn");
    f.WriteAll("old content");
    // Limit the size of any file this process writes: the bigger new content cannot be
    // written, as on a full disk.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    // Only the soft limit is lowered. The hard limit stays, so the process may raise the soft one
    // again without special rights. With SIGXFSZ ignored, a write past the limit fails with an
    // error instead of ending the process.
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const QByteArray big(100000, 'x');
    bool threw = false;
    // The error may come from Write or only from Close, when buffered bytes go out, so both sit
    // inside the try.
    try {
        auto s = TextOutputStream::Create(f);
        s->Write(QString::fromLatin1(big));
        s->Close();
    } catch (const IOException&) {
        threw = true;
    }
    EXPECT_THROW(f.WriteAll(big), IOException);
    bool binThrew = false;
    try {
        auto b = BinaryStream::Create(f, true);
        b->Write(big);
        b->Close();
    } catch (const IOException&) {
        binThrew = true;
    }
    QString error;
    const bool ok = WriteFileAtomically(f.NativePath(), big, &error);
    // The limit is lifted before the results are checked, so the checks and later tests run under
    // normal conditions.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, SIG_DFL);
    EXPECT_TRUE(threw);
    EXPECT_TRUE(binThrew);
    EXPECT_FALSE(ok);
    EXPECT_FALSE(error.isEmpty());
    // The old bytes survive four failed attempts: text stream, WriteAll, binary stream and the
    // atomic write.
    EXPECT_EQ(contents(f), "old content");
    // No temporary file is left beside it.
    EXPECT_EQ(FolderItem(dir.path()).Count(), 1);
    // A folder that does not exist: reported, not silently dropped.
    EXPECT_THROW(item("nofolder").Child("x.orn").WriteAll("a"), IOException);
}

TEST_F(Files, AShortWriteOfASmallFileIsAFailureNotACutFile)
{
    // Content that fits one buffer meets the limit in a single short write, which the buffered
    // path used to count as written and commit.
    const FolderItem f = item("small.orl");
    f.WriteAll("old content");
    const QByteArray content(4096, 'x');
    // Both flags start at the value that would fail the checks, so a write that reports nothing is
    // noticed.
    bool ok = true, threw = false;
    {
        // Only 64 of the 4096 bytes fit. The limit lives in this block so that it is gone before
        // the file is checked.
        testsupport::FileSizeLimit limit(64);
        ASSERT_TRUE(limit.Active());
        ok = WriteFileAtomically(f.NativePath(), content);
        try {
            f.WriteAll(content);
        } catch (const IOException&) {
            threw = true;
        }
    }
    EXPECT_FALSE(ok);
    EXPECT_TRUE(threw);
    EXPECT_EQ(contents(f), "old content");
    EXPECT_EQ(FolderItem(dir.path()).Count(), 1);
}

// Every writer cut short midway reports the system's reason, not "Unknown error": a file size
// limit (EFBIG, "File too large") and, where a small tmpfs can be mounted, a full disk.
namespace {

// What each writer reports when the content does not fit.
QStringList WriteReasons(const FolderItem& f, const QByteArray& content)
{
    QStringList out;
    QString error;
    // An atomic write that succeeds adds no entry, which leaves three and fails the count in
    // ExpectEveryReason.
    if (!WriteFileAtomically(f.NativePath(), content, &error))
        out << "atomic: " + error;
    // Runs one writer and records its error message, or "written" if it did not throw; that text
    // ends in no expected reason, so a false success shows up as a failure.
    auto caught = [&](const char* what, const std::function<void()>& write) {
        try {
            write();
            out << QString::fromLatin1(what) + ": written";
        } catch (const IOException& e) {
            out << QString::fromLatin1(what) + ": " + e.Message();
        }
    };
    caught("WriteAll", [&] { f.WriteAll(content); });
    caught("text", [&] {
        auto t = TextOutputStream::Create(f);
        t->Write(QString::fromLatin1(content));
        t->Close();
    });
    caught("binary", [&] {
        auto b = BinaryStream::Create(f, true);
        b->Write(content);
        b->Close();
    });
    return out;
}

void ExpectEveryReason(const QStringList& reasons, const QString& want)
{
    // One entry for the atomic write and three from the throwing writers.
    ASSERT_EQ(reasons.size(), 4) << reasons.join('\n').toStdString();
    for (const QString& r : reasons) {
        EXPECT_TRUE(r.endsWith(want)) << r.toStdString();
        EXPECT_FALSE(r.contains("Unknown error")) << r.toStdString();
    }
}

} // namespace

TEST_F(Files, AWriteCutShortMidwaySaysWhy)
{
    const FolderItem f = item("session.orn");
    f.WriteAll("old content");
    const QByteArray content(200000, 'x');
    QStringList reasons;
    {
        testsupport::FileSizeLimit limit(4096);   // the first write stops at 4096 bytes
        ASSERT_TRUE(limit.Active());
        reasons = WriteReasons(f, content);
    }
    // The expected text is the C library's own message for EFBIG, so the test does not depend on
    // its exact wording.
    ExpectEveryReason(reasons, QString::fromLocal8Bit(std::strerror(EFBIG)));
    EXPECT_EQ(contents(f), "old content");
    EXPECT_EQ(FolderItem(dir.path()).Count(), 1);
}

TEST_F(Files, ADiskThatFillsMidwaySaysNoSpaceLeft)
{
    const QString disk = dir.filePath("disk");
    ASSERT_TRUE(QDir().mkpath(disk));
    // Mounting usually needs root rights, so an ordinary run skips the test here.
    if (::mount("tmpfs", QFile::encodeName(disk).constData(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "no tmpfs can be mounted here: " << std::strerror(errno);
    // The destructor unmounts even when an assertion returns early. It runs before the fixture's
    // folder is deleted, and MNT_DETACH lets the unmount go through while something there is still
    // in use.
    struct Unmount {
        QString at;
        ~Unmount() { ::umount2(QFile::encodeName(at).constData(), MNT_DETACH); }
    } unmount{disk};
    const FolderItem f = FolderItem(disk).Child("session.orn");
    f.WriteAll("old content");
    // 200,000 bytes cannot fit in 64 KB, so each writer runs out of room partway.
    ExpectEveryReason(WriteReasons(f, QByteArray(200000, 'x')), QStringLiteral("No space left on device"));
    EXPECT_EQ(contents(f), "old content");
    EXPECT_EQ(FolderItem(disk).Count(), 1);
}

TEST_F(Files, FolderItemOperations)
{
    FolderItem sub = item("Sub Folder");
    EXPECT_FALSE(sub.Exists());
    // Creating the deepest folder creates its missing parents too: neither "Sub Folder" nor "a"
    // existed before.
    EXPECT_TRUE(sub.Child("a").Child("b").CreateAsFolder());
    EXPECT_TRUE(sub.Directory());
    EXPECT_EQ(sub.Name(), "Sub Folder");
    EXPECT_EQ(sub.Child("a").Parent(), sub);
    const FolderItem f = sub.Child("x.ORL");
    f.WriteAll("12345");
    EXPECT_EQ(f.Length(), 5);
    EXPECT_EQ(f.Extension(), "ORL");
    EXPECT_EQ(sub.Count(), 2);
    // Item counts from 1, and an index past the last entry gives a null item rather than an
    // exception.
    EXPECT_EQ(sub.Item(1).Name(), "a");
    EXPECT_EQ(sub.Item(2).Name(), "x.ORL");
    EXPECT_TRUE(sub.Item(3).IsNull());

    // Extensions match without regard to case: ".orl" covers "x.ORL". The file need not exist, as
    // song.swa shows.
    FolderItem::RegisterFileType("orl", {".orl"});
    FolderItem::RegisterFileType("audio/mp3", {".mp3", ".swa"});
    EXPECT_EQ(f.Type(), "orl");
    EXPECT_EQ(item("song.swa").Type(), "audio/mp3");
    EXPECT_EQ(item("readme.txt").Type(), "");
    FolderItem::ClearFileTypes();

    // The target is a folder, so the copy lands in it under the file's own name. A second copy is
    // refused with AlreadyExists instead of overwriting.
    EXPECT_TRUE(f.CopyFileTo(sub.Child("a")));
    EXPECT_TRUE(sub.Child("a").Child("x.ORL").Exists());
    EXPECT_FALSE(f.CopyFileTo(sub.Child("a")));
    EXPECT_EQ(f.LastErrorCode(), FolderItem::AlreadyExists);
    FolderItem g = f;
    // Rename also updates the item it is called on, so g refers to the new name afterwards.
    EXPECT_TRUE(g.Rename("y.orl"));
    EXPECT_EQ(g.Name(), "y.orl");
    // Plain Delete refuses a folder that still has entries; here "a" and y.orl remain.
    // DeleteRecursive below removes them as well.
    EXPECT_FALSE(sub.Delete());
    EXPECT_EQ(sub.LastErrorCode(), FolderItem::NotEmpty);
    // The saved text alone must be enough for GetRelative to find the same item again.
    const QString info = g.GetSaveInfo();
    EXPECT_EQ(FolderItem::GetRelative(info), g);
    EXPECT_TRUE(sub.DeleteRecursive());
    EXPECT_FALSE(sub.Exists());
    EXPECT_THROW(FolderItem().Child("x"), NilObjectException);
}

TEST(SpecialFolders, FollowTheXdgLocations)
{
    EXPECT_FALSE(SpecialFolder::ApplicationData().IsNull());
    // The folder name is only checked when XDG_CONFIG_HOME is unset, since that variable can point
    // anywhere.
    EXPECT_TRUE(SpecialFolder::Preferences().NativePath().endsWith(".config") ||
                !qEnvironmentVariableIsEmpty("XDG_CONFIG_HOME"));
    EXPECT_TRUE(SpecialFolder::Temporary().Directory());
    EXPECT_EQ(SpecialFolder::Home().NativePath(), QDir::homePath());
    EXPECT_EQ(FolderItem("~/x").NativePath(), QDir::homePath() + "/x");

    // Replaces the real volume list with one entry, so the count does not depend on the machine.
    // Volume counts from 0, unlike FolderItem::Item, and gives a null item past the end.
    SetVolumesForTesting({FolderItem("/tmp")});
    EXPECT_EQ(VolumeCount(), 1);
    EXPECT_EQ(Volume(0).NativePath(), "/tmp");
    EXPECT_TRUE(Volume(1).IsNull());
    ClearVolumesForTesting();
}

// A volume's name is its label, else its mount folder's own name: never the root path that
// QStorageInfo::displayName() falls back to.
TEST(VolumeNames, AFolderWithoutALabelIsNamedByItsOwnName)
{
    // Drops any list set for testing, so that names are looked up against the real system.
    ClearVolumesForTesting();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString card = dir.filePath("ORVANE SD");
    ASSERT_TRUE(QDir().mkpath(card));
    // An ordinary folder has no label of its own, so its last path part is expected, with the
    // space kept.
    EXPECT_EQ(VolumeName(FolderItem(card)), "ORVANE SD");
    // The root has no folder name to fall back on, yet must still get some name; which one depends
    // on the machine.
    EXPECT_FALSE(VolumeName(FolderItem("/")).isEmpty());
}
