// The segment grid's context menu.
#include "mainwindow/grid/GridContextMenu.h"

#include "globals/Globals.h"

#include "dialogs/FrequencyDialogs.h"
#include "dialogs/PitchDialogs.h"
#include "dialogs/ValueDialogs.h"
#include "formats/FileFlows.h"
#include "model/SessionWindowView.h"
#include "model/Session.h"
#include "framework_core/Dialogs.h"
#include "framework_ui/Menu.h"

#include <algorithm>

namespace Globals {

namespace {

const QString kGrid = QStringLiteral("lstParams");
const QString kScroll = QStringLiteral("ScrollPosition");
const QString kValue = QStringLiteral("Value");

// Uses wnd unchecked, as the other helpers here do. ContextMenuCaptions and DoContextAction test
// it before they call them.
bool BoolOf(const QString& control)
{
    return wnd->ControlProperty(control, -1, kValue).toBool();
}

void SetBool(const QString& control, bool on)
{
    wnd->SetControlProperty(control, -1, kValue, on);
}

void Redraw(const QString& control)
{
    wnd->RefreshControl(control);
}

// The grid is on the page with tab value 3. The answer decides whether the scroll position is read
// and whether the rows are laid anew at once.
bool GridPageShowing()
{
    return wnd->ControlProperty(QStringLiteral("TabPanel1"), -1, kValue).toInt() == 3;
}

// The selected rows' segments get the same change, locked or not.
template <typename Change>
void ChangeSelected(Change change)
{
    // Each change works on the segment itself through a reference. The change is reported once
    // after the loop, even when no row is selected.
    for (const auto& seg : GetLstParamsSelected())
        change(*seg);
    handleChanged();
}

// With five rows of which 1 and 2 are selected, true locks rows 1 and 2, and false locks rows 0, 3
// and 4.
void LockRows(bool selectedOnes)
{
    // Earlier locks are dropped first, so the outcome depends on the present selection alone.
    UnlockAllRows();
    const int rows = wnd->GridRowCount();
    for (int r = 0; r < rows; ++r) {
        const bool selected = wnd->GridRowSelected(r);
        const bool lock = selectedOnes ? selected : !selected;
        if (lock) {
            wnd->SetGridCellCheck(r, 0, true);
            // lstParams_CellAction adds to this same list when a box is ticked, so the row is
            // looked up first to be listed once.
            if (!lstParamsChkd.contains(r))
                lstParamsChkd.append(r);
        } else if (!selectedOnes) {
            wnd->SetGridCellCheck(r, 0, false);
        }
    }
    // The Lock column shows: with "Show Locks" already on, its change handler does not run again.
    wnd->SetControlProperty(kGrid, -1, QStringLiteral("ColumnWidths"), QStringLiteral("5%,5%,6%"));
    SetBool(QStringLiteral("chkLocks"), true);
    // The list is kept in ascending row order, as lstParams_CellAction leaves it.
    std::sort(lstParamsChkd.begin(), lstParamsChkd.end());
    Redraw(QStringLiteral("cnvChkLocks"));
}

// Needs a session, which the callers have tested. The total is worked out before the views are
// refreshed, so that they can show the new one.
void SegmentsChanged()
{
    sess->CalcTotalTime(false);
    sess->RefreshViews({.keepGridView = true});
}

// Returns false when the split stopped at its message before any segment was split.
bool SplitSelected()
{
    // Having no session counts as done, not as stopped, so DoContextAction goes on to its closing
    // refresh.
    if (!sess)
        return true;
    int splits = 0;
    for (const auto& seg : GetLstParamsSelected()) {
        // Each half must be longer than 1, so a segment of exactly 2 is refused while one of 2.5
        // gives two of 1.25.
        if (seg->SegmentTime() <= 2) {
            fw::MsgBox(QStringLiteral("Segment time should not be less than 1 sec."));
            // Segments split before the message stay split: show them and mark the change.
            if (splits > 0)
                SegmentsChanged();
            // True after earlier splits lets the caller lay the grid anew; false makes it leave at
            // once, since nothing has changed.
            return splits > 0;
        }
        // The count before the copy is what shows afterwards whether the session accepted it. The
        // segment's number is read afresh on each pass, because earlier splits put new segments
        // into the list.
        const size_t before = sess->segs.size();
        const int at = seg->SegmentNumber() + 1;
        sess->CloneSeg(seg, at);
        // The session refuses a copy when it is full; then the segment keeps its time.
        if (sess->segs.size() != before + 1 || at >= int(sess->segs.size()))
            break;
        // The half is taken before either time is set. Read again after the first setting, 10
        // would already be 5 and the copy would get 2.5. Both get 5, so the total stays the same.
        const double half = seg->SegmentTime() / 2;
        seg->SetSegmentTime(half);
        sess->segs[size_t(at)]->SetSegmentTime(half);
        ++splits;
    }
    SegmentsChanged();
    return true;
}

// Returns false when the merge was refused before anything was asked of the session.
bool MergeSelected()
{
    // The live selection must be one contiguous run of rows.
    const QList<int> rows = sess ? GetLstParamsSelectedInt() : wnd->lstSelected;
    // An empty selection counts as not contiguous, which also keeps first() and last() below from
    // running on an empty list.
    bool contiguous = !rows.isEmpty();
    // Each row must equal the first plus its offset: 3, 4, 5 passes, while 3, 4, 6 fails because 6
    // is not 5. The rows therefore have to be in ascending order. A single row passes.
    for (int i = 1; i < rows.size() && contiguous; ++i)
        contiguous = rows[i] == rows[0] + i;
    if (!contiguous) {
        fw::MsgBox(QStringLiteral("You must select contiguous rows to merge them."));
        return false;
    }
    if (!sess)
        return true;
    const int first = rows.first();
    const int last = rows.last();
    const size_t before = sess->segs.size();
    sess->MergeSegs(first, last);
    // Rows count from 0 and the segment slider from 1, so merging rows 3 to 5 sets the slider to
    // 4.
    wnd->SetControlProperty(QStringLiteral("sldSeg"), -1, kValue, first + 1);
    ListBoxSelectNone(kGrid);
    wnd->lstSelected.append(first + 1);
    wnd->SetControlProperty(QStringLiteral("lstSelTimer"), -1, QStringLiteral("Mode"), 1);
    // An unchanged count means that no segments were joined. While the grid's page is hidden, the
    // rebuild is only marked as due; when it shows, DoContextAction refreshes the grid itself.
    if (sess->segs.size() != before && !GridPageShowing())
        wnd->GridNeedsRefresh = true;
    return true;
}

} // namespace

// The first two captions name what a click will do, so they change with the check boxes; without a
// window they read as if both were off. DoContextAction compares these exact texts, so a new
// wording must be made in both places.
QStringList ContextMenuCaptions()
{
    const bool edit = wnd && BoolOf(QStringLiteral("chkEdit"));
    const bool locks = wnd && BoolOf(QStringLiteral("chkLocks"));
    return { edit ? QStringLiteral("Deselect Edit Cells") : QStringLiteral("Edit Cells"),
             locks ? QStringLiteral("Hide Locks") : QStringLiteral("Show Locks"),
             QStringLiteral("Lock Selected Rows"),
             QStringLiteral("Lock All But Selected Rows"),
             QStringLiteral("Unlock All Rows"),
             QStringLiteral("Insert Session Here"),
             QStringLiteral("-"),
             QStringLiteral("Selection"),
             QStringLiteral("-") };
}

// These texts are also the keys of the dispatch. A caption that matches none there changes no
// segment through its own branch, yet still passes through the common steps before and after.
QStringList ContextSelectionCaptions()
{
    return { QStringLiteral("Split Selected Segments into 2"),
             QStringLiteral("Merge Segments"),
             QStringLiteral("Scale Frequency of Selected Segments"),
             QStringLiteral("Set to Alternating"),
             QStringLiteral("Set to Synchronized"),
             QStringLiteral("Set to Binaural"),
             QStringLiteral("Set to Isochronic"),
             QStringLiteral("Set to Frequency Value"),
             QStringLiteral("Set to Pitch Value"),
             QStringLiteral("Set to Depth Value"),
             QStringLiteral("Set to Brightness Value"),
             QStringLiteral("Set to Volume Value") };
}

// A dismissed menu's empty caption matches no branch, but the graph edit is still applied and the
// grid refreshed. A split or merge that was refused leaves early and skips the refresh.
void DoContextAction(const QString& caption)
{
    if (!wnd)
        return;
    ApplyGraphEdit();   // the segments as graph edit mode's dragged nodes left them
    // The position is read before the action because laying the rows anew can move it; it is put
    // back at the end. On other pages 0 is used.
    const QVariant scroll = GridPageShowing() ? wnd->ControlProperty(kGrid, -1, kScroll)
                                              : QVariant(0);
    const QString& c = caption;
    // Either caption flips the box from its present state, so a caption made before the state
    // changed still toggles it.
    if (c == QLatin1String("Edit Cells") || c == QLatin1String("Deselect Edit Cells")) {
        SetBool(QStringLiteral("chkEdit"), !BoolOf(QStringLiteral("chkEdit")));
        Redraw(QStringLiteral("cnvChkEdit"));
    } else if (c == QLatin1String("Lock Selected Rows")) {
        LockRows(true);
    } else if (c == QLatin1String("Lock All But Selected Rows")) {
        LockRows(false);
    } else if (c == QLatin1String("Show Locks")) {
        // Showing the locks always starts with no row locked.
        UnlockAllRows();
        SetBool(QStringLiteral("chkLocks"), !BoolOf(QStringLiteral("chkLocks")));
        Redraw(QStringLiteral("cnvChkLocks"));
    } else if (c == QLatin1String("Hide Locks")) {
        SetBool(QStringLiteral("chkLocks"), !BoolOf(QStringLiteral("chkLocks")));
        UnlockAllRows();
        Redraw(QStringLiteral("cnvChkLocks"));
    } else if (c == QLatin1String("Unlock All Rows")) {
        UnlockAllRows();
        // Unlocking through this item also enables three wizard controls, which hiding the locks
        // does not.
        for (const char* name : { "txtWzSessLen", "txtWzSegLen", "chkWzVary" })
            wnd->SetControlProperty(QString::fromLatin1(name), -1, QStringLiteral("Enabled"), true);
        // The box is set to off instead of being flipped, so choosing this while the locks are
        // hidden does not show them.
        SetBool(QStringLiteral("chkLocks"), false);
        Redraw(QStringLiteral("cnvChkLocks"));
    } else if (c == QLatin1String("Insert Session Here")) {
        Import();
    } else if (c == QLatin1String("Scale Frequency of Selected Segments")) {
        ::ScaleSessionFreqVals::OpenNew(true);   // reads the selection at OK
    } else if (c == QLatin1String("Split Selected Segments into 2")) {
        if (!SplitSelected())
            return;
    } else if (c == QLatin1String("Merge Segments")) {
        if (!MergeSelected())
            return;
    } else if (c == QLatin1String("Set to Alternating")) {
        ChangeSelected([](Segment& s) { s.SetPhaseLight(50); s.SetPhaseSound(50); });
    } else if (c == QLatin1String("Set to Synchronized")) {
        ChangeSelected([](Segment& s) { s.SetPhaseLight(0); s.SetPhaseSound(0); });
    } else if (c == QLatin1String("Set to Binaural")) {
        ChangeSelected([](Segment& s) {
            // The right pitch is the left plus the segment's frequency: 200 and 10 give 210, cut
            // off at kMaxPitch.
            s.SetDepthSound(0);
            // The right tone stays within the highest pitch a segment holds.
            s.SetPitchRight(std::min(s.PitchLeft() + s.Frequency(), SegmentLimits::kMaxPitch));
        });
    } else if (c == QLatin1String("Set to Isochronic")) {
        // Both tones get the same pitch, so no difference between left and right remains.
        ChangeSelected([](Segment& s) { s.SetDepthSound(100); s.SetPitchRight(s.PitchLeft()); });
    } else if (c == QLatin1String("Set to Frequency Value")) {
        segtools::RunValueDialog(segtools::ValueKind::Frequency, GetLstParamsSelected());
    } else if (c == QLatin1String("Set to Pitch Value")) {
        segtools::RunPitchDialog(GetLstParamsSelected());
    } else if (c == QLatin1String("Set to Depth Value")) {
        segtools::RunDepthDialog(GetLstParamsSelected());
    } else if (c == QLatin1String("Set to Brightness Value")) {
        segtools::RunValueDialog(segtools::ValueKind::Brightness, GetLstParamsSelected());
    } else if (c == QLatin1String("Set to Volume Value")) {
        segtools::RunValueDialog(segtools::ValueKind::Volume, GetLstParamsSelected());
    }
    if (GridPageShowing())
        RefreshGridView();
    // Must come after RefreshGridView, or the rebuilt rows could lose the restored position.
    wnd->SetControlProperty(kGrid, -1, kScroll, scroll);
}

} // namespace Globals

// ---- the menu as framework items ----

namespace Globals {

void MakeContextMenu(fw::MenuItem& base)
{
    // The caption serves as the item's text, which the dispatch later reads back from the chosen
    // item. The submenu is attached by comparing with "Selection", so that text must match the one
    // in ContextMenuCaptions.
    for (const QString& caption : ContextMenuCaptions()) {
        fw::MenuItem* item = base.Append(caption, caption);
        if (caption == QLatin1String("Selection"))
            for (const QString& sub : ContextSelectionCaptions())
                item->Append(sub, sub);
    }
}

void DoContextAction(const fw::MenuItem* chosen)
{
    // What the item changes in the segments is one undo step.
    const QString caption = chosen ? chosen->Text : QString();
    // The lambda calls the overload that takes a caption, not this one. A null choice becomes an
    // empty caption and still runs inside the step.
    segtools::AsOneStep([&caption] { DoContextAction(caption); });
}

} // namespace Globals
