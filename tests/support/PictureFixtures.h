#pragma once
// Pictures for the tests that decode them (Qt Gui).
#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>

namespace audiofix {

// A PNG file of one colour.
inline QByteArray PngBytes(int w = 4, int h = 3, QColor c = Qt::red)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(c);
    QByteArray out;
    QBuffer buf(&out);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return out;
}

} // namespace audiofix
