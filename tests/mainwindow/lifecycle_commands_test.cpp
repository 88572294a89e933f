// The main window's menu commands, menu enabling, arrow keys, drops and close prompt, run on
// small sessions against the main-window double, with scripted dialogs and a recording
// stand-in for the outside programs.
#include "controls/TimerField.h"
#include "dialogs/FrequencyDialogs.h"
#include "dialogs/SegmentToolDialog.h"
#include "dialogs/TimeDialogs.h"
#include "dialogs/AudacityLabel.h"
#include "globals/Globals.h"
#include "framework_ui/Listbox.h"
#include "device/CardWatch.h"
#include "dialogs/FirmwareUpdate.h"
#include "mainwindow/lifecycle/MenuCommands.h"
#include "model/Session.h"
#include "framework_core/Clipboard.h"
#include "framework_core/Dialogs.h"
#include "framework_core/Shell.h"
#include "support/AudioFixtures.h"
#include "support/BackgroundSettled.h"
#include "support/FakeSessionWindow.h"
#include "support/SessionFixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Runs the menu commands as plain functions and checks what they leave behind in the session, the
// globals and the fake window's properties. A typical test fills a session with UseSession, queues
// the dialog answers, calls the command and then reads the results, so an answer must be pushed
// before the call that takes it. Session, lock list, changed flag and card folder live in Globals
// and outlast a test, which is why the fixture resets them. Commands that start an outside program
// go on in the background, and their tests wait with BackgroundSettled before they check.
const QString kNewTitle = QStringLiteral("Orvane Basic Session Editor - New Session");

// Holds the fake window, the recorded command lines and the answer the fake runner gives. Rows in
// Select and in lstParamsChkd count from 0, while the session's current segment number counts from
// 1.
class Commands : public ::testing::Test {
protected:
    void SetUp() override
    {
        // From here on dialogs are answered from the script and recorded. TearDown ends the script
        // again.
        fw::DialogScript::Begin();
        Globals::Changed = false;
        Globals::lstParamsChkd.clear();
        // An empty folder item stands for "no card"; tests that need a card put a temporary
        // directory here.
        Globals::oVolume = fw::FolderItem();
        Globals::orlOnCard = fw::FolderItem();
        w.title = kNewTitle;
        // Records program and arguments as one line joined by spaces and returns runAnswer without
        // starting anything. A test sets runAnswer before the command, since the answer is read
        // when the runner is called.
        lifecycle::SetRunner([this](const QString& p, const QStringList& a) {
            ran << (QStringList{p} + a).join(QLatin1Char(' '));
            return runAnswer;
        });
        lifecycle::SetEditorFocusSource({});
    }
    void TearDown() override
    {
        // The runner captures this fixture, so it has to be replaced before the fixture is
        // destroyed.
        lifecycle::SetRunner({});
        lifecycle::SetEditorFocusSource({});
        // Only the unmount test starts the watch. Stopping it here keeps its timer from firing
        // into a later test, even if that test left early on a failed ASSERT.
        Globals::StopCardWatch();
        fw::DialogScript::End();
        Globals::sess.reset();
        Globals::lstParamsChkd.clear();
        Globals::Changed = false;
        Globals::oVolume = fw::FolderItem();
    }

    // A session of n segments; segment i (0-based) has frequency i + 1 and time 10 * i.
    // The grid shows it with the first segment current.
    void UseSession(int n)
    {
        // For n = 3 the times are 0, 10 and 20 s, 30 s in total, and the frequencies 1, 2 and 3.
        // Later expectations rest on these numbers.
        QList<double> times;
        for (int i = 0; i < n; ++i)
            times << 10.0 * i;
        const std::shared_ptr<Session> s = testsupport::UseSession(w, times);
        for (int i = 0; i < n; ++i)
            s->segs[size_t(i)]->SetFrequency(i + 1);
        // A session still flagged as default is treated differently, for instance by the Defaults
        // command, so the flag is cleared here.
        s->isDefault = false;
        // The slider starts at 1, in line with the segment numbers, which also count from 1.
        w.props[FakeSessionWindow::key(QStringLiteral("sldSeg"), -1, QStringLiteral("Minimum"))] = 1;
        s->CalcTotalTime(true);
        s->SetSessVals();
    }
    // Writes the flag of each grid row, so a new call replaces the earlier selection and an empty
    // list clears it. Rows outside the grid are ignored.
    void Select(const QList<int>& rows)
    {
        for (int i = 0; i < w.grid.size(); ++i)
            w.grid[i].selected = rows.contains(i);
    }
    // As UseSession gives segment i the frequency i + 1, this list shows which segments are left
    // and in what order. Deleting rows 2 to 4 of six, for example, leaves 1, 2, 6.
    QList<double> Freqs() const
    {
        QList<double> f;
        for (const SegmentPtr& s : Globals::sess->segs)
            f << s->Frequency();
        return f;
    }
    // The page number of the main tab panel: 2 is the Editor page and 3 the Grid page.
    int Page() const { return w.Prop(QStringLiteral("TabPanel1"), QStringLiteral("Value")).toInt(); }
    // The changed state is kept twice, as a flag and as an asterisk at the end of the title. This
    // is true only when both are set, so a command that updates just one of them fails.
    bool Marked() const { return Globals::Changed && w.title.endsWith(QLatin1Char('*')); }

    FakeSessionWindow w;
    // Declared after w because it refers to it: members are destroyed in reverse order, so the
    // scope ends while the window still exists.
    FakeSessionWindow::Scope scope{w};
    QStringList ran;
    // Exit code 0 with no output, until a test sets another answer.
    lifecycle::RunResult runAnswer{0, QString()};
};

TEST_F(Commands, BindsFortyEightDistinctItemNames)
{
    // Names are compared in lower case, so two entries that differ only in case count as one. A
    // table of 48 with a set of 48 therefore has no duplicates.
    QSet<QString> names;
    for (const lifecycle::Command& c : lifecycle::CommandTable())
        names.insert(QString::fromLatin1(c.item).toLower());
    EXPECT_EQ(lifecycle::CommandTable().size(), 48);
    EXPECT_EQ(names.size(), 48);
    // These items must not be bound in this table, and running one of them by name has to report
    // false.
    for (const char* appItem : {"OpenORL", "OpenORN", "mnuSongInfo", "navHome", "VersionInfo"})
        EXPECT_FALSE(names.contains(QString::fromLatin1(appItem).toLower())) << appItem;
    EXPECT_FALSE(lifecycle::RunCommand(QStringLiteral("OpenORL")));
}

