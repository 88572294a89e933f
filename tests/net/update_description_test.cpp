/*
 * Checks the functions that turn an update description into decisions: its lines become an
 * UpdateInfo indexed by key, the version text a number to compare, the URL a file name to save
 * under, and the digest a yes or no on the downloaded bytes. The tests are tables of input and
 * expected result and need no server. The input stands for text that comes from outside, so odd
 * and broken forms have rows of their own.
 */
#include "net/UpdateDescription.h"

#include <gtest/gtest.h>

using namespace net;

namespace {

struct ParseCase {
    const char* name;
    QByteArray text;
    bool valid;
    // An empty confirm means that the key was absent; when it is present the stored text is "true"
    // or "false", not what the line said.
    QString nameValue, version, url, confirm;
};

} // namespace

// The rows agree with reading from the last line up and stopping at the first unknown key: the
// earlier NAME overwrites the later one, BOGUS at the end hides the NAME above it, and a NAME
// below a bad first line is still stored.
TEST(UpdateDescription, ParsesKeysCommentsAndLineEnds)
{
    const ParseCase cases[] = {
        { "empty", "", true, "", "", "", "" },
        { "comments only", "// one\n//two = 2\n", true, "", "", "", "" },
        { "lower-case keys and blanks", " name = Orvane \n version= 1.6\nurl =https://h/x.dmg\n", true, "Orvane", "1.6",
          "https://h/x.dmg", "" },
        { "a blank before the slashes is no comment", " // note = 1\nNAME=A\n", false, "A", "", "", "" },
        { "= inside the URL keeps what precedes it", "URL = https://h/get?id=5\n", true, "", "", "https://h/get?id", "" },
        { "the earlier of two lines wins", "NAME=first\nNAME=second\n", true, "first", "", "", "" },
        { "an unknown key on the last line stores nothing", "NAME=A\nBOGUS=1\n", false, "", "", "", "" },
        { "REQUIRE CONFIRM yes in any case", "require confirm = yEs\n", true, "", "", "", "true" },
        { "REQUIRE CONFIRM otherwise", "REQUIRE CONFIRM = maybe\n", true, "", "", "", "false" },
        { "lines without = are ignored", "hello\nNAME=A\n", true, "A", "", "", "" },
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.name);
        UpdateInfo info;
        EXPECT_EQ(ParseUpdateDescription(c.text, info), c.valid);
        EXPECT_EQ(info[kName], c.nameValue);
        EXPECT_EQ(info[kVersion], c.version);
        EXPECT_EQ(info[kUrl], c.url);
        EXPECT_EQ(info[kRequireConfirm], c.confirm);
    }
}

TEST(UpdateDescription, CrLfAndCrrlfGiveTheSameValues)
{
    const QByteArray lf = "// c\nNAME=A\nVERSION=2.0\nCHECKMD5=YES\nMD5SUM=abc\n";
    // Three forms of one text: LF, a bare CR and CR LF. Each replace works on a copy, because
    // QByteArray::replace changes the array it is called on.
    for (const QByteArray& text : { lf, QByteArray(lf).replace('\n', '\r'), QByteArray(lf).replace("\n", "\r\n") }) {
        UpdateInfo info;
        ASSERT_TRUE(ParseUpdateDescription(text, info));
        EXPECT_EQ(info[kName], "A");
        EXPECT_EQ(info[kVersion], "2.0");
        EXPECT_EQ(info[kCheckMd5], "YES");
        EXPECT_EQ(info[kMd5Sum], "abc");
    }
}

// Versions compare as decimal numbers, so 1.10 is 1.1 and older than 1.9. Text after the number is
// ignored, and so is the exponent in 1e400, which gives 1 and not an overflow.
TEST(UpdateDescription, VersionsReadTheirLeadingNumber)
{
    const std::pair<const char*, double> cases[] = { { "1.10", 1.1 }, { "1.9", 1.9 }, { "abc", 0 }, { "", 0 },
                                                     { "2.5beta", 2.5 }, { " 3", 3 }, { ".5", 0.5 }, { "1e400", 1 } };
    for (const auto& [text, value] : cases) {
        SCOPED_TRACE(text);
        EXPECT_DOUBLE_EQ(ReadVersion(QString::fromLatin1(text)), value);
    }
    EXPECT_LT(ReadVersion(QStringLiteral("1.10")), ReadVersion(QStringLiteral("1.9")));
}

TEST(UpdateDescription, DownloadNamesStayInsideTheFolder)
{
    // "" is a refused name: a hidden file, a control character or a folder part.
    const std::pair<const char*, const char*> cases[] = {
        { "https://h/dir/Orvane-1.6.dmg", "Orvane-1.6.dmg" },
        { "https://h/dir/", "dir" },
        { "https://h/get.php?file=../../evil", "get.php" },
        { "https://h/", "update.bin" },
        { "https://h/sp ace$.dmg", "space.dmg" },
        { "https://h/%E2%82%AC", "update.bin" },
        { "https://h/dl/.profile", "" },
        { "https://h/dl/..profile", "" },
        { "https://h/dl/%2Eprofile", "" },
        { "https://h/dl/%20.bashrc", "" },
        { "https://h/dir/../", "" },
        { "https://h/.", "" },
        { "https://h/a/%2F..", "" },
        { "https://h/a/x%2Fy.zip", "" },
        { "https://h/a/x%5Cy.zip", "" },
        { "https://h/evil%0A.dmg", "" },
        { "https://h/tab%09name.zip", "" },
        { "https://h/del%7F.dmg", "" },
        { "https://h/nel%C2%85.dmg", "" },
    };
    for (const auto& [url, name] : cases) {
        SCOPED_TRACE(url);
        EXPECT_EQ(DownloadName(QString::fromLatin1(url)), QString::fromLatin1(name));
    }
}

// 512000 bytes is exactly 500 KB and stays in KB; one byte more gives 512001 / 1048576 = 0.488,
// shown as 0.49MB.
TEST(UpdateDescription, PrettyBytesSwitchesToMegabytesAbove500KB)
{
    const std::pair<qint64, const char*> cases[] = { { 0, "0.00KB" },       { 1024, "1.00KB" },
                                                     { 512000, "500.00KB" }, { 512001, "0.49MB" },
                                                     { 1048576, "1.00MB" },  { 2000LL * 1048576, "2,000.00MB" } };
    for (const auto& [bytes, text] : cases)
        EXPECT_EQ(PrettyBytes(bytes), QString::fromLatin1(text)) << bytes;
}

TEST(UpdateDescription, Md5MatchesInEitherCase)
{
    const QByteArray data = "abc";
    EXPECT_TRUE(Md5Matches(data, QStringLiteral("900150983cd24fb0d6963f7d28e17f72")));
    EXPECT_TRUE(Md5Matches(data, QStringLiteral("900150983CD24FB0D6963F7D28E17F72")));
    EXPECT_FALSE(Md5Matches(data, QStringLiteral("900150983cd24fb0d6963f7d28e17f73")));
    // An absent digest is a mismatch, not a reason to skip the comparison.
    EXPECT_FALSE(Md5Matches(data, QString()));
}
