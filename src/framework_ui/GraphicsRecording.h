#pragma once
// A Graphics that draws nothing and writes every call as one readable line, with fixed font
// metrics, so a test can compare a drawing exactly:
//
//   DrawLine 10 20 30 40 color=#ff0000 pen=1        (pen=2x3 when width and height differ)
//   DrawRect 0 0 100 50 color=#000000 pen=1
//   FillRect 0 0 100 50 color=#c0c0c0
//   DrawOval / FillOval x y w h ...,  DrawRoundRect / FillRoundRect x y w h cw ch ...
//   DrawPolygon / FillPolygon x1 y1 x2 y2 ... color=... [pen=...]
//   DrawString "text" 10 20 font=System size=12 color=#000000     (+ wrap=W, condense,
//                                                                    bold, italic, underline)
//   DrawRotatedString "text" 10 20 deg=-90 font=System size=12 color=#000000
//   DrawObject StringShape "text" 10 20 rot=-1.5708 font=System size=12 color=#000000
//   DrawPicture 200x100 0 0            (stretched: DrawPicture 200x100 0 0 50 50 src=0 0 200 100)
//   DrawImage 20x10 4 4,  ClearRect x y w h,  SetPixel x y color=...
//   ClipRect x y w h,  Translate dx dy,  SaveState,  RestoreState
// Coordinates are written as given (before clip and origin). Colours are "#rrggbb", or
// "#aarrggbb" when not opaque. Sizes are written with Str (12, 9.5).
//
// Metrics, at the effective size s (TextSize, or 12 when 0):
//   each character is round(s * 0.6) pixels wide (bold and italic alike);
//   TextAscent = round(s * 0.8); TextHeight = round(s);
//   StringWidth = the widest line; StringHeight = lines * TextHeight, where a wrap width
//   breaks lines greedily at spaces (a word longer than the width keeps its own line).
#include "framework_ui/Graphics.h"

#include <QStringList>
#include <memory>

namespace fw {

class RecordingGraphics : public Graphics {
public:
    RecordingGraphics(int width = 100, int height = 100);
    // A surface that writes into an existing log (the pictures made by NewPicture do this).
    RecordingGraphics(int width, int height, std::shared_ptr<QStringList> log);

    const QStringList& Lines() const { return *mLog; }
    QString Text() const { return mLog->join(QLatin1Char('\n')); }
    void Clear() { mLog->clear(); }
    // Only the lines that start with the given operation name ("DrawLine", "DrawString", ...).
    QStringList LinesOf(const QString& op) const;
    std::shared_ptr<QStringList> Log() const { return mLog; }

    int Width() const override { return mWidth; }
    int Height() const override { return mHeight; }

    void ClipRect(int x, int y, int w, int h) override;
    void Translate(int dx, int dy) override;

    void DrawLine(int x1, int y1, int x2, int y2) override;
    void DrawRect(int x, int y, int w, int h) override;
    void FillRect(int x, int y, int w, int h) override;
    void DrawOval(int x, int y, int w, int h) override;
    void FillOval(int x, int y, int w, int h) override;
    void DrawRoundRect(int x, int y, int w, int h, int cornerW, int cornerH) override;
    void FillRoundRect(int x, int y, int w, int h, int cornerW, int cornerH) override;
    void DrawPolygon(const QList<int>& points) override;
    void FillPolygon(const QList<int>& points) override;
    void ClearRect(int x, int y, int w, int h) override;
    QColor Pixel(int x, int y) const override;
    void SetPixel(int x, int y, const QColor& c) override;

    void DrawString(const QString& text, int x, int y, int wrapWidth = 0,
                    bool condense = false) override;
    void DrawRotatedString(const QString& text, int x, int y, double degrees) override;
    void DrawObject(const StringShape& shape, int x, int y) override;
    double StringWidth(const QString& text) const override;
    int StringHeight(const QString& text, int wrapWidth) const override;
    int TextAscent() const override;
    int TextHeight() const override;

    void DrawImage(const QImage& img, int x, int y, int destW, int destH, int srcX, int srcY,
                   int srcW, int srcH) override;
    using Graphics::DrawImage;

    std::shared_ptr<Picture> NewPicture(int width, int height, int depth = 32) override;

    // The fixed metrics, usable without a surface.
    static int CharWidth(double size);
    static int Ascent(double size);
    static int LineHeight(double size);

protected:
    void DrawPictureImpl(const Picture& pic, int x, int y, int destW, int destH, int srcX,
                         int srcY, int srcW, int srcH, bool stretched) override;

private:
    void add(const QString& line) { mLog->append(line); }
    QString pen() const;
    QString color() const;
    QString font() const;
    std::shared_ptr<QStringList> mLog;
    int mWidth;
    int mHeight;
};

// Quotes a text for a recorded line: "..." with \" \\ \n \r escaped.
QString RecordedText(const QString& s);

} // namespace fw
