// A picture file named from outside (a backdrop, an override of the built-in pictures) whose
// name a FIFO takes over before the open: refused at once.
#include "framework_ui/Picture.h"
#include "support/FifoSwap.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(PictureFifoSwap, APictureSwappedForAFifoIsRefusedWithoutWaiting)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("backdrop.png"));
    QImage img(4, 4, QImage::Format_RGB32);
    img.fill(Qt::red);
    ASSERT_TRUE(img.save(path));
    ASSERT_NE(fw::Picture::Open(path), nullptr);
    std::shared_ptr<fw::Picture> pic;
    const testsupport::FifoSwapOutcome out =
        testsupport::ReadWithFifoSwappedIn(path, [&] { pic = fw::Picture::Open(path); });
    ASSERT_TRUE(out.swapped) << "the reader never opened the name";
    EXPECT_FALSE(out.held) << "the open waited for a writer of the FIFO";
    EXPECT_EQ(pic, nullptr);
}
