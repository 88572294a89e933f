/*
 * Checks the operations that change the segment list: add, insert, duplicate, delete, reorder,
 * clone and keeping the locked rows. useTimes gives the segments frequencies 1, 2, 3 and so on,
 * which act as name tags: the frequency list tells which segment went where, while the times show
 * what was adjusted on the way. After the list itself, the tests look at the current number, the
 * selection, the locks and the messages. DuplicateSeg and DeleteSeg take a count and a segment
 * number from 1, but ReorderSegs takes a count and rows from 0.
 */
#include "ModelFixture.h"

using SessionListTest = ModelTest;

// ---- add, insert, duplicate, delete ----

TEST_F(SessionListTest, AddAppendsADefaultSegmentAndMakesItCurrent)
{
    Session& s = useTimes({0, 10, 20});
    s.AddSeg();
    EXPECT_EQ(times(), L({0, 10, 20, 30}));
    // The new segment can be told apart by the default frequency 10, since the others carry 1 to
    // 3.
    EXPECT_EQ(freqs(), L({1, 2, 3, 10}));
    EXPECT_EQ(s.curSegNum(), 4);
    EXPECT_EQ(s.TotalTime(), 60);
    EXPECT_EQ(w.Text("txtORL", 0), "30");
    expectCounters();
}

TEST_F(SessionListTest, InsertPutsADefaultSegmentAfterTheCurrentOne)
{
    Session& s = useTimes({0, 10, 20});
    w.SetControlProperty("sldSeg", -1, "Value", 2);
    s.InsertSeg();
    EXPECT_EQ(freqs(), L({1, 2, 10, 3}));
    EXPECT_EQ(s.curSegNum(), 3);
    expectCounters();

    // With the last segment current, inserting after it has to work like appending.
    w.SetControlProperty("sldSeg", -1, "Value", 4);
    s.InsertSeg();
    EXPECT_EQ(freqs(), L({1, 2, 10, 3, 10}));
    EXPECT_EQ(s.curSegNum(), 5);
    expectCounters();
}

TEST_F(SessionListTest, LocksStayOnTheirRowNumbers)
{
    // A lock belongs to a row, not to the segment in it. After an insert at row 2, the locked row
    // 4 holds frequency 4 where it held 5 before. Code that moves the locks along with the
    // segments would break this.
    Session& s = useTimes({0, 10, 20, 30, 40, 50, 60, 70});
    w.FillGridFromSession({1, 4, 7});
    Globals::lstParamsChkd = {1, 4, 7};
    w.SetControlProperty("sldSeg", -1, "Value", 2);
    s.InsertSeg();
    EXPECT_EQ(Globals::lstParamsChkd, QList<int>({1, 4, 7}));
    EXPECT_EQ(freqs()[2], 10);   // row 2 holds the new segment
    EXPECT_EQ(freqs()[4], 4);    // rows 4 and 7 hold what rows 3 and 6 held
    EXPECT_EQ(freqs()[7], 7);

    s.DeleteSeg(1, 1);
    EXPECT_EQ(Globals::lstParamsChkd, QList<int>({1, 4, 7}));
}

TEST_F(SessionListTest, DuplicateTheCurrentSegment)
{
    Session& s = useTimes({0, 10, 20});
    w.SetControlProperty("sldSeg", -1, "Value", 2);
    s.DuplicateSeg(1, 2);
    EXPECT_EQ(times(), L({0, 10, 10, 20}));
    EXPECT_EQ(freqs(), L({1, 2, 2, 3}));
    // The copy must be a separate object, or an edit to one would change both.
    EXPECT_NE(s.segs[1], s.segs[2]);
    EXPECT_EQ(s.curSegNum(), 3);
    // The selection counts rows from 0, so rows 1 and 2 are the original and its copy.
    EXPECT_EQ(w.lstSelected, QList<int>({1, 2}));
    EXPECT_TRUE(w.calls.contains("SetGridSelected:1,2"));
    expectCounters();
}

