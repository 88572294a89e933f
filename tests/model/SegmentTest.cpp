/*
 * Checks how a Segment takes its ten values from a line separated by semicolons, both in the
 * constructor and through ReadValueLine. valuesOf copies a segment's getters into a Values record,
 * and expectValues compares that with the expected one. One test covers lines with enough fields,
 * the other lines that end too early. The fixture clears the current session before and after each
 * test, so the segments are built without one.
 */
#include "model/Segment.h"
#include "model/Session.h"
#include "globals/Globals.h"
#include "platform/framework/core/Exceptions.h"
#include "support/FakeSessionWindow.h"

#include <gtest/gtest.h>

namespace {

// The members stand in the order of the value line. The tables fill them by position, so
// reordering them would silently shift the expected values.
struct Values {
    double time, freq, pl, pr, phS, phL, dS, dL, vol, bri;
};

Values valuesOf(const Segment& s)
{
    return {s.SegmentTime(), s.Frequency(), s.PitchLeft(), s.PitchRight(), s.PhaseSound(),
            s.PhaseLight(), s.DepthSound(), s.DepthLight(), s.Volume(), s.Brightness()};
}

void expectValues(const Segment& s, const Values& e)
{
    const Values v = valuesOf(s);
    EXPECT_DOUBLE_EQ(v.time, e.time);
    EXPECT_DOUBLE_EQ(v.freq, e.freq);
    EXPECT_DOUBLE_EQ(v.pl, e.pl);
    EXPECT_DOUBLE_EQ(v.pr, e.pr);
    EXPECT_DOUBLE_EQ(v.phS, e.phS);
    EXPECT_DOUBLE_EQ(v.phL, e.phL);
    EXPECT_DOUBLE_EQ(v.dS, e.dS);
    EXPECT_DOUBLE_EQ(v.dL, e.dL);
    EXPECT_DOUBLE_EQ(v.vol, e.vol);
    EXPECT_DOUBLE_EQ(v.bri, e.bri);
}

const Values kDefaults{30, 10, 180, 180, 0, 0, 100, 100, 100, 100};

class SegmentTest : public ::testing::Test {
protected:
    void SetUp() override { Globals::sess.reset(); }
    void TearDown() override { Globals::sess.reset(); }
};

} // namespace

TEST_F(SegmentTest, ValueLineReader)
{
    struct Case {
        const char* name;
        bool noDefaults;
        QString line;
        Values expected;
    };
    // An empty line leaves the starting values, defaults or zeros. An empty or non-numeric field
    // becomes 0 even when defaults are on: "30;abc;..." gives frequency 0, not 10. A comma does
    // not separate fields, so "30,5;10" still reads 30 and then 10.
    const Case cases[] = {
        {"defaults", false, QString(), kDefaults},
        {"no defaults", true, QString(), {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"default line", true, "30;10;180;180;0;0;100;100;100;100", kDefaults},
        {"trailing separator", true, "30;10;180;180;0;0;100;100;100;100;", kDefaults},
        {"blanks around", true, "  5;12.5;200;212.5;0;25;0;100;80;90  ",
         {5, 12.5, 200, 212.5, 0, 25, 0, 100, 80, 90}},
        {"empty field", false, "30;;180;180;0;0;100;100;100;100", {30, 0, 180, 180, 0, 0, 100, 100, 100, 100}},
        {"letter field", false, "30;abc;180;180;0;0;100;100;100;100", {30, 0, 180, 180, 0, 0, 100, 100, 100, 100}},
        {"fields after the tenth ignored", true, "1;2;3;4;5;6;7;8;9;10;99;98", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {"comma joins a neighbour", true, "30,5;10;180;180;0;0;100;100;100;100", kDefaults},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Segment s(c.noDefaults, c.line);
        expectValues(s, c.expected);
    }
}

TEST_F(SegmentTest, ShortLineFailsAfterStoringTheFieldsItHas)
{
    FakeSessionWindow w;
    FakeSessionWindow::Scope scope(w);
    // The marker would be overwritten if a failing constructor wrote to this field.
    w.SetText("txtORL", 0, "untouched");
    // The constructor fails and shows nothing.
    EXPECT_THROW(Segment(true, "30;10;180"), fw::OutOfBoundsException);
    // Blanks alone count as a line with missing fields and throw, unlike the empty line above.
    EXPECT_THROW(Segment(true, "   "), fw::OutOfBoundsException);
    EXPECT_EQ(w.Text("txtORL", 0), "untouched");

    // The fields before the missing one are stored.
    Segment s(true);
    // The line is read into an existing segment because a constructor that throws leaves no object
    // to inspect. The three fields present are kept and the other seven stay 0.
    EXPECT_THROW(s.ReadValueLine("30;10;180"), fw::OutOfBoundsException);
    expectValues(s, {30, 10, 180, 0, 0, 0, 0, 0, 0, 0});
}
