// The drawing layer: the pen model on real pixels, the recording back end's lines and metrics,
// and pictures (masks, transparency, stretched drawing, loading).
#include "framework_base/Exceptions.h"
#include "framework_ui/Graphics.h"
#include "framework_ui/GraphicsQPainter.h"
#include "framework_ui/GraphicsRecording.h"
#include "framework_ui/Picture.h"

#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

using namespace fw;

namespace {

// A file named like a picture that holds none; its path.
QString BrokenPicture(const QTemporaryDir& dir)
{
    // The QFile closes as the function returns, so the bytes are on disk before a caller opens the
    // path. The path is good only while the caller's temporary folder exists. If the file could
    // not be opened for writing, the path is still returned and simply names no file.
    QFile broken(dir.filePath("broken.png"));
    if (broken.open(QIODevice::WriteOnly))
        broken.write("not a picture");
    return broken.fileName();
}

// The set pixels of a picture as a compact set of "x,y" texts, for shape checks.
QSet<QString> inked(const Picture& pic, QRgb background = 0xFFFFFFFF)
{
    // Counts a pixel as soon as it differs from the background, whatever its colour, so a blended
    // edge pixel counts too. The default suits pictures made with depth 32, which start opaque
    // white; one made without a depth starts at 0, and all of it would count.
    QSet<QString> out;
    const QImage& img = pic.Image();
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixel(x, y) != background)
                out.insert(QStringLiteral("%1,%2").arg(x).arg(y));
    return out;
}

// Builds the same "x,y" texts as inked, so the two sets compare directly and both a missing and a
// surplus pixel make them unequal. rectPixels(2, 3, 4, 5) gives x 2..5 and y 3..7, 20 texts; a
// zero or negative side gives the empty set.
QSet<QString> rectPixels(int x, int y, int w, int h)
{
    QSet<QString> out;
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i)
            out.insert(QStringLiteral("%1,%2").arg(i).arg(j));
    return out;
}

// One drawing and the exact pixels it must leave. The expected set is a function so that a case
// can build it in steps, such as a box less its inside.
struct PenCase {
    const char* name;
    std::function<void(Graphics&)> draw;
    std::function<QSet<QString>()> expected;
};

} // namespace