TEST_F(Commands, MenuEnablingFollowsTheSessionAndTheCard)
{
    // With two segments and the first one current there is a next segment but no previous one.
    // There is also no path, no change, no card and no lock, so the items that depend on these
    // stay off.
    UseSession(2);
    QStringList on = lifecycle::ItemsToEnable();
    EXPECT_TRUE(on.contains(QStringLiteral("NextSegment")));
    for (const char* off : {"PrevSegment", "DeleteSegment", "SaveORL", "mnuSaveORN", "SaveASORL",
                            "SegmentToolsSetAllBrightnesstoZero", "Unmount", "DotClean",
                            "SegmentToolsUnlockSelectedRows"})
        EXPECT_FALSE(on.contains(QString::fromLatin1(off))) << off;
    EXPECT_TRUE(on.contains(QStringLiteral("mnuSongInfo")));

    // The opposite case: the last of three segments is current, and path, changed mark, lock box
    // and card are all set, so only Next Segment has a reason to be off.
    UseSession(3);
    Globals::sess->SetCurSegNum(3);
    Globals::sess->SetSessPath(QStringLiteral("/tmp/a.orl"));
    Globals::handleChanged();
    w.SetControlProperty(QStringLiteral("chkLocks"), -1, QStringLiteral("Value"), true);
    QTemporaryDir card;
    Globals::oVolume = fw::FolderItem(card.path());
    on = lifecycle::ItemsToEnable();
    // The terms are the item counts of the single rules and add up to 35. An item added to a rule
    // changes its term here.
    EXPECT_EQ(on.size(), 2 + 1 + 1 + 25 + 1 + 4 + 1);   // every rule but Next Segment
    EXPECT_FALSE(on.contains(QStringLiteral("NextSegment")));
    for (const char* item : {"SaveORL", "mnuSaveORN", "SaveASORL", "PrevSegment", "DeleteSegment",
                             "mnuExportJSONForGraph", "SegmentToolsUnlockSelectedRows",
                             "mnuOrvaneBrowser", "Unmount"})
        EXPECT_TRUE(on.contains(QString::fromLatin1(item))) << item;

    // This call only switches items on. An item that is not in the list gets no entry in the fake
    // window at all, which the last check relies on.
    lifecycle::EnableMenuItems();
    EXPECT_TRUE(w.menuEnabled.value(QStringLiteral("DotClean")));
    EXPECT_FALSE(w.menuEnabled.contains(QStringLiteral("NextSegment")));   // never disabled here
}

TEST_F(Commands, ArrowKeysStepThroughSegmentsWithinTheSession)
{
    // The first argument is the right arrow, the second the left one. The third decides whether
    // the grid's SelectionType stays 1 or drops to 0 for the step; KeyUp puts it back to 1.
    UseSession(3);
    // False means that the key was not used, as at either end of the session. The current segment
    // then stays where it is.
    EXPECT_FALSE(lifecycle::KeyDown(false, true, false));   // left on the first
    EXPECT_TRUE(lifecycle::KeyDown(true, false, true));
    EXPECT_EQ(Globals::sess->curSegNum(), 2);
    EXPECT_EQ(w.Prop(QStringLiteral("lstParams"), QStringLiteral("SelectionType")).toInt(), 1);
    EXPECT_TRUE(lifecycle::KeyDown(true, false, false));
    EXPECT_EQ(Globals::sess->curSegNum(), 3);
    EXPECT_EQ(w.Prop(QStringLiteral("lstParams"), QStringLiteral("SelectionType")).toInt(), 0);
    // Without the release the grid would keep SelectionType 0 from the step before.
    lifecycle::KeyUp();
    EXPECT_EQ(w.Prop(QStringLiteral("lstParams"), QStringLiteral("SelectionType")).toInt(), 1);
    EXPECT_FALSE(lifecycle::KeyDown(true, false, false));   // right on the last
    EXPECT_EQ(Globals::sess->curSegNum(), 3);
    EXPECT_TRUE(lifecycle::PrevSegment());
    EXPECT_EQ(Globals::sess->curSegNum(), 2);
    EXPECT_TRUE(lifecycle::NextSegment());
    EXPECT_EQ(Globals::sess->curSegNum(), 3);
}

TEST_F(Commands, NewAsksBeforeReplacingAChangedSession)
{
    UseSession(4);
    // Unchanged: no question, a fresh two-segment session on the Editor page.
    EXPECT_TRUE(lifecycle::NewORN());
    // No recorded dialog proves that an unchanged session is replaced without a question.
    EXPECT_EQ(fw::DialogScript::Records().size(), 0);
    EXPECT_EQ(Globals::sess->numSegs(), 2);
    EXPECT_EQ(Page(), 2);
    EXPECT_EQ(w.title, kNewTitle);
    EXPECT_FALSE(Globals::Changed);

    UseSession(4);
    // Locks are row numbers of the old session, so a new session must start with an empty list.
    // This entry is what the later isEmpty check needs.
    Globals::lstParamsChkd = {1};
    Globals::handleChanged();
    // Holding the pointer keeps the old session alive, so a new one cannot get the same address
    // and the comparison by pointer is reliable.
    const auto before = Globals::sess;
    fw::DialogScript::PushMsgBoxResult(fw::MR_Cancel);
    EXPECT_FALSE(lifecycle::NewORN());
    EXPECT_EQ(Globals::sess, before);
    EXPECT_EQ(fw::DialogScript::LastText(), QStringLiteral("Save Changes?"));

    // Yes with a save dialog that is cancelled writes nothing: the session stays.
    fw::DialogScript::PushMsgBoxResult(fw::MR_Yes);
    // No path was pushed for the save dialog, and the script treats that as a cancelled dialog.
    EXPECT_FALSE(lifecycle::NewORN());
    EXPECT_EQ(Globals::sess, before);
    EXPECT_TRUE(Marked());

    fw::DialogScript::PushMsgBoxResult(fw::MR_No);
    EXPECT_TRUE(lifecycle::NewORN());
    EXPECT_NE(Globals::sess, before);
    EXPECT_TRUE(Globals::lstParamsChkd.isEmpty());
    EXPECT_FALSE(Globals::Changed);
    EXPECT_EQ(w.title, kNewTitle);
}

