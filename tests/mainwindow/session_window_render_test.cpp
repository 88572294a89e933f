// Renders each page of the main window offscreen and checks probe pixels: the frame's
// background, the tab strip that stays on every page, and a field of the page; and that no
// caption of any page is cut.
#include "mainwindow/form/SessionWindow.h"
#include "shell/Resources.h"
#include "framework_ui/Canvas.h"
#include "framework_ui/Picture.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QRadioButton>
#include <QStyle>
#include <QTemporaryDir>
#include <QWidget>
#include <optional>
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
        if (p.field != QPoint(0, 0)) {
            EXPECT_TRUE(Near(img.pixelColor(p.field), kFieldBlue)) << p.name << " field "
                                                                 << qPrintable(img.pixelColor(p.field).name());
        }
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

namespace {

// Where a caption does not fit its control at the design size: the control's name and text,
// the text's width and the room it has.
struct Clipped {
    QString what;
    int need = 0, room = 0;
};

// The room a caption has: a label's contents; a button's face less its edges; a check box's
// or radio button's face less its box and the gap after it.
std::optional<Clipped> CheckCaption(fw::Control* c)
{
    QWidget* wdg = c->Widget();
    QString text;
    int room = 0;
    bool multiline = false;
    if (auto* l = qobject_cast<QLabel*>(wdg)) {
        text = l->text();
        room = l->contentsRect().width();
        multiline = l->wordWrap();
    } else if (auto* b = qobject_cast<QAbstractButton*>(wdg)) {
        text = b->text().replace(QStringLiteral("&&"), QStringLiteral("&"));
        if (qobject_cast<QCheckBox*>(b) || qobject_cast<QRadioButton*>(b)) {
            QStyle* s = b->style();
            const bool check = qobject_cast<QCheckBox*>(b) != nullptr;
            room = b->width() - s->pixelMetric(check ? QStyle::PM_IndicatorWidth : QStyle::PM_ExclusiveIndicatorWidth, nullptr, b)
                   - s->pixelMetric(check ? QStyle::PM_CheckBoxLabelSpacing : QStyle::PM_RadioButtonLabelSpacing, nullptr, b);
        } else {
            room = b->width() - 6;
            if (!b->icon().isNull())
                return std::nullopt;   // a picture button's caption sits beside its picture
        }
    } else {
        return std::nullopt;
    }
    text = text.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    const QFontMetrics fm(wdg->font());
    int need = 0;
    if (multiline) {
        const QRect r = fm.boundingRect(QRect(0, 0, room, 10000), Qt::TextWordWrap, text);
        if (r.height() <= wdg->height() && r.width() <= room)
            return std::nullopt;
        need = r.height();
        room = wdg->height();
    } else {
        for (const QString& line : text.split(QLatin1Char('\n')))
            need = std::max(need, fm.horizontalAdvance(line));
        if (need <= room)
            return std::nullopt;
    }
    return Clipped{c->Name() + QStringLiteral(" \"") + text + QLatin1Char('"'), need, room};
}

} // namespace

TEST(SessionWindowRender, NoCaptionIsCutAtTheDesignSize)
{
    SessionWindow w;
    w.RaiseOpen();
    ASSERT_EQ(w.Width(), 1024);
    QStringList cut;
    for (int page = 0; page < 6; ++page) {
        RenderPage(w, page);
        for (fw::Control* c : w.Controls()) {
            if (!c->Widget() || !c->Widget()->isVisibleTo(w.Content()))
                continue;
            if (const auto clipped = CheckCaption(c))
                cut << QStringLiteral("page %1: %2 needs %3 px, has %4")
                           .arg(page).arg(clipped->what).arg(clipped->need).arg(clipped->room);
        }
    }
    cut.removeDuplicates();
    EXPECT_TRUE(cut.isEmpty()) << cut.join(QLatin1Char('\n')).toStdString();
}

TEST(SessionWindowRender, EachPageDrawsAPixelNoOtherPageDraws)
{
    SessionWindow w;
    w.RaiseOpen();
    // A point inside a control of each page only: the wave of the Home backdrop, the Wizard's
    // and the Editor's first fields, an empty grid row, the chart's plot area and the Audio
    // page's selected "Song" switch.
    const QPoint probes[6] = {
        {w.TabPanel1()->Left() + 48, w.TabPanel1()->Top() + 360},
        {w.txtWzSessLen()->Left() + 6, w.txtWzSessLen()->Top() + 5},
        {w.txtORL(1)->Left() + 6, w.txtORL(1)->Top() + 5},
        {w.lstParams()->Left() + 840, w.lstParams()->Top() + 172},
        {w.FindControl(QStringLiteral("DUT"))->Left() + 433, w.FindControl(QStringLiteral("DUT"))->Top() + 110},
        {w.SegmentedControl1()->Left() + 28, w.SegmentedControl1()->Top() + 11},
    };
    QImage shots[6];
    for (int page = 0; page < 6; ++page)
        shots[page] = RenderPage(w, page);
    for (int page = 0; page < 6; ++page) {
        const QColor own = shots[page].pixelColor(probes[page]);
        for (int other = 0; other < 6; ++other) {
            if (other == page)
                continue;
            const QColor there = shots[other].pixelColor(probes[page]);
            EXPECT_FALSE(Near(own, there, 12))
                << "page " << page << " draws " << qPrintable(own.name()) << ", page " << other
                << " shows " << qPrintable(there.name()) << " at the same point";
        }
    }
}

// The Home page's wave is stretched over its whole canvas, over the canvas's backdrop: the
// backdrop shows only where the wave lets it through, and a start that shows the Home page
// reads no pixel of a backdrop nobody sees.
TEST(SessionWindowRender, TheHomeWaveCoversTheBackdropWhichShowsOnlyThroughASeeThroughWave)
{
    QTemporaryDir dir;
    QImage clear(64, 16, QImage::Format_ARGB32);
    clear.fill(Qt::transparent);
    ASSERT_TRUE(clear.save(dir.filePath("bluewave-compressed.jpg"), "PNG"));   // a PNG under the wave's name
    for (const bool seeThrough : {false, true}) {
        if (seeThrough)
            qputenv("ORVANE_RESOURCES", dir.path().toUtf8());
        else
            qunsetenv("ORVANE_RESOURCES");
        Resources::ResetCaches();
        {
            SessionWindow w;
            w.RaiseOpen();
            const QImage shown = RenderPage(w, 0);
            const auto wave = Resources::bluewavecompressed();
            const auto backdrop = Resources::home_backdrop();
            ASSERT_TRUE(wave && backdrop);
            EXPECT_EQ(backdrop->Decoded(), seeThrough);
            fw::Canvas* canvas = w.Canvas7();
            // Left of the Home buttons, inside the canvas.
            const QPoint in(12, canvas->Height() - 12);
            const QColor got = shown.pixelColor(canvas->Left() + in.x(), canvas->Top() + in.y());
            const QColor under = backdrop->Image().pixelColor(in);
            const QImage stretched = wave->Image().scaled(canvas->Width(), canvas->Height());
            const QColor over = stretched.pixelColor(in);
            if (seeThrough) {
                EXPECT_TRUE(Near(got, under, 6)) << qPrintable(got.name()) << " " << qPrintable(under.name());
            } else {
                EXPECT_TRUE(Near(got, over, 12)) << qPrintable(got.name()) << " " << qPrintable(over.name());
                EXPECT_FALSE(Near(over, under, 12));   // the two tell apart at that point
            }
        }
    }
    qunsetenv("ORVANE_RESOURCES");
    Resources::ResetCaches();
}
