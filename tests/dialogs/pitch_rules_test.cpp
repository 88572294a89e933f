// The OK rules of Set Depth, Set Pitch, Pitch by Band and the sound multiplier, headless.
#include "dialogs/SegmentTools.h"
#include "dialogs/DialogFixture.h"

#include <gtest/gtest.h>

using segtools::Band;
using segtools::Outcome;

namespace {

struct Pair {
    double left, right;
};

} // namespace

class PitchRules : public DialogFixture {
protected:
    void SetPitches(double left, double right)
    {
        for (const auto& s : sess->segs) {
            s->SetPitchLeft(left);
            s->SetPitchRight(right);
        }
    }
    QList<double> Lefts() const
    {
        QList<double> out;
        for (const auto& s : sess->segs)
            out << s->PitchLeft();
        return out;
    }
    QList<double> Rights() const
    {
        QList<double> out;
        for (const auto& s : sess->segs)
            out << s->PitchRight();
        return out;
    }
};

TEST_F(PitchRules, DepthSetsTheCheckedDepthsOnly)
{
    for (const auto& s : sess->segs) {
        s->SetDepthLight(10);
        s->SetDepthSound(20);
    }
    struct Case { bool light, sound; double wantLight, wantSound; };
    const Case cases[] = {{true, false, 70, 20}, {false, true, 70, 70}};
    for (const Case& c : cases) {
        const auto r = segtools::ApplyDepth(sess.get(), All(), "70", c.light, c.sound, {}, false);
        EXPECT_EQ(r.outcome, Outcome::Applied);
        EXPECT_EQ(sess->segs[2]->DepthLight(), c.wantLight);
        EXPECT_EQ(sess->segs[2]->DepthSound(), c.wantSound);
    }
    // Both boxes off: nothing to do, nothing written.
    auto r = segtools::ApplyDepth(sess.get(), All(), "5", false, false, {}, false);
    EXPECT_EQ(r.outcome, Outcome::NothingToDo);
    EXPECT_EQ(sess->segs[2]->DepthLight(), 70);
    // Held to 0-100; the empty field and no session are refused.
    segtools::ApplyDepth(sess.get(), {sess->segs[0]}, "150", true, true, {}, false);
    EXPECT_EQ(sess->segs[0]->DepthSound(), 100);
    r = segtools::ApplyDepth(sess.get(), All(), "", true, true, {}, false);
    EXPECT_EQ(r.outcome, Outcome::Refused);
    EXPECT_EQ(r.message, QStringLiteral("You must set a depth value"));
    EXPECT_EQ(segtools::ApplyDepth(nullptr, All(), "5", true, true, {}, false).outcome, Outcome::Refused);
    // Locked rows 1 and 3 keep their depths while Show Locks is on.
    segtools::ApplyDepth(sess.get(), All(), "40", true, true, {1, 3}, true);
    EXPECT_EQ(sess->segs[1]->DepthLight(), 70);
    EXPECT_EQ(sess->segs[4]->DepthLight(), 40);
}

TEST_F(PitchRules, PitchWritesEachFilledSideAndSkipsLockedRows)
{
    SetPitches(150, 160);
    auto r = segtools::ApplyPitch(sess.get(), All(), "", "200", {1, 3}, true);
    EXPECT_EQ(r.outcome, Outcome::Applied);
    EXPECT_EQ(Lefts(), (QList<double>{150, 150, 150, 150, 150}));
    EXPECT_EQ(Rights(), (QList<double>{200, 160, 200, 160, 200}));
    r = segtools::ApplyPitch(sess.get(), All(), "120", "", {1, 3}, false);
    EXPECT_EQ(Lefts(), (QList<double>{120, 120, 120, 120, 120}));
    EXPECT_EQ(Rights(), (QList<double>{200, 160, 200, 160, 200}));
    // Both empty, or no session: nothing to do.
    EXPECT_EQ(segtools::ApplyPitch(sess.get(), All(), "", "", {}, false).outcome, Outcome::NothingToDo);
    EXPECT_EQ(segtools::ApplyPitch(nullptr, All(), "1", "1", {}, false).outcome, Outcome::NothingToDo);
    // A pasted negative text and a text past the cap stay within 0-655.
    segtools::ApplyPitch(sess.get(), {sess->segs[0]}, "-3", "900", {}, false);
    EXPECT_EQ(sess->segs[0]->PitchLeft(), 0);
    EXPECT_EQ(sess->segs[0]->PitchRight(), 655);
}

TEST(PitchBands, ABandHoldsItsUpperLimit)
{
    struct Case { double f; Band band; };
    const Case cases[] = {{0, Band::Delta},   {3, Band::Delta},  {3.01, Band::Theta},
                          {8, Band::Theta},   {13, Band::Alpha}, {24, Band::Beta},
                          {24.01, Band::Gamma}, {65, Band::Gamma}, {-1, Band::None}};
    for (const Case& c : cases)
        EXPECT_EQ(segtools::BandOf(c.f), c.band) << c.f;
}

