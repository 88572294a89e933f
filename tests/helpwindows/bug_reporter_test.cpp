/*
 * Drives the bug report window from end to end with its surroundings replaced: dialogs take their
 * answers from fw::DialogScript, posts go to a loopback server, and host lookup, debug log and
 * process exit go through hooks that record what they are given. The cases follow a report's path:
 * the form is built, CheckSending chooses between Send and Save..., the button posts or saves, and
 * the outcome decides whether the window closes. Dialog answers have to be queued before the call
 * that opens the dialog. The last case runs this program again as a child, because a real exit
 * would end the whole test run.
 */
#include "helpwindows/BugReporter.h"

#include "shell/Preferences.h"
#include "globals/Globals.h"
#include "model/Session.h"
#include "net/NetSettings.h"
#include "framework_core/Dialogs.h"
#include "framework_core/System.h"
#include "framework_core/Timer.h"
#include "framework_ui/Panels.h"
#include "framework_ui/TextControls.h"
#include "framework_ui/ValueControls.h"
#include "support/FakeSystemFacts.h"
#include "support/Gzip.h"
#include "support/LoopbackServer.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QPointer>
#include <QTimer>
#include <QFile>
#include <QKeyEvent>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QUrlQuery>
#include <gtest/gtest.h>

using namespace net;
using fw::DialogScript::Records;
using testsupport::waitUntil;

namespace {

// The hooks belong to BugReporter and not to one window, and the ones set here capture this
// fixture. They must therefore be put back before the fixture goes away, or a later report would
// write into a destroyed object.
class BugReporterTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    testsupport::FakeSystemFacts facts;
    testsupport::LoopbackServer server;
    QStringList logged;
    QList<int> exits;
    QStringList lookedUp;
    int lookupDeadline = 0;
    // One answer for each of the five test hosts. With all of them true, a test only has to set a
    // server address for sending to be possible.
    QList<bool> lookupAnswers{true, true, true, true, true};
    std::function<QList<bool>(const QStringList&, int)> savedResolver;
    std::function<void(const QString&)> savedLog;
    std::function<void(int)> savedExit;

    void SetUp() override
    {
        // Preferences live below the temporary folder, so settings made by one test end with it
        // and the user's own are not touched.
        EasyPrefs::SetPrefFolder(dir.filePath(QStringLiteral("config")));
        EasyPrefs::Reset();
        facts.Install();
        // Each accessor gives access to the stored function itself, so the old value is copied out
        // before it is replaced below.
        savedResolver = BugReporter::Resolver();
        savedLog = BugReporter::LogSink();
        savedExit = BugReporter::ExitProcess();
        BugReporter::Resolver() = [this](const QStringList& names, int ms) {
            lookedUp = names;
            lookupDeadline = ms;
            return lookupAnswers;
        };
        BugReporter::LogSink() = [this](const QString& s) { logged << s; };
        // Unlike a real exit this returns, so after Quit the code under test runs on and the test
        // can look at the recorded status and at the files left behind.
        BugReporter::ExitProcess() = [this](int status) { exits << status; };
        fw::Keyboard::Reset();
        Globals::Changed = false;
        // Recovery copies are written into this folder, where the Quit case looks for them.
        Globals::appDataFolder = fw::FolderItem(dir.filePath(QStringLiteral("data")));
    }
    void TearDown() override
    {
        BugReporter::Resolver() = savedResolver;
        BugReporter::LogSink() = savedLog;
        BugReporter::ExitProcess() = savedExit;
        fw::Keyboard::Reset();
        Globals::Changed = false;
        Globals::sess.reset();
        Globals::appDataFolder = fw::FolderItem();
        EasyPrefs::Reset();
        EasyPrefs::SetPrefFolder(QString());
    }
    // Points the bug report server at the loopback server.
    void UseServer()
    {
        // Only the base address is stored. The window adds the script's path itself, so the
        // requests arrive at /bugreporter.php and the routes in the cases below use that path.
        EasyPrefs::SetPrefString(QString::fromLatin1(kBugReportServerKey), server.url(""));
    }
    QStringList Texts(const char* kind) const
    {
        QStringList out;
        for (const auto& r : Records())
            if (r.kind == QLatin1String(kind))
                out << r.text;
        return out;
    }
    // The dialogs in the order they were shown. Comparing the full list also catches a dialog that
    // should not have come up.
    QStringList Kinds() const
    {
        QStringList out;
        for (const auto& r : Records())
            out << r.kind;
        return out;
    }
};

// Opens a bug report and runs `during` on its window while it is shown.
void WithBugReport(const std::function<void(BugReporter&)>& during)
{
    // Queued first, because showBugReport shows the window modally and the function runs inside
    // that call. The cast is unchecked, so it holds only while the next modal window is a
    // BugReporter.
    fw::DialogScript::PushModal([during](QObject* w) { during(*static_cast<BugReporter*>(w)); });
    BugReporter::showBugReport();
}

QByteArray BodyOf(const QByteArray& request)
{
    // The four bytes skipped are the blank line that ends the header. If it were missing, indexOf
    // would give -1 and the result would start at byte 3, so only a complete request may be passed
    // in.
    return request.mid(request.indexOf("\r\n\r\n") + 4);
}

} // namespace

