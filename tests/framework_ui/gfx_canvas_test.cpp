// Canvas: the Paint event with a Graphics, the backdrop under it, the press/drag/up chain,
// DrawInto of a holder canvas with the controls inside it, and errors in Paint.
#include "framework_core/EventGuard.h"
#include "framework_ui/Canvas.h"
#include "framework_ui/Graphics.h"
#include "framework_ui/GraphicsRecording.h"
#include "framework_ui/Picture.h"
#include "framework_ui/Window.h"
#include "support/PropertyRecords.h"

#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace fw;

// Paints canvases and checks the result as pixels, through Render() and DrawInto(), or as a list
// of drawing calls, by handing PaintInto() or DrawInto() a RecordingGraphics. The backdrop is
// drawn first and OnPaint goes over it, unless PaintCoversBackdrop reports that the paint hides
// it. Further tests send mouse events to follow a press through drag and release, and throw from
// OnPaint to see the error reach the installed hook.
TEST(GfxCanvas, PaintGetsAGraphicsOfTheControlOverTheBackdrop)
{
    Window w;
    auto* c = w.Add<Canvas>(rec({{"Name", "cnv"}, {"Left", 10}, {"Top", 10}, {"Width", 40},
                                 {"Height", 30}, {"DoubleBuffer", true},
                                 {"EraseBackground", false}}));
    EXPECT_TRUE(c->DoubleBuffer);
    EXPECT_FALSE(c->EraseBackground);
    auto backdrop = std::make_shared<Picture>(40, 30, 32);
    backdrop->Graphics().ForeColor = QColor(0, 0, 255);
    backdrop->Graphics().FillRect(0, 0, 40, 30);
    c->SetBackdrop(backdrop);
    int gw = 0, gh = 0;
    // Runs for Render() and again for PaintInto(), so both outputs come from the same drawing
    // code.
    c->OnPaint = [&](Graphics& g, const QList<QRect>& areas) {
        gw = g.Width();
        gh = g.Height();
        EXPECT_FALSE(areas.isEmpty());
        g.ForeColor = QColor(255, 0, 0);
        g.FillRect(0, 0, 10, 10);
    };
    const QImage img = c->Render();
    EXPECT_EQ(gw, 40);
    EXPECT_EQ(gh, 30);
    EXPECT_EQ(img.pixel(5, 5), 0xFFFF0000u);     // painted
    EXPECT_EQ(img.pixel(20, 20), 0xFF0000FFu);   // the backdrop shows elsewhere

    // The same drawing, recorded.
    RecordingGraphics rg(40, 30);
    c->PaintInto(rg);
    // The order matters: the picture drawn second would hide the red square.
    EXPECT_EQ(rg.Lines(), QStringList({"DrawPicture 40x30 0 0", "FillRect 0 0 10 10 color=#ff0000"}));
}

TEST(GfxCanvas, ABackdropThatThePaintCoversIsNeitherDrawnNorRead)
{
    QTemporaryDir dir;
    QImage blue(40, 30, QImage::Format_RGB32);
    blue.fill(QColor(0, 0, 255));
    const QString path = dir.filePath("backdrop.png");
    ASSERT_TRUE(blue.save(path));
    Window w;
    auto* c = w.Add<Canvas>(rec({{"Name", "cnv"}, {"Width", 40}, {"Height", 30}}));
    // Opening succeeds without decoding the image; Decoded() tells when its pixels were really
    // read.
    const auto backdrop = Picture::OpenWhenDrawn(path);
    ASSERT_TRUE(backdrop);
    c->SetBackdrop(backdrop);
    // Both lambdas capture this by reference, so changing it later switches the canvas from
    // covered to uncovered without new handlers.
    bool covers = true;
    c->PaintCoversBackdrop = [&] { return covers; };
    c->OnPaint = [&](Graphics& g, const QList<QRect>&) {
        if (!covers)
            return;
        g.ForeColor = QColor(255, 0, 0);
        g.FillRect(0, 0, 40, 30);
    };
    RecordingGraphics covered(40, 30);
    c->PaintInto(covered);
    EXPECT_EQ(covered.Lines(), QStringList({"FillRect 0 0 40 30 color=#ff0000"}));
    EXPECT_EQ(c->Render().pixel(20, 20), 0xFFFF0000u);
    // Checked after both ways of painting and before the second half, where drawing the backdrop
    // decodes it.
    EXPECT_FALSE(backdrop->Decoded());

    // When the paint no longer covers it, the backdrop shows again.
    covers = false;
    RecordingGraphics open(40, 30);
    c->PaintInto(open);
    EXPECT_EQ(open.Lines(), QStringList({"DrawPicture 40x30 0 0"}));
    EXPECT_EQ(c->Render().pixel(20, 20), 0xFF0000FFu);
    EXPECT_TRUE(backdrop->Decoded());
}

