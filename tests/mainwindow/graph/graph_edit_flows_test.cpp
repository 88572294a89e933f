// Graph edit mode on the real main window, against everything else the user may do while it
// is on: the saves, the close prompt, the exports, opening another file and New, a change of
// the segment list, a length typed beside a dragged node, and a drag above a value's limit.
// Node times dragged with Shift reach every file written and the session; Cancel changes
// nothing.
#include "shell/Preferences.h"
#include "codecs/JsonTexts.h"
#include "codecs/LabelText.h"
#include "codecs/MwsExport.h"
#include "codecs/OrlFormat.h"
#include "codecs/SegmentValues.h"
#include "controls/Figure.h"
#include "controls/Graph.h"
#include "controls/Trace.h"
#include "dialogs/AudacityLabel.h"
#include "dialogs/JSONExport.h"
#include "formats/SessionFiles.h"
#include "formats/SessionValues.h"
#include "globals/Globals.h"
#include "mainwindow/form/SessionWindow.h"
#include "mainwindow/lifecycle/MenuCommands.h"
#include "model/Session.h"
#include "framework_core/Dialogs.h"
#include "framework_core/System.h"
#include "framework_core/Timer.h"
#include "framework_base/Text.h"
#include "framework_ui/Listbox.h"
#include "framework_ui/Menu.h"
#include "framework_ui/TextControls.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

