/*
 * Turns system facts, version data and the texts of a window into the lines of a bug report, and
 * judges the server's answer to it. DetailsLines builds the technical block, passing a crash log's
 * bytes through CrashLogLines; ReportLines later lays out the form fields, among them a Details
 * text that TextLines splits again. The functions keep no state between calls except the one
 * shared version record. DetailsLines also changes the disk, since it removes a crash log once
 * read, so a repeated call with the same input no longer carries that log's lines.
 */
#include "net/BugReportText.h"

#include "net/SystemFacts.h"
#include "framework_base/RegularFile.h"
#include "framework_base/Text.h"

#include <QFile>

namespace net {

AppVersionFacts& AppVersion()
{
    // Built on the first call and returned by reference, so a change made by one caller is seen by
    // every later one.
    static AppVersionFacts facts;
    return facts;
}

QString QueryApplicationState()
{
    return QStringLiteral("Just a test for the application state");
}

namespace {

QString Number(double v)
{
    // Fifteen significant digits keep large counts readable: 1234567 stays "1234567", where the
    // default of six digits would give "1.23457e+06".
    return QString::number(v, 'g', 15);
}

} // namespace

// Sections are appended in a fixed order, and most end with an empty entry that separates them
// from the next. Optional sections push their own separator, so a section left out leaves no gap.
QStringList DetailsLines(const SystemFacts& facts, const AppVersionFacts& version, const DetailsInput& in)
{
    QStringList d;
    d << in.ReasonText << QString();
    d << QStringLiteral("Current date: ") + DateString(facts.Now()) << QString();

    if (const auto exe = facts.Executable()) {
        d << QStringLiteral("Executable Name: ") + exe->Name;
        d << QStringLiteral("Executable Path: ") + exe->AbsolutePath;
        d << QStringLiteral("Executable Size: ") + QString::number(exe->Length);
        d << QStringLiteral("Executable Modification Date: ") + DateString(exe->ModificationDate);
        d << QStringLiteral("Executable Creation Date: ") + DateString(exe->CreationDate);
        d << QString();
    }

    d << QStringLiteral("Version: %1.%2.%3.%4")
             .arg(version.MajorVersion)
             .arg(version.MinorVersion)
             .arg(version.BugVersion)
             .arg(version.NonReleaseVersion);
    d << QStringLiteral("Long Version: ") + version.LongVersion;
    d << QStringLiteral("Short Version: ") + version.ShortVersion;
    d << QStringLiteral("Package Info: ") + version.PackageInfo;
    d << QString();

    const double memoryUsed = facts.MemoryUsed();
    d << QStringLiteral("User name: ") + facts.UserName();
    d << QStringLiteral("Computer name: ") + facts.ComputerName();
    d << QStringLiteral("OS Name: ") + facts.OSName();
    d << QStringLiteral("OS Version: ") + facts.OSVersionString();
    d << QStringLiteral("ProcessorCount: ") + QString::number(facts.ProcessorCount());
    d << QStringLiteral("CommandLine: ") + facts.CommandLine();
    d << QStringLiteral("PhysicalRAM: ") + FormatMemory(facts.PhysicalRAM());
    d << QStringLiteral("Runtime.MemoryUsed: ") + FormatMemory(memoryUsed);
    d << QStringLiteral("Runtime.ObjectCount: ") + QString::number(facts.ObjectCount());
    d << QString();

    const double peak = facts.IntegralMaxResidentSetSize();
    d << QStringLiteral("Application Resident Size: ") + FormatMemory(facts.ResidentSize());
    d << QStringLiteral("Application Virtual Size: ") + FormatMemory(facts.VirtualSize());
    d << QStringLiteral("Application Integral Max Resident Size: ") + FormatMemory(peak);
    d << QStringLiteral("Application Page Ins: ") + Number(facts.PageIns());

    const VMStatistics vm = facts.VMStats();
    // Held as a double so that the product is not computed in integers: 1,000,000 pages of 4096
    // bytes are 4,096,000,000 bytes, too many for a 32-bit integer but exact here.
    const double page = vm.Pagesize;
    // Counts added as integers, wide enough that two full counts cannot overflow.
    auto bytes = [page](qint64 pages) { return page * double(pages); };
    d << QStringLiteral("Computer Free Memory: ") + FormatMemory(bytes(vm.FreePages));
    d << QStringLiteral("Computer Inactive Memory: ") + FormatMemory(bytes(vm.InactivePages));
    d << QStringLiteral("Computer Active Memory: ") + FormatMemory(bytes(vm.ActivePages));
    d << QStringLiteral("Computer Wired Memory: ") + FormatMemory(bytes(vm.WiredPages));
    d << QStringLiteral("Computer Total Free Memory: ")
             + FormatMemory(bytes(qint64(vm.InactivePages) + vm.FreePages));
    d << QStringLiteral("Computer Total Used Memory: ")
             + FormatMemory(bytes(qint64(vm.ActivePages) + vm.WiredPages));
    // The limit is 2 to the power 31, and a peak of exactly that value adds no warning.
    if (peak > 2147483648.0)
        d << QString() << QStringLiteral("This may be a crash due to heavy memory usage!");
    d << QString();

    d << QStringLiteral("Network Intefaces:");
    for (const NetworkInterfaceFacts& i : facts.NetworkInterfaces())
        d << i.IPAddress + QLatin1Char('/') + i.SubnetMask + QStringLiteral(", ") + i.MACAddress;
    d << QString();

    // A null Error skips the whole section. With an empty Stack the backtrace heading is still
    // written, followed directly by the separator.
    if (in.Error) {
        d << QStringLiteral("Exception Type: ") + in.Error->TypeName;
        d << QStringLiteral("Message: ") + in.Error->Message;
        d << QStringLiteral("Error Number: ") + QString::number(in.Error->ErrorNumber);
        d << QString();
        d << QStringLiteral("Corvel Backtrace:");
        d << in.Error->Stack;
        d << QString();
    }

    if (!in.CrashLogPath.isEmpty()) {
        // Section -1 is the part after the last slash, so the report names the file without its
        // folder. The heading is added before the read, so a log that cannot be read is still
        // mentioned.
        d << QStringLiteral("Crashreport: ") + in.CrashLogPath.section(QLatin1Char('/'), -1);
        // A regular file only (a FIFO would hold the report for ever), and only its first
        // kMaxCrashLogBytes (a crash log is a few KB). A log that was read is deleted, so the
        // next start does not report it again; one that could not be read stays where it is.
        QByteArray bytes;
        if (fw::ReadRegularFileHead(in.CrashLogPath, &bytes, kMaxCrashLogBytes)) {
            d << CrashLogLines(bytes);
            QFile::remove(in.CrashLogPath);
        }
    }

    if (!in.ApplicationState.isEmpty())
        d << in.ApplicationState << QString();
    if (!in.CustomData.isEmpty())
        d << in.CustomData << QString();
    if (!in.BackTraceLines.isEmpty())
        d << QStringLiteral("System Backtrace:") << in.BackTraceLines << QString();
    return d;
}

QStringList CrashLogLines(const QByteArray& bytes)
{
    QStringList lines;
    // The limit is applied here as well, so it holds for callers that pass more bytes; the last
    // line may then be cut short.
    const QByteArray text = bytes.left(kMaxCrashLogBytes);
    qsizetype from = 0;
    while (from < text.size()) {
        qsizetype end = text.indexOf('\n', from);
        // A last line without a line feed still counts. A final line feed adds no empty entry:
        // "a\r\nb\n" gives "a" and "b", and empty input gives no lines.
        if (end < 0)
            end = text.size();
        QByteArray line = text.mid(from, end - from);
        while (line.endsWith('\r'))
            line.chop(1);
        // Latin-1 maps every byte to one character, so no byte sequence can fail to decode.
        lines << QString::fromLatin1(line);
        from = end + 1;
    }
    return lines;
}

// Unlike CrashLogLines, this keeps the piece after a final line end: "a\n" gives "a" and an empty
// line, and an empty text gives one empty line.
QStringList TextLines(const QString& text)
{
    return fw::ReplaceLineEndings(text, QStringLiteral("\n")).split(QLatin1Char('\n'));
}

QStringList ReportLines(const ReportFields& f)
{
    QStringList r;
    r << QStringLiteral("Reason: ") + f.Reason;
    r << QStringLiteral("Name: ") + f.Name;
    r << QStringLiteral("Company: ") + f.Company;
    r << QStringLiteral("Email: ") + f.Email;
    r << QStringLiteral("Computer: ") + f.Computer;
    r << QStringLiteral("Product: ") + f.Product;
    r << QStringLiteral("Classification: ") + f.Classification;
    r << QString();
    // The four text areas are split so that each entry is one line. An empty area therefore shows
    // as its heading and two empty lines, one from the text and one as separator.
    r << QStringLiteral("Description:") << TextLines(f.Description) << QString();
    r << QStringLiteral("Steps:") << TextLines(f.Steps) << QString();
    r << QStringLiteral("Comment:") << TextLines(f.Comment) << QString();
    r << QStringLiteral("Details:") << TextLines(f.Details) << QString();
    return r;
}

bool ReplyAccepted(int status, const QByteArray& body)
{
    // The size is tested before the bytes are indexed, because a shorter body has no second byte.
    // Only the beginning counts: "okay" passes, while a leading space or a redirect status such as
    // 302 does not.
    return status >= 200 && status <= 299 && body.size() >= 2
           && (body[0] == 'O' || body[0] == 'o') && (body[1] == 'K' || body[1] == 'k');
}

} // namespace net
