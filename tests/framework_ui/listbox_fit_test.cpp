// A list column that fits its text: never laid out narrower than its widest text while its width
// is a percentage or a share, what it lacks taken from the shared columns; a width in pixels
// and a hidden column stay as they are.
#include "framework_ui/Listbox.h"
#include "framework_ui/Window.h"

#include <QFontMetrics>
#include <gtest/gtest.h>

using namespace fw;

TEST(ListboxFit, AColumnThatFitsItsTextTakesWhatItLacksFromTheShares)
{
    const QString wide = QStringLiteral("277.28281234");
    struct Case {
        const char* widths;
        int column;
        bool fits;    // the column's text is drawn whole
        bool grows;   // its width differs from the one its entry gives
    };
    const Case cases[] = {
        {"0,5%,6%,,,,,,,7%", 2, true, true},     // a percentage: widened
        {"0,5%,6%,,,,,,,7%", 0, false, false},   // hidden (0 pixels): stays hidden
        {"0,5%,30,,,,,,,7%", 2, false, false},   // pixels (as dragged by the user): kept
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.widths);
        SCOPED_TRACE(c.column);
        Window w;
        auto* lb = w.Add<Listbox>(PropertyRecord({{"Width", 900}, {"Height", 200}, {"ColumnCount", 12},
                                                  {"HasHeading", true}, {"ColumnWidths", QString::fromLatin1(c.widths)}}));
        lb->AddRow(QStringList{QStringLiteral("x"), QStringLiteral("1"), QStringLiteral("0")});
        lb->AddRow(QStringList{wide, QStringLiteral("2"), wide});
        w.Show();
        QList<int> before;
        for (int i = 0; i < 12; ++i)
            before << lb->ColumnWidth(i);
        for (int i = 0; i < 12; ++i)
            lb->SetColumnFitsText(i, true);
        QList<int> after;
        int sum = 0;
        for (int i = 0; i < 12; ++i) {
            after << lb->ColumnWidth(i);
            sum += after.last();
        }
        EXPECT_EQ(lb->CellTextFits(1, c.column), c.fits);
        EXPECT_EQ(after[c.column] != before[c.column], c.grows) << before[c.column] << " " << after[c.column];
        int sumBefore = 0;
        for (int v : before)
            sumBefore += v;
        EXPECT_EQ(sum, sumBefore);   // what one column gains, the shares give
        EXPECT_EQ(lb->ColumnWidths(), QString::fromLatin1(c.widths));
        if (c.grows) {
            for (int i = 3; i <= 8; ++i)
                EXPECT_LE(after[i], before[i]) << i;
            EXPECT_GE(after[c.column], QFontMetrics(lb->Widget()->font()).horizontalAdvance(wide) + 8);
        }
    }
}

// The fit follows what the column shows as it changes: a longer text, a text made bold, a bigger
// font, a shorter text again. (The widths of texts once measured are kept, so a stale one would
// show here as a column that stays as it was.)
TEST(ListboxFit, TheFitFollowsTheTextsAndTheFontAsTheyChange)
{
    Window w;
    auto* lb = w.Add<Listbox>(PropertyRecord({{"Width", 600}, {"Height", 200}, {"ColumnCount", 4},
                                              {"ColumnWidths", QStringLiteral("5%,,,")}}));
    lb->AddRow(QStringList{QStringLiteral("1"), QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    lb->AddRow(QStringList{QStringLiteral("2"), QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    lb->SetColumnFitsText(0, true);
    w.Show();
    const int narrow = lb->ColumnWidth(0);
    const QString wide = QStringLiteral("1234.5678");

    lb->SetCell(1, 0, wide);
    const int plain = lb->ColumnWidth(0);
    EXPECT_GT(plain, narrow);
    EXPECT_TRUE(lb->CellTextFits(1, 0));

    lb->SetCellBold(1, 0, true);
    QFont bold = lb->Widget()->font();
    bold.setBold(true);
    EXPECT_GE(lb->ColumnWidth(0), QFontMetrics(bold).horizontalAdvance(wide) + 8);
    EXPECT_TRUE(lb->CellTextFits(1, 0));
    lb->SetCellBold(1, 0, false);
    EXPECT_EQ(lb->ColumnWidth(0), plain);

    lb->SetTextSize(30);   // pixels
    EXPECT_GT(lb->ColumnWidth(0), plain);
    EXPECT_TRUE(lb->CellTextFits(1, 0));

    lb->SetCell(1, 0, QStringLiteral("2"));
    lb->SetTextSize(0);
    EXPECT_EQ(lb->ColumnWidth(0), narrow);
}
