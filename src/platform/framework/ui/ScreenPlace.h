#pragma once
// Where a window goes when it is shown again at a stored place: a stored size that is too
// small (or was never a number) takes the default, and a place off every screen is moved
// onto the primary screen, so a window never opens where nobody can see it.
#include <QList>
#include <QRect>
#include <QSize>

namespace fw {

// `screens` are the screens' available areas, the first one the primary; empty means the
// screens of the running application. `minimum` is the smallest size taken as stored.
QRect PlaceOnScreen(const QRect& stored, const QSize& defaultSize,
                    const QSize& minimum = QSize(64, 64), QList<QRect> screens = {});

} // namespace fw
