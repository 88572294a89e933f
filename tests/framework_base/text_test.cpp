/*
 * Number and string helpers are checked against tables and literals of exact results. The three
 * conversion tables go through checkAll twice, once in the surroundings the program starts with
 * and once under a German locale, so a new row is tested in both. The second run changes the C
 * locale, Qt's default locale and the LOCPATH variable, which belong to the whole process, and
 * puts them back at its end. The split test takes its expected lists from QRegularExpression
 * instead of literals.
 */
#include "framework_base/Text.h"

#include <QLocale>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <clocale>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace fw;

namespace {

struct StrCase { double v; const char* text; };
// Fractions are rounded to seven significant digits: 1234.56789 gives 1234.568. Digits of the
// whole part are not dropped, so 12345678.9 gives the eight digits 12345679. From 1e15 up, and for
// tiny values such as 2.5e-8, an exponent is written, and its mantissa has at least one decimal,
// as in 1.0e+15.
const StrCase kStr[] = {
    {196.2, "196.2"},
    {196.20000000000002, "196.2"},   // 3 x the pitch of C in double precision
    {30, "30"},
    {10.5, "10.5"},
    {-0.0, "0"},
    {0, "0"},
    {1.0 / 3.0, "0.3333333"},
    {2.0 / 3.0, "0.6666667"},
    {-2.5, "-2.5"},
    {0.1 + 0.2, "0.3"},
    {600, "600"},
    {655, "655"},
    {0.01, "0.01"},
    {123456789, "123456789"},
    {1234.56789, "1234.568"},
    {12345678.9, "12345679"},
    {1e15, "1.0e+15"},
    {-2.5e16, "-2.5e+16"},
    {1e-9, "1.0e-9"},
    {9.99999996, "10"},                      // rounding carries into the whole part
    {0.000123456789, "0.0001234568"},
    {999999999999999, "999999999999999"},    // the largest whole written without exponent
    {-65.4321, "-65.4321"},
    {2.5e-8, "2.5e-8"},
};

struct ValCase { const char* text; double v; };
// Val reads as much of the front as forms a number and ignores the rest, so "1e" is 1 because no
// digits follow the e. Blanks before the number are skipped, but one after the sign ends the
// reading: "- 3" gives 0. The prefixes &h, &b and &o stand for base 16, 2 and 8: &h1f is 16 + 15 =
// 31.
const ValCase kVal[] = {
    {"12abc", 12},
    {"abc", 0},
    {"", 0},
    {"   7.5", 7.5},
    {"\t-3", -3},
    {"+4", 4},
    {".5", 0.5},
    {"-.25x", -0.25},
    {"1.", 1},
    {"1e3", 1000},
    {"1e", 1},
    {"2.5E-1", 0.25},
    {"1e999", 0},       // out of range: 0, never infinity
    {"-1e999", 0},
    {"nan", 0},
    {"inf", 0},
    {"1,5", 1},         // "," is no decimal point
    {"&hFF", 255},
    {"&h1f", 31},
    {"&b101", 5},
    {"&o17", 15},
    {"10.00 - Alpha", 10},
    {"- 3", 0},
};

struct FormatCase { double v; const char* pattern; const char* text; };
const FormatCase kFormat[] = {
    {10, "0.00", "10.00"},
    {7.126, "0.00", "7.13"},
    {0.5, "0.00", "0.50"},
    {1.005, "0.00", "1.01"},      // rounded on the decimal digits, not the binary value
    {-1.005, "0.00", "-1.01"},
    {2.675, "0.00", "2.68"},
    {-0.001, "0.00", "0.00"},     // no minus sign on a value that rounds to zero
    {10, "#.##", "10."},
    {0.5, "#.##", ".5"},
    {7.83, "#.##", "7.83"},
    {7.835, "#.##", "7.84"},
    {10, "##.00", "10.00"},
    {0.5, "##.00", ".50"},
    {33.333, "##.00", "33.33"},
    {123.456, "##.00", "123.46"},
    {0.5, "#.00", ".50"},
    {2, "#.00", "2.00"},
    {5, "#.00", "5.00"},
    {0, "#.00", ".00"},
    {-2.5, "#.00", "-2.50"},
    {7, "#", "7"},
    {7.5, "#", "8"},
    {-7.5, "#", "-8"},
    {0, "#", "0"},
    {2.25, "#.#", "2.3"},
    {2.96, "#.#", "3."},
    {0, "0#", "00"},
    {5, "0#", "05"},
    {10, "0#", "10"},
    {100, "0#", "100"},
    {0.5, "#.0#%", "50.0%"},
    {1.2345, "#.0#%", "123.45%"},
    {0.005, "#.0#%", ".5%"},
    {1, "#.0#%", "100.0%"},
    {4.5, "0.0#", "4.5"},
    {4.125, "0.0#", "4.13"},
    {4, "0.0#", "4.0"},
    {50, "0", "50"},
    {99.5, "0", "100"},
    {1234567.891, "#,##0.00", "1,234,567.89"},
    {-5, "#;(#)", "(5)"},
    {0, "#;(#);zero", "zero"},
    {std::numeric_limits<double>::quiet_NaN(), "0.00", "0.00"},
};

// Works under whatever locale is set when it is called. The checks are EXPECT and not ASSERT, so
// one wrong row does not hide the rows after it, and each message names the failing input.
void checkAll()
{
    for (const auto& c : kStr)
        EXPECT_EQ(Str(c.v), QString::fromLatin1(c.text)) << "Str(" << c.v << ")";
    for (const auto& c : kVal)
        EXPECT_DOUBLE_EQ(Val(QString::fromLatin1(c.text)), c.v) << "Val(\"" << c.text << "\")";
    for (const auto& c : kFormat)
        EXPECT_EQ(Format(c.v, QString::fromLatin1(c.pattern)), QString::fromLatin1(c.text))
            << "Format(" << c.v << ", \"" << c.pattern << "\")";
}

} // namespace

