// The model's typed calls land in the same controls, with the same texts, in the real main
// window as in the headless stand-in the model tests read.
#include "NavigationFixture.h"

#include "support/FakeSessionWindow.h"

namespace {

class SessionWindowControlsTest : public NavigationTest {};

// Every control a typed call of the Editor page and the counters writes, with its indexes.
const QList<QPair<QString, QList<int>>> kShown = {
    {QStringLiteral("txtORL"), {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
    {QStringLiteral("txtORLNext"), {1, 2, 3, 4, 5, 6, 7, 8, 9}},
    {QStringLiteral("txtSegTime"), {0, 1, 2}},
    {QStringLiteral("txtCurSeg"), {-1}},
    {QStringLiteral("txtTotalSeg"), {-1}},
    {QStringLiteral("txtPos"), {0}},
    {QStringLiteral("txtSessTime"), {0, 1, 2, 3}},
};

std::string ShownTexts(const SessionWindowView& v)
{
    QStringList t;
    for (const auto& [name, indexes] : kShown)
        for (int i : indexes)
            t << name + QLatin1Char('(') + QString::number(i) + QStringLiteral(")=") + v.Text(name, i);
    return t.join(QLatin1Char(' ')).toStdString();
}

} // namespace

TEST_F(SessionWindowControlsTest, TypedCallsShowTheSameTextsAsTheStandIn)
{
    UseSession(5);
    GoTo(3);   // the starting segment's length field holds 0 whatever is written into it
    FakeSessionWindow fake;
    SegValues cur;
    cur.SegmentTime = 72.5;
    cur.Frequency = 7.25;
    cur.PitchLeft = 180.5;
    cur.PitchRight = 187.75;
    cur.PhaseLight = 50;
    cur.PhaseSound = 25;
    cur.DepthLight = 90;
    cur.DepthSound = 80;
    cur.Brightness = 70;
    cur.Volume = 60;
    SegValues next = cur;
    next.Frequency = 12;
    next.PitchRight = 192;
    next.Volume = 0;
    for (SessionWindowView* v : {static_cast<SessionWindowView*>(&w()),
                                 static_cast<SessionWindowView*>(&fake)}) {
        v->ShowSegment(cur);
        v->ShowSegmentTime(cur.SegmentTime);
        v->ShowNextSegment(next);
        v->ShowCounters(2, 5);
        v->ShowTotalTime(3725.38);
        v->ShowSessionTime(3725.38);
    }
    EXPECT_EQ(ShownTexts(w()), ShownTexts(fake));
    // The formatting itself, read from the real window's controls.
    EXPECT_EQ(w().txtORL(0)->Text(), "72.5");
    EXPECT_EQ(w().txtORL(1)->Text(), "7.25");
    EXPECT_EQ(w().txtORL(3)->Text(), "187.75");
    EXPECT_EQ(w().txtORL(4)->Text(), "50");
    EXPECT_EQ(w().txtORLNext(1)->Text(), "12.00");
    EXPECT_EQ(w().txtORLNext(9)->Text(), "0");
    EXPECT_EQ(w().txtSegTime(0)->Text() + w().txtSegTime(1)->Text() + w().txtSegTime(2)->Text(),
              "01125");
    EXPECT_EQ(w().txtCurSeg()->Text(), "2");
    EXPECT_EQ(w().txtTotalSeg()->Text(), "5");
    EXPECT_EQ(w().txtPos(0)->Text(), "01:02:05.3");
    EXPECT_EQ(w().txtSessTime(3)->Text(), "3");

    // The defaults and the starting segment's length write the current segment's fields.
    for (SessionWindowView* v : {static_cast<SessionWindowView*>(&w()),
                                 static_cast<SessionWindowView*>(&fake)}) {
        v->ShowSegmentDefaults(SegValues());
        v->ShowStartingSegmentLength();
    }
    EXPECT_EQ(ShownTexts(w()), ShownTexts(fake));
    EXPECT_EQ(w().txtORL(0)->Text(), "0.00");
    EXPECT_EQ(w().txtORL(2)->Text(), "180");
}

TEST_F(SessionWindowControlsTest, SliderPageAndDeleteButtonFollowTheirCalls)
{
    UseSession(5);
    w().SetSegmentSliderMaximum(4);
    EXPECT_EQ(w().sldSeg()->Maximum(), 4);
    w().SetSegmentSlider(3);   // the slider's handler makes segment 3 current and shows it
    EXPECT_EQ(w().SegmentSliderValue(), 3);
    EXPECT_EQ(Globals::sess->curSegNum(), 3);
    EXPECT_EQ(w().txtCurSeg()->Text(), "3");
    EXPECT_EQ(w().txtORL(1)->Text(), "3.00");

    w().ShowGridPage();
    EXPECT_TRUE(w().GridPageShown());
    EXPECT_EQ(w().TabPanel1()->Value(), 3);
    w().EnableSegmentDelete(false);
    EXPECT_FALSE(w().btnDelete()->Enabled());
    w().EnableSegmentDelete(true);
    EXPECT_TRUE(w().btnDelete()->Enabled());
}
