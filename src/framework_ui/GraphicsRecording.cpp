/*
 * Turns each drawing call into one line of text holding the operation's name, the numbers as the
 * caller gave them, and the pen, font or colour that the operation uses. Text is measured by fixed
 * arithmetic on the text size, so results do not depend on the fonts installed. The log is held by
 * shared pointer: a picture made by NewPicture records into the same list, in the order the calls
 * are made.
 */
#include "framework_ui/GraphicsRecording.h"

#include "framework_ui/Picture.h"

#include <QImage>
#include <cmath>

namespace fw {

namespace {

// Sizes and angles as short decimal text: 12, 9.5, -1.570796.
QString Str(double v)
{
    // Seven significant digits hide floating-point noise: 0.1 + 0.2 is written as 0.3.
    return QString::number(v, 'g', 7);
}

QString nums(std::initializer_list<int> v)
{
    QStringList parts;
    for (int n : v)
        parts << QString::number(n);
    return parts.join(QLatin1Char(' '));
}

QString numList(const QList<int>& pts)
{
    QStringList parts;
    const int n = int(pts.size()) & ~1;
    for (int i = 0; i < n; ++i)
        parts << QString::number(pts[i]);
    return parts.join(QLatin1Char(' '));
}

// Replacing the CR LF pair first makes it one break. Empty text still gives one empty line, which
// StringHeight counts.
QStringList logicalLines(const QString& s)
{
    QString t = s;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QChar('\r'), QChar('\n'));
    return t.split(QChar('\n'));
}

} // namespace

QString RecordedText(const QString& s)
{
    QString t = s;
    // Backslashes are doubled first, or those added for quotes and line breaks would be doubled
    // too. Escaping the breaks keeps a drawn text on a single log line.
    t.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    t.replace(QLatin1Char('"'), QStringLiteral("\\\""));
    t.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    t.replace(QLatin1Char('\r'), QStringLiteral("\\r"));
    return QLatin1Char('"') + t + QLatin1Char('"');
}

RecordingGraphics::RecordingGraphics(int width, int height)
    : mLog(std::make_shared<QStringList>()), mWidth(width), mHeight(height)
{
}

RecordingGraphics::RecordingGraphics(int width, int height, std::shared_ptr<QStringList> log)
    : mLog(log ? std::move(log) : std::make_shared<QStringList>()), mWidth(width),
      mHeight(height)
{
}

QStringList RecordingGraphics::LinesOf(const QString& op) const
{
    QStringList out;
    // The space after the name keeps it from matching a longer one: DrawO does not find DrawOval.
    // Lines come from the whole shared log, so those recorded by its pictures are included.
    const QString prefix = op + QLatin1Char(' ');
    for (const QString& l : *mLog)
        if (l == op || l.startsWith(prefix))
            out << l;
    return out;
}

// At size 12 a character is 7 wide (7.2 rounded), the ascent is 10 (9.6 rounded) and a line is 12
// high. A size of 0.5 gives a width of 0, which StringHeight has to allow for.
int RecordingGraphics::CharWidth(double size)
{
    return int(std::lround((size > 0 ? size : 12.0) * 0.6));
}

int RecordingGraphics::Ascent(double size)
{
    return int(std::lround((size > 0 ? size : 12.0) * 0.8));
}

int RecordingGraphics::LineHeight(double size)
{
    return int(std::lround(size > 0 ? size : 12.0));
}

QString RecordingGraphics::pen() const
{
    return PenWidth == PenHeight ? QStringLiteral("pen=%1").arg(PenWidth)
                                 : QStringLiteral("pen=%1x%2").arg(PenWidth).arg(PenHeight);
}

QString RecordingGraphics::color() const
{
    return QStringLiteral("color=") + ColorText(ForeColor);
}

QString RecordingGraphics::font() const
{
    QString s = QStringLiteral("font=%1 size=%2").arg(TextFont, Str(EffectiveTextSize()));
    if (Bold)
        s += QStringLiteral(" bold");
    if (Italic)
        s += QStringLiteral(" italic");
    if (Underline)
        s += QStringLiteral(" underline");
    return s;
}

