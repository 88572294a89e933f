// The small value helpers, the frequency bands, the graph series and the tone tables.
#include "globals/Globals.h"

#include <gtest/gtest.h>
#include <cmath>

using namespace Globals;

TEST(GlobalsState, FirstValues)
{
    // These first values hold only while nothing earlier in the same process has changed the
    // globals, since they are shared state that no fixture resets.
    EXPECT_FALSE(Changed);
    EXPECT_DOUBLE_EQ(currentVer, 1.5);
    EXPECT_TRUE(wndList.isEmpty());
    EXPECT_TRUE(t.isEmpty());
    EXPECT_EQ(curValue, 0);
    EXPECT_EQ(wAbout, nullptr);
    EXPECT_TRUE(oVolume.IsNull());
    EXPECT_TRUE(appDataFolder.IsNull());
}

TEST(GlobalsPad, PadsShortTextsOnly)
{
    struct Case { const char* text; int width; const char* want; };
    // Zeros go in front up to the width, and an empty text becomes all zeros. A text already as
    // long as the width or longer comes back whole: "123" at width 2 is not cut. A text of two
    // characters stays as it is even when the width is larger, so "5" at width 5 gives "00005" but
    // "ab" gives "ab".
    const Case cases[] = { { "5", 2, "05" }, { "", 2, "00" }, { "12", 2, "12" },
                           { "123", 2, "123" }, { "", 1, "0" }, { "7", 1, "7" },
                           { "5", 5, "00005" }, { "ab", 5, "ab" } };
    for (const auto& c : cases)
        EXPECT_EQ(Pad(QString::fromLatin1(c.text), c.width), QString::fromLatin1(c.want))
            << c.text << " width " << c.width;
}

TEST(GlobalsHundredths, CutsWithoutLosingExactValues)
{
    struct Case { double in, want; };
    // The third decimal is dropped, not rounded: 2.349 gives 2.34 and 200.567 gives 200.56. Values
    // that already have two decimals must survive the float error of scaling: 0.29 * 100 is
    // 28.999999999999996 and 4.35 * 100 is 434.99999999999994, so a bare floor would return 0.28
    // and 4.34.
    const Case cases[] = { { 2.349, 2.34 }, { 7, 7 }, { 8.2, 8.2 }, { 0.29, 0.29 },
                           { 4.35, 4.35 }, { 215.743, 215.74 }, { 200.567, 200.56 },
                           { 1.005, 1.0 }, { 0, 0 } };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(HundredthsVal(c.in), c.want) << c.in;
    // NaN equals nothing, itself included, so this passes only if a real zero comes back.
    EXPECT_EQ(HundredthsVal(std::nan("")), 0);
}

TEST(GlobalsAngles, Conversions)
{
    EXPECT_DOUBLE_EQ(percentToDegrees(50), 180);
    // The expected value is pi cut to seven decimals. EXPECT_DOUBLE_EQ allows only a few units in
    // the last place, so a switch to full-precision pi would fail here.
    EXPECT_DOUBLE_EQ(degreesTOradians(180), 3.1415926);
}

TEST(GlobalsOSVersion, ParsesAndPicksCurrentPaths)
{
    EXPECT_EQ(OSTargetVerNumFrom(QStringLiteral("10.9.5")), 9);
    // The second component is read as a whole number, so "10.10" is 10 and ranks above the 9 of
    // "10.9.5". A text without a second component gives 0.
    EXPECT_EQ(OSTargetVerNumFrom(QStringLiteral("10.10")), 10);
    EXPECT_EQ(OSTargetVerNumFrom(QStringLiteral("10.6.8")), 6);
    EXPECT_EQ(OSTargetVerNumFrom(QStringLiteral("10")), 0);
    EXPECT_EQ(OSTargetVerNumFrom(QString()), 0);
    // Every caller takes the current media path from 7 on.
    EXPECT_GE(GetOSTargetVerNum(), 7);
    EXPECT_TRUE(GetOSTargetString().isEmpty());
}