TEST_F(Commands, ClosePromptKeepsTheWindowUnlessItMayGo)
{
    UseSession(3);
    // The return value is true when the window has to stay open and false when it may close.
    EXPECT_FALSE(lifecycle::CancelClose());          // unchanged: closes without a question
    EXPECT_EQ(fw::DialogScript::Records().size(), 0);
    Globals::handleChanged();
    // Yes keeps the window here because the save dialog gets no path and nothing is written.
    // Closing in that case would lose the changes.
    struct Case { int answer; bool keeps; };
    for (const Case c : {Case{fw::MR_Cancel, true}, Case{fw::MR_Yes, true} /* save not written */,
                         Case{fw::MR_No, false}}) {
        // Clearing the records makes first() the question of this round and not that of an earlier
        // one.
        fw::DialogScript::ClearRecords();
        fw::DialogScript::PushMsgBoxResult(c.answer);
        EXPECT_EQ(lifecycle::CancelClose(), c.keeps) << c.answer;
        ASSERT_FALSE(fw::DialogScript::Records().isEmpty());
        EXPECT_EQ(fw::DialogScript::Records().first().text,
                  QStringLiteral("Do you wish to save your changes?"));
    }
    // Answering No lets the window close but leaves the changed flag set. The loop depends on this
    // too, since each round needs a changed session to be asked about.
    EXPECT_TRUE(Globals::Changed);
}

TEST_F(Commands, ClosingWaitsForRunningCopies)
{
    UseSession(3);
    // The list of running copies only has to be non-empty for this check, so a bare object is
    // enough.
    QObject job;
    Globals::t.append(&job);
    // The copy check comes before the save question: even a changed session gets just the one
    // message.
    for (bool changed : {false, true}) {
        Globals::Changed = changed;
        fw::DialogScript::ClearRecords();
        EXPECT_TRUE(lifecycle::CancelClose()) << changed;
        EXPECT_EQ(fw::DialogScript::Records().size(), 1) << changed;   // no save question
        EXPECT_EQ(fw::DialogScript::LastText(), QStringLiteral("Items are still copying."));
    }
    // The list holds a pointer to a local object, so it must be emptied before the test returns.
    Globals::t.clear();
    Globals::Changed = false;
    EXPECT_FALSE(lifecycle::CancelClose());
}

TEST_F(Commands, DeleteActsOnExactlyTheSelectedRows)
{
    UseSession(6);
    // Rows 2, 3 and 4 are the segments with frequencies 3, 4 and 5, so 1, 2 and 6 remain.
    Select({2, 3, 4});
    fw::DialogScript::PushMsgBoxResult(fw::MR_Yes);
    EXPECT_TRUE(lifecycle::DeleteSegment());
    EXPECT_EQ(Freqs(), (QList<double>{1, 2, 6}));
    EXPECT_TRUE(Marked());

    UseSession(6);
    Select({1, 4});   // a gap: refused, nothing deleted
    fw::DialogScript::PushMsgBoxResult(fw::MR_Yes);
    // False is kept for a selection that cannot be used. The session is still whole afterwards,
    // with six segments.
    EXPECT_FALSE(lifecycle::DeleteSegment());
    EXPECT_EQ(Globals::sess->segs.size(), 6u);
    EXPECT_TRUE(fw::DialogScript::LastText().contains(QStringLiteral("follow one another")));

    Select({});       // no row: the current segment
    // Segment number 3 is index 2, the one with frequency 3, and it is the one missing from the
    // list below.
    Globals::sess->SetCurSegNum(3);
    fw::DialogScript::PushMsgBoxResult(fw::MR_Yes);
    EXPECT_TRUE(lifecycle::DeleteSegment());
    EXPECT_EQ(Freqs(), (QList<double>{1, 2, 4, 5, 6}));

    // Declining the question is a normal outcome: the command returns true and the five segments
    // stay.
    fw::DialogScript::PushMsgBoxResult(fw::MR_No);
    EXPECT_TRUE(lifecycle::DeleteSegment());
    EXPECT_EQ(Globals::sess->segs.size(), 5u);
}

TEST_F(Commands, DuplicatePutsCopiesAfterTheSelectedRun)
{
    UseSession(4);
    // The copies go behind the last selected row as a block, in their own order: 1, 2, 3, then 2,
    // 3 again, then 4.
    Select({1, 2});
    EXPECT_TRUE(lifecycle::DuplicateSegment());
    EXPECT_EQ(Freqs(), (QList<double>{1, 2, 3, 2, 3, 4}));
    EXPECT_TRUE(Marked());
    EXPECT_TRUE(w.Enabled(QStringLiteral("btnDelete")));

    UseSession(4);
    // Rows 0 and 2 do not touch, so there is no single place for the copies and the command
    // refuses.
    Select({0, 2});
    EXPECT_FALSE(lifecycle::DuplicateSegment());
    EXPECT_EQ(Globals::sess->segs.size(), 4u);
}

TEST_F(Commands, AddAndJumpSegmentsGrowTheSessionUpToItsLimit)
{
    UseSession(5);
    // The new segment goes directly behind the current one. With segment 3 current it lands at
    // index 3, has a time of 0 s and becomes current as number 4, and the Grid page is shown.
    Globals::sess->SetCurSegNum(3);
    EXPECT_TRUE(lifecycle::AddJumpSegment());
    ASSERT_EQ(Globals::sess->segs.size(), 6u);
    EXPECT_EQ(Globals::sess->segs[3]->SegmentTime(), 0);
    EXPECT_EQ(Globals::sess->curSegNum(), 4);
    EXPECT_EQ(Page(), 3);
    EXPECT_TRUE(Marked());

    EXPECT_TRUE(lifecycle::AddSegment());
    EXPECT_EQ(Globals::sess->segs.size(), 7u);

    // At the limit each is refused with the limit's message, and a refusal changes nothing,
    // the changed mark included.
    UseSession(255);
    // Earlier commands in this test left the changed mark set. Flag and title are both reset so
    // that the loop can tell whether a refusal sets either again.
    Globals::Changed = false;
    w.title = kNewTitle;
    // Duplicate needs a usable selection, otherwise it could be refused for the selection and not
    // for the limit.
    Select({0});
    struct Case { const char* name; bool (*run)(); } refused[] = {
        {"Add", &lifecycle::AddSegment},
        {"Jump", &lifecycle::AddJumpSegment},
        {"Duplicate", &lifecycle::DuplicateSegment},
    };
    // A refusal at the limit still returns true, unlike the refusal of a selection with a gap. The
    // message box is the only sign of it, so exactly one record is expected per command.
    for (const Case& c : refused) {
        fw::DialogScript::ClearRecords();
        EXPECT_TRUE(c.run()) << c.name;
        EXPECT_EQ(Globals::sess->segs.size(), 255u) << c.name;
        EXPECT_EQ(fw::DialogScript::Records().size(), 1) << c.name;
        EXPECT_TRUE(fw::DialogScript::LastText().contains(QStringLiteral("255"))) << c.name;
        EXPECT_FALSE(Globals::Changed) << c.name;
        EXPECT_EQ(w.title, kNewTitle) << c.name;
    }
}

