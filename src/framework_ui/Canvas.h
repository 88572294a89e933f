#pragma once
// A control that its owner draws: the Paint event hands over a Graphics for the whole
// control, after the Backdrop picture (if any) has been put down at (0, 0).
//
// Mouse events come from the Control base with the framework's chain: MouseDrag and MouseUp
// arrive only when MouseDown returned true.
#include "framework_ui/Control.h"

#include <QList>
#include <QRect>
#include <functional>
#include <memory>

namespace fw {

class Graphics;
class Picture;

class Canvas : public Control {
    Q_OBJECT
public:
    Canvas();
    ~Canvas() override;
    QString ClassName() const override { return QStringLiteral("Canvas"); }

    // Paint(g, areas): areas are the parts to redraw, in the control's coordinates.
    std::function<void(Graphics& g, const QList<QRect>& areas)> OnPaint;

    std::shared_ptr<Picture> Backdrop() const { return mBackdrop; }
    void SetBackdrop(std::shared_ptr<Picture> p);
    // Asked before every paint: true when the Paint event is about to cover every pixel of the
    // canvas with opaque paint, so that nothing of the backdrop would show. The backdrop is
    // then not put down (nor its pixels read). Unset, the backdrop is always drawn.
    std::function<bool()> PaintCoversBackdrop;

    // Kept for the code that sets them; Qt paints every widget through a back buffer anyway,
    // and a canvas that does not erase its background is painted over the window's.
    bool DoubleBuffer = false;
    bool EraseBackground = true;
    bool Transparent = false;
    bool UseFocusRing = false;
    bool AcceptFocus() const { return mAcceptFocus; }
    void SetAcceptFocus(bool v);

    using Control::Refresh;
    // Repaints the canvas later (the framework's Refresh and Invalidate with the erase flag).
    void Refresh(bool eraseBackground);
    void Invalidate(bool eraseBackground = true) { Refresh(eraseBackground); }
    void RefreshRect(int x, int y, int w, int h, bool eraseBackground = true);

    // Paints the canvas now into g as its Paint event would (backdrop, then Paint), with the
    // whole control as the area. Tests pass a recording Graphics here.
    void PaintInto(Graphics& g);

    // Draws the canvas and the controls placed inside it (their windows positions relative to
    // the canvas), as the framework does for parked holder canvases.
    void DrawInto(Graphics& g, int x, int y) override;

    // How many times Paint has run (for tests and for owners that count redraws).
    int PaintCount() const { return mPaintCount; }

protected:
    // The Paint event; subclasses that draw themselves override this and may call the base.
    virtual void Paint(Graphics& g, const QList<QRect>& areas);
    // The canvas's own handling of the left button and the pointer, for subclasses (kit
    // controls). They run only for presses that the MouseDown event did not take.
    virtual void HandlePress(int x, int y) { Q_UNUSED(x); Q_UNUSED(y); }
    virtual void HandleDrag(int x, int y) { Q_UNUSED(x); Q_UNUSED(y); }
    virtual void HandleRelease(int x, int y) { Q_UNUSED(x); Q_UNUSED(y); }
    virtual void HandleEnter() {}
    virtual void HandleLeave() {}
    bool SetClassProperty(const QString& name, const QVariant& value) override;
    bool GetClassProperty(const QString& name, QVariant& out) const override;

private:
    friend class CanvasWidget;
    void paintFromWidget(Graphics& g, const QList<QRect>& areas);
    std::shared_ptr<Picture> mBackdrop;
    bool mAcceptFocus = false;
    int mPaintCount = 0;
};

} // namespace fw
