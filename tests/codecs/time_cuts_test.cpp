// Whole seconds, tenths and hundredths cut from times whose binary form lies just below the
// decimal one: each case here loses a unit on the plain multiply-and-cut path.
#include "codecs/TimeCuts.h"

#include <cmath>
#include <limits>
#include <gtest/gtest.h>

TEST(TimeCuts, CutsExactlyWhereTheNaivePathLosesAUnit)
{
    struct Case {
        double seconds;
        qint64 whole;
        int tenths;
        int hundredths;
        double toTenths;
        double toHundredths;
    } cases[] = {
        {4.1, 4, 1, 10, 4.1, 4.1},        // (4.1 - 4) * 10 is 0.99...
        {2.3, 2, 3, 30, 2.3, 2.3},        // 2.3 * 100 is 229.99...
        {8.7, 8, 7, 70, 8.7, 8.7},        // (8.7 - 8) * 10 is 6.99...
        {0.29, 0, 2, 29, 0.2, 0.29},      // 0.29 * 100 is 28.99...
        {1.15, 1, 1, 15, 1.1, 1.15},      // 1.15 * 100 is 114.99...
        {4.6 / 2, 2, 3, 30, 2.3, 2.3},    // a computed share, not a typed literal
        {0.1 + 0.2, 0, 3, 30, 0.3, 0.3},  // 0.30000000000000004: the residue above is cut too
        {8.79, 8, 7, 79, 8.7, 8.79},      // cut, not rounded
        {2.349, 2, 3, 34, 2.3, 2.34},
        {59.99, 59, 9, 99, 59.9, 59.99},
        {600, 600, 0, 0, 600, 600},
        {0, 0, 0, 0, 0, 0},
        {-4.1, -4, 1, 10, -4.1, -4.1},    // toward zero; the digits count the magnitude
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(timecut::WholeSeconds(c.seconds), c.whole);
        EXPECT_EQ(timecut::TenthsOf(c.seconds), c.tenths);
        EXPECT_EQ(timecut::HundredthsOf(c.seconds), c.hundredths);
        EXPECT_EQ(timecut::ToTenths(c.seconds), c.toTenths);
        EXPECT_EQ(timecut::ToHundredths(c.seconds), c.toHundredths);
    }
}

TEST(TimeCuts, ClockShowsHoursMinutesSecondsAndTheTenth)
{
    struct Case { double seconds; qint64 h; int m, s, t; } cases[] = {
        {3725.4, 1, 2, 5, 4},
        {125.2, 0, 2, 5, 2},
        {599.99, 0, 9, 59, 9},
        {36000.1, 10, 0, 0, 1},
        {-65.3, 0, 1, 5, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        const timecut::Clock k = timecut::ClockOf(c.seconds);
        EXPECT_EQ(k.hours, c.h);
        EXPECT_EQ(k.minutes, c.m);
        EXPECT_EQ(k.seconds, c.s);
        EXPECT_EQ(k.tenths, c.t);
    }
}

TEST(TimeCuts, NonFiniteTimesCutToZero)
{
    for (double v : {std::nan(""), std::numeric_limits<double>::infinity(),
                     -std::numeric_limits<double>::infinity()}) {
        EXPECT_EQ(timecut::WholeSeconds(v), 0);
        EXPECT_EQ(timecut::TenthsOf(v), 0);
        EXPECT_EQ(timecut::HundredthsOf(v), 0);
        EXPECT_EQ(timecut::ToTenths(v), 0);
        EXPECT_EQ(timecut::ToHundredths(v), 0);
        const timecut::Clock k = timecut::ClockOf(v);
        EXPECT_EQ(k.hours + k.minutes + k.seconds + k.tenths, 0);
    }
}
