/*
 * Runs whole update checks against a loopback server and compares what the window, the message
 * boxes and the folders show afterwards. A check fetches the description, compares versions, asks
 * the user, downloads, verifies if told to and moves the file to the Desktop; the tests stop it at
 * different points on that path. The fixture points the shared Environment() at temporary folders
 * and recorders. Answers to message boxes are queued before a check starts and are used in the
 * order the boxes appear. A check owns itself, so its end is seen through a QPointer that turns
 * null.
 */
#include "net/VersionCheck.h"

#include "net/FakeUpdateWindow.h"
#include "net/NetSettings.h"
#include "framework_base/Crypto.h"
#include "framework_core/Dialogs.h"
#include "shell/Preferences.h"
#include "support/Gzip.h"
#include "support/LoopbackServer.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

using namespace net;
using fw::DialogScript::PushMsgBoxResult;
using testsupport::FakeUpdateWindow;
using testsupport::LoopbackServer;
using testsupport::waitUntil;

namespace {

const QByteArray kPayload = "disc image bytes";

// A gigabyte of zeros, gzip-compressed (about a megabyte), made once.
const QByteArray& GigabyteOfZeros()
{
    // The cast makes the shift a 64-bit one. The static is built at the first call and then shared
    // by the tests that need it, since compressing a gigabyte for each would be slow.
    static const QByteArray body = testsupport::GzipOfZeros(qint64(1) << 30);
    return body;
}

// Gives the texts in the order of the records, so its size also counts the boxes shown since the
// last Reset.
QStringList MsgBoxTexts()
{
    QStringList out;
    for (const auto& r : fw::DialogScript::Records())
        out << r.text;
    return out;
}

// A temporary folder and Desktop, recorders for showing a folder, the browser and quitting,
// and a loopback update server.
class VersionCheckTest : public ::testing::Test {
protected:
    QTemporaryDir temp, desktop;
    // Holds the environment as it was before SetUp, for TearDown to put back.
    UpdateEnvironment saved;
    QStringList shown, browsed;
    int quits = 0;
    LoopbackServer server;

    void SetUp() override
    {
        // The copy has to be taken before the first hook is replaced, or the hooks of this test
        // would be saved as the originals.
        saved = Environment();
        Environment().temporaryFolder = [this] { return temp.path(); };
        Environment().desktopFolder = [this] { return desktop.path(); };
        Environment().showFolder = [this](const QString& f) { shown << f; };
        Environment().openInBrowser = [this](const QString& u) { browsed << u; };
        Environment().quit = [this] { ++quits; };
        server.answer("/files/Orvane-2.0.dmg", "200 OK", kPayload);
    }
    // The hooks capture this fixture, so leaving them in the shared environment would let a later
    // caller reach a destroyed object.
    void TearDown() override { Environment() = saved; }

    // The extra lines come last on purpose: an unknown key there is on the last line, where it
    // keeps the lines above it from being stored. The default version 2.0 is newer than the app's,
    // so it leads to an offer.
    QByteArray description(const QByteArray& extra = {}, const QByteArray& version = "2.0") const
    {
        return "// update\nNAME = Orvane\nVERSION = " + version + "\nURL = " + server.url("/files/Orvane-2.0.dmg").toUtf8()
               + "\n" + extra;
    }

    // Runs one check to its end (the checker deletes itself when its connection closes); the
    // bound only catches a check that never ends.
    bool run(FakeUpdateWindow& win, const QByteArray& path, int stallSeconds = 30, std::function<void()> during = {})
    {
        // Not deleted here, because the check frees itself. The address and limits are set before
        // checkVer, which starts the work with them.
        auto* check = new versioncheck(&win);
        check->updateaddress = server.url(path);
        check->StallSeconds = stallSeconds;
        check->DescriptionDeadlineSeconds = deadlineSeconds;
        // The raw pointer dangles once the check has ended, so from here on only this guarded one
        // is asked.
        QPointer<versioncheck> alive(check);
        check->checkVer(false);
        // Lets a test act while the check is under way, for example to press Cancel; it runs after
        // checkVer has returned and before the wait for the end.
        if (during)
            during();
        return waitUntil([&] { return alive.isNull(); }, 60000);
    }
    // Handed to the check by run. A test may change it between runs, and the change doesn't reach
    // other tests because GoogleTest builds a new fixture for each.
    int deadlineSeconds = kRequestDeadlineSeconds;
    QString desktopFile(const QString& name) const { return QDir(desktop.path()).filePath(name); }
};

} // namespace

