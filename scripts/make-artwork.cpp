// Draws the editor's pictures and synthesises its click sound into resources/.
// The artwork is made once and kept in the repository; run this again only to change it:
//
//   c++ -std=c++20 -fPIC scripts/make-artwork.cpp -o /tmp/make-artwork \
//       $(pkg-config --cflags --libs Qt6Gui) && QT_QPA_PLATFORM=offscreen /tmp/make-artwork resources
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtEndian>
#include <cmath>
#include <cstdio>
#include <random>

namespace {

// Set once in main before the first picture is saved; Save and the click's file path both read it,
// so nothing may be written before that assignment.
QString gOut;

const QColor kDeep(0x1F, 0x4E, 0x8C);
const QColor kSky(0x6F, 0xB1, 0xE8);
const QColor kPale(0xEE, 0xF6, 0xFD);

// The file name's ending picks the format: ".jpg" gives JPEG at quality 88, while other names give
// PNG with Qt's default quality, which -1 selects. A failed write is printed and returned, and
// does not end the run.
bool Save(const QImage& img, const char* name)
{
    const QString path = QDir(gOut).filePath(QString::fromLatin1(name));
    const bool jpg = path.endsWith(QLatin1String(".jpg"));
    const bool ok = img.save(path, jpg ? "JPG" : "PNG", jpg ? 88 : -1);
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", qPrintable(path));
    return ok;
}

// With alpha the canvas starts transparent, for icons; without it, white and opaque, for pictures
// saved as JPEG, which holds no transparency. The fill is needed because a new QImage's pixels are
// uninitialised.
QImage Canvas(int w, int h, bool alpha = true)
{
    QImage img(w, h, alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    img.fill(alpha ? Qt::transparent : Qt::white);
    return img;
}

// Each wave is filled down to the bottom of r, so later bands lie over earlier ones and the colour
// builds up towards the lower edge. Base lines sit at 0.55, 0.67 and 0.79 of the height for a
// count of 3; with alphaStart 0.45 the opacities are 0.45, 0.225 and 0.15.
void Waves(QPainter& p, const QRectF& r, int count, double amp, double alphaStart)
{
    for (int i = 0; i < count; ++i) {
        QPainterPath path;
        const double base = r.top() + r.height() * (0.55 + 0.12 * i);
        path.moveTo(r.left(), base);
        // The extra 1 lets the last sample reach the right edge despite the step of 4: a width of
        // 908 is sampled at 0, 4 and so on up to 908.
        for (double x = r.left(); x <= r.right() + 1; x += 4)
            path.lineTo(x, base + amp * std::sin((x + i * 140) / (70.0 + 25 * i)));
        path.lineTo(r.right(), r.bottom());
        path.lineTo(r.left(), r.bottom());
        path.closeSubpath();
        QColor c = kSky;
        c.setAlphaF(alphaStart / (i + 1));
        p.fillPath(path, c);
    }
}

QImage Backdrop(int w, int h)
{
    QImage img = Canvas(w, h, false);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, h);
    g.setColorAt(0, kPale);
    g.setColorAt(1, QColor(0xCF, 0xE5, 0xF7));
    p.fillRect(img.rect(), g);
    Waves(p, img.rect(), 3, h * 0.05, 0.45);
    return img;
}

QImage BlueWave(int w, int h)
{
    QImage img = Canvas(w, h, false);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, w, 0);
    g.setColorAt(0, kDeep);
    g.setColorAt(1, kSky);
    p.fillRect(img.rect(), g);
    for (int i = 0; i < 4; ++i) {
        QPainterPath path;
        for (double x = 0; x <= w; x += 3) {
            // The swing is a third of the height either side of the middle: at a height of 120 the
            // lines run between 20 and 100. Adding i shifts the phase, so the four lines start
            // apart.
            const double y = h / 2.0 + (h / 3.0) * std::sin(x / (40.0 + 12 * i) + i);
            x == 0 ? path.moveTo(x, y) : path.lineTo(x, y);
        }
        p.setPen(QPen(QColor(255, 255, 255, 140 - 25 * i), 2.0 - 0.3 * i));
        p.drawPath(path);
    }
    return img;
}

