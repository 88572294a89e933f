#pragma once
// An offscreen image with its own Graphics, over a QImage.
//  - Picture(w, h) has an alpha channel and starts fully transparent;
//  - Picture(w, h, depth) is opaque and starts white, as the framework's depth pictures do;
//  - Transparent = 1 makes pure white pixels see-through when the picture is drawn;
//  - Mask() is a grey picture of the same size: black keeps a pixel, white hides it,
//    grey makes it partly transparent. It is made on first use, all black.
#include <QImage>
#include <QSize>
#include <QString>
#include <memory>

namespace fw {

class Graphics;
class QPainterGraphics;

class Picture {
public:
    Picture();                                   // 0 x 0
    Picture(int width, int height);              // with alpha, transparent
    Picture(int width, int height, int depth);   // opaque, white
    explicit Picture(const QImage& image);
    Picture(const Picture& other);
    Picture& operator=(const Picture& other);
    ~Picture();

    // Loads a picture from a file or a Qt resource (":/..."); null when it cannot be read.
    static std::shared_ptr<Picture> Open(const QString& path);
    // Reads only the picture's header now (its size and whether it has an alpha channel) and
    // its pixels when they are first needed (drawn, read, copied or drawn into): a picture
    // that is never shown costs neither the decoding nor the memory. Null when the header
    // cannot be read. For pictures known to be whole, such as the compiled-in ones: pixels
    // that cannot be decoded later leave an empty picture.
    static std::shared_ptr<Picture> OpenWhenDrawn(const QString& path);
    // Writes the picture (its format from the file suffix); false when it could not be written.
    bool Save(const QString& path) const;

    int Width() const { return mPending ? mPending->size.width() : mImage.width(); }
    int Height() const { return mPending ? mPending->size.height() : mImage.height(); }
    int Depth() const { return mDepth; }
    bool HasAlphaChannel() const { return mPending ? mPending->alpha : mImage.hasAlphaChannel(); }
    // False while the pixels of a picture opened with OpenWhenDrawn have not been read yet.
    bool Decoded() const { return !mPending; }

    int Transparent = 0;

    // The picture's drawing surface; made on first use and kept for the picture's life.
    fw::Graphics& Graphics();

    // The mask picture (made on first use unless create is false, then null when there is none).
    std::shared_ptr<Picture> Mask(bool create = true);
    // Copies the given mask's grey levels into this picture's mask.
    void ApplyMask(const Picture& mask);

    // The pixels as they are now (finishes any drawing in progress first).
    const QImage& Image() const;
    // The pixels as DrawPicture puts them down: with the mask and Transparent applied.
    QImage ImageForDrawing() const;

    // Lets a drawing surface hand out pictures whose Graphics is its own kind.
    void SetGraphics(std::unique_ptr<fw::Graphics> g);

private:
    struct Pending {
        QString path;
        QSize size;
        bool alpha = false;
    };
    void flush() const;
    void decode() const;
    mutable QImage mImage;
    mutable std::unique_ptr<Pending> mPending;   // the file still to decode (OpenWhenDrawn)
    int mDepth = 32;
    std::unique_ptr<fw::Graphics> mGraphics;
    QPainterGraphics* mPainterGraphics = nullptr;   // mGraphics when it paints on mImage
    std::shared_ptr<Picture> mMask;
};

using PicturePtr = std::shared_ptr<Picture>;

} // namespace fw
