// The wizard's segment lengths: drawing, trimming, balancing and framing.
#include "globals/Globals.h"
#include "framework_core/Dialogs.h"
#include "framework_base/Random.h"
#include "support/ScriptedDraws.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

namespace {

// The fields stand in the order of the parameters of CalcSegTimes, because the tests fill them by
// position.
struct Args {
    double total, vary;
    int count;
    double segLen, fadeIn, fadeOut;
    int fractional;
    bool withFades;
};

// The list is taken by value, so sorting leaves the caller's order alone.
QList<double> sorted(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v;
}

// The round brackets matter: with braces this would be a list of the two numbers n and v.
QList<double> repeat(double v, int n) { return QList<double>(n, v); }

class WizardTimesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The tests count the recorded messages, so each one has to start with an empty record.
        fw::DialogScript::Begin();
        fw::DialogScript::ClearRecords();
    }
    void TearDown() override { fw::DialogScript::End(); }
    // No value means that the calculation gave up, which differs from an empty list. The scripted
    // draws take the place of the random ones, so a test decides each length.
    std::optional<QList<double>> run(const Args& a, const ScriptedDraws& d)
    {
        return Globals::CalcSegTimes(a.total, a.vary, a.count, a.segLen, a.fadeIn, a.fadeOut,
                                     a.fractional, a.withFades, d.fn());
    }
};

} // namespace

TEST_F(WizardTimesTest, CasesWithScriptedDraws)
{
    struct Case {
        const char* name;
        Args args;
        QList<qint64> draws;
        QList<double> expected;   // in order when ordered, else compared sorted
        bool ordered;
        // The lowest and highest value the first draw is asked for, which shows the base length
        // and the variation applied to it.
        QPair<qint64, qint64> firstBounds;
    };
    // A framed list is a 0, the fade-in, the body and the fade-out. The body alone fills the
    // total, 18 * 30 = 540, and the fades come on top.
    QList<double> framed = {0, 30};
    framed << repeat(30, 18) << 30;
    QList<double> base54 = repeat(54, 10);
    // 17 * 35 is 595, so a single 5 fills up the 600.
    QList<double> b600 = repeat(35, 17);
    b600 << 5;
    // With 25 percent variation, 30 gives bounds of 22.5 and 37.5, cut to 22 and 37. The draws 22,
    // 22, 22, 22 and 34 make 122; the excess of 22 equals one draw, which is dropped whole. For
    // 12.5 the draws are percentages from 75 to 125, and 100 gives 12: nine of them make 108, so
    // one shrinks by 8 to 4. Without a segment length the base is 540 / 10 = 54. A fade of 0 adds
    // no entry.
    const Case cases[] = {
        {"540 framed", {540, 0, 10, 30, 30, 30, 0, true}, {}, framed, true, {30, 30}},
        {"600 by 35", {600, 0, 10, 35, 0, 0, 0, false}, {}, b600, false, {35, 35}},
        {"excess equals a draw", {100, 25, 10, 30, 0, 0, 0, false}, {22, 22, 22, 22, 34},
         {22, 22, 22, 34}, false, {22, 37}},
        {"base from the count", {540, 0, 10, 0, 0, 0, 0, false}, {}, base54, true, {54, 54}},
        {"60 by 29 gives a base of 28", {60, 0, 10, 29, 0, 0, 0, false}, {}, {4, 28, 28},
         false, {28, 28}},
        {"fractional 12.5", {100, 25, 10, 12.5, 0, 0, 1, false}, QList<qint64>(9, 100),
         {4, 12, 12, 12, 12, 12, 12, 12, 12}, false, {75, 125}},
        {"no fade-in", {60, 0, 10, 30, 0, 30, 0, true}, {}, {0, 30, 30, 30}, true, {30, 30}},
        {"one draw a multiple of the total", {15, 0, 10, 60, 0, 0, 0, false}, {}, {60}, true,
         {60, 60}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedDraws d(c.draws);
        const auto got = run(c.args, d);
        ASSERT_TRUE(got.has_value());
        // The shuffle may move a shortened length anywhere, so cases with unequal lengths are
        // compared sorted.
        EXPECT_EQ(c.ordered ? *got : sorted(*got), c.ordered ? c.expected : sorted(c.expected));
        ASSERT_FALSE(d.asked().isEmpty());
        EXPECT_EQ(d.asked().first(), c.firstBounds);
    }
}

TEST_F(WizardTimesTest, ShuffleKeepsTheTrimmedLengths)
{
    // 600 by 35 trims to seventeen 35s and a 5; the shuffle moves the 5 where the draws say.
    QList<qint64> draws(18, 35);
    draws << 0;   // the last place (the 5) swaps with the first
    for (int i = 16; i > 0; --i)
        draws << i;   // every other place stays
    ScriptedDraws d(draws);
    const auto got = run({600, 0, 10, 35, 0, 0, 0, false}, d);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->first(), 5);
    EXPECT_EQ(std::accumulate(got->begin(), got->end(), 0.0), 600);
}

