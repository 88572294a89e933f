// The overlay's drawing interface: what reaches its bottom-left-origin context, the pen, text
// and measurements, the mouse events, and the image back end's flip.
#include "OverlayFixture.h"

#include "framework_base/Exceptions.h"

#include <QWidget>
#include <gtest/gtest.h>

using namespace overlaytest;
using helpwin::EasyOverlayWindow;

namespace {

// Gives each test an overlay 300 wide and 200 high whose context writes its calls to the log. The
// height is the key to the expected numbers: a point at y lands at 200 - y, and a box of height h
// has its lower edge at 200 - y - h.
class Overlay : public ::testing::Test {
protected:
    void SetUp() override
    {
        o = std::make_unique<EasyOverlayWindow>(Recording(log));
        o->Init(30, 40, 300, 200, nullptr);
        // Drops the calls made by Init, so a test sees only what its own drawing sends.
        log->clear();
    }
    QStringList Lines() const { return *log; }

    std::shared_ptr<QStringList> log = std::make_shared<QStringList>();
    std::unique_ptr<EasyOverlayWindow> o;
};

} // namespace

TEST(OverlaySetUp, InitErasesShowsAndSetsThePen)
{
    auto log = std::make_shared<QStringList>();
    EasyOverlayWindow o(Recording(log));
    o.Init(30, 40, 300, 200, nullptr);
    // Black goes out with the new object's alpha 0 first, then turns opaque.
    EXPECT_EQ(*log, (QStringList{"ClearRect 0 0 300 200",
                                 "SetRGBFillColor 0 0 0 0", "SetRGBStrokeColor 0 0 0 0",
                                 "SetRGBFillColor 0 0 0 1", "SetRGBStrokeColor 0 0 0 1",
                                 "SetLineWidth 1"}));
    EXPECT_EQ(o.ForeColor(), 0u);
    // 255 is fully opaque and goes out to the context as alpha 1.
    EXPECT_EQ(o.ForeColorTransparency(), 255);
    EXPECT_EQ(o.LineWidth(), 1);
    EXPECT_EQ(o.TextFont(), QStringLiteral("Helvetica"));
    EXPECT_EQ(o.TextSize(), 12);
    ASSERT_NE(o.Widget(), nullptr);
    EXPECT_TRUE(o.Widget()->isVisible());
    EXPECT_EQ(o.Widget()->geometry(), QRect(30, 40, 300, 200));
    EXPECT_TRUE(o.Widget()->testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_TRUE(o.Widget()->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(o.Widget()->windowFlags() & Qt::FramelessWindowHint);
    o.SetIgnoreClicks(true);
    EXPECT_TRUE(o.Widget()->windowFlags() & Qt::WindowTransparentForInput);
}

TEST(OverlaySetUp, BeforeInitOnlyMeasuringWorks)
{
    auto log = std::make_shared<QStringList>();
    // Counts the Paint calls, to show that Refresh doesn't ask for painting while there is nothing
    // to paint on.
    struct Painted : EasyOverlayWindow {
        using EasyOverlayWindow::EasyOverlayWindow;
        int paints = 0;
        void Paint(EasyOverlayWindow&) override { ++paints; }
    } o(Recording(log));
    o.Refresh();
    EXPECT_EQ(o.paints, 0);
    EXPECT_THROW(o.DrawLine(0, 0, 1, 1), fw::NilObjectException);
    EXPECT_THROW(o.SetForeColor(0xFF0000), fw::NilObjectException);
    EXPECT_EQ(o.ForeColor(), 0u);   // a refused setting is not kept
    // Measuring works without a window, and it leaves no entry in the log, which is still empty at
    // the end.
    EXPECT_EQ(o.StringWidth(QStringLiteral("ab c")), 10);
    EXPECT_EQ(o.Widget(), nullptr);
    EXPECT_TRUE(log->isEmpty());
}

TEST_F(Overlay, ShapesTurnIntoTheContextsUpwardCoordinates)
{
    o->DrawLine(0, 0, 10, 0);
    o->FillRect(10, 20, 30, 40);
    o->DrawRect(10, 20, 30, 40);
    o->SetLineWidth(2);
    o->DrawRect(10, 20, 30, 40);
    // The filled box keeps its size, with its lower edge at 200 - 20 - 40 = 140. The stroked box
    // loses the line width from both sides, 30 - 1 = 29 and then 30 - 2 = 28, while its corner
    // stands at 11, 141 for both pens.
    EXPECT_EQ(Lines(), (QStringList{"BeginPath", "MoveToPoint 0 200", "AddLineToPoint 10 200",
                                    "StrokePath", "FillRect 10 140 30 40", "StrokeRect 11 141 29 39",
                                    "SetLineWidth 2", "StrokeRect 11 141 28 38"}));
}

TEST_F(Overlay, RoundRectangleIsOneQuadraticCurvePerCorner)
{
    o->doDrawRoundRect(10, 20, 30, 40, 5, 6, false);
    // The path starts one corner width in from the left, 10 + 5 = 15, on the lower edge at 140.
    // Each curve uses the box's own corner as its control point: the first bends round 40, 140 and
    // ends one corner height up, at 140 + 6 = 146. The box is used as given, without an inset,
    // even though it is stroked.
    EXPECT_EQ(Lines(), (QStringList{"BeginPath", "MoveToPoint 15 140", "AddLineToPoint 35 140",
                                    "AddQuadCurveToPoint 40 140 40 146", "AddLineToPoint 40 174",
                                    "AddQuadCurveToPoint 40 180 35 180", "AddLineToPoint 15 180",
                                    "AddQuadCurveToPoint 10 180 10 174", "AddLineToPoint 10 146",
                                    "AddQuadCurveToPoint 10 140 15 140", "StrokePath"}));
    // The stroked form keeps its outline inside the box; the filled one fills the box.
    log->clear();
    o->SetLineWidth(2);
    o->DrawRoundRect(10, 20, 30, 40, 5, 6);
    EXPECT_EQ(From(Lines(), "MoveToPoint", 1), QStringList{"MoveToPoint 16 141"});
    log->clear();
    o->FillRoundRect(10, 20, 30, 40, 5, 6);
    EXPECT_EQ(From(Lines(), "MoveToPoint", 1), QStringList{"MoveToPoint 15 140"});
    // QStringList::last needs a list that isn't empty, so the test stops here instead of going on
    // to that call.
    ASSERT_FALSE(Lines().isEmpty());
    EXPECT_EQ(Lines().last(), QStringLiteral("FillPath"));
}

TEST_F(Overlay, TrianglesAndOvals)
{
    o->DrawTriangle(0, 0, 10, 0, 5, 8, true);
    // The outline is closed by a line back to its first point, not by ClosePath. The apex at y 8
    // lands at 200 - 8 = 192.
    EXPECT_EQ(Lines(), (QStringList{"BeginPath", "MoveToPoint 0 200", "AddLineToPoint 10 200",
                                    "AddLineToPoint 5 192", "AddLineToPoint 0 200", "FillPath"}));
    log->clear();
    o->SetLineWidth(3);
    o->DrawOval(10, 20, 30, 40);
    // mid(1) skips the SetLineWidth entry. The oval is a unit circle scaled by half the box, 15 by
    // 20, and its centre is one unit right of and below the box's centre at 25, 160. RestoreGState
    // has to come before StrokePath: stroking under the uneven scale would stretch the pen as well
    // as the circle.
    EXPECT_EQ(Lines().mid(1), (QStringList{"BeginPath", "SaveGState", "TranslateCTM 26 159",
                                           "ScaleCTM 15 20", "MoveToPoint 1 0",
                                           "AddArc 0 0 1 0 6.283185 0", "ClosePath",
                                           "RestoreGState", "StrokePath"}));
}

TEST_F(Overlay, ColourAndAlphaGoOutTogether)
{
    o->SetForeColor(0xAB'FF'80'00);   // the high byte is ignored
    o->SetForeColorTransparency(0);
    // Each setting sends all four components for both fill and stroke, so a change of colour
    // carries the current alpha and a change of alpha carries the current colour. The green byte
    // 0x80 goes out as 128 / 255 = 0.5019608.
    EXPECT_EQ(Lines(), (QStringList{"SetRGBFillColor 1 0.5019608 0 1",
                                    "SetRGBStrokeColor 1 0.5019608 0 1",
                                    "SetRGBFillColor 1 0.5019608 0 0",
                                    "SetRGBStrokeColor 1 0.5019608 0 0"}));
    EXPECT_EQ(o->ForeColor(), 0xFF8000u);
}

TEST_F(Overlay, TextLinesStandOneLineHeightApart)
{
    o->DrawString(QStringLiteral("ab\ncd"), 5, 10);
    // The y passed in is the top of the text, while the context wants the baseline: 200 - 10 - 12
    // = 178 at text size 12. The next line is 15 lower, at 163.
    EXPECT_EQ(Lines(), (QStringList{"SelectFont \"Helvetica\" 12 1",
                                    "ShowTextAtPoint \"ab\" 5 178", "ShowTextAtPoint \"cd\" 5 163"}));
    log->clear();
    o->DrawStringWithShadow(QStringLiteral("x"), 5, 10, 2, 100, 0x00FF00);
    // The shadow is shifted by 2 to the right and 2 down, from 5, 178 to 7, 176. It has to be
    // drawn first so that the text lies over it, and the caller's colour and alpha must be back
    // afterwards.
    EXPECT_EQ(From(Lines(), "ShowTextAtPoint", 1), QStringList{"ShowTextAtPoint \"x\" 7 176"});
    ASSERT_FALSE(Lines().isEmpty());
    EXPECT_EQ(Lines().last(), QStringLiteral("ShowTextAtPoint \"x\" 5 178"));
    EXPECT_EQ(o->ForeColor(), 0u);
    EXPECT_EQ(o->ForeColorTransparency(), 255);
}

TEST_F(Overlay, Measurements)
{
    EXPECT_EQ(o->TotalStringHeight(QStringLiteral("one")), 12);
    // Every line but the last counts a full line height of 15; the last counts only the text size
    // of 12. StringHeight, by contrast, gives 15 whatever the text holds, even for an empty one.
    EXPECT_EQ(o->TotalStringHeight(QStringLiteral("a\nb\nc")), 2 * 15 + 12);
    for (const char* t : {"", "a", "a\nb\nc"})
        EXPECT_EQ(o->StringHeight(QString::fromLatin1(t)), 15) << t;
    // Lines are measured one by one and the widest wins, so the result belongs to "abcd a".
    EXPECT_EQ(o->MaxStringWidth(QStringLiteral("ab\nabcd a")), 14);
    EXPECT_EQ(o->MaxStringWidth(QStringLiteral("\n")), 0);
}

TEST_F(Overlay, BevelFrameDrawsOneRingPerLineWidthUnit)
{
    o->SetLineWidth(0);
    log->clear();
    o->DrawBevelFrame(0, 0, 20, 10, 0xFFFFFF, 0x808080);
    EXPECT_EQ(Lines().filter(QStringLiteral("StrokePath")).size(), 0);

    // A colour used by neither edge of the frame, so the check below shows that the caller's own
    // colour is put back.
    o->SetForeColor(0x123456);
    o->SetLineWidth(3);
    log->clear();
    o->DrawBevelFrame(0, 0, 20, 10, 0xFFFFFF, 0x808080);
    // Three rings of four sides each. They are drawn with a pen of 1, which is why the log begins
    // with SetLineWidth 1 and ends by restoring 3.
    EXPECT_EQ(Lines().filter(QStringLiteral("StrokePath")).size(), 12);
    EXPECT_EQ(o->LineWidth(), 3);
    EXPECT_EQ(o->ForeColor(), 0x123456u);
    // The innermost ring's top edge in the first colour: (0, 3) to (17, 3).
    EXPECT_TRUE(Lines().contains(QStringLiteral("AddLineToPoint 17 197")));
    ASSERT_FALSE(Lines().isEmpty());
    EXPECT_EQ(Lines().first(), QStringLiteral("SetLineWidth 1"));
    EXPECT_EQ(Lines().last(), QStringLiteral("SetLineWidth 3"));
}

namespace {

// Notes each event with the coordinates its handler receives: points within the overlay for the
// mouse events, the new left and top for a window drag.
class MouseOverlay : public EasyOverlayWindow {
public:
    using EasyOverlayWindow::EasyOverlayWindow;
    // What MouseDown returns; it decides whether the drags and the up that follow reach the
    // subclass.
    bool answer = false;
    QStringList events;

protected:
    bool MouseDown(int x, int y, int, int, int) override
    {
        events << QStringLiteral("down %1 %2").arg(x).arg(y);
        return answer;
    }
    void MouseDrag(int x, int y, int, int) override { events << QStringLiteral("drag %1 %2").arg(x).arg(y); }
    void MouseUp(int x, int y, int, int, int) override { events << QStringLiteral("up %1 %2").arg(x).arg(y); }
    void MouseMove(int x, int y, int) override { events << QStringLiteral("move %1 %2").arg(x).arg(y); }
    void WindowDragAction(int l, int t) override { events << QStringLiteral("moved %1 %2").arg(l).arg(t); }
};

} // namespace

TEST(OverlayMouse, DownDecidesWhetherDragAndUpFollow)
{
    auto log = std::make_shared<QStringList>();
    MouseOverlay o(Recording(log));
    o.Init(100, 50, 300, 200, nullptr);
    o.Moveable = true;

    // Answered False: no drag or up, but the overlay still moves with the drag.
    EXPECT_TRUE(o.OverlayMouseDown(110.0, 60.0, 1, 0, 1));
    EXPECT_FALSE(o.OverlayMouseDragged(115.0, 63.0, 1, 5.0, 3.0, 0));
    o.OverlayMouseUp(115.0, 63.0, 1, 0, 1);
    // The overlay stands at 100, 50, so 110, 60 on the screen is 10, 10 inside it; the drag by 5,
    // 3 then takes it to 105, 53.
    EXPECT_EQ(o.events, (QStringList{"down 10 10", "moved 105 53"}));
    EXPECT_EQ(o.Widget()->pos(), QPoint(105, 53));

    // Answered True: drag and up arrive in coordinates of the moved overlay; a drag that moves
    // nothing raises no move but still the drag.
    o.events.clear();
    o.answer = true;
    o.OverlayMouseDown(120.0, 70.0, 1, 0, 1);
    o.OverlayMouseDragged(120.0, 70.0, 1, 0.0, 0.0, 0);
    o.OverlayMouseDragged(130.0, 72.0, 1, 10.0, 2.0, 0);
    o.OverlayMouseUp(130.0, 72.0, 1, 0, 1);
    o.OverlayMouseMoved(131.0, 73.0, 0, 0, 0);
    // The overlay moves before the drag is reported, so the point is taken from its new corner:
    // 130 - 115 = 15 and 72 - 55 = 17, the same spot under the pointer as at the down.
    EXPECT_EQ(o.events, (QStringList{"down 15 17", "drag 15 17", "moved 115 55", "drag 15 17",
                                     "up 15 17", "move 16 18"}));

    // Not moveable: the drag reaches the subclass and nothing moves.
    o.events.clear();
    o.Moveable = false;
    // The return value isn't the subclass's answer, which is still true here: the call gives false
    // with Moveable off, and gave true above with Moveable on and the answer false.
    EXPECT_FALSE(o.OverlayMouseDown(120.0, 60.0, 1, 0, 1));
    o.OverlayMouseDragged(125.0, 60.0, 1, 5.0, 0.0, 0);
    EXPECT_EQ(o.events, (QStringList{"down 5 5", "drag 10 5"}));
    EXPECT_EQ(o.Left(), 115);
}

TEST(OverlayImage, PaintsUprightWithTheOriginAtTheTopLeft)
{
    EasyOverlayWindow o(helpwin::ScreenBackEnd());
    o.Init(0, 0, 100, 60, nullptr);
    o.FillRect(0, 0, 10, 10);
    o.SetTextSize(20);
    o.DrawString(QStringLiteral("H"), 40, 10);   // baseline 20 below y: at 30
    o.DrawWindow();
    const QImage img = o.Context()->Image();
    EXPECT_EQ(qAlpha(img.pixel(5, 5)), 255);
    // The square would appear here, near the bottom edge, if the image were upside down.
    EXPECT_EQ(qAlpha(img.pixel(5, 55)), 0);
    int inkAbove = 0, inkBelow = 0;
    // Starting at x = 35 keeps the square, which ends at x = 9, out of the count. Rows up to the
    // baseline at 30 count as above it.
    for (int y = 0; y < img.height(); ++y)
        for (int x = 35; x < 80; ++x)
            if (qAlpha(img.pixel(x, y)) > 0)
                (y <= 30 ? inkAbove : inkBelow) += 1;
    // An upright capital stands on its baseline; a flipped one would hang below it.
    EXPECT_GT(inkAbove, 20);
    // A few faintly touched pixels, such as a smoothed edge, may fall below the baseline without
    // failing the test.
    EXPECT_LE(inkBelow, 4);
}
