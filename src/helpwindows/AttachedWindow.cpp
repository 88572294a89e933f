/*
 * Builds and paints a help balloon, and finds where a control lies on the screen. The constructor
 * flattens and wraps the text, measures it, places the overlay with Init so that the arrow meets
 * the given point, and ends with Refresh. Paint draws the box and the text, then hands over to one
 * of four arrow methods chosen by mDirection. Box and arrow share the same measures of theText, so
 * a change to an offset in one has to be followed in the others and in the constructor's
 * placement.
 */
#include "helpwindows/AttachedWindow.h"

#include "framework_base/Exceptions.h"
#include "framework_base/Text.h"
#include "framework_base/WholePart.h"
#include "framework_ui/Control.h"
#include "framework_ui/Window.h"

#include <QStringList>
#include <QWidget>

namespace {

constexpr int kBorder = 2;
// Used for the frames, the fill and the arrow; 180 of 255 is about 71 % opaque.
constexpr int kAlpha = 180;
constexpr quint32 kGrey = 0xAAAAAA;
constexpr quint32 kWhite = 0xFFFFFF;
constexpr quint32 kBlack = 0x000000;

// Takes the whole part of a halved size: a text 101 wide has its middle at 101 / 2.0 + 12 = 62.5,
// which gives 62.
int Whole(double v)
{
    return fw::WholePart32(v);
}

} // namespace

AttachedWindow::AttachedWindow(const QString& direction, const QString& text, int x, int y,
                               helpwin::OverlayBackEnd backEnd)
    : EasyOverlayWindow(std::move(backEnd)), mDirection(direction), theText(text)
{
    SetIgnoreClicks(false);
    Moveable = false;
    // The pair goes first; replacing the single characters before it would turn one line break
    // into two spaces.
    theText.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    theText.replace(QLatin1Char('\r'), QLatin1Char(' '));
    theText.replace(QLatin1Char('\n'), QLatin1Char(' '));
    theText = MakeLines(theText);

    // Measured before Init, so in the overlay's default font (the one Paint sets).
    const int w0 = MaxStringWidth(theText);
    const int h0 = StringHeight(theText);
    // The box is the text plus 12 on each side, so its middle is w0 / 2 + 12 from the left: with
    // w0 = 150 and x = 500 the overlay starts at 413. For "bottom" the 32 matches the triangle's
    // tip, which DrawBottom puts at H + 32.
    if (mDirection == QLatin1String("top"))
        Init(Whole(x - (w0 / 2.0 + 12)), y, kOverlayWidth, kOverlayHeight, nullptr);
    else if (mDirection == QLatin1String("bottom"))
        Init(Whole(x - (w0 / 2.0 + 12)), y - h0 - 32, kOverlayWidth, kOverlayHeight, nullptr);
    else if (mDirection == QLatin1String("left") || mDirection == QLatin1String("right"))
        Init(x, y, kOverlayWidth, kOverlayHeight, nullptr);
    Refresh();
}

QString AttachedWindow::MakeLines(const QString& text) const
{
    if (text.isEmpty())
        return QString();
    // A text exactly 200 wide goes on to the loop, where the space added to each word's weight
    // moves the last of several words to a new line.
    if (StringWidth(text) < kWrapWidth)
        return text;
    const int space = StringWidth(QStringLiteral(" "));
    // Double spaces give empty words. Inside a line they keep the extra space; at its start they
    // leave no text, yet still weigh one space.
    const QStringList words = text.split(QLatin1Char(' '));
    QStringList lines{QString()};
    int sum = 0;
    bool lineStarted = false;   // a word (perhaps an empty one) is on the last line
    // The index moves on only when a word is placed. Weights of 90, 80 and 60 give 170, then 230,
    // which is over 200, so the third word is tried again on a fresh line; there lineStarted is
    // false and it is always taken, so the loop ends.
    for (int i = 0; i < words.size();) {
        const QString& word = words[i];
        const int weight = StringWidth(word) + space;
        if (sum + weight <= kWrapWidth || !lineStarted) {
            // A word too heavy for any line still takes a line of its own.
            if (!lines.last().isEmpty())
                lines.last() += QLatin1Char(' ');
            lines.last() += word;
            sum += weight;
            lineStarted = true;
            ++i;
        } else {
            lines << QString();
            sum = 0;
            lineStarted = false;
        }
    }
    return lines.join(fw::EndOfLine());
}

