/*
 * Fixed inputs are run through the helpers for random numbers, dates, dictionaries, digests and
 * regular expressions, and compared with known results. Most objects are local to their test, but
 * the seeding of new random generators is a setting of the whole process and has to be undone
 * after use. A RegEx object keeps its text and position between calls, so the order of the
 * searches matters.
 */
#include "framework_base/Crypto.h"
#include "framework_base/Date.h"
#include "framework_base/Dictionary.h"
#include "framework_base/Exceptions.h"
#include "framework_base/Random.h"
#include "framework_base/RegEx.h"

#include <cmath>
#include <gtest/gtest.h>
#include <set>

using namespace fw;

TEST(Random, SeededGeneratorsRepeatAndStayInRange)
{
    // Equal seeds give equal sequences only while both generators are drawn in step, since each
    // draw moves its own generator on.
    Random a(42), b(42);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(a.InRange(1, 6), b.InRange(1, 6));
    Random r(7);
    std::set<qint64> seen;
    // With 2000 draws over five values, missing one is practically impossible, and the fixed seed
    // makes each run the same.
    for (int i = 0; i < 2000; ++i) {
        const qint64 v = r.InRange(-2, 2);
        ASSERT_GE(v, -2);
        ASSERT_LE(v, 2);
        seen.insert(v);
        const double n = r.Number();
        ASSERT_GE(n, 0.0);
        ASSERT_LT(n, 1.0);
    }
    EXPECT_EQ(seen.size(), 5u);          // both bounds included
    EXPECT_EQ(r.InRange(5, 5), 5);
    // Bounds given the wrong way round are accepted and cover the same range.
    const qint64 swapped = r.InRange(10, 3);
    EXPECT_TRUE(swapped >= 3 && swapped <= 10);

    double sum = 0, sq = 0;
    for (int i = 0; i < 4000; ++i) {
        const double g = r.Gaussian();
        ASSERT_TRUE(std::isfinite(g));
        sum += g;
        sq += g * g;
    }
    // For 4000 draws the mean strays by about 1/sqrt(4000) = 0.016 and the mean square by about
    // 0.022, so both tolerances are several times wider than chance needs.
    EXPECT_NEAR(sum / 4000, 0.0, 0.1);
    EXPECT_NEAR(sq / 4000, 1.0, 0.15);

    // Tests can make every new generator repeatable.
    Random::SeedNewGenerators(1000);
    Random x, y;
    // Seeding with 1000 again starts over, so generators match by order of creation: x2 repeats x
    // and y2 repeats y. Within one series the seeds differ.
    Random::SeedNewGenerators(1000);
    Random x2, y2;
    Random::UnseedNewGenerators();
    EXPECT_EQ(x.Next(), x2.Next());
    EXPECT_EQ(y.Next(), y2.Next());
    EXPECT_NE(x.Seed(), y.Seed());
}

TEST(Date, FieldsTotalSecondsAndTexts)
{
    Date d(2026, 3, 1, 14, 5, 9);
    EXPECT_EQ(d.Year(), 2026);
    EXPECT_EQ(d.Month(), 3);
    EXPECT_EQ(d.Day(), 1);
    EXPECT_EQ(d.DayOfWeek(), 1);          // a Sunday
    EXPECT_EQ(d.SQLDateTime(), "2026-03-01 14:05:09");
    EXPECT_EQ(d.SQLDate(), "2026-03-01");
    EXPECT_EQ(d.LongTime(), "14:05:09");
    Date e = d;
    e.SetDay(0);                          // rolls back into February
    EXPECT_EQ(e.SQLDate(), "2026-02-28");
    // Month 13 of 2025 carries over into January of the next year.
    Date f(2025, 13, 1);
    EXPECT_EQ(f.SQLDate(), "2026-01-01");
    Date g;
    g.SetTotalSeconds(d.TotalSeconds() + 86400);
    EXPECT_EQ(g.SQLDateTime(), "2026-03-02 14:05:09");
    // The count of seconds starts with the year 1904, not with 1970.
    EXPECT_DOUBLE_EQ(Date(1904, 1, 1).TotalSeconds(), 0.0);
}

