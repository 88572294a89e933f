/*
 * Checks a session as a whole: its default contents, total time, play positions, session-wide
 * sound changes, generated name and place in an archive. Most tests build the global session with
 * useTimes, change segments directly, then ask the session for a derived value or read the fake
 * window. Times are stored per segment, so totals and positions have to be worked out again after
 * an edit. The current segment number is shared between sessions, except for those made by the
 * archive, which the last test covers.
 */
#include "ModelFixture.h"

#include "model/Archive.h"

#include <limits>

using SessionDocumentTest = ModelTest;

TEST_F(SessionDocumentTest, DefaultSession)
{
    Session& s = sess();
    ASSERT_EQ(s.segs.size(), 2u);
    EXPECT_EQ(times(), L({0, 30}));
    EXPECT_EQ(s.numSegs(), 2);
    EXPECT_EQ(s.curSegNum(), 1);
    EXPECT_EQ(s.curSeg(), s.segs[0]);
    EXPECT_EQ(s.TotalTime(), 30);
    ASSERT_EQ(s.SessVals.size(), 2);
    // The rows hold text in the grid order of GetValues. The first segment differs from the second
    // in its time alone, 0 against 30.
    EXPECT_EQ(s.SessVals[0], QStringList({"0", "10", "100", "0", "100", "180", "180", "100", "0", "100"}));
    EXPECT_EQ(s.SessVals[1], QStringList({"30", "10", "100", "0", "100", "180", "180", "100", "0", "100"}));
    EXPECT_TRUE(s.isDefault);
    EXPECT_EQ(w.Text("txtPos", 0), "00:00:30.0");
    // The time field is locked while the first segment, which starts at 0 s, is current.
    EXPECT_FALSE(w.Enabled("txtORL", 0));
    EXPECT_EQ(w.Text("txtCurSeg"), "1");
    EXPECT_EQ(w.Text("txtTotalSeg"), "2");
    EXPECT_EQ(w.sliderMaximum(), 2);
    EXPECT_EQ(w.sliderValue(), 1);
    EXPECT_TRUE(s.encORL.isEmpty());
    EXPECT_TRUE(s.sessPos.isEmpty());
}

// Building an empty session must not reset the number the other one uses. It therefore reports 2
// while holding no segments, and curSeg has to cope with that by giving null.
TEST_F(SessionDocumentTest, EmptySessionLeavesTheSharedNumber)
{
    sess().SetCurSegNum(2);
    Session empty(false);
    EXPECT_TRUE(empty.segs.empty());
    EXPECT_EQ(empty.numSegs(), 0);
    EXPECT_FALSE(empty.curSeg());
    EXPECT_EQ(empty.curSegNum(), 2);
    EXPECT_FALSE(empty.isDefault);
}

// The total is kept in whole seconds while the window shows the sum to a tenth, both cut: 10.5 +
// 20.25 = 30.75 gives a total of 30 and the text 30.7. In the long case 6 * 600 + 125 = 3725 s,
// which is 1 h 2 min 5 s.
TEST_F(SessionDocumentTest, TotalTimeAndItsDisplay)
{
    struct Case {
        std::initializer_list<double> times;
        double total;
        QString shown;
    };
    const Case cases[] = {
        {{0, 10.5, 20.25}, 30, "00:00:30.7"},
        {{0, 600, 600, 600, 600, 600, 600, 125}, 3725, "01:02:05.0"},
        {{0, 605.5}, 605, "00:10:05.5"},
        {{0, 4.1}, 4, "00:00:04.1"},       // cut, and no tenth lost to binary residue
        {{0, 0.1, 0.2}, 0, "00:00:00.3"},
        {{0, 2.3}, 2, "00:00:02.3"},
    };
    for (const Case& c : cases) {
        useTimes(c.times);
        EXPECT_EQ(sess().TotalTime(), c.total);
        EXPECT_EQ(w.Text("txtPos", 0), c.shown);
    }
    // A long total keeps all its hour digits.
    Session& s = useTimes({0});
    // SetSegmentTime does not apply the 600 s limit of typed times, so a single segment can hold
    // 100 hours here.
    s.segs[0]->SetSegmentTime(360000);
    s.CalcTotalTime(false);
    EXPECT_EQ(w.Text("txtPos", 0), "100:00:00.0");
    // Quiet leaves the window alone.
    s.segs[0]->SetSegmentTime(12);
    s.CalcTotalTime(true);
    EXPECT_EQ(s.TotalTime(), 12);
    EXPECT_EQ(w.Text("txtPos", 0), "100:00:00.0");
}