TEST_F(SessionListTest, DuplicatingTheStartingSegmentLightsAndTimesTheCopy)
{
    // The starting segment may be dark, silent and 0 s long, which its copy must not be. The copy
    // gets 30 s and full brightness and volume, while the original keeps its zeros. The old second
    // segment, also 0 s, just moves along unchanged.
    Session& s = useTimes({0, 0, 20});
    s.segs[0]->SetBrightness(0);
    s.segs[0]->SetVolume(0);
    s.segs[1]->SetBrightness(40);
    s.DuplicateSeg(1, 1);
    EXPECT_EQ(times(), L({0, 30, 0, 20}));
    EXPECT_EQ(s.segs[1]->Brightness(), 100);
    EXPECT_EQ(s.segs[1]->Volume(), 100);
    EXPECT_EQ(s.segs[0]->Brightness(), 0);
    EXPECT_EQ(s.segs[0]->Volume(), 0);

    // In a longer run from the start, each copied time of 0 becomes 30 and other times stay, so 0,
    // 15, 0 is copied as 30, 15, 30. Brightness goes to 100 in all three copies, even where the
    // original has 20.
    useTimes({0, 15, 0, 40});
    sess().segs[1]->SetBrightness(20);
    sess().DuplicateSeg(3, 1);
    EXPECT_EQ(times(), L({0, 15, 0, 30, 15, 30, 40}));
    for (int i = 3; i <= 5; ++i) {
        EXPECT_EQ(sess().segs[size_t(i)]->Brightness(), 100);
        EXPECT_EQ(sess().segs[size_t(i)]->Volume(), 100);
    }
    EXPECT_EQ(sess().segs[1]->Brightness(), 20);
}

