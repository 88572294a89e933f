/*
 * Draws overlay pictures through one abstract context with two implementations: one paints into an
 * image, the other logs each call as text. In the image context, points pass through the current
 * transform as they are added, so the path holds pixels, while colours, line width, font and
 * transform sit in a state that can be saved and restored. Each painting call opens its own
 * QPainter and sets it up from that state, so nothing carries over inside a painter. A replaceable
 * default back end pairs a context factory with text metrics, which must agree for measured text
 * to fit what is painted.
 */
#include "helpwindows/OverlayContext.h"

#include "framework_ui/GraphicsQPainter.h"
#include "framework_ui/GraphicsRecording.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace helpwin {

OverlayContext::~OverlayContext() = default;
OverlayTextMetrics::~OverlayTextMetrics() = default;

QString OverlayDefaultFontName()
{
    return QStringLiteral("Lucida Grande");
}

QFont OverlayFont(const QString& name, double size)
{
    const QString family = name.isEmpty() ? OverlayDefaultFontName() : name;
    QFont f = fw::QPainterGraphics::MakeFont(family, size > 0 ? size : kOverlayDefaultTextSize,
                                             false, false, false);
    // A family this computer lacks becomes the plain sans serif, not whatever Qt guesses.
    if (!QFontDatabase::hasFamily(family))
        f.setStyleHint(QFont::SansSerif);
    return f;
}

// Measures with the same OverlayFont that ShowTextAtPoint paints with; changing the font choice in
// one place only would make widths and drawing disagree.
double PainterOverlayMetrics::StringWidth(const QString& text, const QString& font,
                                          double size) const
{
    return QFontMetricsF(OverlayFont(font, size)).horizontalAdvance(text);
}

int PainterOverlayMetrics::TextHeight(const QString& font, double size) const
{
    // Rounded up so that a line is never given less than its height: 16.2 becomes 17.
    return int(std::ceil(QFontMetricsF(OverlayFont(font, size)).height()));
}

// ---- the image context ----

ImageOverlayContext::ImageOverlayContext(int width, int height)
    : mImage(std::max(1, width), std::max(1, height), QImage::Format_ARGB32_Premultiplied)
{
    // A new QImage has undefined pixels, so it has to be cleared before the first drawing. The
    // size is at least 1 by 1 because QPainter cannot paint on an empty image.
    mImage.fill(Qt::transparent);
    // The context's y grows upwards from the bottom edge.
    mState.ctm = QTransform(1, 0, 0, -1, 0, height);
}

namespace {

// Brings each component into 0 to 1, the range QColor expects: 1.5 becomes 1, -0.2 becomes 0, and
// NaN or infinity becomes 0.
QColor Rgba(double r, double g, double b, double a)
{
    auto c = [](double v) { return std::clamp(std::isfinite(v) ? v : 0.0, 0.0, 1.0); };
    return QColor::fromRgbF(float(c(r)), float(c(g)), float(c(b)), float(c(a)));
}

// How much the transform stretches a length (the pen width follows it).
double Stretch(const QTransform& t)
{
    // The determinant is the factor by which areas grow, so its root is the mean factor for
    // lengths: scaling by 2 and 8 gives 4. The absolute value is needed because the y flip makes
    // the determinant negative.
    return std::sqrt(std::fabs(t.determinant()));
}

} // namespace

void ImageOverlayContext::ClearRect(const QRectF& r)
{
    QPainter p(&mImage);
    // Clear mode erases the pixels. With normal blending, filling with a transparent colour would
    // leave them as they were.
    p.setCompositionMode(QPainter::CompositionMode_Clear);
    p.fillRect(MapRect(r), Qt::transparent);
}

void ImageOverlayContext::FillRect(const QRectF& r)
{
    QPainter p(&mImage);
    // The flip turns the rectangle over as well, and mapRect returns it normalised: in an image
    // 200 high, y 140 with height 40 covers pixel rows 20 to 60.
    p.fillRect(MapRect(r), mState.fill);
}