TEST(GfxPenModel, ShapesCoverExactlyTheFrameworkPixels)
{
    // The pen is a PenWidth by PenHeight rectangle whose top-left corner runs along the line: a
    // 3x2 pen from x 1 to x 5 reaches two pixels further right and one lower, giving x 1..7 and y
    // 1..2. Outlines of boxes grow inward instead.
    const std::vector<PenCase> cases = {
        {"FillRect covers x..x+w-1",
         [](Graphics& g) { g.FillRect(2, 3, 4, 5); },
         [] { return rectPixels(2, 3, 4, 5); }},
        {"DrawRect 1px outline stays inside the box",
         [](Graphics& g) { g.DrawRect(1, 1, 5, 4); },
         [] {
             auto s = rectPixels(1, 1, 5, 4);
             // The box covers x 1..5 and y 1..4, 20 pixels; taking out the inside, x 2..4 and y
             // 2..3, leaves an outline of 14.
             s.subtract(rectPixels(2, 2, 3, 2));
             return s;
         }},
        {"DrawRect with a 2x1 pen grows inward",
         [](Graphics& g) { g.PenWidth = 2; g.DrawRect(0, 0, 8, 5); },
         [] {
             auto s = rectPixels(0, 0, 8, 5);
             // The side edges are as thick as PenWidth, 2, and the top and bottom as thick as the
             // untouched PenHeight, 1. The hole therefore starts at 2,1 and measures 8-4 by 5-2.
             s.subtract(rectPixels(2, 1, 4, 3));
             return s;
         }},
        {"DrawRect thicker than half the box fills it",
         [](Graphics& g) { g.PenWidth = 3; g.PenHeight = 3; g.DrawRect(0, 0, 5, 5); },
         [] { return rectPixels(0, 0, 5, 5); }},
        {"horizontal line includes both ends",
         [](Graphics& g) { g.DrawLine(2, 4, 7, 4); },
         [] { return rectPixels(2, 4, 6, 1); }},
        {"vertical line drawn backwards",
         [](Graphics& g) { g.DrawLine(3, 9, 3, 2); },
         [] { return rectPixels(3, 2, 1, 8); }},
        {"thick pen hangs right and below the line",
         [](Graphics& g) { g.PenWidth = 3; g.PenHeight = 2; g.DrawLine(1, 1, 5, 1); },
         [] { return rectPixels(1, 1, 7, 2); }},
        {"diagonal 1px line is one pixel per step",
         [](Graphics& g) { g.DrawLine(0, 0, 4, 4); },
         [] {
             QSet<QString> s;
             // The bound includes 4 because both ends of a line are drawn, which makes five
             // pixels. One arg call fills both %1 places.
             for (int i = 0; i <= 4; ++i)
                 s.insert(QStringLiteral("%1,%1").arg(i));
             return s;
         }},
        {"a line of one point is the pen itself",
         [](Graphics& g) { g.PenWidth = 2; g.PenHeight = 2; g.DrawLine(5, 5, 5, 5); },
         [] { return rectPixels(5, 5, 2, 2); }},
        {"pen 0 draws no outline",
         [](Graphics& g) { g.PenWidth = 0; g.DrawRect(0, 0, 5, 5); g.DrawLine(0, 0, 9, 9); },
         [] { return QSet<QString>(); }},
        {"empty and negative boxes draw nothing",
         [](Graphics& g) { g.FillRect(3, 3, 0, 4); g.FillRect(3, 3, -2, 4); g.DrawRect(1, 1, 4, 0); },
         [] { return QSet<QString>(); }},
        {"clip keeps drawing inside",
         [](Graphics& g) { g.ClipRect(2, 2, 3, 3); g.FillRect(0, 0, 12, 12); },
         [] { return rectPixels(2, 2, 3, 3); }},
        {"origin moves later drawing",
         [](Graphics& g) { g.Translate(4, 5); g.FillRect(0, 0, 2, 2); },
         [] { return rectPixels(4, 5, 2, 2); }},
        {"restore widens the clip again",
         [](Graphics& g) {
             // The state must be saved before the clip is set. Otherwise the one-pixel clip would
             // outlast RestoreState and the fill would ink only 0,0 instead of four pixels.
             g.SaveState();
             g.ClipRect(0, 0, 1, 1);
             g.RestoreState();
             g.FillRect(0, 0, 2, 2);
         },
         [] { return rectPixels(0, 0, 2, 2); }},
    };
    for (const auto& c : cases) {
        // A new picture for each case, since pen size, clip and origin stay set on its Graphics
        // and would carry over into the next case.
        Picture pic(12, 12, 32);
        Graphics& g = pic.Graphics();
        // Any colour but white would do here, because inked only asks whether a pixel differs from
        // white.
        g.ForeColor = QColor(255, 0, 0);
        c.draw(g);
        EXPECT_EQ(inked(pic), c.expected()) << c.name;
    }
}

