// Graph edit mode on the real main window, used as a user does: nodes dragged on the chart,
// lengths typed on the Editor page in the middle of an edit, and sessions opened, dropped,
// made new or made from labels while the mode is on. "Done" writes back only what was
// dragged, and a session that replaces the edited one keeps its own lengths.
#include "app/App.h"
#include "shell/Preferences.h"
#include "controls/Figure.h"
#include "controls/Graph.h"
#include "controls/Trace.h"
#include "controls/TimerField.h"
#include "controls/ValueFields.h"
#include "dialogs/AudacityLabel.h"
#include "dialogs/TimeDialogs.h"
#include "dialogs/ValueDialogs.h"
#include "framework_ui/Buttons.h"
#include "codecs/OrlFormat.h"
#include "codecs/SegmentValues.h"
#include "globals/Globals.h"
#include "mainwindow/form/SessionWindow.h"
#include "mainwindow/lifecycle/MenuCommands.h"
#include "model/Session.h"
#include "framework_core/Dialogs.h"
#include "framework_core/System.h"
#include "framework_core/Timer.h"
#include "framework_ui/Menu.h"
#include "framework_ui/TextControls.h"
#include "support/TestSupport.h"
#include "AppWindowFixture.h"
#include "support/UserInput.h"
#include "support/MessageTexts.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QWindow>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

namespace {

class GraphEditSessions : public AppWindowTest {
protected:
    void TearDown() override
    {
        if (Globals::wAudacityLabel)
            Globals::wAudacityLabel->Close();
        if (Globals::wScaleSessTime)
            Globals::wScaleSessTime->Close();
        AppWindowTest::TearDown();
    }

    // File > Open, answering the file chooser with path and "No" to the save question, which
    // comes when the session is changed or when the user says it will.
    void MenuOpen(const QString& path, bool question = false)
    {
        if (question || Globals::Changed)
            fw::DialogScript::PushMsgBoxResult(fw::MR_No);
        fw::DialogScript::PushPath(path);
        EXPECT_TRUE(fw::AppMenu::Handle(QStringLiteral("OpenORL")));
        EXPECT_EQ(fw::DialogScript::PendingAnswers(), 0);
    }
    QList<double> Lengths() const
    {
        QList<double> out;
        for (const SegmentPtr& s : Globals::sess->segs)
            out << s->SegmentTime();
        return out;
    }
    bool Editing() const { return w->bvlEditGraph()->Caption() == QStringLiteral("Done"); }

    // Answers the open Scale Session to Time window with a new length in seconds and OK.
    void ScaleTimeTo(const QString& seconds)
    {
        ScaleTime* d = Globals::wScaleSessTime;
        ASSERT_NE(d, nullptr);
        ASSERT_TRUE(userinput::Activate(d->txtSessTime()->Widget()));
        d->txtSessTime()->SetFocus();
        QApplication::processEvents();
        d->txtSessTime()->LineEdit()->selectAll();
        QTest::keyClicks(d->txtSessTime()->LineEdit(), seconds);
        userinput::Click(d->btnTimeOK());
        QApplication::processEvents();
    }
    // The Graph tab, then "Edit" on the chosen parameter (Frequency unless one is chosen).
    void EditOnTheGraph()
    {
        w->bvlGraph()->Push();
        ASSERT_TRUE(testsupport::waitUntil([&] { return w->tmrDUT()->Mode() == fw::Timer::ModeOff; }, 30000));
        w->bvlEditGraph()->Push();
        ASSERT_TRUE(Editing());
        w->DUT()->Widget()->grab();   // lays the chart out
        ASSERT_GT(w->mGraph->Width(), 0);
    }
    // A Shift drag of node i of the edit trace towards the time x; the node's time after it.
    double ShiftDrag(int i, double x)
    {
        Graph& g = *w->mGraph;
        const TracePtr t = g.Trace(0);
        QWidget* chart = w->DUT()->Widget();
        const QPoint from(g.Value2PixelX(t->x[i]), g.Value2PixelY(t->y[i]));
        const QPoint to(g.Value2PixelX(x), from.y());
        fw::Keyboard::SetShiftKey(true);
        QTest::mousePress(chart, Qt::LeftButton, Qt::NoModifier, from);
        QTest::mouseMove(chart, to);
        QTest::mouseRelease(chart, Qt::LeftButton, Qt::NoModifier, to);
        fw::Keyboard::SetShiftKey(false);
        return g.Trace(0)->x[i];
    }
    // Types into a field of the window as a user does: focused, its text selected, key by key.
    void TypeInto(fw::TextField* f, const QString& keys)
    {
        f->SetFocus();
        QApplication::processEvents();
        ASSERT_TRUE(f->HasFocus());
        f->LineEdit()->selectAll();
        for (QChar k : keys)
            QTest::keyClick(f->LineEdit(), k.toLatin1());
    }
    static double Hundredths(double v) { return std::round(v * 100) / 100; }
    // A drop of the file on the window, as from the file manager.
    bool DropFile(const QString& path)
    {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(path)});
        return w->Drop(&data);
    }

};

} // namespace