void ImageOverlayContext::StrokeRect(const QRectF& r)
{
    // Uses a path of its own, so a path being built with MoveToPoint and the like is left
    // untouched.
    QPainterPath path;
    path.addPolygon(mState.ctm.map(QPolygonF(r)));
    path.closeSubpath();
    QPainter p(&mImage);
    p.setRenderHint(QPainter::Antialiasing);
    p.strokePath(path, QPen(mState.stroke, mState.lineWidth * Stretch(mState.ctm), Qt::SolidLine,
                            Qt::FlatCap, Qt::MiterJoin));
}

void ImageOverlayContext::SetRGBFillColor(double red, double green, double blue, double alpha)
{
    mState.fill = Rgba(red, green, blue, alpha);
}

void ImageOverlayContext::SetRGBStrokeColor(double red, double green, double blue, double alpha)
{
    mState.stroke = Rgba(red, green, blue, alpha);
}

void ImageOverlayContext::SetLineWidth(double width)
{
    // A width that is not finite falls back to 1, the initial width.
    mState.lineWidth = std::isfinite(width) ? width : 1.0;
}

void ImageOverlayContext::BeginPath()
{
    mPath = QPainterPath();
    mHasCurrent = false;
}

void ImageOverlayContext::MoveToPoint(double x, double y)
{
    // Mapped now rather than when painting: a later TranslateCTM or ScaleCTM moves only the points
    // added after it.
    mCurrent = Map(x, y);
    mPath.moveTo(mCurrent);
    mHasCurrent = true;
}

void ImageOverlayContext::AddLineToPoint(double x, double y)
{
    mCurrent = Map(x, y);
    // Without a current point the line has no start, so this point only begins the path. A bare
    // lineTo would draw from QPainterPath's default origin, the image's top-left corner.
    if (!mHasCurrent)
        mPath.moveTo(mCurrent);
    else
        mPath.lineTo(mCurrent);
    mHasCurrent = true;
}

void ImageOverlayContext::AddQuadCurveToPoint(double cx, double cy, double x, double y)
{
    const QPointF c = Map(cx, cy);
    mCurrent = Map(x, y);
    // With no current point the curve starts at its control point, which makes it a straight line
    // from there to the end point.
    if (!mHasCurrent)
        mPath.moveTo(c);
    mPath.quadTo(c, mCurrent);
    mHasCurrent = true;
}

// Approximates the arc with short straight lines. Each point is mapped separately, so unequal
// scaling gives a proper ellipse.
void ImageOverlayContext::AddArc(double x, double y, double radius, double startAngle,
                                 double endAngle, bool clockwise)
{
    constexpr double kTwoPi = 6.283185307179586;
    double sweep = endAngle - startAngle;
    if (!std::isfinite(sweep) || !std::isfinite(radius))
        return;
    // Adds whole turns until the sweep's sign fits the direction. Clockwise from 0 to a quarter
    // turn is +1.571, which becomes -4.712, the three quarters the other way round.
    if (clockwise)
        while (sweep > 0)
            sweep -= kTwoPi;
    else
        while (sweep < 0)
            sweep += kTwoPi;
    // 128 lines for a full turn, in proportion for less: three quarters of a turn take about 96.
    // The limits keep tiny arcs at 2 lines and very long sweeps at 512.
    const int steps = std::clamp(int(std::ceil(std::fabs(sweep) / kTwoPi * 128)), 2, 512);
    for (int i = 0; i <= steps; ++i) {
        const double a = startAngle + sweep * i / steps;
        const QPointF p = Map(x + radius * std::cos(a), y + radius * std::sin(a));
        // When the path already has a current point, a straight line joins it to the arc's start;
        // only an arc that begins the path moves there.
        if (i == 0 && !mHasCurrent)
            mPath.moveTo(p);
        else
            mPath.lineTo(p);
        mCurrent = p;
        mHasCurrent = true;
    }
}

void ImageOverlayContext::ClosePath()
{
    mPath.closeSubpath();
}

void ImageOverlayContext::FillPath()
{
    QPainter p(&mImage);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(mPath, mState.fill);
    // Painting uses up the path, so a shape that is to be both filled and stroked must be built
    // twice.
    BeginPath();
}

void ImageOverlayContext::StrokePath()
{
    QPainter p(&mImage);
    p.setRenderHint(QPainter::Antialiasing);
    // The path is already in pixels and the painter has no transform, so the pen width has to be
    // scaled by hand.
    p.strokePath(mPath, QPen(mState.stroke, mState.lineWidth * Stretch(mState.ctm), Qt::SolidLine,
                             Qt::FlatCap, Qt::MiterJoin));
    BeginPath();
}

