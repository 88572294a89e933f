/*
 * Paints the drawing calls through a QPainter, either one lent by the caller or its own, opened on
 * a device at the first drawing call. A drawing method calls prep to bring the painter to the
 * current clip, origin and render hints, and then paints. prep relies on one saved painter state
 * being on the stack, which it restores and saves again, so nothing one method sets reaches the
 * next. Measuring text uses the same fonts and line heights as drawing it and needs no open
 * painter.
 */
#include "framework_ui/GraphicsQPainter.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPainterPath>
#include <QPaintDevice>
#include <QTextLayout>
#include <cmath>

namespace fw {

namespace {

// QTextLayout breaks lines at the line separator character, not at a newline. The CR LF pair goes
// first so that it makes one break instead of two.
QString withLineSeparators(QString s)
{
    s.replace(QStringLiteral("\r\n"), QString(QChar::LineSeparator));
    s.replace(QChar('\r'), QChar::LineSeparator);
    s.replace(QChar('\n'), QChar::LineSeparator);
    return s;
}

QStringList splitLines(const QString& s)
{
    return withLineSeparators(s).split(QChar::LineSeparator);
}

QPolygon toPolygon(const QList<int>& pts)
{
    QPolygon poly;
    for (int i = 0; i + 1 < pts.size(); i += 2)
        poly << QPoint(pts[i], pts[i + 1]);
    return poly;
}

} // namespace

QPainterGraphics::QPainterGraphics(QPainter* painter, int width, int height)
    : mPainter(painter), mBorrowed(true), mWidth(width), mHeight(height)
{
    // prep begins by restoring, so a saved state has to exist before the first drawing call; the
    // destructor's restore takes off the last one.
    mPainter->save();
}

QPainterGraphics::QPainterGraphics(QPaintDevice* device)
    : mPainter(&mOwnPainter), mDevice(device), mWidth(device ? device->width() : 0),
      mHeight(device ? device->height() : 0)
{
}

QPainterGraphics::~QPainterGraphics()
{
    if (mBorrowed)
        mPainter->restore();
    else
        Flush();
}

void QPainterGraphics::Flush()
{
    // The restore pairs with the save made when prep opened the painter. A later drawing call
    // opens it again. A borrowed painter is left alone, since ending it is up to its owner.
    if (!mBorrowed && mOwnPainter.isActive()) {
        mOwnPainter.restore();
        mOwnPainter.end();
    }
}

QFont QPainterGraphics::MakeFont(const QString& name, double size, bool bold, bool italic,
                                 bool underline)
{
    QFont f = QGuiApplication::font();
    if (!name.isEmpty() && name != QLatin1String("System") && name != QLatin1String("SmallSystem"))
        f.setFamily(name);
    // Qt needs a pixel size above zero. A size of 0 or less means 12, 9.5 rounds to 10, and 0.3
    // would round to 0 and is raised to 1.
    f.setPixelSize(qMax(1, int(std::lround(size > 0 ? size : 12.0))));
    f.setBold(bold);
    f.setItalic(italic);
    f.setUnderline(underline);
    return f;
}

QFont QPainterGraphics::CurrentFont() const
{
    return MakeFont(TextFont, EffectiveTextSize(), Bold, Italic, Underline);
}

QPainter& QPainterGraphics::prep()
{
    if (!mBorrowed && !mOwnPainter.isActive()) {
        if (!mDevice || !mOwnPainter.begin(mDevice))
            return mOwnPainter;            // drawing on a null device does nothing
        mOwnPainter.save();
    }
    QPainter& p = *mPainter;
    // Drops the pen, brush, clip and transform left by the previous call and keeps a fresh copy of
    // the painter's starting state for the next one. Without the restore, translations would add
    // up from call to call.
    p.restore();
    p.save();
    p.setRenderHint(QPainter::Antialiasing, AntiAlias);
    p.setRenderHint(QPainter::SmoothPixmapTransform, AntiAlias);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    // The clip is in surface coordinates, so it is set before the origin moves the painter.
    // Intersecting keeps any clip the caller's painter already had.
    if (mState.clip)
        p.setClipRect(*mState.clip, Qt::IntersectClip);
    p.translate(mState.origin);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::NoBrush);
    return p;
}