TEST(GfxPenModel, OvalsAndPolygonsStayInsideTheirBoxWithoutAntialiasing)
{
    // The box is the outer limit of the shape, not its exact pixels, as curves and slanted edges
    // are not spelled out. The triangle's corners span x 2..14 and y 2..10, both ends included,
    // hence a box of 13 by 9.
    struct Case { const char* name; std::function<void(Graphics&)> draw; QRect box; };
    const std::vector<Case> cases = {
        {"DrawOval", [](Graphics& g) { g.DrawOval(2, 3, 10, 8); }, QRect(2, 3, 10, 8)},
        {"DrawOval 3px pen", [](Graphics& g) { g.PenWidth = 3; g.PenHeight = 3; g.DrawOval(1, 1, 14, 12); }, QRect(1, 1, 14, 12)},
        {"FillOval", [](Graphics& g) { g.FillOval(4, 2, 9, 9); }, QRect(4, 2, 9, 9)},
        {"DrawRoundRect", [](Graphics& g) { g.DrawRoundRect(0, 0, 16, 10, 6, 6); }, QRect(0, 0, 16, 10)},
        {"FillRoundRect", [](Graphics& g) { g.FillRoundRect(1, 2, 12, 9, 4, 4); }, QRect(1, 2, 12, 9)},
        {"FillPolygon triangle", [](Graphics& g) { g.FillPolygon({2, 10, 8, 2, 14, 10}); }, QRect(2, 2, 13, 9)},
    };
    for (const auto& c : cases) {
        Picture pic(20, 20, 32);
        Graphics& g = pic.Graphics();
        g.ForeColor = QColor(0, 0, 255);
        c.draw(g);
        const QImage& img = pic.Image();
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const QRgb p = img.pixel(x, y);
                // White is the untouched background; the checks below concern only what the shape
                // has painted.
                if (p == 0xFFFFFFFF)
                    continue;
                ++n;
                // Without antialiasing a pixel is either background or the full pen colour. A
                // smoothed edge would mix blue with white and fail here.
                EXPECT_EQ(p, 0xFF0000FFu) << c.name << ": blended pixel at " << x << "," << y;
                EXPECT_TRUE(c.box.contains(x, y)) << c.name << ": outside at " << x << "," << y;
            }
        // Without this count a shape that draws nothing would pass, as the checks in the loop
        // would never run.
        EXPECT_GT(n, 0) << c.name;
    }
}

TEST(GfxPenModel, DrawPolygonOutlinesEveryEdgeAndIgnoresAnOddValue)
{
    Picture pic(10, 10, 32);
    pic.Graphics().ForeColor = QColor(0, 0, 0);
    // The values pair up as the corners 1,1 then 6,1 then 6,5 then 1,5; the ninth, 99, has no
    // partner and is dropped. The left side shows up only if the last corner is joined back to the
    // first.
    pic.Graphics().DrawPolygon({1, 1, 6, 1, 6, 5, 1, 5, 99});
    auto expected = rectPixels(1, 1, 6, 5);
    // The 6 by 5 box less its 4 by 3 inside leaves 18 outline pixels.
    expected.subtract(rectPixels(2, 2, 4, 3));
    EXPECT_EQ(inked(pic), expected);
}

TEST(GfxRecording, LinesReadAsTheCallsWereMade)
{
    // Colour, pen and font are set as properties and add no line themselves. Each drawing call
    // writes them as they stand at that moment, so the order of assignments and calls below
    // decides the expected texts.
    RecordingGraphics g(200, 100);
    g.ForeColor = ColorFromRGB(0xFF0000);
    g.DrawLine(10, 20, 30, 40);
    // A pen of 1 by 1 is written as pen=1, and one with differing sides as width x height, here
    // pen=2x3. Fills leave the pen out.
    g.PenWidth = 2;
    g.PenHeight = 3;
    g.DrawRect(0, 0, 100, 50);
    g.ForeColor = QColor(0x9F, 0xCF, 0xFF);
    g.FillRect(1, 2, 3, 4);
    // Alpha 128 is hexadecimal 80 and goes in front of the colour, giving #80000000. Opaque
    // colours are written with six digits only.
    g.ForeColor = QColor(0, 0, 0, 128);
    g.FillOval(5, 6, 7, 8);
    g.PenWidth = 1;
    g.PenHeight = 1;
    g.ForeColor = QColor(0, 0, 0);
    g.DrawPolygon({1, 2, 3, 4, 5, 6});
    g.FillRoundRect(0, 0, 10, 10, 12, 12);
    g.TextSize = 9.5;
    g.Bold = true;
    // The quotes and the line break are escaped in the log, so one call stays one line. The 50
    // appears as the wrap width and the final true as "condense".
    g.DrawString("say \"hi\"\n100%", 3, 4, 50, true);
    g.Bold = false;
    // Size 0 stands for the default and is logged as 12. Bold had to be switched off first, or the
    // next text would be logged as bold too.
    g.TextSize = 0;
    g.DrawRotatedString("Hz", 5, 60, -90);
    // The shape brings its own size, rotation and colour, and its line shows these rather than
    // those of the Graphics. Its rotation is in radians, minus a quarter turn, whereas
    // DrawRotatedString takes degrees.
    StringShape s;
    s.Text = "Value";
    s.TextSize = 11;
    s.Rotation = -1.5707963268;
    s.FillColor = ColorFromRGB(0x123456);
    g.DrawObject(s, 26, 50);
    g.ClipRect(1, 1, 5, 5);
    // SetPixel logs the colour it is passed; ForeColor is still black at this point.
    g.SetPixel(2, 2, QColor(255, 255, 255));
    const QStringList expected = {
        "DrawLine 10 20 30 40 color=#ff0000 pen=1",
        "DrawRect 0 0 100 50 color=#ff0000 pen=2x3",
        "FillRect 1 2 3 4 color=#9fcfff",
        "FillOval 5 6 7 8 color=#80000000",
        "DrawPolygon 1 2 3 4 5 6 color=#000000 pen=1",
        "FillRoundRect 0 0 10 10 12 12 color=#000000",
        "DrawString \"say \\\"hi\\\"\\n100%\" 3 4 wrap=50 condense font=System size=9.5 bold color=#000000",
        "DrawRotatedString \"Hz\" 5 60 deg=-90 font=System size=12 color=#000000",
        "DrawObject StringShape \"Value\" 26 50 rot=-1.570796 font=System size=11 color=#123456",
        "ClipRect 1 1 5 5",
        "SetPixel 2 2 color=#ffffff",
    };
    EXPECT_EQ(g.Lines(), expected);
    EXPECT_EQ(g.LinesOf("DrawLine").size(), 1);
}