void ImageOverlayContext::SaveGState()
{
    // Saves colours, line width, font and transform. The path is not part of the state and
    // survives both saving and restoring.
    mSaved.push_back(mState);
}

void ImageOverlayContext::RestoreGState()
{
    // A restore without a matching save does nothing.
    if (mSaved.empty())
        return;
    mState = mSaved.back();
    mSaved.pop_back();
}

void ImageOverlayContext::TranslateCTM(double x, double y)
{
    // Qt applies the left factor first, so the shift is measured in the current coordinates: after
    // scaling by 2, translating by 10 moves 20 pixels. The reverse order would shift by image
    // pixels, past the flip.
    mState.ctm = QTransform::fromTranslate(x, y) * mState.ctm;
}

void ImageOverlayContext::ScaleCTM(double x, double y)
{
    mState.ctm = QTransform::fromScale(x, y) * mState.ctm;
}

// Stores the choice only; the font is built when text is drawn. The encoding is ignored here,
// though the recording context logs it.
void ImageOverlayContext::SelectFont(const QString& name, double size, int)
{
    mState.fontName = name;
    mState.fontSize = size;
}

void ImageOverlayContext::ShowTextAtPoint(const QString& text, double x, double y)
{
    // Only the baseline's start goes through the flip; the glyphs stay upright.
    QPainter p(&mImage);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(OverlayFont(mState.fontName, mState.fontSize));
    // Text takes the fill colour, not the stroke colour. Its size comes from the font alone, so
    // ScaleCTM moves the starting point but does not enlarge the letters.
    p.setPen(mState.fill);
    p.drawText(Map(x, y), text);
}

void ImageOverlayContext::DrawImage(const QImage& image, const QRectF& r)
{
    // The picture's top row lands at the rectangle's upper edge.
    QPainter p(&mImage);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // The image is stretched to the mapped rectangle, whatever its own proportions.
    p.drawImage(MapRect(r), image);
}

void ImageOverlayContext::Flush()
{
    if (OnFlush)
        OnFlush();
}

// ---- the recording context ----

namespace {

QString Num(double v)
{
    // The 'g' format drops trailing zeros and rounds: 180/255 is written 0.7058824. Changing the
    // precision changes the recorded lines that tests compare.
    return QString::number(v, 'g', 7);
}

QString RectText(const QRectF& r)
{
    return Num(r.x()) + QLatin1Char(' ') + Num(r.y()) + QLatin1Char(' ') + Num(r.width())
        + QLatin1Char(' ') + Num(r.height());
}

} // namespace

// Writes the operation and its numbers separated by spaces, so a line width of 2 gives
// "SetLineWidth 2". Calls with text or an image build their lines themselves, as only numbers fit
// here.
void RecordingOverlayContext::add(const QString& op, std::initializer_list<double> values)
{
    QString line = op;
    for (double v : values)
        line += QLatin1Char(' ') + Num(v);
    // The log is shared, so whoever holds the pointer from Log() can still read the lines after
    // the context is gone.
    mLog->append(line);
}

void RecordingOverlayContext::ClearRect(const QRectF& r)
{
    mLog->append(QStringLiteral("ClearRect ") + RectText(r));
}

void RecordingOverlayContext::FillRect(const QRectF& r)
{
    mLog->append(QStringLiteral("FillRect ") + RectText(r));
}

void RecordingOverlayContext::StrokeRect(const QRectF& r)
{
    mLog->append(QStringLiteral("StrokeRect ") + RectText(r));
}

void RecordingOverlayContext::SetRGBFillColor(double red, double green, double blue, double alpha)
{
    add(QStringLiteral("SetRGBFillColor"), {red, green, blue, alpha});
}

void RecordingOverlayContext::SetRGBStrokeColor(double red, double green, double blue,
                                                double alpha)
{
    add(QStringLiteral("SetRGBStrokeColor"), {red, green, blue, alpha});
}

void RecordingOverlayContext::SetLineWidth(double width)
{
    add(QStringLiteral("SetLineWidth"), {width});
}

