/*
 * Gives the Canvas control a widget that does no drawing of its own: its paint event wraps the
 * painter in a Graphics and hands it to the Canvas, which puts down the backdrop and then runs
 * Paint. Mouse events get here after the event filter of the Control base has let them pass, so
 * the Handle methods see left presses that MouseDown did not take. PaintInto sends any other
 * Graphics down the same path, without the back colour fill, which belongs to the widget.
 */
#include "framework_ui/Canvas.h"
#include "framework_base/Text.h"

#include "framework_ui/GraphicsQPainter.h"
#include "framework_ui/Picture.h"

#include <QEnterEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>

namespace fw {

namespace {
template <std::size_t N>
bool is(const QString& a, const char (&b)[N]) { return SameName(a, b); }
} // namespace

class CanvasWidget : public QWidget {
public:
    Canvas* owner = nullptr;

protected:
    void paintEvent(QPaintEvent* e) override
    {
        if (!owner)
            return;
        QPainter p(this);
        if (owner->HasBackColor() && !owner->Transparent)
            p.fillRect(rect(), owner->BackColor());
        QPainterGraphics g(&p, width(), height());
        QList<QRect> areas;
        for (const QRect& r : e->region())
            areas << r;
        owner->paintFromWidget(g, areas);
    }
    void mousePressEvent(QMouseEvent* e) override
    {
        if (owner && e->button() == Qt::LeftButton) {
            const QPoint p = e->position().toPoint();
            RunGuarded([&] { owner->HandlePress(p.x(), p.y()); });
        }
    }
    void mouseMoveEvent(QMouseEvent* e) override
    {
        // A move event names no button of its own, so the held ones are tested, where press and
        // release test the one that changed.
        if (owner && (e->buttons() & Qt::LeftButton)) {
            const QPoint p = e->position().toPoint();
            RunGuarded([&] { owner->HandleDrag(p.x(), p.y()); });
        }
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        if (owner && e->button() == Qt::LeftButton) {
            const QPoint p = e->position().toPoint();
            RunGuarded([&] { owner->HandleRelease(p.x(), p.y()); });
        }
    }
    void enterEvent(QEnterEvent*) override
    {
        if (owner)
            RunGuarded([&] { owner->HandleEnter(); });
    }
    void leaveEvent(QEvent*) override
    {
        if (owner)
            RunGuarded([&] { owner->HandleLeave(); });
    }
};

Canvas::Canvas() : Control(new CanvasWidget)
{
    static_cast<CanvasWidget*>(Widget())->owner = this;
    SetTakesFocus(false);
}

Canvas::~Canvas()
{
    // The widget outlives this part of the object, as ~Control deletes it; an event that arrives
    // in between must find no owner.
    static_cast<CanvasWidget*>(Widget())->owner = nullptr;
}

void Canvas::SetBackdrop(std::shared_ptr<Picture> p)
{
    mBackdrop = std::move(p);
    Refresh();
}

void Canvas::SetAcceptFocus(bool v)
{
    mAcceptFocus = v;
    SetTakesFocus(v);
}

void Canvas::Refresh(bool)
{
    Widget()->update();
}

void Canvas::RefreshRect(int x, int y, int w, int h, bool)
{
    Widget()->update(QRect(x, y, w, h));
}

void Canvas::paintFromWidget(Graphics& g, const QList<QRect>& areas)
{
    // Everything the owner's code does while painting stays out of Qt's paint event.
    RunGuarded([&] {
        if (mBackdrop && !(PaintCoversBackdrop && PaintCoversBackdrop()))
            g.DrawPicture(*mBackdrop, 0, 0);
        Paint(g, areas);
    });
}

void Canvas::PaintInto(Graphics& g)
{
    paintFromWidget(g, {QRect(0, 0, Width(), Height())});
}

void Canvas::Paint(Graphics& g, const QList<QRect>& areas)
{
    // Counted before the handler runs, so a paint without a handler or with a failing one counts
    // too.
    ++mPaintCount;
    if (OnPaint)
        OnPaint(g, areas);
}

void Canvas::DrawInto(Graphics& g, int x, int y)
{
    Control::DrawInto(g, x, y);
    for (Control* c : Children()) {
        // Children hold window positions, not positions relative to the canvas. With the canvas at
        // Left 100, a child at 130 and x = 10, the child is drawn at 10 + 130 - 100 = 40.
        if (c->Visible())
            c->DrawInto(g, x + c->Left() - Left(), y + c->Top() - Top());
    }
}

bool Canvas::SetClassProperty(const QString& n, const QVariant& v)
{
    if (is(n, "DoubleBuffer")) DoubleBuffer = v.toBool();
    else if (is(n, "EraseBackground")) EraseBackground = v.toBool();
    else if (is(n, "Transparent")) Transparent = v.toBool();
    else if (is(n, "UseFocusRing")) UseFocusRing = v.toBool();
    else if (is(n, "AcceptFocus")) SetAcceptFocus(v.toBool());
    else if (is(n, "Backdrop")) {
        // Null or an empty string removes the backdrop and other strings are opened as a picture.
        // A value of another type goes to the base class, which does not know the name, so
        // SetProperty stores it as an extra and returns false.
        if (v.isNull() || (v.typeId() == QMetaType::QString && v.toString().isEmpty()))
            SetBackdrop(nullptr);
        else if (v.typeId() == QMetaType::QString)
            SetBackdrop(Picture::Open(v.toString()));
        else
            return Control::SetClassProperty(n, v);
    }
    else return Control::SetClassProperty(n, v);
    return true;
}

bool Canvas::GetClassProperty(const QString& n, QVariant& o) const
{
    if (is(n, "DoubleBuffer")) o = DoubleBuffer;
    else if (is(n, "EraseBackground")) o = EraseBackground;
    else if (is(n, "Transparent")) o = Transparent;
    else if (is(n, "UseFocusRing")) o = UseFocusRing;
    else if (is(n, "AcceptFocus")) o = mAcceptFocus;
    else return Control::GetClassProperty(n, o);
    return true;
}

} // namespace fw
