// The duplicate check's byte comparison on a copy whose name a FIFO takes over before the open:
// no match, at once.
#include "browser/BrowserFiles.h"
#include "support/FifoSwap.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(BrowserFifoSwap, ACopySwappedForAFifoIsNoDuplicateAndNoWait)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString kept = dir.filePath(QStringLiteral("a.orl"));
    const QString copy = dir.filePath(QStringLiteral("a copy.orl"));
    for (const QString& p : {kept, copy}) {
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(5000, 'x'));
    }
    ASSERT_TRUE(browserfiles::SameBytes(kept, copy));
    bool same = true;
    const testsupport::FifoSwapOutcome out =
        testsupport::ReadWithFifoSwappedIn(copy, [&] { same = browserfiles::SameBytes(kept, copy); });
    ASSERT_TRUE(out.swapped) << "the comparison never opened the copy";
    EXPECT_FALSE(out.held) << "the open waited for a writer of the FIFO";
    EXPECT_FALSE(same);
}
