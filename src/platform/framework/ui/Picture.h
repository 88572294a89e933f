#pragma once
// An offscreen image with its own Graphics, over a QImage.
//  - Picture(w, h) has an alpha channel and starts fully transparent;
//  - Picture(w, h, depth) is opaque and starts white, as the framework's depth pictures do;
//  - Transparent = 1 makes pure white pixels see-through when the picture is drawn;
//  - Mask() is a grey picture of the same size: black keeps a pixel, white hides it,
//    grey makes it partly transparent. It is made on first use, all black.
#include <QImage>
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
    // Writes the picture (its format from the file suffix); false when it could not be written.
    bool Save(const QString& path) const;

    int Width() const { return mImage.width(); }
    int Height() const { return mImage.height(); }
    int Depth() const { return mDepth; }
    bool HasAlphaChannel() const { return mImage.hasAlphaChannel(); }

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
    void flush() const;
    QImage mImage;
    int mDepth = 32;
    std::unique_ptr<fw::Graphics> mGraphics;
    QPainterGraphics* mPainterGraphics = nullptr;   // mGraphics when it paints on mImage
    std::shared_ptr<Picture> mMask;
};

using PicturePtr = std::shared_ptr<Picture>;

} // namespace fw
