#pragma once
// A pen-style drawing interface on an overlay window: a borderless, translucent window that
// floats above the others at a place on the screen and draws through its own context
// (OverlayContext.h), whose origin is the bottom-left corner. Callers draw in whole numbers
// with the origin at the overlay's top-left corner and y downwards; every operation turns a
// point (x, y) into the context's (x, H - y) and a rectangle (x, y, w, h) into
// (x, H - y - h, w, h), H being the overlay's height at the time of the call.
//
// A subclass draws its content in Paint, which Refresh raises, and may answer the overlay's
// mouse events in overlay coordinates. Measuring works before Init: with no font name and size
// 0 the text is measured in the font the overlay paints with by default.
#include "helpwindows/OverlayContext.h"

#include <QPointer>
#include <QString>
#include <QtGlobal>
#include <memory>

class QWidget;
namespace fw { class Picture; }

namespace helpwin {

class OverlayWidget;

class EasyOverlayWindow {
public:
    explicit EasyOverlayWindow(OverlayBackEnd backEnd = DefaultOverlayBackEnd());
    virtual ~EasyOverlayWindow();
    EasyOverlayWindow(const EasyOverlayWindow&) = delete;
    EasyOverlayWindow& operator=(const EasyOverlayWindow&) = delete;

    // ---- the overlay window itself ----
    // Makes the overlay at a place on the screen (the coordinates of top-level windows);
    // 0 on success, 1 when the size is not positive (no overlay then).
    int Create(int left, int top, int width, int height);
    // From now on the overlay's mouse events reach the Overlay... handlers below.
    void InstallEventHandler();
    // Keeps the overlay above this window (flag: moves with it); nullptr detaches.
    void AttachToWindow(QWidget* window, bool flag);
    void Show();
    // The overlay's context, made for its current size; nullptr before Create.
    OverlayContext* Context();
    int Left() const { return mLeft; }
    int Top() const { return mTop; }
    int Width() const { return mWidth; }
    int Height() const { return mHeight; }
    void SetLeft(int v);
    void SetTop(int v);
    void SetWidth(int v);
    void SetHeight(int v);
    // True lets clicks fall through the overlay to what lies below it.
    bool IgnoreClicks() const { return mIgnoreClicks; }
    void SetIgnoreClicks(bool v);
    // The window on the screen; nullptr before Create.
    QWidget* Widget() const;

    // ---- set-up and output ----
    // Creates, hooks up and shows the overlay, erases it and sets the pen: opaque black,
    // line width 1, "Helvetica" at 12. `window` may be nullptr.
    void Init(int left, int top, int width, int height, QWidget* window);
    // Raises Paint and flushes; nothing before Init. It erases nothing first.
    void Refresh();
    // Takes the current size again, erases the overlay and refreshes it.
    void Update();
    void Clear();
    void DrawWindow();

    // ---- the pen (colour, alpha and line width reach the context at once) ----
    // The colour as 0xRRGGBB; a higher byte is ignored.
    quint32 ForeColor() const { return mForeColor; }
    void SetForeColor(quint32 rgb);
    // The alpha of the colour, 0 (invisible) to 255 (opaque).
    int ForeColorTransparency() const { return mTransparency; }
    void SetForeColorTransparency(int alpha);
    int LineWidth() const { return mLineWidth; }
    void SetLineWidth(int width);
    QString TextFont() const { return mTextFont; }
    void SetTextFont(const QString& name) { mTextFont = name; }
    int TextSize() const { return mTextSize; }
    void SetTextSize(int size) { mTextSize = size; }
    bool Moveable = false;

    // ---- drawing (a drawing before Init raises fw::NilObjectException) ----
    void FillRect(int x, int y, int w, int h);
    void DrawRect(int x, int y, int w, int h);
    void DrawLine(int x1, int y1, int x2, int y2);
    void DrawOval(int x, int y, int w, int h);
    void FillOval(int x, int y, int w, int h);
    void DrawRoundRect(int x, int y, int w, int h, int cornerW, int cornerH);
    void FillRoundRect(int x, int y, int w, int h, int cornerW, int cornerH);
    void doDrawRoundRect(int x, int y, int w, int h, int cornerW, int cornerH, bool fill);
    void DrawTriangle(int x1, int y1, int x2, int y2, int x3, int y3, bool fill);
    // Lines split at the end-of-line sequence; the first baseline TextSize below y.
    void DrawString(const QString& text, int x, int y);
    void DrawStringWithShadow(const QString& text, int x, int y, int offset, int alpha,
                              quint32 shadowRgb);
    void DrawPicture(const fw::Picture& picture, int x, int y);
    // LineWidth nested rings one unit wide: top and left in the first colour, right and
    // bottom in the second.
    void DrawBevelFrame(int x, int y, int w, int h, quint32 firstRgb, quint32 secondRgb);

    // ---- measuring (in TextFont at TextSize) ----
    int StringWidth(const QString& text) const;
    int StringHeight(const QString& text) const;   // one line's height; the text is not read
    int MaxStringWidth(const QString& text) const;
    int TotalStringHeight(const QString& text) const;

    // ---- the overlay's mouse events, as the window reports them (screen coordinates) ----
    // Each answers the overlay; MouseDown answers Moveable, the others false.
    bool OverlayMouseDown(double x, double y, int buttons, int modifiers, int clicks);
    bool OverlayMouseDragged(double x, double y, int buttons, double dx, double dy,
                             int modifiers);
    bool OverlayMouseUp(double x, double y, int buttons, int modifiers, int clicks);
    bool OverlayMouseMoved(double x, double y, int modifiers, double unused1, double unused2);

protected:
    // ---- events for a subclass ----
    virtual void Paint(EasyOverlayWindow& g) { Q_UNUSED(g); }
    // The answer decides whether MouseDrag and MouseUp follow until the next mouse-down.
    virtual bool MouseDown(int x, int y, int buttons, int modifiers, int clicks);
    virtual void MouseDrag(int x, int y, int buttons, int modifiers);
    virtual void MouseUp(int x, int y, int buttons, int modifiers, int clicks);
    virtual void MouseMove(int x, int y, int modifiers);
    virtual void WindowDragAction(int left, int top);

private:
    OverlayContext& Ctx();
    void SendColor();
    void AddOval(float cx, float cy, float rx, float ry);
    void PlaceWidget();

    OverlayBackEnd mBackEnd;
    std::unique_ptr<OverlayContext> mContext;
    int mContextW = 0, mContextH = 0;
    QPointer<OverlayWidget> mWidget;
    bool mHandlerInstalled = false;
    int mLeft = 0, mTop = 0, mWidth = 0, mHeight = 0;
    bool mIgnoreClicks = false;

    // The pen and the state Init makes.
    bool mHasRect = false;          // myRect
    OverlayContext* mMyContext = nullptr;   // myContext
    int mTransparency = 0;
    quint32 mForeColor = 0;
    int mLineWidth = 0;
    QString mTextFont;
    int mTextSize = 0;
    bool mMouseClicked = false;

    friend class OverlayWidget;
};

} // namespace helpwin