TEST_F(Commands, DefaultValuesResetsTheChosenSegment)
{
    UseSession(3);
    Globals::sess->segs[1]->SetFrequency(40);
    // This focus makes the command work on the segment after the current one. Segment 1 is
    // current, so index 1 is reset and its frequency goes from 40 to 10.
    lifecycle::SetEditorFocusSource([] { return lifecycle::EditorFocus{false, true}; });
    EXPECT_TRUE(lifecycle::Defaults());
    EXPECT_EQ(Globals::sess->segs[1]->Frequency(), 10);
    EXPECT_EQ(Page(), 3);
    EXPECT_TRUE(Marked());

    // The last segment has no next one: nothing happens.
    Globals::sess->SetCurSegNum(3);
    // 33 is neither the default nor what UseSession set, so an unwanted reset would show.
    Globals::sess->segs[2]->SetFrequency(33);
    EXPECT_TRUE(lifecycle::Defaults());
    EXPECT_EQ(Globals::sess->segs[2]->Frequency(), 33);

    // A default session never resets its current segment.
    Globals::sess->isDefault = true;
    // Without a focus source the command falls to the current segment, the last one here, which
    // the default flag protects.
    lifecycle::SetEditorFocusSource({});
    EXPECT_TRUE(lifecycle::Defaults());
    EXPECT_EQ(Globals::sess->segs[2]->Frequency(), 33);
}

TEST_F(Commands, BulkEditsSkipLockedRowsAndHoldTheLimits)
{
    UseSession(3);
    // Together with frequency 10 this makes the right pitch 650 + 10 = 660, above the limit of
    // 655.
    Globals::sess->segs[0]->SetPitchLeft(650);
    Globals::sess->segs[0]->SetFrequency(10);
    Globals::lstParamsChkd = {1};
    EXPECT_TRUE(lifecycle::SegmentToolsSetAllAudiotoBinaural());
    EXPECT_EQ(Globals::sess->segs[0]->PitchRight(), 655);   // 650 + 10 held at the pitch limit
    // Binaural sets the right pitch to the left one plus the frequency: segment 3 has 180 + 3 =
    // 183. Its sound depth drops to 0.
    EXPECT_EQ(Globals::sess->segs[2]->PitchRight(), 183);
    EXPECT_EQ(Globals::sess->segs[2]->DepthSound(), 0);
    EXPECT_EQ(Globals::sess->segs[1]->DepthSound(), 100);   // locked
    EXPECT_TRUE(Marked());

    // Isochronic undoes the offset, 183 back to 180, and sets the sound depth to 100. The order of
    // the two commands matters, as the second works on what the first left.
    EXPECT_TRUE(lifecycle::SegmentToolsSetAllAudiotoIsochronic());
    EXPECT_EQ(Globals::sess->segs[2]->PitchRight(), 180);
    EXPECT_EQ(Globals::sess->segs[2]->DepthSound(), 100);

    // Alternating sets the light and sound phases to 50 and synchronized sets them back to 0. The
    // locked row stays at 0 throughout.
    EXPECT_TRUE(lifecycle::SegmentToolsSetAllToAlternating());
    EXPECT_EQ(Globals::sess->segs[0]->PhaseLight(), 50);
    EXPECT_EQ(Globals::sess->segs[0]->PhaseSound(), 50);
    EXPECT_EQ(Globals::sess->segs[1]->PhaseLight(), 0);
    EXPECT_TRUE(lifecycle::SegmentToolsSetAllToSynchronized());
    EXPECT_EQ(Globals::sess->segs[0]->PhaseSound(), 0);

    EXPECT_TRUE(lifecycle::SegmentToolsSetAllBrightnesstoZero());
    EXPECT_TRUE(lifecycle::SegmentToolsAllVolumetoZero());
    EXPECT_EQ(Globals::sess->segs[2]->Brightness(), 0);
    EXPECT_EQ(Globals::sess->segs[2]->Volume(), 0);
    // Index 1 is locked and keeps its brightness of 100 while the others go to 0.
    EXPECT_EQ(Globals::sess->segs[1]->Brightness(), 100);

    // On the Grid page the grid is rebuilt; elsewhere it is left alone.
    w.calls.clear();
    // The calls list was cleared just before, so a grid rebuild found from here on belongs to
    // these two commands.
    w.SetControlProperty(QStringLiteral("TabPanel1"), -1, QStringLiteral("Value"), 2);
    lifecycle::SegmentToolsSetAllToSynchronized();
    EXPECT_FALSE(w.calls.contains(QStringLiteral("GridViewFill")));
    w.SetControlProperty(QStringLiteral("TabPanel1"), -1, QStringLiteral("Value"), 3);
    lifecycle::SegmentToolsSetAllToSynchronized();
    EXPECT_TRUE(w.calls.contains(QStringLiteral("GridViewFill")));
}

TEST_F(Commands, CopyCurrentValuesWritesUnlockedSegmentsOnYes)
{
    UseSession(3);
    // The text fields are numbered from 1 to 9, so the first entry is only there to make the index
    // match. Some values are out of range or have a fraction on purpose, to show how they are
    // brought into range.
    const QStringList texts = {"", "7.83", "700", "200", "12.9", "0", "50", "40", "-5", "90"};
    for (int j = 1; j <= 9; ++j)
        w.SetText(QStringLiteral("txtORL"), j, texts.at(j));
    Globals::lstParamsChkd = {2};

    // With No the values stay and the session is not marked, but the Grid page is shown all the
    // same.
    fw::DialogScript::PushMsgBoxResult(fw::MR_No);
    EXPECT_TRUE(lifecycle::SegmentToolsCopyCurrentSegmentValuestoAll());
    EXPECT_EQ(Freqs(), (QList<double>{1, 2, 3}));
    EXPECT_FALSE(Globals::Changed);
    EXPECT_EQ(Page(), 3);

    fw::DialogScript::PushMsgBoxResult(fw::MR_Yes);
    EXPECT_TRUE(lifecycle::SegmentToolsCopyCurrentSegmentValuestoAll());
    // Index 0 and 1 take 7.83 from the first field; index 2 is locked and keeps 3.
    EXPECT_EQ(Freqs(), (QList<double>{7.83, 7.83, 3}));
    // Checked on a segment other than the current one. The pitch of 700 is cut to 655, the phase
    // of 12.9 loses its fraction and becomes 12, and the time is still the 10 s from UseSession.
    const Segment& s = *Globals::sess->segs[1];
    EXPECT_EQ(s.PitchLeft(), 655);   // held at the limit
    EXPECT_EQ(s.PhaseLight(), 12);
    EXPECT_EQ(s.Brightness(), 0);
    EXPECT_EQ(s.SegmentTime(), 10);   // the time is not copied
    EXPECT_TRUE(Marked());

    // With a single segment the frequency stays as it was, but a Yes still marks the session as
    // changed. The mark is removed first because the step above left it set.
    UseSession(1);
    Globals::removeChanged();
    fw::DialogScript::PushMsgBoxResult(fw::MR_Yes);
    EXPECT_TRUE(lifecycle::SegmentToolsCopyCurrentSegmentValuestoAll());
    EXPECT_EQ(Freqs(), (QList<double>{1}));
    EXPECT_TRUE(Marked());
}