// The framework's line: the pen rectangle's top-left corner walks the line pixel by pixel
// (Bresenham), and each run of pixels on one row (or column) becomes one filled rectangle.
void QPainterGraphics::penSweep(int x1, int y1, int x2, int y2)
{
    const int pw = PenWidth, ph = PenHeight;
    if (pw <= 0 || ph <= 0)
        return;
    QPainter& p = prep();
    if (!p.isActive())
        return;
    // Qt centres a stroke on its line, so both ends move by half the pen to keep the pen's
    // top-left corner on the given points. A 3 x 1 pen moves them by (1.5, 0.5) and is stroked 3
    // wide.
    if (AntiAlias) {
        QPen pen(ForeColor, qMax(pw, ph));
        pen.setCapStyle(Qt::SquareCap);
        p.setPen(pen);
        p.drawLine(QPointF(x1 + pw / 2.0, y1 + ph / 2.0), QPointF(x2 + pw / 2.0, y2 + ph / 2.0));
        return;
    }
    const int dx = std::abs(x2 - x1), dy = std::abs(y2 - y1);
    const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
    // A line at least as wide as it is tall is cut into rows, a steeper one into columns. From (0,
    // 0) to (4, 2) with a 1 x 1 pen, err starts at 2 and the runs are x 0 to 1 on row 0, 2 to 3 on
    // row 1, and 4 on row 2.
    const bool horizontalRuns = dx >= dy;
    int err = dx - dy;
    int x = x1, y = y1;
    int runStart = horizontalRuns ? x : y;
    auto flushRun = [&](int endX, int endY) {
        if (horizontalRuns) {
            // A line drawn leftwards ends a run left of its start, so the ends are put in order.
            // The pen's width is added because b is where the pen's left edge stops, not its
            // right.
            int a = qMin(runStart, endX), b = qMax(runStart, endX);
            p.fillRect(QRect(a, endY, b - a + pw, ph), ForeColor);
        } else {
            int a = qMin(runStart, endY), b = qMax(runStart, endY);
            p.fillRect(QRect(endX, a, pw, b - a + ph), ForeColor);
        }
    };
    while (true) {
        // Testing before stepping lets a line of no length still leave one pen-sized rectangle.
        if (x == x2 && y == y2) {
            flushRun(x, y);
            break;
        }
        int e2 = 2 * err;
        int nx = x, ny = y;
        if (e2 > -dy) { err -= dy; nx += sx; }
        if (e2 < dx) { err += dx; ny += sy; }
        // A step off the run's row (or column) closes the run.
        if (horizontalRuns ? ny != y : nx != x) {
            flushRun(x, y);
            runStart = horizontalRuns ? nx : ny;
        }
        x = nx;
        y = ny;
    }
}

void QPainterGraphics::DrawLine(int x1, int y1, int x2, int y2)
{
    penSweep(x1, y1, x2, y2);
}

void QPainterGraphics::DrawRect(int x, int y, int w, int h)
{
    const int pw = PenWidth, ph = PenHeight;
    if (w <= 0 || h <= 0 || pw <= 0 || ph <= 0)
        return;
    QPainter& p = prep();
    if (!p.isActive())
        return;
    // Edges that meet or overlap leave no hole, so the whole box is filled; past this point the
    // side heights are above zero.
    if (2 * pw >= w || 2 * ph >= h) {
        p.fillRect(QRect(x, y, w, h), ForeColor);
        return;
    }
    p.fillRect(QRect(x, y, w, ph), ForeColor);
    p.fillRect(QRect(x, y + h - ph, w, ph), ForeColor);
    // The sides stop short of the top and bottom edges so that a translucent colour is not blended
    // twice in the corners: a 10 x 10 box with a pen of 1 has sides 8 high.
    p.fillRect(QRect(x, y + ph, pw, h - 2 * ph), ForeColor);
    p.fillRect(QRect(x + w - pw, y + ph, pw, h - 2 * ph), ForeColor);
}

void QPainterGraphics::FillRect(int x, int y, int w, int h)
{
    if (w <= 0 || h <= 0)
        return;
    QPainter& p = prep();
    if (p.isActive())
        p.fillRect(QRect(x, y, w, h), ForeColor);
}

void QPainterGraphics::DrawOval(int x, int y, int w, int h)
{
    const int pw = PenWidth, ph = PenHeight;
    if (w <= 0 || h <= 0 || pw <= 0 || ph <= 0)
        return;
    QPainter& p = prep();
    if (!p.isActive())
        return;
    // A pen centred on the inset ellipse keeps the outline inside the box.
    const int pen = qMax(1, qMin(pw, ph));
    p.setPen(QPen(ForeColor, pen));
    p.drawEllipse(QRectF(x + pen / 2.0, y + pen / 2.0, qMax(0, w - pen), qMax(0, h - pen)));
}