// ---- the form ----

TEST_F(BugReporterTest, TheFormHasItsControlsInPlace)
{
    // Constructed directly, without one of the show functions, so the case sees the bare form: the
    // reason is still its placeholder and the classification list is empty.
    BugReporter w;
    EXPECT_EQ(w.Title(), "BugReporter");
    EXPECT_EQ(w.Width(), 600);
    EXPECT_EQ(w.Height(), 500);
    EXPECT_EQ(w.MinWidth(), 600);
    EXPECT_EQ(w.MinHeight(), 500);
    EXPECT_TRUE(w.Resizeable());
    EXPECT_EQ(w.Frame(), fw::Window::MovableModal);

    // Page 0 stands for controls outside the tab panel, and 1 to 3 for its pages. The panel's own
    // Value and Caption count from zero, so the details on page 3 have the caption with index 2.
    const struct {
        const char* name;
        const char* kind;
        int left, top, width, height, page;
    } controls[] = {
        {"Status", "Label", 20, 460, 350, 20, 0},
        {"SendButton", "PushButton", 485, 460, 95, 20, 0},
        {"CancelButton", "PushButton", 378, 460, 95, 20, 0},
        {"Tab", "TabPanel", 20, 14, 560, 434, 0},
        {"iDescription", "TextArea", 40, 134, 520, 136, 1},
        {"StaticText4", "Label", 40, 102, 520, 20, 1},
        {"StepLabel", "Label", 40, 282, 520, 20, 1},
        {"iSteps", "TextArea", 40, 314, 520, 117, 1},
        {"Reason", "Label", 40, 55, 520, 35, 1},
        {"iName", "TextField", 187, 55, 373, 22, 2},
        {"LabelName", "Label", 40, 57, 135, 20, 2},
        {"iCompany", "TextField", 187, 89, 373, 22, 2},
        {"LabelCompany", "Label", 40, 90, 135, 20, 2},
        {"iEmail", "TextField", 187, 122, 373, 22, 2},
        {"LabelEmail", "Label", 40, 123, 135, 20, 2},
        {"iComputer", "TextField", 187, 155, 373, 22, 2},
        {"LabelComputer", "Label", 40, 156, 135, 20, 2},
        {"iProduct", "TextField", 187, 188, 373, 22, 2},
        {"LabelProduct", "Label", 40, 189, 135, 20, 2},
        {"iClassification", "PopupMenu", 187, 221, 373, 20, 2},
        {"LabelClassification", "Label", 40, 222, 135, 20, 2},
        {"LabelComment", "Label", 40, 255, 135, 20, 2},
        {"iComment", "TextArea", 187, 254, 373, 177, 2},
        {"iDetails", "TextArea", 40, 55, 520, 376, 3},
    };
    // The table is checked control by control, so a control missing from it would go unnoticed
    // without this count.
    EXPECT_EQ(w.ControlCount(), 24);
    for (const auto& c : controls) {
        fw::Control* ctl = w.FindControl(QString::fromLatin1(c.name));
        ASSERT_NE(ctl, nullptr) << c.name;
        EXPECT_EQ(ctl->ClassName(), c.kind) << c.name;
        // The five numbers are compared as one list, so a failure prints the full position of the
        // control and not just the first value that differs.
        EXPECT_EQ(QList<int>({ctl->Left(), ctl->Top(), ctl->Width(), ctl->Height(), ctl->TabPanelIndex()}),
                  QList<int>({c.left, c.top, c.width, c.height, c.page}))
            << c.name;
    }
    // The three controls without a place make 27.
    EXPECT_EQ(w.Timer1()->Period(), 500);
    EXPECT_EQ(w.Timer1()->Mode(), fw::Timer::ModeMultiple);
    EXPECT_EQ(w.AutoSendTimer()->Mode(), fw::Timer::ModeOff);
    EXPECT_EQ(w.sock()->objectName(), "sock");

    EXPECT_EQ(w.Reason()->Text(), "Reason...");
    EXPECT_EQ(w.iClassification()->ListCount(), 0);
    EXPECT_TRUE(w.Status()->Text().isEmpty());
    EXPECT_TRUE(w.iDescription()->Text().isEmpty());
    EXPECT_TRUE(w.iSteps()->Text().isEmpty());
    EXPECT_EQ(w.Tab()->Value(), 0);
    EXPECT_EQ(w.Tab()->Caption(2), "Application details");
    EXPECT_TRUE(w.iDetails()->ReadOnly());
    EXPECT_EQ(w.LabelComment()->Text(), "Comments:");
    EXPECT_EQ(w.LabelEmail()->Text(), "Your email address:");
    EXPECT_EQ(w.SendButton()->Caption(), "Send");
    EXPECT_EQ(w.CancelButton()->Caption(), "Cancel");
    // The fields' first values.
    EXPECT_EQ(w.iName()->Text(), "Ada Tester");
    EXPECT_EQ(w.iComputer()->Text(), "testbox");
    EXPECT_EQ(w.iProduct()->Text(), AppVersion().LongVersion);
    EXPECT_EQ(w.iComment()->Text(), AppVersion().LongVersion);
    EXPECT_TRUE(w.iEmail()->Text().isEmpty());
}