void RecordingOverlayContext::BeginPath() { mLog->append(QStringLiteral("BeginPath")); }

void RecordingOverlayContext::MoveToPoint(double x, double y)
{
    add(QStringLiteral("MoveToPoint"), {x, y});
}

void RecordingOverlayContext::AddLineToPoint(double x, double y)
{
    add(QStringLiteral("AddLineToPoint"), {x, y});
}

void RecordingOverlayContext::AddQuadCurveToPoint(double cx, double cy, double x, double y)
{
    add(QStringLiteral("AddQuadCurveToPoint"), {cx, cy, x, y});
}

void RecordingOverlayContext::AddArc(double x, double y, double radius, double startAngle,
                                     double endAngle, bool clockwise)
{
    // Angles are logged as passed, before any adjustment of the sweep, and the direction as 1 for
    // clockwise or 0.
    add(QStringLiteral("AddArc"), {x, y, radius, startAngle, endAngle, clockwise ? 1.0 : 0.0});
}

void RecordingOverlayContext::ClosePath() { mLog->append(QStringLiteral("ClosePath")); }
void RecordingOverlayContext::FillPath() { mLog->append(QStringLiteral("FillPath")); }
void RecordingOverlayContext::StrokePath() { mLog->append(QStringLiteral("StrokePath")); }
void RecordingOverlayContext::SaveGState() { mLog->append(QStringLiteral("SaveGState")); }
// Logged even without a matching save, since this context keeps no state.
void RecordingOverlayContext::RestoreGState() { mLog->append(QStringLiteral("RestoreGState")); }

void RecordingOverlayContext::TranslateCTM(double x, double y)
{
    add(QStringLiteral("TranslateCTM"), {x, y});
}

void RecordingOverlayContext::ScaleCTM(double x, double y)
{
    add(QStringLiteral("ScaleCTM"), {x, y});
}

void RecordingOverlayContext::SelectFont(const QString& name, double size, int encoding)
{
    mLog->append(QStringLiteral("SelectFont ") + fw::RecordedText(name) + QLatin1Char(' ')
                 + Num(size) + QLatin1Char(' ') + QString::number(encoding));
}

void RecordingOverlayContext::ShowTextAtPoint(const QString& text, double x, double y)
{
    mLog->append(QStringLiteral("ShowTextAtPoint ") + fw::RecordedText(text) + QLatin1Char(' ')
                 + Num(x) + QLatin1Char(' ') + Num(y));
}

void RecordingOverlayContext::DrawImage(const QImage& image, const QRectF& r)
{
    // Records the image's own size and the target rectangle but not its pixels, so two different
    // pictures of equal size give the same line.
    mLog->append(QStringLiteral("DrawImage %1x%2 ").arg(image.width()).arg(image.height())
                 + RectText(r));
}

void RecordingOverlayContext::Flush()
{
    mLog->append(QStringLiteral("Flush"));
    if (OnFlush)
        OnFlush();
}

// ---- back ends ----

OverlayBackEnd ScreenBackEnd()
{
    // The metrics hold no state, so a single object serves every back end built here.
    static const auto metrics = std::make_shared<const PainterOverlayMetrics>();
    return OverlayBackEnd{
        [](int w, int h) -> std::unique_ptr<OverlayContext> {
            return std::make_unique<ImageOverlayContext>(w, h);
        },
        metrics};
}

namespace {
OverlayBackEnd& DefaultSlot()
{
    // Created on first use, which makes it independent of the order in which static objects are
    // initialised.
    static OverlayBackEnd slot = ScreenBackEnd();
    return slot;
}
} // namespace

const OverlayBackEnd& DefaultOverlayBackEnd()
{
    return DefaultSlot();
}

// The two parts are filled in separately, so a test may replace only the metrics and still draw on
// the screen's context.
void SetDefaultOverlayBackEnd(OverlayBackEnd backEnd)
{
    const OverlayBackEnd screen = ScreenBackEnd();
    if (!backEnd.makeContext)
        backEnd.makeContext = screen.makeContext;
    if (!backEnd.metrics)
        backEnd.metrics = screen.metrics;
    DefaultSlot() = std::move(backEnd);
}

} // namespace helpwin
