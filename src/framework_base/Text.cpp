/*
 * Converts numbers to and from text and offers string functions that count from 1 and ignore case
 * when they search. Number work that depends on decimal digits goes through Decimal: toDecimal
 * prints the value to a chosen number of significant digits, the digit strings are cut or rounded,
 * and the result is written out or turned back by fromDecimal. Str and Format build texts this
 * way, while Val reads them by first measuring how much of the text is a number. Format parses one
 * section of its pattern into a Pattern and lets formatSection lay the digits out by it. Bad input
 * mostly yields 0 or an empty text rather than an exception.
 */
#include "framework_base/Text.h"

#include <QByteArray>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace fw {

namespace {

// A non-negative decimal number as digit strings, so rounding and cutting work on the
// decimal digits a person sees instead of on the binary value (1.005 rounds to 1.01).
struct Decimal {
    // The sign is kept apart from the digits: -12.5 is true, "12" and "5". It may stay set when
    // rounding leaves zero, so isZero is asked before a minus is written.
    bool negative = false;
    std::string whole;  // no leading zeros; empty for 0
    std::string frac;   // no trailing zeros
};

// Writes `v` as "%.<precision>e" or "%.<precision>f" would in the "C" locale: the exact
// binary value rounded to the digits asked for, but without printf's arbitrary-precision
// arithmetic, which made number texts the larger part of a grid refresh.
std::string printed(double v, std::chars_format format, int precision)
{
    char buf[400];   // "%.0f" of the largest double has 309 digits
    const auto r = std::to_chars(buf, buf + sizeof buf, v, format, precision);
    // If the text did not fit, the result is empty rather than cut.
    return std::string(buf, r.ec == std::errc() ? r.ptr : buf);
}

// The value with `significant` significant digits, rounded as the C library rounds.
Decimal toDecimal(double v, int significant)
{
    Decimal d;
    // Zero, NaN and infinity all give the empty Decimal, so a caller that must tell them apart
    // tests first.
    if (v == 0.0 || !std::isfinite(v))
        return d;
    d.negative = v < 0;
    // "d.dddde[+-]XX"
    const std::string s = printed(std::fabs(v), std::chars_format::scientific, significant - 1);
    const auto ePos = s.find_first_of("eE");
    std::string mant;
    for (size_t i = 0; i < ePos; ++i)
        if (s[i] >= '0' && s[i] <= '9')
            mant += s[i];
    // The digits without their point are the mantissa, and the exponent says where the point goes.
    // 12.5 to 7 digits prints as 1.250000e+01, so mant is "1250000" and point is 2, giving "12"
    // and, once the zeros are cut, "5".
    const int exp = std::atoi(s.c_str() + ePos + 1);
    // value = 0.mant * 10^(exp + 1)
    const int point = exp + 1;
    // The value is below 0.1 or has no whole part, so zeros fill the gap after the point: 0.00125
    // has exponent -3 and point -2, giving the decimals "00125".
    if (point <= 0) {
        d.frac = std::string(size_t(-point), '0') + mant;
    } else if (point >= int(mant.size())) {
        // The digits end before the point does, so zeros fill up the whole part: 1e20 to 15 digits
        // needs 6 more.
        d.whole = mant + std::string(size_t(point - int(mant.size())), '0');
    } else {
        d.whole = mant.substr(0, size_t(point));
        d.frac = mant.substr(size_t(point));
    }
    while (!d.frac.empty() && d.frac.back() == '0')
        d.frac.pop_back();
    size_t nz = d.whole.find_first_not_of('0');
    d.whole = nz == std::string::npos ? std::string() : d.whole.substr(nz);
    return d;
}

// Relies on the trimmed form, in which zero has no digits on either side.
bool isZero(const Decimal& d) { return d.whole.empty() && d.frac.empty(); }

// Rounds half away from zero to `decimals` places (the magnitude is rounded, the sign kept).
void roundDecimal(Decimal& d, int decimals)
{
    if (int(d.frac.size()) <= decimals)
        return;
    // The first dropped digit alone decides, as the digits are already decimal. `decimals` must
    // not be negative.
    const bool up = d.frac[size_t(decimals)] >= '5';
    d.frac.resize(size_t(decimals));
    if (up) {
        // Both parts are joined so a carry can cross the point. 9.996 to 2 places gives "999", the
        // nines turn to "000" and a 1 goes in front: "1000", split again as "10" and "00", that is
        // 10. With no digits left, as for 0.5 to 0 places, the inserted 1 is the whole result.
        std::string all = d.whole + d.frac;
        int i = int(all.size()) - 1;
        while (i >= 0 && all[size_t(i)] == '9') {
            all[size_t(i)] = '0';
            --i;
        }
        if (i < 0)
            all.insert(all.begin(), '1');
        else
            all[size_t(i)] = char(all[size_t(i)] + 1);
        d.whole = all.substr(0, all.size() - d.frac.size());
        d.frac = all.substr(all.size() - d.frac.size());
    }
    while (!d.frac.empty() && d.frac.back() == '0')
        d.frac.pop_back();
    size_t nz = d.whole.find_first_not_of('0');
    d.whole = nz == std::string::npos ? std::string() : d.whole.substr(nz);
}

double fromDecimal(const Decimal& d)
{
    if (isZero(d))
        return 0.0;
    std::string s = (d.negative ? "-" : "") + (d.whole.empty() ? std::string("0") : d.whole);
    if (!d.frac.empty())
        s += "." + d.frac;
    bool ok = false;
    // Parsing the digits again gives the double nearest to them, with none of the error that
    // arithmetic by powers of ten would add.
    const double v = QByteArray::fromStdString(s).toDouble(&ok);
    return ok ? v : 0.0;
}

// Only the ASCII digits count; QChar::isDigit would also accept those of other scripts.
bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// Length of the decimal number at `pos` (sign, digits, point, digits, exponent); 0 when none.
int numberLength(const QString& s, int pos, bool allowExponent = true)
{
    int i = pos;
    const int n = int(s.size());
    if (i < n && (s[i] == QLatin1Char('-') || s[i] == QLatin1Char('+')))
        ++i;
    int digits = 0;
    while (i < n && isDigit(s[i])) {
        ++i;
        ++digits;
    }
    if (i < n && s[i] == QLatin1Char('.')) {
        int j = i + 1;
        int fracDigits = 0;
        while (j < n && isDigit(s[j])) {
            ++j;
            ++fracDigits;
        }
        // A point needs a digit on at least one side: "5." and ".5" are numbers, "." is not.
        if (digits + fracDigits > 0) {
            i = j;
            digits += fracDigits;
        }
    }
    if (digits == 0)
        return 0;
    if (allowExponent && i < n && (s[i] == QLatin1Char('e') || s[i] == QLatin1Char('E'))) {
        int j = i + 1;
        if (j < n && (s[j] == QLatin1Char('-') || s[j] == QLatin1Char('+')))
            ++j;
        int expDigits = 0;
        while (j < n && isDigit(s[j])) {
            ++j;
            ++expDigits;
        }
        // An "e" without digits after it is not part of the number, so "1e" has length 1 and "1e5"
        // length 3.
        if (expDigits > 0)
            i = j;
    }
    return i - pos;
}

int skipBlanks(const QString& s)
{
    int i = 0;
    while (i < s.size() && (s[i] == QLatin1Char(' ') || s[i] == QLatin1Char('\t')))
        ++i;
    return i;
}

// "&h1F", "&o17", "&b101" at `pos`; returns the length taken, 0 when not such a number.
int radixLength(const QString& s, int pos, double* value)
{
    if (pos + 2 > s.size() || s[pos] != QLatin1Char('&'))
        return 0;
    const QChar k = s[pos + 1].toLower();
    const int base = k == QLatin1Char('h') ? 16 : k == QLatin1Char('o') ? 8 : k == QLatin1Char('b') ? 2 : 0;
    if (!base)
        return 0;
    int i = pos + 2;
    quint64 acc = 0;
    int digits = 0;
    while (i < s.size()) {
        // toInt gives 0 for a character that is no hex digit, which looks like a real 0, hence the
        // separate test. A digit too large for the base ends the number: "&b102" is read as
        // "&b10", value 2.
        const int d = QString(s[i]).toInt(nullptr, 16);
        const bool hexDigit = isDigit(s[i]) || (s[i].toLower() >= QLatin1Char('a') && s[i].toLower() <= QLatin1Char('f'));
        if (!hexDigit || d >= base)
            break;
        acc = acc * quint64(base) + quint64(d);
        ++i;
        ++digits;
    }
    // The prefix alone is no number, and *value is left as it was. Values are unsigned, so
    // "&hFFFFFFFF" is 4294967295 and not -1.
    if (!digits)
        return 0;
    *value = double(acc);
    return i - pos;
}

// A whole number below 1e15 in size, which a 64-bit integer holds exactly.
QString wholeToString(double v)
{
    return QString::number(qint64(v));
}

// The searching, splitting and replacing functions below take their case rule from here;
// SplitOnAny does not.
Qt::CaseSensitivity cs() { return Qt::CaseInsensitive; }

} // namespace