TEST(GlobalsBands, EdgesAndGaps)
{
    struct Case { double hz; const char* band; };
    // Both edges of a named band belong to it, and the next band starts 0.01 higher. Gamma is the
    // answer for whatever fits no other band: values from 25.01 up, negative ones, and those in
    // the gaps, such as 3.005. An average can land in a gap too: (3 + 3 + 3.02) / 3 is about
    // 3.0067.
    const Case cases[] = { { 0, "Delta" }, { 3, "Delta" }, { 3.005, "Gamma" }, { 3.01, "Theta" },
                           { 7, "Theta" }, { 7.005, "Gamma" }, { 7.01, "Alpha" }, { 13, "Alpha" },
                           { 13.005, "Gamma" }, { 13.01, "Beta" }, { 25, "Beta" },
                           { 25.01, "Gamma" }, { -1, "Gamma" }, { 3.05, "Theta" },
                           { (3 + 3 + 3.02) / 3, "Gamma" } };
    for (const auto& c : cases)
        EXPECT_EQ(FreqBandName(c.hz), QString::fromLatin1(c.band)) << c.hz;
}

TEST(GlobalsMakeRange, Series)
{
    using V = QList<double>;
    EXPECT_EQ(MakeRange(0, 10, 2.5), (V{ 0, 2.5, 5, 7.5, 10 }));
    // The end is included only when a step lands on it; here the next value would be 12, so the
    // series stops at 9.
    EXPECT_EQ(MakeRange(0, 10, 3), (V{ 0, 3, 6, 9 }));
    // A zero step does not loop or divide; it gives just the two ends.
    EXPECT_EQ(MakeRange(0, 10, 0), (V{ 0, 10 }));
    EXPECT_EQ(MakeRange(0, 10, 20), (V{ 0 }));
    // A step that leads away from the end gives nothing, not even the start.
    EXPECT_EQ(MakeRange(10, 0, 2), V{});
    EXPECT_EQ(MakeRange(10, 0, -2), (V{ 10, 8, 6, 4, 2, 0 }));
    const V tenths = MakeRange(0, 1, 0.1);
    ASSERT_EQ(tenths.size(), 11);
    // This comparison is exact. Adding 0.1 ten times gives 0.9999999999999999, while 10 * 0.1 is
    // 1.0, so a running sum would fail here.
    EXPECT_EQ(tenths.last(), 1.0);
    EXPECT_DOUBLE_EQ(tenths[3], 0.30000000000000004);   // one multiplication, not added up
}

TEST(GlobalsMakeRange, LastValueDespiteFloatError)
{
    const QList<double> r = MakeRange(0, 0.7, 0.1);   // 0.7 / 0.1 is 6.999999999999999
    ASSERT_EQ(r.size(), 8);
    // 7 * 0.1 is 0.7000000000000001, so the last value has to be the given end itself and not the
    // product.
    EXPECT_EQ(r.last(), 0.7);
    EXPECT_EQ(MakeRange(0, 0.3, 0.1).size(), 4);
}

TEST(GlobalsMakeRange, RefusesHugeOrBrokenSteps)
{
    // A series that would be too long is refused as a whole, not cut short; ten thousand values
    // still pass.
    EXPECT_TRUE(MakeRange(0, 1e9, 1).isEmpty());
    EXPECT_EQ(MakeRange(0, 9999, 1).size(), 10000);
    EXPECT_TRUE(MakeRange(0, 10, std::nan("")).isEmpty());
    EXPECT_TRUE(MakeRange(0, 10, INFINITY).isEmpty());
    // 10 / 1e-320 overflows to infinity, so the number of steps must be checked before it is
    // turned into an integer.
    EXPECT_TRUE(MakeRange(0, 10, 1e-320).isEmpty());
    // The zero step would otherwise return both ends, and one of them is infinite here.
    EXPECT_TRUE(MakeRange(0, INFINITY, 0).isEmpty());
}