namespace {

using Lengths = QList<double>;

class GraphEditFlows : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        EasyPrefs::Reset();
        EasyPrefs::SetPrefFolder(QDir(dir.path()).filePath(QStringLiteral("config")));
        EasyPrefs::InitPrefFile();
        fw::DialogScript::Begin();
        fw::Keyboard::Reset();
        fw::MenuScript::Clear();
        Globals::Changed = false;
        Globals::lstParamsChkd.clear();
        lifecycle::SetMainWindowOpening(true);
        lifecycle::SetQuitOnMainWindowClose(false);
        OpenWindow();
    }
    void TearDown() override
    {
        fw::Keyboard::Reset();
        fw::MenuScript::Clear();
        CloseSideWindows();
        CloseWindow();
        lifecycle::SetMainWindowOpening(false);
        lifecycle::SetQuitOnMainWindowClose(true);
        fw::DialogScript::End();
        Globals::sess.reset();
        Globals::Changed = false;
        EasyPrefs::Reset();
        EasyPrefs::SetPrefFolder(QString());
    }

    void OpenWindow()
    {
        w = std::make_unique<SessionWindow>();
        QWidget* top = w.get();
        top->show();
        top->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(top));
    }
    void CloseWindow()
    {
        // A focused field's lost-focus handler must not run while the window is taken apart.
        if (QWidget* focused = QApplication::focusWidget())
            focused->clearFocus();
        w.reset();
    }
    static void CloseSideWindows()
    {
        if (Globals::wAudacityLabel)
            Globals::wAudacityLabel->Close();
        if (Globals::wJSONExport)
            Globals::wJSONExport->Close();
    }

    QString PathOf(const QString& name) const { return dir.filePath(name); }

    // A basic session file with these segment lengths and frequencies 5, 6, 7, ...
    QString SessionFile(const QString& name, const Lengths& lengths)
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
        const QString path = PathOf(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(orl::Encode(segs, total));
        return path;
    }
    // The segment lengths a basic session file holds.
    static Lengths FileLengths(const QString& path)
    {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        const orl::ReadResult r = orl::Decode(f.readAll());
        Lengths out;
        for (const SegValues& v : r.segs)
            out << v.SegmentTime;
        return out;
    }
    static Lengths ValuesLengths(const QList<SegValues>& values)
    {
        Lengths out;
        for (const SegValues& v : values)
            out << v.SegmentTime;
        return out;
    }
    static Lengths SessionLengths()
    {
        Lengths out;
        for (const SegmentPtr& s : Globals::sess->segs)
            out << s->SegmentTime();
        return out;
    }
    static QString FileText(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    // The navigation bar's Open icon, answering the chooser with path and the save question
    // (when it comes) with answer.
    void OpenByIcon(const QString& path, int answer)
    {
        // "Save Changes?" first, then where the save goes, then the chooser.
        if (Globals::Changed)
            fw::DialogScript::PushMsgBoxResult(answer);
        if (Globals::Changed && answer == fw::MR_Yes)
            fw::DialogScript::PushPath(PathOf(QStringLiteral("mine.orl")));
        if (!Globals::Changed || answer != fw::MR_Cancel)
            fw::DialogScript::PushPath(path);
        Click(w->cnvOpen1());
    }
    static void Click(fw::Control* c)
    {
        ASSERT_NE(c, nullptr);
        QTest::mouseClick(c->Widget(), Qt::LeftButton, Qt::NoModifier, c->Widget()->rect().center());
    }

    bool Editing() const { return w->bvlEditGraph()->Caption() == QStringLiteral("Done"); }
    Graph& G() { return *w->mGraph; }
    QWidget* Chart() { return w->DUT()->Widget(); }
    TracePtr EditTrace() { return G().TraceCount() > 0 ? G().Trace(0) : TracePtr(); }

    // The Graph tab, then "Edit" on the parameter chosen in the edit chooser.
    void EditOnTheGraph(int popupRow = 0)
    {
        Click(w->bvlGraph());
        ASSERT_TRUE(testsupport::waitUntil([&] { return w->tmrDUT()->Mode() == fw::Timer::ModeOff; }, 3000));
        w->PopupMenu1()->SetListIndex(popupRow);
        Click(w->bvlEditGraph());
        ASSERT_TRUE(Editing());
        Layout();
    }
    void Layout()
    {
        Chart()->grab();   // lays the chart out
        ASSERT_GT(G().Width(), 0);
    }
    QPoint NodeAt(int i)
    {
        const TracePtr t = EditTrace();
        return {G().Value2PixelX(t->x[i]), G().Value2PixelY(t->y[i])};
    }
    QPoint At(double x, double y) { return {G().Value2PixelX(x), G().Value2PixelY(y)}; }
    // A Shift drag of node i of the edit trace towards the time x; the node's time after it.
    double ShiftDrag(int i, double x)
    {
        const QPoint from = NodeAt(i);
        const QPoint to(G().Value2PixelX(x), from.y());
        fw::Keyboard::SetShiftKey(true);
        QTest::mousePress(Chart(), Qt::LeftButton, Qt::NoModifier, from);
        QTest::mouseMove(Chart(), to);
        QTest::mouseRelease(Chart(), Qt::LeftButton, Qt::NoModifier, to);
        fw::Keyboard::SetShiftKey(false);
        return EditTrace()->x[i];
    }
    // A plain drag of node i to the value y; the button stays down until Release.
    QPoint ValueDrag(int i, double y, bool release = true)
    {
        const QPoint from = NodeAt(i);
        const QPoint to(from.x(), G().Value2PixelY(y));
        QTest::mousePress(Chart(), Qt::LeftButton, Qt::NoModifier, from);
        QTest::mouseMove(Chart(), to);
        if (release)
            Release(to);
        return to;
    }
    void Release(const QPoint& at) { QTest::mouseRelease(Chart(), Qt::LeftButton, Qt::NoModifier, at); }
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
    QStringList LengthGroup() const
    {
        return {w->txtSegTime(0)->Text(), w->txtSegTime(1)->Text(), w->txtSegTime(2)->Text()};
    }
    // The length group's texts for a length, as the slider's change handler writes them.
    static QStringList GroupOf(double t)
    {
        const int s = int(t);
        auto pad = [](int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
        return {pad((s / 60) % 60), pad(s % 60), QString::number(int((t - std::floor(t)) * 10))};
    }
    static double Hundredths(double v) { return std::round(v * 100) / 100; }

    QTemporaryDir dir;
    std::unique_ptr<SessionWindow> w;
};

} // namespace

