/*
 * Keeps a drawing surface in step with a translucent Qt window and converts between their
 * coordinates. Context makes the surface for the current size and hooks its OnFlush to the widget,
 * so what Paint draws reaches the screen through Present after a flush. The pen lives here in
 * plain fields; setters pass colour, alpha and line width on, while the font goes along with each
 * text call. Mouse events travel the other way: the widget reports screen positions, and the
 * Overlay... handlers subtract the overlay's corner before calling the virtual events. Drawing
 * needs mMyContext, which Init and Update set; while it is null, Ctx throws.
 */
#include "helpwindows/EasyOverlayWindow.h"

#include "framework_base/Exceptions.h"
#include "framework_core/System.h"
#include "framework_base/Text.h"
#include "framework_base/WholePart.h"
#include "framework_ui/Picture.h"

#include <QBitmap>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>
#include <QWidget>
#include <cmath>

namespace helpwin {

// The window on the screen: frameless, translucent, above the others, never taking the focus.
// It shows the context's pixels and reports the mouse in screen coordinates.
class OverlayWidget : public QWidget {
public:
    explicit OverlayWidget(EasyOverlayWindow& owner) : QWidget(nullptr), mOwner(owner)
    {
        setObjectName(QStringLiteral("EasyOverlayWindow"));
        setAttribute(Qt::WA_TranslucentBackground);
        setAttribute(Qt::WA_ShowWithoutActivating);
        setAttribute(Qt::WA_NoSystemBackground);
        setMouseTracking(true);
        // Clicks are taken at first; Create applies the owner's own setting straight after
        // construction.
        ApplyFlags(false);
    }

    void ApplyFlags(bool ignoreClicks)
    {
        Qt::WindowFlags f = Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint
            | Qt::WindowDoesNotAcceptFocus | Qt::NoDropShadowWindowHint;
        if (ignoreClicks)
            f |= Qt::WindowTransparentForInput;
        // Qt hides a window when its flags change, so the visibility is read beforehand and the
        // overlay shown again afterwards. Without this, SetIgnoreClicks would make a visible
        // overlay vanish.
        const bool wasVisible = isVisible();
        setWindowFlags(f);
        if (wasVisible)
            show();
    }

    // What the context drew reaches the screen. Without a compositor a translucent window
    // would show its clear pixels black, so the window is cut to what was drawn.
    void Present(const QImage& image)
    {
        // Kept because Qt may ask for a repaint between two flushes; paintEvent then draws this
        // same image again.
        mImage = image;
        if (NeedsMask() && !image.isNull()) {
            // The threshold puts each pixel either inside or outside the shape, so faintly drawn
            // pixels can be cut away altogether.
            const QImage alpha = image.createAlphaMask(Qt::ThresholdAlphaDither);
            QRegion shape(QBitmap::fromImage(alpha));
            if (shape.isEmpty())
                shape = QRegion(0, 0, 1, 1);   // an empty mask would show the whole window
            setMask(shape);
        }
        update();
    }

    static bool NeedsMask()
    {
        // The X11 back end has no portable way to ask for a compositor; a shape that follows
        // the drawing looks the same with one and keeps the clear parts clear without one.
        return QGuiApplication::platformName() == QLatin1String("xcb");
    }

