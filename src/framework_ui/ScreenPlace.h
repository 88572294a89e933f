#pragma once
// Where a window goes when it is shown again at a stored place: a stored size that is too
// small (or was never a number) takes the default, and a place off every screen is moved
// onto the primary screen, so a window never opens where nobody can see it.
#include <QList>
#include <QRect>
#include <QSize>

class QWidget;

namespace fw {

// `screens` are the screens' available areas, the first one the primary; empty means the
// screens of the running application. `minimum` is the smallest size taken as stored.
QRect PlaceOnScreen(const QRect& stored, const QSize& defaultSize,
                    const QSize& minimum = QSize(64, 64), QList<QRect> screens = {});

// Where a window's frame goes at its first show: PlaceOnScreen's rule first, then moved (not
// resized) so that the whole frame lies on the screen that holds most of it. Along a side
// where the frame is larger than that screen it keeps its place (its title bar stays on a
// screen by the first rule).
QRect WhollyOnScreen(const QRect& frame, QList<QRect> screens = {});

// The window the framework's windows open over when nothing else places them (the
// application's main window sets itself); null: they open centred on the primary screen.
void SetMainWindow(QWidget* w);
QWidget* MainWindow();

} // namespace fw
