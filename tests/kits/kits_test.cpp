// The kits: window scaling from the design rectangles, the gradient panel, the kit slider
// and the progress ring, and the automatic undo of control values.
#include "framework_core/Background.h"
#include "framework_core/ProgramChange.h"
#include "framework_core/Timer.h"
#include "framework_ui/GraphicsRecording.h"
#include "framework_ui/Menu.h"
#include "framework_ui/TextControls.h"
#include "kits/ElasticWindow.h"
#include "kits/Graffiti.h"
#include "kits/TheBigUndo.h"

#include "support/TestSupport.h"
#include "support/PropertyRecords.h"

#include <QTest>
#include <gtest/gtest.h>

using namespace fw;

namespace {
QRect rectOf(const Control* c) { return QRect(c->Left(), c->Top(), c->Width(), c->Height()); }
}

TEST(KitsElasticWindow, ScalesFromTheDesignAfterTheWindowsOwnOpen)
{
    struct Case { int mode; QSize to; QRect a; QRect b; };
    // a: locked left and top; b: locked right and bottom. Design 200 x 100.
    const std::vector<Case> cases = {
        {0, {400, 200}, {20, 10, 80, 40}, {200, 100, 160, 80}},
        {0, {100, 50}, {5, 3, 20, 10}, {50, 25, 40, 20}},
        {1, {300, 150}, {10, 5, 40, 20}, {200, 100, 80, 40}},
    };
    for (const auto& c : cases) {
        ElasticWindow w;
        w.SetSize(200, 100);
        auto* a = w.Add<Canvas>(rec({{"Name", "a"}, {"Left", 10}, {"Top", 5}, {"Width", 40},
                                     {"Height", 20}, {"LockLeft", true}, {"LockTop", true}}));
        auto* b = w.Add<Canvas>(rec({{"Name", "b"}, {"Left", 100}, {"Top", 50}, {"Width", 80},
                                     {"Height", 40}, {"LockRight", true}, {"LockBottom", true}}));
        auto* skip = w.Add<Canvas>(rec({{"Name", "skip"}, {"Left", 1}, {"Top", 1}, {"Width", 7},
                                        {"Height", 7}}));
        QStringList order;
        w.SetResizeMode(c.mode);
        w.Ignore("SKIP");
        // The window's own Open sees the design and may resize the window; scaling follows.
        w.OnOpen = [&] {
            order << QStringLiteral("open %1").arg(rectOf(a).width());
            w.SetSize(c.to.width(), c.to.height());
        };
        w.OnResized = [&] { order << "resized"; };
        w.Show();
        EXPECT_EQ(order.value(0), "open 40");
        EXPECT_EQ(rectOf(a), c.a) << "mode " << c.mode;
        EXPECT_EQ(rectOf(b), c.b) << "mode " << c.mode;
        EXPECT_EQ(rectOf(skip), QRect(1, 1, 7, 7));
        // Back to the design size: exactly the design again, no drift.
        w.SetSize(200, 100);
        EXPECT_EQ(rectOf(a), QRect(10, 5, 40, 20));
        EXPECT_EQ(rectOf(b), QRect(100, 50, 80, 40));
        EXPECT_TRUE(order.contains("resized"));
        w.Close();
    }
}

TEST(KitsElasticCanvas, PaintTakesTheGraphics)
{
    Window w;
    auto* c = w.Add<ElasticCanvas>(rec({{"Name", "cnvOpen1"}, {"Width", 36}, {"Height", 37}}));
    c->OnElasticPaint = [](Graphics& g) {
        g.FillRect(0, 0, g.Width(), 1);
        return false;
    };
    RecordingGraphics g(36, 37);
    c->PaintInto(g);
    EXPECT_EQ(g.Lines(), QStringList({"FillRect 0 0 36 1 color=#000000"}));
}

TEST(KitsFadePanel, GradientRunsAlongTheRotation)
{
    struct Case { double rotation; QPoint firstAt; QPoint lastAt; };
    const std::vector<Case> cases = {
        {0, {50, 0}, {50, 19}},
        {90, {0, 10}, {99, 10}},
        {180, {50, 19}, {50, 0}},
    };
    const QColor first(224, 236, 244), last(158, 192, 214);
    for (const auto& c : cases) {
        GraffitiFadePanel p;
        p.AddColor(first);
        p.AddColor(last);
        p.Rotation = c.rotation;
        const QImage img = p.GradientImage(100, 20);
        auto near = [](QColor a, QColor b) {
            return std::abs(a.red() - b.red()) <= 4 && std::abs(a.green() - b.green()) <= 4
                   && std::abs(a.blue() - b.blue()) <= 4;
        };
        EXPECT_TRUE(near(img.pixelColor(c.firstAt), first)) << c.rotation;
        EXPECT_TRUE(near(img.pixelColor(c.lastAt), last)) << c.rotation;
    }
    GraffitiFadePanel none;
    RecordingGraphics g(10, 10);
    none.PaintInto(g);
    EXPECT_TRUE(g.Lines().isEmpty());   // no colours: nothing but the Paint event
}

