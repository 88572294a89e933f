#pragma once
// The shop window: a local page with the shop's address as a link, handed to the user's browser
// once as the window opens. The address is a setting; without one the page says so.
#include "framework_ui/Window.h"

namespace fw { class HTMLViewer; }

class Shop : public fw::Window {
    Q_OBJECT
public:
    Shop();
    ~Shop() override;

    fw::HTMLViewer* HTMLViewer1() const { return mViewer; }

    static inline constexpr const char* kAddressKey = "Shop Address";
    static inline constexpr const char* kDefaultAddress = "https://shop.not-configured.invalid";
    // The setting when it is an https address with a host, else empty (nothing configured).
    static QString Address();
    // The page shown for an address (empty: none configured).
    static QString Page(const QString& address);

private:
    fw::HTMLViewer* mViewer = nullptr;
};

namespace helpwin {
// The Shop button: a new shop window on every press, in Globals::wShop.
Shop* OpenShop();
} // namespace helpwin