// A ring crossed by a sine: the program's glyph.
void Glyph(QPainter& p, const QRectF& r, const QColor& c)
{
    // The pen straddles the outline, so half its width, 4.5% of r, falls outside the ellipse. The
    // 8% inset leaves a 3.5% margin and the ring is not clipped at the picture's edge.
    p.setPen(QPen(c, r.width() * 0.09));
    // Callers may have a brush set, as CardIcon does; without this the ring and the open wave
    // would both be filled.
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(r.adjusted(r.width() * 0.08, r.height() * 0.08, -r.width() * 0.08, -r.height() * 0.08));
    QPainterPath wave;
    // The bound is slightly over 1 because repeated adding of 0.02 may overshoot it by rounding,
    // which would drop the wave's last point.
    for (double t = 0; t <= 1.0001; t += 0.02) {
        const double x = r.left() + r.width() * (0.2 + 0.6 * t);
        // Subtracted because y grows downwards, so the first half of the wave rises.
        const double y = r.center().y() - r.height() * 0.16 * std::sin(t * 2 * M_PI);
        t == 0 ? wave.moveTo(x, y) : wave.lineTo(x, y);
    }
    p.setPen(QPen(c, r.width() * 0.07, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(wave);
}

// The callback gets the side length as a double and draws in fractions of it, so a shape keeps its
// proportions at other sizes.
QImage Icon(int size, const std::function<void(QPainter&, double)>& draw)
{
    QImage img = Canvas(size, size);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    draw(p, size);
    return img;
}

QImage Splash()
{
    QImage img = Backdrop(480, 300);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The halo shares its centre, (240, 120), with the glyph's rectangle. Past the radius of 110
    // the gradient stays fully transparent, so filling the whole picture changes only the circle.
    QRadialGradient halo(QPointF(240, 120), 110);
    halo.setColorAt(0, QColor(255, 255, 255, 220));
    halo.setColorAt(1, QColor(255, 255, 255, 0));
    p.fillRect(img.rect(), halo);
    Glyph(p, QRectF(180, 60, 120, 120), kDeep);
    return img;
}

QImage Logo()
{
    QImage img = Canvas(160, 48);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    Glyph(p, QRectF(4, 4, 40, 40), kDeep);
    // Five bars of rising height beside the glyph.
    for (int i = 0; i < 5; ++i) {
        // Heights run 10, 16, 22, 28, 34; subtracting h from 44 keeps all the feet on one line.
        const double h = 10 + i * 6;
        p.fillRect(QRectF(56 + i * 18, 44 - h, 12, h), i % 2 ? kSky : kDeep);
    }
    return img;
}

void CardIcon(QPainter& p, double s, const QColor& body)
{
    QPainterPath card;
    card.moveTo(s * 0.22, s * 0.08);
    card.lineTo(s * 0.64, s * 0.08);
    card.lineTo(s * 0.80, s * 0.24);
    card.lineTo(s * 0.80, s * 0.92);
    card.lineTo(s * 0.22, s * 0.92);
    card.closeSubpath();
    p.setPen(QPen(body.darker(140), s * 0.04));
    p.setBrush(body);
    p.drawPath(card);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 200));
    for (int i = 0; i < 4; ++i)
        p.drawRect(QRectF(s * (0.30 + i * 0.11), s * 0.14, s * 0.06, s * 0.16));
    Glyph(p, QRectF(s * 0.30, s * 0.44, s * 0.42, s * 0.42), QColor(255, 255, 255, 230));
}