TEST(GlobalsOster, TableEdgesAndOutside)
{
    struct Case { double f, want; };
    // The first and last table points count as inside, and anything beyond them gives 0. Between
    // two points the result lies between their pitches: 10 falls between 9.551 and 10.604, which
    // stand for 230 and 240, and gives 234.27.
    const Case cases[] = { { 0.235, 10 }, { 0.3, 13.12 }, { 10, 234.27 }, { 26.25, 460 },
                           { 0.444, 20 }, { 2.054, 100 }, { 0.2, 0 }, { 26.26, 0 },
                           { -3, 0 }, { 0.234, 0 } };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(OsterCurve(c.f, 1), c.want) << c.f;
    EXPECT_EQ(OsterCurve(std::nan(""), 1), 0);
}

TEST(GlobalsOster, EveryPointGivesItsOwnPitch)
{
    // Place i stands for a pitch of 10 * (i + 1), from 0.235 for 10 to 26.25 for 460. The points
    // crowd together at the end, where 26.249 and 26.25 are still 10 apart in pitch, so a lookup
    // that takes a neighbouring point shows up here.
    const double F[] = { 0.235, 0.444, 0.615, 0.768, 0.964, 1.21, 1.451, 1.659, 1.856, 2.054,
                         2.265, 2.581, 2.903, 3.266, 3.669, 4.073, 4.596, 5.104, 5.835, 6.821,
                         7.66, 8.599, 9.551, 10.604, 12.037, 13.935, 15.396, 17.023, 18.571,
                         19.453, 20.815, 21.767, 22.41, 23.248, 23.843, 24.459, 24.813, 25.14,
                         25.604, 25.771, 26.026, 26.103, 26.185, 26.232, 26.249, 26.25 };
    for (int i = 0; i < 46; ++i)
        EXPECT_DOUBLE_EQ(OsterCurve(F[i], 1), 10.0 * (i + 1)) << F[i];
}

TEST(GlobalsMusicalNote, EveryNoteAndOctave)
{
    const char* names[] = { "A", "A#", "B", "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#" };
    const double octave1[] = { 55, 58.28, 61.74, 65.4, 69.28, 73.4, 77.8, 82.4, 87.32, 92.48,
                               98, 103.84 };
    for (int note = 0; note < 12; ++note) {
        // Octave 0 is treated as octave 1 and does not give a zero frequency.
        EXPECT_EQ(SetToMusicalNote(note, 0), SetToMusicalNote(note, 1)) << names[note];
        for (int octave = 1; octave <= 8; ++octave) {
            const QString text = SetToMusicalNote(note, octave);
            // The octave multiplies the base frequency and does not double it each time: A in
            // octave 3 is 55 * 3 = 165, not 220.
            EXPECT_NEAR(text.toDouble(), octave1[note] * octave, 1e-9)
                << names[note] << octave;
            // Never the float noise of the product (196.20000000000002).
            EXPECT_LE(text.section(QLatin1Char('.'), 1).size(), 2) << text.toStdString();
        }
    }
    EXPECT_EQ(SetToMusicalNote(0, 3), QStringLiteral("165"));
    EXPECT_EQ(SetToMusicalNote(0, 4), QStringLiteral("220"));
    EXPECT_EQ(SetToMusicalNote(11, 4), QStringLiteral("415.36"));
    EXPECT_EQ(SetToMusicalNote(1, 3), QStringLiteral("174.84"));
    // 65.4 * 3 is printed without a trailing zero, so the text has one decimal here and none for
    // whole numbers.
    EXPECT_EQ(SetToMusicalNote(3, 3), QStringLiteral("196.2"));
    EXPECT_TRUE(SetToMusicalNote(-1, 2).isEmpty());
    EXPECT_TRUE(SetToMusicalNote(12, 2).isEmpty());
}