// The full good path with both questions answered yes: the offer, the download, the digest, the
// move to the Desktop, showing the folder and quitting.
TEST_F(VersionCheckTest, ANewerVersionIsOfferedDownloadedVerifiedAndPutOnTheDesktop)
{
    server.answer("/update/myapp.upd", "200 OK", description("CHECKMD5 = yes\nMD5SUM = " + fw::MD5Hex(kPayload).toLatin1()));
    QFile taken(desktopFile("Orvane-2.0.dmg"));   // a file of that name is already there
    ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
    taken.write("mine");
    taken.close();
    // The first answer goes to the offer and the second to the launch question, so swapping these
    // two lines would change what is tested.
    PushMsgBoxResult(fw::MR_OK);    // download it
    PushMsgBoxResult(fw::MR_Yes);   // and quit
    FakeUpdateWindow win;
    ASSERT_TRUE(run(win, "/update/myapp.upd"));

    // value(0) gives an empty entry when no request came in, so the test fails here instead of
    // reading past the end.
    EXPECT_TRUE(server.requests.value(0).contains("User-Agent: App Updater 1.8"));
    EXPECT_TRUE(win.log.contains("New version found. Awaiting user confirmation."));
    EXPECT_TRUE(win.log.contains("Connection Established"));
    EXPECT_TRUE(win.log.contains("     File Verified!"));
    EXPECT_EQ(win.status, "Launching Update");
    EXPECT_EQ(win.stopDone, "Done");
    EXPECT_FALSE(win.startTryEnabled);
    // The name was taken, so the number goes in before the extension: Orvane-2.0.dmg becomes
    // Orvane-2.0 (2).dmg, and both files must keep their own bytes.
    QFile mine(desktopFile("Orvane-2.0.dmg")), saved2(desktopFile("Orvane-2.0 (2).dmg"));
    ASSERT_TRUE(mine.open(QIODevice::ReadOnly));
    ASSERT_TRUE(saved2.open(QIODevice::ReadOnly));
    EXPECT_EQ(mine.readAll(), QByteArray("mine"));
    EXPECT_EQ(saved2.readAll(), kPayload);
    EXPECT_EQ(shown, QStringList{ desktop.path() });
    EXPECT_EQ(quits, 1);
    EXPECT_TRUE(browsed.isEmpty());
    // The description was only a working file, and a check that succeeds removes it from the
    // temporary folder.
    EXPECT_FALSE(QFile::exists(QDir(temp.path()).filePath("myapp.upd")));
    const QStringList texts = MsgBoxTexts();
    // Stops the test if a box is missing, since texts[1] below would then be out of range.
    ASSERT_EQ(texts.size(), 2);
    EXPECT_EQ(texts[1], "Would You Like To Launch The Update?\nThe update will be saved to your Desktop and shown in "
                        "your file manager.\nClick Yes to quit this app.");
}