    // Set by InstallEventHandler; until then the mouse handlers below return without telling the
    // owner.
    bool handlerInstalled = false;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        // Source mode replaces the old pixels with clear ones. Filling with a transparent colour
        // in SourceOver would change nothing, and the previous picture would shine through the new
        // one.
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.fillRect(rect(), Qt::transparent);
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        if (!mImage.isNull())
            p.drawImage(0, 0, mImage);
    }
    void mousePressEvent(QMouseEvent* e) override
    {
        if (!handlerInstalled)
            return;
        const QPointF g = e->globalPosition();
        // Starting point for the first drag step. After a press at (100, 50), a move to (103, 48)
        // reports the delta (3, -2) and makes (103, 48) the new starting point.
        mLast = g;
        mOwner.OverlayMouseDown(g.x(), g.y(), int(e->buttons()), int(e->modifiers()), 1);
    }
    // Qt delivers the second press of a double-click here instead of to mousePressEvent, so this
    // passes a click count of 2 and otherwise does the same work.
    void mouseDoubleClickEvent(QMouseEvent* e) override
    {
        if (!handlerInstalled)
            return;
        const QPointF g = e->globalPosition();
        mLast = g;
        mOwner.OverlayMouseDown(g.x(), g.y(), int(e->buttons()), int(e->modifiers()), 2);
    }
    void mouseMoveEvent(QMouseEvent* e) override
    {
        if (!handlerInstalled)
            return;
        const QPointF g = e->globalPosition();
        // Mouse tracking delivers moves without a button too; a held button is what makes a move a
        // drag.
        if (e->buttons() != Qt::NoButton) {
            const QPointF d = g - mLast;
            mLast = g;
            mOwner.OverlayMouseDragged(g.x(), g.y(), int(e->buttons()), d.x(), d.y(),
                                       int(e->modifiers()));
        } else {
            mOwner.OverlayMouseMoved(g.x(), g.y(), int(e->modifiers()), 0, 0);
        }
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        if (!handlerInstalled)
            return;
        const QPointF g = e->globalPosition();
        // On release, buttons() no longer contains the button let go, so button() is passed,
        // unlike in the other handlers.
        mOwner.OverlayMouseUp(g.x(), g.y(), int(e->button()), int(e->modifiers()), 1);
    }

private:
    // A plain reference, so the owner must outlive the widget; its destructor deletes the widget
    // for that reason.
    EasyOverlayWindow& mOwner;
    QImage mImage;
    QPointF mLast;
};

namespace {

int Whole(double v)
{
    return fw::WholePart32(v);
}

// Empty parts are kept: a blank line counts as a line, and an empty text gives one empty line, not
// none.
QStringList Lines(const QString& text)
{
    return text.split(fw::EndOfLine());
}

} // namespace

// Parts the caller left empty are filled from the screen back end, because Context and the
// measuring functions use makeContext and metrics without testing them.
EasyOverlayWindow::EasyOverlayWindow(OverlayBackEnd backEnd) : mBackEnd(std::move(backEnd))
{
    const OverlayBackEnd screen = ScreenBackEnd();
    if (!mBackEnd.makeContext)
        mBackEnd.makeContext = screen.makeContext;
    if (!mBackEnd.metrics)
        mBackEnd.metrics = screen.metrics;
}

// mWidget is a QPointer, so it is already null if a parent window has deleted the overlay, and the
// delete then does nothing.
EasyOverlayWindow::~EasyOverlayWindow()
{
    // The overlay leaves the screen with its object (a widget outlives no application).
    if (QCoreApplication::instance())
        delete mWidget.data();
}

// ---- the overlay window ----

int EasyOverlayWindow::Create(int left, int top, int width, int height)
{
    // The position is stored even when the size is refused; the old width and height stay in that
    // case.
    mLeft = left;
    mTop = top;
    if (width <= 0 || height <= 0)
        return 1;
    mWidth = width;
    mHeight = height;
    // A second Create reuses the existing widget and only gives it new flags and a new place.
    if (!mWidget)
        mWidget = new OverlayWidget(*this);
    // SetIgnoreClicks may have been called before there was a widget, so the stored value is
    // applied here.
    mWidget->ApplyFlags(mIgnoreClicks);
    PlaceWidget();
    return 0;
}

void EasyOverlayWindow::InstallEventHandler()
{
    mHandlerInstalled = true;
    if (mWidget)
        mWidget->handlerInstalled = true;
}

// Makes the overlay a child of the window's top-level widget. Passing the flags along keeps it a
// window of its own, as setParent without them would embed it. Reparenting also hides it, hence
// the second show. The parent then owns the widget and deletes it when it goes; the bool is not
// read.
void EasyOverlayWindow::AttachToWindow(QWidget* window, bool)
{
    if (!mWidget)
        return;
    const bool shown = mWidget->isVisible();
    const Qt::WindowFlags f = mWidget->windowFlags();
    mWidget->setParent(window ? window->window() : nullptr, f);
    PlaceWidget();
    if (shown)
        mWidget->show();
}

