/*
 * Exercises the operations that change how long segments last: merging, splitting at 600 s,
 * dropping zero segments, sharing out an exact total and scaling to a new one. A test loads
 * segment times with useTimes, runs an operation on the session, then reads the outcome back
 * through times(), freqs() and messages(). The operations build on one another, so a share or
 * scaled time above 600 s comes out already split. A refusal is expected to show a message and
 * leave the session unchanged, which is why loops clear the recorded dialogs before counting them.
 */
#include "ModelFixture.h"

#include <limits>

using SessionTimeTest = ModelTest;

namespace {
// Neither NaN nor infinity is caught by a plain "t <= 0" test, so both need a case of their own
// wherever a time is checked.
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();
}

// ---- merge ----

TEST_F(SessionTimeTest, MergeKeepsTheEndsOfTheRange)
{
    Session& s = useTimes({0, 10, 20, 30, 40, 50, 60, 70});
    // Indexes count from 0 and both ends belong to the range: 30 + 40 + 50 + 60 = 180. A reversed
    // range adds up to 0.
    EXPECT_EQ(s.AddSegTimes(3, 6), 180);
    EXPECT_EQ(s.AddSegTimes(4, 3), 0);
    w.lstSelected = {3, 4, 5, 6};
    s.MergeSegs(3, 6);
    // The first segment of the range keeps its 30 s. The others become one segment of 40 + 50 + 60
    // = 150 s, which carries the frequency of the last one, 7.
    EXPECT_EQ(times(), L({0, 10, 20, 30, 150, 70}));
    EXPECT_EQ(freqs(), L({1, 2, 3, 4, 7, 8}));
    EXPECT_EQ(s.curSegNum(), 4);
    EXPECT_TRUE(w.lstSelected.isEmpty());
    EXPECT_TRUE(Globals::Changed);
    expectCounters();
}

TEST_F(SessionTimeTest, MergeAtTheSegmentLimit)
{
    Session& s = useTimes({0, 100, 300.1, 299.9, 20});
    s.MergeSegs(1, 3);                       // 300.1 + 299.9 is exactly 600
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_EQ(times(), L({0, 100, 600, 20}));

    // The first segment of the range stays apart, so its 100 s do not count towards the limit.
    // Here 300.1 + 300 = 600.1 s is just too long.
    Session& t = useTimes({0, 100, 300.1, 300, 20});
    t.MergeSegs(1, 3);
    EXPECT_EQ(messages(), QStringList({"Total time of merged segments cannot exceed 10 minutes."}));
    EXPECT_EQ(times(), L({0, 100, 300.1, 300, 20}));
}

TEST_F(SessionTimeTest, MergeNeedsThreeSegments)
{
    Session& s = useTimes({0, 10, 20});
    s.MergeSegs(1, 2);
    // The range 2 to 5 names four indexes, but the session ends at index 2, so it gets the same
    // refusal.
    s.MergeSegs(2, 5);
    EXPECT_EQ(messages(), QStringList({"You must select more than 2 segments to merge.",
                                       "You must select more than 2 segments to merge."}));
    EXPECT_EQ(times(), L({0, 10, 20}));
}

// ---- the segment limit ----

TEST_F(SessionTimeTest, LongSegmentsSplitAtTheLimit)
{
    // Pieces of 600 s come first and the rest goes last. An exact multiple such as 1200 must not
    // leave a piece of 0 s behind.
    struct Case {
        double time;
        QList<double> pieces;
    };
    const Case cases[] = {
        {1250, {0, 600, 600, 50}},
        {1200, {0, 600, 600}},
        {600, {0, 600}},
        {601, {0, 600, 1}},
        {600.5, {0, 600, 0.5}},
    };
    for (const Case& c : cases) {
        Session& s = useTimes({0, c.time});
        s.segs[1]->SetVolume(33);
        s.CheckSegsMaxTime();
        EXPECT_EQ(times(), c.pieces) << c.time;
        for (size_t i = 1; i < s.segs.size(); ++i) {
            // Each piece copies the values of the segment it was cut from: the fixture's frequency
            // 2 for index 1, and the volume set above.
            EXPECT_EQ(s.segs[i]->Frequency(), 2);
            EXPECT_EQ(s.segs[i]->Volume(), 33);
        }
        EXPECT_EQ(s.numSegs(), int(s.segs.size()));
        // TotalTime gives whole seconds, so 600.5 s reads as 600.
        EXPECT_EQ(s.TotalTime(), std::floor(c.time));
    }
}