TEST(Dictionary, CaseInsensitiveKeysInOrder)
{
    Dictionary d;
    d.SetValue("Frequency", 10.5);
    d.SetValue(3, "three");
    d.SetValue("FREQUENCY", 12);          // the same key
    EXPECT_EQ(d.Count(), 2);
    EXPECT_EQ(d.Value("frequency").toInt(), 12);
    // Writing to an existing key replaces the value but keeps the position and the spelling of the
    // first entry.
    EXPECT_EQ(d.Key(0).toString(), "Frequency");
    EXPECT_TRUE(d.HasKey(3));
    EXPECT_FALSE(d.HasKey("3"));          // a number and a text are different keys
    EXPECT_THROW(d.Value("missing"), KeyNotFoundException);
    EXPECT_EQ(d.Lookup("missing", 7).toInt(), 7);
    EXPECT_THROW(d.Key(2), OutOfBoundsException);
    d.Remove("frequency");
    EXPECT_THROW(d.Remove("frequency"), KeyNotFoundException);
    // With "Frequency" gone, the key 3 moves up from index 1 to 0.
    EXPECT_EQ(d.Key(0).toInt(), 3);
}

TEST(Crypto, Md5AndHex)
{
    EXPECT_EQ(MD5Hex(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(MD5Hex("The quick brown fox jumps over the lazy dog"), "9e107d9d372bb6826bd81d3542a419d6");
    EXPECT_EQ(MD5("abc").size(), 16);
    // EncodeHex writes capitals where MD5Hex writes small letters, so their results cannot be
    // compared directly.
    EXPECT_EQ(EncodeHex(MD5("")), "D41D8CD98F00B204E9800998ECF8427E");
    EXPECT_EQ(DecodeHex("0aff"), QByteArray::fromHex("0aff"));
    // A file that cannot be read gives empty text, which no digest can be: even empty input has 32
    // digits.
    EXPECT_EQ(MD5OfFile("/no/such/file"), "");
}

TEST(RegEx, SearchReplaceAndSubExpressions)
{
    RegEx re;
    re.SearchPattern = "(\\d+)%";
    auto m = re.Search("progress 12% then 57%");
    ASSERT_TRUE(m);
    // The whole match counts as sub-expression 0, so one group makes two.
    EXPECT_EQ(m->SubExpressionCount(), 2);
    EXPECT_EQ(m->SubExpressionString(0), "12%");
    EXPECT_EQ(m->SubExpressionString(1), "12");
    // Counted from 0: "progress " fills positions 0 to 8.
    EXPECT_EQ(m->SubExpressionStartCharacter(1), 9);
    EXPECT_THROW(m->SubExpressionString(2), OutOfBoundsException);
    // Without an argument the search goes on behind the last match in the same text, until a call
    // finds nothing.
    auto next = re.Search();
    ASSERT_TRUE(next);
    EXPECT_EQ(next->SubExpressionString(1), "57");
    EXPECT_FALSE(re.Search());

    RegEx ci;
    ci.SearchPattern = "orvane sd";
    EXPECT_TRUE(ci.Search("/media/ORVANE SD"));     // case ignored by default
    ci.Options.CaseSensitive = true;
    // Starting from the front again means that a miss can come only from the letter case, not from
    // a position left by the search before.
    ci.SearchStartPosition = 0;
    EXPECT_FALSE(ci.Search("/media/ORVANE SD"));

    RegEx rep;
    rep.SearchPattern = "(a)(b)";
    // A group can be written as \2 or as $1, so "ab" becomes "ba".
    rep.ReplacementPattern = "\\2$1";
    EXPECT_EQ(rep.Replace("ab ab"), "ba ab");
    rep.Options.ReplaceAllMatches = true;
    EXPECT_EQ(rep.Replace("ab ab"), "ba ba");

    RegEx bad;
    bad.SearchPattern = "(unclosed";
    // A faulty pattern is reported when it is used, not when it is set.
    EXPECT_THROW(bad.Search("x"), RegExException);
}
