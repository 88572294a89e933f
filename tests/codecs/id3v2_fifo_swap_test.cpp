// The tag reader on a song whose name a FIFO takes over before the open: refused at once.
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
    // Reading the untouched song first proves that its tag is good, so a refusal later can be put
    // down to the swap.
    ID3V2Reader plain;
    ASSERT_TRUE(plain.ReadTag(path));
    ASSERT_EQ(plain.GetTitle(), QStringLiteral("Title"));
    ID3V2Reader reader;
    // Starts true, so the last check passes only if ReadTag ran and returned false.
    bool read = true;
    const testsupport::FifoSwapOutcome out =
        testsupport::ReadWithFifoSwappedIn(path, [&] { read = reader.ReadTag(path); });
    // Without a swap the two checks below would say nothing about FIFOs, so the test stops here.
    ASSERT_TRUE(out.swapped) << "the reader never opened the name";
    EXPECT_FALSE(out.held) << "the open waited for a writer of the FIFO";
    EXPECT_FALSE(read);
}