TEST_F(SessionTimeTest, ZeroSegmentsAfterTheFirstAreRemoved)
{
    Session& s = useTimes({0, 10, 0, 0, 20, 0});
    // The slider starts on the sixth segment. Only three remain after the removal, so the current
    // segment has to be pulled back into range.
    w.SetControlProperty("sldSeg", -1, "Value", 6);
    s.CheckSegsMaxTime();
    EXPECT_EQ(times(), L({0, 10, 20}));
    // Frequencies 1, 2 and 5 show which segments survived: those at the old indexes 0, 1 and 4.
    EXPECT_EQ(freqs(), L({1, 2, 5}));
    EXPECT_LE(s.curSegNum(), s.numSegs());

    // A jump segment is inserted with 0 s after the current segment and becomes the current one.
    // The next limit check removes it again like any other zero segment.
    Session& j = useTimes({0, 10, 20});
    w.SetControlProperty("sldSeg", -1, "Value", 3);
    j.InsertJumpSeg();
    EXPECT_EQ(times(), L({0, 10, 20, 0}));
    EXPECT_EQ(j.curSegNum(), 4);
    expectCounters();
    j.CheckSegsMaxTime();
    EXPECT_EQ(times(), L({0, 10, 20}));
}

TEST_F(SessionTimeTest, SplittingRefusesTimesItCannotSplit)
{
    const double bad[] = {-5, kNaN, kInf};
    for (double t : bad) {
        Session& s = useTimes({0, t, 10});
        fw::DialogScript::ClearRecords();
        s.CheckSegsMaxTime();
        EXPECT_EQ(messages().size(), 1) << t;
        // The count is compared here instead of the times, because a list holding NaN never equals
        // itself.
        EXPECT_EQ(s.numSegs(), 3);
    }
    // 255 pieces fit, 256 do not.
    Session& fits = useTimes({0, 254 * 600.0});
    fw::DialogScript::ClearRecords();
    fits.CheckSegsMaxTime();
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_EQ(fits.numSegs(), 255);

    Session& tooMany = useTimes({0, 255 * 600.0});
    tooMany.CheckSegsMaxTime();
    EXPECT_EQ(messages().size(), 1);
    EXPECT_EQ(times(), L({0, 255 * 600.0}));
}

// ---- exact session time ----

TEST_F(SessionTimeTest, ExactTimeSharesTheTimeOut)
{
    useTimes({0, 10, 20, 30, 40});
    EXPECT_TRUE(sess().ExactSessionTime(100, 0, 0));
    EXPECT_EQ(times(), L({0, 25, 25, 25, 25}));
    EXPECT_EQ(sess().TotalTime(), 100);

    // The first segment goes from 5 s to 0. The others get 33.33 s each, and the next-to-last
    // takes the missing hundredth: 100 - 2 * 33.33 = 33.34.
    useTimes({5, 10, 20, 30});
    sess().ExactSessionTime(100, 0, 0);
    EXPECT_EQ(times(), L({0, 33.33, 33.34, 33.33}));

    // The share is cut, not rounded, and 2.3 (2.2999... in binary) keeps its hundredths: a
    // plain multiply-and-cut gives 2.29 and hands the lost hundredth to the next-to-last.
    useTimes({0, 10, 20});
    sess().ExactSessionTime(4.6, 0, 0);
    EXPECT_EQ(times(), L({0, 2.3, 2.3}));
}

TEST_F(SessionTimeTest, ExactTimeWithFades)
{
    useTimes({0, 10, 20, 30, 40});
    // The fade-in takes segment 1, and the remaining 90 s are shared by three segments.
    sess().ExactSessionTime(100, 10, 0);
    EXPECT_EQ(times(), L({0, 10, 30, 30, 30}));

    // Only a fade-out: segment 1 shares in the division (it used to keep its time, which the
    // next-to-last then absorbed).
    useTimes({0, 7, 20, 30, 40});
    sess().ExactSessionTime(100, 0, 20);
    // 80 s over three segments is 26.66 after the cut. The last one before the fade-out takes the
    // rest, 80 - 2 * 26.66 = 26.68.
    EXPECT_EQ(times(), L({0, 26.66, 26.66, 26.68, 20}));
    useTimes({0, 10, 20});
    EXPECT_TRUE(sess().ExactSessionTime(100, 0, 10));
    EXPECT_EQ(times(), L({0, 90, 10}));
    EXPECT_EQ(sess().TotalTime(), 100);

    useTimes({0, 7, 20, 30, 40});
    sess().ExactSessionTime(100, 10, 20);
    EXPECT_EQ(times(), L({0, 10, 35, 35, 20}));
}

TEST_F(SessionTimeTest, ExactTimeRefusesWhatItCannotShare)
{
    struct Case {
        std::initializer_list<double> times;
        double total, in, out;
    };
    const Case cases[] = {
        {{0, 10, 20}, 0, 0, 0},          // no time
        {{0}, 100, 0, 0},                // nothing to share among
        {{0, 10}, 100, 10, 0},           // no body after the fade-in
        {{0, 10, 20}, 100, 10, 10},      // no body between the fades
        {{0, 10, 20, 30}, kNaN, 0, 0},
        {{0, 10, 20, 30}, kInf, 0, 0},
        {{0, 10, 20, 30}, -60, 0, 0},
        {{0, 10, 20, 30, 40}, 100, 60, 60},  // fades longer than the session
    };
    for (const Case& c : cases) {
        useTimes(c.times);
        const QList<double> before = times();
        fw::DialogScript::ClearRecords();
        EXPECT_FALSE(sess().ExactSessionTime(c.total, c.in, c.out)) << c.total;
        EXPECT_EQ(messages().size(), 1) << c.total;
        EXPECT_EQ(times(), before) << c.total;
    }
    // The records are cleared in each round, so this is the message of the last case, where 60 +
    // 60 is more than 100.
    EXPECT_EQ(messages(), QStringList({"The fades are longer than the session time."}));
}

