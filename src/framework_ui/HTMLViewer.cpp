/*
 * Shows local HTML in a text browser and decides where each clicked link leads. A click arrives in
 * FollowLink, which resolves it against the current page, lets OnCancelLoad veto it, and then
 * scrolls, opens it outside or loads it through ShowLocal. LoadURL joins the same path without the
 * veto. ShowLocal and LoadPage set mCurrent, the base for later relative links, before they raise
 * the title and completion events.
 */
#include "framework_ui/HTMLViewer.h"
#include "framework_base/Text.h"

#include "framework_core/Dialogs.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QTextBrowser>
#include <QTextDocument>

namespace fw {

namespace {
template <std::size_t N>
bool is(const QString& a, const char (&b)[N]) { return SameName(a, b); }

HTMLViewer::ExternalOpener& opener()
{
    static HTMLViewer::ExternalOpener o;
    return o;
}
} // namespace

HTMLViewer::HTMLViewer() : Control(new QTextBrowser), mBrowser(static_cast<QTextBrowser*>(Widget()))
{
    // With its own link handling off, the browser only reports a click through anchorClicked and
    // loads nothing itself, so FollowLink sees the link first.
    mBrowser->setOpenLinks(false);
    mBrowser->setOpenExternalLinks(false);
    mBrowser->setReadOnly(true);
    WatchWidget(mBrowser->viewport());
    QObject::connect(mBrowser, &QTextBrowser::anchorClicked, this, [this](const QUrl& u) {
        RunGuarded([&] { FollowLink(u); });
    });
}

void HTMLViewer::SetExternalOpener(ExternalOpener o) { opener() = std::move(o); }

bool HTMLViewer::OpenExternal(const QUrl& url)
{
    if (opener())
        return opener()(url);
    // While tests script the dialogs nothing may leave the process.
    if (DialogScript::Active())
        return false;
    return QDesktopServices::openUrl(url);
}

bool HTMLViewer::IsOutside(const QUrl& url)
{
    const QString s = url.scheme().toLower();
    return s == QLatin1String("http") || s == QLatin1String("https") || s == QLatin1String("mailto")
        || s == QLatin1String("ftp");
}

void HTMLViewer::FollowLink(const QUrl& link)
{
    QUrl url = link;
    if (url.isRelative() && !mCurrent.isEmpty())
        url = mCurrent.resolved(url);
    else if (url.isRelative())
        url = mBrowser->document()->baseUrl().resolved(url);
    if (OnCancelLoad) {
        bool cancel = false;
        RunGuarded([&] { cancel = OnCancelLoad(url.toString()); });
        if (cancel)
            return;
    }
    // Meant for text without a base address. With a file shown, "#part" has already been resolved
    // to that file's URL and goes through ShowLocal.
    if (url.scheme().isEmpty() && url.toString().startsWith(QLatin1Char('#'))) {
        mBrowser->scrollToAnchor(url.fragment());
        return;
    }
    if (IsOutside(url)) {
        OpenExternal(url);
        return;
    }
    if (url.isLocalFile() || url.scheme().isEmpty()) {
        ShowLocal(url);
        return;
    }
    // Other schemes (javascript:, data:, custom ones) are ignored.
}

void HTMLViewer::ShowLocal(const QUrl& url)
{
    const QString path = url.isLocalFile() ? url.toLocalFile() : url.path();
    if (!QFileInfo(path).isFile())
        return;   // a missing page leaves the current one in place
    QUrl target = QUrl::fromLocalFile(path);
    target.setFragment(url.fragment());
    mBrowser->setSource(target, QTextDocument::HtmlResource);
    // Kept without the fragment, so CurrentURL names the page alone.
    mCurrent = QUrl::fromLocalFile(path);
    if (url.hasFragment())
        mBrowser->scrollToAnchor(url.fragment());
    // Copied before the handlers run: OnTitleChanged may load another page, and the completion
    // event must still name this one.
    const QString u = mCurrent.toString();
    RunGuarded([&] { if (OnTitleChanged) OnTitleChanged(Title()); });
    RunGuarded([&] { if (OnDocumentComplete) OnDocumentComplete(u); });
}

void HTMLViewer::LoadURL(const QString& address)
{
    QUrl url(address);
    // "C:/docs/a.html" parses as a URL with the scheme "c", so a one-letter scheme is taken as a
    // drive.
    if (url.scheme().isEmpty() || url.scheme().size() == 1)   // a plain path (or a drive letter)
        url = QUrl::fromLocalFile(address);
    if (IsOutside(url)) {
        OpenExternal(url);
        return;
    }
    if (url.isLocalFile())
        ShowLocal(url);
}

void HTMLViewer::LoadPage(const QString& html, const QString& baseFolder)
{
    // An empty mCurrent makes FollowLink resolve against the document's base URL instead of the
    // file shown before.
    mCurrent.clear();
    if (!baseFolder.isEmpty()) {
        QString folder = baseFolder;
        // Without the final slash the last folder is lost in resolving: "a.png" against "/docs"
        // gives "/a.png", against "/docs/" it gives "/docs/a.png".
        if (!folder.endsWith(QLatin1Char('/')))
            folder += QLatin1Char('/');
        mBrowser->document()->setBaseUrl(QUrl::fromLocalFile(folder));
        mBrowser->setSearchPaths({baseFolder});
    }
    mBrowser->setHtml(html);
    RunGuarded([&] { if (OnTitleChanged) OnTitleChanged(Title()); });
    RunGuarded([&] { if (OnDocumentComplete) OnDocumentComplete(QString()); });
}

QString HTMLViewer::Title() const { return mBrowser->documentTitle(); }
QString HTMLViewer::PlainText() const { return mBrowser->toPlainText(); }

bool HTMLViewer::SetClassProperty(const QString& n, const QVariant& v)
{
    if (is(n, "Renderer") || is(n, "Border")) return false;
    return Control::SetClassProperty(n, v);
}

bool HTMLViewer::GetClassProperty(const QString& n, QVariant& o) const
{
    if (is(n, "URL")) o = CurrentURL();
    else if (is(n, "Title")) o = Title();
    else return Control::GetClassProperty(n, o);
    return true;
}

} // namespace fw