TEST_F(BugReporterTest, ResizingKeepsEveryControlsAnchorsAndStatusInView)
{
    BugReporter w;
    w.Show();
    const QRect content(0, 0, w.Width(), w.Height());
    EXPECT_TRUE(content.contains(QRect(w.Status()->Left(), w.Status()->Top(), w.Status()->Width(),
                                       w.Status()->Height())));
    w.SetSize(700, 650);   // 100 wider, 150 taller
    auto rect = [&](const char* name) {
        fw::Control* c = w.FindControl(QString::fromLatin1(name));
        return QRect(c->Left(), c->Top(), c->Width(), c->Height());
    };
    EXPECT_EQ(rect("Tab"), QRect(20, 14, 660, 584));
    // The description takes all the extra height, 136 + 150 = 286, and what lies below it on the
    // page only moves down: the step label from 282 to 432 and the steps field from 314 to 464,
    // both keeping their height.
    EXPECT_EQ(rect("iDescription"), QRect(40, 134, 620, 286));
    EXPECT_EQ(rect("iComment"), QRect(187, 254, 473, 327));
    EXPECT_EQ(rect("iDetails"), QRect(40, 55, 620, 526));
    EXPECT_EQ(rect("StepLabel"), QRect(40, 432, 620, 20));
    EXPECT_EQ(rect("iSteps"), QRect(40, 464, 620, 117));
    EXPECT_EQ(rect("Reason"), QRect(40, 55, 620, 35));
    EXPECT_EQ(rect("iEmail"), QRect(187, 122, 473, 22));
    EXPECT_EQ(rect("iClassification"), QRect(187, 221, 473, 20));
    EXPECT_EQ(rect("LabelEmail"), QRect(40, 123, 135, 20));
    // The buttons keep their size and their distance from the right and bottom edges: 485 + 100 =
    // 585 and 460 + 150 = 610.
    EXPECT_EQ(rect("SendButton"), QRect(585, 610, 95, 20));
    EXPECT_EQ(rect("CancelButton"), QRect(478, 610, 95, 20));
    EXPECT_EQ(rect("Status"), QRect(20, 610, 350, 20));   // kept at the bottom, in view
    // Smaller than the minimum in both directions, so the window has to stop at 600 by 500 instead
    // of taking the size asked for.
    w.SetSize(300, 200);
    EXPECT_EQ(w.Width(), 600);
    EXPECT_EQ(w.Height(), 500);
}

TEST_F(BugReporterTest, EscapeCancelsAndDetailsTakeNoTyping)
{
    BugReporter w;
    w.Show();
    w.Tab()->SetValue(2);
    auto* details = qobject_cast<QTextEdit*>(w.iDetails()->Widget());
    ASSERT_NE(details, nullptr);
    EXPECT_TRUE(details->isReadOnly());
    // The description field is on the first page, so that page is brought back before the field is
    // given the focus.
    w.Tab()->SetValue(0);
    w.iDescription()->SetFocus();
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // A key press goes to the widget that really holds the focus, which is the proxy when the
    // field hands its focus on. Escape must reach the window from there and not be used up by the
    // text field.
    QCoreApplication::sendEvent(w.iDescription()->Widget()->focusProxy() ? w.iDescription()->Widget()->focusProxy()
                                                                           : w.iDescription()->Widget(),
                                &esc);
    EXPECT_TRUE(w.IsClosed());
}

// ---- opening ----

TEST_F(BugReporterTest, ABugReportOpensSetUpAndNeverSendsByItself)
{
    UseServer();
    // The expectations inside the function would be skipped without a sound if the window never
    // opened, so this flag proves that they ran.
    bool seen = false;
    WithBugReport([&](BugReporter& w) {
        seen = true;
        EXPECT_EQ(w.Reason()->Text(), BugReporter::kReasonBugReport());
        EXPECT_EQ(w.iClassification()->ListCount(), 11);
        EXPECT_EQ(w.iClassification()->ListIndex(), 0);
        EXPECT_EQ(w.iClassification()->List(3), "Application froze");
        // The two leading line feeds are the empty headline and the empty line after it, as a
        // plain report has no reason text in its details.
        EXPECT_TRUE(w.iDetails()->Text().startsWith("\n\nCurrent date: 2026-12-17 05:30:00\n"));
        // Nothing in this case calls CheckSending, so opening the window has to run the
        // connectivity test by itself.
        EXPECT_TRUE(w.HaveInternet);
        EXPECT_EQ(w.SendButton()->Caption(), "Send");
        // The automatic send stays off, and a minute would change nothing.
        EXPECT_EQ(w.AutoSendTimer()->Mode(), fw::Timer::ModeOff);
        EXPECT_FALSE(w.AutoSendTimer()->IsActive());
    });
    EXPECT_TRUE(seen);
    EXPECT_TRUE(server.requests.isEmpty());
    // A plain report puts nothing into the debug log.
    EXPECT_TRUE(logged.isEmpty());
}

