/*
 * Lays out a window's controls again from a recorded design whenever its content size changes.
 * Opening the window fills the design through RecordDesign(), and Rescale() then asks scaled() for
 * the new place of each recorded control.
 */
#include "kits/ElasticWindow.h"

#include <QPointer>
#include <cmath>

namespace fw {

ElasticWindow::ElasticWindow(QWidget* parent) : Window(parent)
{
    HonourLocks = false;   // the kit places the controls itself
    // This class has its own OnOpen that hides the base member, so the base one must be named in
    // full. Replacing Window::OnOpen later would stop the recording.
    Window::OnOpen = [this] {
        RecordDesign();
        if (OnOpen)
            OnOpen();
        Rescale();
    };
}

void ElasticWindow::Ignore(const QString& controlName, bool ignore)
{
    const QString key = controlName.toLower();
    if (ignore)
        mIgnored.insert(key);
    else
        mIgnored.remove(key);
}

bool ElasticWindow::IsIgnored(const Control* c) const
{
    return c && mIgnored.contains(c->Name().toLower());
}

void ElasticWindow::RecordDesign()
{
    mDesignSize = QSize(Width(), Height());
    // Starting afresh drops controls that are gone. A control added after the recording has no
    // entry, and Rescale() leaves it alone.
    mDesign.clear();
    for (Control* c : Controls())
        mDesign.insert(c, QRect(c->Left(), c->Top(), c->Width(), c->Height()));
    mRecorded = true;
}

QRect ElasticWindow::scaled(const Control* c, const QRect& d, int w, int h) const
{
    const int dw0 = mDesignSize.width(), dh0 = mDesignSize.height();
    if (mMode == 0) {
        // Proportional: both edges of the rectangle are mapped, so neighbours stay touching.
        const double sx = dw0 > 0 ? double(w) / dw0 : 1.0;
        const double sy = dh0 > 0 ? double(h) / dh0 : 1.0;
        // With a design width of 300 and a window of 400, a control at 10 with width 25 gets the
        // edges 13 and 47, and its neighbour at 35 also starts at 47.
        const int l = int(std::lround(d.left() * sx));
        const int t = int(std::lround(d.top() * sy));
        const int r = int(std::lround((d.left() + d.width()) * sx));
        const int b = int(std::lround((d.top() + d.height()) * sy));
        return QRect(l, t, qMax(0, r - l), qMax(0, b - t));
    }
    const int dw = w - dw0, dh = h - dh0;
    int l = d.left(), t = d.top(), cw = d.width(), ch = d.height();
    // Locked on both sides it stretches, on the right only it moves, and otherwise it stays.
    if (c->LockRight) {
        if (c->LockLeft) cw += dw; else l += dw;
    }
    if (c->LockBottom) {
        if (c->LockTop) ch += dh; else t += dh;
    }
    return QRect(l, t, qMax(0, cw), qMax(0, ch));
}

void ElasticWindow::Rescale()
{
    // Resizes that arrive before the first recording have no design to work from.
    if (!mRecorded)
        return;
    const int w = Width(), h = Height();
    for (Control* c : Controls()) {
        auto it = mDesign.constFind(c);
        if (it == mDesign.constEnd() || IsIgnored(c))
            continue;
        const QRect r = scaled(c, *it, w, h);
        if (r != QRect(c->Left(), c->Top(), c->Width(), c->Height()))
            c->SetBounds(r.left(), r.top(), r.width(), r.height(), false);
    }
}

void ElasticWindow::ContentResized(int oldW, int oldH, int newW, int newH)
{
    Rescale();
    Window::ContentResized(oldW, oldH, newW, newH);
}

void ElasticCanvas::Paint(Graphics& g, const QList<QRect>& areas)
{
    Canvas::Paint(g, areas);
    if (OnElasticPaint)
        OnElasticPaint(g);
}

} // namespace fw