void AttachedWindow::Paint(helpwin::EasyOverlayWindow& g)
{
    g.SetTextFont(helpwin::OverlayDefaultFontName());
    g.SetTextSize(14);
    // An arrow on the left or top needs 11 pixels before the box; on the other two sides it lies
    // beyond the box, which then starts at 0.
    const int ox = mDirection == QLatin1String("left") ? 11 : 0;
    const int oy = mDirection == QLatin1String("top") ? 11 : 0;
    const int W = g.MaxStringWidth(theText);
    const int H = g.TotalStringHeight(theText);

    g.SetForeColorTransparency(kAlpha);
    g.SetForeColor(kGrey);
    g.SetLineWidth(1);
    // The shapes are nested: the grey frame at the full size, the white one inset by 1 and the
    // black fill by 3, each shrunk by twice its inset except the fill, which is 18 rather than 24
    // larger than the text.
    g.DrawRoundRect(ox, oy, W + 24, H + 24, 10, 10);
    g.SetLineWidth(2);
    g.SetForeColor(kWhite);
    g.DrawRoundRect(ox + 1, oy + 1, W + 22, H + 22, 10, 10);
    g.SetLineWidth(1);
    g.SetForeColor(kBlack);
    g.FillRoundRect(ox + 3, oy + 3, W + 18, H + 18, 9, 9);
    // The text is drawn opaque; ArrowPen sets the alpha back to 180 for the arrow.
    g.SetForeColorTransparency(255);
    g.SetForeColor(kWhite);
    g.DrawString(theText, ox + 12, oy + 12);

    if (mDirection == QLatin1String("bottom"))
        DrawBottom(g, kBorder);
    else if (mDirection == QLatin1String("top"))
        DrawTop(g, kBorder);
    else if (mDirection == QLatin1String("right"))
        DrawRight(g, kBorder);
    else if (mDirection == QLatin1String("left"))
        DrawLeft(g, kBorder);
}

void AttachedWindow::ArrowPen(helpwin::EasyOverlayWindow& g, int& W, int& H)
{
    g.SetForeColorTransparency(kAlpha);
    g.SetForeColor(kBlack);
    g.SetLineWidth(1);
    W = g.MaxStringWidth(theText);
    H = g.TotalStringHeight(theText);
}

void AttachedWindow::DrawTop(helpwin::EasyOverlayWindow& g, int b)
{
    int W = 0, H = 0;
    ArrowPen(g, W, H);
    const int c = Whole(W / 2.0 + 12);
    // With b = 2 the base lies at y = 14, the upper edge of the black fill, and the tip at y = 3.
    g.DrawTriangle(c - 8, 2 * b + 10, c + 8, 2 * b + 10, c, b + 1, true);
    g.SetLineWidth(2);
    g.SetForeColor(kWhite);
    g.DrawLine(c - b - 7, 2 * b + 10, c, b);
    g.DrawLine(c, b, c + b + 7, 2 * b + 10);
    g.SetLineWidth(1);
    // Grey comes after white, so the thin outer edge stays visible where the wider white stroke
    // would cover it.
    g.SetForeColor(kGrey);
    g.DrawLine(c - b - 9, 2 * b + 10, c, 0);
    g.DrawLine(c, 0, c + b + 9, 2 * b + 10);
    g.SetLineWidth(2);
    g.SetForeColor(kWhite);
    g.DrawLine(c - 12, 2 * b + 9, c - 8, 2 * b + 9);
    g.DrawLine(c + 12, 2 * b + 9, c + 8, 2 * b + 9);
}