TEST(GfxRecording, FixedMetricsFollowTheTextSize)
{
    struct Case { double size; QString text; int wrap; double width; int height; int ascent; };
    // Each character has one fixed width per text size, so the numbers do not depend on installed
    // fonts. The wrap width changes the height only: "one two three" is 13 characters of 6 px, 78
    // in each row of the table. At wrap 31 "one two" (42 px) is too wide, which gives three lines
    // of 10 px.
    const std::vector<Case> cases = {
        {12, "00.00", 0, 35, 12, 10},          // 7 px per character
        {0, "abc", 0, 21, 12, 10},             // 0 means the default 12
        {10, "", 0, 0, 10, 8},                 // an empty text is still one line high
        {9, "a\nbbbb", 0, 20, 18, 7},          // widest line, two lines (5 px characters)
        {10, "one two three", 31, 78, 30, 8},  // 6 px characters: every word on its own line
        {10, "one two three", 43, 78, 20, 8},  // "one two" is 42 px: two lines
        {10, "one two three", 78, 78, 10, 8},  // wrapped at its own width: one line
        {10, "one two three", 79, 78, 10, 8},  // one pixel more, as the label's StringHeight asks
        {10, "enormousword", 12, 72, 10, 8},   // a long word keeps its own single line
    };
    for (const auto& c : cases) {
        RecordingGraphics g;
        g.TextSize = c.size;
        EXPECT_DOUBLE_EQ(g.StringWidth(c.text), c.width) << c.text.toStdString() << " " << c.size;
        EXPECT_EQ(g.TextAscent(), c.ascent) << c.size;
        // LineHeight gets the raw size from the table, so for the row with size 0 it has to apply
        // the default of 12 just as TextHeight does.
        EXPECT_EQ(g.TextHeight(), RecordingGraphics::LineHeight(c.size));
        EXPECT_EQ(g.StringHeight(c.text, c.wrap), c.height) << c.text.toStdString() << " wrap " << c.wrap;
    }
}

