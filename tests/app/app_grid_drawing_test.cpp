// The segment grid as it is drawn on the real main window: times imported from a GNaural
// schedule show whole in the Time column, and the scroll bar's thumb stands where the rows in
// view are (at the top while the first rows show, at the bottom at the end).
#include "AppWindowFixture.h"

#include "framework_ui/Listbox.h"
#include "support/UserInput.h"

#include <QScrollBar>
#include <QWheelEvent>

namespace {

class GridDrawing : public AppWindowTest {
protected:
    void TearDown() override
    {
        LeaveWindow();
        AppWindowTest::TearDown();
    }
    fw::Listbox& Grid() { return *w->lstParams(); }
    bool Choose(const QStringList& path) { return userinput::Choose(*w, path); }
    QString GnauralFile(const char* name, const QList<const char*>& durations)
    {
        QByteArray entries;
        for (const char* d : durations)
            entries += QByteArray("<entry parent=\"0\" duration=\"") + d
                       + "\" volume_left=\"0.5\" volume_right=\"0.5\" beatfreq=\"7.25\" basefreq=\"200\" state=\"0\"/>";
        const QString path = dir.filePath(QString::fromLatin1(name));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<?xml version=\"1.0\"?>\n<schedule><title>t</title><voice><description>Nap</description>"
                "<type>0</type><entries>" + entries + "</entries></voice></schedule>");
        return path;
    }
    // The thumb of the grid's scroll bar as drawn: the mean grey level of the top and the bottom
    // quarter of its track (the arrows aside), darker is smaller.
    struct Track {
        double top = 0, bottom = 0;
    };
    Track DrawnTrack()
    {
        QApplication::processEvents();
        auto* bar = Grid().Widget()->findChild<QScrollBar*>();
        EXPECT_NE(bar, nullptr);
        if (!bar || !bar->isVisible())
            return {};
        const QImage image = bar->grab().toImage();
        const int arrow = bar->width();   // the arrow buttons are about as tall as the bar is wide
        const int first = arrow, last = image.height() - arrow;
        const int quarter = (last - first) / 4;
        auto mean = [&](int from, int to) {
            double sum = 0;
            int n = 0;
            for (int y = from; y < to; ++y)
                for (int x = image.width() / 4; x < image.width() * 3 / 4; ++x) {
                    sum += qGray(image.pixel(x, y));
                    ++n;
                }
            return n ? sum / n : 0.0;
        };
        return {mean(first, first + quarter), mean(last - quarter, last)};
    }
};

TEST_F(GridDrawing, ImportedTimesShowWholeInTheTimeColumn)
{
    fw::DialogScript::PushPath(GnauralFile("nap.gnaural", {"13.1737", "277.2828", "36.75", "599.9876", "8"}));
    ASSERT_TRUE(Choose({"File", "Import", "GNaural Session"}));
    ASSERT_EQ(fw::DialogScript::PendingAnswers(), 0);
    if (w->TabPanel1()->Value() != 3)
        userinput::Click(w->bvlGrid());
    ASSERT_EQ(w->TabPanel1()->Value(), 3);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    fw::Listbox& grid = Grid();
    ASSERT_GE(grid.ListCount(), 5);
    QStringList times;
    for (int row = 0; row < grid.ListCount(); ++row)
        times << grid.Cell(row, 2);
    ASSERT_TRUE(times.contains(QStringLiteral("13.1737"))) << times.join(' ').toStdString();
    ASSERT_TRUE(times.contains(QStringLiteral("277.2828"))) << times.join(' ').toStdString();
    // Every cell of every column is drawn whole, the Time column's as well as the others.
    for (int row = 0; row < grid.ListCount(); ++row)
        for (int column = 1; column < grid.ColumnCount(); ++column)
            EXPECT_TRUE(grid.CellTextFits(row, column)) << row << "," << column << " " << grid.Cell(row, column).toStdString();
    // The columns still fill the grid, the Lock column still hidden.
    int sum = 0;
    for (int column = 0; column < grid.ColumnCount(); ++column)
        sum += grid.ColumnWidth(column);
    EXPECT_EQ(grid.ColumnWidth(0), 0);
    EXPECT_GT(grid.ColumnWidth(3), grid.ColumnWidth(2));
    EXPECT_LE(sum, grid.Width());
    EXPECT_GE(sum, grid.Width() - 20);   // no more than a scroll bar's width is left
    EXPECT_EQ(grid.ColumnWidths(), QStringLiteral("0,5%,6%,,,,,,,7%"));

    // With the locks shown (their column 5 % wide) the times show whole still.
    userinput::Click(w->cnvChkLocks());
    ASSERT_EQ(grid.ColumnWidths(), QStringLiteral("5%,5%,6%"));
    ASSERT_GT(grid.ColumnWidth(0), 0);
    for (int row = 0; row < grid.ListCount(); ++row)
        EXPECT_TRUE(grid.CellTextFits(row, 2)) << row << " " << grid.Cell(row, 2).toStdString();
}

TEST_F(GridDrawing, TheScrollBarThumbStandsWhereTheRowsInViewAre)
{
    QList<double> lengths{0};
    for (int i = 1; i < 60; ++i)
        lengths << 10;
    fw::DialogScript::PushPath(WriteSessionFile("sixty.orl", lengths));
    ASSERT_TRUE(Choose({"File", "Open"}));
    ASSERT_EQ(w->TabPanel1()->Value(), 3);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    fw::Listbox& grid = Grid();
    ASSERT_EQ(grid.ListCount(), 60);
    grid.SetScrollPosition(0);

    // The first rows in view: the thumb (darker than its groove) at the top.
    const Track atTop = DrawnTrack();
    EXPECT_LT(atTop.top + 30, atTop.bottom) << atTop.top << " " << atTop.bottom;

    // The wheel turned down over the rows until the last one shows: the thumb at the bottom.
    QWidget* list = grid.Widget();
    const QPoint at = list->rect().center();
    for (int turn = 0; turn < 40 && grid.ScrollPosition() + grid.VisibleRowCount() < grid.ListCount(); ++turn) {
        QWheelEvent wheel(at, list->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(list, &wheel);
    }
    ASSERT_EQ(grid.ScrollPosition() + grid.VisibleRowCount(), grid.ListCount());
    const Track atEnd = DrawnTrack();
    EXPECT_LT(atEnd.bottom + 30, atEnd.top) << atEnd.top << " " << atEnd.bottom;
}

} // namespace
