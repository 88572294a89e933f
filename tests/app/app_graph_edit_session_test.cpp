// Graph edit mode on the real main window, used as a user does: nodes dragged on the chart,
// lengths typed on the Editor page in the middle of an edit, and sessions opened, dropped,
// made new or made from labels while the mode is on. "Done" writes back only what was
// dragged, and a session that replaces the edited one keeps its own lengths.
#include "app/App.h"
#include "shell/Preferences.h"
#include "controls/Figure.h"
#include "controls/Graph.h"
#include "controls/Trace.h"
#include "controls/ValueFields.h"
#include "dialogs/AudacityLabel.h"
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

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <cmath>
#include <gtest/gtest.h>

namespace {

class GraphEditSessions : public AppWindowTest {
protected:
    void TearDown() override
    {
        if (Globals::wAudacityLabel)
            Globals::wAudacityLabel->Close();
        AppWindowTest::TearDown();
    }

    // A basic session file with these segment lengths and frequencies 5, 6, 7, ...
    QString SessionFile(const char* name, const QList<double>& lengths)
    {
        QList<SegValues> segs;
        double total = 0;
        for (int i = 0; i < lengths.size(); ++i) {
            SegValues v;
            v.SegmentTime = lengths[i];
            v.Frequency = 5 + i;
            segs << v;
            total += lengths[i];
        }
        const QString path = dir.filePath(QString::fromLatin1(name));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(orl::Encode(segs, total));
        return path;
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

    // The Graph tab, then "Edit" on the chosen parameter (Frequency unless one is chosen).
    void EditOnTheGraph()
    {
        w->bvlGraph()->Push();
        ASSERT_TRUE(testsupport::waitUntil([&] { return w->tmrDUT()->Mode() == fw::Timer::ModeOff; }, 3000));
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

};

} // namespace

TEST_F(GraphEditSessions, DoneWritesBackOnlyTheNodesDraggedAndKeepsLengthsTypedMeanwhile)
{
    // Nodes at 0, 30, 60, 100 and 150 s.
    MenuOpen(SessionFile("five.orl", {0, 30, 30, 40, 50}));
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
    const QString other = SessionFile("other.orl", theirs);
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
        MenuOpen(SessionFile("mine.orl", mine));
        ASSERT_EQ(Lengths(), mine);
        EditOnTheGraph();
        ASSERT_NE(ShiftDrag(2, 40), 60);
        fw::DialogScript::ClearRecords();

        c.replace();

        // The edit ended on the old session, whose moved node the save question covered.
        EXPECT_FALSE(Editing());
        QStringList asked;
        for (const auto& r : fw::DialogScript::Records())
            if (r.kind == QLatin1String("MsgBox"))
                asked << r.text;
        EXPECT_EQ(asked, QStringList{QStringLiteral("Save Changes?")});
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
    MenuOpen(SessionFile("three.orl", {0, 100, 50}));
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