TEST_F(WizardTimesTest, TheDrawLimitGivesNoList)
{
    ScriptedDraws d;
    // Lengths of 5 would need 1440 draws to fill 7200, so the limit is reached first.
    EXPECT_FALSE(run({7200, 0, 10, 5, 30, 30, 0, true}, d).has_value());
    EXPECT_EQ(d.asked().size(), 1001);
    ASSERT_EQ(fw::DialogScript::Records().size(), 1);
    EXPECT_EQ(fw::DialogScript::Records().first().text, "Infinite loop exited");
}

TEST_F(WizardTimesTest, NothingToFillGivesAnEmptyBody)
{
    const struct {
        Args args;
        QList<double> expected;
    } cases[] = {
        {{0, 25, 10, 30, 30, 30, 0, true}, {0, 30, 30}},
        {{-5, 25, 10, 30, 0, 0, 0, false}, {}},
        {{600, 25, 0, 0, 0, 20, 0, true}, {0, 20}},
    };
    for (const auto& c : cases) {
        ScriptedDraws d;
        const auto got = run(c.args, d);
        ASSERT_TRUE(got);
        EXPECT_EQ(*got, c.expected);
        EXPECT_TRUE(d.asked().isEmpty());
    }
    EXPECT_TRUE(fw::DialogScript::Records().isEmpty());
}

TEST_F(WizardTimesTest, SeededSettingsThatPassTheChecksGivePositiveLengthsThatAddUp)
{
    // No draws are passed in below, so the calculation uses its own generator; the seed makes each
    // run repeat the same lengths.
    fw::Random::SeedNewGenerators(2026);
    fw::Random pick(7);
    int checked = 0;
    for (int i = 0; i < 400; ++i) {
        const bool fractionalLen = pick.InRange(0, 3) == 0;
        const double segLen = double(pick.InRange(1, 300)) + (fractionalLen ? 0.5 : 0);
        // The total is at least a minute and at least two segments: a length of 300 needs 600 or
        // more.
        const double total = std::max(60.0, 2 * segLen) + double(pick.InRange(0, 3000));
        const double vary = pick.InRange(0, 1) ? 25 : 0;
        const auto got = Globals::CalcSegTimes(total, vary, 10, segLen, 0, 0,
                                               fractionalLen ? 1 : 0, false);
        if (!got)
            continue;   // the draw limit, reported
        ++checked;
        for (double t : *got)
            ASSERT_GT(t, 0) << "segLen " << segLen << " total " << total;
        // Fractional lengths are held only to being positive; the exact sum is asked of whole
        // ones.
        if (!fractionalLen) {
            EXPECT_EQ(std::accumulate(got->begin(), got->end(), 0.0), total);
        }
    }
    fw::Random::UnseedNewGenerators();
    // Skipped rounds check nothing, so this makes sure that most of the 400 really gave a list.
    EXPECT_GT(checked, 300);
}

TEST_F(WizardTimesTest, ShortestDrawIsASecondForTheSmallestBase)
{
    ScriptedDraws d;
    ASSERT_TRUE(run({60, 25, 10, 1, 0, 0, 0, false}, d));
    ASSERT_FALSE(d.asked().isEmpty());
    // 25 percent around 1 is 0.75 to 1.25, which would be cut to 0 and 1. The lower bound is
    // raised to 1 so that no segment gets a length of zero.
    EXPECT_EQ(d.asked().first(), qMakePair(qint64(1), qint64(1)));
}