TEST_F(Commands, LockCommandsKeepTheLockedListSortedAndInStep)
{
    UseSession(6);
    Globals::lstParamsChkd = {5};
    // A lock is kept in two places, the global list and the grid row. Both are set here, since the
    // commands must keep them in step.
    w.grid[5].lock = true;
    // Row 5 is locked already and is selected again. The result {2, 5} shows that it is not
    // entered twice and that the list is sorted, whatever the order of selection.
    Select({5, 2});
    EXPECT_TRUE(lifecycle::SegmentToolsLockSelectedRows());
    EXPECT_EQ(Globals::lstParamsChkd, (QList<int>{2, 5}));
    EXPECT_EQ(w.LockedRows(), (QList<int>{2, 5}));
    EXPECT_TRUE(w.Prop(QStringLiteral("chkLocks"), QStringLiteral("Value")).toBool());
    // The widths change with the lock box: the first column has 5% while locks are shown and 0
    // when they are not.
    EXPECT_EQ(w.Prop(QStringLiteral("lstParams"), QStringLiteral("ColumnWidths")).toString(),
              QStringLiteral("5%,5%,6%"));
    // Locks are not part of the session's data, so changing them sets no changed mark.
    EXPECT_FALSE(Globals::Changed);

    // The list is built anew from the rows that are not selected: of six rows, 1 and 2 are left
    // out and 0, 3, 4 and 5 are locked. Row 2 loses the lock it had.
    Select({1, 2});
    EXPECT_TRUE(lifecycle::LockAllButSelRows());
    EXPECT_EQ(Globals::lstParamsChkd, (QList<int>{0, 3, 4, 5}));
    EXPECT_EQ(w.LockedRows(), Globals::lstParamsChkd);

    // Afterwards no lock is left in either place, the lock box is off and the lock column has
    // width 0 again.
    EXPECT_TRUE(lifecycle::SegmentToolsUnlockSelectedRows());
    EXPECT_TRUE(Globals::lstParamsChkd.isEmpty());
    EXPECT_TRUE(w.LockedRows().isEmpty());
    EXPECT_FALSE(w.Prop(QStringLiteral("chkLocks"), QStringLiteral("Value")).toBool());
    EXPECT_EQ(w.Prop(QStringLiteral("lstParams"), QStringLiteral("ColumnWidths")).toString(),
              QStringLiteral("0,5%,6%,,,,,,,7%"));
}

TEST_F(Commands, DeleteAllButLockedRowsKeepsTheLockedSegments)
{
    UseSession(5);
    // It is the locked rows that are kept, not the selected ones. With no lock the command would
    // delete everything, so it shows a message and leaves the five segments, yet returns true.
    EXPECT_TRUE(lifecycle::SegmentToolsDeleteAllButSelectedRows());
    EXPECT_EQ(fw::DialogScript::LastText(), QStringLiteral("Problem Deleting Segments"));
    EXPECT_EQ(Globals::sess->segs.size(), 5u);

    // Rows 1 and 3 are the segments with frequencies 2 and 4. The locks are dropped afterwards,
    // since the row numbers no longer fit the shorter session.
    Globals::lstParamsChkd = {1, 3};
    w.grid[1].lock = w.grid[3].lock = true;
    EXPECT_TRUE(lifecycle::SegmentToolsDeleteAllButSelectedRows());
    EXPECT_EQ(Freqs(), (QList<double>{2, 4}));
    EXPECT_TRUE(Globals::lstParamsChkd.isEmpty());
    EXPECT_TRUE(Marked());
}

TEST_F(Commands, RefusalsSaySo)
{
    // The smallest session that is refused differs by command: one segment is too few for the
    // internal file, two are too few for fitting to music.
    UseSession(1);
    EXPECT_FALSE(lifecycle::mnuSaveORN());
    EXPECT_EQ(fw::DialogScript::LastText(), QStringLiteral("Could not save ORN file."));
    UseSession(2);
    EXPECT_FALSE(lifecycle::EditSetSessiontoLengthofMusic());
    EXPECT_EQ(fw::DialogScript::LastText(), QStringLiteral("Session must have more than 2 segments."));
    // These two fail because SetUp left the card folder empty.
    EXPECT_FALSE(lifecycle::mnuOrvaneBrowser());
    EXPECT_EQ(fw::DialogScript::LastText(), QStringLiteral("Orvane not mounted."));
    EXPECT_FALSE(lifecycle::mnuSwitchAudioToOrvane());
    EXPECT_EQ(fw::DialogScript::LastText(), QStringLiteral("Orvane is not connected."));
    EXPECT_FALSE(Globals::Changed);
}

TEST_F(Commands, SetAllCommandsRunTheirValueDialogOverTheWholeSession)
{
    UseSession(3);
    struct Case { bool (*cmd)(); const char* title; };
    for (const Case& c : {Case{&lifecycle::SegmentToolsSetAllToBrightnessValue, "Set Brightness"},
                          Case{&lifecycle::SegmentToolsSetAllToVolumeValue, "Set Volume"},
                          Case{&lifecycle::SegmentToolsSetAllToFrequencyValue, "Set Frequency"},
                          Case{&lifecycle::SegmentToolsSetAlltoPitch, "Set Pitch"},
                          Case{&lifecycle::SegmentToolsSetPitchByBand, "Set Pitch"},
                          Case{&lifecycle::SegmentToolsAudioToFreqMultiple, "Set Pitch as Multiplier"},
                          Case{&lifecycle::SegmentToolsSetAlltoDepthValue, "Set Depth"}}) {
        // Starts at -1 so that a dialog that never opened, or was of another type, is caught by
        // the comparison with 3.
        int segments = -1;
        // The script runs this function while the dialog is open. A failed ASSERT leaves only the
        // function and not the test, so the count stays at -1 and the check after the command
        // fails as well.
        fw::DialogScript::PushModal([&](QObject* window) {
            auto* d = dynamic_cast<SegmentToolDialog*>(window);
            ASSERT_NE(d, nullptr);
            EXPECT_EQ(d->Title(), QString::fromLatin1(c.title));
            segments = int(d->Segments().size());
        });
        EXPECT_TRUE(c.cmd());
        EXPECT_EQ(segments, 3) << c.title;   // the run was over when the command returned
    }
    // Nothing left over means that each command opened its dialog. No value was entered, so the
    // session stays unmarked.
    EXPECT_EQ(fw::DialogScript::PendingAnswers(), 0);
    EXPECT_FALSE(Globals::Changed);
}