// A short click: a noise burst and a 1.8 kHz tone, both dying away within 60 ms.
QByteArray Click()
{
    const int rate = 44100;
    const int n = rate * 60 / 1000;
    // The fixed seed repeats the same noise, so a rerun with the same standard library gives the
    // same click.
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> noise(-1.0, 1.0);
    QByteArray pcm;
    for (int i = 0; i < n; ++i) {
        const double t = double(i) / rate;
        // The weights add up to 1, so the mix stays within the 16-bit range after scaling by
        // 26000. The noise fades faster than the tone, leaving the tone to ring on.
        const double v = 0.55 * noise(rng) * std::exp(-t * 160) + 0.45 * std::sin(2 * M_PI * 1800 * t) * std::exp(-t * 70);
        const qint16 s = qint16(std::lround(std::clamp(v, -1.0, 1.0) * 26000));
        char b[2];
        qToLittleEndian(s, b);
        pcm.append(b, 2);
    }
    auto u32 = [](quint32 v) { char b[4]; qToLittleEndian(v, b); return QByteArray(b, 4); };
    auto u16 = [](quint16 v) { char b[2]; qToLittleEndian(v, b); return QByteArray(b, 2); };
    // The RIFF size leaves out its own 8 bytes: 4 for "WAVE", 24 for the format chunk and 8 for
    // the data header make 36. The 2646 mono samples take 5292 bytes, so the field holds 5328. The
    // chunk order and little-endian fields are fixed by the WAV format.
    QByteArray wav = "RIFF" + u32(36 + pcm.size()) + "WAVE" + "fmt " + u32(16) + u16(1) + u16(1)
                     + u32(rate) + u32(rate * 2) + u16(2) + u16(16) + "data" + u32(pcm.size()) + pcm;
    return wav;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    gOut = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("resources");
    QDir().mkpath(gOut);
    bool ok = true;
    // The &= operator evaluates its right side even when ok is already false, so one failed
    // picture does not stop the rest; && would skip them.
    ok &= Save(Icon(32, [](QPainter& p, double s) { Glyph(p, QRectF(0, 0, s, s), kDeep); }), "orvane-glyph.png");
    ok &= Save(Icon(48, [](QPainter& p, double s) {
        p.setBrush(kDeep);
        p.setPen(Qt::NoPen);
        p.drawRoundedRect(QRectF(s * 0.1, s * 0.1, s * 0.8, s * 0.8), s * 0.08, s * 0.08);
        p.setBrush(kPale);
        p.drawRect(QRectF(s * 0.28, s * 0.1, s * 0.44, s * 0.28));
        p.drawRoundedRect(QRectF(s * 0.22, s * 0.52, s * 0.56, s * 0.3), s * 0.04, s * 0.04);
    }), "disc.png");
    ok &= Save(Backdrop(908, 377), "home_backdrop.jpg");
    ok &= Save(Icon(48, [](QPainter& p, double s) {
        p.setPen(QPen(kDeep.darker(130), s * 0.03));
        p.setBrush(kSky);
        QPainterPath back;
        back.moveTo(s * 0.08, s * 0.22);
        back.lineTo(s * 0.38, s * 0.22);
        back.lineTo(s * 0.46, s * 0.30);
        back.lineTo(s * 0.92, s * 0.30);
        back.lineTo(s * 0.92, s * 0.84);
        back.lineTo(s * 0.08, s * 0.84);
        back.closeSubpath();
        p.drawPath(back);
        // The front panel is drawn after the back so that it covers it; its top edge is shifted
        // right by a tenth of the size, which makes the folder look open.
        p.setBrush(kDeep);
        QPainterPath front;
        front.moveTo(s * 0.16, s * 0.42);
        front.lineTo(s * 0.98, s * 0.42);
        front.lineTo(s * 0.88, s * 0.84);
        front.lineTo(s * 0.06, s * 0.84);
        front.closeSubpath();
        p.drawPath(front);
    }), "open.png");
    ok &= Save(Icon(48, [](QPainter& p, double s) {
        p.setPen(QPen(kDeep, s * 0.04));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(s * 0.2, s * 0.08, s * 0.56, s * 0.8));
        p.setPen(QPen(kSky, s * 0.1, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(s * 0.48, s * 0.3), QPointF(s * 0.48, s * 0.66));
        p.drawLine(QPointF(s * 0.3, s * 0.48), QPointF(s * 0.66, s * 0.48));
    }), "new_session_icon.png");
    ok &= Save(Logo(), "Orvane-Small-Logo-Velnorath.png");
    ok &= Save(BlueWave(908, 120), "bluewave-compressed.jpg");
    ok &= Save(Icon(48, [](QPainter& p, double s) {
        p.setPen(Qt::NoPen);
        p.setBrush(kDeep);
        p.drawEllipse(QRectF(s * 0.06, s * 0.06, s * 0.88, s * 0.88));
        p.setPen(QPen(Qt::white, s * 0.1, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        // Qt counts arc angles in sixteenths of a degree, negative spans running clockwise. From
        // 160 degrees, 250 clockwise ends at -90, the bottom of the arc at (0.5, 0.54), where the
        // stem starts.
        p.drawArc(QRectF(s * 0.32, s * 0.2, s * 0.36, s * 0.34), 160 * 16, -250 * 16);
        p.drawLine(QPointF(s * 0.5, s * 0.54), QPointF(s * 0.5, s * 0.6));
        // The round cap turns this single point into a dot as wide as the pen.
        p.drawPoint(QPointF(s * 0.5, s * 0.76));
    }), "help.png");
    ok &= Save(Splash(), "Splash-Screen.jpg");
    ok &= Save(Icon(48, [](QPainter& p, double s) { CardIcon(p, s, kDeep); }), "o_browser_icon.png");
    ok &= Save(Icon(48, [](QPainter& p, double s) { CardIcon(p, s, QColor(0x9A, 0x9A, 0x9A)); }),
               "o_browser_icon_gray.png");
    QFile wav(QDir(gOut).filePath(QStringLiteral("RimShot.wav")));
    ok &= wav.open(QIODevice::WriteOnly) && wav.write(Click()) > 0;
    std::printf("%s RimShot.wav\n", ok ? "wrote" : "FAILED");
    return ok ? 0 : 1;
}
