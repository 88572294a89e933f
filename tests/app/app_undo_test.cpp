// Edit > Undo and Redo of the Editor's value edits on the real main window, with the undo kit
// started as the program starts it: values typed into a field, a quick value chosen from a
// group's menu, the following segment's fields, moving between segments, a deleted segment and
// a session replaced. Undo puts the value back into the segment it was edited on and shows that
// segment; the grid, the fields and the saved file agree with the session.
#include "app/App.h"
#include "codecs/OrlFormat.h"
#include "codecs/SegmentValues.h"
#include "dialogs/ValueDialogs.h"
#include "globals/Globals.h"
#include "kits/TheBigUndo.h"
#include "mainwindow/form/SessionWindow.h"
#include "model/Session.h"
#include "framework_base/DialogScript.h"
#include "framework_base/Text.h"
#include "framework_core/Dialogs.h"
#include "framework_ui/Buttons.h"
#include "framework_ui/Listbox.h"
#include "framework_ui/TextControls.h"
#include "UndoFixture.h"
#include "support/UserInput.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

TEST_F(UndoEdits, AFrequencyTypedIsUndoneAndRedoneOnItsSegment)
{
    Open(SessionFile("three.orl", {10, 12, 14}));
    Key(Qt::Key_Right, Qt::ControlModifier);   // Next Segment
    ASSERT_EQ(w->sldSeg()->Value(), 2);
    EXPECT_FALSE(MenuEnabled(QStringLiteral("Undo")));
    Type(w->txtORL(1), {Qt::Key_7});
    Key(Qt::Key_Tab);
    ASSERT_EQ(Freq(2), 7);
    // The undo kit's checks, which its timer runs every second, come meanwhile.
    fw::TheBigUndo::CheckNow();
    fw::TheBigUndo::CheckNow();
    EXPECT_TRUE(MenuEnabled(QStringLiteral("Undo")));

    // Saved, the session is no longer marked changed.
    EXPECT_EQ(Save("typed.orl").segs.value(1).Frequency, 7);
    ASSERT_FALSE(Globals::Changed);
    ASSERT_FALSE(w->Title().endsWith(QLatin1Char('*')));

    // The move to segment 2 was no edit: one Undo puts 12 back, and there is nothing before it.
    // The session differs from its file again: it is marked changed, in its title too.
    Undo();
    EXPECT_EQ(w->sldSeg()->Value(), 2);
    EXPECT_EQ(Freq(2), 12);
    EXPECT_EQ(w->txtORL(1)->Text(), QStringLiteral("12.00"));
    EXPECT_TRUE(Globals::Changed);
    EXPECT_TRUE(w->Title().endsWith(QLatin1Char('*')));
    EXPECT_FALSE(MenuEnabled(QStringLiteral("Undo")));
    EXPECT_TRUE(MenuEnabled(QStringLiteral("Redo")));
    Undo();
    EXPECT_EQ(w->sldSeg()->Value(), 2);
    EXPECT_EQ(Freq(2), 12);
    EXPECT_EQ(Freq(3), 14);
    EXPECT_EQ(Save("undone.orl").segs.value(1).Frequency, 12);

    // Redo from another segment writes 7 into segment 2 again and shows it there.
    Key(Qt::Key_Right, Qt::ControlModifier);
    ASSERT_EQ(w->sldSeg()->Value(), 3);
    Redo();
    EXPECT_EQ(w->sldSeg()->Value(), 2);
    EXPECT_EQ(Freq(2), 7);
    EXPECT_EQ(Freq(3), 14);
    EXPECT_EQ(w->txtORL(1)->Text(), QStringLiteral("7.00"));
    EXPECT_EQ(w->txtORLNext(1)->Text(), QStringLiteral("14.00"));
    EXPECT_EQ(Save("redone.orl").segs.value(1).Frequency, 7);

    // Undone from another segment through the menu bar: segment 2 is shown with its 12, and
    // the grid shows what the segments hold.
    Key(Qt::Key_Left, Qt::ControlModifier);   // Previous Segment
    ASSERT_EQ(w->sldSeg()->Value(), 1);
    ASSERT_TRUE(Choose({"Edit", "Undo"}));
    EXPECT_EQ(w->sldSeg()->Value(), 2);
    EXPECT_EQ(Freq(2), 12);
    EXPECT_EQ(w->txtORL(1)->Text(), QStringLiteral("12.00"));
    EXPECT_EQ(w->txtORLNext(1)->Text(), QStringLiteral("14.00"));
    Click(w->bvlGrid());
    EXPECT_EQ(GridFrequency(2), 12);
    EXPECT_EQ(GridFrequency(3), 14);

    // Redo and Undo with the grid in front: the grid shows each value as it is put back.
    Redo();
    EXPECT_EQ(Freq(2), 7);
    EXPECT_EQ(GridFrequency(2), 7);
    EXPECT_EQ(GridFrequency(3), 14);
    Undo();
    EXPECT_EQ(Freq(2), 12);
    EXPECT_EQ(GridFrequency(2), 12);
}