TEST(Text, ConversionsTable) { checkAll(); }

// The user's locale must not change a single digit: German uses "," as decimal point.
TEST(Text, ConversionsIgnoreGermanLocale)
{
    // A default-made QLocale takes the current default, so it has to be made before setDefault.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const char* old = std::setlocale(LC_ALL, nullptr);
    // The returned pointer may be invalid after the next setlocale call, so the name is copied
    // before the locale is changed.
    const std::string oldC = old ? old : "C";
    bool haveGerman = std::setlocale(LC_ALL, "de_DE.UTF-8") || std::setlocale(LC_ALL, "de_DE");
    // Machines without the German locale installed: build it for this test alone.
    QTemporaryDir localeDir;
    const QByteArray oldLocPath = qgetenv("LOCPATH");
    if (!haveGerman && !QStandardPaths::findExecutable("localedef").isEmpty()) {
        QProcess::execute("localedef", {"-i", "de_DE", "-f", "UTF-8", localeDir.filePath("de_DE.UTF-8")});
        // setlocale looks in LOCPATH when it is called, so the variable has to be set between
        // building the locale and asking for it.
        qputenv("LOCPATH", localeDir.path().toLocal8Bit());
        haveGerman = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    }
    if (!haveGerman)
        std::printf("note: no German C locale here; only Qt's default locale is German\n");
    if (haveGerman) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%.1f", 1.5);
        // This checks the setup: with a decimal point still in use, the tables would pass without
        // having tested the German case.
        EXPECT_STREQ(buf, "1,5");  // the C library really uses the German point now
    }
    checkAll();
    EXPECT_EQ(Str(10.5), "10.5");
    EXPECT_EQ(Format(1234.5, "#,##0.00"), "1,234.50");
    std::setlocale(LC_ALL, oldC.c_str());
    // qgetenv gives an empty array for a variable that is not set, so empty is put back as unset.
    if (oldLocPath.isEmpty())
        qunsetenv("LOCPATH");
    else
        qputenv("LOCPATH", oldLocPath);
    QLocale::setDefault(before);
}