void AttachedWindow::DrawBottom(helpwin::EasyOverlayWindow& g, int b)
{
    int W = 0, H = 0;
    ArrowPen(g, W, H);
    const int c = Whole(W / 2.0 + 12);
    // The base at H + 21 is the fill's lower edge; white ends at H + 34 and grey at H + 36.
    g.DrawTriangle(c - 8, H - b + 23, c + 8, H - b + 23, c, H + 32, true);
    g.SetLineWidth(2);
    g.SetForeColor(kWhite);
    g.DrawLine(c - b - 7, H - b + 23, c, H + b + 32);
    g.DrawLine(c, H + b + 32, c + b + 7, H - b + 23);
    g.SetLineWidth(1);
    g.SetForeColor(kGrey);
    g.DrawLine(c - b - 9, H - b + 23, c, H + b + 34);
    g.DrawLine(c, H + b + 34, c + b + 9, H - b + 23);
    g.SetLineWidth(2);
    g.SetForeColor(kWhite);
    g.DrawLine(c - b - 10, H - b + 24, c - 8, H - b + 24);
    g.DrawLine(c + b + 10, H - b + 24, c + 8, H - b + 24);
}

void AttachedWindow::DrawLeft(helpwin::EasyOverlayWindow& g, int b)
{
    int W = 0, H = 0;
    ArrowPen(g, W, H);
    const int m = Whole(H / 2.0 + 12);
    // The same arrow turned sideways, around the box's vertical middle: H = 40 gives m = 32.
    g.DrawTriangle(2 * b + 10, m - 8, 2 * b + 10, m + 8, b + 1, m, true);
    g.SetLineWidth(2);
    g.SetForeColor(kWhite);
    g.DrawLine(2 * b + 10, m - b - 8, b + 1, m);
    g.DrawLine(2 * b + 10, m + b + 8, b + 1, m);
    g.SetLineWidth(1);
    g.SetForeColor(kGrey);
    g.DrawLine(2 * b + 10, m - b - 9, b - 1, m);
    g.DrawLine(2 * b + 10, m + b + 9, b - 1, m);
    g.SetLineWidth(2);
    g.SetForeColor(kWhite);
    g.DrawLine(2 * b + 10, m - b - 8, b + 10, m - b - 8);
    g.DrawLine(2 * b + 10, m + b + 8, b + 10, m + b + 8);
}

void AttachedWindow::DrawRight(helpwin::EasyOverlayWindow& g, int b)
{
    int W = 0, H = 0;
    ArrowPen(g, W, H);
    const int m = Whole(H / 2.0 + 12);
    // The base at W + 21 is the fill's right edge, and the tip reaches W + 32.
    g.DrawTriangle(W - b + 23, m - 8, W - b + 23, m + 8, W + 32, m, true);
    g.SetLineWidth(2);
    g.SetForeColor(kWhite);
    g.DrawLine(W - b + 23, m - b - 8, W + b + 32, m);
    g.DrawLine(W - b + 23, m + b + 8, W + b + 32, m);
    g.SetLineWidth(1);
    g.SetForeColor(kGrey);
    g.DrawLine(W - b + 23, m - b - 9, W + b + 33, m);
    g.DrawLine(W - b + 23, m + b + 9, W + b + 33, m);
    g.SetLineWidth(2);
    g.SetForeColor(kWhite);
    g.DrawLine(W - b + 23, m - b - 9, W - b + 25, m - b - 9);
    g.DrawLine(W - b + 23, m + b + 9, W - b + 25, m + b + 9);
}

namespace GUIUtilities {

BoundaryRect TrueBoundary(const fw::Control* control)
{
    if (!control || !control->OwnerWindow())
        throw fw::NilObjectException(QStringLiteral("The control is on no window"));
    BoundaryRect r;
    r.Width = control->Width();
    r.Height = control->Height();
    r.Left = control->Left();
    r.Top = control->Top();
    // Controls keep their window's content coordinates, also inside containers and panels;
    // the content area's place on the screen completes them.
    const QPoint origin = control->OwnerWindow()->Content()->mapToGlobal(QPoint(0, 0));
    // A control at (30, 40) in a content area that starts at (500, 300) on the screen gives (530,
    // 340).
    r.Left += origin.x();
    r.Top += origin.y();
    return r;
}

} // namespace GUIUtilities
