// A file named from outside (a song, a session, a card file) whose name is taken over by a
// FIFO after any look at the name: each reader opens without blocking, finds a FIFO and
// refuses it at once, never waiting for a writer.
#include "framework_base/AudioFileInfo.h"
#include "framework_base/Crypto.h"
#include "framework_base/Exceptions.h"
#include "framework_base/FolderItem.h"
#include "framework_base/Streams.h"
#include "support/AudioFixtures.h"
#include "support/FifoSwap.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

TEST(FifoSwappedIn, EveryReaderOfANamedFileRefusesItWithoutWaiting)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("song.wav"));
    struct Case {
        const char* reader;
        std::function<bool()> refused;   // runs the reader; true when it read nothing
    };
    const Case cases[] = {
        {"ProbeAudioFile", [&] { return fw::ProbeAudioFile(path).kind == fw::AudioKind::None; }},
        {"FolderItem::ReadAll", [&] {
             try {
                 fw::FolderItem(path).ReadAll();
                 return false;
             } catch (const fw::IOException&) {
                 return true;
             }
         }},
        {"BinaryStream::Open", [&] {
             try {
                 auto s = fw::BinaryStream::Open(fw::FolderItem(path));
                 return !s || s->Read(4).isEmpty();
             } catch (const fw::IOException&) {
                 return true;
             }
         }},
        {"MD5OfFile", [&] { return fw::MD5OfFile(path).isEmpty(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reader);
        QFile::remove(path);
        {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(audiofix::WavBytes(0.1));
        }
        ASSERT_FALSE(c.refused()) << "the plain file is read";
        bool refused = false;
        const testsupport::FifoSwapOutcome out =
            testsupport::ReadWithFifoSwappedIn(path, [&] { refused = c.refused(); });
        ASSERT_TRUE(out.swapped) << "the reader never opened the name";
        EXPECT_FALSE(out.held) << "the open waited for a writer of the FIFO";
        EXPECT_TRUE(refused);
    }
}