TEST_F(SessionDocumentTest, ComputedProperties)
{
    Session& s = useTimes({0, 10, 20});
    // A number beyond the end is stored as given, and curSeg then falls back to the last segment.
    // The two can therefore disagree.
    s.SetCurSegNum(5);
    EXPECT_EQ(s.curSegNum(), 5);
    EXPECT_EQ(s.curSeg(), s.segs[2]);
    // One number for every attached session.
    Session other(false);
    EXPECT_EQ(other.curSegNum(), 5);
    // The number is stored before the exception leaves, so 0 remains afterwards. The test has to
    // set a valid number again before it uses the neighbours.
    EXPECT_THROW(s.SetCurSegNum(0), fw::OutOfBoundsException);
    EXPECT_EQ(s.curSegNum(), 0);

    s.SetTotalTime(29.9);
    EXPECT_EQ(s.TotalTime(), 29);

    s.SetCurSegNum(1);
    // Segment numbers start at 1 and list indexes at 0, so the segment after number 1 is segs[1].
    EXPECT_EQ(s.GetNextSeg(), s.segs[1]);
    s.SetCurSegNum(3);
    EXPECT_FALSE(s.GetNextSeg());
    EXPECT_EQ(s.GetLastSeg(), 3);
    // Comparing addresses shows that the getter hands out the list itself and not a copy.
    EXPECT_EQ(&s.GetSessVals(), &s.SessVals);
}

TEST_F(SessionDocumentTest, SliderMakesSegmentsCurrent)
{
    Session& s = useTimes({0, 10, 20});
    // Setting the slider value runs its handler, as a user's drag would. That makes segment 2
    // current, fills both groups and shows the position 0 + 10 = 10 s.
    w.SetControlProperty("sldSeg", -1, "Value", 2);
    EXPECT_EQ(s.curSegNum(), 2);
    EXPECT_EQ(w.Text("txtORL", 1), "2.00");
    EXPECT_EQ(w.Text("txtORLNext", 1), "3.00");
    EXPECT_EQ(w.Text("txtSessTime", 2), "10");
    w.SetControlProperty("sldSeg", -1, "Value", 3);
    // The last segment has no successor, so the next group is disabled.
    EXPECT_FALSE(w.Enabled("txtORLNext", 1));
}

// ---- play positions ----

TEST_F(SessionDocumentTest, PlayPositions)
{
    // CalcSessPosition(n) adds up the first n segment times, giving 0 + 30 for n = 2. Zero and
    // negative counts give 0.
    Session& s = useTimes({0, 30, 60, 30});
    EXPECT_EQ(s.CalcSessPosition(0), 0);
    EXPECT_EQ(s.CalcSessPosition(-2), 0);
    EXPECT_EQ(s.CalcSessPosition(2), 30);
    EXPECT_EQ(s.CalcSessPosition(s.numSegs()), 120);

    // The positions are 0, 30, 90 and 120, and a segment number covers the stretch from its own
    // position up to, but not including, the next one. So 29.9 is still segment 1 and 30 is
    // segment 2. From the end on the answer is 0, which is no valid number and means nothing is
    // left to play.
    const std::pair<double, int> plays[] = {{0, 1},     {29.9, 1}, {30, 2}, {89.9, 2},
                                            {90, 3},    {119.9, 3}, {120, 0}, {500, 0}};
    for (const auto& [t, seg] : plays)
        EXPECT_EQ(s.FindPlayPosition(t), seg) << t;
    EXPECT_EQ(s.sessPos, L({0, 30, 90, 120}));
}

