/*
 * Checks a single segment, first by itself and then through a fake window. The first tests feed
 * value lines to the constructor and to ReadValueLine and compare the ten stored values. The later
 * ones use the window fixture, with a session behind it, to check which fields a display or edit
 * call writes and which it must leave alone. Sentinel texts put into fields beforehand reveal
 * unwanted writes. The last test removes the window and expects the same calls to keep working on
 * the values.
 */
#include "model/Segment.h"
#include "model/Session.h"
#include "model/SessionState.h"
#include "framework_base/Exceptions.h"
#include "support/FakeSessionWindow.h"

#include <gtest/gtest.h>

namespace {

// The members stand in value line order, sound before light, so a row of expected numbers can be
// read straight against the line text.
struct Values {
    double time, freq, pl, pr, phS, phL, dS, dL, vol, bri;
};

// The getters must be listed in the member order of Values. The braces fill it by position, and
// since all are doubles the compiler would not notice a swap.
Values valuesOf(const Segment& s)
{
    return {s.SegmentTime(), s.Frequency(), s.PitchLeft(), s.PitchRight(), s.PhaseSound(),
            s.PhaseLight(), s.DepthSound(), s.DepthLight(), s.Volume(), s.Brightness()};
}

// EXPECT instead of ASSERT lets a mismatch in one value still show the state of the other nine.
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

// The session is a global, so it is dropped before and after each test to keep one test's session
// out of the next.
class SegmentTest : public ::testing::Test {
protected:
    void SetUp() override { Globals::sess.reset(); }
    void TearDown() override { Globals::sess.reset(); }
};

} // namespace

// The flag decides what an empty line leaves behind: the defaults for false, ten zeros for true.
// In a line with text, an empty or unreadable field stores 0 and does not fall back to the
// default, so "30;;180" gives frequency 0 and not 10. In "30,5" the comma starts no new field: the
// time reads 30 and the frequency is still the 10 after the semicolon.
TEST_F(SegmentTest, ValueLineReader)
{
    struct Case {
        const char* name;
        bool noDefaults;
        QString line;
        Values expected;
    };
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
        // Names the table row in a failure message, as the checks themselves sit in a shared
        // helper.
        SCOPED_TRACE(c.name);
        Segment s(c.noDefaults, c.line);
        expectValues(s, c.expected);
    }
}

// Reading is not all or nothing. A caller that catches the exception holds a segment with the
// leading fields replaced and the rest as before.
TEST_F(SegmentTest, ShortLineFailsAfterStoringTheFieldsItHas)
{
    FakeSessionWindow w;
    FakeSessionWindow::Scope scope(w);
    w.SetText("txtORL", 0, "untouched");
    // The constructor fails and shows nothing.
    EXPECT_THROW(Segment(true, "30;10;180"), fw::OutOfBoundsException);
    // Blanks are not the same as an empty line: the empty QString is accepted above, while this
    // one counts as a line with too few fields.
    EXPECT_THROW(Segment(true, "   "), fw::OutOfBoundsException);
    EXPECT_EQ(w.Text("txtORL", 0), "untouched");

    // The fields before the missing one are stored.
    Segment s(true);
    // Called on a finished object, because a segment whose constructor throws cannot be looked at
    // afterwards. Three fields are given, so time, frequency and left pitch change and the other
    // seven stay 0.
    EXPECT_THROW(s.ReadValueLine("30;10;180"), fw::OutOfBoundsException);
    expectValues(s, {30, 10, 180, 0, 0, 0, 0, 0, 0, 0});
}

#include "ModelFixture.h"

#include <limits>

using SegmentViewTest = ModelTest;

