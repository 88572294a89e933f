// The grid's context menu: its captions, the locks, split and merge, the direct settings and
// the menu as framework items, on small sessions and the main-window double.
#include "dialogs/FrequencyDialogs.h"
#include "dialogs/SegmentToolDialog.h"
#include "mainwindow/grid/GridContextMenu.h"
#include "framework_ui/Menu.h"
#include "support/GridFixture.h"

using namespace Globals;

// The first two captions name what a choice would do next, so they turn round with the values of
// chkEdit and chkLocks; the rest are expected in a fixed order, with "-" standing for a separator.
TEST_F(GlobalsGrid, ContextMenuCaptionsFollowTheModes)
{
    UseSession({ 30, 30 });
    EXPECT_EQ(ContextMenuCaptions(),
              (QStringList{ "Edit Cells", "Show Locks", "Lock Selected Rows",
                            "Lock All But Selected Rows", "Unlock All Rows", "Insert Session Here",
                            "-", "Selection", "-" }));
    w.SetControlProperty(QStringLiteral("chkEdit"), -1, QStringLiteral("Value"), true);
    w.SetControlProperty(QStringLiteral("chkLocks"), -1, QStringLiteral("Value"), true);
    EXPECT_EQ(ContextMenuCaptions().mid(0, 2), (QStringList{ "Deselect Edit Cells", "Hide Locks" }));
    EXPECT_EQ(ContextSelectionCaptions().size(), 12);
    // The size check above only records a failure and goes on; this one ends the test, because
    // first() and last() must not be called on an empty list.
    ASSERT_FALSE(ContextSelectionCaptions().isEmpty());
    EXPECT_EQ(ContextSelectionCaptions().first(), QStringLiteral("Split Selected Segments into 2"));
    EXPECT_EQ(ContextSelectionCaptions().last(), QStringLiteral("Set to Volume Value"));

    // A caption is also the command: the text the menu shows in edit mode is handed back to switch
    // that mode off. Changed stays false because this alters the view and not the session.
    DoContextAction(QStringLiteral("Deselect Edit Cells"));
    EXPECT_FALSE(Prop("chkEdit"));
    EXPECT_TRUE(w.calls.contains(QStringLiteral("Refresh:cnvChkEdit")));
    EXPECT_FALSE(Changed);
}

TEST_F(GlobalsGrid, ShowAndHideLocksStartWithNoLock)
{
    UseSession({ 30, 30, 30, 30, 30 });
    // A lock is held in two places, the row's own flag and the row numbers in lstParamsChkd. Both
    // are filled here, so clearing just one of them would fail the test.
    w.grid[1].lock = w.grid[4].lock = true;
    lstParamsChkd = { 1, 4 };
    DoContextAction(QStringLiteral("Show Locks"));
    EXPECT_TRUE(lstParamsChkd.isEmpty());
    EXPECT_TRUE(w.LockedRows().isEmpty());
    EXPECT_TRUE(Prop("chkLocks"));
    // Show Locks has just emptied the list, so it needs a new entry; otherwise the check after
    // Hide Locks would pass without anything being cleared.
    lstParamsChkd = { 2 };
    DoContextAction(QStringLiteral("Hide Locks"));
    EXPECT_FALSE(Prop("chkLocks"));
    EXPECT_TRUE(lstParamsChkd.isEmpty());
    EXPECT_TRUE(w.calls.contains(QStringLiteral("Refresh:cnvChkLocks")));
}