void EasyOverlayWindow::Show()
{
    if (mWidget)
        mWidget->show();
}

OverlayContext* EasyOverlayWindow::Context()
{
    if (!mWidget)
        return nullptr;
    if (!mContext || mContextW != mWidth || mContextH != mHeight) {
        // Compared before the assignment below, which destroys the old context; afterwards
        // mContext holds a different pointer and the question could not be answered.
        const bool drawingInto = mMyContext && mMyContext == mContext.get();
        mContext = mBackEnd.makeContext(mWidth, mHeight);
        if (drawingInto)
            mMyContext = mContext.get();   // never left pointing at the context just replaced
        mContextW = mWidth;
        mContextH = mHeight;
        OverlayContext* ctx = mContext.get();
        // The function is stored in the context it captures, so ctx is valid whenever that context
        // calls it. The widget can be gone earlier, with its parent window, and is tested.
        ctx->OnFlush = [this, ctx] {
            if (mWidget)
                mWidget->Present(ctx->Image());
        };
    }
    return mContext.get();
}

// The setters accept any number, so the widget is given at least 1 by 1 while mWidth and mHeight
// keep what was set.
void EasyOverlayWindow::PlaceWidget()
{
    if (mWidget)
        mWidget->setGeometry(mLeft, mTop, std::max(1, mWidth), std::max(1, mHeight));
}

void EasyOverlayWindow::SetLeft(int v)
{
    mLeft = v;
    PlaceWidget();
}

void EasyOverlayWindow::SetTop(int v)
{
    mTop = v;
    PlaceWidget();
}

void EasyOverlayWindow::SetWidth(int v)
{
    mWidth = v;
    PlaceWidget();
}

// Drawing calls flip y with the new height at once, but the context keeps its old size until
// Context runs again, as it does in Update.
void EasyOverlayWindow::SetHeight(int v)
{
    mHeight = v;
    PlaceWidget();
}

void EasyOverlayWindow::SetIgnoreClicks(bool v)
{
    mIgnoreClicks = v;
    if (mWidget)
        mWidget->ApplyFlags(v);
}

QWidget* EasyOverlayWindow::Widget() const
{
    return mWidget.data();
}

// ---- set-up and output ----

void EasyOverlayWindow::Init(int left, int top, int width, int height, QWidget* window)
{
    // A refused size only beeps. Without an earlier widget, Context then gives nullptr, the pen
    // calls below are skipped, and later drawing throws.
    if (Create(left, top, width, height) != 0)
        fw::Beep();
    InstallEventHandler();
    if (window)
        AttachToWindow(window, true);
    Show();
    mMyContext = Context();
    mHasRect = mMyContext != nullptr;
    if (mMyContext) {
        mMyContext->ClearRect(QRectF(0, 0, mWidth, mHeight));
        // Black goes out with the alpha of the new object (0) and turns opaque with the alpha.
        SetForeColor(0x000000);
        SetForeColorTransparency(255);
        SetLineWidth(1);
    }
    SetTextFont(QStringLiteral("Helvetica"));
    SetTextSize(12);
    if (mWidget) {
        SetWidth(width);
        SetHeight(height);
    }
}

void EasyOverlayWindow::Refresh()
{
    if (!mMyContext || !mHasRect)
        return;
    Paint(*this);
    mMyContext->Flush();
}

// Fetches the context again because a changed size replaces it, then erases it, since Refresh
// paints over whatever is there.
void EasyOverlayWindow::Update()
{
    mMyContext = Context();
    mHasRect = mMyContext != nullptr;
    if (!mMyContext)
        return;
    mMyContext->ClearRect(QRectF(0, 0, mWidth, mHeight));
    Refresh();
}

void EasyOverlayWindow::Clear()
{
    Ctx().ClearRect(QRectF(0, 0, mWidth, mHeight));
}

void EasyOverlayWindow::DrawWindow()
{
    Ctx().Flush();
}

OverlayContext& EasyOverlayWindow::Ctx()
{
    if (!mMyContext)
        throw fw::NilObjectException(QStringLiteral("The overlay has no drawing context"));
    return *mMyContext;
}

