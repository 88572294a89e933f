// The Graph page's arithmetic and its parameter table, without a window.
#include "mainwindow/graph/GraphMath.h"
#include "mainwindow/graph/GraphParams.h"
#include "model/Segment.h"

#include <gtest/gtest.h>

using namespace graphview;

// Each parameter reached by its code, its chooser row and its submenu place comes to the
// same getter and the same SetValueIndex index: a segment whose nine values all differ
// tells every parameter apart (a phase/depth swap reads the wrong value).
TEST(GraphParams, ThreeOrdersReachTheSameValue)
{
    Segment seg;
    seg.SetFrequency(11);
    seg.SetBrightness(22);
    seg.SetDepthLight(33);
    seg.SetPhaseLight(44);
    seg.SetPitchLeft(155);
    seg.SetPitchRight(166);
    seg.SetVolume(77);
    seg.SetDepthSound(88);
    seg.SetPhaseSound(99);
    struct Row { const char* name; int code, row, place; double value; };
    const Row rows[] = {
        {"Pitch Left", 0, 4, 4, 155}, {"Pitch Right", 1, 5, 5, 166}, {"Brightness", 2, 1, 1, 22},
        {"Light Phase", 3, 3, 2, 44}, {"Light Depth", 4, 2, 3, 33}, {"Volume", 5, 6, 6, 77},
        {"Sound Phase", 6, 8, 7, 99}, {"Sound Depth", 7, 7, 8, 88}, {"Frequency", 8, 0, 0, 11},
    };
    for (const Row& r : rows) {
        const Param* byCode = ByCode(r.code);
        ASSERT_TRUE(byCode) << r.name;
        EXPECT_EQ(byCode, ByPopupRow(r.row)) << r.name;
        EXPECT_EQ(byCode, BySubmenuPlace(r.place)) << r.name;
        EXPECT_EQ(byCode, ByName(QString::fromLatin1(r.name))) << r.name;
        EXPECT_EQ((seg.*(byCode->get))(), r.value) << r.name;
        // The chooser row is the index that writes the same value back.
        Segment other;
        other.SetValueIndex(byCode->popupRow, 3.5);
        EXPECT_EQ((other.*(byCode->get))(), 3.5) << r.name;
    }
    EXPECT_EQ(ByPopupRow(9), ByCode(8));   // "Choose to Edit" edits the frequency
    EXPECT_EQ(ByCode(9), nullptr);
    EXPECT_EQ(ByName(QStringLiteral("Choose to Edit")), nullptr);
}

TEST(GraphMath, ZoomStepsAndThumbs)
{
    struct Case { const char* what; Zoom step; Span view, data, want; int thumb; };
    const Case cases[] = {
        {"X in from the whole range", Zoom::XIn, {0, 600}, {0, 600}, {150, 450}, 50},
        {"X in again", Zoom::XIn, {150, 450}, {0, 600}, {225, 375}, 50},
        {"X out held at 0", Zoom::XOut, {0, 300}, {0, 600}, {0, 450}, 0},
        {"X out to the whole range", Zoom::XOut, {0, 450}, {0, 600}, {0, 600}, -1},
        {"Y in", Zoom::YIn, {0, 100}, {0, 100}, {25, 75}, 50},
        {"Y out", Zoom::YOut, {25, 75}, {0, 100}, {12.5, 87.5}, 50},
        {"Y out past the data", Zoom::YOut, {12.5, 87.5}, {0, 100}, {-6.25, 106.25}, 50},
        {"Y out in edit mode", Zoom::YOut, {0, 65}, {0, 65}, {-16.25, 81.25}, -1},
    };
    for (const Case& c : cases) {
        const Span got = ZoomStep(c.step, c.view, c.data);
        EXPECT_EQ(got, c.want) << c.what;
        if (c.thumb < 0)
            continue;   // the view is as wide as the data, or wider: see below
        const bool x = c.step == Zoom::XIn || c.step == Zoom::XOut;
        EXPECT_EQ(x ? ThumbX(got, c.data, 7) : ThumbY(got, c.data, 7), c.thumb) << c.what;
    }
    // As wide as the data: no thumb can be computed and it stays where it is.
    EXPECT_EQ(ThumbX({0, 600}, {0, 600}, 37), 37);
    EXPECT_EQ(ThumbY({10, 20}, {0, 10}, 12), 12);
    // Wider than the data on one side only: held to the bar.
    EXPECT_EQ(ThumbY({-6.25, 106.25}, {0, 100}, 3), 50);
    EXPECT_EQ(ThumbY({-20, 30}, {0, 100}, 3), 100);
    EXPECT_EQ(ThumbX({500, 550}, {0, 100}, 3), 100);
    EXPECT_EQ(ThumbX({-40, 10}, {0, 100}, 3), 0);
    // The nearest whole number: 0.6 of the way in rounds up, 0.4 down.
    EXPECT_EQ(ThumbX({60.6, 460.6}, {0, 500}, 0), 61);
    EXPECT_EQ(ThumbX({60.4, 460.4}, {0, 500}, 0), 60);
}

