#include "mainwindow/form/FormArt.h"

#include "shell/Resources.h"

#include <QImage>
#include <cmath>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace FormArt {

std::shared_ptr<fw::Picture> HomeBackdrop()
{
    // The bundle's picture, looked for again on every call while it is missing.
    if (auto bundled = Resources::home_backdrop())
        return bundled;
    static std::shared_ptr<fw::Picture> pic;
    if (pic)
        return pic;
    // Without the resource folder: a pale sky gradient crossed by three soft waves.
    QImage img(908, 377, QImage::Format_RGB32);
    QPainter p(&img);
    QLinearGradient grad(0, 0, 0, img.height());
    grad.setColorAt(0, QColor(0xF4, 0xFA, 0xFE));
    grad.setColorAt(1, QColor(0xD6, 0xEA, 0xF7));
    p.fillRect(img.rect(), grad);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor waves[] = {QColor(0xB9, 0xDB, 0xF2, 120), QColor(0x9C, 0xC8, 0xEA, 90),
                            QColor(0x7F, 0xB3, 0xDE, 70)};
    for (int i = 0; i < 3; ++i) {
        QPainterPath path;
        const double base = 250 + i * 35;
        path.moveTo(0, base);
        for (int x = 0; x <= img.width(); x += 8)
            path.lineTo(x, base + 18 * std::sin((x + i * 120) / 95.0));
        path.lineTo(img.width(), img.height());
        path.lineTo(0, img.height());
        path.closeSubpath();
        p.fillPath(path, waves[i]);
    }
    p.end();
    return pic = std::make_shared<fw::Picture>(img);
}

} // namespace FormArt
