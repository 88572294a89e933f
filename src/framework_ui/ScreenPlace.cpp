/*
 * Works out where a window goes from plain rectangles, asking the application for its screens only
 * when the caller gives none. PlaceOnScreen keeps a stored place that can still be gripped and
 * otherwise centres the window on the first screen. WhollyOnScreen builds on that result and then
 * shifts the frame onto the screen that shares the largest area with it. The main window is
 * remembered separately.
 */
#include "framework_ui/ScreenPlace.h"

#include <QGuiApplication>
#include <QPointer>
#include <QWidget>
#include <QScreen>
#include <algorithm>

namespace fw {

namespace {

QPointer<QWidget>& mainWindow()
{
    // The QPointer turns null when the widget is destroyed, so MainWindow() cannot return a
    // dangling pointer.
    static QPointer<QWidget> w;
    return w;
}

// The available areas of the application's screens, the primary one first.
QList<QRect> ScreenAreas()
{
    QList<QRect> screens;
    if (QScreen* primary = QGuiApplication::primaryScreen())
        screens.append(primary->availableGeometry());
    for (QScreen* s : QGuiApplication::screens())
        if (s != QGuiApplication::primaryScreen())
            screens.append(s->availableGeometry());
    return screens;
}

// A span moved into the room; one longer than the room cannot lie in it and stays.
int Within(int start, int length, int roomStart, int roomLength)
{
    if (length > roomLength)
        return start;
    // In a room from 0 to 1920, a span of 300 at 1800 moves to 1620. The test above also keeps
    // clamp's bounds in order.
    return std::clamp(start, roomStart, roomStart + roomLength - length);
}

} // namespace

QRect PlaceOnScreen(const QRect& stored, const QSize& defaultSize, const QSize& minimum,
                    QList<QRect> screens)
{
    if (screens.isEmpty())
        screens = ScreenAreas();
    QRect r = stored;
    if (r.width() < minimum.width() || r.height() < minimum.height())
        r.setSize(defaultSize);
    if (screens.isEmpty())
        return r;
    // Enough of the title bar must show on some screen to take hold of the window.
    const QRect grip(r.left(), r.top(), r.width(), qMin(r.height(), 24));
    for (const QRect& s : screens)
        if (s.intersected(grip).width() >= qMin(40, r.width()) && s.intersects(grip))
            return r;
    const QRect& primary = screens.first();
    const int w = qMin(r.width(), primary.width());
    const int h = qMin(r.height(), primary.height());
    return QRect(primary.left() + (primary.width() - w) / 2, primary.top() + (primary.height() - h) / 2, w, h);
}

void SetMainWindow(QWidget* w) { mainWindow() = w; }
QWidget* MainWindow() { return mainWindow(); }

QRect WhollyOnScreen(const QRect& frame, QList<QRect> screens)
{
    if (screens.isEmpty())
        screens = ScreenAreas();
    if (screens.isEmpty() || frame.isEmpty())
        return frame;
    QRect r = PlaceOnScreen(frame, frame.size(), QSize(1, 1), screens);
    // PlaceOnScreen may have shrunk the frame to the primary screen; only its position is wanted
    // here.
    r.setSize(frame.size());
    const QRect* best = &screens.first();
    // Starting at -1 lets the first screen win even without overlap; ties stay with the earlier
    // screen.
    qint64 bestArea = -1;
    for (const QRect& s : screens) {
        const QRect common = s.intersected(r);
        const qint64 area = common.isEmpty() ? 0 : qint64(common.width()) * common.height();
        if (area > bestArea) {
            bestArea = area;
            best = &s;
        }
    }
    r.moveTo(Within(r.left(), r.width(), best->left(), best->width()),
             Within(r.top(), r.height(), best->top(), best->height()));
    return r;
}

} // namespace fw