// ---- the pen ----

void EasyOverlayWindow::SendColor()
{
    // Splits the colour into parts from 0 to 1: 0x3366CC gives 51, 102 and 204, thus 0.2, 0.4 and
    // 0.8. Fill and stroke get the same values, so outlines and solid shapes share one pen.
    OverlayContext& c = Ctx();
    const double r = ((mForeColor >> 16) & 0xFF) / 255.0;
    const double g = ((mForeColor >> 8) & 0xFF) / 255.0;
    const double b = (mForeColor & 0xFF) / 255.0;
    const double a = mTransparency / 255.0;
    c.SetRGBFillColor(r, g, b, a);
    c.SetRGBStrokeColor(r, g, b, a);
}

void EasyOverlayWindow::SetForeColor(quint32 rgb)
{
    // SendColor reads the field, so the new value is stored first and put back if there is no
    // context. A failed call thus leaves the property as it was.
    const quint32 old = mForeColor;
    mForeColor = rgb & 0xFFFFFF;
    try {
        SendColor();
    } catch (...) {
        mForeColor = old;
        throw;
    }
}

void EasyOverlayWindow::SetForeColorTransparency(int alpha)
{
    const int old = mTransparency;
    mTransparency = alpha;
    try {
        SendColor();
    } catch (...) {
        mTransparency = old;
        throw;
    }
}

void EasyOverlayWindow::SetLineWidth(int width)
{
    // Sent before it is stored, so a throw leaves mLineWidth unchanged without any restoring.
    Ctx().SetLineWidth(width);
    mLineWidth = width;
}

// ---- drawing ----

void EasyOverlayWindow::FillRect(int x, int y, int w, int h)
{
    // With height 100, y 10 and h 20, the lower edge lies at 70 and the upper at 90, which is 10
    // below the top.
    Ctx().FillRect(QRectF(x, mHeight - h - y, w, h));
}

void EasyOverlayWindow::DrawRect(int x, int y, int w, int h)
{
    // A stroke spreads to both sides of its path, so the path is moved inwards. With line width 2,
    // x 10 and w 50 it runs from 11 to 59 and the ink covers 10 to 60. For odd widths the shift
    // rounds up, placing the outline half a unit further right and up.
    const int g = Whole(std::ceil(mLineWidth / 2.0));
    Ctx().StrokeRect(QRectF(x + g, mHeight - h - y + g, w - mLineWidth, h - mLineWidth));
}

void EasyOverlayWindow::DrawLine(int x1, int y1, int x2, int y2)
{
    OverlayContext& c = Ctx();
    c.BeginPath();
    c.MoveToPoint(x1, mHeight - y1);
    c.AddLineToPoint(x2, mHeight - y2);
    c.StrokePath();
}

// Adds an ellipse to the current path as a scaled unit circle. Unlike the public drawing calls it
// takes the centre in context coordinates, already flipped. The saved state is restored before the
// caller strokes, so the scaling does not distort the line width.
void EasyOverlayWindow::AddOval(float cx, float cy, float rx, float ry)
{
    OverlayContext& c = Ctx();
    const float pi = float(std::acos(0.0) * 2);
    c.SaveGState();
    c.TranslateCTM(cx, cy);
    c.ScaleCTM(rx, ry);
    c.MoveToPoint(1, 0);
    c.AddArc(0, 0, 1, 0, 2 * pi, false);
    c.ClosePath();
    c.RestoreGState();
}

void EasyOverlayWindow::DrawOval(int x, int y, int w, int h)
{
    OverlayContext& c = Ctx();
    // Moves the centre right and down by half the line; the radii stay w/2 and h/2, so the outline
    // is not narrowed as in DrawRect.
    const int o = Whole(mLineWidth / 2.0);
    c.BeginPath();
    AddOval(float(x + o + w / 2.0), float(mHeight - y - o - h / 2.0), float(w / 2.0),
            float(h / 2.0));
    c.StrokePath();
}