TEST_F(BugReporterTest, AFeatureRequestHasNoStepsField)
{
    fw::DialogScript::PushModal([&](QObject* o) {
        auto& w = *static_cast<BugReporter*>(o);
        EXPECT_EQ(w.Reason()->Text(), BugReporter::kReasonFeature());
        EXPECT_EQ(w.StaticText4()->Text(), "Your feature request:");
        EXPECT_FALSE(w.iSteps()->Visible());
        EXPECT_FALSE(w.StepLabel()->Visible());
        // With the steps field and its label hidden, the description grows from 136 to 269 into
        // their room.
        EXPECT_EQ(w.iDescription()->Height(), 269);
        EXPECT_EQ(w.iClassification()->ListCount(), 4);
        EXPECT_EQ(w.iClassification()->List(3), "Feature order (will cost money)");
        EXPECT_TRUE(w.iDetails()->Text().startsWith("Feature Request\n\nCurrent date: "));
        const QStringList report = w.MakeReport();
        const int steps = int(report.indexOf("Steps:"));
        // The steps heading stays in the report although the field is hidden. The assertion also
        // guards the index below, since a missing line would give -1.
        ASSERT_GT(steps, 0);
        EXPECT_EQ(report[steps + 1], "n/a");
    });
    BugReporter::showFeatureRequest();
    EXPECT_EQ(Texts("Modal"), QStringList{"BugReporter"});
}

// ---- the connectivity test ----

TEST_F(BugReporterTest, ThreeOfFiveHostsMeanSendFewerMeanSave)
{
    UseServer();
    // The preference key holds a place for the number, filled with 1 to 5. The names are then
    // expected back from the lookup in the same order.
    for (int i = 1; i <= 5; ++i)
        EasyPrefs::SetPrefString(QString::fromLatin1(kTestHostKey).arg(i), QStringLiteral("host%1.example").arg(i));
    // The limit is three answers of five, whichever hosts they come from: three true values enable
    // sending and two do not.
    const struct {
        QList<bool> answers;
        bool internet;
    } cases[] = {
        {{true, false, true, false, true}, true},
        {{true, true, true, true, true}, true},
        {{false, true, false, false, true}, false},
        {{false, false, false, false, false}, false},   // nothing answered before the deadline
    };
    for (const auto& c : cases) {
        // The resolver hook returns this list at the next CheckSending, so it has to be set before
        // that call.
        lookupAnswers = c.answers;
        BugReporter w;
        w.CheckSending();
        EXPECT_EQ(w.HaveInternet, c.internet) << c.answers.count(true);
        EXPECT_EQ(w.SendButton()->Caption(), c.internet ? "Send" : "Save...");
        EXPECT_EQ(lookedUp, (QStringList{"host1.example", "host2.example", "host3.example", "host4.example",
                                         "host5.example"}));
        EXPECT_EQ(lookupDeadline, 3000);
    }
}

TEST_F(BugReporterTest, WithTheDefaultSettingsTheReportCanOnlyBeSaved)
{
    BugReporter w;
    w.CheckSending();
    EXPECT_FALSE(w.HaveInternet);
    EXPECT_EQ(w.SendButton()->Caption(), "Save...");
    EXPECT_TRUE(lookedUp.isEmpty());   // nothing is looked up for an address that cannot exist
    // A tick of the timer works out the caption anew. It must not turn the button back into Send
    // just because Alt is not held.
    w.Timer1_Action();
    EXPECT_EQ(w.SendButton()->Caption(), "Save...");
}

// Alt held with the pointer at rest: no input event tells of it, only the keyboard's state.
TEST_F(BugReporterTest, TheCaptionFollowsTheAltKeyAsItIsHeldNow)
{
    UseServer();
    // The keyboard reads this variable through the function below each time it is asked, so a
    // changed value counts at once and without any key event.
    Qt::KeyboardModifiers held = Qt::NoModifier;
    fw::Keyboard::SetSystemModifiers([&] { return held; });
    QStringList captions;
    WithBugReport([&](BugReporter& w) {
        ASSERT_TRUE(w.HaveInternet);
        captions << w.SendButton()->Caption();
        held = Qt::AltModifier;
        // The window's own timer, which runs every 500 ms, has to notice the key. The wait ends at
        // any other caption, and the list compared at the end shows which one it was; the 30
        // seconds only give a slow machine room.
        waitUntil([&] { return w.SendButton()->Caption() != QLatin1String("Send"); }, 30000);
        captions << w.SendButton()->Caption();
        held = Qt::NoModifier;
        waitUntil([&] { return w.SendButton()->Caption() == QLatin1String("Send"); }, 30000);
        captions << w.SendButton()->Caption();
        w.Close();
    });
    EXPECT_EQ(captions, (QStringList{"Send", "Save...", "Send"}));
}

