/*
 * Gives the drawing surface the behaviour its back ends share: saved state, clip and origin
 * arithmetic, and the routing of picture calls. Pen, colour and font sit in public fields while
 * the clip and origin sit in mState, so a save gathers both into one stack entry and a restore
 * spreads them out again. The DrawPicture overloads all end in the virtual DrawPictureImpl, whose
 * default hands the picture's image to DrawImage.
 */
#include "framework_ui/Graphics.h"

#include "framework_base/Exceptions.h"
#include "framework_ui/Picture.h"

#include <QImage>

namespace fw {

Graphics::~Graphics() = default;

void Graphics::SaveState()
{
    // The copy brings the clip and origin; the public fields are then written over the rest.
    State s = mState;
    s.foreColor = ForeColor;
    s.penWidth = PenWidth;
    s.penHeight = PenHeight;
    s.textFont = TextFont;
    s.textSize = TextSize;
    s.bold = Bold;
    s.italic = Italic;
    s.underline = Underline;
    s.antiAlias = AntiAlias;
    mSaved.push_back(s);
}

void Graphics::RestoreState()
{
    // A restore without a matching save changes nothing.
    if (mSaved.empty())
        return;
    State s = mSaved.back();
    mSaved.pop_back();
    ForeColor = s.foreColor;
    PenWidth = s.penWidth;
    PenHeight = s.penHeight;
    TextFont = s.textFont;
    TextSize = s.textSize;
    Bold = s.bold;
    Italic = s.italic;
    Underline = s.underline;
    AntiAlias = s.antiAlias;
    mState.clip = s.clip;
    mState.origin = s.origin;
}

void Graphics::ClipRect(int x, int y, int w, int h)
{
    // The clip is kept in surface coordinates, so a later Translate does not move it: with the
    // origin at (10, 5), ClipRect(2, 3, 20, 20) gives (12, 8, 20, 20). A negative size becomes an
    // empty clip, and a second clip can only narrow the first.
    QRect r(x + mState.origin.x(), y + mState.origin.y(), qMax(0, w), qMax(0, h));
    mState.clip = mState.clip ? mState.clip->intersected(r) : r;
}

void Graphics::Translate(int dx, int dy)
{
    mState.origin += QPoint(dx, dy);
}

void Graphics::DrawPicture(const Picture& pic, int x, int y)
{
    DrawPictureImpl(pic, x, y, pic.Width(), pic.Height(), 0, 0, pic.Width(), pic.Height(), false);
}

void Graphics::DrawPicture(const Picture& pic, int x, int y, int destW, int destH, int srcX,
                           int srcY, int srcW, int srcH)
{
    DrawPictureImpl(pic, x, y, destW, destH, srcX, srcY, srcW, srcH, true);
}

void Graphics::DrawPicture(const std::shared_ptr<Picture>& pic, int x, int y)
{
    if (!pic)
        throw NilObjectException(QStringLiteral("DrawPicture was given no picture"));
    DrawPicture(*pic, x, y);
}

void Graphics::DrawPicture(const std::shared_ptr<Picture>& pic, int x, int y, int destW,
                           int destH, int srcX, int srcY, int srcW, int srcH)
{
    if (!pic)
        throw NilObjectException(QStringLiteral("DrawPicture was given no picture"));
    DrawPicture(*pic, x, y, destW, destH, srcX, srcY, srcW, srcH);
}

void Graphics::DrawImage(const QImage& img, int x, int y)
{
    DrawImage(img, x, y, img.width(), img.height(), 0, 0, img.width(), img.height());
}

void Graphics::DrawPictureImpl(const Picture& pic, int x, int y, int destW, int destH, int srcX,
                               int srcY, int srcW, int srcH, bool)
{
    DrawImage(pic.ImageForDrawing(), x, y, destW, destH, srcX, srcY, srcW, srcH);
}

std::shared_ptr<Picture> Graphics::NewPicture(int width, int height, int depth)
{
    return std::make_shared<Picture>(width, height, depth);
}

QColor ColorFromRGB(unsigned int rgb)
{
    return QColor(int((rgb >> 16) & 0xFF), int((rgb >> 8) & 0xFF), int(rgb & 0xFF));
}

QString ColorText(const QColor& c)
{
    return c.alpha() == 255 ? c.name(QColor::HexRgb) : c.name(QColor::HexArgb);
}

} // namespace fw
