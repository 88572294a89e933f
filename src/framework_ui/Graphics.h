#pragma once
// The drawing surface handed to Paint events, pictures and DrawInto.
//
// The pen model is the framework's, not Qt's:
//  - every coordinate is a whole pixel; (x, y) names the pixel whose top-left corner is (x, y);
//  - DrawLine sweeps a PenWidth x PenHeight pen whose top-left corner follows the line, so a
//    thick pen hangs to the right of and below the line;
//  - DrawRect, DrawOval and DrawRoundRect keep their outline inside the box (x, y, w, h);
//    FillRect covers exactly the pixels x .. x+w-1 and y .. y+h-1;
//  - nothing is antialiased unless AntiAlias is set;
//  - DrawString takes the baseline of the first line; TextSize is in pixels (0 = the default 12).
//
// The state (colour, pen, font, clip, origin) lives here in plain fields, so every back end
// draws with exactly what the caller set, and SaveState/RestoreState bracket a change.
//
// Two back ends: QPainterGraphics (GraphicsQPainter.h) paints on screen or into a QImage, and
// RecordingGraphics (GraphicsRecording.h) writes each call as a text line with fixed font
// metrics, so drawing code can be tested exactly.
#include <QColor>
#include <QList>
#include <QRect>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

class QImage;

namespace fw {

class Picture;

// A text drawn as one object, rotated about its anchor. The anchor is the middle of the
// text's baseline: a shape drawn at (x, y) is centred on x with its baseline through y before
// it turns. Rotation is in radians, clockwise on screen; -pi/2 reads from bottom to top.
struct StringShape {
    QString Text;
    QString TextFont = QStringLiteral("System");
    double TextSize = 0;
    bool Bold = false;
    bool Italic = false;
    double Rotation = 0;
    QColor FillColor = QColor(0, 0, 0);
};

class Graphics {
public:
    virtual ~Graphics();

    // ---- state ----
    QColor ForeColor = QColor(0, 0, 0);
    int PenWidth = 1;
    int PenHeight = 1;
    QString TextFont = QStringLiteral("System");
    double TextSize = 0;           // pixels; 0 = the default size
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool AntiAlias = false;

    // Size of the surface in pixels.
    virtual int Width() const = 0;
    virtual int Height() const = 0;

    // Pushes / pops the whole state: colour, pen, font, antialiasing, clip and origin.
    void SaveState();
    void RestoreState();
    // Narrows drawing to a rectangle (in the current coordinates); RestoreState widens it again.
    virtual void ClipRect(int x, int y, int w, int h);
    // Moves the origin: later coordinates are relative to (dx, dy) of the current origin.
    virtual void Translate(int dx, int dy);
    std::optional<QRect> Clip() const { return mState.clip; }   // in surface coordinates
    QPoint Origin() const { return mState.origin; }

    // ---- shapes ----
    virtual void DrawLine(int x1, int y1, int x2, int y2) = 0;
    virtual void DrawRect(int x, int y, int w, int h) = 0;
    virtual void FillRect(int x, int y, int w, int h) = 0;
    virtual void DrawOval(int x, int y, int w, int h) = 0;
    virtual void FillOval(int x, int y, int w, int h) = 0;
    virtual void DrawRoundRect(int x, int y, int w, int h, int cornerW, int cornerH) = 0;
    virtual void FillRoundRect(int x, int y, int w, int h, int cornerW, int cornerH) = 0;
    // Closed polygons through flat point lists {x1, y1, x2, y2, ...}; an odd last value is ignored.
    virtual void DrawPolygon(const QList<int>& points) = 0;
    virtual void FillPolygon(const QList<int>& points) = 0;
    // Clears a rectangle to the surface's empty colour (transparent on a picture, white on screen).
    virtual void ClearRect(int x, int y, int w, int h) = 0;
    virtual QColor Pixel(int x, int y) const = 0;
    virtual void SetPixel(int x, int y, const QColor& c) = 0;

    // ---- text ----
    // Text with the first baseline at (x, y). wrapWidth > 0 wraps at that width; condense with a
    // wrap width squeezes a line that does not fit instead of wrapping it.
    virtual void DrawString(const QString& text, int x, int y, int wrapWidth = 0,
                            bool condense = false) = 0;
    // Text turned about the start of its baseline (x, y), degrees clockwise on screen.
    virtual void DrawRotatedString(const QString& text, int x, int y, double degrees) = 0;
    virtual void DrawObject(const StringShape& shape, int x, int y) = 0;
    virtual double StringWidth(const QString& text) const = 0;       // widest line
    virtual int StringHeight(const QString& text, int wrapWidth) const = 0;
    virtual int TextAscent() const = 0;
    virtual int TextHeight() const = 0;                            // one line

    // ---- pictures ----
    void DrawPicture(const Picture& pic, int x, int y);
    // Stretched: the source rectangle of the picture into the destination rectangle.
    void DrawPicture(const Picture& pic, int x, int y, int destW, int destH,
                     int srcX, int srcY, int srcW, int srcH);
    // Null pictures raise fw::NilObjectException, as the framework does.
    void DrawPicture(const std::shared_ptr<Picture>& pic, int x, int y);
    void DrawPicture(const std::shared_ptr<Picture>& pic, int x, int y, int destW, int destH,
                     int srcX, int srcY, int srcW, int srcH);
    // Raw images (the rendering of a control for DrawInto).
    virtual void DrawImage(const QImage& img, int x, int y, int destW, int destH,
                           int srcX, int srcY, int srcW, int srcH) = 0;
    void DrawImage(const QImage& img, int x, int y);

    // An offscreen picture that suits this surface. Draw buffers through this: a recording
    // surface hands out pictures whose drawing is recorded into the same log.
    virtual std::shared_ptr<Picture> NewPicture(int width, int height, int depth = 32);

    // The size used for text: TextSize, or 12 when it is 0 or less.
    double EffectiveTextSize() const { return TextSize > 0 ? TextSize : 12.0; }

protected:
    // Called with the picture that DrawPicture was given; the default draws its image.
    virtual void DrawPictureImpl(const Picture& pic, int x, int y, int destW, int destH,
                                 int srcX, int srcY, int srcW, int srcH, bool stretched);

    struct State {
        QColor foreColor;
        int penWidth = 1, penHeight = 1;
        QString textFont;
        double textSize = 0;
        bool bold = false, italic = false, underline = false, antiAlias = false;
        std::optional<QRect> clip;   // surface coordinates
        QPoint origin;
    };
    State mState;                 // clip and origin live only here
    std::vector<State> mSaved;
};

// An opaque colour from the framework's &hRRGGBB integer form.
QColor ColorFromRGB(unsigned int rgb);
// The text form used by the recording back end: "#rrggbb", or "#aarrggbb" when not opaque.
QString ColorText(const QColor& c);

} // namespace fw