TEST_F(BugReporterTest, TheAltKeyTurnsSendIntoSave)
{
    UseServer();
    BugReporter w;
    w.CheckSending();
    ASSERT_TRUE(w.HaveInternet);
    fw::Keyboard::SetAltKey(true);
    // The tick is called by hand, so the case does not depend on the real timer.
    w.Timer1_Action();
    EXPECT_EQ(w.SendButton()->Caption(), "Save...");
    fw::DialogScript::PushPath(QString());   // the save dialog, cancelled
    w.SendButton()->Push();
    // The server could be reached, yet the press opened only the save dialog and sent nothing. Alt
    // changes what the button does as well as its caption.
    EXPECT_EQ(Kinds(), QStringList{"Save"});
    EXPECT_TRUE(server.requests.isEmpty());
    fw::Keyboard::SetAltKey(false);
    w.Timer1_Action();
    EXPECT_EQ(w.SendButton()->Caption(), "Send");
    // Without Internet, releasing the key leaves it a Save button.
    w.HaveInternet = false;
    w.Timer1_Action();
    EXPECT_EQ(w.SendButton()->Caption(), "Save...");
}

// ---- the post ----

TEST_F(BugReporterTest, SendPostsTheReportAndAnOKReplyClosesTheWindow)
{
    UseServer();
    server.answer("/bugreporter.php", "200 OK", "ok, received");
    QStringList report;
    bool disabledWhileOut = false, closed = false;
    QString status;
    WithBugReport([&](BugReporter& w) {
        w.iDescription()->SetText(QStringLiteral("It broke.\r\nTwice."));
        w.iEmail()->SetText(QStringLiteral("ada@example.org"));
        // Taken before the press, so that the text the server receives can be compared with the
        // report as it was when it was sent.
        report = w.MakeReport();
        w.SendButton()->Push();
        // The post runs in the background, so right after the press it is still out. The button is
        // off during that time, which keeps a second press from sending the report twice.
        disabledWhileOut = !w.SendButton()->Enabled() && w.PostOut();
        closed = waitUntil([&] { return w.IsClosed(); });
        // Read inside this function, where the window can still be used although it has closed.
        status = w.Status()->Text();
    });
    EXPECT_TRUE(disabledWhileOut);
    EXPECT_TRUE(closed);
    EXPECT_EQ(status, "Page Received: 200");
    ASSERT_EQ(server.requests.size(), 1);
    const QByteArray request = server.requests.first();
    EXPECT_TRUE(request.startsWith("POST /bugreporter.php "));
    EXPECT_TRUE(request.toLower().contains("content-type: application/x-www-form-urlencoded"));
    // QUrlQuery does not read a plus sign as a space, so the texts can only match if spaces were
    // sent as percent codes. FullyDecoded below is needed because the default leaves some percent
    // codes undecoded.
    const QUrlQuery form(QString::fromUtf8(BodyOf(request)));
    ASSERT_TRUE(form.hasQueryItem("text"));
    const QString text = form.queryItemValue("text", QUrl::FullyDecoded);
    // The lines are joined with single line feeds and nothing is added at the end; one more line
    // feed would show up here as an extra empty line.
    EXPECT_EQ(text.split('\n'), report);
    EXPECT_TRUE(report.contains("It broke."));
    EXPECT_TRUE(report.contains("Twice."));
    EXPECT_TRUE(report.contains("Email: ada@example.org"));
}

TEST_F(BugReporterTest, RepliesThatLeaveTheWindowOpen)
{
    UseServer();
    // In each case either the status or the body is wrong, and either is enough to keep the window
    // open. The status line shows the number of the reply whatever the verdict was.
    const struct {
        const char* status;
        const char* body;
        const char* shown;
    } cases[] = {
        {"500 Internal Server Error", "OK", "Page Received: 500"},
        {"200 OK", " OK", "Page Received: 200"},
        {"200 OK", "", "Page Received: 200"},
        {"404 Not Found", "ok", "Page Received: 404"},
    };
    for (const auto& c : cases) {
        server.answer("/bugreporter.php", c.status, c.body);
        // A new window for each case, so the status text and the button's state cannot be left
        // over from the case before.
        BugReporter w;
        w.CheckSending();
        w.SendButton()->Push();
        ASSERT_TRUE(waitUntil([&] { return !w.PostOut(); })) << c.status;
        EXPECT_FALSE(w.IsClosed()) << c.status << c.body;
        EXPECT_EQ(w.Status()->Text(), c.shown);
        EXPECT_TRUE(w.SendButton()->Enabled());
    }
}

