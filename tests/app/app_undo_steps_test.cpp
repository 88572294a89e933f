// Undo steps as a user makes them on the real main window, with the undo kit started as the
// program starts it: a visit of the Graph page and its edit mode leaves the steps before it
// where they were, a drag on the chart is one step, a grid cell typed and a menu command are
// one step each, and the keys do in a grid cell what the Edit menu does. The undo kit's check,
// which its timer runs every second, is run between the user's actions.
#include "controls/Figure.h"
#include "controls/Graph.h"
#include "controls/Trace.h"
#include "framework_core/Timer.h"
#include "framework_ui/ValueControls.h"
#include "UndoFixture.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <cmath>

namespace {

class UndoSteps : public UndoEdits {
protected:
    // The kit's periodic check, as its timer runs it meanwhile.
    static void Tick()
    {
        fw::TheBigUndo::CheckNow();
        fw::TheBigUndo::CheckNow();
    }
    bool Editing() const { return w->bvlEditGraph()->Caption() == QStringLiteral("Done"); }
    // The Graph tab, clicked, with its chart drawn and laid out.
    void GraphPage()
    {
        Click(w->bvlGraph());
        ASSERT_TRUE(testsupport::waitUntil([&] { return w->tmrDUT()->Mode() == fw::Timer::ModeOff; }, 30000));
        w->DUT()->Widget()->grab();
        ASSERT_GT(w->mGraph->Width(), 0);
        Tick();
    }
    // A row of a pop-up menu chosen as a user does: the menu opened with a click, the arrow
    // keys to the row, Return.
    void ChooseRow(fw::PopupMenu* menu, int row)
    {
        QComboBox* combo = menu->Combo();
        ASSERT_TRUE(combo);
        QTest::mouseClick(combo, Qt::LeftButton, Qt::NoModifier, combo->rect().center());
        QAbstractItemView* list = combo->view();
        ASSERT_TRUE(testsupport::waitUntil([&] { return list->isVisible(); }));
        for (int guard = 0; list->currentIndex().row() != row && guard < 40; ++guard)
            QTest::keyClick(list, list->currentIndex().row() < row ? Qt::Key_Down : Qt::Key_Up);
        ASSERT_EQ(list->currentIndex().row(), row);
        QTest::keyClick(list, Qt::Key_Return);
        ASSERT_TRUE(testsupport::waitUntil([&] { return !list->isVisible(); }));
        // The window system gives the window back its activation when the menu closes.
        ASSERT_TRUE(userinput::Activate(w.get()));
        QApplication::processEvents();
        ASSERT_EQ(menu->ListIndex(), row);
        Tick();
    }
    // Frequency chosen in the pop-up, then "Edit".
    void EditFrequency()
    {
        ChooseRow(w->PopupMenu1(), 0);
        Click(w->bvlEditGraph());
        ASSERT_TRUE(Editing());
        Tick();
    }
    void Done()
    {
        Click(w->bvlEditGraph());
        ASSERT_FALSE(Editing());
        Tick();
    }
    QWidget* Chart() const { return w->DUT()->Widget(); }
    // Where node i of the edit trace stands on the chart.
    QPoint Node(int i) const
    {
        Graph& g = *w->mGraph;
        const TracePtr t = g.Trace(0);
        return {g.Value2PixelX(t->x[i]), g.Value2PixelY(t->y[i])};
    }
    // Node i pressed, moved up to near the top of the value axis (Shift: along the time axis
    // to the time x) and released: a real drag.
    void DragValueUp(int i)
    {
        Graph& g = *w->mGraph;
        const QPoint from = Node(i);
        const QPoint to(from.x(), g.Value2PixelY(g.MaxY() - (g.MaxY() - g.MinY()) / 10));
        QTest::mousePress(Chart(), Qt::LeftButton, Qt::NoModifier, from);
        QTest::mouseMove(Chart(), (from + to) / 2);
        QTest::mouseMove(Chart(), to);
        QTest::mouseRelease(Chart(), Qt::LeftButton, Qt::NoModifier, to);
        QApplication::processEvents();
        Tick();
    }
    void DragTime(int i, double x)
    {
        const QPoint from = Node(i);
        const QPoint to(w->mGraph->Value2PixelX(x), from.y());
        fw::Keyboard::SetShiftKey(true);
        QTest::mousePress(Chart(), Qt::LeftButton, Qt::NoModifier, from);
        QTest::mouseMove(Chart(), (from + to) / 2);
        QTest::mouseMove(Chart(), to);
        QTest::mouseRelease(Chart(), Qt::LeftButton, Qt::NoModifier, to);
        fw::Keyboard::SetShiftKey(false);
        QApplication::processEvents();
        Tick();
    }
    // The values of the named parameter's trace on the Graph page, outside edit mode.
    QList<double> Plotted(const QString& name) const
    {
        for (int i = 0; i < w->mGraph->TraceCount(); ++i)
            if (const TracePtr t = w->mGraph->Trace(i); t && t->Visible && t->DisplayName == name)
                return t->y;
        return {};
    }
    static QList<double> Lengths()
    {
        QList<double> out;
        for (const SegmentPtr& s : Globals::sess->segs)
            out << s->SegmentTime();
        return out;
    }
    static QList<double> Freqs()
    {
        QList<double> out;
        for (const SegmentPtr& s : Globals::sess->segs)
            out << s->Frequency();
        return out;
    }
    // Segment 4's frequency typed 16 -> 20 on the Editor page, and Tab.
    void TypeTwentyIntoSegmentFour()
    {
        Open(SessionFile("four.orl", {10, 12, 14, 16}));
        for (int i = 0; i < 3; ++i)
            Key(Qt::Key_Right, Qt::ControlModifier);
        ASSERT_EQ(w->sldSeg()->Value(), 4);
        Type(w->txtORL(1), {Qt::Key_2, Qt::Key_0});
        Key(Qt::Key_Tab);
        ASSERT_EQ(Freq(4), 20);
        Tick();
    }
    // Grid page, Edit Cells on, and the cell of segment row (0-based) and column clicked.
    void OpenCell(int row, int column)
    {
        if (w->TabPanel1()->Value() != 3)
            Click(w->bvlGrid());
        if (!w->chkEdit()->Value())
            Click(w->cnvChkEdit());
        ASSERT_TRUE(w->chkEdit()->Value());
        fw::Listbox& grid = *w->lstParams();
        QTest::mouseClick(grid.Widget(), Qt::LeftButton, Qt::NoModifier, grid.CellRect(row, column).center());
        QApplication::processEvents();
        ASSERT_NE(grid.ActiveCell(), nullptr);
        ASSERT_TRUE(grid.ActiveCell()->Edit()->hasFocus());
    }
    // Types text over the whole of the open cell, key by key.
    void TypeIntoCell(const QString& text)
    {
        fw::ListboxCellEditor* cell = w->lstParams()->ActiveCell();
        ASSERT_NE(cell, nullptr);
        cell->Edit()->selectAll();
        for (QChar c : text)
            Key(Qt::Key(c.toLatin1()));
    }
};

} // namespace