TEST(GfxRecording, OffscreenPicturesRecordIntoTheSameLog)
{
    RecordingGraphics g(40, 30);
    // The picture comes from the recorder and not from a Picture constructor; that ties its
    // Graphics to the recorder's log.
    auto pic = g.NewPicture(40, 30, 32);
    pic->Graphics().ForeColor = ColorFromRGB(0xC0C0C0);
    pic->Graphics().FillRect(0, 0, 40, 30);
    g.DrawPicture(pic, 0, 0);
    g.DrawPicture(*pic, 1, 2, 20, 15, 0, 0, 40, 30);
    // The lines keep the order of the calls across both drawing surfaces: the fill of the picture
    // precedes the two lines that draw it. The second form adds the target size and the source
    // rectangle.
    EXPECT_EQ(g.Lines(), QStringList({"FillRect 0 0 40 30 color=#c0c0c0", "DrawPicture 40x30 0 0",
                                      "DrawPicture 40x30 1 2 20 15 src=0 0 40 30"}));
    // A null picture is an error that raises, not a call that is skipped.
    EXPECT_THROW(g.DrawPicture(std::shared_ptr<Picture>(), 0, 0), NilObjectException);
}

TEST(GfxPicture, NewPicturesTransparencyAndMask)
{
    // The depth decides how a picture starts: without one it has alpha and is wholly see-through,
    // with 32 it is opaque white. Other tests here rely on that white background.
    Picture withAlpha(4, 4);
    EXPECT_TRUE(withAlpha.HasAlphaChannel());
    EXPECT_EQ(withAlpha.Image().pixel(0, 0), 0u);
    Picture opaque(4, 4, 32);
    EXPECT_EQ(opaque.Image().pixel(3, 3), 0xFFFFFFFFu);
    EXPECT_EQ(opaque.Depth(), 32);

    // White becomes see-through with Transparent = 1.
    Picture src(2, 1, 32);
    src.Graphics().ForeColor = QColor(255, 0, 0);
    // Only the left pixel turns red; the right one keeps the white of a new picture and is the one
    // to become see-through.
    src.Graphics().FillRect(0, 0, 1, 1);
    src.Transparent = 1;
    Picture dst(2, 1, 32);
    dst.Graphics().ForeColor = QColor(0, 255, 0);
    // The target is painted green beforehand, so that a skipped source pixel can be told from a
    // white one that was drawn.
    dst.Graphics().FillRect(0, 0, 2, 1);
    dst.Graphics().DrawPicture(src, 0, 0);
    EXPECT_EQ(dst.Image().pixel(0, 0), 0xFFFF0000u);
    EXPECT_EQ(dst.Image().pixel(1, 0), 0xFF00FF00u);

    // A white mask pixel hides, a black one keeps.
    Picture masked(2, 1, 32);
    masked.Graphics().ForeColor = QColor(0, 0, 255);
    masked.Graphics().FillRect(0, 0, 2, 1);
    masked.Mask()->Graphics().ForeColor = QColor(255, 255, 255);
    // Only the right half of the mask is painted. The left half shows that an unpainted mask hides
    // nothing.
    masked.Mask()->Graphics().FillRect(1, 0, 1, 1);
    Picture dst2(2, 1, 32);
    dst2.Graphics().DrawPicture(masked, 0, 0);
    EXPECT_EQ(dst2.Image().pixel(0, 0), 0xFF0000FFu);
    // The masked picture is blue here as well; the white is the background of dst2 showing where
    // the mask hides it.
    EXPECT_EQ(dst2.Image().pixel(1, 0), 0xFFFFFFFFu);
}

TEST(GfxPicture, StretchedDrawingAndClearRect)
{
    Picture src(2, 2, 32);
    src.Graphics().ForeColor = QColor(0, 0, 0);
    src.Graphics().FillRect(0, 0, 1, 1);   // top-left pixel black
    Picture dst(8, 8, 32);
    // Scaling 2 by 2 up to 8 by 8 turns each source pixel into a 4 by 4 block. The exact match
    // below also rules out smoothing, since a grey edge pixel would join the inked set.
    dst.Graphics().DrawPicture(src, 0, 0, 8, 8, 0, 0, 2, 2);
    EXPECT_EQ(inked(dst), rectPixels(0, 0, 4, 4));

    Picture clear(4, 4);
    clear.Graphics().ForeColor = QColor(1, 2, 3);
    clear.Graphics().FillRect(0, 0, 4, 4);
    // Clearing sets pixels back to 0, fully see-through, which takes a picture with alpha such as
    // this one, made without a depth.
    clear.Graphics().ClearRect(1, 1, 2, 2);
    EXPECT_EQ(clear.Image().pixel(1, 1), 0u);
    EXPECT_EQ(qAlpha(clear.Image().pixel(0, 0)), 255);
    EXPECT_EQ(clear.Graphics().Pixel(0, 0), QColor(1, 2, 3));
}

