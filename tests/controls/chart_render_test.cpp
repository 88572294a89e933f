// The figure painted for real (QPainter on an image) with two traces and a legend; the
// picture is kept as orvane-chart.png in the temporary folder for a look by eye.
#include "controls/ChartTestSupport.h"
#include "controls/Figure.h"
#include "controls/Legend.h"
#include "controls/TextLabel.h"
#include "controls/Trace.h"

#include <QDir>
#include <QImage>
#include <gtest/gtest.h>

namespace {

int countNear(const QImage& img, QRgb colour)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += (img.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF) ? 1 : 0;
    return n;
}

} // namespace

TEST(ChartRender, TwoTracesWithLegendToPng)
{
    Figure f;
    f.SetBounds(0, 0, 640, 400);
    f.Initialize();
    auto g = f.Graph(0);
    g->Title = "Session";
    g->XLabel = "Time (s)";
    g->YLabel = "Hz";
    QVector<double> t, freq, depth;
    for (int i = 0; i <= 12; ++i) {
        t << i * 50.0;
        freq << 14 - i + (i % 3) * 2.5;
        depth << 2 + i * 0.8;
    }
    auto a = g->Plot(t, freq, "r o 2");
    a->DisplayName = "Frequency";
    auto b = g->Plot(t, depth, "b -- s");
    b->DisplayName = "Depth";
    b->MarkerSolid = true;
    g->SetShowLegend(true);
    g->Legend()->SetLocation(0);
    g->AddTextLabel("peak", 100, freq[2])->HorizontalAlignment = 1;

    const QImage img = f.Render();
    ASSERT_EQ(img.size(), QSize(640, 400));
    const QString path = QDir::temp().filePath("orvane-chart.png");
    EXPECT_TRUE(img.save(path));

    EXPECT_GT(countNear(img, qRgb(255, 0, 0)), 300) << "the red trace";
    EXPECT_GT(countNear(img, qRgb(0, 0, 255)), 200) << "the blue trace";
    EXPECT_GT(countNear(img, qRgb(0xC0, 0xC0, 0xC0)), 1000) << "background and grid";
    // The figure's frame and the plot box as the draw laid it out.
    EXPECT_EQ(img.pixel(0, 0) & 0xFFFFFF, 0x000000u);
    const auto& box = g->BoxDimensions;
    EXPECT_EQ(img.pixel(box[0] + box[2] / 2 + 7, box[1] + box[3] - 3) & 0xFFFFFF, 0xFFFFFFu) << "inside the white box";
}
