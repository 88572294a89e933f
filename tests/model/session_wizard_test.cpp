// The random session generator and the append operation: lengths, value lists, locked rows,
// fades, the finishing steps and the refusals that leave the session as it was.
#include "ModelFixture.h"

#include "model/SessionWizard.h"
#include "framework_base/Random.h"
#include "framework_base/Text.h"
#include "support/ScriptedDraws.h"

#include <numeric>

using wizard::WizardSettings;

namespace {

// Plain settings: ranged light 8..13 Hz around 10, isochronic sound at 180 Hz, synchronized
// phases, no fades.
WizardSettings plain()
{
    WizardSettings s;
    s.fadeIn = s.fadeOut = false;
    return s;
}

// With this type the light frequency is the primary whatever the slider says, so tests of sound,
// phases, fades or lengths can expect a fixed value.
WizardSettings single()
{
    WizardSettings s = plain();
    s.sessType = QStringLiteral("Single Frequency");
    return s;
}

// A usual plan with a first segment of 0 s; it lasts 120 s in all.
const QList<double> kFive = {0, 30, 30, 30, 30};

} // namespace

// Fixture that hands settings and scripted draws straight to Wizard, so no page has to be filled
// in and each random choice can be fixed by the test. The helpers below read one value per
// segment, in session order, for comparison with a plain list.
class SessionWizardTest : public ModelTest {
protected:
    bool generate(const WizardSettings& s, const std::optional<QList<double>>& t, bool fresh,
                const ScriptedDraws& d = ScriptedDraws())
    {
        // An empty optional for the lengths means that the session's own lengths are kept and only
        // unlocked rows are remade. With fresh false, given lengths are added to the session
        // instead of replacing it.
        return sess().Wizard(s, t, fresh, d.fn());
    }
    template <class F> QList<double> each(F f) const
    {
        QList<double> v;
        for (const SegmentPtr& s : Globals::sess->segs)
            v << f(*s);
        return v;
    }
    QList<double> lightFreqs() const { return each([](const Segment& s) { return s.Frequency(); }); }
    QList<double> bright() const { return each([](const Segment& s) { return s.Brightness(); }); }
    QList<double> volumes() const { return each([](const Segment& s) { return s.Volume(); }); }
    // The whole text line of each segment, so one comparison notices a change in any value the
    // line holds.
    QStringList lines() const
    {
        QStringList l;
        for (const SegmentPtr& s : Globals::sess->segs)
            l << s->ValueLine();
        return l;
    }
    // Locks are row numbers counted from 0. The grid and the global list are set together so that
    // they agree on what is locked.
    void lock(const QList<int>& rows)
    {
        w.FillGridFromSession(rows);
        Globals::lstParamsChkd = rows;
    }
};