TEST_F(UndoEdits, SynchronizedFromTheGroupMenuIsOneStep)
{
    Open(SessionFile("three.orl", {10, 12, 14}));
    Key(Qt::Key_Right, Qt::ControlModifier);
    ASSERT_TRUE(userinput::ChooseInContextMenu(w->grpLightCur()->Widget(), QStringLiteral("Synchronized")));
    ASSERT_EQ(Globals::sess->segs[1]->PhaseLight(), 0);
    ASSERT_EQ(Globals::sess->segs[1]->PhaseSound(), 0);
    Key(Qt::Key_Right, Qt::ControlModifier);
    ASSERT_EQ(w->sldSeg()->Value(), 3);

    // Both phases come back at once, on segment 2; a second Undo has nothing left to undo.
    for (int i = 0; i < 2; ++i) {
        Undo();
        EXPECT_EQ(w->sldSeg()->Value(), 2);
        EXPECT_EQ(Globals::sess->segs[1]->PhaseLight(), 80);
        EXPECT_EQ(Globals::sess->segs[1]->PhaseSound(), 10);
        EXPECT_EQ(w->txtORL(4)->Text(), QStringLiteral("80"));
        EXPECT_EQ(w->txtORL(5)->Text(), QStringLiteral("10"));
        EXPECT_EQ(Globals::sess->segs[2]->PhaseLight(), 80);
    }
    Redo();
    EXPECT_EQ(Globals::sess->segs[1]->PhaseLight(), 0);
    EXPECT_EQ(Globals::sess->segs[1]->PhaseSound(), 0);
    EXPECT_EQ(w->txtORL(4)->Text(), QStringLiteral("0"));
    const orl::ReadResult saved = Save("sync.orl");
    ASSERT_EQ(saved.segs.size(), 3);
    EXPECT_EQ(saved.segs[1].PhaseLight, 0);
    EXPECT_EQ(saved.segs[1].PhaseSound, 0);
    EXPECT_EQ(saved.segs[2].PhaseLight, 80);
}

TEST_F(UndoEdits, EachFieldEditIsOneStepOnTheSegmentItWasTypedFor)
{
    Open(SessionFile("three.orl", {10, 12, 14}));
    // Segment 1's frequency typed key by key, slower than the kit's check (which its timer
    // runs every second) comes between the keys: one step.
    Type(w->txtORL(1), {Qt::Key_1});
    fw::TheBigUndo::CheckNow();
    Key(Qt::Key_5);
    ASSERT_EQ(Freq(1), 15);
    // The following segment's frequency, typed with segment 1 current.
    Type(w->txtORLNext(1), {Qt::Key_2, Qt::Key_0});
    ASSERT_EQ(Freq(2), 20);
    // Then segment 2's frequency again, from segment 2 itself.
    Key(Qt::Key_Right, Qt::ControlModifier);
    Type(w->txtORL(1), {Qt::Key_9});
    ASSERT_EQ(Freq(2), 9);
    Key(Qt::Key_Right, Qt::ControlModifier);
    ASSERT_EQ(w->sldSeg()->Value(), 3);

    struct After { int shown; double f1, f2; };
    const After undos[] = {{2, 15, 20}, {1, 15, 12}, {1, 10, 12}};
    for (const After& a : undos) {
        Undo();
        EXPECT_EQ(w->sldSeg()->Value(), a.shown);
        EXPECT_EQ(Freq(1), a.f1);
        EXPECT_EQ(Freq(2), a.f2);
        EXPECT_EQ(Freq(3), 14);
        // The fields show what their segments hold.
        const int cur = w->sldSeg()->Value();
        EXPECT_EQ(fw::Val(w->txtORL(1)->Text()), Freq(cur));
        EXPECT_EQ(fw::Val(w->txtORLNext(1)->Text()), Freq(cur + 1));
    }
    EXPECT_FALSE(MenuEnabled(QStringLiteral("Undo")));
    const After redos[] = {{1, 15, 12}, {1, 15, 20}, {2, 15, 9}};
    for (const After& a : redos) {
        Redo();
        EXPECT_EQ(w->sldSeg()->Value(), a.shown);
        EXPECT_EQ(Freq(1), a.f1);
        EXPECT_EQ(Freq(2), a.f2);
        const int cur = w->sldSeg()->Value();
        EXPECT_EQ(fw::Val(w->txtORL(1)->Text()), Freq(cur));
    }
    EXPECT_FALSE(MenuEnabled(QStringLiteral("Redo")));
}