// ---- numbers ----

QString Str(double v)
{
    if (std::isnan(v))
        return QStringLiteral("NaN");
    if (std::isinf(v))
        return v > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    // Also catches negative zero, which would otherwise get a minus.
    if (v == 0.0)
        return QStringLiteral("0");
    const double a = std::fabs(v);
    if (a >= 1e15 || a < 1e-7) {
        // Exponent form: 7 significant digits, trailing zeros cut, at least one decimal.
        const std::string s = printed(a, std::chars_format::scientific, 6);
        const auto ePos = s.find_first_of("eE");
        std::string mant;
        for (size_t i = 0; i < ePos; ++i)
            if (s[i] >= '0' && s[i] <= '9')
                mant += s[i];
        int exp = std::atoi(s.c_str() + ePos + 1);
        // Two digits are kept so that something follows the point: 1e15 has the digits "1000000",
        // cut to "10" and written as 1.0e+15.
        while (mant.size() > 2 && mant.back() == '0')
            mant.pop_back();
        if (mant.size() < 2)
            mant += '0';
        QString out = v < 0 ? QStringLiteral("-") : QString();
        out += QChar(mant[0]) + QStringLiteral(".") + QString::fromStdString(mant.substr(1));
        out += exp < 0 ? QStringLiteral("e-") : QStringLiteral("e+");
        // The exponent is written without padding, so 1.5e-8 does not become 1.5e-08.
        out += QString::number(std::abs(exp));
        return out;
    }
    // Whole numbers skip the limit of seven digits: 123456789 is written in full. The range test
    // above keeps them within what qint64 holds.
    if (v == std::floor(v))
        return wholeToString(v);
    // Seven significant digits, but never fewer than the whole part has.
    int wholeDigits = a >= 1 ? int(std::floor(std::log10(a))) + 1 : 0;
    // 3.14159265 becomes 3.141593. 12345678.9 has 8 whole digits, so it is rounded to 8 and
    // becomes 12345679 instead of losing a whole digit.
    Decimal d = toDecimal(v, std::max(7, wholeDigits));
    if (isZero(d))
        return QStringLiteral("0");
    std::string out = d.negative ? "-" : "";
    out += d.whole.empty() ? std::string("0") : d.whole;
    if (!d.frac.empty())
        out += '.' + d.frac;
    return QString::fromLatin1(out.data(), qsizetype(out.size()));
}