TEST_F(Commands, SessionTimeCommandsOpenTheirWindowsWithoutWaiting)
{
    UseSession(3);
    EXPECT_TRUE(lifecycle::EditSetSessiontoExactTime());
    ExactTime* exact = Globals::wExacttime;
    ASSERT_NE(exact, nullptr);
    EXPECT_TRUE(exact->isVisible());
    EXPECT_TRUE(exact->txtSessTime()->Text().isEmpty());
    EXPECT_TRUE(lifecycle::EditScaleSessiontoTime());
    ScaleTime* scale = Globals::wScaleSessTime;
    ASSERT_NE(scale, nullptr);
    EXPECT_TRUE(scale->isVisible());
    // These windows are not modal: the commands return while they are still open and take no
    // answer from the script.
    EXPECT_EQ(fw::DialogScript::PendingAnswers(), 0);
    // Closing clears the global pointer, so a later command does not reach a window that is gone.
    exact->Close();
    scale->Close();
    EXPECT_EQ(Globals::wExacttime, nullptr);
    EXPECT_EQ(Globals::wScaleSessTime, nullptr);

    // The frequency windows: the ramp and the start and end dialogs are shown again while
    // open; the scaling window is new each time and works on the whole session.
    EXPECT_TRUE(lifecycle::RampFreq());
    FrequencyRamp* ramp = Globals::wFreqRamp;
    ASSERT_NE(ramp, nullptr);
    // A second call while the window is open must give the same window, not a further one.
    EXPECT_TRUE(lifecycle::RampFreq());
    EXPECT_EQ(Globals::wFreqRamp, ramp);
    EXPECT_TRUE(lifecycle::RampSessionStart());
    EXPECT_TRUE(lifecycle::RampSessionEnd());
    ASSERT_NE(Globals::wRampSessionStart, nullptr);
    ASSERT_NE(Globals::wRampSessionEnd, nullptr);
    EXPECT_TRUE(lifecycle::ScaleSessionFreqVals());
    ASSERT_NE(Globals::wScaleFreqVals, nullptr);
    // False means that the window scales the whole session and not just the selected rows.
    EXPECT_FALSE(Globals::wScaleFreqVals->isSelection);
    // The windows have different types, so the list names the base class to close them in one
    // loop.
    for (fw::Window* d : std::initializer_list<fw::Window*>{ramp, Globals::wRampSessionStart,
                                                            Globals::wRampSessionEnd, Globals::wScaleFreqVals})
        d->Close();
    EXPECT_EQ(Globals::wFreqRamp, nullptr);
    EXPECT_EQ(Globals::wScaleFreqVals, nullptr);
    EXPECT_EQ(fw::DialogScript::PendingAnswers(), 0);
    EXPECT_FALSE(Globals::Changed);
}

TEST_F(Commands, AudacityLabelCommandsOpenTheLabelWindow)
{
    UseSession(3);
    ASSERT_EQ(Globals::wAudacityLabel, nullptr);
    // Import: an empty label window, a further one each time.
    EXPECT_TRUE(lifecycle::ImportAudacityLabel());
    AudacityLabel* first = Globals::wAudacityLabel;
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->lstAudacityLabels()->ListCount(), 0);
    EXPECT_TRUE(lifecycle::ImportAudacityLabel());
    AudacityLabel* second = Globals::wAudacityLabel;
    EXPECT_NE(second, first);
    // The variable points to the second window, so deleting the first must leave it alone. Only
    // deleting the window it points to sets it to null.
    delete first;
    EXPECT_EQ(Globals::wAudacityLabel, second);
    delete second;
    EXPECT_EQ(Globals::wAudacityLabel, nullptr);
    // Export: a window with one label per segment.
    EXPECT_TRUE(lifecycle::ExportAudacityLabel());
    ASSERT_NE(Globals::wAudacityLabel, nullptr);
    EXPECT_EQ(Globals::wAudacityLabel->lstAudacityLabels()->ListCount(), 3);
    // Deleted directly and not closed, so that the window is gone at once and clears the variable.
    delete Globals::wAudacityLabel;
    EXPECT_TRUE(fw::DialogScript::Records().isEmpty());
    EXPECT_FALSE(Globals::Changed);
}