TEST(GraphMath, GridTicksFromTheStepText)
{
    struct Case { const char* text; double lo, hi; std::optional<QList<double>> want; };
    const Case cases[] = {
        {"5", 10, 50, QList<double>{10, 15, 20, 25, 30, 35, 40, 45, 50}},
        {"0", 10, 50, QList<double>{10, 50}},
        {"", 10, 50, QList<double>{10, 50}},
        {".", 10, 50, QList<double>{10, 50}},
        {"-5", 10, 50, QList<double>{}},
        {"5abc", 10, 50, QList<double>{10, 15, 20, 25, 30, 35, 40, 45, 50}},
        {"10", 0, 65, QList<double>{0, 10, 20, 30, 40, 50, 60}},
        {"0.0001", 10, 50, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto got = GridTicks(c.lo, c.hi, QString::fromLatin1(c.text));
        EXPECT_EQ(got, c.want) << c.text;
    }
    // One hundred lines are still drawn.
    const auto hundred = GridTicks(0, 99, QStringLiteral("1"));
    ASSERT_TRUE(hundred);
    EXPECT_EQ(hundred->size(), 100);
}

TEST(GraphMath, HundredthsPattern)
{
    EXPECT_EQ(Hundredths(0), QStringLiteral(".00"));
    EXPECT_EQ(Hundredths(6.5), QStringLiteral("6.50"));
    EXPECT_EQ(Hundredths(0.05), QStringLiteral(".05"));
    EXPECT_EQ(Hundredths(65), QStringLiteral("65.00"));
    EXPECT_EQ(Hundredths(0.004), QStringLiteral(".00"));
}

TEST(GraphMath, SetAppliesTheYRangeFields)
{
    SetRequest base;
    base.view = {0, 100};
    base.data = {0, 100};
    base.thumb = 33;
    // min 10, max 50, step 5: both limits kept as a zoom window, the bar enabled.
    SetRequest r = base;
    r.minText = QStringLiteral("10");
    r.maxText = QStringLiteral("50");
    r.tickText = QStringLiteral("5");
    SetResult got = ApplySet(r);
    EXPECT_FALSE(got.refused);
    EXPECT_EQ(got.view, (Span{10, 50}));
    EXPECT_EQ(got.zoom, (Span{10, 50}));
    EXPECT_TRUE(got.setLimits);
    EXPECT_TRUE(got.barEnabled);
    EXPECT_EQ(got.thumb, 100 - 17);   // (10 - 0) / ((100 - 40) / 100) = 16.7

    // The message, nothing else: empty fields, equal values, min above max.
    for (auto [mn, mx] : {std::pair{"", ""}, std::pair{"20", "20"}, std::pair{"30", "20"}}) {
        SetRequest bad = base;
        bad.minText = QString::fromLatin1(mn);
        bad.maxText = QString::fromLatin1(mx);
        const SetResult refused = ApplySet(bad);
        EXPECT_TRUE(refused.refused) << mn << " " << mx;
        EXPECT_EQ(refused.view, base.view);
    }

    // Only a maximum: the lower limit stays and the kept window keeps its lower end.
    r = base;
    r.maxText = QStringLiteral("50");
    r.zoom = {0, 0};
    got = ApplySet(r);
    EXPECT_EQ(got.view, (Span{0, 50}));
    EXPECT_EQ(got.zoom, (Span{0, 50}));
    EXPECT_FALSE(got.setLimits);

    // No step: the limits without new ticks.
    r = base;
    r.minText = QStringLiteral("10");
    r.maxText = QStringLiteral("50");
    EXPECT_FALSE(ApplySet(r).setLimits);

    // The data range itself: the bar is disabled (the window is still kept).
    r = base;
    r.minText = QStringLiteral("0");
    r.maxText = QStringLiteral("100");
    got = ApplySet(r);
    EXPECT_FALSE(got.barEnabled);
    EXPECT_EQ(got.zoom, (Span{0, 100}));

    // As tall as the data but shifted (s = 0): the bar is enabled, its thumb stays.
    r = base;
    r.minText = QStringLiteral("10");
    r.maxText = QStringLiteral("110");
    got = ApplySet(r);
    EXPECT_TRUE(got.barEnabled);
    EXPECT_EQ(got.thumb, 33);
}

TEST(GraphMath, EditModeYView)
{
    struct Case { const char* what; const char* title; QList<double> values; Span want; bool record; };
    const Case cases[] = {
        {"volume", "Volume", {30, 40}, {0, 100}, true},
        {"pitch above the view", "Pitch Left", {180, 650}, {0, 600}, true},
        {"frequency 10 to 12", "Frequency", {10, 11, 12}, {7, 17}, false},
        {"frequency 2 to 10", "Frequency", {2, 10}, {2, 13}, false},
        {"frequency 0 to 65", "Frequency", {0, 65}, {0, 65}, false},
        {"frequency up to 70", "Frequency", {5, 70}, {0, 65}, true},
        // Ten above a low frequency would pass the 65 Hz ceiling: the view stops there.
        {"frequency 62.5", "Frequency", {62.5}, {59, 65}, false},
    };
    for (const Case& c : cases) {
        const EditView got = EditLimits(QString::fromLatin1(c.title), c.values);
        EXPECT_EQ(got.view, c.want) << c.what;
        EXPECT_EQ(got.recordRange, c.record) << c.what;
    }
    // A range recorded for another trace (a phase of 0 to 50) does not enter: the view
    // follows the frequencies plotted, so 60 Hz stays in sight.
    const EditView high = EditLimits(QStringLiteral("Frequency"), {55, 60});
    EXPECT_EQ(high.view, (Span{52, 62}));
}

TEST(GraphMath, NodeTimesGiveSegmentLengths)
{
    // Nodes plotted at 0, 30, 60, 120; node 2 moved to 90.
    const QList<double> plotted{0, 30, 60, 120};
    auto got = LengthsFromNodes({0, 30, 90, 120}, plotted, {0, 30, 30, 60});
    ASSERT_TRUE(got);
    EXPECT_EQ(*got, (QList<double>{0, 30, 60, 30}));

    // One segment: nothing to write.
    got = LengthsFromNodes({0}, {0}, {0});
    ASSERT_TRUE(got);
    EXPECT_EQ(*got, (QList<double>{0}));

    // Unmoved nodes keep a length exactly, even where the sums do not subtract back to it.
    const QList<double> lengths{10.1, 30.1, 20.7};
    const QList<double> nodes{10.1, 10.1 + 30.1, 10.1 + 30.1 + 20.7};
    got = LengthsFromNodes(nodes, nodes, lengths);
    ASSERT_TRUE(got);
    EXPECT_EQ(*got, lengths);

    // A moved node: hundredths, and held to 0..600 s.
    got = LengthsFromNodes({0, 12.3456, 900}, {0, 30, 60}, {0, 30, 30});
    ASSERT_TRUE(got);
    EXPECT_EQ(*got, (QList<double>{0, 12.35, 600}));
    got = LengthsFromNodes({0, 40, 30}, {0, 30, 60}, {0, 30, 30});
    ASSERT_TRUE(got);
    EXPECT_EQ(*got, (QList<double>{0, 40, 0}));

    // No trace, or a node count that is not the segment count: nothing.
    EXPECT_FALSE(LengthsFromNodes({}, {}, {0, 30}));
    EXPECT_FALSE(LengthsFromNodes({0, 30, 60}, {0, 30, 60}, {0, 30}));
    EXPECT_FALSE(LengthsFromNodes({0, 30}, {0, 30, 60}, {0, 30}));
}

TEST(GraphMath, LengthsChangedSinceThePlotAreNotTheTracesToUndo)
{
    // Plotted at 0, 30, 60, 120; segment 2 was then set to 31 s elsewhere (its nodes did not
    // move on the trace): every length stays as it is now.
    const QList<double> plotted{0, 30, 60, 120};
    auto got = LengthsFromNodes(plotted, plotted, {0, 30, 31, 60});
    ASSERT_TRUE(got);
    EXPECT_EQ(*got, (QList<double>{0, 30, 31, 60}));

    // The same, with node 1 dragged 10 s left: its two segments take the shift on the
    // lengths they have now (31 s, typed meanwhile, becomes 41 s, not the trace's 40 s).
    got = LengthsFromNodes({0, 20, 60, 120}, plotted, {0, 30, 31, 60});
    ASSERT_TRUE(got);
    EXPECT_EQ(*got, (QList<double>{0, 20, 41, 60}));
    // Two neighbouring nodes moved: the segment between them takes the difference of the two
    // shifts; segment 3, typed to 35 s, loses node 2's 11 s.
    got = LengthsFromNodes({0, 25, 71, 120}, plotted, {0, 30, 30, 35});
    ASSERT_TRUE(got);
    EXPECT_EQ(*got, (QList<double>{0, 25, 46, 24}));
}
