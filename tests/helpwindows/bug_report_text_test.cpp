/*
 * Checks the text side of a bug report without opening a window: the details block built from
 * system facts, the report put together from form fields, the verdict on a server's reply, and the
 * English texts with their translation. Most cases compare whole lists of lines, so the order and
 * the empty lines count as much as the words. kBugReportDetails is the baseline over unchanged
 * FakeSystemFacts; the details cases alter a fact or an input and then compare the full list, its
 * tail from the network heading on, or the lines around the change.
 */
#include "net/BugReportText.h"
#include "helpwindows/BugReporter.h"

#include "support/FakeSystemFacts.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTranslator>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace net;

namespace {

// The details of a bug report over the fixed facts, as they read line by line.
const QStringList kBugReportDetails = {
    "",
    "",
    "Current date: 2026-12-17 05:30:00",
    "",
    "Executable Name: OrvaneEditor",
    "Executable Path: /opt/orvane/OrvaneEditor",
    "Executable Size: 1234567",
    "Executable Modification Date: 2014-03-07 09:05:00",
    "Executable Creation Date: n/a",
    "",
    "Version: 1.5.0.0",
    "Long Version: Orvane Basic Editor 1.5",
    "Short Version: 1.5",
    "Package Info: OrvaneEditor",
    "",
    "User name: Ada Tester",
    "Computer name: testbox",
    "OS Name: Test Linux 1",
    "OS Version: 1.0 (Linux 6.1.0)",
    "ProcessorCount: 4",
    "CommandLine: /opt/orvane/OrvaneEditor --test",
    "PhysicalRAM: 8192 MB",
    "Runtime.MemoryUsed: 50 MB",
    "Runtime.ObjectCount: 0",
    "",
    "Application Resident Size: 100 MB",
    "Application Virtual Size: 1024 MB",
    "Application Integral Max Resident Size: 200 MB",
    "Application Page Ins: 12",
    "Computer Free Memory: 4 MB",
    "Computer Inactive Memory: 8 MB",
    "Computer Active Memory: 12 MB",
    "Computer Wired Memory: 2 MB",
    "Computer Total Free Memory: 12 MB",
    "Computer Total Used Memory: 13 MB",
    "",
    "Network Intefaces:",
    "127.0.0.1/255.0.0.0, 00:00:00:00:00:00",
    "192.168.1.20/255.255.255.0, 52:54:00:12:34:56",
    "",
    "Just a test for the application state",
    "",
};

// Fills in the application state and leaves the other fields at their defaults. With no ReasonText
// the report starts with an empty line, and with no error, crash log or custom data those sections
// are absent, which is the shape of the baseline.
DetailsInput BugReportInput()
{
    DetailsInput in;
    in.ApplicationState = QueryApplicationState();
    return in;
}

// The lines from "Network Intefaces:" on.
QStringList Tail(const QStringList& lines)
{
    // When the heading is missing, indexOf gives -1 and mid then returns the whole list, so a
    // comparison fails with the complete report printed instead of an empty list.
    return lines.mid(int(lines.indexOf(QStringLiteral("Network Intefaces:"))));
}

} // namespace

TEST(BugReportDetails, ABugReportOverFixedFacts)
{
    testsupport::FakeSystemFacts facts;
    EXPECT_EQ(DetailsLines(facts, AppVersionFacts{}, BugReportInput()), kBugReportDetails);
}

TEST(BugReportDetails, AFeatureRequestStartsWithItsHeadline)
{
    testsupport::FakeSystemFacts facts;
    DetailsInput in = BugReportInput();
    in.ReasonText = QStringLiteral("Feature Request");
    QStringList expected = kBugReportDetails;
    // The headline takes the place of the first empty line and is not put in front of it, so the
    // number of lines stays the same and everything below keeps its index.
    expected[0] = QStringLiteral("Feature Request");
    EXPECT_EQ(DetailsLines(facts, AppVersionFacts{}, in), expected);
}