TEST(GfxPicture, OpenAndSaveRoundTripAndBadFilesGiveNull)
{
    QTemporaryDir dir;
    Picture pic(3, 2, 32);
    pic.Graphics().ForeColor = QColor(10, 20, 30);
    pic.Graphics().FillRect(0, 0, 3, 2);
    const QString path = dir.filePath("p.png");
    // These two steps are asserted because the rest would otherwise read a missing file or go
    // through a null pointer.
    ASSERT_TRUE(pic.Save(path));
    auto back = Picture::Open(path);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Width(), 3);
    EXPECT_EQ(back->Image().pixel(2, 1), qRgb(10, 20, 30));

    EXPECT_FALSE(Picture::Open(BrokenPicture(dir)));
    EXPECT_FALSE(Picture::Open(dir.filePath("missing.jpg")));
    // Save does not create missing folders; it reports the failure by returning false.
    EXPECT_FALSE(pic.Save(dir.filePath("no/such/folder/p.png")));
}

TEST(GfxText, RealMetricsAreConsistentAndTextPaints)
{
    Picture pic(120, 40, 32);
    Graphics& g = pic.Graphics();
    // Real fonts differ between machines, so the checks compare measurements with each other
    // instead of with fixed numbers. A wrap width of 0 means that only line breaks in the text
    // start a new line.
    g.TextSize = 14;
    EXPECT_GT(g.TextAscent(), 0);
    EXPECT_GE(g.TextHeight(), g.TextAscent());
    EXPECT_GT(g.StringWidth("WWW"), g.StringWidth("W"));
    EXPECT_EQ(g.StringHeight("a\nb", 0), 2 * g.StringHeight("a", 0));
    EXPECT_GT(g.StringHeight("word word word word", 30), g.StringHeight("word word word word", 0));
    g.ForeColor = QColor(0, 0, 0);
    // The 20 is the baseline, not the top of the text.
    g.DrawString("Hz", 5, 20);
    EXPECT_FALSE(inked(pic).isEmpty());
    // Nothing of the text lies below its baseline by more than the descent.
    for (const QString& p : inked(pic))
        EXPECT_LT(p.section(',', 1).toInt(), 20 + g.TextHeight());

    Picture rot(40, 80, 32);
    rot.Graphics().ForeColor = QColor(0, 0, 0);
    StringShape s;
    s.Text = "Volume";
    s.Rotation = -1.5707963268;
    rot.Graphics().DrawObject(s, 20, 40);
    // Turned a quarter: taller than wide.
    int minX = 99, maxX = -1, minY = 99, maxY = -1;
    for (const QString& p : inked(rot)) {
        int x = p.section(',', 0, 0).toInt(), y = p.section(',', 1).toInt();
        // The start values lie outside the 40 by 80 picture on the far side of each comparison, so
        // the first inked pixel replaces all four.
        minX = qMin(minX, x); maxX = qMax(maxX, x); minY = qMin(minY, y); maxY = qMax(maxY, y);
    }
    // maxX is still -1 if nothing was painted, and the extents would then mean nothing.
    ASSERT_GE(maxX, 0);
    EXPECT_GT(maxY - minY, maxX - minX);
}

