#pragma once
// Number and text conversions the editor relies on. All of them are locale-free:
// "." is always the decimal point, whatever the user's locale says.
#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstdint>

namespace fw {

// A property, event or key name against a literal, without regard to case ("caption" is
// "Caption"). Names of another length are told apart without comparing a character: the
// controls' property setters ask this in long chains for every property a form sets.
template <std::size_t N>
inline bool SameName(const QString& a, const char (&b)[N])
{
    return a.size() == qsizetype(N - 1) && a.compare(QLatin1String(b, qsizetype(N - 1)), Qt::CaseInsensitive) == 0;
}

// Default Double-to-text: whole numbers without a point, no trailing zeros, "." always,
// at most 7 significant digits like the classic desktop conversion (196.2 -> "196.2", 30 -> "30",
// 1/3 -> "0.3333333"). Whole numbers below 1e15 are written with all their digits; a value
// with more than 7 whole digits keeps them all (12345678.9 -> "12345679"). From 1e15 up and
// below 1e-7 the exponent form is used: "1.0e+15", "2.5e-9". NaN gives "NaN", infinity "INF".
QString Str(double v);
QString Str(int v);
QString Str(qint64 v);

// Text-to-number: the number at the start of the text (after blanks and tabs): optional sign,
// digits, ".", digits, optional exponent; "&h", "&o", "&b" prefixes for hex, octal, binary.
// 0 when there is none. A number out of range ("1e999") gives 0: never infinity or NaN.
double Val(const QString& s);

// Format with a pattern such as "0.00", "#.##", "#.#", "#", "0#", "##.00", "#.00", "#.0#%".
// "#" a digit written only where significant, "0" a digit always written, "." the point
// (always written when the pattern has one: "#.##" gives "10." for 10 and ".5" for 0.5),
// "," thousands, "%" multiplies by 100; other characters are written as they are, "\"
// escapes one. Rounded half away from zero on the decimal digits (1.005 -> "1.01"). A
// pattern of "#" alone writes "0" for zero. "pos;neg;zero" sections are understood.
QString Format(double v, const QString& pattern);

// Rounds half away from zero.
double Round(double v);
double CDbl(const QString& s);   // like Val, but also accepts a leading "+" and thousands-free text
QString CStr(double v);          // same as Str
bool IsNumeric(const QString& s);

// String functions with the framework's 1-based positions. Like the framework's, InStr,
// NthField, CountFields, Split and ReplaceAll compare without regard to case.
QString Mid(const QString& s, int start1, int length = -1);
QString Left(const QString& s, int n);
QString Right(const QString& s, int n);
int InStr(const QString& s, const QString& find);                 // 1-based, 0 when absent
int InStr(int start1, const QString& s, const QString& find);     // search from start1
QString NthField(const QString& s, const QString& sep, int n1);   // 1-based field, "" past the end
int CountFields(const QString& s, const QString& sep);
QStringList Split(const QString& s, const QString& sep);          // keeps empty fields
// The parts between any of the characters of `separators`, as a split on the character class
// "[...]" would give them, without a regular expression (no pattern is compiled).
QStringList SplitOnAny(const QString& s, QStringView separators,
                       Qt::SplitBehavior behavior = Qt::KeepEmptyParts);
QString ReplaceAll(const QString& s, const QString& from, const QString& to);
QString ReplaceLineEndings(const QString& s, const QString& lineEnd);  // CR, LF, CRLF -> lineEnd
QString Trim(const QString& s);
QString Chr(int code);
int Asc(const QString& s);

// The platform's line end used for text the editor writes.
inline QString EndOfLine() { return QStringLiteral("\n"); }

// Cuts (not rounds) a value to the given number of decimals without losing a unit to
// float error: TruncDecimals(8.2, 1) == 8.2, TruncDecimals(2.349, 2) == 2.34.
double TruncDecimals(double v, int decimals);
// Whole part toward zero, robust against float error (4.1 * 10 -> 41).
qint64 TruncWhole(double v);

} // namespace fw