TEST_F(Commands, FirmwareCommandOpensANewWindowEachTime)
{
    EXPECT_TRUE(lifecycle::FirmwareUpdater());
    FirmwareUpdate* first = Globals::wFirmwareUpdate;
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(lifecycle::FirmwareUpdater());
    FirmwareUpdate* second = Globals::wFirmwareUpdate;
    EXPECT_NE(second, first);
    // The variable holds only the newest window; wndList keeps both, so the older one can still be
    // found.
    EXPECT_TRUE(Globals::wndList.contains(first) && Globals::wndList.contains(second));
    first->Close();
    second->Close();
    EXPECT_FALSE(Globals::wndList.contains(second));
    // Closed windows are deleted later, through an event. Sending these events now destroys them
    // inside this test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(Commands, FileCommandsHandOverToTheFileFlows)
{
    UseSession(3);
    // Save with its dialog cancelled writes nothing and keeps the changed mark.
    Globals::handleChanged();
    // No path was pushed, so the dialog counts as cancelled. The command still returns true, and
    // only the mark shows that nothing was saved.
    EXPECT_TRUE(lifecycle::SaveORL());
    EXPECT_TRUE(Marked());
    // Insert Session cancelled still shows the Grid page.
    w.calls.clear();
    EXPECT_TRUE(lifecycle::FileInsertSession());
    EXPECT_TRUE(w.calls.contains(QStringLiteral("SwitchToGridView")));
    // A dropped file that cannot be read changes nothing and still shows the grid.
    const auto before = Globals::sess;
    // The session is set to unchanged so that the drop does not stop at the save question.
    Globals::removeChanged();
    w.calls.clear();
    // The second argument tells whether the file is inserted into the session (true) or opened in
    // its place (false).
    lifecycle::DropObject(QStringLiteral("/nonexistent/x.orl"), false);
    EXPECT_EQ(Globals::sess, before);
    EXPECT_TRUE(w.calls.contains(QStringLiteral("SwitchToGridView")));
    EXPECT_FALSE(fw::DialogScript::Records().isEmpty());
    w.calls.clear();
    lifecycle::DropObject(QStringLiteral("/nonexistent/x.orl"), true);
    // A failed insertion leaves the three segments as they were.
    EXPECT_EQ(Globals::sess->segs.size(), 3u);
    EXPECT_TRUE(w.calls.contains(QStringLiteral("SwitchToGridView")));
}

TEST_F(Commands, DroppedSessionFilesAndTheFileCommandsWorkOnRealFiles)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A failed ASSERT ends only this helper, so the test goes on and fails at the import that
    // needs the file.
    auto write = [](const QString& path, const QByteArray& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    // A file that cannot be opened reads as empty, so one check covers both a missing and an empty
    // file.
    auto read = [](const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };

    // Save As writes the session, and the saved file dropped back opens as a new session.
    UseSession(3);
    const QString orl = dir.filePath(QStringLiteral("Dropped.orl"));
    fw::DialogScript::PushPath(orl);
    EXPECT_TRUE(lifecycle::SaveASORL());
    ASSERT_TRUE(QFileInfo(orl).isFile());
    // Five segments with frequencies up to 5 are put in place first, so that the 1, 2, 3 found
    // later can only come from the file.
    UseSession(5);
    Globals::Changed = false;
    const auto before = Globals::sess;
    w.calls.clear();
    lifecycle::DropObject(orl, false);
    EXPECT_NE(Globals::sess, before);
    EXPECT_EQ(Freqs(), (QList<double>{1, 2, 3}));
    EXPECT_TRUE(w.calls.contains(QStringLiteral("SwitchToGridView")));
    EXPECT_FALSE(Globals::Changed);
    // With Option held the dropped file is inserted instead.
    lifecycle::DropObject(orl, true);
    EXPECT_EQ(Globals::sess->segs.size(), 6u);

    // A dropped internal session file opens too.
    const QString orn = dir.filePath(QStringLiteral("Inner.orn"));
    // The file gets four segments and the session is then cut to two, so the list 1 to 4 proves
    // that the file was read.
    UseSession(4);
    fw::DialogScript::PushPath(orn);
    EXPECT_TRUE(lifecycle::mnuSaveORN());
    ASSERT_TRUE(QFileInfo(orn).isFile());
    UseSession(2);
    Globals::Changed = false;
    lifecycle::DropObject(orn, false);
    EXPECT_EQ(Freqs(), (QList<double>{1, 2, 3, 4}));

    // The Mind Workstation export writes its file.
    const QString mws = dir.filePath(QStringLiteral("Export.mws"));
    fw::DialogScript::PushPath(mws);
    EXPECT_TRUE(lifecycle::ExportExporttoMindWorkstation());
    EXPECT_FALSE(read(mws).isEmpty());

    // A schedule of one voice is imported without a choice.
    const QString schedule = dir.filePath(QStringLiteral("one.gnaural"));
    // One entry becomes one segment: its beatfreq of 7 is expected as the frequency and its
    // duration of 90 as the time in seconds.
    write(schedule, "<?xml version=\"1.0\"?>\n<schedule><title>t</title><voice><description>Relax"
                    "</description><type>0</type><entries><entry parent=\"0\" duration=\"90\" "
                    "volume_left=\"0.5\" volume_right=\"0\" beatfreq=\"7\" basefreq=\"200\" "
                    "state=\"0\"/></entries></voice></schedule>");
    UseSession(3);
    Globals::Changed = false;
    fw::DialogScript::PushPath(schedule);
    EXPECT_TRUE(lifecycle::ImportGNaural());
    // back() on an empty list is undefined, so the test stops here if the import gave no segments.
    ASSERT_FALSE(Globals::sess->segs.empty());
    EXPECT_EQ(Globals::sess->segs.back()->Frequency(), 7);
    EXPECT_EQ(Globals::sess->segs.back()->SegmentTime(), 90);
}

TEST_F(Commands, MusicLengthIsMeasuredWithMediainfo)
{
    UseSession(3);
    // Sound files: mediainfo is handed nothing else.
    QTemporaryDir music;
    ASSERT_TRUE(music.isValid());
    const QString aSong = music.filePath(QStringLiteral("a song.mp3"));
    // The files only have to pass as sound. The length comes from runAnswer, whatever they
    // contain.
    for (const char* name : {"a song.mp3", "b.wav", "c.wav"})
        audiofix::WriteWav(music.filePath(QString::fromLatin1(name)), 0.5);
    fw::DialogScript::PushPath(aSong);
    // The answer is in milliseconds and may end in a line break: 150000 is 150 s, shown as 2.5
    // minutes in the field and copied as 150.
    runAnswer = {0, QStringLiteral("150000\n")};
    EXPECT_TRUE(lifecycle::CopyLengthOfMusicFile());
    // The program runs off the main thread, so ran, the fields and the clipboard are not ready
    // before this returns.
    ASSERT_TRUE(testsupport::BackgroundSettled());
    ASSERT_EQ(ran.size(), 1);
    EXPECT_EQ(ran[0], QStringLiteral("mediainfo --Inform=General;%Duration% ") + aSong);
    EXPECT_EQ(Page(), 1);
    EXPECT_EQ(w.Text(QStringLiteral("txtWzSessLen")), QStringLiteral("2.5"));
    EXPECT_EQ(w.Prop(QStringLiteral("bvlTimeSel"), QStringLiteral("MenuValue")).toInt(), 0);
    EXPECT_EQ(fw::Clipboard::Text(), QStringLiteral("150"));
    EXPECT_TRUE(Marked());

    // Scaling: 0 + 10 + 20 s scaled to 180 s.
    Globals::removeChanged();
    fw::DialogScript::PushPath(music.filePath(QStringLiteral("b.wav")));
    // 180000 ms is 180 s, so the session has to grow from 30 s to six times its length. Three
    // segments are enough to pass the command's minimum.
    runAnswer = {0, QStringLiteral("180000")};
    EXPECT_TRUE(lifecycle::EditSetSessiontoLengthofMusic());
    ASSERT_TRUE(testsupport::BackgroundSettled());
    double total = 0;
    for (const SegmentPtr& s : Globals::sess->segs)
        total += s->SegmentTime();
    EXPECT_NEAR(total, 180, 1e-6);
    EXPECT_TRUE(Marked());

    // A file mediainfo cannot read: the earlier length is not reused, nothing changes.
    Globals::removeChanged();
    fw::DialogScript::PushPath(music.filePath(QStringLiteral("c.wav")));
    // No output although the exit code is 0. The length must become 0 and not stay at the 180 s of
    // the step before, or the session would be scaled to the wrong file.
    runAnswer = {0, QString()};
    EXPECT_TRUE(lifecycle::EditSetSessiontoLengthofMusic());
    ASSERT_TRUE(testsupport::BackgroundSettled());
    EXPECT_EQ(lifecycle::audioSecs(), 0);
    EXPECT_FALSE(Globals::Changed);
    EXPECT_TRUE(fw::DialogScript::LastText().contains(QStringLiteral("could not be read")));

    // A file that is no sound (a streaming manifest named .mp3, a file that has gone) is never
    // handed to mediainfo, whatever it would say: it reads as no length.
    const QString manifest = music.filePath(QStringLiteral("stream.mp3"));
    ASSERT_TRUE(audiofix::WriteFile(manifest, audiofix::DashManifest(QStringLiteral("http://127.0.0.1:9/seg.mp4"))));
    // A usable answer on purpose: if the runner were called after all, the session would be scaled
    // and marked and the checks below would fail.
    runAnswer = {0, QStringLiteral("180000")};
    for (const QString& notSound : {manifest, music.filePath(QStringLiteral("gone.mp3"))}) {
        SCOPED_TRACE(notSound.toStdString());
        Globals::removeChanged();
        // Empties the record of the earlier runs, so isEmpty speaks for this file alone.
        ran.clear();
        fw::DialogScript::PushPath(notSound);
        EXPECT_TRUE(lifecycle::EditSetSessiontoLengthofMusic());
    ASSERT_TRUE(testsupport::BackgroundSettled());
        ASSERT_TRUE(testsupport::BackgroundSettled());
        EXPECT_TRUE(ran.isEmpty());
        EXPECT_EQ(lifecycle::audioSecs(), 0);
        EXPECT_FALSE(Globals::Changed);
        EXPECT_TRUE(fw::DialogScript::LastText().contains(QStringLiteral("could not be read")));
    }

    // mediainfo missing, and a cancelled dialog.
    fw::DialogScript::PushPath(music.filePath(QStringLiteral("c.wav")));
    // NotStarted means that the program could not be run at all. The message then names mediainfo,
    // so the user knows what is missing.
    runAnswer = {fw::Shell::NotStarted, QString()};
    EXPECT_TRUE(lifecycle::EditSetSessiontoLengthofMusic());
    ASSERT_TRUE(testsupport::BackgroundSettled());
    EXPECT_TRUE(fw::DialogScript::LastText().contains(QStringLiteral("mediainfo")));
    ran.clear();
    // No path was pushed, so the file dialog is cancelled and no program may be started.
    EXPECT_TRUE(lifecycle::EditSetSessiontoLengthofMusic());
    ASSERT_TRUE(testsupport::BackgroundSettled());
    EXPECT_TRUE(ran.isEmpty());
    EXPECT_FALSE(Globals::Changed);
}

TEST_F(Commands, DotCleanRemovesCompanionFilesBelowTheCard)
{
    QTemporaryDir card;
    const QString root = card.path();
    QDir(root).mkpath(QStringLiteral("3 ORL/sub"));
    // Only names that begin with "._" and the name ".DS_Store" count as companion files. "keep._x"
    // has the same characters further on and ".hidden" just begins with a dot, so both must
    // survive, and the subfolder shows that the search goes down.
    for (const char* f : {"._a.orl", ".DS_Store", "3 ORL/._b.orl", "3 ORL/sub/.DS_Store",
                          "3 ORL/keep.orl", "keep._x", ".hidden"}) {
        QFile file(root + QLatin1Char('/') + QString::fromLatin1(f));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // The card folder is still empty here, so the command must not touch the directory, although
    // it returns true.
    EXPECT_TRUE(lifecycle::DotClean());   // no card: nothing
    EXPECT_TRUE(QFile::exists(root + QStringLiteral("/._a.orl")));
    Globals::oVolume = fw::FolderItem(root);
    EXPECT_TRUE(lifecycle::DotClean());
    for (const char* gone : {"._a.orl", ".DS_Store", "3 ORL/._b.orl", "3 ORL/sub/.DS_Store"})
        EXPECT_FALSE(QFile::exists(root + QLatin1Char('/') + QString::fromLatin1(gone))) << gone;
    for (const char* kept : {"3 ORL/keep.orl", "keep._x", ".hidden"})
        EXPECT_TRUE(QFile::exists(root + QLatin1Char('/') + QString::fromLatin1(kept))) << kept;
    EXPECT_TRUE(ran.isEmpty());   // done in-process
}

TEST_F(Commands, UnmountUsesTheCardsOwnMountAndAlwaysRearmsTheWatch)
{
    QTemporaryDir card;
    // SetUp does not start the watch, and the timer whose mode is checked below has to exist
    // first.
    Globals::StartCardWatch();
    ASSERT_NE(Globals::oCheck, nullptr);
    EXPECT_TRUE(lifecycle::Unmount());   // no card: no command, no message
    EXPECT_TRUE(ran.isEmpty());
    // ModeMultiple is the repeating mode. The watch must be back in it after each outcome, or a
    // card put in later would not be noticed.
    EXPECT_EQ(Globals::oCheck->Mode(), fw::Timer::ModeMultiple);

    Globals::oVolume = fw::FolderItem(card.path());
    // A failed command: its output is shown to the user as it is, and the watch is armed again all
    // the same.
    runAnswer = {1, QStringLiteral("target is busy")};
    EXPECT_TRUE(lifecycle::Unmount());
    ASSERT_TRUE(testsupport::BackgroundSettled());
    ASSERT_FALSE(ran.isEmpty());
    // Which command is used depends on where the temporary directory lies. If a device under /dev/
    // is found for it, that device is unmounted through udisksctl, otherwise the path goes to
    // umount.
    EXPECT_TRUE(ran.last().startsWith(QStringLiteral("udisksctl unmount -b /dev/"))
                || ran.last() == QStringLiteral("umount ") + card.path())
        << ran.last().toStdString();
    EXPECT_EQ(fw::DialogScript::LastText(), QStringLiteral("target is busy"));
    EXPECT_EQ(Globals::oCheck->Mode(), fw::Timer::ModeMultiple);

    // Without the disk service the mount point itself is unmounted.
    ran.clear();
    // The runner gives this answer to every command, so umount fails to start as well. Only the
    // last recorded line is checked, since a udisksctl attempt may come before it.
    runAnswer = {fw::Shell::NotStarted, QString()};
    EXPECT_TRUE(lifecycle::Unmount());
    ASSERT_TRUE(testsupport::BackgroundSettled());
    ASSERT_FALSE(ran.isEmpty());
    EXPECT_EQ(ran.last(), QStringLiteral("umount ") + card.path());
    EXPECT_EQ(Globals::oCheck->Mode(), fw::Timer::ModeMultiple);
}

} // namespace