TEST_F(GlobalsGrid, LockSelectedAndAllButSelected)
{
    UseSession({ 30, 30, 30, 30, 30, 30 });
    // Row 1 is locked beforehand but is not in the selection {2, 5}. Its absence from the result
    // shows that the command replaces the earlier locks and does not add to them.
    lstParamsChkd = { 1 };
    w.grid[1].lock = true;
    Select({ 2, 5 });
    DoContextAction(QStringLiteral("Lock Selected Rows"));
    EXPECT_EQ(lstParamsChkd, (QList<int>{ 2, 5 }));
    EXPECT_EQ(w.LockedRows(), (QList<int>{ 2, 5 }));
    EXPECT_TRUE(Prop("chkLocks"));
    // The Lock column shows even when "Show Locks" was already on and its handler does not run.
    EXPECT_EQ(w.Prop(QStringLiteral("lstParams"), QStringLiteral("ColumnWidths")).toString(),
              QStringLiteral("5%,5%,6%"));

    // Of rows 0 to 5, leaving out 1 and 2 gives 0, 3, 4, 5. Row 2 loses the lock it got above,
    // while row 5 keeps one because it is now unselected.
    Select({ 1, 2 });
    DoContextAction(QStringLiteral("Lock All But Selected Rows"));
    EXPECT_EQ(lstParamsChkd, (QList<int>{ 0, 3, 4, 5 }));
    EXPECT_EQ(w.LockedRows(), (QList<int>{ 0, 3, 4, 5 }));
    EXPECT_FALSE(Changed);   // locks leave the changed mark alone

    // Unlocking also leaves lock mode, which makes the wizard's length and vary controls usable
    // again.
    DoContextAction(QStringLiteral("Unlock All Rows"));
    EXPECT_TRUE(lstParamsChkd.isEmpty());
    EXPECT_FALSE(Prop("chkLocks"));
    EXPECT_TRUE(w.Enabled(QStringLiteral("txtWzSessLen")));
    EXPECT_TRUE(w.Enabled(QStringLiteral("chkWzVary")));
}

TEST_F(GlobalsGrid, SplitHalvesEachSelectedSegment)
{
    UseSession({ 0, 30, 30, 45 });
    // This value is set just on the segment about to be split, so finding it at index 3 shows that
    // the second half takes over the settings. The 30 s become 15 + 15 and the total stays 105.
    sess->segs[2]->SetFrequency(12);
    Select({ 2 });
    DoContextAction(QStringLiteral("Split Selected Segments into 2"));
    EXPECT_EQ(Times(), (QList<double>{ 0, 30, 15, 15, 45 }));
    EXPECT_EQ(sess->segs[3]->Frequency(), 12);
    EXPECT_EQ(sess->TotalTime(), 105);
    EXPECT_EQ(w.grid.size(), 5);             // the grid shows the new rows
    EXPECT_TRUE(Changed);
}

TEST_F(GlobalsGrid, SplitStopsAtAShortSegment)
{
    // The halves of 2 s would be exactly 1 s each, and the split is still refused. As nothing was
    // split before the refusal, the session is not marked as changed.
    UseSession({ 0, 2, 30 });
    Select({ 1 });
    DoContextAction(QStringLiteral("Split Selected Segments into 2"));
    EXPECT_EQ(Messages(), QStringList{ "Segment time should not be less than 1 sec." });
    EXPECT_EQ(Times(), (QList<double>{ 0, 2, 30 }));
    EXPECT_FALSE(Changed);

    // 10 s at row 1 is split, then the 2 s segment stops the run; what was split is shown.
    fw::DialogScript::ClearRecords();
    UseSession({ 0, 10, 30, 30, 2 });
    // The rows are taken from the top down: going upwards, the 2 s segment would stop the run
    // before the 10 s one was split. The first split moves the 2 s segment from index 4 to 5, and
    // the run must still find it there.
    Select({ 1, 4 });
    DoContextAction(QStringLiteral("Split Selected Segments into 2"));
    EXPECT_EQ(Messages(), QStringList{ "Segment time should not be less than 1 sec." });
    EXPECT_EQ(Times(), (QList<double>{ 0, 5, 5, 30, 30, 2 }));
    EXPECT_EQ(w.grid.size(), 6);
    EXPECT_TRUE(Changed);
}

TEST_F(GlobalsGrid, SplitWithoutSelectionStillRebuilds)
{
    UseSession({ 0, 30 });
    Select({});
    // Emptied so that the GridViewFill found below can come from the action alone. With no row
    // selected the grid is still refilled and the session marked as changed.
    w.calls.clear();
    DoContextAction(QStringLiteral("Split Selected Segments into 2"));
    EXPECT_EQ(Times(), (QList<double>{ 0, 30 }));
    EXPECT_TRUE(w.calls.contains(QStringLiteral("GridViewFill")));
    EXPECT_TRUE(Changed);
}