// The scenario: a session opened, graph edit mode entered, a node dragged with Shift, and then
// each way of saving, quitting, exporting or opening another file. Every file written and the
// session hold the dragged times; after Cancel nothing has changed and the edit goes on.
TEST_F(GraphEditFlows, EveryCommandAfterADragHoldsTheDraggedTimesOrChangesNothingOnCancel)
{
    const Lengths mine{0, 30, 30, 40, 50};   // nodes at 0, 30, 60, 100 and 150 s
    const Lengths theirs{0, 12, 24, 36};
    const QString other = SessionFile(QStringLiteral("other.orl"), theirs);

    enum class Then { Applied, Cancelled, Replaced };
    struct Case {
        const char* how;
        std::function<void()> run;
        Then then;
        QString written;                         // the file that must hold the dragged times
        std::function<Lengths()> exported = {};  // what an export wrote, as lengths
    };
    const QString mws = PathOf(QStringLiteral("export.mws"));
    const QString orn = PathOf(QStringLiteral("internal.orn"));
    const QString saveAs = PathOf(QStringLiteral("as.orl"));
    const QString minePath = PathOf(QStringLiteral("mine.orl"));
    const Case cases[] = {
        // A session opened from a basic file asks where it goes on its first save.
        {"File > Save", [&] {
             fw::DialogScript::PushPath(minePath);
             EXPECT_TRUE(w->HandleMenuItem(QStringLiteral("SaveORL")));
         }, Then::Applied, minePath},
        {"the navigation bar's save icon", [&] {
             fw::DialogScript::PushPath(minePath);
             Click(w->cnvSave());
         }, Then::Applied, minePath},
        {"File > Save As", [&] {
             fw::DialogScript::PushPath(saveAs);
             EXPECT_TRUE(w->HandleMenuItem(QStringLiteral("SaveASORL")));
         }, Then::Applied, saveAs},
        {"File > Save ORN", [&] {
             fw::DialogScript::PushPath(orn);
             EXPECT_TRUE(w->HandleMenuItem(QStringLiteral("mnuSaveORN")));
         }, Then::Applied, QString(), [&] {
             std::vector<SegmentPtr> read;
             EXPECT_TRUE(sessionfiles::ReadSessionFile(FileText(orn), {}, read, nullptr));
             Lengths out;
             for (const SegmentPtr& s : read)
                 out << s->SegmentTime();
             return out;
         }},
        {"closing the window, Yes", [&] {
             fw::DialogScript::PushMsgBoxResult(fw::MR_Yes);
             fw::DialogScript::PushPath(minePath);
             EXPECT_TRUE(w->Close());
             CloseWindow();
         }, Then::Applied, minePath},
        {"closing the window, Cancel", [&] {
             fw::DialogScript::PushMsgBoxResult(fw::MR_Cancel);
             EXPECT_FALSE(w->Close());
         }, Then::Cancelled, QString()},
        {"File > Export to Mind Workstation", [&] {
             fw::DialogScript::PushPath(mws);
             EXPECT_TRUE(w->HandleMenuItem(QStringLiteral("ExportExporttoMindWorkstation")));
         }, Then::Applied, QString(), [&] {
             // The file is the export of the session as it now is (checked to hold the drag).
             EXPECT_EQ(FileText(mws), mws::Build(sessionfiles::ValuesOf(*Globals::sess), Globals::sess->TotalTime()));
             return SessionLengths();
         }},
        {"File > Export Audacity Labels", [&] {
             EXPECT_TRUE(w->HandleMenuItem(QStringLiteral("ExportAudacityLabel")));
         }, Then::Applied, QString(), [&] {
             Lengths out;
             AudacityLabel* win = Globals::wAudacityLabel;
             EXPECT_NE(win, nullptr);
             if (!win)
                 return out;
             // Column 4 holds each label's segment length.
             for (int r = 0; r < win->lstAudacityLabels()->ListCount(); ++r)
                 out << fw::Val(win->lstAudacityLabels()->Cell(r, 4));
             return out;
         }},
        {"File > Export JSON", [&] {
             EXPECT_TRUE(w->HandleMenuItem(QStringLiteral("mnuExportJSONForGraph")));
         }, Then::Applied, QString(), [&] {
             EXPECT_NE(Globals::wJSONExport, nullptr);
             if (!Globals::wJSONExport)
                 return Lengths{};
             QList<SegValues> want;
             for (double t : Lengths{0, 30, 20, 50, 50}) {
                 SegValues v;
                 v.SegmentTime = t;
                 want << v;
             }
             EXPECT_EQ(Globals::wJSONExport->txtJTimeVals()->Text(), jsonexport::RunningTimes(want));
             return SessionLengths();
         }},
        {"the Open icon, Yes", [&] {
             OpenByIcon(other, fw::MR_Yes);   // the chooser first, then where the save goes
         }, Then::Replaced, minePath},
        {"the Open icon, No", [&] { OpenByIcon(other, fw::MR_No); }, Then::Replaced, QString()},
        {"the Open icon, Cancel", [&] { OpenByIcon(other, fw::MR_Cancel); }, Then::Cancelled, QString()},
        {"the New icon, Cancel", [&] {
             fw::DialogScript::PushMsgBoxResult(fw::MR_Cancel);
             Click(w->cnvNew(0));
         }, Then::Cancelled, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        if (!w)
            OpenWindow();
        SessionFile(QStringLiteral("mine.orl"), mine);
        OpenByIcon(minePath, fw::MR_No);
        ASSERT_EQ(SessionLengths(), mine);
        ASSERT_FALSE(Globals::Changed);
        EditOnTheGraph();
        // Node 2 (60 s) dragged to 50 s: segments 2 and 3 become 20 and 50 s.
        ASSERT_EQ(ShiftDrag(2, 49.4), 50);
        const Lengths dragged{0, 30, 20, 50, 50};
        // The drag is a change of the session at once.
        EXPECT_TRUE(Globals::Changed);
        EXPECT_TRUE(w->Title().endsWith(QLatin1Char('*')));
        fw::DialogScript::ClearRecords();

        c.run();

        EXPECT_EQ(fw::DialogScript::PendingAnswers(), 0);
        if (!c.written.isEmpty()) {
            EXPECT_EQ(FileLengths(c.written), dragged);
        }
        if (c.written != minePath) {
            EXPECT_EQ(FileLengths(minePath), mine);   // no save of the edited file
        }
        if (c.exported) {
            EXPECT_EQ(c.exported(), dragged);
        }
        if (!w) {
            CloseSideWindows();
            continue;
        }
        switch (c.then) {
        case Then::Applied:
            // The session holds the times; the edit goes on, with nothing left to apply twice.
            EXPECT_EQ(SessionLengths(), dragged);
            EXPECT_TRUE(Editing());
            Click(w->bvlEditGraph());
            EXPECT_EQ(SessionLengths(), dragged);
            break;
        case Then::Cancelled:
            // Nothing changed: the lengths are as they were, the moved node still waits.
            EXPECT_EQ(SessionLengths(), mine);
            EXPECT_TRUE(Editing());
            ASSERT_TRUE(EditTrace());
            EXPECT_EQ(EditTrace()->x[2], 50);
            EXPECT_TRUE(Globals::Changed);
            Click(w->bvlEditGraph());
            EXPECT_EQ(SessionLengths(), dragged);
            break;
        case Then::Replaced:
            EXPECT_EQ(SessionLengths(), theirs);
            EXPECT_FALSE(Editing());
            break;
        }
        CloseSideWindows();
        // Back to a plain state for the next path.
        Globals::Changed = false;
        if (Editing())
            Click(w->bvlEditGraph());
        Globals::Changed = false;
    }
}

TEST_F(GraphEditFlows, AChangeOfTheSegmentListReplotsTheEditTrace)
{
    struct Case {
        const char* command;
        int segmentsAfter;
    };
    for (const Case c : {Case{"DuplicateSegment", 6}, Case{"DeleteSegment", 4}, Case{"AddSegment", 6}}) {
        SCOPED_TRACE(c.command);
        OpenByIcon(SessionFile(QStringLiteral("five.orl"), {0, 30, 30, 40, 50}), fw::MR_No);
        // Segment 4 current and its row alone selected: the command acts there.
        w->sldSeg()->SetValue(4);
        Globals::ListBoxSelectNone();
        w->lstParams()->SetSelected(3, true);
        EditOnTheGraph();
        // Node 1 dragged with Shift from 30 to 20 s before the list changes.
        ASSERT_EQ(ShiftDrag(1, 19.5), 20);
        const SegmentPtr first = Globals::sess->segs[1], second = Globals::sess->segs[2];
        // The press on node 1 made segment 2 current; segment 4 is made current again, so the
        // command acts away from the dragged segments.
        w->sldSeg()->SetValue(4);
        ASSERT_EQ(Globals::sess->curSegNum(), 4);

        fw::DialogScript::PushMsgBoxResult(fw::MR_Yes);   // Delete's question
        EXPECT_TRUE(w->HandleMenuItem(QString::fromLatin1(c.command)));
        ASSERT_EQ(Globals::sess->numSegs(), c.segmentsAfter);
        // The trace stands for the segments there are now, one node each, at their times. A
        // trace left as it was stops this case here: the drag below reads its last node.
        ASSERT_TRUE(Editing());
        ASSERT_TRUE(EditTrace());
        ASSERT_EQ(EditTrace()->x.size(), c.segmentsAfter);
        ASSERT_EQ(EditTrace()->y.size(), c.segmentsAfter);
        EXPECT_EQ(EditTrace()->x, Globals::CalcGraphTime(c.segmentsAfter - 1));
        // The node dragged before went into the two segments it was dragged for.
        EXPECT_EQ(first->SegmentTime(), 20);
        EXPECT_EQ(second->SegmentTime(), 40);

        // The trace's last node is the last segment's: a drag there changes that segment only.
        Layout();
        const QList<double> before = [] {
            QList<double> out;
            for (const SegmentPtr& s : Globals::sess->segs)
                out << s->Frequency();
            return out;
        }();
        const double to = std::round(G().MinY() + 1);
        ValueDrag(c.segmentsAfter - 1, to);
        QList<double> after;
        for (const SegmentPtr& s : Globals::sess->segs)
            after << s->Frequency();
        EXPECT_EQ(after.back(), to);
        EXPECT_NE(before.back(), to);
        after.back() = before.back();
        EXPECT_EQ(after, before);   // no other segment changed
        Click(w->bvlEditGraph());
        Globals::Changed = false;
    }
}

TEST_F(GraphEditFlows, DoneKeepsALengthTypedBesideADraggedNode)
{
    // Nodes at 0, 30, 60, 90 and 120 s.
    OpenByIcon(SessionFile(QStringLiteral("five.orl"), {0, 30, 30, 30, 30}), fw::MR_No);
    EditOnTheGraph();
    // Node 2 dragged 11 s on, from 60 to 71 s: segment 2 gains 11 s, segment 3 loses them.
    ASSERT_EQ(ShiftDrag(2, 70.2), 71);
    // Segment 3 (the one after the node) typed to 35 s in the length group meanwhile.
    w->sldSeg()->SetValue(4);
    TypeInto(w->txtSegTime(1), QStringLiteral("35"));
    ASSERT_EQ(SessionLengths(), (Lengths{0, 30, 30, 35, 30}));
    Click(w->bvlEditGraph());
    EXPECT_FALSE(Editing());
    EXPECT_EQ(SessionLengths(), (Lengths{0, 30, 41, 24, 30}));
}

TEST_F(GraphEditFlows, TheLengthGroupShowsTheCurrentSegmentAfterEveryWriteBack)
{
    struct Case {
        const char* how;
        std::function<void()> writeBack;
    };
    const Case cases[] = {
        {"Done", [&] { Click(w->bvlEditGraph()); }},
        {"a double click on the chart", [&] {
             // The chart takes a double click when its button comes up.
             const QPoint at = At(100, G().MinY() + 0.5);
             QTest::mouseDClick(Chart(), Qt::LeftButton, Qt::NoModifier, at);
             QTest::mouseRelease(Chart(), Qt::LeftButton, Qt::NoModifier, at);
         }},
        {"another parameter from the chart's menu", [&] {
             fw::MenuScript::PushChoice(QStringLiteral("Brightness"));
             QTest::mouseClick(Chart(), Qt::RightButton, Qt::NoModifier, At(100, G().MinY() + 0.5));
             EXPECT_EQ(fw::MenuScript::Pending(), 0);
         }},
        {"the Grid tab", [&] { Click(w->bvlGrid()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        OpenByIcon(SessionFile(QStringLiteral("five.orl"), {0, 30, 25, 30, 30}), fw::MR_No);
        w->sldSeg()->SetValue(3);   // segment 3, 25 s
        EditOnTheGraph();
        ASSERT_EQ(LengthGroup(), GroupOf(25));
        // Node 2 (55 s) dragged to 63 s: the current segment becomes 33 s.
        ASSERT_EQ(ShiftDrag(2, 62.5), 63);
        c.writeBack();
        ASSERT_EQ(Globals::sess->segs[2]->SegmentTime(), 33);
        EXPECT_EQ(LengthGroup(), GroupOf(33));
        // The next press on the seconds' up arrow starts from the length the segment has.
        QWidget* arrows = w->arrowSecs()->Widget();
        QTest::mouseClick(arrows, Qt::LeftButton, Qt::NoModifier, QPoint(arrows->width() / 2, arrows->height() / 4));
        EXPECT_GT(Globals::sess->segs[2]->SegmentTime(), 33);
        Globals::Changed = false;
        if (Editing())
            Click(w->bvlEditGraph());
        Globals::Changed = false;
    }
}

TEST_F(GraphEditFlows, ADragAboveAValuesLimitShowsTheValueTheSegmentHolds)
{
    OpenByIcon(SessionFile(QStringLiteral("five.orl"), {0, 30, 30, 30, 30}), fw::MR_No);
    EditOnTheGraph(0);   // Frequency, at most 65 Hz
    // The axis raised to 200 with Set.
    TypeInto(w->eMaxY(), QStringLiteral("200"));
    Click(w->bvlGridLines());
    ASSERT_EQ(G().MaxY(), 200);
    const QPoint high = ValueDrag(3, 100, false);
    EXPECT_EQ(Globals::sess->segs[3]->Frequency(), 65);
    EXPECT_EQ(w->sCoordinates()->Text(), QStringLiteral("Editing(4) 65.00"));
    EXPECT_EQ(EditTrace()->y[3], 65);
    Release(high);
    // Within the limit the node keeps the pointer's value and the label the stepped one.
    const QPoint low = ValueDrag(3, 40.3, false);
    const double pointer = G().Pixel2ValueY(low.y());
    EXPECT_EQ(Globals::sess->segs[3]->Frequency(), std::round(pointer));
    EXPECT_EQ(w->sCoordinates()->Text(), QStringLiteral("Editing(4) ") + fw::Format(std::round(pointer), QStringLiteral("0.00")));
    EXPECT_DOUBLE_EQ(EditTrace()->y[3], pointer);
    Release(low);
}