TEST_F(SessionTimeTest, ExactTimeKeepsSegmentsWithinTheLimit)
{
    useTimes({0, 10, 20});
    sess().ExactSessionTime(1500, 0, 0);
    // Each share is 750 s, which the limit turns into 600 + 150.
    EXPECT_EQ(times(), L({0, 600, 150, 600, 150}));
    EXPECT_EQ(sess().TotalTime(), 1500);
    expectCounters();
}

// ---- scaling the session time ----

TEST_F(SessionTimeTest, ScaleToANewTotal)
{
    useTimes({0, 30, 30, 60});
    sess().AdjustTotalTime(90);
    // The factor is 90 / 120 = 0.75.
    EXPECT_EQ(times(), L({0, 22.5, 22.5, 45}));
    EXPECT_EQ(sess().curSegNum(), 1);
    EXPECT_EQ(w.sliderValue(), 1);

    // The exact sum of the scaled times is the divisor, not the whole seconds of the total.
    useTimes({0, 30, 30.5, 30});
    EXPECT_TRUE(sess().AdjustTotalTime(181));
    // 181 / 90.5 is exactly 2. With 90 as the divisor the first 30 s would become 60.33.
    EXPECT_EQ(times(), L({0, 60, 61, 60}));

    // A first segment that is not 0 s is not scaled: it goes to 0 and the rest fill the time.
    useTimes({10, 30, 30});
    sess().AdjustTotalTime(140);
    EXPECT_EQ(times(), L({0, 70, 70}));

    // A session shorter than a second scales too.
    useTimes({0, 0.4, 0.5});
    EXPECT_TRUE(sess().AdjustTotalTime(60));
    EXPECT_EQ(times(), L({0, 26.67, 33.33}));
}

TEST_F(SessionTimeTest, ScaledSessionLastsTheNewTimeToTheHundredth)
{
    // Whole seconds (20 of 20.4) as the divisor ended this at 101.5 s with the third segment
    // cut to 0 s.
    useTimes({0, 10.2, 0.1, 10.1});
    EXPECT_DOUBLE_EQ(sess().ScaledTimeSum(), 20.4);
    EXPECT_TRUE(sess().AdjustTotalTime(100));
    // 10.1 s scales to 49.5098 and ends as 49.5. The next-to-last takes what is left, 100 - 50 -
    // 49.5 = 0.5, instead of its own 0.49, so the sum holds.
    EXPECT_EQ(times(), L({0, 50, 0.5, 49.5}));
    double sum = 0;
    for (double t : times())
        sum += t;
    EXPECT_DOUBLE_EQ(sum, 100);
}

TEST_F(SessionTimeTest, ScaleRefusesADivisorOfZeroAndBadTotals)
{
    struct Case {
        std::initializer_list<double> times;
        double total;
    };
    const Case cases[] = {
        {{0, 0, 0}, 60},       // total 0 s: would divide by zero
        {{0, 30, 30}, kNaN},
        {{0, 30, 30}, kInf},
        {{0, 30, 30}, -30},
        {{0, 30, 30}, 0},
        {{0, 30, 30}, 1e9},    // more pieces than a session may hold
    };
    for (const Case& c : cases) {
        useTimes(c.times);
        const QList<double> before = times();
        fw::DialogScript::ClearRecords();
        EXPECT_FALSE(sess().AdjustTotalTime(c.total)) << c.total;
        EXPECT_EQ(messages().size(), 1) << c.total;
        EXPECT_EQ(times(), before) << c.total;
        for (double t : times())
            EXPECT_TRUE(std::isfinite(t));
    }
}

TEST_F(SessionTimeTest, ScaleKeepsSegmentsWithinTheLimit)
{
    useTimes({0, 300, 300});
    sess().AdjustTotalTime(1800);
    // The factor 3 makes each segment 900 s, split into 600 + 300.
    EXPECT_EQ(times(), L({0, 600, 300, 600, 300}));
    EXPECT_EQ(sess().TotalTime(), 1800);
    // SessVals has to keep one entry per segment, the pieces made by the split included.
    EXPECT_EQ(sess().SessVals.size(), 5);
}

TEST_F(SessionTimeTest, FadeAdjustmentsDoNothing)
{
    useTimes({0, 10});
    sess().AdjustFadeIn();
    sess().AdjustFadeOut();
    EXPECT_EQ(times(), L({0, 10}));
}