TEST_F(GlobalsGrid, MergeNeedsOneContiguousRun)
{
    UseSession({ 0, 30, 30, 30, 30, 30 });
    // A gap between two rows, a run followed by a gap, and no selection at all are each refused
    // with the same message.
    for (const QList<int>& rows : { QList<int>{ 3, 5 }, QList<int>{ 1, 2, 4 }, QList<int>{} }) {
        fw::DialogScript::ClearRecords();
        Select(rows);
        w.lstSelected = rows;
        DoContextAction(QStringLiteral("Merge Segments"));
        EXPECT_EQ(Messages(), QStringList{ "You must select contiguous rows to merge them." });
        EXPECT_EQ(sess->segs.size(), 6u);
        EXPECT_FALSE(Changed);
    }
    // The cache says contiguous, the live selection does not: the live selection decides.
    fw::DialogScript::ClearRecords();
    Select({ 1, 2, 5 });
    w.lstSelected = { 1, 2 };
    DoContextAction(QStringLiteral("Merge Segments"));
    EXPECT_EQ(Messages(), QStringList{ "You must select contiguous rows to merge them." });
    EXPECT_EQ(sess->segs.size(), 6u);
}

TEST_F(GlobalsGrid, MergeOfThreeRows)
{
    UseSession({ 0, 30, 30, 20, 25, 30 });
    Select({ 2, 3, 4 });
    w.lstSelected = { 2, 3, 4 };
    DoContextAction(QStringLiteral("Merge Segments"));
    EXPECT_TRUE(Messages().isEmpty()) << Messages().join(QLatin1Char('|')).toStdString();
    // Row 2 keeps its 30 s while rows 3 and 4 become one segment of 20 + 25 = 45 s, so the total
    // stays 135. Segment numbers count from 1, so current segment 3 is row 2.
    EXPECT_EQ(Times(), (QList<double>{ 0, 30, 30, 45, 30 }));
    EXPECT_EQ(sess->curSegNum(), 3);
    EXPECT_EQ(Selected(), (QList<int>{ 2, 3 }));
    EXPECT_EQ(w.Prop(QStringLiteral("lstSelTimer"), QStringLiteral("Mode")).toInt(), 1);
    EXPECT_EQ(w.grid.size(), 5);
    EXPECT_TRUE(Changed);
}

TEST_F(GlobalsGrid, DirectSetItemsChangeSelectedRowsLockedOrNot)
{
    UseSession({ 0, 30, 30 });
    // Row 1 is locked, yet every setting below must still reach it: these items go by the
    // selection alone.
    lstParamsChkd = { 1 };
    sess->segs[1]->SetPhaseLight(50);
    sess->segs[1]->SetPhaseSound(25);
    Select({ 1 });
    DoContextAction(QStringLiteral("Set to Synchronized"));
    EXPECT_EQ(sess->segs[1]->PhaseLight(), 0);
    EXPECT_EQ(sess->segs[1]->PhaseSound(), 0);
    EXPECT_TRUE(Changed);

    Select({ 1, 2 });
    DoContextAction(QStringLiteral("Set to Alternating"));
    EXPECT_EQ(sess->segs[2]->PhaseLight(), 50);
    EXPECT_EQ(sess->segs[2]->PhaseSound(), 50);

    sess->segs[1]->SetPitchLeft(180);
    sess->segs[1]->SetFrequency(10);
    sess->segs[2]->SetPitchLeft(650);
    sess->segs[2]->SetFrequency(30);
    // Each rebuild selects the current row and the cached rows again; select afresh.
    Select({ 1, 2 });
    DoContextAction(QStringLiteral("Set to Binaural"));
    // The right pitch is the left pitch plus the frequency: 180 + 10 = 190. For segment 2, 650 +
    // 30 = 680 is cut to 655.
    EXPECT_EQ(sess->segs[1]->PitchRight(), 190);
    EXPECT_EQ(sess->segs[1]->DepthSound(), 0);
    EXPECT_EQ(sess->segs[2]->PitchRight(), 655);   // kept within the highest pitch

    Select({ 1, 2 });
    DoContextAction(QStringLiteral("Set to Isochronic"));
    EXPECT_EQ(sess->segs[1]->PitchRight(), 180);
    EXPECT_EQ(sess->segs[1]->DepthSound(), 100);
    EXPECT_EQ(sess->segs[0]->DepthSound(), 100);   // not selected: untouched
}

TEST_F(GlobalsGrid, DismissedMenuRebuildsAndRestoresScroll)
{
    UseSession({ 0, 30, 30 });
    // A position other than the start, so that a rebuild which lost it would show.
    w.SetControlProperty(QStringLiteral("lstParams"), -1, QStringLiteral("ScrollPosition"), 2);
    w.calls.clear();
    DoContextAction(QString());
    EXPECT_TRUE(w.calls.contains(QStringLiteral("GridViewFill")));
    EXPECT_EQ(w.Prop(QStringLiteral("lstParams"), QStringLiteral("ScrollPosition")).toInt(), 2);
    EXPECT_FALSE(Changed);
}

