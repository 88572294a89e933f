// The help balloon: wrapping its text, where its overlay goes for each arrow side, what it
// paints, and the screen bounds of a control.
#include "OverlayFixture.h"

#include "helpwindows/AttachedWindow.h"
#include "framework_base/Exceptions.h"
#include "framework_ui/Panels.h"
#include "framework_ui/TextControls.h"
#include "framework_ui/Window.h"

#include <QWidget>
#include <gtest/gtest.h>

using namespace overlaytest;

namespace {

std::shared_ptr<QStringList> gLog = std::make_shared<QStringList>();

std::unique_ptr<AttachedWindow> Balloon(const QString& direction, const QString& text, int x = 500,
                                        int y = 300)
{
    gLog->clear();
    return std::make_unique<AttachedWindow>(direction, text, x, y, Recording(gLog));
}

QString Joined(std::initializer_list<QString> lines)
{
    return QStringList(lines).join(QLatin1Char('\n'));
}

} // namespace

TEST(BalloonWrapping, WordsCarryOneSpaceAndLinesHoldAtMost200)
{
    // Space 4, every other character 2: a word of 46 weighs 50.
    const auto b = Balloon(QStringLiteral("middle"), QString());
    const QString A = Word(46, 'a'), B = Word(46, 'b'), C = Word(46, 'c'), D = Word(46, 'd'),
                  E = Word(46, 'e'), H = Word(98, 'h'), K = Word(98, 'k');
    const QString longWord = Word(240, 'x');
    const struct {
        const char* what;
        QString in;
        QString out;
    } cases[] = {
        {"empty", QString(), QString()},
        {"narrower than 200 stays", QStringLiteral("short words here"), QStringLiteral("short words here")},
        {"four words fill a line, the fifth starts the next",
         QStringList{A, B, C, D, E}.join(' '), Joined({QStringList{A, B, C, D}.join(' '), E})},
        {"exactly 200 wide is wrapped", H + ' ' + K, Joined({H, K})},
        {"two spaces after text add a space", A + "  " + QStringList{B, C, D}.join(' '),
         Joined({A + "  " + B + ' ' + C, D})},
        {"two spaces at a line's start leave it empty", QStringList{A, B, C, D}.join(' ') + "  " + E,
         Joined({QStringList{A, B, C, D}.join(' '), E})},
        {"a word too wide for any line stands alone", "hi " + longWord + " yo",
         Joined({QStringLiteral("hi"), longWord, QStringLiteral("yo")})},
        {"a too wide word at the start", longWord + ' ' + A, Joined({longWord, A})},
    };
    for (const auto& c : cases)
        EXPECT_EQ(b->MakeLines(c.in), c.out) << c.what;
}

TEST(BalloonWrapping, LineBreaksBecomeSpacesBeforeWrapping)
{
    const auto b = Balloon(QStringLiteral("middle"), QStringLiteral("one\ntwo\r\nthree"));
    EXPECT_EQ(b->ShownText(), QStringLiteral("one two three"));
    const QString A = Word(46, 'a');
    const auto wide = Balloon(QStringLiteral("middle"), A + '\n' + A + '\n' + A + '\n' + A + '\n' + A);
    EXPECT_EQ(wide->ShownText(), Joined({QStringList{A, A, A, A}.join(' '), A}));
}

