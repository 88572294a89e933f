#pragma once
// A help balloon: a short text in a dark, translucent rounded box with a grey outer and a white
// inner frame and an arrow on one side ("top", "bottom", "left" or "right"), on an overlay that
// is always 400 x 200. It is placed by a point on the screen, painted once when it is made and
// then stays as it is, taking clicks but not moving, until the object is destroyed.
#include "helpwindows/EasyOverlayWindow.h"

#include <QString>

namespace fw { class Control; }

class AttachedWindow : public helpwin::EasyOverlayWindow {
public:
    // x and y in screen coordinates: for "top" the arrow's tip points at (x, y) from below the
    // box's middle, for "bottom" from above; for "left" and "right" the overlay's top-left
    // corner is the point. Any other direction shows nothing.
    AttachedWindow(const QString& direction, const QString& text, int x, int y,
                   helpwin::OverlayBackEnd backEnd = helpwin::DefaultOverlayBackEnd());

    static constexpr int kOverlayWidth = 400;
    static constexpr int kOverlayHeight = 200;
    static constexpr int kWrapWidth = 200;

    QString Direction() const { return mDirection; }
    // The text as shown: line breaks made spaces, then wrapped.
    QString ShownText() const { return theText; }

    // Wraps a text into lines whose words, each weighed with its width and one space, add up
    // to at most 200 (measured with the overlay's current text settings). A word heavier than
    // that on its own stands alone on a line of its own.
    QString MakeLines(const QString& text) const;

protected:
    void Paint(helpwin::EasyOverlayWindow& g) override;

private:
    void DrawTop(helpwin::EasyOverlayWindow& g, int border);
    void DrawBottom(helpwin::EasyOverlayWindow& g, int border);
    void DrawLeft(helpwin::EasyOverlayWindow& g, int border);
    void DrawRight(helpwin::EasyOverlayWindow& g, int border);
    // Alpha 180, black, width 1, and the text's box size in g's font.
    void ArrowPen(helpwin::EasyOverlayWindow& g, int& W, int& H);

    QString mDirection;
    QString theText;
};

// A control's size and its position on the screen.
struct BoundaryRect {
    int Width = 0;
    int Height = 0;
    int Left = 0;
    int Top = 0;
};

namespace GUIUtilities {
// The control's width, height and screen position (the coordinates of top-level windows).
// A control on no window raises fw::NilObjectException.
BoundaryRect TrueBoundary(const fw::Control* control);
} // namespace GUIUtilities