TEST_F(BugReporterTest, AConnectionLostBeforeTheReplyIsShown)
{
    UseServer();
    // Lost before any reply, or within a reply that begins "OK" but ends before all it announced.
    for (const QByteArray& cut : { QByteArray(), QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nOK, rec") }) {
        SCOPED_TRACE(cut.toStdString());
        // The handler keeps its own copy of the bytes, because it stays in the route table and
        // runs later, when the request comes in.
        server.routes["/bugreporter.php"] = [cut](QTcpSocket* s, const QByteArray&) {
            if (cut.isEmpty()) {
                s->abort();
                return;
            }
            // The header announces 100 bytes and only the 7 of "OK, rec" follow.
            // disconnectFromHost first sends what is still waiting, so the window does receive
            // this beginning before the connection ends.
            s->write(cut);
            s->flush();
            s->disconnectFromHost();
        };
        BugReporter w;
        w.CheckSending();
        w.SendButton()->Push();
        ASSERT_TRUE(waitUntil([&] { return !w.PostOut(); }));
        // Both losses give the same error. The cut reply has status 200 and starts with "OK", so
        // it would pass as accepted if its length were not taken into account.
        EXPECT_EQ(w.Status()->Text(), "Error: 102");
        EXPECT_TRUE(w.SendButton()->Enabled());
        EXPECT_FALSE(w.IsClosed());
    }
}

TEST_F(BugReporterTest, AnUnansweredPostTimesOut)
{
    UseServer();
    server.routes["/bugreporter.php"] = [](QTcpSocket*, const QByteArray&) {};   // never answers
    BugReporter w;
    w.CheckSending();
    EXPECT_EQ(w.sock()->TimeoutSeconds, 60);   // a minute of silence, as for every request
    w.sock()->TimeoutSeconds = 1;   // the same path, sooner
    w.sock()->DeadlineSeconds = 3600;   // nothing but the silence ends it within the wait
    w.SendButton()->Push();
    EXPECT_FALSE(w.SendButton()->Enabled());
    // The post should end after about one second. The long limit is there for a slow machine and
    // is still shorter than the deadline set above, so only the silence can end the post.
    ASSERT_TRUE(waitUntil([&] { return !w.PostOut(); }, 60000));
    EXPECT_EQ(w.Status()->Text(), "Error: 109");
    EXPECT_TRUE(w.SendButton()->Enabled());
}

// The reply's cap counts what the reply delivers: a body over it, or a small compressed one
// that expands past it, ends the post at once with the size error; a reply that keeps coming
// ends at the post's deadline (60 s, shortened here), however steadily it comes. Every other
// limit is put out of reach of the wait, so that only the one under test can end the post.
TEST_F(BugReporterTest, TheReplysCapAndDeadline)
{
    UseServer();
    // One byte over the limit, the smallest body that must be refused.
    server.answer("/big", "200 OK", QByteArray(BugReporter::kReplyLimit + 1, 'x'));
    server.answer("/gzip", "200 OK", testsupport::GzipOfZeros(qint64(1) << 30), "Content-Encoding: gzip\r\n");
    QTimer trickle;
    // The socket may be deleted as soon as the post ends while the timer is still running. The
    // QPointer is null by then, so no tick writes to a socket that is gone.
    QPointer<QTcpSocket> slow;
    server.routes["/slow"] = [&](QTcpSocket* s, const QByteArray&) {
        // With 1000 bytes announced and one sent each half second, the reply would take over eight
        // minutes. It is never silent for long, so only the deadline of 2 seconds can end it.
        s->write("HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\nx");
        slow = s;
    };
    QObject::connect(&trickle, &QTimer::timeout, [&] {
        if (slow)
            slow->write("x");
    });
    trickle.start(500);
    struct Case { const char* path; int deadline; const char* shown; };
    for (const Case& c : { Case{ "/big", 0, "Error: 108" }, Case{ "/gzip", 0, "Error: 108" },
                           Case{ "/slow", 2, "Error: 109" } }) {
        SCOPED_TRACE(c.path);
        // The window posts to one fixed path, so the handler of the case is copied there.
        server.routes["/bugreporter.php"] = server.routes[c.path];
        BugReporter w;
        w.CheckSending();
        // The limits a new window starts with are checked before the lines below replace them.
        EXPECT_EQ(w.sock()->MaxBytes, BugReporter::kReplyLimit);
        EXPECT_EQ(w.sock()->DeadlineSeconds, 60);
        // A deadline of 0 in the table means that the deadline is not what is being tested; it is
        // then moved to an hour, beyond the wait.
        w.sock()->DeadlineSeconds = c.deadline > 0 ? c.deadline : 3600;   // the same path, sooner
        w.sock()->TimeoutSeconds = 3600;
        w.SendButton()->Push();
        ASSERT_TRUE(waitUntil([&] { return !w.PostOut(); }, 60000));
        EXPECT_EQ(w.Status()->Text(), c.shown);
        EXPECT_TRUE(w.SendButton()->Enabled());
        EXPECT_FALSE(w.IsClosed());
    }
}

TEST_F(BugReporterTest, AnUnresolvedServerOffersTheSave)
{
    // The test hosts answer, the server's own name does not (".test" never resolves).
    EasyPrefs::SetPrefString(QString::fromLatin1(kBugReportServerKey),
                             QStringLiteral("https://report-server.example.test"));
    BugReporter w;
    // CheckSending asks only the resolver hook, which answers for all the test hosts. The server's
    // own name is first looked up by the post itself, so the failure shows only after Send was
    // pressed.
    w.CheckSending();
    ASSERT_TRUE(w.HaveInternet);
    fw::DialogScript::PushPath(QString());   // the save dialog, cancelled
    w.SendButton()->Push();
    // This lookup is a real one and may take a while to fail, hence a longer wait than usual.
    ASSERT_TRUE(waitUntil([&] { return !w.PostOut(); }, 35000));
    EXPECT_EQ(Kinds(), (QStringList{"MsgBox", "Save"}));
    EXPECT_EQ(Texts("MsgBox"), QStringList{BugReporter::kInternetTrouble()});
    // A failed lookup also switches the window over to saving. The later press therefore opens the
    // save dialog directly, and the records grow by one "Save" without a second message.
    EXPECT_FALSE(w.HaveInternet);
    EXPECT_EQ(w.SendButton()->Caption(), "Save...");
    EXPECT_TRUE(w.SendButton()->Enabled());
    EXPECT_FALSE(w.IsClosed());
    // Later presses save.
    fw::DialogScript::PushPath(QString());
    w.SendButton()->Push();
    EXPECT_EQ(Kinds(), (QStringList{"MsgBox", "Save", "Save"}));
}

// ---- saving ----

TEST_F(BugReporterTest, SaveCancelledUnwritableAndDone)
{
    BugReporter w;
    // No server is set, so the button saves without Alt being held.
    w.CheckSending();
    w.iDescription()->SetText(QStringLiteral("a\nb"));

    fw::DialogScript::PushPath(QString());
    w.SendButton()->Push();
    EXPECT_FALSE(w.IsClosed());
    EXPECT_TRUE(Texts("MsgBox").isEmpty());

    fw::DialogScript::ClearRecords();
    // The folder does not exist, so the file cannot be created. The window has to stay open, or
    // the text typed in would be lost.
    fw::DialogScript::PushPath(dir.filePath(QStringLiteral("missing/folder/Report.txt")));
    w.SendButton()->Push();
    // The system's reason follows the message.
    ASSERT_EQ(Texts("MsgBox").size(), 1);
    EXPECT_TRUE(Texts("MsgBox")[0].startsWith("Failed to create text file. ")) << Texts("MsgBox")[0].toStdString();
    // The system's own words differ from one system to another, so the case checks only that
    // something follows the message.
    EXPECT_GT(Texts("MsgBox")[0].size(), QString("Failed to create text file. ").size());
    EXPECT_FALSE(w.IsClosed());

    fw::DialogScript::ClearRecords();
    const QString path = dir.filePath(QStringLiteral("Report.txt"));
    fw::DialogScript::PushPath(path);
    w.SendButton()->Push();
    // No support address is set: the message says so and where it is set, not a made-up one.
    EXPECT_EQ(Texts("MsgBox"), QStringList{"The file was saved. No support e-mail address is set, so it cannot say "
                                           "where to send it. Add the line \"Support Email=the address\" to the "
                                           "preferences file " + dir.filePath("config/com.orvane.basiceditor") + " (README, \"Servers\")."});
    EXPECT_TRUE(w.IsClosed());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The file holds the same lines as a post but ends with one more line feed, and it is written
    // as UTF-8. The report can still be made here because closing leaves the fields readable.
    EXPECT_EQ(f.readAll(), (w.MakeReport().join('\n') + '\n').toUtf8());

    // With the address set, the message names it.
    EasyPrefs::SetPrefString(QString::fromLatin1(kSupportEmailKey), QStringLiteral("help@example.org"));
    // The first window closed itself after saving, so the second message needs a new one. The
    // address takes the place of the percent sign in kFileSaved.
    BugReporter set;
    set.CheckSending();
    fw::DialogScript::ClearRecords();
    fw::DialogScript::PushPath(dir.filePath(QStringLiteral("Report2.txt")));
    set.SendButton()->Push();
    EXPECT_EQ(Texts("MsgBox"), QStringList{"The file was saved. Please email it to help@example.org. Thank you."});
}

// ---- unhandled errors ----

TEST_F(BugReporterTest, TheQuestionFollowsEvenACancelledErrorReport)
{
    QString reason, details;
    fw::DialogScript::PushModal([&](QObject* o) {
        auto& w = *static_cast<BugReporter*>(o);
        reason = w.Reason()->Text();
        details = w.iDetails()->Text();
        // Cancelling leaves only the report. The question whether to quit or go on must still
        // follow, as the error has happened either way.
        w.CancelButton()->Push();
    });
    fw::DialogScript::PushDialogButton(fw::MessageDialog::Alternate);   // Continue
    // A true result tells the caller to carry on after the error. The stack is passed as one text
    // and split at its line feeds for the details.
    EXPECT_TRUE(BugReporter::UnhandledException("OutOfBoundsException", "row 9", "frame 1\nframe 2"));
    EXPECT_EQ(Kinds(), (QStringList{"Modal", "MessageDialog"}));
    ASSERT_FALSE(Records().isEmpty());
    const auto& q = Records().last();
    EXPECT_EQ(q.text, BugReporter::kContinueQuestion());
    EXPECT_EQ(q.detail, BugReporter::kContinueExplanation());
    EXPECT_EQ(q.buttons, (QStringList{"Quit", "Continue"}));
    EXPECT_EQ(q.icon, fw::MessageDialog::GraphicCaution);
    // The reason text already ends in a colon and a space, and another space is put before the
    // type name. That gives the two spaces the next line looks for.
    EXPECT_EQ(reason, BugReporter::kReasonException() + " OutOfBoundsException");
    EXPECT_TRUE(reason.contains(":  OutOfBoundsException"));
    EXPECT_TRUE(details.startsWith("OutOfBoundsException\n\n"));
    EXPECT_TRUE(details.contains("\nCorvel Backtrace:\nframe 1\nframe 2\n"));
    EXPECT_TRUE(exits.isEmpty());
    // The debug log gets the error's type name and message, and nothing of the details.
    EXPECT_EQ(logged, (QStringList{"OutOfBoundsException", "row 9"}));
}

TEST_F(BugReporterTest, QuitWritesARecoveryCopyThenEndsWithStatusOne)
{
    // A copy needs both an open session and unsaved changes, so both are set up here.
    Globals::sess = std::make_shared<Session>(true);
    Globals::Changed = true;
    fw::DialogScript::PushDialogButton(fw::MessageDialog::Action);   // Quit
    BugReporter::UnhandledException("NilObjectException", "boom", QString());
    // The recorded status is 1, and because the hook returned, the copy can now be examined in the
    // same process.
    EXPECT_EQ(exits, QList<int>{1});
    const QStringList copies = QDir(dir.filePath("data")).entryList({"*.orn"}, QDir::Files);
    ASSERT_EQ(copies.size(), 1);
    const QString copy = dir.filePath("data/" + copies.first());
    QFile f(copy);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().startsWith("ORVANE Internal Session"));
    ASSERT_FALSE(logged.isEmpty());
    // The log ends with the full path of the copy, so that it can be found after the program has
    // gone.
    EXPECT_TRUE(logged.last().endsWith(copy));
    // Without unsaved changes nothing is written.
    Globals::Changed = false;
    // An empty path is how WriteRecoveryCopy says that it wrote nothing. The session is still
    // open, so it is the cleared flag alone that stops it.
    EXPECT_TRUE(BugReporter::WriteRecoveryCopy().isEmpty());
}