QString Str(int v) { return QString::number(v); }
QString Str(qint64 v) { return QString::number(v); }
QString CStr(double v) { return Str(v); }

double Val(const QString& s)
{
    // Reads the number at the start and ignores what follows: "12.5 kg" gives 12.5, " &hFF" gives
    // 255 and "abc" gives 0.
    const int start = skipBlanks(s);
    double radix = 0;
    if (radixLength(s, start, &radix))
        return radix;
    const int len = numberLength(s, start);
    if (!len)
        return 0.0;
    bool ok = false;
    const double v = s.mid(start, len).toLatin1().toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return 0.0;
    return v;
}

double CDbl(const QString& s) { return Val(s); }

bool IsNumeric(const QString& s)
{
    const QString t = s.trimmed();
    if (t.isEmpty())
        return false;
    double radix = 0;
    // Unlike Val, this needs the number to fill the whole text, so "12kg" is not numeric. The
    // prefix form is tried first because numberLength does not know it.
    if (radixLength(t, 0, &radix) == t.size())
        return true;
    return numberLength(t, 0) == t.size();
}

double Round(double v)
{
    if (!std::isfinite(v))
        return 0.0;
    // Halves go away from zero: 2.5 gives 3 and -2.5 gives -3.
    return std::round(v);
}