TEST(BugReportDetails, AnErrorWithAndWithoutItsStack)
{
    testsupport::FakeSystemFacts facts;
    facts.interfaces.clear();
    ReportedError e{QStringLiteral("NilObjectException"), QStringLiteral("row 9"), 7,
                    {QStringLiteral("frame 1"), QStringLiteral("frame 2")}};
    DetailsInput in = BugReportInput();
    // The headline and the exception section have separate sources: ReasonText gives the first
    // line, while Error gives the lines from "Exception Type:" on. A caller reporting an error has
    // to set both.
    in.ReasonText = e.TypeName;
    // The input holds only a pointer, so the error must outlive each call that uses this input.
    in.Error = &e;
    const QStringList withStack = DetailsLines(facts, AppVersionFacts{}, in);
    ASSERT_FALSE(withStack.isEmpty());
    EXPECT_EQ(withStack.first(), "NilObjectException");
    // No interfaces: the heading is followed directly by the empty line.
    EXPECT_EQ(Tail(withStack),
              (QStringList{"Network Intefaces:", "", "Exception Type: NilObjectException", "Message: row 9",
                           "Error Number: 7", "", "Corvel Backtrace:", "frame 1", "frame 2", "",
                           "Just a test for the application state", ""}));
    // The input still points at this error, so the second call sees the emptied stack without
    // being set up again. The backtrace heading stays even with no frames and is followed directly
    // by the empty line.
    e.Stack.clear();
    EXPECT_EQ(Tail(DetailsLines(facts, AppVersionFacts{}, in)),
              (QStringList{"Network Intefaces:", "", "Exception Type: NilObjectException", "Message: row 9",
                           "Error Number: 7", "", "Corvel Backtrace:", "",
                           "Just a test for the application state", ""}));
}

TEST(BugReportDetails, HeavyMemoryWarningOnlyAboveTwoGibibytes)
{
    testsupport::FakeSystemFacts facts;
    const QString warning = QStringLiteral("This may be a crash due to heavy memory usage!");
    // This is 2 * 1024 * 1024 * 1024 bytes, the limit itself, which must not warn yet. One byte
    // more, further down, must. Both values are whole numbers that a double holds exactly, so the
    // comparison has no rounding in it.
    facts.peakResident = 2147483648.0;
    QStringList lines = DetailsLines(facts, AppVersionFacts{}, BugReportInput());
    EXPECT_FALSE(lines.contains(warning));
    // The same length as the baseline shows that no stray empty line is left where the warning
    // would have gone.
    EXPECT_EQ(lines.size(), kBugReportDetails.size());

    facts.peakResident = 2147483649.0;
    lines = DetailsLines(facts, AppVersionFacts{}, BugReportInput());
    const int at = int(lines.indexOf(warning));
    // A missing line gives -1, and the indexes around it would then fall outside the list, so the
    // test has to stop here in that case.
    ASSERT_GT(at, 0);
    // The warning sits between the memory lines and the network heading with an empty line on
    // either side. The baseline has one empty line there, so the warning adds two lines in all.
    EXPECT_EQ(lines[at - 2], "Computer Total Used Memory: 13 MB");
    EXPECT_EQ(lines[at - 1], "");
    EXPECT_EQ(lines[at + 1], "");
    EXPECT_EQ(lines[at + 2], "Network Intefaces:");
}