void EasyOverlayWindow::FillOval(int x, int y, int w, int h)
{
    OverlayContext& c = Ctx();
    c.BeginPath();
    AddOval(float(x + w / 2.0), float(mHeight - y - h / 2.0), float(w / 2.0), float(h / 2.0));
    c.FillPath();
}

void EasyOverlayWindow::DrawRoundRect(int x, int y, int w, int h, int cornerW, int cornerH)
{
    // Line width 4, x 10 and w 50 give a path from 12 to 58, whose stroke covers 10 to 60. The
    // corner sizes are passed on unchanged.
    const int half = Whole(mLineWidth / 2.0);
    doDrawRoundRect(x + half, y + half, w - mLineWidth, h - mLineWidth, cornerW, cornerH, false);
}

void EasyOverlayWindow::FillRoundRect(int x, int y, int w, int h, int cornerW, int cornerH)
{
    doDrawRoundRect(x, y, w, h, cornerW, cornerH, true);
}

// Walks the outline from the lower left along the bottom, up the right side, back along the top
// and down the left. Each corner is a quadratic curve whose control point is the rectangle's own
// corner; cw and ch say how far it reaches along the edges. They are not clamped: above half the
// width or height, the straight pieces run backwards.
void EasyOverlayWindow::doDrawRoundRect(int x, int y, int w, int h, int cw, int ch, bool fill)
{
    OverlayContext& c = Ctx();
    const double b = mHeight - y - h;   // the bottom edge in the context
    const double t = mHeight - y;       // the top edge
    const double r = x + w;
    c.BeginPath();
    c.MoveToPoint(x + cw, b);
    c.AddLineToPoint(r - cw, b);
    c.AddQuadCurveToPoint(r, b, r, b + ch);
    c.AddLineToPoint(r, t - ch);
    c.AddQuadCurveToPoint(r, t, r - cw, t);
    c.AddLineToPoint(x + cw, t);
    c.AddQuadCurveToPoint(x, t, x, t - ch);
    c.AddLineToPoint(x, b + ch);
    c.AddQuadCurveToPoint(x, b, x + cw, b);
    if (fill)
        c.FillPath();
    else
        c.StrokePath();
}

void EasyOverlayWindow::DrawTriangle(int x1, int y1, int x2, int y2, int x3, int y3, bool fill)
{
    OverlayContext& c = Ctx();
    c.BeginPath();
    c.MoveToPoint(x1, mHeight - y1);
    c.AddLineToPoint(x2, mHeight - y2);
    c.AddLineToPoint(x3, mHeight - y3);
    // Returning to the first point gives the outline its third side, as the path is not closed
    // otherwise.
    c.AddLineToPoint(x1, mHeight - y1);
    if (fill)
        c.FillPath();
    else
        c.StrokePath();
}

void EasyOverlayWindow::DrawString(const QString& text, int x, int y)
{
    OverlayContext& c = Ctx();
    // SetTextFont and SetTextSize only store their values, so the font is selected anew for each
    // drawing.
    c.SelectFont(mTextFont, mTextSize, 1);
    const QStringList lines = Lines(text);
    // With height 200, y 10, size 12 and line height 15, the baselines fall at 178, 163 and 148.
    for (int i = 0; i < lines.size(); ++i)
        c.ShowTextAtPoint(lines[i], x, mHeight - y - mTextSize - i * StringHeight(lines[i]));
}

void EasyOverlayWindow::DrawStringWithShadow(const QString& text, int x, int y, int offset,
                                             int alpha, quint32 shadowRgb)
{
    // The setters overwrite the pen, so it is saved first. The shadow is drawn before the text,
    // which therefore lies on top.
    const quint32 color = mForeColor;
    const int transparency = mTransparency;
    SetForeColor(shadowRgb);
    SetForeColorTransparency(alpha);
    DrawString(text, x + offset, y + offset);
    SetForeColor(color);
    SetForeColorTransparency(transparency);
    DrawString(text, x, y);
}

void EasyOverlayWindow::DrawPicture(const fw::Picture& picture, int x, int y)
{
    const int w = picture.Width(), h = picture.Height();
    Ctx().DrawImage(picture.ImageForDrawing(), QRectF(x, mHeight - h - y, w, h));
}

