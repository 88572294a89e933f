// A window of the drawn controls (canvas with a backdrop, list with headings, check boxes and a
// folder row), rendered whole: each control must have put something on its own area.
// Set ORVANE_GALLERY_PNG to a path to keep the picture for a look.
#include "framework_ui/Canvas.h"
#include "framework_ui/Graphics.h"
#include "framework_ui/Listbox.h"
#include "framework_ui/Picture.h"
#include "framework_ui/Window.h"
#include "support/PropertyRecords.h"

#include <QImage>
#include <QSet>
#include <gtest/gtest.h>

using namespace fw;

namespace {


// How many different colours an area of the image holds.
int colours(const QImage& img, const QRect& r)
{
    QSet<QRgb> seen;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            seen.insert(img.pixel(x, y));
    return int(seen.size());
}

} // namespace

TEST(GfxGallery, EveryDrawnControlPaintsItsArea)
{
    Window w;
    w.SetSize(420, 260);
    w.SetBackColor(QColor(236, 236, 236));
    w.SetHasBackColor(true);
    auto* cnv = w.Add<Canvas>(rec({{"Name", "cnvChart"}, {"Left", 10}, {"Top", 10},
                                   {"Width", 180}, {"Height", 110}}));
    auto backdrop = std::make_shared<Picture>(180, 110, 32);
    backdrop->Graphics().ForeColor = QColor(240, 245, 247);
    backdrop->Graphics().FillRoundRect(0, 0, 180, 110, 12, 12);
    cnv->SetBackdrop(backdrop);
    cnv->OnPaint = [](Graphics& g, const QList<QRect>&) {
        g.ForeColor = QColor(140, 140, 140);
        g.DrawRoundRect(0, 0, g.Width(), g.Height(), 12, 12);
        g.ForeColor = QColor(0, 90, 200);
        g.PenWidth = g.PenHeight = 2;
        g.DrawPolygon({20, 90, 60, 30, 100, 70, 150, 20});
        g.ForeColor = QColor(0, 0, 0);
        g.TextSize = 11;
        g.DrawString("Frequency", 20, 104);
        StringShape s;
        s.Text = "Hz";
        s.TextSize = 11;
        s.Rotation = -1.5707963268;
        g.DrawObject(s, 10, 55);
    };
    auto* lb = w.Add<Listbox>(rec({{"Name", "lstParams"}, {"Left", 200}, {"Top", 10},
                                   {"Width", 210}, {"Height", 150}, {"ColumnCount", 3},
                                   {"HasHeading", true}, {"ColumnWidths", "20%,30%"},
                                   {"GridLinesVertical", 1}, {"Hierarchical", true}}));
    lb->SetHeading(-1, "Lock\tSeg #\tTime");
    lb->SetColumnType(0, Listbox::TypeCheckbox);
    for (int i = 0; i < 4; ++i)
        lb->AddRow(QStringList{QString(), QString::number(i + 1), QString::number(30 * i)});
    lb->SetCellCheck(1, 0, true);
    lb->AddFolder("\tFolder");
    lb->SetListIndex(2);
    lb->OnCellBackgroundPaint = [](Graphics& g, int row, int) {
        if (row % 2 == 0) {
            g.ForeColor = QColor(0xE1, 0xEF, 0xF7);
            g.FillRect(0, 0, g.Width(), g.Height());
        }
        return false;
    };
    w.Show();
    const QImage img = w.Content()->grab().toImage();
    if (!qEnvironmentVariableIsEmpty("ORVANE_GALLERY_PNG"))
        img.save(qEnvironmentVariable("ORVANE_GALLERY_PNG"));
    const qreal dpr = img.devicePixelRatio();
    auto area = [&](Control* c) {
        return QRect(QPoint(int(c->Left() * dpr), int(c->Top() * dpr)),
                     QSize(int(c->Width() * dpr), int(c->Height() * dpr)));
    };
    EXPECT_GE(colours(img, area(cnv)), 4) << "canvas";
    EXPECT_GE(colours(img, area(lb)), 4) << "listbox";
    // The area between the two keeps the window's colour.
    EXPECT_EQ(img.pixel(int(195 * dpr), int(200 * dpr)), qRgb(236, 236, 236));
    w.Close();
}
