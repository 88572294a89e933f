/*
 * Turns the place and size that Event_Close stored into the geometry Event_Open applies, settling
 * each of the four values on its own.
 */
#include "mainwindow/lifecycle/WindowGeometry.h"

#include "shell/Preferences.h"

namespace lifecycle {

Geometry RestoredGeometry(const QSize& screen, const QSize& available, const QSize& current)
{
    Geometry g;
    // Without a stored value, a 1080-high screen and a 667-high window give 540 - 333 = 207, each
    // half rounded down.
    const int t = EasyPrefs::GetPrefNumber(QStringLiteral("Window Top"),
                                           screen.height() / 2 - current.height() / 2);
    g.top = t > available.height() ? 0 : t;
    const int l = EasyPrefs::GetPrefNumber(QStringLiteral("Window Left"),
                                           screen.width() / 2 - current.width() / 2);
    g.left = l > available.width() ? 0 : l;
    const int w = EasyPrefs::GetPrefNumber(QStringLiteral("Window Width"), kDesignWidth);
    // A stored 800 becomes 1024, while 1400 stays.
    g.width = w >= kDesignWidth ? w : kDesignWidth;
    const int h = EasyPrefs::GetPrefNumber(QStringLiteral("Window Height"), kDesignHeight);
    g.height = h >= kDesignHeight ? h : kDesignHeight;
    return g;
}

} // namespace lifecycle