double TruncDecimals(double v, int decimals)
{
    if (!std::isfinite(v))
        return 0.0;
    if (decimals < 0)
        decimals = 0;
    // 15 significant digits hold every value the editor works with exactly, and cut away
    // the binary residue (8.2 is 8.199999999999999 in binary).
    Decimal d = toDecimal(v, 15);
    // The digits are cut, not rounded, so the result moves towards zero: -1.29 to one decimal is
    // -1.2.
    if (int(d.frac.size()) > decimals)
        d.frac.resize(size_t(decimals));
    return fromDecimal(d);
}

qint64 TruncWhole(double v)
{
    if (!std::isfinite(v))
        return 0;
    // Values near or past the range of qint64 are held at its ends, as converting them would not
    // be defined.
    if (std::fabs(v) >= 9.2e18)
        return v < 0 ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max();
    // Rounding to 15 digits first lets 2.9999999999999996 count as 3 instead of 2. In larger
    // numbers the digits after the 15th become zeros.
    Decimal d = toDecimal(v, 15);
    if (d.whole.empty())
        return 0;
    const qint64 w = QByteArray::fromStdString(d.whole).toLongLong();
    return d.negative ? -w : w;
}

// ---- Format ----

namespace {

// What parsePattern finds in one section and formatSection lays out. "#,##0.0#" has wholeCount 4,
// wholeMin 1, fracMin 1, fracMax 2 and thousands set.
struct Pattern {
    QString prefix, suffix;      // literal text around the placeholders
    int wholeMin = 0;            // "0" placeholders before the point
    int wholeCount = 0;          // all placeholders before the point
    // Set when the pattern has a decimal point; it is then written even if no decimals follow.
    bool point = false;
    int fracMin = 0;             // decimals always written
    int fracMax = 0;             // decimals written at most
    bool thousands = false;
    // How many "%" signs were found; the value is multiplied by 100 for each.
    int percent = 0;
};

Pattern parsePattern(const QString& p)
{
    Pattern r;
    // The first pass finds the outermost placeholders, which divide the pattern into prefix,
    // number and suffix. An escaped character is skipped, so "\#" is not taken for a placeholder.
    int first = -1, last = -1;
    for (int i = 0; i < p.size(); ++i) {
        if (p[i] == QLatin1Char('\\')) {
            ++i;
            continue;
        }
        if (p[i] == QLatin1Char('#') || p[i] == QLatin1Char('0')) {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    // Copies literal text without its escapes. A "%" is both counted and copied, so it scales the
    // value and still shows.
    auto literal = [&](int from, int to) {
        QString out;
        for (int i = from; i < to; ++i) {
            if (p[i] == QLatin1Char('\\')) {
                if (i + 1 < to)
                    out += p[++i];
                continue;
            }
            if (p[i] == QLatin1Char('%'))
                ++r.percent;
            if (p[i] == QLatin1Char('.') && !r.point && first >= 0 && i == last + 1) {
                // "#." ends in a point: the point belongs to the number.
                r.point = true;
                continue;
            }
            out += p[i];
        }
        return out;
    };
    // Without placeholders the section is plain text and no digits are written.
    if (first < 0) {
        r.prefix = literal(0, int(p.size()));
        return r;
    }
    // The prefix is read before the number because a point at its end decides whether the first
    // placeholder is already a decimal.
    r.prefix = literal(0, first);
    // A point right before the first placeholder (".00") also belongs to the number.
    if (r.prefix.endsWith(QLatin1Char('.'))) {
        r.prefix.chop(1);
        r.point = true;
    }
    bool inFrac = r.point;
    int fracIndex = 0;
    for (int i = first; i <= last; ++i) {
        const QChar c = p[i];
        if (c == QLatin1Char('.')) {
            inFrac = true;
            r.point = true;
        } else if (c == QLatin1Char(',')) {
            if (!inFrac)
                r.thousands = true;
        } else if (c == QLatin1Char('%')) {
            ++r.percent;
        } else if (c == QLatin1Char('#') || c == QLatin1Char('0')) {
            if (inFrac) {
                ++fracIndex;
                r.fracMax = fracIndex;
                // The last "0" sets the minimum, so a "#" before it counts as well: ".#0" always
                // writes two decimals.
                if (c == QLatin1Char('0'))
                    r.fracMin = fracIndex;
            } else {
                ++r.wholeCount;
            }
        }
    }
    // Whole digits always written: from the first "0" before the point to the point.
    r.wholeMin = 0;
    {
        // Counting starts at the first "0" and then includes "#" too: "#0#" always writes two
        // whole digits, so 5 becomes "05".
        int count = 0;
        bool seenZero = false;
        for (int i = first; i <= last; ++i) {
            const QChar c = p[i];
            if (c == QLatin1Char('.'))
                break;
            if (c == QLatin1Char('0'))
                seenZero = true;
            if ((c == QLatin1Char('#') || c == QLatin1Char('0')) && seenZero)
                ++count;
        }
        r.wholeMin = count;
    }
    // Read last, when r.point is known: in "0." the point joins the number, while in "0.0." the
    // second one stays literal.
    r.suffix = literal(last + 1, int(p.size()));
    return r;
}

QString formatSection(double v, const QString& pattern, bool showMinus)
{
    const Pattern pat = parsePattern(pattern);
    // The size is scaled before it is rounded: 0.1234 with "0.0%" becomes 12.34 and is written as
    // "12.3%".
    double x = std::fabs(v);
    for (int i = 0; i < pat.percent; ++i)
        x *= 100.0;
    Decimal d = toDecimal(x, 15);
    roundDecimal(d, pat.fracMax);
    // Decided after rounding, so -0.004 with "0.00" gives "0.00" and not "-0.00".
    const bool negative = v < 0 && !isZero(d) && showMinus;

    QString whole = QString::fromStdString(d.whole);
    while (whole.size() < pat.wholeMin)
        whole.prepend(QLatin1Char('0'));
    if (pat.thousands && whole.size() > 3) {
        // Works from the right so that the places still to come do not shift: 1234567 becomes
        // "1234,567" and then "1,234,567".
        for (int i = int(whole.size()) - 3; i > 0; i -= 3)
            whole.insert(i, QLatin1Char(','));
    }
    QString frac = QString::fromStdString(d.frac);
    while (frac.size() < pat.fracMin)
        frac += QLatin1Char('0');

    // whole is empty for a value below 1 unless the pattern asks for a "0": 0.5 with "#.##" is
    // ".5".
    QString number = whole;
    if (pat.point)
        number += QLatin1Char('.') + frac;
    // A pattern of "#" alone still writes something for zero.
    if (number.isEmpty() && pat.wholeCount > 0)
        number = QStringLiteral("0");

    QString prefix = pat.prefix, suffix = pat.suffix;
    bool signShown = false;
    // The first part that holds a sign decides where it goes. A "+" is replaced by the actual
    // sign, so "+0" gives "+5" or "-5"; a "-" is kept only for negative values.
    for (QString* part : {&prefix, &suffix}) {
        const int plus = int(part->indexOf(QLatin1Char('+')));
        if (plus >= 0) {
            (*part)[plus] = negative ? QLatin1Char('-') : QLatin1Char('+');
            signShown = true;
            break;
        }
        const int minus = int(part->indexOf(QLatin1Char('-')));
        if (minus >= 0) {
            if (!negative)
                part->remove(minus, 1);
            signShown = true;
            break;
        }
    }
    QString out = prefix + number + suffix;
    // A pattern without a sign of its own gets the minus before the prefix: -5 with "$0" is "-$5".
    if (negative && !signShown)
        out.prepend(QLatin1Char('-'));
    return out;
}

} // namespace

QString Format(double v, const QString& pattern)
{
    if (!std::isfinite(v))
        v = 0.0;
    // "positive;negative;zero" sections.
    const QStringList sections = pattern.split(QLatin1Char(';'));
    // The value itself is tested, not its rounded form: 0.004 with "0.00;;none" still uses the
    // first section and gives "0.00".
    if (sections.size() >= 3 && v == 0.0)
        return formatSection(v, sections[2], true);
    // The second section shows in its own way that the value is negative, so no minus is added: -5
    // with "0;(0)" is "(5)".
    if (sections.size() >= 2 && v < 0)
        return formatSection(v, sections[1], false);
    // split returns at least one part even for an empty pattern, so this section exists.
    return formatSection(v, sections[0], true);
}

// ---- strings ----

QString Mid(const QString& s, int start1, int length)
{
    // Positions count from 1, and smaller ones are raised to 1 without shortening the length. A
    // negative length means everything to the end: from "hello", 2 and 3 give "ell", 2 and -1 give
    // "ello".
    if (start1 < 1)
        start1 = 1;
    if (start1 > s.size())
        return {};
    if (length < 0)
        return s.mid(start1 - 1);
    return s.mid(start1 - 1, length);
}

// The test is needed because QString::left returns the whole text for a negative count.
QString Left(const QString& s, int n) { return n <= 0 ? QString() : s.left(n); }
QString Right(const QString& s, int n) { return n <= 0 ? QString() : s.right(n); }

int InStr(const QString& s, const QString& find) { return InStr(1, s, find); }

int InStr(int start1, const QString& s, const QString& find)
{
    if (start1 < 1)
        start1 = 1;
    // An empty text is found where the search starts, which may be just after the last character;
    // 0 means not found.
    if (find.isEmpty())
        return start1 <= s.size() + 1 ? start1 : 0;
    if (start1 > s.size())
        return 0;
    const qsizetype i = s.indexOf(find, start1 - 1, cs());
    return i < 0 ? 0 : int(i) + 1;
}

QStringList Split(const QString& s, const QString& sep)
{
    // An empty text has no fields here, where QString::split would return one empty field.
    // CountFields and NthField follow the same rule.
    if (s.isEmpty())
        return {};
    if (sep.isEmpty()) {
        QStringList chars;
        for (QChar c : s)
            chars << QString(c);
        return chars;
    }
    return s.split(sep, Qt::KeepEmptyParts, cs());
}

int CountFields(const QString& s, const QString& sep)
{
    if (s.isEmpty())
        return 0;
    // An empty separator leaves the text as one field here and in NthField, whereas Split then
    // returns single characters.
    if (sep.isEmpty())
        return 1;
    return int(s.split(sep, Qt::KeepEmptyParts, cs()).size());
}

QString NthField(const QString& s, const QString& sep, int n1)
{
    if (n1 < 1 || s.isEmpty())
        return {};
    if (sep.isEmpty())
        return n1 == 1 ? s : QString();
    // The text is split anew at each call, so Split serves better when going through many fields.
    // An empty field and one past the end both give an empty text; CountFields tells them apart.
    const QStringList f = s.split(sep, Qt::KeepEmptyParts, cs());
    return n1 <= f.size() ? f[n1 - 1] : QString();
}

QString ReplaceAll(const QString& s, const QString& from, const QString& to)
{
    // QString::replace would find an empty text at every position and insert `to` there.
    if (from.isEmpty())
        return s;
    QString r = s;
    return r.replace(from, to, cs());
}

QString ReplaceLineEndings(const QString& s, const QString& lineEnd)
{
    QString out;
    out.reserve(s.size());
    for (int i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == QLatin1Char('\r')) {
            // CR LF is taken as one line end, so it is not replaced twice.
            if (i + 1 < s.size() && s[i + 1] == QLatin1Char('\n'))
                ++i;
            out += lineEnd;
        } else if (c == QLatin1Char('\n')) {
            out += lineEnd;
        } else {
            out += c;
        }
    }
    return out;
}

QString Trim(const QString& s) { return s.trimmed(); }

QString Chr(int code)
{
    if (code < 0 || code > 0x10FFFF)
        return {};
    const char32_t c = char32_t(code);
    // Codes above 0xFFFF become a surrogate pair, so the result can be two QChars long.
    return QString::fromUcs4(&c, 1);
}

int Asc(const QString& s)
{
    if (s.isEmpty())
        return 0;
    // Two units are enough for a surrogate pair, so Asc returns the full code that Chr was given.
    const QList<uint> u = s.left(2).toUcs4();
    return u.isEmpty() ? 0 : int(u.first());
}

QStringList SplitOnAny(const QString& s, QStringView separators, Qt::SplitBehavior behavior)
{
    QStringList out;
    qsizetype from = 0;
    // i runs one past the last character, so the end closes the last part as a separator would.
    // "a,;b" split on ",;" gives "a", "" and "b", or just "a" and "b" with SkipEmptyParts. An
    // empty text gives one empty part when those are kept, unlike Split.
    for (qsizetype i = 0; i <= s.size(); ++i) {
        if (i < s.size() && !separators.contains(s.at(i)))
            continue;
        if (i > from || !behavior.testFlag(Qt::SkipEmptyParts))
            out.append(s.mid(from, i - from));
        from = i + 1;
    }
    return out;
}

} // namespace fw
