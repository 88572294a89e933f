/*
 * Keeps an offscreen image whose pixels may still be in a file, still be held by a painter, or be
 * settled in mImage. Readers go through Image(), which decodes a pending file and then flushes the
 * painter, so copying, saving and drawing see finished pixels. Graphics() builds a painter on
 * mImage at first use and keeps it, so the painter has to end before that image is replaced or
 * freed. A mask is a Picture of its own; ImageForDrawing() applies it to a copy and leaves the
 * stored pixels alone.
 */
#include "framework_ui/Picture.h"

#include "framework_base/RegularFile.h"
#include "framework_ui/GraphicsQPainter.h"

#include <QFile>
#include <QImageReader>
#include <QSaveFile>
#include <QFileInfo>

namespace fw {

Picture::Picture() = default;

// A negative size counts as 0, which gives a null image.
Picture::Picture(int width, int height)
    : mImage(qMax(0, width), qMax(0, height), QImage::Format_ARGB32_Premultiplied), mDepth(32)
{
    // QImage does not initialise its pixels, so the fill is what gives them a defined start.
    mImage.fill(Qt::transparent);
}

Picture::Picture(int width, int height, int depth)
    : mImage(qMax(0, width), qMax(0, height), QImage::Format_RGB32), mDepth(depth)
{
    mImage.fill(Qt::white);
}

Picture::Picture(const QImage& image) : mImage(image), mDepth(image.depth()) {}

// The mask is copied in depth, so drawing into one picture's mask leaves the other's alone. The
// Graphics is not copied; the new picture makes its own on first use.
Picture::Picture(const Picture& other)
    : Transparent(other.Transparent), mImage(other.Image()), mDepth(other.mDepth)
{
    if (other.mMask)
        mMask = std::make_shared<Picture>(*other.mMask);
}

Picture& Picture::operator=(const Picture& other)
{
    if (this == &other)
        return *this;
    flush();
    // The painter goes before mImage is replaced, and the bare mPainterGraphics with it, because
    // flush() would otherwise follow a dead pointer.
    mGraphics.reset();
    mPainterGraphics = nullptr;
    mPending.reset();
    mImage = other.Image();
    mDepth = other.mDepth;
    Transparent = other.Transparent;
    mMask = other.mMask ? std::make_shared<Picture>(*other.mMask) : nullptr;
    return *this;
}

Picture::~Picture()
{
    mGraphics.reset();   // ends the painter before the image goes
}

namespace {

// The pixels of a picture file in the two formats pictures keep; null when unreadable.
QImage ReadPixels(const QString& path)
{
    // A file named from outside is opened as every such file is (a FIFO in its place refused
    // without waiting); a compiled-in one (":/...") by its name.
    QFile file;
    QImageReader reader;
    if (path.startsWith(QLatin1Char(':'))) {
        reader.setFileName(path);
    } else {
        if (!fw::OpenRegularFile(path, file))
            return {};
        reader.setDevice(&file);
    }
    // Turns the picture as its orientation tag says; OpenWhenDrawn allows for the same turn in the
    // size it reports.
    reader.setAutoTransform(true);
    QImage img = reader.read();
    if (img.isNull())
        return img;
    return img.convertToFormat(img.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                     : QImage::Format_RGB32);
}

} // namespace

std::shared_ptr<Picture> Picture::Open(const QString& path)
{
    QImage img = ReadPixels(path);
    if (img.isNull())
        return nullptr;
    return std::make_shared<Picture>(img);
}

std::shared_ptr<Picture> Picture::OpenWhenDrawn(const QString& path)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    QSize size = reader.size();
    if (!reader.canRead() || !size.isValid() || size.isEmpty())
        return nullptr;
    // The header gives the size before turning: a 400 x 300 photo turned by 90 degrees is reported
    // as 300 x 400. The bit is also set for 270 degrees and the mirrored quarter turns.
    if (reader.transformation() & QImageIOHandler::TransformationRotate90)
        size.transpose();
    // A format the header leaves open (a palette may hold see-through colours) counts as
    // having alpha: the answer may only err towards drawing what lies under the picture.
    const QImage::Format format = reader.imageFormat();
    const bool alpha = format == QImage::Format_Invalid || format == QImage::Format_Indexed8
        || QImage::toPixelFormat(format).alphaUsage() == QPixelFormat::UsesAlpha;
    auto pic = std::make_shared<Picture>();
    pic->mPending = std::make_unique<Pending>(Pending{path, size, alpha});
    pic->mDepth = 32;
    return pic;
}