TEST(BugReportDetails, OptionalSectionsAppearOnlyWithContent)
{
    testsupport::FakeSystemFacts facts;
    facts.executable.reset();
    facts.interfaces = {{"10.0.0.2", "255.0.0.0", "aa:bb:cc:dd:ee:ff"}};
    QTemporaryDir dir;
    const QString crash = dir.filePath(QStringLiteral("OrvaneEditor_2026-12-17.crash"));
    {
        // The inner block ends the life of the QFile, which flushes and closes it, so the log is
        // complete on disk before the details are built from it.
        QFile f(crash);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // One line ends in CR LF and the other in LF. Both ends must disappear, and the final one
        // must not produce an extra empty line before the custom data.
        f.write("Thread 0 crashed\r\nframe a\n");
    }
    // A fresh input instead of BugReportInput(), so there is no application state and the expected
    // list ends after the backtrace without that line.
    DetailsInput in;
    in.CrashLogPath = crash;
    in.CustomData = QStringLiteral("custom");
    in.BackTraceLines = {QStringLiteral("0 main"), QStringLiteral("1 start")};
    const QStringList lines = DetailsLines(facts, AppVersionFacts{}, in);
    // Without an executable file its lines and their empty line are left out.
    EXPECT_EQ(lines.mid(0, 5), (QStringList{"", "", "Current date: 2026-12-17 05:30:00", "", "Version: 1.5.0.0"}));
    // The order is fixed: crash log, custom data, then the system backtrace. The crash heading
    // shows the bare file name without its folder.
    EXPECT_EQ(Tail(lines),
              (QStringList{"Network Intefaces:", "10.0.0.2/255.0.0.0, aa:bb:cc:dd:ee:ff", "",
                           "Crashreport: OrvaneEditor_2026-12-17.crash", "Thread 0 crashed", "frame a", "custom", "",
                           "System Backtrace:", "0 main", "1 start", ""}));
    EXPECT_FALSE(QFile::exists(crash));   // a crash log that was read is deleted
}