TEST_F(BugReporterTest, AFurtherErrorWhileAReportIsOpenGoesOn)
{
    bool nested = false;
    fw::DialogScript::PushModal([&](QObject*) {
        EXPECT_TRUE(BugReporter::ErrorReportOpen());
        // This second error arrives while the first one's window is still up. It must be logged
        // and return true at once, without a window or question of its own.
        nested = BugReporter::UnhandledException("SecondError", "again", QString());
    });
    // Only one answer is queued, as the first error alone may ask. It is used after the window has
    // closed.
    fw::DialogScript::PushDialogButton(fw::MessageDialog::Alternate);
    EXPECT_TRUE(BugReporter::UnhandledException("FirstError", "once", QString()));
    EXPECT_TRUE(nested);
    EXPECT_EQ(Kinds(), (QStringList{"Modal", "MessageDialog"}));   // one window, one question
    EXPECT_TRUE(logged.contains("SecondError"));
    EXPECT_TRUE(logged.contains("again"));
    // The mark has to be cleared once the first report is done, or later errors would only be
    // logged and never shown.
    EXPECT_FALSE(BugReporter::ErrorReportOpen());
    EXPECT_TRUE(exits.isEmpty());
}

// The real exit: a child run of this program chooses Quit with unsaved changes.
TEST(BugReporterProcess, QuitEndsTheProcessWithStatusOneAndLeavesTheCopy)
{
    // The variable tells the two roles of this test apart: it is unset in the parent and names the
    // data folder in the child. The child has no fixture, so it sets up its own facts and session
    // and keeps the real exit.
    const QByteArray childDir = qgetenv("ORVANE_BUGREPORTER_CHILD");
    if (!childDir.isEmpty()) {
        testsupport::FakeSystemFacts facts;
        facts.Install();
        Globals::appDataFolder = fw::FolderItem(QString::fromLocal8Bit(childDir));
        Globals::sess = std::make_shared<Session>(true);
        Globals::Changed = true;
        fw::DialogScript::PushDialogButton(fw::MessageDialog::Action);
        BugReporter::UnhandledException("NilObjectException", "boom", QString());
        ADD_FAILURE() << "still running after Quit";
        // Without this return a child that survived Quit would go on into the parent's part and
        // start a child of its own.
        return;
    }
    QTemporaryDir dir;
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("ORVANE_BUGREPORTER_CHILD", dir.path());
    // The child opens windows as well, and this platform plug-in lets it do so without a display.
    env.insert("QT_QPA_PLATFORM", "offscreen");
    child.setProcessEnvironment(env);
    // The filter has to spell this test's name exactly. If the test were renamed but not the
    // filter, the child would run no test at all and leave no copy.
    child.start(QCoreApplication::applicationFilePath(),
                {"--gtest_filter=BugReporterProcess.QuitEndsTheProcessWithStatusOneAndLeavesTheCopy"});
    ASSERT_TRUE(child.waitForFinished(60000));
    // A crash would also end the child, so a normal exit is checked before the exit code is looked
    // at.
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 1) << child.readAllStandardOutput().toStdString();
    // The folder belongs to the parent, so the copy can be counted after the child has gone.
    EXPECT_EQ(QDir(dir.path()).entryList({"*.orn"}, QDir::Files).size(), 1);
}