// Whatever the user does on the Graph page without changing a value, the next Ctrl+Z undoes
// the last value typed before it, and there is nothing before that.
TEST_F(UndoSteps, AGraphPageVisitKeepsTheStepsBeforeIt)
{
    struct Visit {
        const char* how;
        std::function<void()> run;
    };
    const Visit visits[] = {
        {"every page's tab", [&] {
             for (fw::Control* tab : std::initializer_list<fw::Control*>{
                      w->bvlHome(), w->bvlAudio(), w->bvlGrid(), w->bvlWizard(), w->bvlEditor()}) {
                 Click(tab);
                 Tick();
             }
             GraphPage();
         }},
        {"a parameter's button, twice", [&] {
             GraphPage();
             Click(w->bvlGraphSel(1));
             Tick();
             Click(w->bvlGraphSel(1));
             Tick();
         }},
        {"a row of the pop-up", [&] { GraphPage(); ChooseRow(w->PopupMenu1(), 2); }},
        {"Edit and Done", [&] { GraphPage(); EditFrequency(); Done(); }},
        {"Edit, the Editor tab, the Graph tab and Done", [&] {
             GraphPage();
             EditFrequency();
             Click(w->bvlEditor());
             Tick();
             GraphPage();
             Done();
         }},
        {"Undo in edit mode", [&] { GraphPage(); EditFrequency(); }},
    };
    for (const Visit& v : visits) {
        SCOPED_TRACE(v.how);
        TypeTwentyIntoSegmentFour();
        v.run();
        if (HasFatalFailure())
            return;
        EXPECT_EQ(Freqs(), (QList<double>{10, 12, 14, 20}));
        Undo();
        EXPECT_EQ(Freqs(), (QList<double>{10, 12, 14, 16}));
        EXPECT_EQ(Lengths(), (QList<double>{0, 30, 30, 30}));
        if (Editing()) {
            // The trace shows the value put back.
            EXPECT_EQ(w->mGraph->Trace(0)->y.value(3), 16);
        }
        EXPECT_FALSE(MenuEnabled(QStringLiteral("Undo")));
        Redo();
        EXPECT_EQ(Freqs(), (QList<double>{10, 12, 14, 20}));
        if (Editing()) {
            EXPECT_EQ(w->mGraph->Trace(0)->y.value(3), 20);
            Done();
        }
        Click(w->bvlEditor());
    }
}

