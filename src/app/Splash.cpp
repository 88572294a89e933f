#include "app/Splash.h"

#include "app/shell/Preferences.h"
#include "app/shell/Resources.h"
#include "platform/framework/ui/Picture.h"
#include "platform/framework/ui/Window.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QTimer>

namespace Splash {

void ShowModal()
{
    fw::Window w;
    w.setObjectName(QStringLiteral("SplashScreen"));
    w.SetTitle(QStringLiteral("Orvane Basic Session Editor"));
    w.SetFrame(fw::Window::PlainBox);
    w.SetSize(480, 300);

    auto* picture = new QLabel(w.Content());
    picture->setGeometry(0, 0, 480, 300);
    if (auto pic = Resources::SplashScreen1())
        picture->setPixmap(QPixmap::fromImage(pic->Image()));

    auto* dontShow = new QCheckBox(QStringLiteral("Don't Show Again"), w.Content());
    dontShow->setObjectName(QStringLiteral("chkDontShow"));
    dontShow->setGeometry(12, 270, 200, 22);
    QObject::connect(dontShow, &QCheckBox::toggled, [](bool on) {
        if (on)
            EasyPrefs::SetPrefBoolean(QStringLiteral("Splash Screen"), false);
    });

    auto* timer = new QTimer(&w);
    timer->setObjectName(QStringLiteral("Timer1"));
    timer->setSingleShot(true);
    timer->setTimerType(Qt::PreciseTimer);
    timer->setInterval(kShowMs);
    QObject::connect(timer, &QTimer::timeout, &w, [&w] { w.Close(); });
    timer->start();

    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect r = screen->geometry();
        w.move(int(r.width() / 2.0 - w.width() / 2.0), int(r.height() / 2.0 - w.height() / 2.0));
    }
    w.ShowModal();
}

} // namespace Splash