TEST(Text, RoundHalfAwayFromZero)
{
    // Halves go away from zero on both sides, where rounding to even would turn 2.5 into 2. Values
    // that are not finite give 0.
    const struct { double v, r; } cases[] = {
        {2.5, 3}, {-2.5, -3}, {0.5, 1}, {-0.5, -1}, {1.49, 1}, {-1.49, -1}, {0, 0},
        {std::numeric_limits<double>::infinity(), 0}, {std::nan(""), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Round(c.v), c.r) << c.v;
}

TEST(Text, TruncLosesNothingToFloatError)
{
    // In doubles 0.29 * 100 comes out just below 29, so a plain cut would give 28. Making up for
    // that must not turn into rounding: 2.349 to two places stays 2.34, and 7.999 to none is 7.
    const struct { double v; int d; double r; } cases[] = {
        {8.2, 1, 8.2}, {2.349, 2, 2.34}, {0.29, 2, 0.29}, {4.35, 2, 4.35}, {1.15, 1, 1.1},
        {-2.349, 2, -2.34}, {0.1 + 0.2, 1, 0.3}, {599.99, 2, 599.99}, {7.999, 0, 7},
        {std::nan(""), 2, 0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(TruncDecimals(c.v, c.d), c.r) << c.v << " to " << c.d;
    EXPECT_EQ(TruncWhole(4.1 * 10), 41);
    EXPECT_EQ(TruncWhole(0.29 * 100), 29);
    EXPECT_EQ(TruncWhole(-7.9), -7);
    EXPECT_EQ(TruncWhole(std::nan("")), 0);
    // 1e30 does not fit into 64 bits. The result stops at the largest value, since the bare C++
    // conversion would be undefined.
    EXPECT_EQ(TruncWhole(1e30), std::numeric_limits<qint64>::max());
}

TEST(Text, NumericChecks)
{
    EXPECT_TRUE(IsNumeric("12"));
    EXPECT_TRUE(IsNumeric(" -1.5 "));
    EXPECT_TRUE(IsNumeric("1e3"));
    EXPECT_TRUE(IsNumeric("&hFF"));
    EXPECT_FALSE(IsNumeric(""));
    // Stricter than Val, which takes 12 from this text: here the whole text has to be a number,
    // apart from blanks around it.
    EXPECT_FALSE(IsNumeric("12abc"));
    EXPECT_FALSE(IsNumeric("."));
    EXPECT_FALSE(IsNumeric("1,5"));
    EXPECT_DOUBLE_EQ(CDbl("3.25"), 3.25);
    EXPECT_EQ(CStr(196.2), "196.2");
    EXPECT_EQ(Str(42), "42");
    // This number needs more than 32 bits, so a detour through int would change it.
    EXPECT_EQ(Str(qint64(-9000000000LL)), "-9000000000");
}

TEST(Text, StringFunctions)
{
    // Positions count from 1. A start of 0 is taken as 1 and still gives the full length, and a
    // length past the end is cut: from position 6 only "on" is left.
    EXPECT_EQ(Mid("Session", 1, 3), "Ses");
    EXPECT_EQ(Mid("Session", 4), "sion");
    EXPECT_EQ(Mid("Session", 8), "");
    EXPECT_EQ(Mid("Session", 0, 2), "Se");
    EXPECT_EQ(Mid("Session", 6, 99), "on");
    EXPECT_EQ(Left("abc", 5), "abc");
    EXPECT_EQ(Left("abc", -1), "");
    EXPECT_EQ(Right("abc", 2), "bc");

    EXPECT_EQ(InStr("a.orl", ".orl"), 2);
    EXPECT_EQ(InStr("a.ORL", ".orl"), 2);   // the framework's search ignores case
    EXPECT_EQ(InStr("abc", "x"), 0);
    // The search starts at position 3, but the result still counts from the front of the text. 0
    // means not found.
    EXPECT_EQ(InStr(3, "abcabc", "a"), 4);
    EXPECT_EQ(InStr(9, "abc", "a"), 0);
    EXPECT_EQ(InStr("abc", ""), 1);

    // An empty field between two separators counts as a field. The empty result looks the same as
    // for a field out of range, so only CountFields can tell them apart.
    EXPECT_EQ(NthField("a,b,,d", ",", 3), "");
    EXPECT_EQ(NthField("a,b,,d", ",", 4), "d");
    EXPECT_EQ(NthField("a,b,,d", ",", 5), "");
    EXPECT_EQ(NthField("a,b", ",", 0), "");
    EXPECT_EQ(NthField("5\t5\tA", "\t", 3), "A");
    EXPECT_EQ(CountFields("a,b,,d", ","), 4);
    EXPECT_EQ(CountFields("", ","), 0);
    EXPECT_EQ(CountFields("abc", ","), 1);

    // Empty parts are kept, also behind a separator at the end, but empty text gives an empty list
    // and not one empty part.
    EXPECT_EQ(Split("a;;b;", ";"), (QStringList{"a", "", "b", ""}));
    EXPECT_EQ(Split("1\n2\n", "\n"), (QStringList{"1", "2", ""}));
    EXPECT_EQ(Split("", ";"), QStringList());
    EXPECT_EQ(Split("ab", ""), (QStringList{"a", "b"}));

    EXPECT_EQ(ReplaceAll("a-b-c", "-", "+"), "a+b+c");
    EXPECT_EQ(ReplaceAll("abc", "", "x"), "abc");
    // Only "\r\n" counts as a pair. In "\n\r" each character ends a line of its own, hence the two
    // line feeds at the end.
    EXPECT_EQ(ReplaceLineEndings("a\r\nb\rc\nd\n\r", "\n"), "a\nb\nc\nd\n\n");
    EXPECT_EQ(ReplaceLineEndings("a\nb", "\r\n"), "a\r\nb");
    EXPECT_EQ(Trim("  x \t"), "x");
    EXPECT_EQ(Chr(65), "A");
    // This character lies beyond the first plane, so QString holds it as two UTF-16 units, which
    // Asc has to join again.
    EXPECT_EQ(Chr(0x1F600).size(), 2);
    EXPECT_EQ(Asc("A"), 65);
    EXPECT_EQ(Asc(Chr(0x1F600)), 0x1F600);
    EXPECT_EQ(Asc(""), 0);
    EXPECT_EQ(EndOfLine(), "\n");
}

TEST(Text, SameNameIgnoresCaseAndTellsOtherLengthsApart)
{
    EXPECT_TRUE(fw::SameName(QStringLiteral("Caption"), "Caption"));
    EXPECT_TRUE(fw::SameName(QStringLiteral("caption"), "Caption"));
    EXPECT_TRUE(fw::SameName(QStringLiteral("CAPTION"), "caption"));
    EXPECT_FALSE(fw::SameName(QStringLiteral("Captio"), "Caption"));
    EXPECT_FALSE(fw::SameName(QStringLiteral("Captions"), "Caption"));
    EXPECT_FALSE(fw::SameName(QStringLiteral("Caqtion"), "Caption"));
    EXPECT_FALSE(fw::SameName(QString(), "Text"));
    EXPECT_TRUE(fw::SameName(QString(), ""));
    // Both names have four characters, so the length does not decide here; the third one, a letter
    // outside ASCII, has to count as different from x.
    EXPECT_FALSE(fw::SameName(QStringLiteral("Te\u00dft"), "Text"));
}

TEST(Text, SplitOnAnyGivesWhatTheCharacterClassSplitGives)
{
    const QString inputs[] = {
        QString(), QStringLiteral("one"), QStringLiteral("a\tb\nc"), QStringLiteral("\ta\t\tb\n"),
        QStringLiteral("\n\n"), QStringLiteral("*Song\tPlaylist\r\nAudio"), QStringLiteral("x\r\r\ny"),
    };
    for (const QString& in : inputs) {
        // Empty parts are kept by default, so the pattern takes one separator at a time and "\n\n"
        // gives three empty parts.
        EXPECT_EQ(fw::SplitOnAny(in, u"\n\t"), in.split(QRegularExpression(QStringLiteral("[\n\t]"))))
            << qPrintable(in);
        // With empty parts skipped, a run of separators acts like a single one, which is why this
        // pattern has a plus sign.
        EXPECT_EQ(fw::SplitOnAny(in, u"\t\r\n", Qt::SkipEmptyParts),
                  in.split(QRegularExpression(QStringLiteral("[\t\r\n]+")), Qt::SkipEmptyParts))
            << qPrintable(in);
    }
}
