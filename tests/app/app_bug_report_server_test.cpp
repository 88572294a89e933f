// Help > Report a Bug on the real main window with a bug report server set that is not https:
// the window says why Send became Save, in its status line, whole, and where the setting is
// changed; with the server left unset it stays as quiet as before.
#include "AppWindowFixture.h"

#include "helpwindows/BugReporter.h"
#include "net/NetSettings.h"
#include "framework_ui/TextControls.h"
#include "support/UserInput.h"

#include <QLabel>

namespace {

class BugReportServer : public AppWindowTest {
protected:
    struct Seen {
        bool shown = false;
        QString caption, status, shownText, tip;
        bool statusVisible = false, fits = false;
    };
    // Help > Report a Bug, and what the window shows at its bottom once it is up.
    Seen Open()
    {
        Seen seen;
        fw::DialogScript::PushModal([&](QObject* window) {
            auto* d = dynamic_cast<net::BugReporter*>(window);
            ASSERT_NE(d, nullptr);
            seen.shown = true;
            ASSERT_TRUE(userinput::Activate(d));
            seen.caption = d->SendButton()->Caption();
            seen.status = d->Status()->Text();
            seen.tip = d->Status()->HelpTag();
            // The label as it is drawn: its text in the label's own font and width.
            auto* label = qobject_cast<QLabel*>(d->Status()->Widget());
            ASSERT_NE(label, nullptr);
            seen.shownText = label->text();
            seen.statusVisible = label->isVisible();
            seen.fits = label->fontMetrics().horizontalAdvance(label->text()) <= label->contentsRect().width();
            d->Close();
        });
        EXPECT_TRUE(userinput::Choose(*w, {QStringLiteral("Help"), QStringLiteral("Report a Bug")}));
        return seen;
    }
};

TEST_F(BugReportServer, AServerThatIsNotHttpsIsSaidWhereSendWasAndWhereToChangeIt)
{
    const char* refused[] = {"http://reports.example.org", "ftp://127.0.0.1", "http://127.0.0.2:8080"};
    for (const char* server : refused) {
        SCOPED_TRACE(server);
        EasyPrefs::SetPrefString(QString::fromLatin1(net::kBugReportServerKey), QString::fromLatin1(server));
        const Seen seen = Open();
        ASSERT_TRUE(seen.shown);
        EXPECT_EQ(seen.caption, QStringLiteral("Save..."));
        EXPECT_EQ(seen.status, QStringLiteral("The bug report server's address is refused: it must be https."));
        EXPECT_EQ(seen.shownText, seen.status);
        EXPECT_TRUE(seen.statusVisible);
        EXPECT_TRUE(seen.fits);
        EXPECT_TRUE(seen.tip.startsWith(QStringLiteral("The bug report server's address %1/bugreporter.php is refused: "
                                                       "it must be an https address (http only for 127.0.0.1 and "
                                                       "localhost).")
                                            .arg(QString::fromLatin1(server))))
            << seen.tip.toStdString();
        EXPECT_TRUE(seen.tip.contains(QStringLiteral("Change the line \"Bug Report Server=...\"")))
            << seen.tip.toStdString();
    }

    // Left unset, the report can only be saved, as the README says, and the line stays empty.
    EasyPrefs::SetPrefString(QString::fromLatin1(net::kBugReportServerKey), QString());
    const Seen unset = Open();
    ASSERT_TRUE(unset.shown);
    EXPECT_EQ(unset.caption, QStringLiteral("Save..."));
    EXPECT_TRUE(unset.status.isEmpty()) << unset.status.toStdString();
}

} // namespace
