/*
 * Keeps a stored window rectangle when its top strip can still be reached on some screen, and
 * otherwise centres it on the first screen, shrunk to fit.
 */
#include "platform/framework/ui/ScreenPlace.h"

#include <QGuiApplication>
#include <QScreen>

namespace fw {

QRect PlaceOnScreen(const QRect& stored, const QSize& defaultSize, const QSize& minimum,
                    QList<QRect> screens)
{
    if (screens.isEmpty()) {
        if (QScreen* primary = QGuiApplication::primaryScreen())
            screens.append(primary->availableGeometry());
        for (QScreen* s : QGuiApplication::screens())
            if (s != QGuiApplication::primaryScreen())
                screens.append(s->availableGeometry());
    }
    QRect r = stored;
    // One side below the minimum replaces both sides; the position stays.
    if (r.width() < minimum.width() || r.height() < minimum.height())
        r.setSize(defaultSize);
    if (screens.isEmpty())
        return r;
    // Enough of the title bar must show on some screen to take hold of the window.
    const QRect grip(r.left(), r.top(), r.width(), qMin(r.height(), 24));
    // An 800 wide window at x 1900 on a single 1920 wide screen shows 20 pixels, under the 40
    // needed, so it is moved. A window narrower than 40 must show its full width.
    for (const QRect& s : screens)
        if (s.intersected(grip).width() >= qMin(40, r.width()) && s.intersects(grip))
            return r;
    const QRect& primary = screens.first();
    const int w = qMin(r.width(), primary.width());
    const int h = qMin(r.height(), primary.height());
    return QRect(primary.left() + (primary.width() - w) / 2, primary.top() + (primary.height() - h) / 2, w, h);
}

} // namespace fw