TEST_F(GlobalsGrid, ScaleFrequencyItemOpensTheScalingWindowOverTheSelection)
{
    UseSession({ 0, 30 });
    Select({ 1 });
    fw::DialogScript::ClearRecords();
    DoContextAction(QStringLiteral("Scale Frequency of Selected Segments"));
    // The window does not block: the action returns while it is still open, and this global points
    // to it until Close() resets it to null. After that, d must not be used.
    ScaleSessionFreqVals* d = Globals::wScaleFreqVals;
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->isSelection);
    EXPECT_TRUE(d->isVisible());
    EXPECT_TRUE(Messages().isEmpty());
    d->Close();
    EXPECT_EQ(Globals::wScaleFreqVals, nullptr);
    EXPECT_EQ(Times(), (QList<double>{ 0, 30 }));
    EXPECT_FALSE(Changed);
}

TEST_F(GlobalsGrid, SetValueItemsRunTheirDialogOverTheSelectedRows)
{
    UseSession({ 0, 30, 30, 30 });
    for (const char* item : { "Set to Brightness Value", "Set to Volume Value", "Set to Frequency Value",
                              "Set to Pitch Value", "Set to Depth Value" }) {
        Select({ 1, 3 });   // each item's refresh selects the remembered rows again
        QList<SegmentPtr> handed;
        // The callback takes the user's place while the dialog is open. A failed ASSERT inside it
        // leaves only the callback; handed then stays empty and the size check after the action
        // ends the test.
        fw::DialogScript::PushModal([&](QObject* window) {
            auto* d = dynamic_cast<SegmentToolDialog*>(window);
            ASSERT_NE(d, nullptr);
            handed = d->Segments();
        });
        DoContextAction(QString::fromLatin1(item));
        ASSERT_EQ(handed.size(), 2) << item;
        // Rows 1 and 3 are not adjacent, so a dialog given the whole range would also receive
        // segment 2 and fail the size check.
        EXPECT_EQ(handed[0], sess->segs[1]) << item;
        EXPECT_EQ(handed[1], sess->segs[3]) << item;
    }
    EXPECT_FALSE(Changed);
}

TEST_F(GlobalsGrid, ContextMenuAsFrameworkItems)
{
    UseSession({ 0, 30, 30 });
    fw::MenuItem base;
    MakeContextMenu(base);
    ASSERT_EQ(base.Count(), 9);
    EXPECT_TRUE(base.Item(6)->IsSeparator());
    EXPECT_TRUE(base.Item(8)->IsSeparator());
    fw::MenuItem* selection = base.Item(7);
    EXPECT_EQ(selection->Text, QStringLiteral("Selection"));
    ASSERT_EQ(selection->Count(), 12);
    QStringList sub;
    for (int i = 0; i < selection->Count(); ++i) {
        sub << selection->Item(i)->Text;
        EXPECT_TRUE(selection->Item(i)->Enabled);
        EXPECT_FALSE(selection->Item(i)->Checked);
    }
    EXPECT_EQ(sub, ContextSelectionCaptions());

    // The chosen item is dispatched by its caption.
    Select({ 1 });
    sess->segs[1]->SetPhaseLight(0);
    DoContextAction(selection->Item(3));   // "Set to Alternating"
    EXPECT_EQ(sess->segs[1]->PhaseLight(), 50);
    // No check follows: the test passes if a null item is taken without a crash.
    DoContextAction(static_cast<const fw::MenuItem*>(nullptr));
}

TEST_F(GlobalsGrid, InsertSessionHereAsksForTheFile)
{
    UseSession({ 0, 30 });
    Select({ 1 });
    DoContextAction(QStringLiteral("Insert Session Here"));
    // Exactly one record means that the file dialog came up and no message box with it. The check
    // must end the test, since first() needs an entry.
    ASSERT_EQ(fw::DialogScript::Records().size(), 1) << Messages().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(fw::DialogScript::Records().first().kind, QStringLiteral("Open"))
        << Messages().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Times(), (QList<double>{ 0, 30 }));   // the dialog was cancelled: nothing inserted
}
