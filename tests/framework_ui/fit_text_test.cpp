// Captions that fit their box: the size a caption is shown at is the largest whole pixel size,
// from the design size down to the floor, at which every line fits (wrapped: the block fits
// the box's width and height).
#include "framework_ui/FitText.h"

#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <gtest/gtest.h>

using fw::detail::FittedFont;
using fw::detail::kMinCaptionPixels;

namespace {

bool Fits(const QFont& f, const QString& text, int width, int height, bool wrap)
{
    const QFontMetrics fm(f);
    if (wrap) {
        const QRect r = fm.boundingRect(QRect(0, 0, width, 100000), Qt::TextWordWrap, text);
        return r.width() <= width && (height <= 0 || r.height() <= height);
    }
    for (const QString& line : text.split(QLatin1Char('\n')))
        if (fm.horizontalAdvance(line) > width)
            return false;
    return true;
}

// Every size from the top down, one by one: the answer the fitting must give.
int LargestFitting(const QFont& design, const QString& text, int width, int height, bool wrap)
{
    if (Fits(design, text, width, height, wrap))
        return QFontInfo(design).pixelSize();
    QFont f = design;
    for (int px = QFontInfo(design).pixelSize() - 1; px >= kMinCaptionPixels; --px) {
        f.setPixelSize(px);
        if (Fits(f, text, width, height, wrap))
            return px;
    }
    return kMinCaptionPixels;
}

} // namespace

TEST(FitText, TheCaptionTakesTheLargestSizeThatFitsDownToTheFloor)
{
    struct Case {
        const char* text;
        int width, height;
        bool wrap;
    };
    const Case cases[] = {
        {"Depth", 200, 0, false},                       // fits at the design size
        {"Depth", 30, 0, false},
        {"Pitch Right", 60, 0, false},
        {"Average Segment Length", 120, 0, false},
        {"WWWWWWWWWW", 90, 0, false},                   // wide letters: no shortcut may pass them
        {"iiiiiiiiiiiiiiii", 20, 0, false},
        {"Two lines\nand the second is longer", 110, 0, false},
        {"Far too long a caption for any size of this box", 12, 0, false},   // the floor
        {"Total session time is greater than one hour", 150, 40, true},
        {"Total session time is greater than one hour", 90, 20, true},
        {"Short", 200, 60, true},
    };
    for (int design : {12, 16, 18, 30}) {
        QFont font = QApplication::font();
        font.setPixelSize(design);
        for (const Case& c : cases) {
            const QString text = QString::fromLatin1(c.text);
            const QFont got = FittedFont(font, text, c.width, c.height, c.wrap);
            EXPECT_EQ(QFontInfo(got).pixelSize(), LargestFitting(font, text, c.width, c.height, c.wrap))
                << c.text << " in " << c.width << " x " << c.height << " at " << design << " px";
            EXPECT_EQ(got.family(), font.family());
        }
        // At the edge: a box exactly as wide as the text keeps the design size; one pixel less
        // takes a smaller one.
        for (const char* t : {"WWWW", "Mmmm", "Depth", "Sound Channel"}) {
            const QString text = QString::fromLatin1(t);
            const int exact = QFontMetrics(font).horizontalAdvance(text);
            EXPECT_EQ(QFontInfo(FittedFont(font, text, exact, 0, false)).pixelSize(), design) << t;
            const QFont less = FittedFont(font, text, exact - 1, 0, false);
            EXPECT_LT(QFontInfo(less).pixelSize(), design) << t << " at " << design << " px";
            EXPECT_EQ(QFontInfo(less).pixelSize(), LargestFitting(font, text, exact - 1, 0, false)) << t;
        }
    }
}

TEST(FitText, AFittingCaptionKeepsItsDesignFontAndAnEmptyOneToo)
{
    QFont font = QApplication::font();
    font.setPixelSize(16);
    font.setBold(true);
    EXPECT_EQ(FittedFont(font, QStringLiteral("OK"), 300, 0, false), font);
    EXPECT_EQ(FittedFont(font, QStringLiteral("   "), 1, 0, false), font);
    EXPECT_EQ(FittedFont(font, QStringLiteral("Anything"), 0, 0, false), font);
    const QFont smaller = FittedFont(font, QStringLiteral("Anything at all"), 40, 0, false);
    EXPECT_LT(QFontInfo(smaller).pixelSize(), 16);
    EXPECT_TRUE(smaller.bold());
}
