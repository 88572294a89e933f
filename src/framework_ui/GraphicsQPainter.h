#pragma once
// The Graphics back end that paints through a QPainter: on a widget during its paint event,
// or into any paint device (a QImage) with a painter opened on first use.
#include "framework_ui/Graphics.h"

#include <QFont>
#include <QPainter>

class QPaintDevice;

namespace fw {

class QPainterGraphics : public Graphics {
public:
    // Paints with a painter that the caller owns (a widget's paint event). The painter's own
    // state is left as it was found when this object is destroyed.
    QPainterGraphics(QPainter* painter, int width, int height);
    // Paints on a device; the painter is opened lazily and closed by Flush or the destructor.
    explicit QPainterGraphics(QPaintDevice* device);
    ~QPainterGraphics() override;

    // Ends the painter on an owned device so its pixels can be read or drawn elsewhere.
    void Flush();

    // What ClearRect leaves: transparent on an image with alpha, otherwise this colour.
    QColor ClearColor = QColor(255, 255, 255);

    int Width() const override { return mWidth; }
    int Height() const override { return mHeight; }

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

    // The Qt font that the current text state stands for ("System" and "" give the
    // application's font).
    QFont CurrentFont() const;
    static QFont MakeFont(const QString& name, double size, bool bold, bool italic,
                          bool underline);

private:
    QPainter& prep();                       // the painter, set to the current state
    void penSweep(int x1, int y1, int x2, int y2);
    void drawTextLines(QPainter& p, const QString& text, const QFont& font, int x, int y,
                       int wrapWidth, bool condense);

    QPainter* mPainter = nullptr;
    QPainter mOwnPainter;
    QPaintDevice* mDevice = nullptr;      // owned painter's device
    bool mBorrowed = false;
    int mWidth = 0;
    int mHeight = 0;
};

} // namespace fw