TEST(GfxCanvas, DragAndUpFollowOnlyATakenPress)
{
    struct Case { bool take; QStringList expected; };
    const std::vector<Case> cases = {
        {true, {"down 5,6", "drag 15,16", "up 15,16"}},
        {false, {"down 5,6"}},
    };
    for (const auto& k : cases) {
        Window w;
        auto* c = w.Add<Canvas>(rec({{"Name", "cnv"}, {"Width", 50}, {"Height", 50}}));
        QStringList got;
        // The return value decides the rest: true takes the press, and false means neither drag
        // nor up is reported.
        c->OnMouseDown = [&](int x, int y) { got << QStringLiteral("down %1,%2").arg(x).arg(y); return k.take; };
        c->OnMouseDrag = [&](int x, int y) { got << QStringLiteral("drag %1,%2").arg(x).arg(y); };
        c->OnMouseUp = [&](int x, int y) { got << QStringLiteral("up %1,%2").arg(x).arg(y); };
        w.Show();
        QWidget* wid = c->Widget();
        QTest::mousePress(wid, Qt::LeftButton, {}, QPoint(5, 6));
        // Built by hand to state that the left button is held during the move while no button has
        // just changed, as in a real drag.
        QMouseEvent move(QEvent::MouseMove, QPointF(15, 16), wid->mapToGlobal(QPointF(15, 16)),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(wid, &move);
        // Sent in both cases; after a refused press it must go unheard.
        QTest::mouseRelease(wid, Qt::LeftButton, {}, QPoint(15, 16));
        EXPECT_EQ(got, k.expected) << "take=" << k.take;
        w.Close();
    }
}

TEST(GfxCanvas, DrawIntoIncludesTheControlsInsideAHolder)
{
    Window w;
    auto* holder = w.Add<Canvas>(rec({{"Name", "holder"}, {"Left", 500}, {"Top", 500},
                                      {"Width", 40}, {"Height", 20}}));
    // Given in window coordinates, so its offset inside the holder is 510 - 500 = 10 across and
    // 505 - 500 = 5 down.
    auto* inner = w.Add<Canvas>(rec({{"Name", "inner"}, {"Left", 510}, {"Top", 505},
                                     {"Width", 10}, {"Height", 10}, {"InitialParent", "holder"}}));
    ASSERT_EQ(inner->Parent(), holder);
    holder->OnPaint = [](Graphics& g, const QList<QRect>&) {
        g.ForeColor = QColor(0, 255, 0);
        g.FillRect(0, 0, g.Width(), g.Height());
    };
    inner->OnPaint = [](Graphics& g, const QList<QRect>&) {
        g.ForeColor = QColor(255, 0, 0);
        g.FillRect(0, 0, g.Width(), g.Height());
    };
    Picture target(60, 40, 32);
    // The holder's own place at (500, 500) plays no part: its top left corner goes to (2, 2) in
    // the target.
    holder->DrawInto(target.Graphics(), 2, 2);
    const QImage& img = target.Image();
    EXPECT_EQ(img.pixel(3, 3), 0xFF00FF00u);          // holder at (2, 2)
    // The inner control starts at (12, 7), so (13, 8) is one pixel inside it.
    EXPECT_EQ(img.pixel(2 + 10 + 1, 2 + 5 + 1), 0xFFFF0000u);   // inner at its offset
    // The holder ends at column 41 and row 21, so this point keeps the white of a new picture.
    EXPECT_EQ(img.pixel(50, 30), 0xFFFFFFFFu);        // nothing outside

    // Recorded, the holder and then the inner control are drawn as images.
    RecordingGraphics rg(100, 100);
    holder->DrawInto(rg, 0, 0);
    EXPECT_EQ(rg.Lines(), QStringList({"DrawImage 40x20 0 0", "DrawImage 10x10 10 5"}));
}

TEST(GfxCanvas, AnExceptionInPaintReachesTheReportingHook)
{
    QStringList reported;
    // The hook captures the local list by reference, so it has to be removed before the test
    // returns.
    SetUnhandledExceptionHook([&](const QString& type, const QString& msg, const QString&) {
        reported << type + ": " + msg;
    });
    Window w;
    auto* c = w.Add<Canvas>(rec({{"Name", "cnv"}, {"Width", 20}, {"Height", 20}}));
    c->OnPaint = [](Graphics&, const QList<QRect>&) {
        throw OutOfBoundsException(QStringLiteral("bad index"));
    };
    // The exception must not leave this call; if it did, the hook would stay installed and the
    // test would fail.
    c->Render();
    SetUnhandledExceptionHook({});
    EXPECT_EQ(reported, QStringList({"OutOfBoundsException: bad index"}));
}
