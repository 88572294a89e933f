/*
 * Shows a small local page that names the shop's address and passes that address to the user's
 * browser. The constructor does both, so merely creating the window opens the browser when a
 * usable address is set. Address decides what is usable and Page turns the result into HTML, with
 * an empty string meaning none in both.
 */
#include "helpwindows/Shop.h"

#include "shell/Preferences.h"
#include "globals/Globals.h"
#include "framework_ui/HTMLViewer.h"

#include <QTextBrowser>
#include <QUrl>

Shop::Shop()
{
    SetTitle(QStringLiteral("Velnorath Shop"));
    SetFrame(DocumentFrame);
    SetSize(1024, 768);
    SetResizeable(true);
    SetMinimizeButton(true);
    SetMaximizeButton(true);
    SetCloseButton(true);
    Placement = 4;
    mViewer = Add<fw::HTMLViewer>(fw::PlaceRecord("HTMLViewer1", 0, 0, 1024, 768));
    mViewer->LockLeft = mViewer->LockTop = mViewer->LockRight = mViewer->LockBottom = true;
    // Read once, so that the page and the browser get the same address even if the setting
    // changes.
    const QString address = Address();
    mViewer->LoadPage(Page(address));
    if (!address.isEmpty())
        fw::HTMLViewer::OpenExternal(QUrl(address));
    // The Edit menu acts on the page while this window is in front.
    QTextBrowser* page = mViewer->Browser();
    AddMenuHandler(QStringLiteral("EditCopy"), [page] { page->copy(); return true; });
    AddMenuHandler(QStringLiteral("EditSelectAll"), [page] { page->selectAll(); return true; });
    // The page is read-only: cutting, pasting and clearing change nothing.
    for (const char* item : {"EditCut", "EditPaste", "EditClear"})
        AddMenuHandler(QString::fromLatin1(item), [] { return true; });
    OnOpen = [this] { Placement = 4; };
    OnClose = [this] {
        // A second press may already have put a newer window in the slot, so it is emptied only
        // when it still holds this one.
        if (Globals::wShop == this)
            Globals::wShop = nullptr;
    };
}

// Repeats the check made on closing, for a window destroyed without its close handler having run.
Shop::~Shop()
{
    if (Globals::wShop == this)
        Globals::wShop = nullptr;
}

QString Shop::Address()
{
    const QString text =
        EasyPrefs::GetPrefString(QString::fromLatin1(kAddressKey), QString::fromLatin1(kDefaultAddress)).trimmed();
    const QUrl url(text, QUrl::StrictMode);
    // The built-in default ends in .invalid, so an unset preference counts as no address; so does
    // a plain http address.
    if (!url.isValid() || url.scheme() != QLatin1String("https") || url.host().isEmpty()
        || url.host().endsWith(QLatin1String(".invalid")))
        return {};
    return url.toString();
}

QString Shop::Page(const QString& address)
{
    QString body;
    if (address.isEmpty()) {
        body = QStringLiteral("<p>No shop address is configured.</p>"
                              "<p>Set the setting \"%1\" to the shop's https address.</p>")
                   .arg(QString::fromLatin1(kAddressKey).toHtmlEscaped());
    } else {
        // Escaped because it goes into both an attribute and the text: an & becomes &amp;.
        const QString shown = address.toHtmlEscaped();
        body = QStringLiteral("<p>The shop opens in your web browser.</p><p><a href=\"%1\">%1</a></p>").arg(shown);
    }
    return QStringLiteral("<html><head><title>Velnorath Shop</title></head><body>") + body
           + QStringLiteral("</body></html>");
}

namespace helpwin {

Shop* OpenShop()
{
    auto* w = new Shop();
    w->DeleteOnClose = true;
    // The window deletes itself on closing, so the returned pointer must not be kept beyond that.
    Globals::wShop = w;
    w->RaiseOpen();
    w->Show();
    return w;
}

} // namespace helpwin