// The positions must not be reused after an edit. With 80 s in the second segment they become 0,
// 80, 140, 170, so 100 s moves from segment 3 to segment 2.
TEST_F(SessionDocumentTest, PlayPositionFollowsEditedSegments)
{
    Session& s = useTimes({0, 30, 60, 30});
    EXPECT_EQ(s.FindPlayPosition(100), 3);
    s.segs[1]->SetSegmentTime(80);          // the session now ends at 170
    EXPECT_EQ(s.FindPlayPosition(100), 2);
    // Removes one segment starting at number 3, which leaves the times 0, 80 and 30. The session
    // then ends at 110, before 115.
    s.DeleteSeg(1, 3);
    EXPECT_EQ(s.FindPlayPosition(100), 2);  // 0, 80, 110
    EXPECT_EQ(s.FindPlayPosition(115), 0);
}

// Hours, minutes, seconds and tenths go to four fields and are cut: 3725.46 gives 01, 02, 05 and
// 4. The 8.2 case guards against losing a tenth to binary fractions.
TEST_F(SessionDocumentTest, PositionDisplay)
{
    struct Case {
        double seconds;
        QStringList shown;
    };
    const Case cases[] = {
        {59.99, {"00", "00", "59", "9"}},
        {3600, {"01", "00", "00", "0"}},
        {3725.46, {"01", "02", "05", "4"}},
        {8.2, {"00", "00", "08", "2"}},
    };
    for (const Case& c : cases) {
        sess().DisplaySessPosition(c.seconds);
        QStringList shown;
        for (int i = 0; i < 4; ++i)
            shown << w.Text("txtSessTime", i);
        EXPECT_EQ(shown, c.shown) << c.seconds;
    }
}

// ---- session-wide changes and the name ----

TEST_F(SessionDocumentTest, AllBinauralAndIsochronicSkipLockedRows)
{
    Session& s = useTimes({0, 30, 30});
    for (const SegmentPtr& seg : s.segs) {
        seg->SetPitchLeft(200);
        seg->SetFrequency(8);
    }
    // The list holds rows counted from 0, so 1 protects segs[1], the second segment.
    Globals::lstParamsChkd = {1};
    s.AllBinaural();
    // Binaural sets the right pitch to left plus frequency, 200 + 8 = 208, with sound depth 0.
    // Isochronic below makes both pitches equal and the depth 100.
    EXPECT_EQ(s.segs[0]->PitchRight(), 208);
    EXPECT_EQ(s.segs[0]->DepthSound(), 0);
    EXPECT_EQ(s.segs[1]->PitchRight(), 180);
    EXPECT_EQ(s.segs[1]->DepthSound(), 100);
    EXPECT_TRUE(Globals::Changed);
    s.AllIsochronic();
    EXPECT_EQ(s.segs[2]->PitchRight(), 200);
    EXPECT_EQ(s.segs[2]->DepthSound(), 100);

    Globals::Changed = false;
    Globals::lstParamsChkd = {0, 1, 2};
    const QStringList before = s.segs[2]->GetValues();
    s.AllBinaural();
    EXPECT_EQ(s.segs[2]->GetValues(), before);
    // The session is marked as changed even though every row was locked and no value moved.
    EXPECT_TRUE(Globals::Changed);
}

// The first and last segments may be silent, so a session of two gives no warning. In the session
// of five, indexes 1 to 3 are each dark or silent and give three messages, while the silent index
// 0 adds none.
TEST_F(SessionDocumentTest, SilentOrDarkMiddleSegmentsWarnOncePerSegment)
{
    Session& s = useTimes({0, 30});
    s.segs[0]->SetVolume(0);
    s.segs[1]->SetVolume(0);
    s.CheckFor0Brite0Vol();
    EXPECT_TRUE(messages().isEmpty());
    useTimes({0, 30, 30, 30, 30});
    sess().segs[0]->SetVolume(0);
    sess().segs[1]->SetVolume(0);
    sess().segs[2]->SetBrightness(0);
    sess().segs[3]->SetVolume(0);
    sess().CheckFor0Brite0Vol();
    EXPECT_EQ(messages().size(), 3);
}