void QPainterGraphics::FillOval(int x, int y, int w, int h)
{
    if (w <= 0 || h <= 0)
        return;
    QPainter& p = prep();
    if (!p.isActive())
        return;
    p.setBrush(ForeColor);
    p.drawEllipse(QRectF(x, y, w, h));
}

void QPainterGraphics::DrawRoundRect(int x, int y, int w, int h, int cornerW, int cornerH)
{
    const int pw = PenWidth, ph = PenHeight;
    if (w <= 0 || h <= 0 || pw <= 0 || ph <= 0)
        return;
    QPainter& p = prep();
    if (!p.isActive())
        return;
    const int pen = qMax(1, qMin(pw, ph));
    p.setPen(QPen(ForeColor, pen));
    QRectF r(x + pen / 2.0, y + pen / 2.0, qMax(0, w - pen), qMax(0, h - pen));
    // Corner sizes are whole widths and heights while Qt takes radii, so they are halved; negative
    // ones give square corners.
    p.drawRoundedRect(r, qMax(0.0, cornerW / 2.0), qMax(0.0, cornerH / 2.0));
}

void QPainterGraphics::FillRoundRect(int x, int y, int w, int h, int cornerW, int cornerH)
{
    if (w <= 0 || h <= 0)
        return;
    QPainter& p = prep();
    if (!p.isActive())
        return;
    QPainterPath path;
    path.addRoundedRect(QRectF(x, y, w, h), qMax(0.0, cornerW / 2.0), qMax(0.0, cornerH / 2.0));
    p.fillPath(path, ForeColor);
}

void QPainterGraphics::DrawPolygon(const QList<int>& points)
{
    QPolygon poly = toPolygon(points);
    if (poly.isEmpty())
        return;
    for (int i = 0; i < poly.size(); ++i) {
        // The modulo joins the last point back to the first.
        const QPoint a = poly[i], b = poly[(i + 1) % poly.size()];
        penSweep(a.x(), a.y(), b.x(), b.y());
    }
}

void QPainterGraphics::FillPolygon(const QList<int>& points)
{
    QPolygon poly = toPolygon(points);
    if (poly.size() < 3)
        return;
    QPainter& p = prep();
    if (!p.isActive())
        return;
    p.setBrush(ForeColor);
    p.drawPolygon(poly, Qt::WindingFill);
}

void QPainterGraphics::ClearRect(int x, int y, int w, int h)
{
    if (w <= 0 || h <= 0)
        return;
    QPainter& p = prep();
    if (!p.isActive())
        return;
    auto* img = dynamic_cast<QImage*>(p.device());
    if (img && img->hasAlphaChannel()) {
        // Source mode overwrites the pixels; blending a transparent colour over them would change
        // nothing.
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.fillRect(QRect(x, y, w, h), Qt::transparent);
    } else {
        p.fillRect(QRect(x, y, w, h), ClearColor);
    }
}

QColor QPainterGraphics::Pixel(int x, int y) const
{
    // mDevice is null when the painter is borrowed. Only a QImage can be read back, so other
    // devices and points outside the image give an invalid colour; the clip plays no part.
    QPaintDevice* dev = mBorrowed ? mPainter->device() : mDevice;
    auto* img = dynamic_cast<QImage*>(dev);
    const QPoint at = QPoint(x, y) + mState.origin;
    if (!img || !img->valid(at))
        return QColor();
    return img->pixelColor(at);
}

void QPainterGraphics::SetPixel(int x, int y, const QColor& c)
{
    QPainter& p = prep();
    if (!p.isActive())
        return;
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(QRect(x, y, 1, 1), c);
}