// A crash log that is a FIFO is not read (it would block the report for ever) and stays where it
// is; of one over the cap only the first kMaxCrashLogBytes are read, and it is deleted as any
// log that was read, so the next start does not report it again.
TEST(BugReportDetails, ACrashLogIsReadOnlyAsARegularFileAndOnlyUpToTheCap)
{
    testsupport::FakeSystemFacts facts;
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("pipe.crash"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString big = dir.filePath(QStringLiteral("big.crash"));
    {
        QFile f(big);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("Signal 11 (SIGSEGV) on Linux\n");
        // The filler alone is as long as the cap, so with the first line before it the limit falls
        // inside the run of x, and the closing line after it is never reached.
        f.write(QByteArray(kMaxCrashLogBytes, 'x'));
        f.write("\nthe end of a huge log\n");
    }
    DetailsInput in;
    // Returns the report from the crash heading on, or an empty list if there is no such heading.
    // The input is captured by reference, so each call uses the path that was set last.
    auto fromCrashReport = [&] {
        const QStringList all = DetailsLines(facts, AppVersionFacts{}, in);
        for (int i = 0; i < all.size(); ++i)
            if (all[i].startsWith(QStringLiteral("Crashreport: ")))
                return all.mid(i);
        return QStringList();
    };
    in.CrashLogPath = fifo;
    // The heading still names the log although nothing was read from it, so the reader of the
    // report learns that it exists. With no application state set, nothing follows it.
    EXPECT_EQ(fromCrashReport(), QStringList{"Crashreport: pipe.crash"});
    EXPECT_TRUE(QFileInfo::exists(fifo));
    in.CrashLogPath = big;
    const QStringList lines = fromCrashReport();
    // Three lines: the heading, the first line of the log and the cut run of x. The size is
    // asserted first because the checks below index into the list.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], QStringLiteral("Crashreport: big.crash"));
    EXPECT_EQ(lines[1], QStringLiteral("Signal 11 (SIGSEGV) on Linux"));
    // The cap covers line ends too. The first line has 28 characters and its line feed is one
    // more, so 29 bytes are used up and the run of x is cut to kMaxCrashLogBytes - 29.
    EXPECT_EQ(lines[2].size(), kMaxCrashLogBytes - lines[1].size() - 1);
    EXPECT_FALSE(QFileInfo::exists(big));
}

TEST(BugReportLines, TheReportFromTheFieldsWhateverTheLineEnds)
{
    // Company, Email, Computer and Product are left unset on purpose: their labels must still
    // appear, with nothing after the colon, so that the report always has the same header lines.
    ReportFields f;
    f.Reason = QStringLiteral("Please enter your bug report in this form:");
    f.Name = QStringLiteral("Ada");
    f.Classification = QStringLiteral("Crash");
    f.Steps = QStringLiteral("n/a");
    f.Comment = QStringLiteral("Orvane Basic Editor 1.5");
    f.Details = QStringLiteral("d1\nd2");
    // The same text with CR, LF and CR LF line ends. All three must give "one", "two", an empty
    // line and "four"; if CR LF were split at both characters, each break would add an empty line.
    for (const char* description : {"one\rtwo\r\rfour", "one\ntwo\n\nfour", "one\r\ntwo\r\n\r\nfour"}) {
        f.Description = QString::fromLatin1(description);
        EXPECT_EQ(ReportLines(f),
                  (QStringList{"Reason: Please enter your bug report in this form:", "Name: Ada", "Company: ",
                               "Email: ", "Computer: ", "Product: ", "Classification: Crash", "", "Description:",
                               "one", "two", "", "four", "", "Steps:", "n/a", "", "Comment:",
                               "Orvane Basic Editor 1.5", "", "Details:", "d1", "d2", ""}))
            << description;
    }
}

TEST(BugReportReply, OnlyASuccessWithOKCounts)
{
    // A reply counts when its status is from 200 to 299 and its body starts with "OK" in upper or
    // lower case. The table stands on both sides of each limit: 199 and 300 fail while 200 and 299
    // pass, "O" is too short, "Okay, thanks" passes because only the start matters, and " OK"
    // fails because leading blanks are not skipped.
    const struct {
        int status;
        const char* body;
        bool accepted;
    } cases[] = {
        {200, "OK", true},   {200, "ok", true},    {200, "Okay, thanks", true}, {204, "oK", true},
        {299, "OK", true},   {200, " OK", false},  {200, "", false},            {200, "O", false},
        {200, "NO", false},  {500, "OK", false},   {302, "OK", false},          {199, "OK", false},
        {300, "OK", false},  {404, "ok", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReplyAccepted(c.status, QByteArray(c.body)), c.accepted) << c.status << " " << c.body;
}

TEST(BugReporterTexts, EveryTextIsItsEnglishTextUnlessTranslated)
{
    using Text = QString (*)(const QString&);
    // Function pointers let one loop call all the texts. The name is there only for the failure
    // message, since a pointer would not tell which text was wrong.
    const struct {
        Text text;
        const char* name;
        const char* english;
    } texts[] = {
        {&BugReporter::kBugReporterTitle, "kBugReporterTitle", "BugReporter"},
        {&BugReporter::kNameLabel, "kNameLabel", "Your name:"},
        {&BugReporter::kEmailLabel, "kEmailLabel", "Your email address:"},
        {&BugReporter::kClassificationApplicationFreezed, "kClassificationApplicationFreezed", "Application freezed"},
        {&BugReporter::kClassificationBug, "kClassificationBug", "Bug"},
        {&BugReporter::kClassificationCrash, "kClassificationCrash", "Crash"},
        {&BugReporter::kClassificationDataLoss, "kClassificationDataLoss", "Data loss"},
        {&BugReporter::kClassificationFeatureOrder, "kClassificationFeatureOrder", "Feature Order"},
        {&BugReporter::kClassificationFeatureRequest, "kClassificationFeatureRequest", "Feature Request"},
        {&BugReporter::kClassificationImportantBug, "kClassificationImportantBug", "Important bug"},
        {&BugReporter::kClassificationNotSet, "kClassificationNotSet", "Not set"},
        {&BugReporter::kClassificationPerformance, "kClassificationPerformance", "Performance"},
        {&BugReporter::kClassificationSecurityProblem, "kClassificationSecurityProblem", "Security problem"},
        {&BugReporter::kClassificationUsability, "kClassificationUsability", "Usability"},
        {&BugReporter::kClassificationUserInterface, "kClassificationUserInterface", "User interface"},
        {&BugReporter::kClassificationWish, "kClassificationWish", "Wish"},
        {&BugReporter::kCompanyLabel, "kCompanyLabel", "Your Company:"},
        {&BugReporter::kSubject, "kSubject", "Short description:"},
        {&BugReporter::kProblemDescription, "kProblemDescription", "Problem Description:"},
        {&BugReporter::kFeatureRequest, "kFeatureRequest", "Your feature request:"},
        {&BugReporter::kProduct, "kProduct", "Product:"},
        {&BugReporter::kReproduce, "kReproduce", "Steps to reproduce:"},
        {&BugReporter::kCancel, "kCancel", "Cancel"},
        {&BugReporter::kSend, "kSend", "Send"},
        {&BugReporter::kSave, "kSave", "Save..."},
        {&BugReporter::kShowdetails, "kShowdetails", "Show details"},
        {&BugReporter::kTabPanelApplicationDetails, "kTabPanelApplicationDetails", "Application details"},
        {&BugReporter::kTabPanelDescription, "kTabPanelDescription", "Description"},
        {&BugReporter::kTabPanelYourDetails, "kTabPanelYourDetails", "Your details"},
        {&BugReporter::kquitLabel, "kquitLabel", "Quit"},
        {&BugReporter::kContinueLabel, "kContinueLabel", "Continue"},
        {&BugReporter::kContinueQuestion, "kContinueQuestion",
         "The application had an error. Do you want to quit or do you want to continue?"},
        {&BugReporter::kContinueExplanation, "kContinueExplanation",
         "If you continue the application may not work correctly as the current state may be undefined."},
        {&BugReporter::kFailedToCreateTextFile, "kFailedToCreateTextFile", "Failed to create text file."},
        {&BugReporter::kFileSaved, "kFileSaved", "The file was saved. Please email it to %. Thank you."},
        {&BugReporter::kDescription, "kDescription", "Description:"},
        {&BugReporter::kClassification, "kClassification", "Classification:"},
        {&BugReporter::kInternetTrouble, "kInternetTrouble",
         "There is a problem with the internet connection. You can now save the report and send it manually by "
         "email."},
        {&BugReporter::kReasonCrash, "kReasonCrash",
         "This application crashed recently. You can send a bug report to us so we can fix it:"},
        {&BugReporter::kReasonBugReport, "kReasonBugReport", "Please enter your bug report in this form:"},
        {&BugReporter::kReasonException, "kReasonException",
         "This application has produced an error. Please fill this form so we can locate the bug and fix it: "},
        {&BugReporter::kReasonFeature, "kReasonFeature", "Please enter your feature request here:"},
        {&BugReporter::kComputer, "kComputer", "Your Computer:"},
    };
    for (const auto& t : texts) {
        // Called once without a language and once with one for which nothing is installed; both
        // must fall back to the English text.
        EXPECT_EQ(t.text(QString()), QString::fromUtf8(t.english)) << t.name;
        EXPECT_EQ(t.text(QStringLiteral("de")), QString::fromUtf8(t.english)) << t.name;
    }

    // A translation installed under "BugReporter.<name>" takes the place of the English text,
    // at the next read (nothing is cached).
    class German : public QTranslator {
    public:
        // This translator loads no file, so the base class would report it as empty, and
        // installTranslator treats an empty translator as a failed installation.
        bool isEmpty() const override { return false; }
        QString translate(const char* context, const char* key, const char*, int) const override
        {
            // The key repeats the class name in front of the text's name, so both the context and
            // the prefixed key have to match. A translation stored under plain "kSend" would not
            // be found.
            if (QByteArray(context) == "BugReporter" && QByteArray(key) == "BugReporter.kSend")
                return QStringLiteral("Senden");
            // A null string means "no translation here", and Qt then goes on to the source text.
            // That is why kCancel stays English while this translator is installed.
            return {};
        }
    } german;
    QCoreApplication::installTranslator(&german);
    EXPECT_EQ(BugReporter::kSend(), "Senden");
    EXPECT_EQ(BugReporter::kCancel(), "Cancel");
    QCoreApplication::removeTranslator(&german);
    EXPECT_EQ(BugReporter::kSend(), "Send");
}