TEST_F(UndoEdits, AStepEndsWithItsSegmentAndItsSession)
{
    Open(SessionFile("four.orl", {10, 12, 14, 16}));
    Key(Qt::Key_Right, Qt::ControlModifier);
    Type(w->txtORL(1), {Qt::Key_3});   // segment 2: 12 -> 3
    Key(Qt::Key_Right, Qt::ControlModifier);
    Type(w->txtORL(1), {Qt::Key_4});   // segment 3: 14 -> 4
    ASSERT_EQ(Freq(3), 4);

    // Segment 3 deleted: its step goes with it, and Undo reaches segment 2's.
    fw::DialogScript::PushMsgBoxResult(fw::MR_Yes);
    ASSERT_TRUE(Choose({"Segment Tools", "Delete Segment"}));
    ASSERT_EQ(Globals::sess->numSegs(), 3);
    ASSERT_EQ(Freq(3), 16);
    Undo();
    EXPECT_EQ(Freq(2), 12);
    EXPECT_EQ(Freq(3), 16);
    EXPECT_EQ(w->sldSeg()->Value(), 2);
    EXPECT_FALSE(MenuEnabled(QStringLiteral("Undo")));

    // A session opened over the edits: nothing of the old one is undone or redone into it.
    Type(w->txtORL(1), {Qt::Key_5});
    ASSERT_EQ(Freq(2), 5);
    Undo();
    ASSERT_EQ(Freq(2), 12);
    Type(w->txtORL(1), {Qt::Key_6});
    Open(SessionFile("other.orl", {20, 22, 24}));
    EXPECT_FALSE(MenuEnabled(QStringLiteral("Undo")));
    EXPECT_FALSE(MenuEnabled(QStringLiteral("Redo")));
    Undo();
    Redo();
    EXPECT_EQ(Freq(1), 20);
    EXPECT_EQ(Freq(2), 22);
    EXPECT_EQ(Freq(3), 24);
    EXPECT_FALSE(Globals::Changed);
}

TEST_F(UndoEdits, ASegmentToolsCommandIsOneStepOfItsOwnAndUndoneWhole)
{
    Open(SessionFile("five.orl", {10, 12, 14, 16, 18}));
    Type(w->txtORL(1), {Qt::Key_7});
    Key(Qt::Key_Tab);
    ASSERT_EQ(Freq(1), 7);
    bool answered = false;
    fw::DialogScript::PushModal([&](QObject* window) {
        auto* d = dynamic_cast<FrequencyDialog*>(window);
        ASSERT_NE(d, nullptr);
        answered = true;
        ASSERT_TRUE(userinput::Activate(d));
        d->txtFreq()->SetFocus();
        d->txtFreq()->LineEdit()->selectAll();
        QTest::keyClicks(d->txtFreq()->LineEdit(), QStringLiteral("9"));
        userinput::Click(d->OkButton());
    });
    ASSERT_TRUE(Choose({"Segment Tools", "Set All to Frequency Value"}));
    ASSERT_TRUE(answered);
    ASSERT_TRUE(userinput::Activate(w.get()));   // the main window is in front again
    for (int i = 1; i <= 5; ++i)
        ASSERT_EQ(Freq(i), 9) << i;

    // The first Undo takes the whole command back, the second the typed 7; Redo the same way
    // forward. The fields, the grid and the saved file show what the segments hold.
    struct After { const char* how; QList<double> freqs; };
    const After steps[] = {
        {"undo", {7, 12, 14, 16, 18}}, {"undo", {10, 12, 14, 16, 18}},
        {"redo", {7, 12, 14, 16, 18}}, {"redo", {9, 9, 9, 9, 9}}, {"undo", {7, 12, 14, 16, 18}},
    };
    for (const After& a : steps) {
        SCOPED_TRACE(a.how);
        if (qstrcmp(a.how, "undo") == 0)
            Undo();
        else
            Redo();
        for (int i = 1; i <= 5; ++i)
            EXPECT_EQ(Freq(i), a.freqs[i - 1]) << i;
        EXPECT_EQ(fw::Val(w->txtORL(1)->Text()), Freq(w->sldSeg()->Value()));
    }
    Click(w->bvlGrid());
    EXPECT_EQ(GridFrequency(1), 7);
    EXPECT_EQ(GridFrequency(5), 18);
    const orl::ReadResult saved = Save("tools.orl");
    ASSERT_EQ(saved.segs.size(), 5);
    EXPECT_EQ(saved.segs[0].Frequency, 7);
    EXPECT_EQ(saved.segs[1].Frequency, 12);
}