void Picture::decode() const
{
    if (!mPending)
        return;
    // Pending is emptied before the read, so a file is tried once, and Width() and Height() go by
    // mImage from here on.
    const std::unique_ptr<Pending> pending = std::move(mPending);
    mImage = ReadPixels(pending->path);
}

bool Picture::Save(const QString& path) const
{
    // Written beside the target and moved over it, so a failed write leaves the old file.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    const QByteArray suffix = QFileInfo(path).suffix().toLower().toLatin1();
    // Returning without commit() discards the temporary file.
    if (!Image().save(&f, suffix.isEmpty() ? "PNG" : suffix.constData()))
        return false;
    return f.commit();
}

fw::Graphics& Picture::Graphics()
{
    // Decoding assigns mImage, so it must happen before a painter is opened on it.
    decode();
    if (!mGraphics) {
        auto g = std::make_unique<QPainterGraphics>(&mImage);
        // Clearing a white, opaque picture gives white.
        mPainterGraphics = g.get();
        mGraphics = std::move(g);
    }
    return *mGraphics;
}

void Picture::SetGraphics(std::unique_ptr<fw::Graphics> g)
{
    decode();
    flush();
    mGraphics = std::move(g);
    // Null for a Graphics of another kind, and flush() then does nothing.
    mPainterGraphics = dynamic_cast<QPainterGraphics*>(mGraphics.get());
}

void Picture::flush() const
{
    if (mPainterGraphics)
        mPainterGraphics->Flush();
}

const QImage& Picture::Image() const
{
    decode();
    flush();
    return mImage;
}

std::shared_ptr<Picture> Picture::Mask(bool create)
{
    if (!mMask && create) {
        mMask = std::make_shared<Picture>(Width(), Height(), 32);
        // The constructor filled the mask white, which would hide the whole picture; black keeps
        // it.
        mMask->mImage.fill(Qt::black);
    }
    return mMask;
}

void Picture::ApplyMask(const Picture& mask)
{
    auto m = Mask(true);
    m->flush();
    // RGB32 lets ImageForDrawing read the lines as QRgb, and scaling gives each pixel of this
    // picture a mask value.
    m->mImage = mask.Image().convertToFormat(QImage::Format_RGB32)
                    .scaled(Width(), Height(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

QImage Picture::ImageForDrawing() const
{
    const QImage& base = Image();
    if (!mMask && Transparent != 1)
        return base;
    // Alpha is stored apart from the colours in this format, so it can change without rescaling
    // them.
    QImage out = base.convertToFormat(QImage::Format_ARGB32);
    QImage mask;
    if (mMask)
        mask = mMask->Image();
    for (int y = 0; y < out.height(); ++y) {
        auto* px = reinterpret_cast<QRgb*>(out.scanLine(y));
        const QRgb* mk = (!mask.isNull() && y < mask.height())
                             ? reinterpret_cast<const QRgb*>(mask.constScanLine(y)) : nullptr;
        for (int x = 0; x < out.width(); ++x) {
            int a = qAlpha(px[x]);
            if (Transparent == 1 && (px[x] & 0xFFFFFF) == 0xFFFFFF)
                a = 0;
            // Alpha 200 under a mask grey of 51 becomes 200 * 204 / 255 = 160.
            if (mk && x < mask.width())
                a = a * (255 - qGray(mk[x])) / 255;
            px[x] = qRgba(qRed(px[x]), qGreen(px[x]), qBlue(px[x]), a);
        }
    }
    return out;
}

} // namespace fw
