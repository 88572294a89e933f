#pragma once
// A stand-in for the framework's web view: it shows local HTML (files, or text with a base
// folder for its pictures and links) and hands every outside address (http, https, mailto)
// to the user's browser instead of loading it.
#include "framework_ui/Control.h"

#include <QUrl>

class QTextBrowser;

namespace fw {

class HTMLViewer : public Control {
    Q_OBJECT
public:
    HTMLViewer();
    QString ClassName() const override { return QStringLiteral("HTMLViewer"); }

    // A local file (path or file: URL) is shown; an outside address goes to the browser.
    void LoadURL(const QString& url);
    // HTML text; relative links and pictures are found in baseFolder.
    void LoadPage(const QString& html, const QString& baseFolder = {});
    void LoadFile(const QString& path) { LoadURL(QUrl::fromLocalFile(path).toString()); }
    // The address of the local page shown ("" for text given by LoadPage).
    QString CurrentURL() const { return mCurrent.toString(); }
    QString Title() const;
    QString PlainText() const;

    // What a click on a link does: local pages are shown, outside addresses opened outside.
    void FollowLink(const QUrl& url);

    // Return true to keep the viewer from following a link.
    std::function<bool(const QString& url)> OnCancelLoad;
    std::function<void(const QString& url)> OnDocumentComplete;
    std::function<void(const QString& title)> OnTitleChanged;

    // How outside addresses are opened; tests replace it. The default asks the desktop to
    // open the address (no shell is involved). Returns whether it was opened.
    using ExternalOpener = std::function<bool(const QUrl& url)>;
    static void SetExternalOpener(ExternalOpener opener);
    static bool OpenExternal(const QUrl& url);

    QTextBrowser* Browser() const { return mBrowser; }

protected:
    bool SetClassProperty(const QString& name, const QVariant& value) override;
    bool GetClassProperty(const QString& name, QVariant& out) const override;

private:
    static bool IsOutside(const QUrl& url);
    void ShowLocal(const QUrl& url);
    QTextBrowser* mBrowser;
    QUrl mCurrent;
};

} // namespace fw