TEST_F(SessionListTest, DuplicateARunInTheMiddle)
{
    // Three segments from number 4 are rows 3 to 5. The copies follow as one block at rows 6 to 8,
    // and the selection covers both blocks.
    Session& s = useTimes({0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    s.DuplicateSeg(3, 4);
    EXPECT_EQ(s.numSegs(), 13);
    EXPECT_EQ(freqs(), L({1, 2, 3, 4, 5, 6, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(w.lstSelected, QList<int>({3, 4, 5, 6, 7, 8}));
    for (int r = 3; r <= 8; ++r)
        EXPECT_TRUE(w.GridRowSelected(r)) << r;
    expectCounters();
}

TEST_F(SessionListTest, DuplicateWithACountOfZeroCopiesNothing)
{
    // A count of 0 is not an early exit: the current number ends at 2 and the grid is filled
    // again.
    Session& s = useTimes({0, 10, 20});
    s.DuplicateSeg(0, 1);
    EXPECT_EQ(s.numSegs(), 3);
    EXPECT_EQ(s.curSegNum(), 2);
    EXPECT_TRUE(w.lstSelected.isEmpty());
    EXPECT_TRUE(w.calls.contains("GridViewFill"));
}

// Copies pass through text, so a value with many digits comes out rounded and a copy need not
// equal its source exactly.
TEST_F(SessionListTest, DuplicateKeepsTheValuesAsText)
{
    Session& s = useTimes({0, 10});
    s.segs[1]->SetFrequency(10.123456789);
    s.DuplicateSeg(1, 2);
    EXPECT_DOUBLE_EQ(s.segs[2]->Frequency(), 10.12346);
}

TEST_F(SessionListTest, DeleteRefusals)
{
    Session& one = useTimes({0});
    one.DeleteSeg(1, 1);
    // The check for a single remaining segment comes before the count matters, so even a count of
    // 0 is refused here.
    one.DeleteSeg(0, 1);
    EXPECT_EQ(messages(), QStringList({"There must be at least 1 segment",
                                       "There must be at least 1 segment"}));
    // Clears the recorded messages so that the next comparison sees just the new one.
    fw::DialogScript::ClearRecords();

    Session& s = useTimes({0, 10, 20});
    s.DeleteSeg(3, 1);
    EXPECT_EQ(messages(), QStringList({"Session must have 1 segment. Select a fewer number of segments."}));
    EXPECT_EQ(times(), L({0, 10, 20}));
}

TEST_F(SessionListTest, DeleteARunThatReachesPastTheEndChangesNothing)
{
    Session& s = useTimes({0, 10, 20, 30});
    // Number 4 is the last segment, so a run of two reaches past the end. It is refused as a
    // whole, and segment 4 is not deleted on its own.
    s.DeleteSeg(2, 4);
    EXPECT_EQ(messages(), QStringList({"Segment cannot be deleted"}));
    EXPECT_EQ(times(), L({0, 10, 20, 30}));
    EXPECT_EQ(s.numSegs(), 4);
}

TEST_F(SessionListTest, DeleteWithACountOfZeroStillRefreshes)
{
    Session& s = useTimes({0, 10, 20});
    // A first segment that is not at 0 s shows that even a delete of nothing sets the start back
    // to 0 and works out the total again.
    s.segs[0]->SetSegmentTime(5);
    s.DeleteSeg(0, 2);
    EXPECT_EQ(times(), L({0, 10, 20}));
    EXPECT_EQ(s.TotalTime(), 30);
    expectCounters();
}

// The segment that moves to the front becomes the start and loses its time: 10 turns into 0,
// leaving a total of 20.
TEST_F(SessionListTest, DeleteTheFirstSegment)
{
    Session& s = useTimes({0, 10, 20});
    s.DeleteSeg(1, 1);
    EXPECT_EQ(times(), L({0, 20}));
    EXPECT_EQ(freqs(), L({2, 3}));
    EXPECT_EQ(s.TotalTime(), 20);
    EXPECT_EQ(s.curSegNum(), 1);
    expectCounters();
    // A first number of 0 counts as 1.
    useTimes({0, 10, 20});
    sess().DeleteSeg(1, 0);
    EXPECT_EQ(freqs(), L({2, 3}));
}

TEST_F(SessionListTest, DeleteMovesTheCurrentNumberDown)
{
    Session& s = useTimes({0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    // The current segment is itself the deleted one, so the number steps back from 5 to 4. In the
    // second half the current number 1 lies before the run and stays.
    w.SetControlProperty("sldSeg", -1, "Value", 5);
    s.DeleteSeg(1, 5);
    EXPECT_EQ(s.numSegs(), 9);
    EXPECT_EQ(s.curSegNum(), 4);
    EXPECT_EQ(w.Text("txtORL", 1), "4.00");
    expectCounters();

    w.SetControlProperty("sldSeg", -1, "Value", 1);
    s.DeleteSeg(2, 3);
    EXPECT_EQ(s.curSegNum(), 1);
    EXPECT_EQ(s.numSegs(), 7);
    expectCounters();
}

TEST_F(SessionListTest, AppendSegsDoesNothing)
{
    Session& s = useTimes({0, 10});
    s.AppendSegs();
    EXPECT_EQ(times(), L({0, 10}));
}

TEST_F(SessionListTest, SessionsStayWithin255Segments)
{
    // Parentheses matter here: they build 254 entries of 10.0, where braces would make a list of
    // two numbers.
    Session& s = useTimes(QList<double>(254, 10.0));
    s.AddSeg();
    ASSERT_EQ(s.numSegs(), 255);
    EXPECT_TRUE(messages().isEmpty());
    // The 255th segment was accepted without a message. Now each of the five ways to grow the list
    // must refuse with one message of its own.
    s.AddSeg();
    s.InsertSeg();
    s.InsertJumpSeg();
    s.DuplicateSeg(1, 2);
    s.CloneSeg(s.segs[3], 4);
    EXPECT_EQ(s.numSegs(), 255);
    EXPECT_EQ(int(s.segs.size()), 255);
    EXPECT_EQ(messages().size(), 5);
}

// ---- reorder, clone, keep the locked rows ----

TEST_F(SessionListTest, ReorderAllRowsIsRefused)
{
    Session& s = useTimes({0, 10, 20});
    s.ReorderSegs(3, 0, 0);
    EXPECT_EQ(messages(), QStringList({"Select less than the total number of rows."}));
    EXPECT_EQ(freqs(), L({1, 2, 3}));
}

TEST_F(SessionListTest, ReorderToTheStartSwapsTheStartingTime)
{
    // Moves two segments from row 3 to row 0. The new start, frequency 4, has to be 0 s long, so
    // it trades times with the old start, which takes its 30.
    Session& s = useTimes({0, 10, 20, 30, 40, 50, 60, 70});
    s.ReorderSegs(2, 3, 0);
    EXPECT_EQ(freqs(), L({4, 5, 1, 2, 3, 6, 7, 8}));
    EXPECT_EQ(times(), L({0, 40, 30, 10, 20, 50, 60, 70}));
    EXPECT_EQ(s.curSegNum(), 1);
    EXPECT_EQ(w.lstSelected, QList<int>({0, 1}));
    EXPECT_EQ(s.numSegs(), 8);
}

TEST_F(SessionListTest, ReorderTheStartingSegmentAway)
{
    Session& s = useTimes({0, 10, 20, 30, 40});
    s.segs[0]->SetBrightness(0);
    s.segs[0]->SetVolume(0);
    // The opposite direction: the old start goes to row 3 and takes the 10 s of the segment that
    // replaces it. Darkness and silence stay with the first place, and the moved segment gets 100
    // for both.
    s.ReorderSegs(1, 0, 3);
    EXPECT_EQ(freqs(), L({2, 3, 4, 1, 5}));
    EXPECT_EQ(times(), L({0, 20, 30, 10, 40}));
    EXPECT_EQ(s.segs[0]->Brightness(), 0);
    EXPECT_EQ(s.segs[0]->Volume(), 0);
    EXPECT_EQ(s.segs[3]->Brightness(), 100);
    EXPECT_EQ(s.segs[3]->Volume(), 100);
    EXPECT_EQ(s.curSegNum(), 4);
}

TEST_F(SessionListTest, ReorderARunFromTheStartWithADarkMember)
{
    Session& s = useTimes({0, 10, 20, 30, 40, 50, 60, 70});
    s.segs[0]->SetBrightness(60);
    s.segs[1]->SetBrightness(0);
    // The target is the row where the run begins in the finished list, not a position in the old
    // one. Rows 0 to 2 therefore end at rows 4 to 6.
    s.ReorderSegs(3, 0, 4);
    EXPECT_EQ(freqs(), L({4, 5, 6, 7, 1, 2, 3, 8}));
    EXPECT_EQ(s.segs[4]->Brightness(), 100);   // the former first segment
    EXPECT_EQ(s.segs[0]->Brightness(), 0);     // the new first segment
    // Brightness is restored for the former first segment alone; other dark members of the run
    // stay dark.
    EXPECT_EQ(s.segs[5]->Brightness(), 0);     // row 1's segment keeps its darkness
    EXPECT_EQ(s.segs[0]->SegmentTime(), 0);
    EXPECT_EQ(s.segs[4]->SegmentTime(), 30);
}

TEST_F(SessionListTest, ReorderInTheMiddle)
{
    Session& s = useTimes({0, 10, 20, 30, 40, 50, 60, 70});
    w.FillGridFromSession({2});
    Globals::lstParamsChkd = {2};
    // Away from the start no times are traded, so the total remains 280. The current number is the
    // run's first new row plus one, 5 + 1 = 6.
    s.ReorderSegs(2, 2, 5);
    EXPECT_EQ(freqs(), L({1, 2, 5, 6, 7, 3, 4, 8}));
    EXPECT_EQ(s.segs[0]->SegmentTime(), 0);
    EXPECT_EQ(s.curSegNum(), 6);
    EXPECT_EQ(w.lstSelected, QList<int>({5, 6}));
    EXPECT_EQ(Globals::lstParamsChkd, QList<int>({2}));
    EXPECT_EQ(s.TotalTime(), 280);
}

// Source and target are the same row, so the trade of starting times must not happen either.
TEST_F(SessionListTest, ReorderBackToTheStartMovesNothing)
{
    Session& s = useTimes({0, 10, 20, 30});
    s.ReorderSegs(2, 0, 0);
    EXPECT_EQ(times(), L({0, 10, 20, 30}));
    EXPECT_EQ(freqs(), L({1, 2, 3, 4}));
}

TEST_F(SessionListTest, CloneIntoTheList)
{
    Session& s = useTimes({0, 10, 20, 30, 40});
    s.segs[3]->SetVolume(44);
    // The second argument is the row the clone will take. The values come along, including the
    // volume of 44 set above, and the total grows from 100 to 130.
    s.CloneSeg(s.segs[3], 4);
    EXPECT_EQ(freqs(), L({1, 2, 3, 4, 4, 5}));
    EXPECT_EQ(times(), L({0, 10, 20, 30, 30, 40}));
    EXPECT_EQ(s.segs[4]->Volume(), 44);
    EXPECT_EQ(s.curSegNum(), 5);
    EXPECT_EQ(s.TotalTime(), 130);
    EXPECT_TRUE(w.Enabled("btnDelete"));
    EXPECT_EQ(w.Prop("sldSeg", "TickStyle").toInt(), 2);
    expectCounters();

    // At row 0 the clone comes out with 30 s, not its source's 20, and the former first segment
    // keeps its 0 s behind it.
    s.CloneSeg(s.segs[2], 0);
    EXPECT_EQ(times(), L({30, 0, 10, 20, 30, 30, 40}));
    EXPECT_EQ(s.curSegNum(), 1);
}

TEST_F(SessionListTest, FreeCopyBelongsToNoList)
{
    Session& s = useTimes({0, 10, 20});
    SegmentPtr copy = s.CloneSegNew(s.segs[2]);
    EXPECT_EQ(copy->SegmentTime(), 20);
    // The copy carries the number 2, which matches its source's row counted from 0, although it
    // stands in no list itself.
    EXPECT_EQ(copy->SegmentNumber(), 2);
    copy->SetFrequency(50);
    EXPECT_EQ(s.segs[2]->Frequency(), 3);
    EXPECT_EQ(s.numSegs(), 3);
}

TEST_F(SessionListTest, KeepOnlyTheLockedRows)
{
    Session& s = useTimes({0, 10, 20, 30, 40, 50, 60, 70});
    w.FillGridFromSession({2, 5});
    Globals::lstParamsChkd = {2, 5};
    // DeleteSelectedRows keeps the locked rows and removes the others. Rows 2 and 5 hold
    // frequencies 3 and 6. Unlike DeleteSeg it does not set the new first segment to 0 s, so its
    // 20 s stay.
    s.DeleteSelectedRows();
    EXPECT_EQ(freqs(), L({3, 6}));
    EXPECT_EQ(times(), L({20, 50}));
    EXPECT_EQ(s.curSegNum(), 1);
    EXPECT_TRUE(Globals::lstParamsChkd.isEmpty());
    EXPECT_TRUE(w.LockedRows().isEmpty());
    EXPECT_FALSE(w.MenuItemEnabled("SegmentToolsDeleteAllButSelectedRows"));
    EXPECT_FALSE(w.MenuItemEnabled("SegmentToolsLockSelectedRows"));
    EXPECT_EQ(w.Prop("TabPanel1", "Value").toInt(), 3);
    EXPECT_TRUE(Globals::Changed);
    expectCounters();
}

TEST_F(SessionListTest, KeepWithEveryRowOrNoRowLocked)
{
    Session& s = useTimes({0, 10, 20});
    s.DeleteSelectedRows();
    EXPECT_EQ(messages(), QStringList({"Problem Deleting Segments"}));
    EXPECT_EQ(s.numSegs(), 3);

    // Here the locks are set in the grid alone and the global list is not assigned, which is
    // enough for the call. With every row locked nothing is removed, but the locks are still
    // cleared.
    w.FillGridFromSession({0, 1, 2});
    s.DeleteSelectedRows();
    EXPECT_EQ(freqs(), L({1, 2, 3}));
    EXPECT_TRUE(w.LockedRows().isEmpty());
}

TEST_F(SessionListTest, RunsOutsideTheListChangeNothing)
{
    Session& s = useTimes({0, 10, 20});
    // Number 3 is the last segment, so a run of two does not fit and nothing is copied.
    s.DuplicateSeg(2, 3);
    EXPECT_EQ(messages(), QStringList({"Segment cannot be duplicated."}));
    // Three ways to be out of range: a run that goes past the end, a target row beyond the list
    // and a negative count. Each must leave the order and the times untouched.
    s.ReorderSegs(2, 2, 0);
    s.ReorderSegs(1, 1, 5);
    s.ReorderSegs(-1, 1, 0);
    EXPECT_EQ(times(), L({0, 10, 20}));
    EXPECT_EQ(freqs(), L({1, 2, 3}));
    EXPECT_EQ(s.numSegs(), 3);
}
