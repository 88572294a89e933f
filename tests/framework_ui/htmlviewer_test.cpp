// The HTML viewer shows local pages and sends outside addresses to the browser.
#include "framework_core/Dialogs.h"
#include "framework_ui/HTMLViewer.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <gtest/gtest.h>

using namespace fw;

namespace {
// ASSERT_TRUE needs a function returning void, and a failure leaves only this helper, not the test
// that called it. The file is closed on return, before a viewer reads it.
void write(const QString& path, const QString& text)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text.toUtf8());
}
} // namespace

TEST(HTMLViewer, LocalPagesAreShownOutsideAddressesOpenedOutside)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    write(dir.filePath("index.html"),
          "<html><head><title>Help</title></head><body><p>Start</p>"
          "<a href='page2.html'>next</a> <a href='https://example.org/x'>web</a></body></html>");
    write(dir.filePath("page2.html"), "<html><body><p>Second page</p></body></html>");

    QList<QUrl> opened;
    // The opener is shared by all viewers, and this one refers to the local list, so it has to be
    // removed before the test ends.
    HTMLViewer::SetExternalOpener([&](const QUrl& u) { opened << u; return true; });
    HTMLViewer v;
    QStringList done;
    v.OnDocumentComplete = [&](const QString& u) { done << u; };
    v.LoadFile(dir.filePath("index.html"));
    EXPECT_EQ(v.Title(), "Help");
    EXPECT_TRUE(v.PlainText().contains("Start"));

    v.FollowLink(QUrl("page2.html"));                 // relative to the page shown
    EXPECT_TRUE(v.PlainText().contains("Second page"));
    // One completion for index.html and one for page2.html.
    EXPECT_EQ(done.size(), 2);

    v.FollowLink(QUrl("https://example.org/x"));
    v.LoadURL("http://example.org/update");
    // Both ways in, a followed link and LoadURL, hand outside addresses to the opener.
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened[0], QUrl("https://example.org/x"));
    EXPECT_TRUE(v.PlainText().contains("Second page"));   // the viewer stays where it was

    v.FollowLink(QUrl("javascript:alert(1)"));            // nothing else is followed
    v.FollowLink(QUrl::fromLocalFile(dir.filePath("missing.html")));
    EXPECT_TRUE(v.PlainText().contains("Second page"));
    EXPECT_EQ(opened.size(), 2);

    // Returning true cancels the load before the opener is asked, so the count stays at 2.
    v.OnCancelLoad = [](const QString&) { return true; };
    v.FollowLink(QUrl("https://example.org/y"));
    EXPECT_EQ(opened.size(), 2);
    HTMLViewer::SetExternalOpener({});
}

TEST(HTMLViewer, PageTextWithABaseFolderResolvesItsLinks)
{
    QTemporaryDir dir;
    write(dir.filePath("b.html"), "<html><body>Bee</body></html>");
    HTMLViewer v;
    // The page has no address of its own; b.html is found only through the folder passed as the
    // base.
    v.LoadPage("<a href='b.html'>b</a>", dir.path());
    v.FollowLink(QUrl("b.html"));
    EXPECT_TRUE(v.PlainText().contains("Bee"));
}

TEST(HTMLViewer, ScriptedRunsNeverLaunchABrowser)
{
    DialogScript::Begin();
    EXPECT_FALSE(HTMLViewer::OpenExternal(QUrl("https://example.org")));
    // Ends the scripted mode again so that it does not carry over into later tests.
    DialogScript::End();
}