TEST_F(GraphEditSessions, DoneWritesBackOnlyTheNodesDraggedAndKeepsLengthsTypedMeanwhile)
{
    // Nodes at 0, 30, 60, 100 and 150 s.
    MenuOpen(WriteSessionFile("five.orl", {0, 30, 30, 40, 50}));
    ASSERT_EQ(Lengths(), (QList<double>{0, 30, 30, 40, 50}));
    EditOnTheGraph();
    const double moved = ShiftDrag(1, 18);
    ASSERT_NE(moved, 30);
    ASSERT_EQ(Lengths(), (QList<double>{0, 30, 30, 40, 50}));   // nothing written until "Done"

    // The Editor tab leaves edit mode on; the lengths of segments 4 and 5 are typed there.
    w->bvlEditor()->Push();
    EXPECT_TRUE(Editing());
    w->sldSeg()->SetValue(4);
    TypeInto(w->txtSegTime(1), QStringLiteral("45"));
    w->sldSeg()->SetValue(5);
    TypeInto(w->txtSegTime(1), QStringLiteral("31"));
    ASSERT_EQ(Lengths(), (QList<double>{0, 30, 30, 45, 31}));
    // Home and Audio leave it on too.
    w->bvlHome()->Push();
    EXPECT_TRUE(Editing());
    w->bvlAudio()->Push();
    EXPECT_TRUE(Editing());

    // Back on the Graph page, "Done": the dragged node's two segments take its time, every
    // other segment keeps the length it has now.
    w->bvlGraph()->Push();
    ASSERT_TRUE(Editing());
    w->bvlEditGraph()->Push();
    EXPECT_FALSE(Editing());
    EXPECT_EQ(Lengths(), (QList<double>{0, Hundredths(moved), Hundredths(60 - moved), 45, 31}));
}