// The same ten values appear in different orders: the value line, the grid row and the index of
// SetValueIndex. An index is not a grid column shifted by one: index 2 sets the light depth, whose
// default is 100, while grid column 3 shows 0.
TEST_F(SegmentViewTest, GridRowAndGraphIndexOrders)
{
    Segment s;
    EXPECT_EQ(s.GetValues(),
              QStringList({"30", "10", "100", "0", "100", "180", "180", "100", "0", "100"}));
    EXPECT_EQ(s.ValueLine(), "30;10;180;180;0;0;100;100;100;100");

    s.SetValueIndex(2, 55);
    EXPECT_EQ(s.DepthLight(), 55);
    const QStringList before = s.GetValues();
    // Indexes outside the known range and a value that is not a number are dropped without an
    // exception, so the whole row must stay as it was.
    s.SetValueIndex(9, 44);
    s.SetValueIndex(-1, 44);
    s.SetValueIndex(0, std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(s.GetValues(), before);
    // A drag beyond the limits stops at them.
    s.SetValueIndex(0, 80);
    s.SetValueIndex(5, 900);
    s.SetValueIndex(6, -3);
    EXPECT_EQ(s.Frequency(), 65);
    EXPECT_EQ(s.PitchRight(), 655);
    EXPECT_EQ(s.Volume(), 0);
}

// The time field shows the value as stored, while the minute, second and tenth fields cut it.
// 125.5 s is 2 minutes, 5 seconds and 5 tenths; 65.99 s ends in tenth 9 and does not round up to
// 66.
TEST_F(SegmentViewTest, DisplayShowsValuesAndCutTime)
{
    struct Case {
        double time;
        QString field;
        QStringList timeFields;
    };
    const Case cases[] = {
        {125.5, "125.5", {"02", "05", "5"}},
        {600, "600", {"10", "00", "0"}},
        {65.99, "65.99", {"01", "05", "9"}},
        {65.36, "65.36", {"01", "05", "3"}},
        {4.1, "4.1", {"00", "04", "1"}},     // 4.1 * 10 is 40.99... in binary
        {2.3, "2.3", {"00", "02", "3"}},
        {0, "0", {"00", "00", "0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        Segment s;
        s.SetSegmentTime(c.time);
        s.DisplaySeg();
        EXPECT_EQ(w.Text("txtORL", 0), c.field);
        EXPECT_EQ(w.SegTimeTexts(), c.timeFields);
    }
    Segment s;
    s.SetFrequency(7);
    // Unlike the time, the pitch is rounded to two decimals, 212.456 to 212.46. Whole numbers
    // differ by field: frequency 7 shows as "7.00", brightness 100 as "100".
    s.SetPitchLeft(212.456);
    s.SetBrightness(100);
    s.SetPhaseLight(12.5);
    s.DisplaySeg();
    EXPECT_EQ(w.Text("txtORL", 1), "7.00");
    EXPECT_EQ(w.Text("txtORL", 2), "212.46");
    EXPECT_EQ(w.Text("txtORL", 4), "12.5");
    EXPECT_EQ(w.Text("txtORL", 8), "100");
}

// The field numbers here put light before sound (4 and 5 for phase, 6 and 7 for depth, 8 and 9 for
// brightness and volume), the reverse of the value line.
TEST_F(SegmentViewTest, TypedValuesAreStoredWithinLimits)
{
    SegmentPtr s = sess().segs[1];
    struct Case {
        int field;
        QString text;
        // A pointer to the getter lets each row name the one value its field number must reach.
        double (Segment::*get)() const;
        double expected;
    };
    // Phase, depth, brightness and volume drop their fraction, 55.9 to 55, while frequency and
    // pitch keep it. Text that is no number stores 0.
    const Case cases[] = {
        {6, "55.9", &Segment::DepthLight, 55},
        {1, "12.75", &Segment::Frequency, 12.75},
        {9, "loud", &Segment::Volume, 0},
        {4, "33.3", &Segment::PhaseLight, 33},
        {5, "7", &Segment::PhaseSound, 7},
        {7, "1", &Segment::DepthSound, 1},
        {8, "99.99", &Segment::Brightness, 99},
        {2, "200.5", &Segment::PitchLeft, 200.5},
        {3, "201", &Segment::PitchRight, 201},
        // Out of range texts stop at the limits.
        {1, "70", &Segment::Frequency, 65},
        {2, "700", &Segment::PitchLeft, 655},
        {9, "150", &Segment::Volume, 100},
        {8, "-0.5", &Segment::Brightness, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        s->SetValue(c.field, c.text);
        EXPECT_DOUBLE_EQ(((*s).*c.get)(), c.expected);
    }
    const QStringList unchanged = s->GetValues();
    s->SetValue(10, "5");
    s->SetValue(-1, "5");
    EXPECT_EQ(s->GetValues(), unchanged);
}

TEST_F(SegmentViewTest, TypedTimeRefreshesTheTotalButNotTheTimeFields)
{
    w.SetText("txtSegTime", 1, "keep");
    sess().segs[1]->SetValue(0, "45");
    EXPECT_EQ(sess().segs[1]->SegmentTime(), 45);
    EXPECT_EQ(w.Text("txtPos", 0), "00:00:45.0");
    EXPECT_EQ(w.Text("txtSegTime", 1), "keep");
    // Typing stops at 600 s. The limit belongs to SetValue, as SetSegmentTime itself takes larger
    // times.
    sess().segs[1]->SetValue(0, "601");
    EXPECT_EQ(sess().segs[1]->SegmentTime(), 600);
}

// The time is minutes * 60 + seconds + tenths / 10, so "1", "05", "3" gives 65.3. Empty fields
// count as 0. The fields are then rewritten from the result, which turns 90 seconds into 01 and
// 30.
TEST_F(SegmentViewTest, SetSegTimeFromTheThreeFields)
{
    Segment s;
    s.SetSegTime("1", "05", "3");
    EXPECT_DOUBLE_EQ(s.SegmentTime(), 65.3);
    EXPECT_EQ(w.SegTimeTexts(), QStringList({"01", "05", "3"}));
    s.SetSegTime("", "", "");
    EXPECT_EQ(s.SegmentTime(), 0);
    s.SetSegTime("", "90", "");
    EXPECT_EQ(s.SegmentTime(), 90);
    EXPECT_EQ(w.SegTimeTexts(), QStringList({"01", "30", "0"}));
    s.SetSegTime("2", "", "1");
    EXPECT_DOUBLE_EQ(s.SegmentTime(), 120.1);
    EXPECT_EQ(w.SegTimeTexts(), QStringList({"02", "00", "1"}));
}

TEST_F(SegmentViewTest, SetDefaultsGoesByTheSegmentsOwnPlaceAndShowsWhatItStored)
{
    // The second segment while the first is current: 30 s, shown in the next-segment group;
    // the current segment's fields and the length group stay as they are.
    SegmentPtr s = sess().segs[1];
    // Values away from the defaults, so that a SetDefaults that did nothing would be noticed.
    s->SetFrequency(40);
    s->SetVolume(3);
    sess().SetCurSegNum(1);
    w.SetText("txtSegTime", 0, "07");
    w.SetText("txtORL", 1, "12.00");
    s->SetDefaults();
    EXPECT_EQ(s->SegmentTime(), 30);
    EXPECT_EQ(s->Frequency(), 10);
    EXPECT_EQ(s->Volume(), 100);
    EXPECT_EQ(w.Text("txtORLNext", 1), "10.00");
    EXPECT_EQ(w.Text("txtORLNext", 9), "100");
    EXPECT_EQ(w.Text("txtORL", 1), "12.00");
    EXPECT_EQ(w.Text("txtSegTime", 0), "07");

    // The same segment while it is current: its own fields and the length group show it.
    s->SetVolume(3);
    // With the second segment current, the same call must now write to the current segment's
    // fields, not the next group.
    sess().SetCurSegNum(2);
    s->SetDefaults();
    EXPECT_EQ(s->SegmentTime(), 30);
    EXPECT_EQ(w.EditorTexts(),
              QStringList({"30", "10", "180", "180", "0", "0", "100", "100", "100", "100"}));
    EXPECT_EQ(w.SegTimeTexts(), QStringList({"00", "30", "0"}));

    // The first segment keeps its 0 s.
    SegmentPtr first = sess().segs[0];
    first->SetFrequency(40);
    sess().SetCurSegNum(1);
    first->SetDefaults();
    EXPECT_EQ(first->SegmentTime(), 0);
    EXPECT_EQ(first->Frequency(), 10);
    EXPECT_EQ(w.EditorTexts(),
              QStringList({"0.00", "10", "180", "180", "0", "0", "100", "100", "100", "100"}));
    EXPECT_EQ(w.SegTimeTexts(), QStringList({"00", "00", "0"}));
}

TEST_F(SegmentViewTest, NextSegmentLinkAndDisplay)
{
    useTimes({0, 10, 20});
    Session& s = sess();
    // The links are cleared so that DisplayNextSeg has to find the following segment itself.
    for (const SegmentPtr& seg : s.segs)
        seg->ClearNextSeg();
    s.segs[1]->DisplayNextSeg();
    EXPECT_EQ(s.segs[1]->NextSeg(), s.segs[2]);
    EXPECT_EQ(w.Text("txtORLNext", 1), "3.00");
    // A link already held is used as it is.
    s.segs[0]->LinkNextSeg(s.segs[2]);
    w.SetText("txtORLNext", 1, "");
    s.segs[0]->DisplayNextSeg();
    EXPECT_EQ(w.Text("txtORLNext", 1), "3.00");
    // The last segment has none to link.
    s.segs[2]->ClearNextSeg();
    s.segs[2]->DisplayNextSeg();
    EXPECT_FALSE(s.segs[2]->NextSeg());
}

// A plain TEST, so no fixture sets the globals; both are cleared by hand. Values and segment
// numbers must still work when there is nothing to draw on.
TEST(SegmentNoWindow, DisplayStepsDoNothingWithoutAMainWindow)
{
    Globals::wnd = nullptr;
    Globals::sess.reset();
    Segment s;
    s.DisplaySeg();
    s.SetDefaults();
    s.SetSegTime("1", "2", "3");
    s.DisplayNextSeg();
    s.SetValue(0, "12");
    EXPECT_EQ(s.SegmentTime(), 12);
    Session sess(true);
    EXPECT_EQ(sess.TotalTime(), 30);
    sess.AddSeg();
    EXPECT_EQ(sess.numSegs(), 3);
    EXPECT_EQ(sess.curSegNum(), 3);
}
