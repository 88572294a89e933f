/*
 * Shows a fixed-size window with the splash picture and two version texts. OpenNew creates it and
 * records it in Globals::wAbout; the constructor builds the controls by name and hooks the
 * handlers, and the version labels hold placeholder text until the open event fills them. That
 * event also adds the window to Globals::wndList; the close event and the destructor both take it
 * out again and clear wAbout if it still names this window.
 */
#include "helpwindows/About.h"

#include "shell/Resources.h"
#include "globals/Globals.h"
#include "framework_base/Text.h"
#include "framework_ui/Buttons.h"
#include "framework_ui/Canvas.h"
#include "framework_ui/Graphics.h"
#include "framework_ui/Picture.h"
#include "framework_ui/TextControls.h"

#ifndef ORVANE_VERSION_MAJOR
// A number the build does not define falls back to 0: with just major 1 and minor 5 defined, the
// window shows 1.5.0.0.
#define ORVANE_VERSION_MAJOR 0
#endif
#ifndef ORVANE_VERSION_MINOR
#define ORVANE_VERSION_MINOR 0
#endif
#ifndef ORVANE_VERSION_PATCH
#define ORVANE_VERSION_PATCH 0
#endif
#ifndef ORVANE_VERSION_TWEAK
#define ORVANE_VERSION_TWEAK 0
#endif

About* About::OpenNew()
{
    // Nothing here deletes the window: the constructor sets DeleteOnClose, so callers must not
    // rely on the returned pointer after a close.
    auto* about = new About;
    Globals::wAbout = about;   // an earlier About window stays open
    about->Show();
    return about;
}

About::About()
{
    setObjectName(QStringLiteral("About"));
    DeleteOnClose = true;
    // A sheet's own title is never seen; shown on its own the window names the program.
    SetTitle(QStringLiteral("Orvane Basic Editor"));
    SetFrame(Sheet);
    SetSize(534, 336);
    SetMinSize(534, 336);
    SetMaxSize(534, 336);
    SetResizeable(false);
    SetCloseButton(true);
    SetMinimizeButton(false);
    SetMaximizeButton(false);
    FullScreenButton = false;
    Placement = 0;
    SetHasBackColor(true);
    SetBackColor(QColor(0xB9, 0xD4, 0xE2));

    // An opaque label copies the window's back colour when it is made, so SetBackColor has to run
    // before the labels are added.
    auto label = [this](const char* name, int l, int t, int w, int h, const char* text, bool opaque) {
        auto* lbl = Add<fw::Label>(fw::PlaceRecord(name, l, t, w, h));
        lbl->SetText(QString::fromUtf8(text));
        lbl->SetTextAlign(0);
        lbl->SetTextColor(QColor(0, 0, 0));
        lbl->LockLeft = lbl->LockTop = true;
        if (opaque) {
            lbl->SetHasBackColor(true);
            lbl->SetBackColor(BackColor());
        }
        return lbl;
    };
    label("lblVers", 421, 259, 100, 20, "Untitled", false);
    label("lblWare", 8, 259, 138, 20, "Orvane Basic Editor", false);
    auto* button = Add<fw::BevelButton>(fw::PlaceRecord("PushButton1", 214, 296, 100, 30));
    button->SetCaption(QStringLiteral("That's Nice!"));
    button->CaptionAlign = 3;
    button->SetTabStop(false);
    button->LockLeft = button->LockTop = true;
    button->OnAction = [this] { PushButton1_Action(); };
    auto* canvas = Add<fw::Canvas>(fw::PlaceRecord("Canvas1", 8, 14, 513, 233));
    canvas->EraseBackground = true;
    canvas->SetAcceptFocus(false);
    canvas->LockLeft = canvas->LockTop = true;
    canvas->OnPaint = [](fw::Graphics& g, const QList<QRect>&) {
        // At the picture's own size from the corner; the canvas cuts off the rest.
        if (const auto picture = Resources::SplashScreen1())
            g.DrawPicture(*picture, 0, 0);
    };
    label("lblIntVer", 297, 258, 112, 20, "Internal Version:", true);
    // lblWare reaches to 8 + 138 = 146 and this label starts at 138, so the two overlap by 8
    // pixels.
    label("lblRelVer", 138, 259, 100, 20, "Untitled", true);

    OnOpen = [this] { Event_Open(); };
    OnClose = [this] { Event_Close(); };
}

About::~About()
{
    // Repeats the clean-up of Event_Close for a window destroyed without a close event; after a
    // normal close it runs a second time.
    Globals::UnregisterWindow(this);
    if (Globals::wAbout == this)
        Globals::wAbout = nullptr;
}

// The accessors look the control up by name on each call, so the strings must match those given in
// the constructor.
fw::Label* About::lblVers() const { return Find<fw::Label>(QStringLiteral("lblVers")); }
fw::Label* About::lblWare() const { return Find<fw::Label>(QStringLiteral("lblWare")); }
fw::BevelButton* About::PushButton1() const { return Find<fw::BevelButton>(QStringLiteral("PushButton1")); }
fw::Canvas* About::Canvas1() const { return Find<fw::Canvas>(QStringLiteral("Canvas1")); }
fw::Label* About::lblIntVer() const { return Find<fw::Label>(QStringLiteral("lblIntVer")); }
fw::Label* About::lblRelVer() const { return Find<fw::Label>(QStringLiteral("lblRelVer")); }

QString About::InternalVersion()
{
    return QStringLiteral("%1.%2.%3.%4")
        .arg(ORVANE_VERSION_MAJOR)
        .arg(ORVANE_VERSION_MINOR)
        .arg(ORVANE_VERSION_PATCH)
        .arg(ORVANE_VERSION_TWEAK);
}

void About::Event_Open()
{
    lblVers()->SetText(InternalVersion());
    lblRelVer()->SetText(fw::Str(Globals::currentVer));
    Globals::wndList.append(this);
}

void About::Event_Close()
{
    Globals::UnregisterWindow(this);
    // An older About window closing leaves the newer one named.
    if (Globals::wAbout == this)
        Globals::wAbout = nullptr;
}

void About::PushButton1_Action()
{
    Close();
    // After Close just the pointer is compared and no member is read; if Event_Close has already
    // cleared wAbout, this does nothing.
    if (Globals::wAbout == this)
        Globals::wAbout = nullptr;
}