// The name joins the highest frequency, the lowest and the whole minutes. For 12, 4.5, 8 and 330 s
// that is 12ah, 4_5tl and 05min, with an underscore for the decimal point. The letter after the
// number is chosen by range, and 3, 7, 13 and 25 still belong to the lower range. Minutes are cut
// and not split into hours: 3725 s gives 62.
TEST_F(SessionDocumentTest, NameFromFrequenciesAndLength)
{
    struct Case {
        std::initializer_list<double> freqs;
        double seconds;
        QString name;
    };
    const Case cases[] = {
        {{12, 4.5, 8}, 330, "12ah-4_5tl-05min"},
        {{2, 30}, 3725, "30gh-2dl-62min"},
        {{10, 10}, 300, "10ah-10al-05min"},
        {{3, 3}, 59, "3dh-3dl-00min"},
        {{3.01, 3.01}, 60, "3_01th-3_01tl-01min"},
        {{3.005, 3.005}, 60, "3_005gh-3_005gl-01min"},
        {{25, 25}, 60, "25bh-25bl-01min"},
        {{25.5, 25.5}, 60, "25_5gh-25_5gl-01min"},
        {{7, 7.01}, 60, "7_01ah-7tl-01min"},
        {{13, 13.01}, 60, "13_01bh-13al-01min"},
    };
    for (const Case& c : cases) {
        Session s(false);
        for (double f : c.freqs) {
            SegmentPtr seg = s.MakeSegment(false);
            seg->SetFrequency(f);
            s.segs.push_back(seg);
        }
        // The first segment carries the whole length and the others get 0, so the total equals the
        // case's seconds whatever the number of frequencies.
        s.segs[0]->SetSegmentTime(c.seconds);
        for (size_t i = 1; i < s.segs.size(); ++i)
            s.segs[i]->SetSegmentTime(0);
        s.CalcTotalTime(true);
        EXPECT_EQ(s.CalcFreqForName(), c.name);
    }
}

// ---- archive ----

TEST_F(SessionDocumentTest, ArchiveTotals)
{
    Archive a(true);
    a.CalcTotalTime();
    EXPECT_EQ(a.TotalTime, 0);
    auto one = Archive::NewSession();
    one->segs[1]->SetSegmentTime(90.5);
    // The session's own total has to be current before the archive adds it up.
    one->CalcTotalTime(true);
    a.AppendSess(one);
    // Appending does not update the archive total; that waits for CalcTotalTime. The sum is then
    // 90 + 30 = 120, without the half second, and a second call starts again from zero instead of
    // adding to it.
    EXPECT_EQ(a.TotalTime, 0);
    a.AppendSess(Archive::NewSession());
    a.CalcTotalTime();
    EXPECT_EQ(a.TotalTime, 120);
    a.CalcTotalTime();
    EXPECT_EQ(a.TotalTime, 120);
    a.RemoveSess(0);
    a.InsertSess(one, 0);
    EXPECT_EQ(a.aSess.size(), 2);
}

TEST_F(SessionDocumentTest, CardTotalsLeaveTheWindowAndTheCurrentNumberAlone)
{
    Session& s = useTimes({0, 10, 20, 30});
    w.SetControlProperty("sldSeg", -1, "Value", 3);
    ASSERT_EQ(s.curSegNum(), 3);
    // Snapshots of all window properties and of the slider handler count, to prove below that work
    // on the card touches neither.
    const auto propsBefore = w.props;
    const int handlerRuns = w.sliderHandlerRuns;

    auto card = Archive::NewSession();
    SegmentPtr extra = card->MakeSegment(false, "45;5;100;105;0;0;0;100;100;100");
    card->segs.push_back(extra);
    // The segment went straight into the list, so the numbers, count, rows and total have to be
    // brought up to date by hand: 0 + 30 + 45 = 75.
    card->NumberSegments();
    card->SetNumSegs(int(card->segs.size()));
    card->SetCurSegNum(1);
    card->SetSessVals();
    card->CalcTotalTime(true);

    EXPECT_EQ(card->TotalTime(), 75);
    EXPECT_EQ(card->curSegNum(), 1);
    // A session from the archive has its own current number, so setting it to 1 leaves the open
    // session at 3.
    EXPECT_EQ(s.curSegNum(), 3);
    EXPECT_EQ(s.curSeg(), s.segs[2]);
    EXPECT_EQ(w.props, propsBefore);
    EXPECT_EQ(w.sliderHandlerRuns, handlerRuns);
}
