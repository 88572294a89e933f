#pragma once
// The application's one tooltip: a short text shown at a screen position until it is hidden
// or another text replaces it. The text shown now stays readable, also where no tooltip can
// be drawn (an offscreen display).
#include <QPoint>
#include <QString>

namespace fw {

class Tooltip {
public:
    // Shows text with its top left corner at the screen position; an empty text hides.
    static void Show(const QString& text, const QPoint& screenPos);
    static void Show(const QString& text, int screenX, int screenY) { Show(text, QPoint(screenX, screenY)); }
    static void Hide();
    // The text shown now; empty while hidden.
    static QString Text();
    static bool Visible() { return !Text().isEmpty(); }
    static QPoint Position();
};

} // namespace fw