void EasyOverlayWindow::DrawBevelFrame(int x, int y, int w, int h, quint32 firstRgb,
                                       quint32 secondRgb)
{
    const quint32 color = mForeColor;
    // SetLineWidth(1) overwrites mLineWidth, so the ring count is taken beforehand and restored at
    // the end.
    const int n = mLineWidth;
    SetLineWidth(1);
    // For x 0, y 0, w 100 and h 20 the first ring has its right line at 99, bottom at 19, top at 1
    // and left at 1; the next lies one unit further in. The first colour is drawn last and wins
    // where the lines cross.
    for (int i = 1; i <= n; ++i) {
        SetForeColor(secondRgb);
        DrawLine(x + w - i, y + i, x + w - i, y + h);
        DrawLine(x + i, y + h - i, x + w - i, y + h - i);
        SetForeColor(firstRgb);
        DrawLine(x, y + i, x + w - i, y + i);
        DrawLine(x + i, y, x + i, y + h - i);
    }
    SetForeColor(color);
    SetLineWidth(n);
}

// ---- measuring ----

int EasyOverlayWindow::StringWidth(const QString& text) const
{
    return Whole(mBackEnd.metrics->StringWidth(text, mTextFont, mTextSize));
}

int EasyOverlayWindow::StringHeight(const QString&) const
{
    return mBackEnd.metrics->TextHeight(mTextFont, mTextSize);
}

int EasyOverlayWindow::MaxStringWidth(const QString& text) const
{
    int widest = 0;
    for (const QString& line : Lines(text))
        widest = std::max(widest, StringWidth(line));
    return widest;
}

// The last line counts with its text size instead of its line height: three lines of height 15 at
// size 12 give 45 + 12 - 15 = 42, the distance from y to the last baseline in DrawString.
int EasyOverlayWindow::TotalStringHeight(const QString& text) const
{
    const int n = int(Lines(text).size());
    const int lh = StringHeight(text);
    return n * lh + mTextSize - lh;
}

// ---- mouse ----

bool EasyOverlayWindow::MouseDown(int, int, int, int, int) { return false; }
void EasyOverlayWindow::MouseDrag(int, int, int, int) {}
void EasyOverlayWindow::MouseUp(int, int, int, int, int) {}
void EasyOverlayWindow::MouseMove(int, int, int) {}
void EasyOverlayWindow::WindowDragAction(int, int) {}

bool EasyOverlayWindow::OverlayMouseDown(double x, double y, int buttons, int modifiers,
                                         int clicks)
{
    // For an overlay at (300, 200), a press at (310, 225) arrives as (10, 25). The answer is kept
    // for the drag and release that follow.
    mMouseClicked = MouseDown(Whole(x - mLeft), Whole(y - mTop), buttons, modifiers, clicks);
    return Moveable;
}

bool EasyOverlayWindow::OverlayMouseDragged(double x, double y, int buttons, double dx, double dy,
                                            int modifiers)
{
    // The overlay moves before the position is converted, so a subclass sees a steady point: with
    // left 100, a drag from 110 to 115 moves left to 105, and x stays 10.
    if (Moveable) {
        SetTop(mTop + Whole(dy));
        SetLeft(mLeft + Whole(dx));
        if (dx != 0 || dy != 0)
            WindowDragAction(mLeft, mTop);
    }
    if (mMouseClicked)
        MouseDrag(Whole(x - mLeft), Whole(y - mTop), buttons, modifiers);
    return false;
}

bool EasyOverlayWindow::OverlayMouseUp(double x, double y, int buttons, int modifiers, int clicks)
{
    // The flag is not cleared here; the next press overwrites it.
    if (mMouseClicked)
        MouseUp(Whole(x - mLeft), Whole(y - mTop), buttons, modifiers, clicks);
    return false;
}

// Plain moves are passed on whatever MouseDown last answered.
bool EasyOverlayWindow::OverlayMouseMoved(double x, double y, int modifiers, double, double)
{
    MouseMove(Whole(x - mLeft), Whole(y - mTop), modifiers);
    return false;
}

} // namespace helpwin