TEST(GfxText, WidgetPainterStateIsRestored)
{
    QImage img(10, 10, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setPen(QColor(1, 2, 3));
    {
        // The inner block ends the life of g before the checks, because its destructor is what
        // puts the painter's state back. The painter itself stays the test's own.
        QPainterGraphics g(&p, 10, 10);
        g.ClipRect(0, 0, 2, 2);
        // The clip was set before the move and covers 0..1 on both axes. The fill then lands on
        // 1..5, so only pixel 1,1 lies in both.
        g.Translate(1, 1);
        g.ForeColor = QColor(255, 0, 0);
        g.FillRect(0, 0, 5, 5);
    }
    EXPECT_EQ(p.pen().color(), QColor(1, 2, 3));
    EXPECT_FALSE(p.hasClipping());
    // Painting is finished before the image's pixels are read.
    p.end();
    EXPECT_EQ(img.pixel(1, 1), 0xFFFF0000u);
    EXPECT_EQ(img.pixel(2, 2), 0xFFFFFFFFu);
}

TEST(GfxPicture, OpenWhenDrawnKnowsItsSizeAtOnceAndReadsThePixelsAtTheirFirstUse)
{
    QTemporaryDir dir;
    QImage opaque(7, 5, QImage::Format_RGB32);
    opaque.fill(QColor(200, 40, 10));
    // One odd pixel in the far corner makes a shifted or mirrored read visible.
    opaque.setPixel(6, 4, qRgb(1, 2, 3));
    QImage clear(4, 9, QImage::Format_ARGB32);
    clear.fill(QColor(0, 128, 255, 100));
    ASSERT_TRUE(opaque.save(dir.filePath("opaque.png")));
    ASSERT_TRUE(clear.save(dir.filePath("clear.png")));
    ASSERT_TRUE(opaque.save(dir.filePath("opaque.jpg"), "JPG", 95));

    struct Case { const char* file; int w, h; bool alpha; };
    const Case cases[] = {{"opaque.png", 7, 5, false}, {"clear.png", 4, 9, true}, {"opaque.jpg", 7, 5, false}};
    // Each way of using the pixels reads them, and they are the pixels Open reads.
    const std::function<QImage(Picture&)> uses[] = {
        [](Picture& p) { return p.Image(); },
        [](Picture& p) { return p.ImageForDrawing(); },
        [](Picture& p) { return Picture(p).Image(); },
        [](Picture& p) { p.Graphics(); return p.Image(); },
    };
    for (const Case& k : cases) {
        const QString path = dir.filePath(QString::fromLatin1(k.file));
        const auto whole = Picture::Open(path);
        ASSERT_TRUE(whole) << k.file;
        for (size_t u = 0; u < std::size(uses); ++u) {
            // Opened afresh for each use, because the first use reads the pixels and would leave
            // nothing to observe for the next.
            const auto later = Picture::OpenWhenDrawn(path);
            ASSERT_TRUE(later) << k.file;
            EXPECT_FALSE(later->Decoded()) << k.file;
            EXPECT_EQ(later->Width(), k.w) << k.file;
            EXPECT_EQ(later->Height(), k.h) << k.file;
            EXPECT_EQ(later->HasAlphaChannel(), k.alpha) << k.file;
            EXPECT_FALSE(later->Decoded()) << k.file << ": the size alone reads no pixels";
            const QImage got = uses[u](*later);
            // This also holds for the use that only copies the picture and for the one that merely
            // asks for its Graphics: both have to read the pixels of the original.
            EXPECT_TRUE(later->Decoded()) << k.file << " use " << u;
            // Both sides are brought to one format so that the pixels are compared and not how
            // they are stored. The JPEG is lossy, which is why the reference is what Open reads
            // and not the image saved above.
            EXPECT_EQ(got.convertToFormat(QImage::Format_ARGB32), whole->Image().convertToFormat(QImage::Format_ARGB32))
                << k.file << " use " << u;
            EXPECT_EQ(later->Width(), k.w);
            EXPECT_EQ(later->HasAlphaChannel(), k.alpha);
        }
    }

    // Drawing it puts down its pixels.
    const auto later = Picture::OpenWhenDrawn(dir.filePath("opaque.png"));
    Picture target(7, 5, 32);
    target.Graphics().DrawPicture(*later, 0, 0);
    EXPECT_EQ(target.Image().pixel(6, 4), qRgb(1, 2, 3));
    EXPECT_EQ(target.Image().pixel(0, 0), qRgb(200, 40, 10));

    // Bad files are refused at the opening call, although the pixels are read later, so a caller
    // learns of them through the null result.
    EXPECT_FALSE(Picture::OpenWhenDrawn(BrokenPicture(dir)));
    EXPECT_FALSE(Picture::OpenWhenDrawn(dir.filePath("missing.jpg")));
}
