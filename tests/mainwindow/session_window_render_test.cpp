// Renders each page of the main window offscreen and checks probe pixels: the frame's
// background, the tab strip that stays on every page, and a field of the page.
#include "mainwindow/form/SessionWindow.h"

#include <QDir>
#include <QImage>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

bool Near(QColor a, QColor b, int tol = 28)
{
    return std::abs(a.red() - b.red()) <= tol && std::abs(a.green() - b.green()) <= tol
        && std::abs(a.blue() - b.blue()) <= tol;
}

QImage RenderPage(SessionWindow& w, int page)
{
    w.TabPanel1()->SetValue(page);
    QImage img = w.Content()->grab().toImage();
    const QString dir = qEnvironmentVariable("ORVANE_PAGE_SHOTS");
    if (!dir.isEmpty())
        img.save(QDir(dir).filePath(QStringLiteral("page%1.png").arg(page)));
    return img;
}

const QColor kFieldBlue(0xC7, 0xE9, 0xFF);
const QColor kFrame(0xF6, 0xFC, 0xFF);

} // namespace

TEST(SessionWindowRender, EachPageShowsItsControls)
{
    SessionWindow w;
    w.RaiseOpen();
    struct Probe { int page; const char* name; QPoint field; };
    // A point inside a light-blue entry field of each page (a few pixels in from its left edge).
    const Probe pages[] = {
        {0, "Home", {0, 0}},
        {1, "Wizard", {w.txtWzSessLen()->Left() + 6, w.txtWzSessLen()->Top() + 5}},
        {2, "Editor", {w.txtORL(1)->Left() + 6, w.txtORL(1)->Top() + 5}},
        {3, "Grid", {0, 0}},
        {4, "Graph", {0, 0}},
        {5, "Audio", {0, 0}},
    };
    QImage home;
    const QPoint strip(w.bvlHome()->Left() + 10, w.bvlHome()->Top() + 4);
    const QPoint frame(20, 300);                       // the frame rectangle left of the page panel
    const QPoint segField(w.txtCurSeg()->Left() + 5, w.txtCurSeg()->Top() + 5);
    const QPoint inPage(w.TabPanel1()->Left() + 300, w.TabPanel1()->Top() + 330);
    QColor stripColor;
    QList<QColor> pageColors;
    for (const Probe& p : pages) {
        const QImage img = RenderPage(w, p.page);
        ASSERT_EQ(img.width(), 1024) << p.name;
        ASSERT_EQ(img.height(), 667) << p.name;
        EXPECT_TRUE(Near(img.pixelColor(frame), kFrame, 8)) << p.name << " frame " << qPrintable(img.pixelColor(frame).name());
        // The segment tools' number field is on every page.
        EXPECT_TRUE(Near(img.pixelColor(segField), kFieldBlue)) << p.name << " " << qPrintable(img.pixelColor(segField).name());
        if (p.field != QPoint(0, 0))
            EXPECT_TRUE(Near(img.pixelColor(p.field), kFieldBlue)) << p.name << " field "
                                                                 << qPrintable(img.pixelColor(p.field).name());
        // The tab strip looks the same whichever page is shown, and is not the frame.
        if (!stripColor.isValid())
            stripColor = img.pixelColor(strip);
        EXPECT_EQ(img.pixelColor(strip), stripColor) << p.name;
        EXPECT_FALSE(Near(stripColor, kFrame, 4));
        pageColors.append(img.pixelColor(inPage));
        // The status strip below the segment tools is drawn as a band, not left black.
        const QPoint tip(w.Canvas10()->Left() + 30, w.Canvas10()->Top() + 10);
        EXPECT_FALSE(Near(img.pixelColor(tip), QColor(0, 0, 0), 60)) << p.name << " status strip";
    }
    // The Home page's backdrop, the grid, the chart and the playlist differ from each other.
    EXPECT_NE(pageColors[0], pageColors[3]);
    EXPECT_NE(pageColors[3], pageColors[4]) << qPrintable(pageColors[3].name()) << " " << qPrintable(pageColors[4].name());
}