// Ctrl+Z and Ctrl+Shift+Z in a grid cell being edited do what Edit > Undo and Redo do there.
TEST_F(UndoSteps, TheUndoKeysInAGridCellAreTheEditMenus)
{
    struct Way {
        const char* how;
        std::function<void()> undo, redo;
    };
    const Way ways[] = {
        {"Edit > Undo and Redo", [&] { ASSERT_TRUE(Choose({"Edit", "Undo"})); },
         [&] { ASSERT_TRUE(Choose({"Edit", "Redo"})); }},
        {"Ctrl+Z and Ctrl+Shift+Z", [&] { Undo(); }, [&] { Redo(); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.how);
        Open(SessionFile("four.orl", {10, 12, 14, 16}));
        // A value typed into a cell and entered, then the key in the next cell opened.
        OpenCell(1, 3);
        TypeIntoCell(QStringLiteral("33"));
        Key(Qt::Key_Return);
        ASSERT_EQ(Freqs(), (QList<double>{10, 33, 14, 16}));
        Tick();
        OpenCell(2, 3);
        way.undo();
        EXPECT_EQ(Freqs(), (QList<double>{10, 12, 14, 16}));
        EXPECT_EQ(GridFrequency(2), 12);
        way.redo();
        EXPECT_EQ(Freqs(), (QList<double>{10, 33, 14, 16}));
        EXPECT_EQ(GridFrequency(2), 33);
        if (w->lstParams()->ActiveCell())
            Key(Qt::Key_Escape);
        Click(w->cnvChkEdit());
        Click(w->bvlEditor());
    }
}

// A cell typed and entered is one step: Undo and Redo put back its value in the segment, the
// grid and the Editor's field.
TEST_F(UndoSteps, AGridCellTypedIsOneStep)
{
    Open(SessionFile("four.orl", {10, 12, 14, 16}));
    Key(Qt::Key_Right, Qt::ControlModifier);
    ASSERT_EQ(w->sldSeg()->Value(), 2);
    OpenCell(1, 3);
    TypeIntoCell(QStringLiteral("45"));
    Tick();   // the check comes between the keys
    Key(Qt::Key_Return);
    ASSERT_EQ(Freqs(), (QList<double>{10, 45, 14, 16}));
    Tick();
    // Below the cell's step lies the Edit Cells box's.
    struct After { const char* how; double freq; bool undoLeft, redoLeft; };
    const After steps[] = {
        {"undo", 12, true, true}, {"redo", 45, true, false},
        {"undo", 12, true, true}, {"redo", 45, true, false},
    };
    for (const After& a : steps) {
        SCOPED_TRACE(a.how);
        if (qstrcmp(a.how, "undo") == 0)
            Undo();
        else
            Redo();
        EXPECT_EQ(Freqs(), (QList<double>{10, a.freq, 14, 16}));
        EXPECT_EQ(GridFrequency(2), a.freq);
        EXPECT_EQ(MenuEnabled(QStringLiteral("Undo")), a.undoLeft);
        EXPECT_EQ(MenuEnabled(QStringLiteral("Redo")), a.redoLeft);
    }
    // The Editor shows it, and Undo there puts 12 back.
    Click(w->bvlEditor());
    EXPECT_EQ(w->txtORL(1)->Text(), QStringLiteral("45.00"));
    Undo();
    EXPECT_EQ(w->txtORL(1)->Text(), QStringLiteral("12.00"));
    EXPECT_EQ(Freq(2), 12);
    Redo();
    EXPECT_EQ(w->txtORL(1)->Text(), QStringLiteral("45.00"));
}

// A command of the Segment Tools menu that asks nothing is one step: one Undo puts every
// segment back, one Redo does it again.
TEST_F(UndoSteps, AMenuCommandWithoutADialogIsOneStep)
{
    struct Command {
        const char* item;
        bool asks;   // "Are you sure ...?", answered Yes
        std::function<double(const Segment&)> read;
        QList<double> before, after;
    };
    const Command commands[] = {
        {"Copy Current Values to All", true, &Segment::Frequency, {10, 12, 14, 16}, {12, 12, 12, 12}},
        {"Set All Audio to Binaural", false, &Segment::PitchRight, {180, 180, 180, 180}, {190, 192, 194, 196}},
        {"Set All Volume to Zero", false, &Segment::Volume, {100, 100, 100, 100}, {0, 0, 0, 0}},
    };
    for (const Command& c : commands) {
        SCOPED_TRACE(c.item);
        Open(SessionFile("four.orl", {10, 12, 14, 16}));
        Key(Qt::Key_Right, Qt::ControlModifier);   // segment 2 current
        auto all = [&] {
            QList<double> out;
            for (const SegmentPtr& s : Globals::sess->segs)
                out << c.read(*s);
            return out;
        };
        const QList<double> before = c.before;
        ASSERT_EQ(all(), before);
        if (c.asks)
            fw::DialogScript::PushMsgBoxResult(fw::MR_Yes);
        ASSERT_TRUE(Choose({"Segment Tools", c.item}));
        ASSERT_EQ(fw::DialogScript::PendingAnswers(), 0);
        ASSERT_EQ(all(), c.after);
        Tick();
        Undo();
        EXPECT_EQ(all(), before);
        EXPECT_FALSE(MenuEnabled(QStringLiteral("Undo")));
        Redo();
        EXPECT_EQ(all(), c.after);
        EXPECT_FALSE(MenuEnabled(QStringLiteral("Redo")));
        Undo();
        EXPECT_EQ(all(), before);
    }
}

// A drag of a node on the chart in edit mode, a real press, move and release, is one step,
// undone and redone whole after Done, and in edit mode itself before Done.
TEST_F(UndoSteps, AGraphDragIsOneStep)
{
    struct Drag {
        const char* how;
        bool time;    // a Shift drag along the time axis, else up the value axis
        bool done;    // Done before Undo
    };
    const Drag drags[] = {
        {"a value drag, Done", false, true},
        {"a value drag, in edit mode", false, false},
        {"a time drag, Done", true, true},
        {"a time drag, in edit mode", true, false},
    };
    for (const Drag& d : drags) {
        SCOPED_TRACE(d.how);
        Open(SessionFile("four.orl", {10, 12, 14, 16}));   // nodes at 0, 30, 60 and 90 s
        GraphPage();
        EditFrequency();
        if (d.time)
            DragTime(1, 45);
        else
            DragValueUp(1);
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(Editing());
        if (d.done)
            Done();
        // In edit mode the node's time waits in the trace until something needs it.
        const double moved = w->mGraph->Trace(0)->x.value(1);
        const QList<double> lengths = d.time ? QList<double>{0, std::round(moved * 100) / 100,
                                                             std::round((60 - moved) * 100) / 100, 30}
                                             : QList<double>{0, 30, 30, 30};
        const QList<double> freqs = Freqs();
        if (d.time) {
            ASSERT_GT(moved, 30);
            ASSERT_LT(moved, 60);
            if (d.done)
                ASSERT_EQ(Lengths(), lengths);
            ASSERT_EQ(freqs, (QList<double>{10, 12, 14, 16}));
        } else {
            ASSERT_GT(freqs.value(1), 12);
            ASSERT_EQ(Lengths(), lengths);
        }
        for (int i = 0; i < 2; ++i) {
            Undo();
            EXPECT_EQ(Lengths(), (QList<double>{0, 30, 30, 30}));
            EXPECT_EQ(Freqs(), (QList<double>{10, 12, 14, 16}));
            EXPECT_FALSE(MenuEnabled(QStringLiteral("Undo")));
            // The trace stands where the segments put it (after Done, the Frequency trace).
            if (Editing())
                EXPECT_EQ(w->mGraph->Trace(0)->x, (QList<double>{0, 30, 60, 90}));
            EXPECT_EQ(Editing() ? w->mGraph->Trace(0)->y : Plotted(QStringLiteral("Frequency")),
                      (QList<double>{10, 12, 14, 16}));
            Redo();
            EXPECT_EQ(Lengths(), lengths);
            EXPECT_EQ(Freqs(), freqs);
            EXPECT_FALSE(MenuEnabled(QStringLiteral("Redo")));
            if (Editing())
                EXPECT_EQ(w->mGraph->Trace(0)->y, freqs);
            else
                EXPECT_EQ(Plotted(QStringLiteral("Frequency")), freqs);
        }
        if (Editing())
            Done();
        EXPECT_EQ(Lengths(), lengths);
        EXPECT_EQ(Freqs(), freqs);
        Click(w->bvlEditor());
    }
}

// In edit mode the trace shows what the segments hold after a value typed on the Editor page,
// and after Undo and Redo of it.
TEST_F(UndoSteps, TheEditedTraceFollowsAValueFieldAndItsUndo)
{
    Open(SessionFile("four.orl", {10, 12, 14, 16}));
    GraphPage();
    EditFrequency();
    ASSERT_EQ(w->mGraph->Trace(0)->y, (QList<double>{10, 12, 14, 16}));
    Click(w->bvlEditor());
    ASSERT_TRUE(Editing());
    Key(Qt::Key_Right, Qt::ControlModifier);
    Type(w->txtORL(1), {Qt::Key_3, Qt::Key_3});
    Key(Qt::Key_Tab);
    ASSERT_EQ(Freq(2), 33);
    Tick();
    EXPECT_EQ(w->mGraph->Trace(0)->y, (QList<double>{10, 33, 14, 16}));
    GraphPage();
    ASSERT_TRUE(Editing());
    Undo();
    EXPECT_EQ(Freq(2), 12);
    EXPECT_EQ(w->mGraph->Trace(0)->y, (QList<double>{10, 12, 14, 16}));
    Redo();
    EXPECT_EQ(Freq(2), 33);
    EXPECT_EQ(w->mGraph->Trace(0)->y, (QList<double>{10, 33, 14, 16}));
    // A drag after it still edits the trace shown.
    DragValueUp(2);
    EXPECT_GT(Freq(3), 14);
    EXPECT_NEAR(w->mGraph->Trace(0)->y.value(2), Freq(3), 1);   // the node where it was dropped
    Done();
}

// A change of the current segment's length is one step of that segment, like a value typed:
// by the seconds arrow, by the keys typed into a length field (left with Tab, or ended with
// Return) and by a time preset. Ctrl+Z takes the length back before the frequency typed before
// it, and Redo gives both again; the saved file holds what the window shows.
TEST_F(UndoSteps, ALengthChangeIsOneStepOfItsSegment)
{
    struct Route {
        const char* how;
        double length;
        std::function<void()> change;
    };
    const Route routes[] = {
        {"the seconds arrow", 21, [&] {
             QWidget* arrows = w->arrowSecs()->Widget();
             QTest::mouseClick(arrows, Qt::LeftButton, Qt::NoModifier, QPoint(arrows->width() / 2, arrows->height() / 4));
             QApplication::processEvents();
         }},
        {"25 typed and Tab", 25, [&] {
             Type(w->txtSegTime(1), {Qt::Key_2, Qt::Key_5});
             Key(Qt::Key_Tab);
         }},
        {"25 typed and Return", 25, [&] {
             Type(w->txtSegTime(1), {Qt::Key_2, Qt::Key_5});
             Key(Qt::Key_Return);
         }},
        {"the preset 30 seconds", 30, [&] {
             fw::MenuScript::Clear();
             fw::MenuScript::PushChoice(QStringLiteral("30 seconds"));
             Click(w->bvlTimePreset());
             ASSERT_EQ(fw::MenuScript::Pending(), 0);
         }},
    };
    for (const Route& r : routes) {
        SCOPED_TRACE(r.how);
        QList<SegValues> segs(3);
        for (int i = 0; i < 3; ++i) {
            segs[i].SegmentTime = i == 0 ? 0 : 20;
            segs[i].Frequency = 11;
        }
        Open(WriteSessionFile("lengths.orl", segs));
        Key(Qt::Key_Right, Qt::ControlModifier);
        ASSERT_EQ(w->sldSeg()->Value(), 2);
        Type(w->txtORL(1), {Qt::Key_1, Qt::Key_6, Qt::Key_Period, Qt::Key_5});
        Key(Qt::Key_Tab);
        ASSERT_EQ(Freq(2), 16.5);
        Tick();
        r.change();
        Tick();
        ASSERT_EQ(Lengths(), QList<double>({0, r.length, 20}));
        EXPECT_EQ(fw::TheBigUndo::UndoCount(), 2);

        Undo();
        EXPECT_EQ(Lengths(), QList<double>({0, 20, 20}));
        EXPECT_EQ(w->txtSegTime(1)->Text(), QStringLiteral("20"));
        EXPECT_EQ(Freq(2), 16.5);
        Undo();
        EXPECT_EQ(Freq(2), 11);
        EXPECT_EQ(Lengths(), QList<double>({0, 20, 20}));
        EXPECT_FALSE(MenuEnabled(QStringLiteral("Undo")));
        Redo();
        Redo();
        EXPECT_EQ(Freq(2), 16.5);
        EXPECT_EQ(Lengths(), QList<double>({0, r.length, 20}));
        const orl::ReadResult saved = Save("lengths-saved.orl");
        EXPECT_EQ(saved.segs.value(1).SegmentTime, r.length);
        EXPECT_EQ(saved.segs.value(1).Frequency, 16.5);
        Globals::Changed = false;
        fw::TheBigUndo::DeleteUndos();
    }
}