TEST_F(VersionCheckTest, TheDigestDecidesOnlyWhenAskedFor)
{
    // verified says whether the digest step runs at all, accepted whether the file reaches the
    // Desktop. With CHECKMD5=Yes and no MD5SUM the step runs and fails, while CHECKMD5=NO lets
    // even a wrong digest through.
    struct Case { const char* name; QByteArray extra; bool accepted; bool verified; };
    const Case cases[] = {
        { "a matching lower-case digest", "CHECKMD5=YES\nMD5SUM=" + fw::MD5Hex(kPayload).toLatin1(), true, true },
        { "a wrong digest", "CHECKMD5=YES\nMD5SUM=00000000000000000000000000000000", false, true },
        { "no digest", "CHECKMD5=Yes\n", false, true },
        { "the check off", "CHECKMD5=NO\nMD5SUM=00000000000000000000000000000000", true, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, the boxes of an earlier case would still be on record and could satisfy
        // the contains checks below.
        fw::DialogScript::Reset();
        // The first case leaves Orvane-2.0.dmg behind. If it stayed, the wrong-digest case would
        // find it and look accepted, and a later good download would be saved under a numbered
        // name.
        for (const QString& f : QDir(desktop.path()).entryList(QDir::Files))
            QFile::remove(desktopFile(f));
        server.answer("/update/myapp.upd", "200 OK", description(c.extra));
        PushMsgBoxResult(fw::MR_OK);
        PushMsgBoxResult(fw::MR_No);   // keep it on the Desktop, do not quit
        FakeUpdateWindow win;
        ASSERT_TRUE(run(win, "/update/myapp.upd"));
        EXPECT_EQ(win.log.contains("Verifying File Integrity"), c.verified);
        EXPECT_EQ(QFile::exists(desktopFile("Orvane-2.0.dmg")), c.accepted);
        EXPECT_EQ(MsgBoxTexts().contains("File Failed Verification!"), !c.accepted);
        if (c.accepted) {
            EXPECT_EQ(win.status, "New Version Saved To Desktop");
            EXPECT_TRUE(MsgBoxTexts().contains("The Update File Has Been Saved To Your Desktop"));
        }
        EXPECT_EQ(win.stopDone, "Done");
    }
    // Checked once after the loop, because the counter and the list grow over the whole fixture:
    // answering No must neither quit nor show the folder in any of the cases.
    EXPECT_EQ(quits, 0);
    EXPECT_TRUE(shown.isEmpty());
}

// The Desktop folder may be the home folder itself: a name the server gives is a plain file
// name or nothing is fetched, and the download never lands on a file that is there.
TEST_F(VersionCheckTest, AHiddenOrControlCharacterNameIsRefusedAndNothingIsReplaced)
{
    const QByteArray body = "hidden file's bytes";
    for (const QByteArray path : { QByteArray("/dl/.profile"), QByteArray("/dl/%2Ebashrc"),
                                   QByteArray("/dl/evil%0Aname.dmg") }) {
        // Each path runs with both answers to the launch question, so that a refusal can't depend
        // on what the user would say there.
        for (const int last : { fw::MR_Yes, fw::MR_No }) {
            SCOPED_TRACE(path.toStdString() + (last == fw::MR_Yes ? " then Yes" : " then No"));
            fw::DialogScript::Reset();
            // The server lives as long as the test, so the list is emptied to make the count below
            // that of this run alone.
            server.requests.clear();
            server.answer(path, "200 OK", body);
            // The digest is the right one for the body, so the file name is the one thing left to
            // refuse.
            server.answer("/update/myapp.upd", "200 OK",
                          "NAME = Orvane\nVERSION = 2.0\nURL = " + server.url(path).toUtf8()
                              + "\nCHECKMD5 = yes\nMD5SUM = " + fw::MD5Hex(body).toLatin1() + "\n");
            PushMsgBoxResult(fw::MR_OK);
            // Queued for a launch question that must not come; the Reset at the top of the next
            // round keeps it from answering that round's offer.
            PushMsgBoxResult(last);
            FakeUpdateWindow win;
            ASSERT_TRUE(run(win, "/update/myapp.upd"));
            // QDir leaves out dot files unless Hidden is asked for, so a plain listing would miss
            // the very .profile this test looks for.
            EXPECT_EQ(QDir(desktop.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                      QStringList());
            // The description had been fetched before the name was judged, so it is what remains
            // here, and no part of the download may be beside it.
            EXPECT_EQ(QDir(temp.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                      QStringList{ "myapp.upd" });
            EXPECT_EQ(server.requests.size(), 1);   // the description only
            EXPECT_EQ(win.status, "Server Error. Please Try Again Later.");
            EXPECT_EQ(win.LastLogRow(), "     The download's file name is refused: a hidden file, a folder or control characters.");
            EXPECT_EQ(win.startTry, "Retry");
            EXPECT_EQ(win.stopDone, "Close");
            EXPECT_EQ(MsgBoxTexts().size(), 1);     // the offer; no launch question
        }
    }
    EXPECT_EQ(quits, 0);
    EXPECT_TRUE(shown.isEmpty());
}

TEST_F(VersionCheckTest, ADownloadAddressThatIsNotHttpsIsRefusedAndSaysSo)
{
    server.answer("/update/myapp.upd", "200 OK", "NAME = Orvane\nVERSION = 2.0\nURL = http://example.org/x.dmg\n");
    // Accepts the offer, so that the check goes on to the download address instead of ending as
    // declined.
    PushMsgBoxResult(fw::MR_OK);
    FakeUpdateWindow win;
    ASSERT_TRUE(run(win, "/update/myapp.upd"));
    EXPECT_EQ(win.LastLogRow(), "     The download's address is refused: it must be an https address.");
    EXPECT_EQ(win.startTry, "Retry");
    EXPECT_EQ(server.requests.size(), 1);   // the description only
}

TEST(MoveWithoutOverwriting, NeverReplacesAFileOrFollowsALinkThatLeadsNowhere)
{
    QTemporaryDir temp, desktop;
    const QString download = QDir(temp.path()).filePath("Orvane-2.0.dmg");
    // A failed ASSERT leaves only this lambda, not the test, and it compiles here because the
    // lambda returns nothing.
    const auto write = [](const QString& path, const QByteArray& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    write(download, "new");
    const QString aim = QDir(temp.path()).filePath("aimed-at");
    // The link's target doesn't exist, and QFileInfo::exists follows links, so a test for
    // existence alone would call this name free. Writing to it would then create the file
    // aimed-at.
    ASSERT_TRUE(QFile::link(aim, QDir(desktop.path()).filePath("Orvane-2.0.dmg")));
    write(QDir(desktop.path()).filePath("Orvane-2.0 (2).dmg"), "mine");
    const QString moved = MoveWithoutOverwriting(download, desktop.path());
    // The link takes the plain name and the user's file takes (2), so the first free name is (3).
    EXPECT_EQ(moved, QDir(desktop.path()).filePath("Orvane-2.0 (3).dmg"));
    EXPECT_FALSE(QFileInfo::exists(aim));
    // The link itself must also survive; replacing it would lose an entry the user had.
    EXPECT_TRUE(QFileInfo(QDir(desktop.path()).filePath("Orvane-2.0.dmg")).isSymLink());
    QFile mine(QDir(desktop.path()).filePath("Orvane-2.0 (2).dmg"));
    ASSERT_TRUE(mine.open(QIODevice::ReadOnly));
    EXPECT_EQ(mine.readAll(), QByteArray("mine"));
    // It is a move, not a copy, so the temporary file is gone.
    EXPECT_FALSE(QFileInfo::exists(download));
}

// The app's version here counts as 1.5. An equal version is not newer, and 1.10 reads as 1.1,
// which is below 1.5. A description with comments only is valid but gives no name and version 0,
// so the message ends in a blank.
TEST_F(VersionCheckTest, NoNewerVersionAndBrokenDescriptions)
{
    struct Case { const char* name; QByteArray body; QString message; QString status; bool closesWindow; };
    const Case cases[] = {
        { "the same version", description({}, "1.5"), "You Have The Latest Version of Orvane",
          "Done. Already the latest version.", false },
        { "1.10 is older than 1.5", description({}, "1.10"), "You Have The Latest Version of Orvane",
          "Done. Already the latest version.", false },
        { "comments only", "// nothing here\n", "You Have The Latest Version of ", "Done. Already the latest version.", false },
        { "an unknown key", description("COLOUR = red\n"), "Error Parsing Update File!", "Complete", true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fw::DialogScript::Reset();
        server.answer("/update/myapp.upd", "200 OK", c.body);
        FakeUpdateWindow win;
        ASSERT_TRUE(run(win, "/update/myapp.upd"));
        EXPECT_EQ(MsgBoxTexts(), QStringList{ c.message });
        EXPECT_EQ(win.status, c.status);
        EXPECT_EQ(win.closed, c.closesWindow);
        // A description that can't be parsed closes the window, so the buttons matter just for the
        // cases that leave it open for another try.
        if (!c.closesWindow) {
            EXPECT_EQ(win.startTry, "Retry");
            EXPECT_TRUE(win.startTryEnabled);
            EXPECT_EQ(win.stopDone, "Done");
        }
    }
    // The user declines an offered version.
    fw::DialogScript::Reset();
    server.answer("/update/myapp.upd", "200 OK", description());
    PushMsgBoxResult(fw::MR_Cancel);
    FakeUpdateWindow win;
    ASSERT_TRUE(run(win, "/update/myapp.upd"));
    EXPECT_EQ(win.status, "Upgrade Canceled.");
    EXPECT_EQ(win.LastLogRow(), "User declined to upgrade. Done.");
    EXPECT_EQ(win.progress, 100);
    // The four cases above and this one made one request each; a download after the refusal would
    // be the sixth.
    EXPECT_EQ(server.requests.size(), 5);   // nothing was downloaded
}

// The texts contain markup on purpose. They must arrive at the box with their tags as written, the
// message as its text and the title as its detail.
TEST_F(VersionCheckTest, ServerTextsReachTheConfirmationUnchanged)
{
    server.answer("/update/myapp.upd", "200 OK",
                  description("REQUIRE CONFIRM = yes\nCONFIRM TITLE = <b>Big</b> news\nCONFIRM MESSAGE = Get <i>it</i>\n"));
    FakeUpdateWindow win;   // no answer queued: the box answers Cancel
    ASSERT_TRUE(run(win, "/update/myapp.upd"));
    const auto& records = fw::DialogScript::Records();
    // Guards the index below, and shows that after Cancel no further box is opened.
    ASSERT_EQ(records.size(), 1);
    EXPECT_EQ(records[0].text, "Get <i>it</i>");
    EXPECT_EQ(records[0].detail, "<b>Big</b> news");
}

TEST_F(VersionCheckTest, RepliesThatEndTheCheck)
{
    server.answer("/forbidden", "403 Forbidden", "no");
    // The body says OK, but the status line decides, so this reply still ends the check.
    server.answer("/boom", "500 Internal Server Error", "OK");
    // A redirect without a status argument is sent as 302. These three have a target that is
    // another scheme, unencrypted or empty, and are reported as an unexpected 302 instead of being
    // followed.
    server.redirect("/to-file", "file:///etc/passwd");
    server.redirect("/to-http", "http://example.org/update/myapp.upd");
    server.redirect("/nowhere", "");
    // No route is set up for /missing, so the server's own 404 is what the check gets.
    const std::pair<const char*, const char*> cases[] = {
        { "/forbidden", "     Server reports 403: Forbidden! Unable To Download" },
        { "/missing", "     Server reports 404: File Not Found! Unable To Download!" },
        { "/boom", "     Unexpected HTTP Response: 500. Cannot Continue." },
        { "/to-file", "     Unexpected HTTP Response: 302. Cannot Continue." },
        { "/to-http", "     Unexpected HTTP Response: 302. Cannot Continue." },
        { "/nowhere", "     Unexpected HTTP Response: 302. Cannot Continue." },
    };
    for (const auto& [path, row] : cases) {
        SCOPED_TRACE(path);
        FakeUpdateWindow win;
        ASSERT_TRUE(run(win, path));
        EXPECT_EQ(win.LastLogRow(), row);
        EXPECT_EQ(win.status, "Server Error. Please Try Again Later.");
        EXPECT_EQ(win.startTry, "Retry");
        EXPECT_TRUE(win.startTryEnabled);
        // After an error the button reads Close, while a check that ran to its end leaves it at
        // Done.
        EXPECT_EQ(win.stopDone, "Close");
    }
}

TEST_F(VersionCheckTest, FiveRedirectsAreFollowedAndASixthFails)
{
    // Absolute and relative Locations, 301 and 302.
    server.redirect("/r1", server.url("/r2").toUtf8(), "301 Moved Permanently");
    server.redirect("/r2", "/r3");
    // Without a leading slash the target is resolved against the address of the request, so r4
    // seen from /r3 becomes /r4.
    server.redirect("/r3", "r4");
    server.redirect("/r4", server.url("/r5").toUtf8());
    server.redirect("/r5", "/update/myapp.upd", "301 Moved Permanently");
    server.answer("/update/myapp.upd", "200 OK", description({}, "1.0"));
    FakeUpdateWindow win;
    ASSERT_TRUE(run(win, "/r1"));
    // The 302 replies are those of r2, r3 and r4, and the 301 replies those of r1 and r5, which
    // makes the five that may be followed.
    EXPECT_EQ(win.log.count("     Server reports 302: Found Elsewhere. Following Redirect"), 3);
    EXPECT_EQ(win.log.count("     Server reports 301: Moved Permanently. Following Redirect"), 2);
    EXPECT_EQ(win.status, "Done. Already the latest version.");

    // One more step in front uses up the limit earlier: r0 to r4 are followed, and the 301 of r5
    // is the sixth. Its row therefore lacks the words about following, and the description is
    // never reached.
    server.redirect("/r0", server.url("/r1").toUtf8());
    FakeUpdateWindow six;
    ASSERT_TRUE(run(six, "/r0"));
    EXPECT_EQ(six.log.mid(six.log.size() - 2),
              (QStringList{ "     Server reports 301: Moved Permanently.", "          Already followed five redirects. Fail." }));
    EXPECT_EQ(six.status, "Server Error. Please Try Again Later.");
}

TEST_F(VersionCheckTest, ARedirectWhileDownloadingGoesOnIntoTheDownload)
{
    // The file keeps the name from the address in the description, not the name real from the
    // redirect's target, and the digest is taken over the body finally received.
    server.redirect("/files/Orvane-2.0.dmg", "/files/real");
    server.answer("/files/real", "200 OK", kPayload);
    server.answer("/update/myapp.upd", "200 OK", description("CHECKMD5=YES\nMD5SUM=" + fw::MD5Hex(kPayload).toLatin1()));
    PushMsgBoxResult(fw::MR_OK);
    PushMsgBoxResult(fw::MR_No);
    FakeUpdateWindow win;
    ASSERT_TRUE(run(win, "/update/myapp.upd"));
    QFile f(desktopFile("Orvane-2.0.dmg"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), kPayload);
    EXPECT_TRUE(win.log.contains("     File Verified!"));
}

TEST_F(VersionCheckTest, TransferFailuresAreReportedAsErrors)
{
    // One byte over the limit is the smallest body that has to be refused.
    server.answer("/big", "200 OK", QByteArray(kDescriptionLimit + 1, 'x'));
    // A small compressed body that expands to a gigabyte: the cap counts what the reply
    // delivers, and says so at once rather than at the deadline.
    server.answer("/gzip", "200 OK", GigabyteOfZeros(), "Content-Encoding: gzip\r\n");
    server.stall("/stall", 1000, 10);
    // A byte a second keeps the idle timer alive; the request's deadline still ends it, as a
    // stall does. The limits that a case does not test are put out of reach (an hour), so that
    // only the one under test can end the check within the wait.
    QTimer trickle;
    // The socket may be gone when the check ends while the timer keeps firing, so the pointer has
    // to turn null by itself.
    QPointer<QTcpSocket> slow;
    server.routes["/trickle"] = [&](QTcpSocket* s, const QByteArray&) {
        // At a byte a second the promised 1000 bytes would take over a quarter of an hour, far
        // longer than the three-second deadline, so the reply can't finish first.
        s->write("HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\nx");
        slow = s;
    };
    QObject::connect(&trickle, &QTimer::timeout, [&] {
        if (slow)
            slow->write("x");
    });
    trickle.start(1000);
    struct Case { const char* path; int stall; int deadline; int code; };
    const int never = 3600;
    // The two bodies that are too large end with 108. The stalled one and the trickling one end
    // with 102, the first by its idle limit of one second, the second by its deadline of three.
    for (const Case& c : { Case{ "/big", never, never, 108 }, Case{ "/gzip", never, never, 108 },
                           Case{ "/stall", 1, never, 102 }, Case{ "/trickle", never, 3, 102 } }) {
        SCOPED_TRACE(c.path);
        // run reads this member when it sets up the check, so it has to be set before the call.
        deadlineSeconds = c.deadline;
        FakeUpdateWindow win;
        ASSERT_TRUE(run(win, c.path, c.stall));
        EXPECT_EQ(win.log.mid(win.log.size() - 2),
                  (QStringList{ QStringLiteral("Error %1 ocurred during transfer").arg(c.code), ErrorDetailRow(c.code) }));
        EXPECT_EQ(win.status, "An Error Ocurred While Updating.");
        EXPECT_EQ(win.progress, 100);
        EXPECT_EQ(win.stopDone, "Close");
        EXPECT_EQ(win.startTry, "Retry");
        EXPECT_TRUE(win.startTryEnabled);
        // A transfer that was broken off leaves no partial description behind.
        EXPECT_FALSE(QFile::exists(QDir(temp.path()).filePath("myapp.upd")));
    }
}

// The download has a cap and a deadline of its own, from the settings: a download over the
// cap ends at once with the size error (also one that only expands past it), one that takes
// longer than its time ends as a lost connection, and nothing reaches the Desktop.
TEST_F(VersionCheckTest, TheDownloadsOwnCapAndDeadline)
{
    QTemporaryDir prefs;
    // The settings go to a temporary folder first, so that the numbers set below don't end up in
    // the user's own.
    EasyPrefs::SetPrefFolder(prefs.path());
    EasyPrefs::Reset();
    // The destructor also runs when a failed ASSERT leaves the test early. It is declared after
    // prefs and so destroyed before it, which means that the folder still exists when the settings
    // are reset.
    struct PrefsBack {
        ~PrefsBack()
        {
            EasyPrefs::Reset();
            EasyPrefs::SetPrefFolder(QString());
        }
    } back;
    // Above the 10 MiB from which Qt's own check of an expanding body would step in (and stall).
    EasyPrefs::SetPrefNumber(QString::fromLatin1(kDownloadLimitKey), 16);   // MiB
    EasyPrefs::SetPrefNumber(QString::fromLatin1(kDownloadMinutesKey), 7);
    {
        FakeUpdateWindow win;
        // This check is never started, so it doesn't delete itself and may live on the stack. It
        // goes before the window it points to, being declared after it.
        versioncheck probe(&win);
        EXPECT_EQ(probe.DownloadDeadline(), 7 * 60);   // the setting, unless a test shortens it
    }
    // The limit is 16 MiB, and this body is one byte longer.
    server.answer("/files/big.dmg", "200 OK", QByteArray(16 * 1024 * 1024 + 1, 'x'));
    server.answer("/files/gzip.dmg", "200 OK", GigabyteOfZeros(), "Content-Encoding: gzip\r\n");
    QTimer trickle;
    QPointer<QTcpSocket> slow;
    server.routes["/files/slow.dmg"] = [&](QTcpSocket* s, const QByteArray&) {
        // One byte each half second would need more than eight minutes for the rest, so the
        // two-second deadline is what ends this download.
        s->write("HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\nx");
        slow = s;
    };
    QObject::connect(&trickle, &QTimer::timeout, [&] {
        if (slow)
            slow->write("x");
    });
    trickle.start(500);
    struct Case { const char* file; int deadline; int code; };
    // The limits a case does not test are out of reach of the wait (the download's stall
    // limit is kept alive by the trickle), so that only the one under test can end it.
    for (const Case& c : { Case{ "/files/big.dmg", 3600, 108 }, Case{ "/files/gzip.dmg", 3600, 108 },
                           Case{ "/files/slow.dmg", 2, 102 } }) {
        SCOPED_TRACE(c.file);
        fw::DialogScript::Reset();
        server.answer("/update/myapp.upd", "200 OK",
                      "NAME = Orvane\nVERSION = 2.0\nURL = " + server.url(c.file).toUtf8() + "\n");
        PushMsgBoxResult(fw::MR_OK);
        FakeUpdateWindow win;
        // Built by hand instead of through run, because the download's deadline has to be replaced
        // before the check starts. The description is fetched under the usual limits.
        auto* check = new versioncheck(&win);
        check->updateaddress = server.url("/update/myapp.upd");
        check->DownloadDeadline = [&c] { return c.deadline; };
        QPointer<versioncheck> alive(check);
        check->checkVer(false);
        ASSERT_TRUE(waitUntil([&] { return alive.isNull(); }, 60000));
        // Shows that the description was fetched and accepted, so the error rows that follow
        // belong to the download.
        EXPECT_TRUE(win.log.contains("Download commenced."));
        EXPECT_EQ(win.log.mid(win.log.size() - 2),
                  (QStringList{ QStringLiteral("Error %1 ocurred during transfer").arg(c.code), ErrorDetailRow(c.code) }));
        EXPECT_EQ(win.status, "An Error Ocurred While Updating.");
        EXPECT_EQ(win.startTry, "Retry");
        EXPECT_TRUE(QDir(desktop.path()).isEmpty());
        // The part after the last slash, such as big.dmg, is the name the download has in the
        // temporary folder.
        EXPECT_FALSE(QFileInfo::exists(QDir(temp.path()).filePath(QString::fromLatin1(c.file).section('/', -1))));
    }
}

// Transfer errors and HTTP statuses share one table of codes. A code that is not in it, low or
// high, still gives a row that shows the number.
TEST(VersionCheckRows, ErrorDetailRows)
{
    const std::pair<int, const char*> cases[] = {
        { 100, "     Error Returned Was: 100, driver error" },
        { 102, "     Error Returned Was: 102, Connection Lost" },
        { 103, "     Error Returned Was: 103, Unresolved Host" },
        { 108, "     Error Returned Was: 108, Out Of Memory" },
        { 414, "     Error Returned Was: 414, Request-URI Too Long" },
        { 509, "     Error Returned Was: 509, Bandwidth Limit Exceeded" },
        { 1, "     Error Type Unknown or Undefined. Error Code:1" },
        { 999, "     Error Type Unknown or Undefined. Error Code:999" },
    };
    for (const auto& [code, row] : cases)
        EXPECT_EQ(ErrorDetailRow(code), QString::fromLatin1(row)) << code;
}

TEST_F(VersionCheckTest, CancelDuringAStallEndsTheTransferAtOnce)
{
    server.stall("/stall", 1000, 10);
    FakeUpdateWindow win;
    ASSERT_TRUE(run(win, "/stall", 30, [&] {
        // Cancel has to meet a transfer that is open, so the test waits for the row that announces
        // it. Pressed earlier, it would test a different moment.
        ASSERT_TRUE(waitUntil([&] { return win.log.contains("Beginning Transfer"); }));
        win.PressCancel();
    }));
    // There is one box and no error text: a cancel must not be reported as a lost connection as
    // well.
    EXPECT_EQ(MsgBoxTexts(), QStringList{ "Transfer Aborted" });
    EXPECT_EQ(win.LastLogRow(), "Update Aborted By User!");
    EXPECT_FALSE(QFile::exists(QDir(temp.path()).filePath("myapp.upd")));
}

TEST_F(VersionCheckTest, EachCheckWritesOnlyToItsOwnWindowAndEndsWithIt)
{
    server.stall("/stall", 1000, 10);
    server.answer("/update/myapp.upd", "200 OK", description({}, "1.0"));
    // Held by a unique_ptr so that the window can be destroyed while its check is still running.
    auto gone = std::make_unique<FakeUpdateWindow>();
    FakeUpdateWindow other;
    auto* first = new versioncheck(gone.get());
    first->updateaddress = server.url("/stall");
    QPointer<versioncheck> firstAlive(first);
    first->checkVer(false);
    // The first check has to be in the middle of its transfer before the second starts, or the two
    // would not overlap.
    ASSERT_TRUE(waitUntil([&] { return gone->log.contains("Beginning Transfer"); }));
    ASSERT_TRUE(run(other, "/update/myapp.upd"));
    EXPECT_EQ(other.status, "Done. Already the latest version.");
    // This row belongs to the second check, so finding it here would mean that the checks share a
    // window.
    EXPECT_FALSE(gone->log.contains("All operations completed. No new versions were available."));
    // The end of one check must not end the other, which is still waiting on its stalled reply.
    EXPECT_FALSE(firstAlive.isNull());
    gone.reset();   // the user closes the first window mid-check
    // Closed outside any event handler: the deferred delete is run by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The check has to go with its window; if it stayed, its next row would be written to a
    // destroyed object.
    EXPECT_TRUE(firstAlive.isNull());
}