TEST_F(GraphEditSessions, ASessionThatReplacesTheEditedOneKeepsItsOwnLengths)
{
    const QList<double> mine{0, 30, 30, 40, 50};
    const QList<double> theirs{0, 12, 24, 36, 48};
    const QString other = WriteSessionFile("other.orl", theirs);
    QDir().mkpath(dir.filePath(QStringLiteral("labels")));
    const QString labels = dir.filePath(QStringLiteral("labels/points.txt"));
    {
        QFile f(labels);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("10\t10\tA\n22\t22\tB\n36\t36\tC\n52\t52\tD\n");   // lengths 0, 10, 12, 14, 16
    }
    struct Case {
        const char* how;
        std::function<void()> replace;
        QList<double> want;
    };
    const Case cases[] = {
        {"File > Open", [&] { MenuOpen(other, true); }, theirs},
        {"a drop on the window", [&] {
             QMimeData data;
             data.setUrls({QUrl::fromLocalFile(other)});
             fw::DialogScript::PushMsgBoxResult(fw::MR_No);
             EXPECT_TRUE(w->Drop(&data));
         }, theirs},
        {"File > Import Audacity Labels", [&] {
             ASSERT_TRUE(w->HandleMenuItem(QStringLiteral("ImportAudacityLabel")));
             AudacityLabel* win = Globals::wAudacityLabel;
             ASSERT_NE(win, nullptr);
             fw::DialogScript::PushPath(labels);
             win->btnLoadAudacity_Action();
             fw::DialogScript::PushMsgBoxResult(fw::MR_No);
             win->btnCreateSessFromAudacity_Action();
             win->Close();
         }, {0, 10, 12, 14, 16}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        MenuOpen(WriteSessionFile("mine.orl", mine));
        ASSERT_EQ(Lengths(), mine);
        EditOnTheGraph();
        ASSERT_NE(ShiftDrag(2, 40), 60);
        fw::DialogScript::ClearRecords();

        c.replace();

        // The edit ended on the old session, whose moved node the save question covered.
        EXPECT_FALSE(Editing());
        EXPECT_EQ(testsupport::MessageTexts(), QStringList{QStringLiteral("Save Changes?")});
        EXPECT_EQ(fw::DialogScript::PendingAnswers(), 0);
        EXPECT_EQ(Lengths(), c.want);
        // Nothing of the old trace waits to be written: the Graph page and Edit/Done keep them.
        w->bvlGraph()->Push();
        w->bvlEditGraph()->Push();
        w->bvlEditGraph()->Push();
        EXPECT_EQ(Lengths(), c.want);
    }
}

TEST_F(GraphEditSessions, NewEndsTheEditOnTheOldSession)
{
    MenuOpen(WriteSessionFile("three.orl", {0, 100, 50}));
    EditOnTheGraph();
    ASSERT_NE(ShiftDrag(1, 80), 100);
    fw::DialogScript::ClearRecords();
    fw::DialogScript::PushMsgBoxResult(fw::MR_No);
    ASSERT_TRUE(w->HandleMenuItem(QStringLiteral("NewORN")));
    EXPECT_FALSE(Editing());
    // The moved node reached the old session first, so the save question offered it.
    EXPECT_EQ(fw::DialogScript::LastText(), QStringLiteral("Save Changes?"));
    EXPECT_EQ(fw::DialogScript::PendingAnswers(), 0);
    const QList<double> fresh = Lengths();
    ASSERT_EQ(fresh.size(), 2);
    EXPECT_NE(fresh, (QList<double>{0, 100}));
    // The Graph page and "Done" after Edit leave the new session's lengths alone.
    w->bvlGraph()->Push();
    w->bvlEditGraph()->Push();
    w->bvlEditGraph()->Push();
    EXPECT_EQ(Lengths(), fresh);
}

// A command that reads the segments while a dragged node waits reads the lengths the drag
// gave them: a copy of the dragged segment has the dragged length, and a scaling starts from
// the dragged lengths, also in a window opened before the drag.
TEST_F(GraphEditSessions, ACommandAfterADragReadsTheDraggedLengths)
{
    struct Case {
        const char* how;
        std::function<void()> before;   // before the drag
        std::function<void()> after;
        // The lengths after the command, from the dragged lengths of segments 2 and 3.
        std::function<QList<double>(double, double)> want;
    };
    auto duplicated = [](double a, double b) { return QList<double>{0, a, a, b, 30}; };
    const Case cases[] = {
        {"the Duplicate button", {}, [&] { userinput::Click(w->btnDupe()); }, duplicated},
        {"Ctrl+=", {}, [&] { Key(Qt::Key_Equal, Qt::ControlModifier); }, duplicated},
        {"Segment Tools > Duplicate Segment", {}, [&] {
             ASSERT_TRUE(userinput::Choose(*w, {"Segment Tools", "Duplicate Segment"}));
         }, duplicated},
        {"Edit > Scale Session to Time, opened before the drag", [&] {
             ASSERT_TRUE(userinput::Choose(*w, {"Edit", "Scale Session to Time"}));
             ASSERT_NE(Globals::wScaleSessTime, nullptr);
         }, [&] {
             // 90 s in all scaled to 180 s: every length doubles.
             ScaleTimeTo(QStringLiteral("180"));
             EXPECT_EQ(Globals::wScaleSessTime, nullptr);
         }, [](double a, double b) { return QList<double>{0, 2 * a, 2 * b, 60}; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        MenuOpen(WriteSessionFile("four.orl", {0, 30, 30, 30}));   // nodes at 0, 30, 60 and 90 s
        EditOnTheGraph();
        if (c.before)
            c.before();
        // Node 1 dragged with Shift towards 20 s: segment 2, which it makes current, and
        // segment 3 share the 60 s anew.
        const double moved = ShiftDrag(1, 20);
        ASSERT_NE(moved, 30);
        ASSERT_EQ(Globals::sess->curSegNum(), 2);
        const double a = Hundredths(moved), b = Hundredths(60 - moved);
        c.after();
        EXPECT_EQ(Lengths(), c.want(a, b));
        // The lengths stand once the edit is done, and are the ones saved.
        if (Editing()) {
            w->bvlGraph()->Push();
            w->bvlEditGraph()->Push();
        }
        EXPECT_EQ(Lengths(), c.want(a, b));
        const QString saved = dir.filePath(QStringLiteral("saved.orl"));
        fw::DialogScript::PushPath(saved);
        ASSERT_TRUE(userinput::Choose(*w, {"File", "Save"}));
        QFile f(saved);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QList<double> inFile;
        for (const SegValues& v : orl::Decode(f.readAll()).segs)
            inFile << v.SegmentTime;
        EXPECT_EQ(inFile, c.want(a, b));
        Globals::Changed = false;
    }
}

// A command that changes the session while a trace is edited plots the trace anew at once,
// its time axis and its values: the nodes stand where the segments put them and every node
// can be reached.
TEST_F(GraphEditSessions, ACommandDuringTheEditRedrawsTheTraceAndItsAxes)
{
    MenuOpen(WriteSessionFile("four.orl", {0, 30, 30, 30}));   // nodes at 0, 30, 60 and 90 s
    EditOnTheGraph();
    Graph& g = *w->mGraph;
    ASSERT_LE(g.MaxX(), 180);

    // Edit > Scale Session to Time, 360 s: every length four times over.
    ASSERT_TRUE(userinput::Choose(*w, {"Edit", "Scale Session to Time"}));
    ScaleTimeTo(QStringLiteral("360"));
    ASSERT_EQ(Lengths(), (QList<double>{0, 120, 120, 120}));
    ASSERT_TRUE(Editing());
    ASSERT_EQ(g.TraceCount(), 1);
    EXPECT_EQ(g.Trace(0)->x, (QList<double>{0, 120, 240, 360}));
    EXPECT_GE(g.MaxX(), 360);
    EXPECT_LE(g.MinX(), 0);

    // Segment Tools > Set All to Frequency Value, 9: the trace shows 9 at every node.
    ASSERT_TRUE(userinput::Activate(w.get()));
    fw::DialogScript::PushModal([&](QObject* window) {
        auto* f = dynamic_cast<FrequencyDialog*>(window);
        ASSERT_NE(f, nullptr);
        ASSERT_TRUE(userinput::Activate(f));
        f->txtFreq()->SetFocus();
        f->txtFreq()->LineEdit()->selectAll();
        QTest::keyClicks(f->txtFreq()->LineEdit(), QStringLiteral("9"));
        userinput::Click(f->OkButton());
    });
    ASSERT_TRUE(userinput::Choose(*w, {"Segment Tools", "Set All to Frequency Value"}));
    ASSERT_TRUE(Editing());
    EXPECT_EQ(g.Trace(0)->y, (QList<double>{9, 9, 9, 9}));

    // Done writes back nothing stale.
    w->bvlEditGraph()->Push();
    EXPECT_EQ(Lengths(), (QList<double>{0, 120, 120, 120}));
}

// A file dropped on the window while a dragged node waits asks "Save Changes?" first; Cancel
// changes nothing: the edit goes on with the node where it was dragged, and "Done" writes it.
TEST_F(GraphEditSessions, ADropAnsweredCancelLeavesTheDraggedNodeWaiting)
{
    const QList<double> mine{0, 30, 30, 40, 50};
    const QString other = WriteSessionFile("other.orl", {0, 12, 24});
    MenuOpen(WriteSessionFile("mine.orl", mine));
    EditOnTheGraph();
    const double moved = ShiftDrag(2, 50);
    ASSERT_NE(moved, 60);
    fw::DialogScript::ClearRecords();
    fw::DialogScript::PushMsgBoxResult(fw::MR_Cancel);
    DropFile(other);
    EXPECT_EQ(fw::DialogScript::LastText(), QStringLiteral("Save Changes?"));
    EXPECT_EQ(fw::DialogScript::PendingAnswers(), 0);
    EXPECT_TRUE(Editing());
    EXPECT_EQ(Lengths(), mine);
    EXPECT_EQ(w->mGraph->Trace(0)->x[2], moved);
    EXPECT_TRUE(Globals::Changed);
    w->bvlGraph()->Push();
    w->bvlEditGraph()->Push();
    EXPECT_FALSE(Editing());
    EXPECT_EQ(Lengths(), (QList<double>{0, 30, Hundredths(moved - 30), Hundredths(100 - moved), 50}));
}