TEST_F(SessionWizardTest, LightFrequencyFollowsTheSliderAndTheBounds)
{
    struct Case {
        const char* name;
        int slider;
        QString type;
        QList<qint64> draws;
        QList<double> expected;
    };
    // Each unforced element first takes a likelihood draw. At 5 or less, a percentage and a whole
    // number follow, and their product is the frequency: in "slider 10" the draws 1, 80, 12 give
    // 12 * 80% = 9.6. The result is then held between 8 and 13: in "slider 3" the draws 61 and 8
    // give 4.88, which becomes 8, and 100 and 100 give 100, which becomes 13.
    const Case cases[] = {
        // Ends forced to the primary; between them a draw above 5 picks it, else the bounds.
        {"slider 10", 10, "Custom", {6, 1, 80, 12, 10}, {10, 10, 9.6, 10, 10}},
        // No draw of 5 or less ever picks the primary.
        {"slider 5", 5, "Custom", {5, 100, 13, 1, 100, 13, 5, 100, 13}, {10, 13, 13, 13, 10}},
        // Nothing forced: every element drawn and held between the bounds.
        {"slider 3", 3, "Custom", {3, 61, 8, 3, 100, 13, 3, 50, 13, 3, 100, 9, 3, 100, 100},
         {8, 13, 8, 9, 13}},
        {"slider 0", 0, "Custom", {0, 100, 12, 1, 100, 11, 0, 100, 10, 1, 100, 9, 0, 100, 8},
         {12, 11, 10, 9, 8}},
        {"single frequency", 0, "Single Frequency", {}, {10, 10, 10, 10, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WizardSettings s = plain();
        s.lightLikely = c.slider;
        s.sessType = c.type;
        ScriptedDraws d(c.draws);
        ASSERT_TRUE(generate(s, kFive, true, d));
        EXPECT_EQ(lightFreqs(), c.expected);
        if (c.type == "Custom") {
            ASSERT_FALSE(d.asked().isEmpty());
            // The likelihood draw runs from 1 to the slider value, so a slider of 5 or less can
            // never produce the draw above 5 that picks the primary.
            EXPECT_EQ(d.asked().first(), qMakePair(qint64(1), qint64(c.slider)));
        }
    }
    // The bound draws: a percentage from Lo / Hi, then a whole number between the bounds.
    ScriptedDraws d({1});
    WizardSettings s = plain();
    ASSERT_TRUE(generate(s, kFive, true, d));
    // 8 / 13 is 61.5%, cut to 61. As 61% of 13 is 7.93, a product can still fall below the low
    // bound, and the hold afterwards is needed.
    EXPECT_EQ(d.asked()[1], qMakePair(qint64(61), qint64(100)));
    // The high bound is passed first, so a draw function has to accept its limits in either order.
    EXPECT_EQ(d.asked()[2], qMakePair(qint64(13), qint64(8)));
}

TEST_F(SessionWizardTest, SeededRangedFrequenciesStayWithinTheirBounds)
{
    // Real draws are used here, seeded so that a failing run can be repeated.
    fw::Random::SeedNewGenerators(11);
    WizardSettings s = plain();
    s.lightLikely = 3;
    ASSERT_TRUE(sess().Wizard(s, QList<double>(40, 30), true, wizard::SystemDraws()));
    for (double f : lightFreqs()) {
        EXPECT_GE(f, 8);
        EXPECT_LE(f, 13);
    }
    s.lightLikely = 10;
    s.freqHi = 0;   // a high bound of 0 leaves the low bound
    s.lightLikely = 0;
    ASSERT_TRUE(sess().Wizard(s, QList<double>(10, 30), true, wizard::SystemDraws()));
    // With the high bound gone, each of the ten frequencies must be the low bound, 8, whatever is
    // drawn.
    EXPECT_EQ(lightFreqs(), QList<double>(10, 8));
    // The seeding outlasts the session, so it is undone for the tests that follow.
    fw::Random::UnseedNewGenerators();
}

TEST_F(SessionWizardTest, SoundTypes)
{
    struct Case {
        const char* name;
        int type;
        double pitch, freq;
        QList<qint64> draws;
        QStringList expected;   // pitch left;pitch right;sound depth of the second segment
        QList<double> depths;   // sound depth per segment
    };
    // Isochronic sound has the same pitch on both sides and depth 100. Binaural sound has depth 0,
    // and its right pitch is the left one plus the frequency: 200 + 7.5 = 207.5. Mixed draws once
    // per segment, a low draw such as 10 or 49 giving binaural and 90 giving isochronic. At 650 Hz
    // the right pitch stops at 655, so the left one drops to 655 - 10 = 645.
    const Case cases[] = {
        {"isochronic", 0, 180, 10, {}, {"180", "180", "100"}, QList<double>(5, 100)},
        {"binaural", 1, 200, 7.5, {}, {"200", "207.5", "0"}, QList<double>(5, 0)},
        // Near the top the left pitch gives way so that the beat stays the frequency.
        {"binaural at 650 Hz", 1, 650, 10, {}, {"645", "655", "0"}, QList<double>(5, 0)},
        {"mixed", 2, 180, 10, {10, 90, 10, 90, 49}, {"180", "190", "0"}, {0, 100, 0, 100, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WizardSettings s = single();
        s.sndType = c.type;
        s.sndFreq = c.pitch;
        s.freq = c.freq;
        ASSERT_TRUE(generate(s, kFive, true, ScriptedDraws(c.draws)));
        // In the mixed case index 1 comes out isochronic, so the binaural values are read from
        // index 2.
        const Segment& second = *sess().segs[c.type == 2 ? 2 : 1];
        EXPECT_EQ(QStringList({fw::Str(second.PitchLeft()), fw::Str(second.PitchRight()),
                               fw::Str(second.DepthSound())}),
                  c.expected);
        EXPECT_EQ(each([](const Segment& g) { return g.DepthSound(); }), c.depths);
    }
}

TEST_F(SessionWizardTest, ValuesStayWithinTheSegmentLimits)
{
    WizardSettings s = single();
    s.freq = 100;      // above 65 Hz
    s.sndFreq = 900;   // above 655 Hz
    s.sndType = 1;
    ASSERT_TRUE(generate(s, kFive, true));
    for (const SegmentPtr& g : sess().segs) {
        EXPECT_EQ(g->Frequency(), 65);
        // The frequency is held at 65 first and the right pitch at 655, which leaves 655 - 65 =
        // 590 for the left pitch. The beat is kept at the cost of the pitch asked for.
        EXPECT_EQ(g->PitchLeft(), 590);
        EXPECT_EQ(g->PitchRight(), 655);
    }
}

TEST_F(SessionWizardTest, NewValuesAreWhatTheirTextsReadBack)
{
    // Seven significant digits, as the grid and the files show them.
    WizardSettings s = single();
    s.freq = 10.123456789;
    s.sndFreq = 180.000000001;
    s.sndType = 1;   // binaural: the right pitch is the left one plus the frequency
    // 0.1 + 0.2 is slightly more than 0.3 in binary, so the second length shows that lengths are
    // rounded as well as frequencies and pitches.
    ASSERT_TRUE(generate(s, QList<double>{12.3456789, 0.1 + 0.2, 30}, true));
    const Segment& g = *sess().segs[0];
    EXPECT_EQ(g.SegmentTime(), 12.34568);
    EXPECT_EQ(g.Frequency(), 10.12346);
    EXPECT_EQ(g.PitchLeft(), 180);
    // 180 + 10.123456789 rounded to seven digits.
    EXPECT_EQ(g.PitchRight(), 190.1235);
    EXPECT_EQ(sess().segs[1]->SegmentTime(), 0.3);
    for (const SegmentPtr& seg : sess().segs) {
        // Reading a segment's own line back must give exactly equal numbers. Values kept at full
        // precision would make a stored session differ from the one in memory.
        const Segment back(true, seg->ValueLine(), false);
        EXPECT_EQ(back.ValueLine(), seg->ValueLine());
        EXPECT_EQ(back.GetValues(), seg->GetValues());
        EXPECT_EQ(back.SegmentTime(), seg->SegmentTime());
        EXPECT_EQ(back.Frequency(), seg->Frequency());
        EXPECT_EQ(back.PitchRight(), seg->PitchRight());
    }
}

TEST_F(SessionWizardTest, PhasePatterns)
{
    struct Case {
        const char* name;
        bool sync;
        int light, sound;
        QList<qint64> draws;
        QList<double> lightPh, soundPh;
    };
    // One draw per segment: a low one gives phase 0, a high one phase 50. In the synchronized
    // mixed case these five draws serve light and sound together.
    const QList<qint64> mixed = {10, 90, 10, 90, 10};
    const QList<double> zeros(5, 0), fifties(5, 50), alt = {0, 50, 0, 50, 0};
    const Case cases[] = {
        {"sync alternating", true, 1, 1, {}, fifties, fifties},
        {"sync mixed moves both together", true, 2, 2, mixed, alt, alt},
        {"sync on, groups apart: the light group serves both", true, 1, 0, {}, fifties, fifties},
        {"no sync: light synchronized, sound mixed", false, 0, 2, mixed, zeros, alt},
        {"no sync: light alternating, sound synchronized", false, 1, 0, {}, fifties, zeros},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WizardSettings s = single();
        s.syncLightSnd = c.sync;
        // The three flags of a group act like radio buttons: 0 is synchronized, 1 alternating and
        // 2 mixed. Exactly one is set in each group.
        for (int k = 0; k < 3; ++k) {
            s.lightPhase[k] = k == c.light;
            s.sndPhase[k] = k == c.sound;
        }
        ASSERT_TRUE(generate(s, kFive, true, ScriptedDraws(c.draws)));
        EXPECT_EQ(each([](const Segment& g) { return g.PhaseLight(); }), c.lightPh);
        EXPECT_EQ(each([](const Segment& g) { return g.PhaseSound(); }), c.soundPh);
    }
}

TEST_F(SessionWizardTest, FreshSessionWithFadesGanzfeldAndTheFinishingSteps)
{
    // The old session has other lengths, so the check of the times below also proves that it was
    // replaced and not added to.
    useTimes({0, 10, 20});
    WizardSettings s = single();
    s.fadeIn = s.fadeOut = true;
    s.ganzfeld = true;
    ASSERT_TRUE(generate(s, kFive, true));
    EXPECT_EQ(times(), kFive);
    EXPECT_EQ(bright(), QList<double>({0, 100, 100, 100, 0}));
    // Fades act on volume and brightness alike.
    EXPECT_EQ(volumes(), bright());
    // Ganzfeld shows as a light depth of 0 on each segment, while the sound depth stays as the
    // sound type set it.
    EXPECT_EQ(each([](const Segment& g) { return g.DepthLight(); }), QList<double>(5, 0));
    EXPECT_EQ(lines()[1], "30;10;180;180;0;0;100;0;100;100");
    expectCounters();
    EXPECT_EQ(sess().curSegNum(), 1);
    EXPECT_EQ(sess().TotalTime(), 120);
    EXPECT_EQ(w.Text("txtORL", 0), "0");
    EXPECT_EQ(w.Text("txtPos", 0), "00:02:00.0");
    EXPECT_TRUE(w.Enabled("btnDelete"));
    EXPECT_TRUE(Globals::Changed);
    EXPECT_TRUE(w.calls.contains("GridViewFill"));
    EXPECT_EQ(w.grid.size(), 5);
}

TEST_F(SessionWizardTest, AppendContinuesAfterAFadeOut)
{
    useTimes({0, 60, 30});
    // A last segment with brightness and volume 0 is what marks the old session as ending in a
    // fade-out.
    sess().segs[2]->SetBrightness(0);
    sess().segs[2]->SetVolume(0);
    WizardSettings s = single();
    s.fadeIn = s.fadeOut = true;
    ASSERT_TRUE(generate(s, QList<double>({40, 50, 60}), false));
    // The old dark 30 s segment moves behind the three new ones. The session thus runs on at full
    // brightness from 60 s into 40 s and goes dark only at its new end.
    EXPECT_EQ(times(), QList<double>({0, 60, 40, 50, 60, 30}));
    // The dark start is the session's first segment and not the first added one, which stays at
    // 100.
    EXPECT_EQ(bright(), QList<double>({0, 100, 100, 100, 100, 0}));
    EXPECT_EQ(freqs()[1], 2);   // the old segments keep their values
    expectCounters();
}

TEST_F(SessionWizardTest, LockedRowsKeepTheirSegments)
{
    struct Case {
        const char* name;
        QList<int> locks;
        bool fadeIn;
        QList<double> brightness;
    };
    const Case cases[] = {
        {"rows 1 and 3", {1, 3}, false, {100, 100, 100, 100, 100}},
        {"row 0 with fade-in", {0}, true, {0, 100, 100, 100, 100}},
        {"a lock past the end is ignored", {1, 9}, false, {100, 100, 100, 100, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        useTimes({0, 20, 30, 40, 50});
        QStringList before;
        for (const SegmentPtr& g : sess().segs)
            before << g->ValueLine();
        lock(c.locks);
        WizardSettings s = single();
        // The fixture numbers its frequencies 1 to 5, so 20 tells a remade row from a kept one.
        s.freq = 20;
        s.fadeIn = c.fadeIn;
        ASSERT_TRUE(generate(s, std::nullopt, false));
        EXPECT_EQ(times(), QList<double>({0, 20, 30, 40, 50}));
        // The loop below indexes these three lists by row, so a wrong length has to stop the test
        // here.
        ASSERT_EQ(lines().size(), 5);
        ASSERT_EQ(freqs().size(), 5);
        ASSERT_EQ(before.size(), 5);
        for (int r = 0; r < 5; ++r) {
            const bool locked = c.locks.contains(r);
            // Row 0 is left out when the fade-in is on, because the fade darkens it even though it
            // is locked. Its frequency is checked after the loop and must still be 1.
            if (locked && !(r == 0 && c.fadeIn)) {
                EXPECT_EQ(lines()[r], before[r]) << r;
            } else if (!locked) {
                EXPECT_EQ(freqs()[r], 20) << r;
            }
        }
        EXPECT_EQ(bright(), c.brightness);
        EXPECT_EQ(freqs()[0], c.locks.contains(0) ? 1 : 20);
        // The lock list itself stays as it was, the ignored row 9 included.
        EXPECT_EQ(Globals::lstParamsChkd, c.locks);
    }
    // Every row locked, and a lock past the end besides: still every row, so nothing is made.
    useTimes({0, 20, 30, 40, 50});
    lock({0, 1, 2, 3, 4, 9});
    fw::DialogScript::ClearRecords();
    EXPECT_FALSE(generate(single(), std::nullopt, false));
    EXPECT_EQ(fw::DialogScript::LastText(), wizard::kAllLocked);
    EXPECT_EQ(times(), QList<double>({0, 20, 30, 40, 50}));
}

TEST_F(SessionWizardTest, LongLengthsAreSplit)
{
    ASSERT_TRUE(generate(single(), QList<double>({0, 900, 30}), true));
    // The limit of 600 s applies to generated lengths too: 900 becomes 600 + 300.
    EXPECT_EQ(times(), QList<double>({0, 600, 300, 30}));
    expectCounters();
}

// Refusals leave everything as it was: segments, counters, changed mark and messages.
TEST_F(SessionWizardTest, RefusalsChangeNothing)
{
    struct Case {
        const char* name;
        std::optional<QList<double>> times;
        bool fresh;
        QList<int> locks;
        QString message;
    };
    const QString tooMany =
        QStringLiteral("A session can hold at most 255 segments. The session was not changed.");
    // The limit of 255 has to be checked after splitting: 200 lengths of 700 s would fit as they
    // are, but each becomes 600 + 100. The append case is over by one, 3 + 253 = 256.
    const Case cases[] = {
        {"no lengths and no locks (the draw limit was reported)", std::nullopt, true, {}, ""},
        {"no lengths and no locks, append", std::nullopt, false, {}, ""},
        {"every row locked", std::nullopt, false, {0, 1, 2}, wizard::kAllLocked},
        {"a plan of 300 segments", QList<double>(300, 30), true, {}, tooMany},
        {"200 lengths split into 400 pieces", QList<double>(200, 700), true, {}, tooMany},
        {"an append past 255", QList<double>(253, 30), false, {}, tooMany},
        {"an empty list", QList<double>(), true, {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        useTimes({0, 10, 20});
        lock(c.locks);
        fw::DialogScript::ClearRecords();
        // Cleared after the setup, so that a mark found later can only come from the wizard.
        Globals::Changed = false;
        const QStringList before = lines();
        const QStringList calls = w.calls;
        EXPECT_FALSE(generate(single(), c.times, c.fresh));
        EXPECT_EQ(lines(), before);
        EXPECT_EQ(sess().numSegs(), 3);
        EXPECT_FALSE(Globals::Changed);
        // No new call on the window either, so a refusal must be decided before anything is
        // redrawn.
        EXPECT_EQ(w.calls, calls);
        EXPECT_EQ(messages(), c.message.isEmpty() ? QStringList() : QStringList{c.message});
    }
}

TEST_F(SessionWizardTest, ReadsThePageThroughTheWindow)
{
    // Index -1 addresses a control that stands alone; the phase buttons are control arrays and
    // take an index from 0.
    const auto prop = [this](const char* c, int i, const char* p, const QVariant& v) {
        w.SetControlProperty(c, i, p, v);
    };
    w.SetText("mnuWzSessType", "Single Frequency");
    w.SetText("txtWzFreq", "7.83");
    // An empty field is read as 0, which for the high bound means that there is none.
    w.SetText("txtWzFreqHi", "");
    w.SetText("txtWzFreqLo", "4");
    prop("sldWzPrimaryLikely", -1, "Value", 3);
    prop("mnuWzSndType", -1, "ListIndex", 1);
    w.SetText("txtWzSndFreq", "220");
    w.SetText("txtWzSndFreqHi", "300");
    w.SetText("txtWzSndFreqLo", "100");
    prop("sldWzPrimarySndLikely", -1, "Value", 6);
    prop("chkSyncLightSnd", -1, "Value", false);
    prop("rdLightPhase", 1, "Value", true);
    prop("rdSndPhase", 2, "Value", true);
    prop("chkWzFadeIn", -1, "Value", true);
    prop("chkWzGanz", -1, "Value", true);
    // Menu value 0 selects minutes, so the 20 below becomes 1200 s.
    prop("bvlTimeSel", -1, "MenuValue", 0);
    w.SetText("txtWzSessLen", "20");
    prop("chkWzVary", -1, "Value", true);
    w.SetText("txtWzSegLen", "45.5");
    const WizardSettings s = wizard::ReadWizardSettings(&w);
    EXPECT_EQ(s.sessType, "Single Frequency");
    EXPECT_EQ(s.freq, 7.83);
    EXPECT_EQ(s.freqHi, 0);
    EXPECT_EQ(s.freqLo, 4);
    EXPECT_EQ(s.lightLikely, 3);
    EXPECT_EQ(s.sndType, 1);
    EXPECT_EQ(QList<double>({s.sndFreq, s.sndFreqHi, s.sndFreqLo}), QList<double>({220, 300, 100}));
    EXPECT_EQ(s.sndLikely, 6);
    EXPECT_FALSE(s.syncLightSnd);
    EXPECT_EQ(QList<bool>({s.lightPhase[0], s.lightPhase[1], s.sndPhase[2]}),
              QList<bool>({false, true, true}));
    EXPECT_TRUE(s.fadeIn);
    EXPECT_FALSE(s.fadeOut);
    EXPECT_TRUE(s.ganzfeld);
    EXPECT_EQ(s.SessionSeconds(), 1200);
    EXPECT_TRUE(s.vary);
    EXPECT_EQ(s.segLen, 45.5);

    // The page-reading entry point generates from what the page holds.
    fw::Random::SeedNewGenerators(3);
    ASSERT_TRUE(sess().Wizard(QList<double>({0, 30, 30}), true));
    fw::Random::UnseedNewGenerators();
    EXPECT_EQ(lightFreqs(), QList<double>(3, 7.83));
    EXPECT_EQ(bright(), QList<double>({0, 100, 100}));
}

// ---- the append operation ----

class WizardAppendTest : public SessionWizardTest {
protected:
    // Units 0 means that len is in minutes, 1 that it is in seconds. segLen is in seconds either
    // way.
    WizardSettings page(int units, double len, double segLen, bool vary)
    {
        WizardSettings s = single();
        s.timeUnits = units;
        s.sessLen = len;
        s.segLen = segLen;
        s.vary = vary;
        return s;
    }
    QList<double> added(int from) const { return times().mid(from); }
};

TEST_F(WizardAppendTest, UnvariedLengths)
{
    struct Case {
        const char* name;
        int units;
        double len, segLen;
        QList<double> added;
    };
    QList<double> split;
    split << 600 << 200 << 600 << 200;
    // The number of segments is the length divided by the segment length, with the remainder
    // dropped: 600 / 45.5 = 13.19 gives 13 segments, 591.5 s in all. 1600 by 800 gives two
    // segments, each split into 600 + 200.
    const Case cases[] = {
        {"20 x 30 s", 0, 10, 30, QList<double>(20, 30)},
        {"13 x 45.5 s", 0, 10, 45.5, QList<double>(13, 45.5)},
        {"1600 by 800, split", 1, 1600, 800, split},
        {"no segment length adds nothing", 1, 600, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        useTimes({0, 30});
        Globals::Changed = false;
        ASSERT_TRUE(sess().WizardAppend(page(c.units, c.len, c.segLen, false), ScriptedDraws().fn()));
        EXPECT_EQ(times().mid(0, 2), QList<double>({0, 30}));
        EXPECT_EQ(added(2), c.added);
        // The mark is expected even in the case that adds nothing, since that append also counts
        // as done.
        EXPECT_TRUE(Globals::Changed);
        expectCounters();
    }
}

TEST_F(WizardAppendTest, VariedLengths)
{
    useTimes({0, 30});
    fw::Random::SeedNewGenerators(5);
    ASSERT_TRUE(sess().WizardAppend(page(0, 10, 30, true), wizard::SystemDraws()));
    fw::Random::UnseedNewGenerators();
    const QList<double> a = added(2);
    for (double t : a) {
        EXPECT_GE(t, 22);
        EXPECT_LE(t, 37);
        EXPECT_EQ(t, std::trunc(t));
    }
    const double sum = std::accumulate(a.begin(), a.end(), 0.0);
    // The total is aimed at and not hit exactly. Another length is added only while the sum is at
    // most 600 - 30 = 570, so with pieces of up to 37 s it ends at 607 at most.
    EXPECT_GT(sum, 570);
    EXPECT_LE(sum, 607);
}

TEST_F(WizardAppendTest, AnEmptySegmentLengthWouldPass255AndIsRefused)
{
    useTimes({0, 30});
    ScriptedDraws d;
    // Unlike the unvaried append, which succeeds and adds nothing, a varied one with segment
    // length 0 is refused with a message.
    EXPECT_FALSE(sess().WizardAppend(page(0, 10, 0, true), d.fn()));
    EXPECT_EQ(times(), QList<double>({0, 30}));
    EXPECT_EQ(messages().size(), 1);
    EXPECT_LE(d.asked().size(), 256 * 2);   // the drawing stops once the plan cannot fit
}

TEST_F(WizardAppendTest, LockedRowsAreRebuiltAround)
{
    useTimes({0, 60, 20, 90, 20});
    // Taken as text before the append, so the comparison does not depend on the old segment
    // objects.
    const QString row1 = sess().segs[1]->ValueLine(), row3 = sess().segs[3]->ValueLine();
    lock({1, 3});
    WizardSettings s = page(0, 10, 30, false);
    s.fadeIn = s.fadeOut = true;
    ASSERT_TRUE(sess().WizardAppend(s, ScriptedDraws().fn()));
    // The locked rows hold 60 + 90 = 150 s of the 600. The other 450 s take 15 new segments of 30
    // s, and 15 + 2 = 17. The old unlocked rows are gone, and the locked ones are still at 1 and
    // 3.
    EXPECT_EQ(sess().numSegs(), 17);
    EXPECT_EQ(sess().TotalTime(), 600);
    EXPECT_EQ(sess().segs[1]->ValueLine(), row1);
    EXPECT_EQ(sess().segs[3]->ValueLine(), row3);
    // The fade-in looks at row 1, which is locked; the fade-out darkens the last new one.
    EXPECT_EQ(sess().segs[0]->Brightness(), 100);
    EXPECT_EQ(sess().segs[16]->Brightness(), 0);
    expectCounters();
}