void RecordingGraphics::ClipRect(int x, int y, int w, int h)
{
    // The base class updates the clip that Clip returns, while the log gets the caller's numbers,
    // without the origin added.
    Graphics::ClipRect(x, y, w, h);
    add(QStringLiteral("ClipRect ") + nums({x, y, w, h}));
}

void RecordingGraphics::Translate(int dx, int dy)
{
    Graphics::Translate(dx, dy);
    add(QStringLiteral("Translate ") + nums({dx, dy}));
}

void RecordingGraphics::DrawLine(int x1, int y1, int x2, int y2)
{
    add(QStringLiteral("DrawLine %1 %2 %3").arg(nums({x1, y1, x2, y2}), color(), pen()));
}

void RecordingGraphics::DrawRect(int x, int y, int w, int h)
{
    add(QStringLiteral("DrawRect %1 %2 %3").arg(nums({x, y, w, h}), color(), pen()));
}

void RecordingGraphics::FillRect(int x, int y, int w, int h)
{
    add(QStringLiteral("FillRect %1 %2").arg(nums({x, y, w, h}), color()));
}

void RecordingGraphics::DrawOval(int x, int y, int w, int h)
{
    add(QStringLiteral("DrawOval %1 %2 %3").arg(nums({x, y, w, h}), color(), pen()));
}

void RecordingGraphics::FillOval(int x, int y, int w, int h)
{
    add(QStringLiteral("FillOval %1 %2").arg(nums({x, y, w, h}), color()));
}

void RecordingGraphics::DrawRoundRect(int x, int y, int w, int h, int cw, int ch)
{
    add(QStringLiteral("DrawRoundRect %1 %2 %3").arg(nums({x, y, w, h, cw, ch}), color(), pen()));
}

void RecordingGraphics::FillRoundRect(int x, int y, int w, int h, int cw, int ch)
{
    add(QStringLiteral("FillRoundRect %1 %2").arg(nums({x, y, w, h, cw, ch}), color()));
}

void RecordingGraphics::DrawPolygon(const QList<int>& points)
{
    add(QStringLiteral("DrawPolygon %1 %2 %3").arg(numList(points), color(), pen()));
}

void RecordingGraphics::FillPolygon(const QList<int>& points)
{
    add(QStringLiteral("FillPolygon %1 %2").arg(numList(points), color()));
}

void RecordingGraphics::ClearRect(int x, int y, int w, int h)
{
    add(QStringLiteral("ClearRect ") + nums({x, y, w, h}));
}

QColor RecordingGraphics::Pixel(int, int) const
{
    // Nothing is painted, so there is no pixel to read and the colour is invalid whatever was
    // drawn.
    return QColor();
}

void RecordingGraphics::SetPixel(int x, int y, const QColor& c)
{
    add(QStringLiteral("SetPixel %1 color=%2").arg(nums({x, y}), ColorText(c)));
}

void RecordingGraphics::DrawString(const QString& text, int x, int y, int wrapWidth, bool condense)
{
    // One arg call takes both values and fills the places in a single pass; in chained calls a %2
    // inside the text would be taken for a place to fill.
    QString line = QStringLiteral("DrawString %1 %2").arg(RecordedText(text), nums({x, y}));
    if (wrapWidth > 0)
        line += QStringLiteral(" wrap=%1").arg(wrapWidth);
    if (condense)
        line += QStringLiteral(" condense");
    add(line + QLatin1Char(' ') + font() + QLatin1Char(' ') + color());
}

void RecordingGraphics::DrawRotatedString(const QString& text, int x, int y, double degrees)
{
    add(QStringLiteral("DrawRotatedString %1 %2 deg=%3 %4 %5")
            .arg(RecordedText(text), nums({x, y}), Str(degrees), font(), color()));
}

