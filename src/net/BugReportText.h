#pragma once
// The texts a bug report is made of, kept apart from the window so they can be checked line by
// line: the details block (program, executable, computer, memory, network, error), the report
// that is sent or saved, and the reading of the server's reply.
#include <QString>
#include <QStringList>
#include <functional>

namespace net {

class SystemFacts;

// The program's version numbers and texts, as the build gives them.
struct AppVersionFacts {
    int MajorVersion = 1;
    int MinorVersion = 5;
    int BugVersion = 0;
    int NonReleaseVersion = 0;
    QString LongVersion = QStringLiteral("Orvane Basic Editor 1.5");
    QString ShortVersion = QStringLiteral("1.5");
    QString PackageInfo = QStringLiteral("OrvaneEditor");
};
// The program's own facts (tests may change them and put them back).
AppVersionFacts& AppVersion();

// An error that nothing handled.
struct ReportedError {
    QString TypeName;
    QString Message;
    int ErrorNumber = 0;
    QStringList Stack;   // one frame a line; may be empty
};

// Everything the details are built from besides the system facts.
struct DetailsInput {
    QString ReasonText;
    const ReportedError* Error = nullptr;   // none for a bug report or a feature request
    QString CrashLogPath;                   // empty: none
    QString ApplicationState;               // the program's state text, empty for none
    QString CustomData;
    QStringList BackTraceLines;
};

// The program's state as the details carry it.
QString QueryApplicationState();

// The details, one entry a line. Of a crash log, the first kMaxCrashLogBytes are read; a crash
// log that could be read is deleted afterwards, one that is no regular file is not read and stays.
inline constexpr qint64 kMaxCrashLogBytes = 1024 * 1024;
QStringList DetailsLines(const SystemFacts& facts, const AppVersionFacts& version, const DetailsInput& in);

// A crash log's lines as the details carry them: each line without its end (LF, CR LF), read
// as Latin-1. At most kMaxCrashLogBytes are read.
QStringList CrashLogLines(const QByteArray& bytes);

// A text area's text as lines: CR, LF and CRLF all end a line; empty pieces are kept.
QStringList TextLines(const QString& text);

// What the report is made of: the texts of the window's fields at the moment of sending.
struct ReportFields {
    QString Reason;
    QString Name, Company, Email, Computer, Product, Classification;
    QString Description, Steps, Comment, Details;
};
QStringList ReportLines(const ReportFields& f);

// True when the server's reply counts as received: a 2xx status and a body beginning "OK" in
// any letter case.
bool ReplyAccepted(int status, const QByteArray& body);

} // namespace net