TEST_F(PitchRules, PitchByBandGivesBothPitchesTheBandsPitch)
{
    const QStringList bands{"130.81", "146.83", "174.61", "196", "220"};
    const double freqs[] = {3, 8, 10, 24.01, -1};
    for (size_t i = 0; i < sess->segs.size(); ++i)
        sess->segs[i]->SetFrequency(freqs[i]);
    SetPitches(200, 210);
    sess->segs[2]->SetDepthSound(0);
    auto r = segtools::ApplyPitchByBand(sess.get(), All(), bands, {}, false);
    EXPECT_EQ(r.outcome, Outcome::Applied);
    EXPECT_EQ(Lefts(), (QList<double>{130.81, 146.83, 174.61, 220, 200}));
    EXPECT_EQ(Rights(), (QList<double>{130.81, 146.83, 174.61, 220, 210}));   // below 0 Hz: no band
    EXPECT_EQ(sess->segs[2]->DepthSound(), 0);
    EXPECT_EQ(sess->segs[2]->Frequency(), 10);
}

TEST_F(PitchRules, PitchByBandChecksEveryNeededFieldBeforeItWrites)
{
    // Segments at 10, 5 and 20 Hz with the theta field empty: the first one used to get its
    // pitch before the message; now nothing is written.
    const double freqs[] = {10, 5, 20, 10, 10};
    for (size_t i = 0; i < sess->segs.size(); ++i)
        sess->segs[i]->SetFrequency(freqs[i]);
    SetPitches(150, 150);
    auto r = segtools::ApplyPitchByBand(sess.get(), All(), {"1", "", "3", "4", "5"}, {}, false);
    EXPECT_EQ(r.outcome, Outcome::Refused);
    EXPECT_EQ(r.message, QStringLiteral("All values must be filled in"));
    EXPECT_EQ(Lefts(), (QList<double>{150, 150, 150, 150, 150}));
    // An empty field no segment needs goes unnoticed; a locked segment needs none.
    r = segtools::ApplyPitchByBand(sess.get(), All(), {"1", "2", "3", "4", ""}, {}, false);
    EXPECT_EQ(r.outcome, Outcome::Applied);
    r = segtools::ApplyPitchByBand(sess.get(), All(), {"7", "", "8", "9", ""}, {1}, true);
    EXPECT_EQ(r.outcome, Outcome::Applied);
    EXPECT_EQ(Lefts(), (QList<double>{8, 2, 9, 8, 8}));
}

TEST(SoundMultiplier, PitchesFromAMultiplier)
{
    struct Case { double f, left, right; int m; Pair want; };
    const Case cases[] = {
        {10, 200, 200, 16, {160, 160}},
        {7.5, 100, 100, 10, {80, 80}},      // both raised to the floor
        {10, 200, 210, 8, {80, 90}},
        {4, 100, 104, 10, {80, 84}},
        {9, 100, 109, 8, {80, 89}},         // the beat stays 9 Hz (was 80 and 81: a 1 Hz beat)
        {8.9, 100, 108.9, 8, {80, 88.9}},
        {10, 100, 100.0001, 10, {100, 110}}, // any difference is binaural
        {50, 100, 100, 16, {655, 655}},     // capped
        {50, 100, 150, 16, {605, 655}},     // binaural at the cap keeps its beat
        {20, 0, 0, 64, {655, 655}},
    };
    for (const Case& c : cases) {
        const auto p = segtools::MultipliedPitches(c.f, c.left, c.right, c.m);
        EXPECT_DOUBLE_EQ(p.left, c.want.left) << c.f << "x" << c.m;
        EXPECT_DOUBLE_EQ(p.right, c.want.right) << c.f << "x" << c.m;
    }
}

TEST_F(PitchRules, MultiplierNeedsAButtonAndHonoursLocks)
{
    SetPitches(200, 200);
    auto r = segtools::ApplyMultiplier(sess.get(), All(), 0, {}, false);
    EXPECT_EQ(r.outcome, Outcome::Refused);
    EXPECT_EQ(r.message, QStringLiteral("You must select a multiplier button."));
    EXPECT_EQ(segtools::ApplyMultiplier(nullptr, All(), 8, {}, false).outcome, Outcome::Refused);
    r = segtools::ApplyMultiplier(sess.get(), All(), 16, {0, 2}, true);
    EXPECT_EQ(Lefts(), (QList<double>{200, 160, 200, 160, 160}));
    segtools::ApplyMultiplier(sess.get(), All(), 10, {0, 2}, false);
    EXPECT_EQ(Rights(), (QList<double>{100, 100, 100, 100, 100}));
}