TEST(BalloonPlace, EachSidePutsTheOverlayByThePoint)
{
    const QString text = QStringLiteral("Wizard");   // W0 = 12
    const QString twoLines = Word(46) + ' ' + Word(46) + ' ' + Word(46) + ' ' + Word(46) + ' ' + Word(10);
    const struct {
        const char* direction;
        QString text;
        QPoint topLeft;
    } cases[] = {
        {"top", text, {500 - (6 + 12), 300}},
        {"bottom", text, {500 - 18, 300 - 15 - 32}},
        // One line's height, however many lines; W0 is the wider line's 196.
        {"bottom", twoLines, {500 - (98 + 12), 300 - 15 - 32}},
        {"left", text, {500, 300}},
        {"right", text, {500, 300}},
    };
    for (const auto& c : cases) {
        const auto b = Balloon(QString::fromLatin1(c.direction), c.text);
        ASSERT_NE(b->Widget(), nullptr) << c.direction;
        EXPECT_EQ(QPoint(b->Left(), b->Top()), c.topLeft) << c.direction;
        EXPECT_EQ(b->Widget()->size(), QSize(400, 200));
        EXPECT_FALSE(b->IgnoreClicks());
        EXPECT_FALSE(b->Moveable);
        EXPECT_EQ(gLog->last(), QStringLiteral("Flush")) << "painted once, at once";
    }
    const auto middle = Balloon(QStringLiteral("middle"), text);
    EXPECT_EQ(middle->Widget(), nullptr);
    EXPECT_TRUE(gLog->isEmpty());
}

TEST(BalloonPaint, TopBalloonPointsItsGreyTipAtThePoint)
{
    const auto b = Balloon(QStringLiteral("top"), QStringLiteral("Wizard"));
    const QStringList& log = *gLog;
    // W 12, H 14 (one line: TotalStringHeight is the text size); the box sits 11 lower.
    EXPECT_EQ(From(log, "SelectFont", 3),
              (QStringList{"SelectFont \"Lucida Grande\" 14 1",
                           "ShowTextAtPoint \"Wizard\" 12 163",
                           // the arrow's alpha goes out with the text's white still set
                           "SetRGBFillColor 1 1 1 0.7058824"}));
    // The outer frame: DrawRoundRect(0, 11, 36, 38) at width 1 comes out at (0, 11, 35, 37).
    EXPECT_EQ(From(log, "MoveToPoint", 1), QStringList{"MoveToPoint 10 152"});
    // c = W / 2 + 12 = 18: the triangle, then the grey sides meeting at (18, 0) - the
    // overlay's top edge, at x 482 + 18 = 500 on the screen.
    EXPECT_EQ(From(log, "MoveToPoint 10 186", 4),
              (QStringList{"MoveToPoint 10 186", "AddLineToPoint 26 186", "AddLineToPoint 18 197",
                           "AddLineToPoint 10 186"}));
    EXPECT_TRUE(log.contains(QStringLiteral("AddLineToPoint 18 200")));
    EXPECT_EQ(b->Left() + 18, 500);
    // Frames and arrow at alpha 180, the text opaque white.
    EXPECT_TRUE(log.contains(QStringLiteral("SetRGBFillColor 1 1 1 1")));
    EXPECT_EQ(log.filter(QStringLiteral("FillPath")).size(), 2);   // the box and the arrow
}

TEST(BalloonBounds, ControlInAContainerOnAWindow)
{
    fw::Window w;
    w.SetSize(600, 400);
    w.move(200, 300);
    ASSERT_EQ(w.Content()->mapToGlobal(QPoint(0, 0)), QPoint(200, 300));
    auto* box = w.Add<fw::ContainerControl>(fw::PlaceRecord("Box", 100, 50, 200, 100));
    // Controls keep window coordinates inside a container: (10, 20) in it is (110, 70).
    fw::PropertyRecord r = fw::PlaceRecord("Inner", 110, 70, 33, 44);
    r.append({QStringLiteral("InitialParent"), QStringLiteral("Box")});
    auto* inner = w.Add<fw::Label>(r);
    ASSERT_EQ(inner->Parent(), box);
    const BoundaryRect b = GUIUtilities::TrueBoundary(inner);
    EXPECT_EQ(b.Left, 310);
    EXPECT_EQ(b.Top, 370);
    EXPECT_EQ(b.Width, 33);
    EXPECT_EQ(b.Height, 44);

    fw::Label loose;
    EXPECT_THROW(GUIUtilities::TrueBoundary(&loose), fw::NilObjectException);
}
