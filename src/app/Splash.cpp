/*
 * Shows a fixed-size picture window modally and closes it once a set period has run out. ShowModal
 * builds the window, publishes it in Globals::wSplash, centres it and runs it. The constructor
 * reads the period into the timer, so SetPeriod affects only a splash created afterwards. When the
 * timer fires it closes the window, and the close handler turns the timer off and clears the
 * global pointer.
 */
#include "app/Splash.h"

#include "shell/Preferences.h"
#include "shell/Resources.h"
#include "globals/Globals.h"
#include "framework_core/Timer.h"
#include "framework_ui/Buttons.h"
#include "framework_ui/Picture.h"

#include <QGuiApplication>
#include <QImage>
#include <QPalette>
#include <QPixmap>
#include <QScreen>

namespace Splash {

namespace {
int gPeriod = kShowMs;
}

int Period()
{
    return gPeriod;
}

void SetPeriod(int ms)
{
    gPeriod = ms > 0 ? ms : kShowMs;
}

void ShowModal()
{
    // This function owns the window; Globals::wSplash merely borrows it and must not outlive it.
    auto splash = std::make_unique<SplashScreen>();
    Globals::wSplash = splash.get();
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect r = screen->geometry();
        // On a 1920 x 1080 screen this gives top 540 - 130 = 410 and left 960 - 256 = 704.
        splash->SetTop(int(r.height() / 2.0 - splash->Height() / 2.0));
        splash->SetLeft(int(r.width() / 2.0 - splash->Width() / 2.0));
    }
    splash->ShowModal();
    // However the modal run ended, the splash is gone afterwards.
    if (!splash->IsClosed())
        splash->Close();
}

} // namespace Splash

SplashScreen::SplashScreen() : mTimer(std::make_unique<fw::Timer>())
{
    setObjectName(QStringLiteral("SplashScreen"));
    SetTitle(QStringLiteral("Untitled"));
    SetFrame(PlainBox);
    SetSize(512, 260);
    SetMinSize(512, 260);
    SetMaxSize(512, 260);
    SetResizeable(false);
    SetCloseButton(false);
    SetMinimizeButton(false);
    SetMaximizeButton(false);
    SetHasBackColor(false);
    if (const auto backdrop = Resources::SplashScreen1()) {
        // A picture smaller than the window is enlarged to cover it rather than repeated.
        QImage image = backdrop->Image();
        // A 256 x 200 picture doubles to 512 x 400: the larger factor wins, so the surplus height
        // is cut off.
        if (!image.isNull() && (image.width() < Width() || image.height() < Height()))
            image = image.scaled(Width(), Height(), Qt::KeepAspectRatioByExpanding,
                                 Qt::SmoothTransformation);
        QPalette pal = Content()->palette();
        pal.setBrush(QPalette::Window, QBrush(QPixmap::fromImage(image)));
        Content()->setPalette(pal);
        Content()->setAutoFillBackground(true);
    }

    mTimer->setObjectName(QStringLiteral("Timer1"));
    mTimer->Action = [this] { Timer1_Action(); };
    mTimer->SetPeriod(Splash::Period());
    mTimer->SetMode(fw::Timer::ModeSingle);

    auto* box = Add<fw::CheckBox>(fw::PlaceRecord("CheckBox1", 9, 234, 179, 20));
    box->SetCaption(QStringLiteral("Don't Show Again"));
    box->SetValue(false);
    box->LockLeft = box->LockTop = true;
    box->OnAction = [this] { CheckBox1_Action(); };
    box->OnMouseEnter = [box] { box->SetMouseCursor(fw::Cursor::Finger); };
    box->OnMouseExit = [box] { box->SetMouseCursor(fw::Cursor::Standard); };

    OnClose = [this] { Event_Close(); };
}

SplashScreen::~SplashScreen()
{
    // The comparison keeps an older splash from clearing the pointer to a newer one.
    if (Globals::wSplash == this)
        Globals::wSplash = nullptr;
}

fw::CheckBox* SplashScreen::CheckBox1() const
{
    // The name must match the one given to PlaceRecord in the constructor.
    return Find<fw::CheckBox>(QStringLiteral("CheckBox1"));
}

void SplashScreen::Timer1_Action()
{
    Close();
}

void SplashScreen::CheckBox1_Action()
{
    if (CheckBox1()->Value())
        EasyPrefs::SetPrefBoolean(QStringLiteral("Splash Screen"), false);
}

void SplashScreen::Event_Close()
{
    // Keeps the timer from firing on a window that was closed before the period ended.
    mTimer->SetMode(fw::Timer::ModeOff);
    if (Globals::wSplash == this)
        Globals::wSplash = nullptr;
}
