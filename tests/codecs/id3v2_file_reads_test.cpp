// The tag reader on files: a song swapped for a FIFO before the open is refused at once, and a
// file without a tag costs only its first bytes.
#include "codecs/ID3V2Reader.h"
#include "support/AudioFixtures.h"
#include "support/FifoSwap.h"
#include "support/TagFixtures.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(ID3V2FifoSwap, ASongSwappedForAFifoIsRefusedWithoutWaiting)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("song.mp3"));
    ASSERT_TRUE(audiofix::WriteFile(path, tagfix::WithAudio(audiofix::Tag(3).Text("TIT2", QStringLiteral("Title")).Bytes())));
    ID3V2Reader plain;
    ASSERT_TRUE(plain.ReadTag(path));
    ASSERT_EQ(plain.GetTitle(), QStringLiteral("Title"));
    ID3V2Reader reader;
    bool read = true;
    const testsupport::FifoSwapOutcome out =
        testsupport::ReadWithFifoSwappedIn(path, [&] { read = reader.ReadTag(path); });
    ASSERT_TRUE(out.swapped) << "the reader never opened the name";
    EXPECT_FALSE(out.held) << "the open waited for a writer of the FIFO";
    EXPECT_FALSE(read);
}

namespace {

// The bytes this program has read through read() so far (the kernel's count).
qint64 BytesReadSoFar()
{
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : io.readAll().split('\n'))
        if (line.startsWith("rchar:"))
            return line.mid(6).trimmed().toLongLong();
    return -1;
}

} // namespace

TEST(ID3V2Reads, AFileWithoutATagCostsItsFirstBytesOnly)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A WAV whose header bytes 6..9, read as a tag's size, would ask for 64 MB; random bytes
    // named .mp3; and a tag's own header at the start, whose size is what is read.
    QByteArray wav = audiofix::WavBytes(0.1);
    wav.replace(6, 4, QByteArray("\x7F\x7F\x7F\x7F", 4));
    wav += QByteArray(6 * 1024 * 1024, '\x11');
    QByteArray noise(5 * 1024 * 1024, 0);
    for (qsizetype i = 0; i < noise.size(); ++i)
        noise[i] = char((i * 2654435761u) >> 13);
    noise.replace(0, 3, "XYZ");
    const QByteArray tag = audiofix::Tag(3).Text("TIT2", QStringLiteral("Title")).Padding(100).Bytes();
    struct Case {
        const char* name;
        QByteArray bytes;
        bool tagged;
        qint64 most;   // bytes the reader may read
    };
    const Case cases[] = {
        {"big.wav", wav, false, 4096},
        {"noise.mp3", noise, false, 4096},
        {"tagged.mp3", tag + noise, true, tag.size() + 16 + 4096},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        ASSERT_TRUE(audiofix::WriteFile(path, c.bytes));
        ID3V2Reader reader;
        const qint64 before = BytesReadSoFar();
        ASSERT_GE(before, 0) << "no /proc/self/io";
        EXPECT_EQ(reader.ReadTag(path), c.tagged);
        EXPECT_LE(BytesReadSoFar() - before, c.most);
    }
}