TEST_F(UndoEdits, AStepThatALaterCommandOverwroteEndsAndUndoWritesNothingOverIt)
{
    Open(SessionFile("five.orl", {10, 12, 14, 16, 18}));
    Type(w->txtORL(1), {Qt::Key_7});
    Key(Qt::Key_Tab);
    ASSERT_EQ(Freq(1), 7);
    // Grid page, Edit Cells: segment 4's length typed from 30 to 40 s.
    Click(w->bvlGrid());
    Click(w->cnvChkEdit());
    ASSERT_TRUE(w->chkEdit()->Value());
    fw::Listbox& grid = *w->lstParams();
    auto clickCell = [&](int row, int column, Qt::KeyboardModifiers mods) {
        const QPoint at = grid.CellRect(row, column).center();
        QTest::mouseClick(grid.Widget(), Qt::LeftButton, mods, at);
        QApplication::processEvents();
    };
    clickCell(3, 2, Qt::NoModifier);
    ASSERT_NE(grid.ActiveCell(), nullptr);
    grid.ActiveCell()->Edit()->selectAll();
    QTest::keyClicks(grid.ActiveCell()->Edit(), QStringLiteral("40"));
    QTest::keyClick(grid.ActiveCell()->Edit(), Qt::Key_Return);
    QApplication::processEvents();
    ASSERT_EQ(Globals::sess->segs[3]->SegmentTime(), 40);
    // Rows 2-4 merged from the grid's menu: segment 4 takes segment 3's length as well.
    Click(w->cnvChkEdit());
    ASSERT_FALSE(w->chkEdit()->Value());
    clickCell(1, 3, Qt::NoModifier);
    clickCell(3, 3, Qt::ShiftModifier);
    ASSERT_EQ(grid.SelectedRows(), (QList<int>{1, 2, 3}));
    // The grid's menu opens on a right-button press on a row.
    fw::MenuScript::Clear();
    fw::MenuScript::PushChoice(QStringLiteral("Merge Segments"));
    QTest::mouseClick(grid.Widget(), Qt::RightButton, Qt::NoModifier, grid.CellRect(3, 3).center());
    QApplication::processEvents();
    ASSERT_EQ(fw::MenuScript::Pending(), 0);
    fw::MenuScript::Clear();
    ASSERT_EQ(Globals::sess->numSegs(), 4);
    ASSERT_EQ(Globals::sess->segs[2]->SegmentTime(), 70);
    ASSERT_EQ(Globals::sess->TotalTime(), 130);

    // The length step is over (its 40 s is gone): Undo, as long as it is offered, puts back
    // the Edit Cells box and the typed 7, and never a length.
    for (int i = 0; i < 8 && MenuEnabled(QStringLiteral("Undo")); ++i) {
        Undo();
        EXPECT_EQ(Globals::sess->numSegs(), 4);
        EXPECT_EQ(Globals::sess->segs[2]->SegmentTime(), 70);
        EXPECT_EQ(Globals::sess->TotalTime(), 130);
    }
    EXPECT_FALSE(MenuEnabled(QStringLiteral("Undo")));
    EXPECT_EQ(Freq(1), 10);
    const orl::ReadResult saved = Save("merged.orl");
    ASSERT_EQ(saved.segs.size(), 4);
    EXPECT_EQ(saved.segs[2].SegmentTime, 70);
    EXPECT_EQ(saved.segs[0].Frequency, 10);
}