void RecordingGraphics::DrawObject(const StringShape& s, int x, int y)
{
    // The shape brings its own font, size and colour, so the surface's TextFont, TextSize and
    // ForeColor do not appear. The angle stays in radians, unlike DrawRotatedString's degrees.
    QString line = QStringLiteral("DrawObject StringShape %1 %2 rot=%3 font=%4 size=%5")
                       .arg(RecordedText(s.Text), nums({x, y}), Str(s.Rotation), s.TextFont,
                            Str(s.TextSize > 0 ? s.TextSize : 12.0));
    if (s.Bold)
        line += QStringLiteral(" bold");
    if (s.Italic)
        line += QStringLiteral(" italic");
    add(line + QStringLiteral(" color=") + ColorText(s.FillColor));
}

double RecordingGraphics::StringWidth(const QString& text) const
{
    qsizetype widest = 0;
    for (const QString& l : logicalLines(text))
        widest = qMax(widest, l.size());
    return double(widest * CharWidth(EffectiveTextSize()));
}

int RecordingGraphics::StringHeight(const QString& text, int wrapWidth) const
{
    // With size 12 and wrapWidth 50, take the text "one two three": the first two words need (3 +
    // 1 + 3) x 7 = 49 and fit, the third would make 91 and starts a second line, so the height is
    // 2 x 12 = 24.
    const int cw = CharWidth(EffectiveTextSize());
    int lines = 0;
    for (const QString& l : logicalLines(text)) {
        if (wrapWidth <= 0 || cw <= 0) {
            ++lines;
            continue;
        }
        // Greedy wrapping at spaces; a word wider than the width stands on a line of its own.
        const QStringList words = l.split(QLatin1Char(' '));
        int used = -1;   // characters on the current line, -1 = no line started
        int count = 0;
        for (const QString& w : words) {
            const int len = int(w.size());
            if (used < 0) {
                used = len;
                count = 1;
            } else if ((used + 1 + len) * cw <= wrapWidth) {
                used += 1 + len;
            } else {
                used = len;
                ++count;
            }
        }
        // An empty line splits into one empty word, so it still counts as a line.
        lines += qMax(1, count);
    }
    return qMax(1, lines) * LineHeight(EffectiveTextSize());
}

int RecordingGraphics::TextAscent() const
{
    return Ascent(EffectiveTextSize());
}

int RecordingGraphics::TextHeight() const
{
    return LineHeight(EffectiveTextSize());
}

void RecordingGraphics::DrawImage(const QImage& img, int x, int y, int destW, int destH,
                                  int srcX, int srcY, int srcW, int srcH)
{
    QString line = QStringLiteral("DrawImage %1x%2 %3").arg(img.width()).arg(img.height())
                       .arg(nums({x, y}));
    // A whole image at its own size is logged short, as in DrawImage 16x16 4 5; scaling or
    // cropping adds the destination size and source rectangle.
    if (destW != img.width() || destH != img.height() || srcX || srcY || srcW != img.width()
        || srcH != img.height())
        line += QStringLiteral(" %1 src=%2").arg(nums({destW, destH}),
                                                  nums({srcX, srcY, srcW, srcH}));
    add(line);
}

void RecordingGraphics::DrawPictureImpl(const Picture& pic, int x, int y, int destW, int destH,
                                        int srcX, int srcY, int srcW, int srcH, bool stretched)
{
    QString line = QStringLiteral("DrawPicture %1x%2 %3").arg(pic.Width()).arg(pic.Height())
                       .arg(nums({x, y}));
    // The flag, not the numbers, decides the long form: the stretching overload logs its
    // rectangles even when they match the picture. The picture's image is not asked for.
    if (stretched)
        line += QStringLiteral(" %1 src=%2").arg(nums({destW, destH}),
                                                  nums({srcX, srcY, srcW, srcH}));
    add(line);
}

std::shared_ptr<Picture> RecordingGraphics::NewPicture(int width, int height, int depth)
{
    auto pic = std::make_shared<Picture>(width, height, depth);
    // The picture gets a recorder with its own pen, clip and origin; only the log is shared with
    // this one.
    pic->SetGraphics(std::make_unique<RecordingGraphics>(width, height, mLog));
    return pic;
}

} // namespace fw