TEST(KitsSlider, ValuesClampRaiseValueChangedAndFollowTheThumb)
{
    Window w;
    auto* s = w.Add<GraffitiSlider>(rec({{"Name", "GraffitiSlider1"}, {"Width", 141},
                                         {"Height", 15}, {"Minimum", 0}, {"Maximum", 100}}));
    QStringList got;
    s->OnValueChanged = [&] { got << QStringLiteral("value %1").arg(s->Value()); };
    s->OnThumbDragged = [&] { got << QStringLiteral("drag %1").arg(s->Value()); };
    s->OnThumbReleased = [&] { got << "release"; };
    s->SetValue(150);
    s->SetValue(100);     // unchanged after clamping: no event
    s->SetValue(-5);
    EXPECT_EQ(got, QStringList({"value 100", "value 0"}));
    s->SetMaximum(40);
    s->SetValue(30);
    got.clear();
    w.Show();
    QWidget* wid = s->Widget();
    QTest::mousePress(wid, Qt::LeftButton, {}, QPoint(s->ThumbCentre(30), 7));
    const QPoint to(s->XOfValue(20), 7);
    QMouseEvent move(QEvent::MouseMove, QPointF(to), wid->mapToGlobal(QPointF(to)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(wid, &move);
    QTest::mouseRelease(wid, Qt::LeftButton, {}, to);
    EXPECT_EQ(got, QStringList({"value 20", "drag 20", "release"}));
    EXPECT_EQ(s->ValueAtX(-50), 0);
    EXPECT_EQ(s->ValueAtX(1000), 40);
    // Two thumbs: the low one never passes the high one.
    s->SetType(1);
    s->SetValueHigh(25);
    s->SetValueLow(30);
    EXPECT_EQ(s->ValueLow(), 25);
    EXPECT_EQ(s->Property("Value").toInt(), 20);
    w.Close();
}

TEST(KitsRadialProgress, FractionTextAndDrawing)
{
    struct Case { int min, max, value; bool percent; QString text; };
    const std::vector<Case> cases = {
        {0, 100, 42, true, "42%"},
        {0, 200, 50, true, "25%"},
        {0, 100, 150, true, "100%"},     // clamped
        {0, 0, 0, true, "0%"},           // empty range: no division by zero
        {10, 20, 15, false, "15"},
    };
    for (const auto& c : cases) {
        GraffitiRadialProgress r;
        r.SetMinimum(c.min);
        r.SetMaximum(c.max);
        r.SetValue(c.value);
        r.TextAsPercentage = c.percent;
        EXPECT_EQ(r.DisplayText(), c.text);
    }
    GraffitiRadialProgress r;
    r.SetBounds(0, 0, 163, 163);
    r.SetValue(0);
    RecordingGraphics g(163, 163);
    r.PaintInto(g);
    EXPECT_TRUE(g.LinesOf("FillPolygon").isEmpty());   // nothing filled at 0
    EXPECT_EQ(g.LinesOf("DrawString").size(), 1);
    ASSERT_FALSE(g.LinesOf("DrawString").isEmpty());
    EXPECT_TRUE(g.LinesOf("DrawString").first().startsWith("DrawString \"0%\""));
    r.SetValue(50);
    g.Clear();
    r.PaintInto(g);
    EXPECT_EQ(g.LinesOf("FillPolygon").size(), 1);
    const QImage img = r.Render();
    EXPECT_NE(img.pixel(81 + 70, 81), img.pixel(81 - 70, 81));   // right half filled, left not
}

TEST(KitsUndo, ChangesBecomeStepsThatUndoAndRedo)
{
    Window w;
    auto* a = w.Add<TextField>(rec({{"Name", "a"}}));
    auto* b = w.Add<TextField>(rec({{"Name", "b"}}));
    auto* manual = w.Add<TextField>(rec({{"Name", "m"}}));
    auto* slider = w.Add<GraffitiSlider>(rec({{"Name", "s"}}));
    TheBigUndo::SetUndosAreManual(manual, true);
    w.Show();
    MenuItem bar;
    MenuItem* edit = bar.Append("EditMenu", "&Edit");
    edit->Append("EditUndo", "Undo");
    edit->Append("EditCut", "Cut", "Ctrl+X");
    TheBigUndo::MaximumUndos = 16;
    TheBigUndo::Init(1000, &bar);
    TheBigUndo::DeleteUndos();
    EXPECT_EQ(TheBigUndo::Period(), 1000);
    ASSERT_EQ(edit->Count(), 3);
    EXPECT_EQ(edit->Item(0)->Text, "Undo");
    EXPECT_EQ(edit->Item(0)->Shortcut, "Ctrl+Z");
    EXPECT_EQ(edit->Item(1)->Text, "Redo");
    EXPECT_EQ(edit->Item(1)->Shortcut, "Ctrl+Shift+Z");
    EXPECT_EQ(edit->Item(2)->Name, "EditCut");
    EXPECT_FALSE(TheBigUndo::UndoItem()->AutoEnable);

    a->SetText("1");
    b->SetText("x");
    manual->SetText("ignored");
    TheBigUndo::CheckNow();            // one step with both changes
    a->SetText("12");
    slider->SetValue(30);
    TheBigUndo::CheckNow();
    TheBigUndo::CheckNow();            // nothing new
    EXPECT_EQ(TheBigUndo::UndoCount(), 2);
    EXPECT_TRUE(TheBigUndo::UndoItem()->AutoEnable);
    TheBigUndo::Undo();
    EXPECT_EQ(a->Text(), "1");
    EXPECT_EQ(slider->Value(), 0);
    TheBigUndo::Undo();
    EXPECT_EQ(a->Text(), "");
    EXPECT_EQ(b->Text(), "");
    EXPECT_EQ(manual->Text(), "ignored");
    EXPECT_FALSE(TheBigUndo::CanUndo());
    EXPECT_FALSE(TheBigUndo::UndoItem()->AutoEnable);
    TheBigUndo::CheckNow();            // the restored values are not a new step
    EXPECT_EQ(TheBigUndo::UndoCount(), 0);
    TheBigUndo::Redo();
    EXPECT_EQ(a->Text(), "1");
    EXPECT_EQ(b->Text(), "x");
    EXPECT_TRUE(TheBigUndo::CanRedo());
    // A new change ends the redo list.
    b->SetText("y");
    TheBigUndo::CheckNow();
    EXPECT_FALSE(TheBigUndo::CanRedo());

    // Paused: a change is not a step, and is the starting point after resuming.
    TheBigUndo::PauseUndoChecking();
    a->SetText("paused");
    TheBigUndo::CheckNow();
    TheBigUndo::ResumeUndoChecking();
    TheBigUndo::CheckNow();
    EXPECT_EQ(TheBigUndo::UndoCount(), 2);

    // At most MaximumUndos steps, the oldest dropped.
    TheBigUndo::MaximumUndos = 3;
    for (int i = 0; i < 5; ++i) {
        a->SetText(QString::number(i));
        TheBigUndo::CheckNow();
    }
    EXPECT_EQ(TheBigUndo::UndoCount(), 3);
    for (int i = 0; i < 3; ++i)
        TheBigUndo::Undo();
    EXPECT_EQ(a->Text(), "1");
    TheBigUndo::DeleteUndos();
    EXPECT_FALSE(TheBigUndo::CanUndo());
    EXPECT_FALSE(TheBigUndo::CanRedo());
    TheBigUndo::MaximumUndos = 16;
    TheBigUndo::ForgetMenu();
    TheBigUndo::Stop();
    w.Close();
}

namespace {
// A text field that counts the reads of its text through its properties, the way the undo
// check reads it: once a check.
class CountedField : public TextField {
public:
    mutable int reads = 0;

protected:
    bool GetClassProperty(const QString& name, QVariant& out) const override
    {
        if (name.compare(QLatin1String("Text"), Qt::CaseInsensitive) == 0)
            ++reads;
        return TextField::GetClassProperty(name, out);
    }
};
} // namespace

TEST(KitsUndo, TheTimerChecksOnTheEventLoop)
{
    Window w;
    auto* a = w.Add<CountedField>(rec({{"Name", "a"}}));
    w.Show();
    TheBigUndo::Init(20);
    TheBigUndo::DeleteUndos();
    a->SetText("typed");
    // The check comes from the timer alone; a loaded machine may take a while to run it.
    EXPECT_TRUE(testsupport::waitUntil([] { return TheBigUndo::UndoCount() == 1; }, 3000));
    // Later checks (three more reads of the field prove them) add nothing.
    const int reads = a->reads;
    EXPECT_TRUE(testsupport::waitUntil([&] { return a->reads >= reads + 3; }));
    EXPECT_EQ(TheBigUndo::UndoCount(), 1);
    TheBigUndo::Stop();
    TheBigUndo::DeleteUndos();
    w.Close();
}

TEST(KitsUndo, ARecordedStepWaitsOnlyWhileWhatItLeftIsThere)
{
    TheBigUndo::Stop();
    TheBigUndo::DeleteUndos();
    int x = 0, y = 0;
    // The owner changes v, then records the change.
    auto change = [](int& v, int from, int to, const QString& key = QString()) {
        v = to;
        TheBigUndo::ManualChange c;
        c.key = key;
        c.undo = [&v, from] { v = from; };
        c.redo = [&v, to] { v = to; };
        c.undoes = [&v, to] { return v == to; };
        c.redoes = [&v, from] { return v == from; };
        TheBigUndo::Record(std::move(c));
    };
    change(x, 0, 1);
    change(y, 0, 5);
    change(x, 1, 2);   // a later step on x follows the first one, it does not overwrite it
    EXPECT_EQ(TheBigUndo::UndoCount(), 3);

    // A change nobody recorded: the steps it contradicts end as they come to the top, the
    // others are undone and redone as before, and nothing is written over the 7.
    x = 7;
    EXPECT_EQ(TheBigUndo::UndoCount(), 2);
    TheBigUndo::Undo();
    EXPECT_EQ(y, 0);
    EXPECT_EQ(x, 7);
    EXPECT_FALSE(TheBigUndo::CanUndo());
    y = 3;             // the redo of y ends once the 0 it took away is gone
    EXPECT_FALSE(TheBigUndo::CanRedo());

    // Changes joined by their key keep the first one's value before and take the last one's
    // after, in both directions.
    TheBigUndo::DeleteUndos();
    change(x, 7, 8, QStringLiteral("k"));
    change(x, 8, 9, QStringLiteral("k"));
    EXPECT_EQ(TheBigUndo::UndoCount(), 1);
    TheBigUndo::Undo();
    EXPECT_EQ(x, 7);
    ASSERT_TRUE(TheBigUndo::CanRedo());
    TheBigUndo::Redo();
    EXPECT_EQ(x, 9);
    TheBigUndo::DeleteUndos();
}

// What a timer's action or a scope of the program's own puts into a control is no step: the
// user's change before it is a step of its own, and a step the program has overwritten since
// is dropped, so Undo never puts a value back over the program's.
TEST(KitsUndo, WhatTheProgramPutsIntoAControlIsNoStep)
{
    Window w;
    auto* a = w.Add<TextField>(rec({{"Name", "a"}}));
    auto* clock = w.Add<TextField>(rec({{"Name", "clock"}}));
    w.Show();
    TheBigUndo::Init(60000);
    TheBigUndo::DeleteUndos();
    a->SetText("typed");
    Timer tick;
    int ticks = 0;
    tick.Action = [&] { clock->SetText(QString::number(++ticks)); };
    tick.SetPeriod(0);
    tick.SetMode(Timer::ModeMultiple);
    ASSERT_TRUE(testsupport::waitUntil([&] { return ticks >= 3; }));
    tick.SetMode(Timer::ModeOff);
    TheBigUndo::CheckNow();
    EXPECT_EQ(TheBigUndo::UndoCount(), 1);   // "typed" only
    // A load overwrites what a step would put back: the step goes.
    {
        ProgramChange load;
        a->SetText("loaded");
    }
    TheBigUndo::CheckNow();
    EXPECT_EQ(TheBigUndo::UndoCount(), 0);
    TheBigUndo::Undo();
    EXPECT_EQ(a->Text(), QStringLiteral("loaded"));
    EXPECT_EQ(clock->Text(), QString::number(ticks));
    // What a piece of work done in the background finds is put in by the program too.
    a->SetText("typed again");
    QObject context;
    bool applied = false;
    InBackground<QString>(&context, [] { return QStringLiteral("found"); }, [&](QString found) {
        clock->SetText(found);
        applied = true;
    });
    ASSERT_TRUE(testsupport::waitUntil([&] { return applied; }));
    TheBigUndo::CheckNow();
    EXPECT_EQ(TheBigUndo::UndoCount(), 1);   // "typed again" only
    TheBigUndo::Undo();
    EXPECT_EQ(a->Text(), QStringLiteral("loaded"));
    EXPECT_EQ(clock->Text(), QStringLiteral("found"));
    TheBigUndo::Stop();
    TheBigUndo::DeleteUndos();
    w.Close();
}