void QPainterGraphics::drawTextLines(QPainter& p, const QString& text, const QFont& font, int x,
                                     int y, int wrapWidth, bool condense)
{
    QFontMetricsF fm(font);
    QTextLayout layout(withLineSeparators(text), font);
    QTextOption opt;
    const bool wrap = wrapWidth > 0 && !condense;
    opt.setWrapMode(wrap ? QTextOption::WordWrap : QTextOption::NoWrap);
    layout.setTextOption(opt);
    layout.beginLayout();
    double lineTop = 0;
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        // Without wrapping, the huge width means a line ends only at a line separator.
        line.setLineWidth(wrap ? wrapWidth : 1e6);
        line.setPosition(QPointF(0, lineTop));
        lineTop += std::ceil(fm.height());   // whole-pixel lines, as StringHeight counts them
    }
    layout.endLayout();
    p.setPen(ForeColor);
    // The layout places lines by their tops, so moving up by the ascent puts the first baseline on
    // y.
    const double top = y - fm.ascent();
    for (int i = 0; i < layout.lineCount(); ++i) {
        QTextLine line = layout.lineAt(i);
        const double natural = line.naturalTextWidth();
        // Only a line that is too wide is squeezed: 200 pixels into 150 gives a scale of 0.75.
        // Moving the painter to x first makes the scale work from the line's left end, and the
        // inner save and restore keep prep's saved state in place.
        if (condense && wrapWidth > 0 && natural > wrapWidth) {
            p.save();
            p.translate(x, top);
            p.scale(wrapWidth / natural, 1.0);
            line.draw(&p, QPointF(0, 0));
            p.restore();
        } else {
            line.draw(&p, QPointF(x, top));
        }
    }
}

void QPainterGraphics::DrawString(const QString& text, int x, int y, int wrapWidth, bool condense)
{
    if (text.isEmpty())
        return;
    QPainter& p = prep();
    if (!p.isActive())
        return;
    drawTextLines(p, text, CurrentFont(), x, y, wrapWidth, condense);
}

void QPainterGraphics::DrawRotatedString(const QString& text, int x, int y, double degrees)
{
    if (text.isEmpty())
        return;
    QPainter& p = prep();
    if (!p.isActive())
        return;
    // Moving before turning makes (x, y) the centre of the turn.
    p.translate(x, y);
    p.rotate(degrees);
    drawTextLines(p, text, CurrentFont(), 0, 0, 0, false);
}

void QPainterGraphics::DrawObject(const StringShape& shape, int x, int y)
{
    if (shape.Text.isEmpty())
        return;
    QPainter& p = prep();
    if (!p.isActive())
        return;
    QFont f = MakeFont(shape.TextFont, shape.TextSize, shape.Bold, shape.Italic, false);
    QFontMetricsF fm(f);
    p.translate(x, y);
    p.rotate(shape.Rotation * 180.0 / M_PI);
    p.setFont(f);
    p.setPen(shape.FillColor);
    p.drawText(QPointF(-fm.horizontalAdvance(shape.Text) / 2.0, 0), shape.Text);
}

double QPainterGraphics::StringWidth(const QString& text) const
{
    QFontMetricsF fm(CurrentFont());
    double w = 0;
    for (const QString& line : splitLines(text))
        w = qMax(w, fm.horizontalAdvance(line));
    return w;
}

int QPainterGraphics::StringHeight(const QString& text, int wrapWidth) const
{
    QFont font = CurrentFont();
    QFontMetricsF fm(font);
    QTextLayout layout(withLineSeparators(text), font);
    QTextOption opt;
    opt.setWrapMode(wrapWidth > 0 ? QTextOption::WordWrap : QTextOption::NoWrap);
    layout.setTextOption(opt);
    layout.beginLayout();
    int lines = 0;
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(wrapWidth > 0 ? wrapWidth : 1e6);
        ++lines;
    }
    layout.endLayout();
    // Uses the rounded-up line height that drawTextLines steps by, so three lines of 14.2 pixels
    // measure 45, not 43. Empty text counts as one line.
    return qMax(1, lines) * int(std::ceil(fm.height()));
}

int QPainterGraphics::TextAscent() const
{
    return int(std::lround(QFontMetricsF(CurrentFont()).ascent()));
}

int QPainterGraphics::TextHeight() const
{
    return int(std::ceil(QFontMetricsF(CurrentFont()).height()));
}

void QPainterGraphics::DrawImage(const QImage& img, int x, int y, int destW, int destH, int srcX,
                                 int srcY, int srcW, int srcH)
{
    if (img.isNull() || destW <= 0 || destH <= 0 || srcW <= 0 || srcH <= 0)
        return;
    QPainter& p = prep();
    if (!p.isActive())
        return;
    p.drawImage(QRect(x, y, destW, destH), img, QRect(srcX, srcY, srcW, srcH));
}

} // namespace fw
