// The Audacity label window beside the real main window and its player (a stand-in back end):
// Import opens a further window each time, a double click on a label moves the player to its
// start, a selection scrolls the list, and a session made of labels of 0 s keeps one segment
// per label, so the clock selects the label of the playing segment.
#include "dialogs/AudacityLabel.h"
#include "model/Session.h"
#include "framework_ui/Listbox.h"
#include "framework_ui/TextControls.h"
#include "support/MenuChoice.h"
#include "PlayerFixture.h"
#include "support/BackgroundSettled.h"
#include "support/UserInput.h"

#include <QTest>

using fw::Timer;
using SW = SessionWindow;

namespace {

const QStringList kImportLabels = {"File", "Import", "Audacity Label File"};
const QStringList kExportLabels = {"File", "Export", "Audacity Label File"};

using userinput::Click;

// A double click as the pointer gives it: press, release, the second press, release.
void DoubleClick(fw::Listbox* list, QPoint at)
{
    QTest::mouseClick(list->Widget(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->Widget(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(list->Widget(), Qt::LeftButton, {}, at);
    testsupport::BackgroundSettled();   // the start looks at the file off the main thread
}

QList<double> Times(const Session& s)
{
    QList<double> out;
    for (const SegmentPtr& seg : s.segs)
        out << seg->SegmentTime();
    return out;
}

} // namespace

class LabelWindowTest : public PlayerTest {
protected:
    void TearDown() override
    {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* label = qobject_cast<AudacityLabel*>(top); label && label->isVisible())
                label->Close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Press(&SW::btnAudioStop_Action);
        Globals::sess.reset();
        Globals::Changed = false;
        PlayerTest::TearDown();
    }
    AudacityLabel* Import()
    {
        AudacityLabel* before = Globals::wAudacityLabel;
        EXPECT_TRUE(testsupport::ChooseMenu(w(), kImportLabels));
        EXPECT_NE(Globals::wAudacityLabel, before);
        return Globals::wAudacityLabel;
    }
    // Loads a label file through the window's Load button.
    void Load(AudacityLabel* win, const QString& path)
    {
        fw::DialogScript::PushPath(path);
        Click(win->FindControl("btnLoadAudacity"));
    }
};

TEST_F(LabelWindowTest, ImportOpensAFurtherWindowEachTimeWithItsColumns)
{
    AudacityLabel* first = Import();
    ASSERT_NE(first, nullptr);
    AudacityLabel* second = Import();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_TRUE(first->isVisible());
    EXPECT_TRUE(second->isVisible());

    // "Seg#" takes a tenth of the list, the other four share the rest; vertical grid lines.
    fw::Listbox* list = second->lstAudacityLabels();
    EXPECT_TRUE(list->GridLinesVertical());
    int all = 0;
    for (int c = 0; c < 5; ++c)
        all += list->ColumnWidth(c);
    EXPECT_NEAR(list->ColumnWidth(0), all * 0.1, 1.0);
    for (int c = 2; c < 5; ++c)   // what is left over by whole pixels goes to one column
        EXPECT_NEAR(list->ColumnWidth(c), list->ColumnWidth(1), 3.0) << c;

    // Closing the older window empties the variable; the newer one stays open and usable.
    first->Close();
    EXPECT_EQ(Globals::wAudacityLabel, nullptr);
    EXPECT_TRUE(second->isVisible());
}

TEST_F(LabelWindowTest, ADoubleClickOnALabelMovesThePlayerToItsStart)
{
    const QString labels = sDir->filePath("starts.txt");
    audiofix::WriteFile(labels, "5\t5\tA\n12.5\t12.5\tB\n20\t20\tC\n");
    Globals::sess = std::make_shared<Session>(true);
    AudacityLabel* win = Import();
    ASSERT_NE(win, nullptr);
    Load(win, labels);
    fw::Listbox* rows = win->lstAudacityLabels();
    ASSERT_EQ(rows->ListCount(), 3);
    const auto cell = [&](int row) { return rows->CellRect(row, 3).center(); };

    // No song loaded: nothing happens.
    DoubleClick(rows, cell(1));
    EXPECT_FALSE(w().MoviePlayer1()->GetMovie());

    AddSongs({"long.wav"});
    Press(&SW::btnAudioPlay_Action);
    backend().position = 100;
    DoubleClick(rows, cell(1));
    EXPECT_DOUBLE_EQ(backend().position, 12.5);
    // The song's end comes at its new end.
    EXPECT_EQ(w().AudioTrackTimer()->Mode(), Timer::ModeSingle);
    EXPECT_EQ(w().AudioTrackTimer()->Period(), 287500);
    DoubleClick(rows, cell(2));
    EXPECT_DOUBLE_EQ(backend().position, 20);
    // A press below the rows hit none: its double click moves nothing.
    DoubleClick(rows, QPoint(cell(0).x(), rows->Height() - 3));
    EXPECT_DOUBLE_EQ(backend().position, 20);
}

TEST_F(LabelWindowTest, ASelectionScrollsTheListToTheRowAddedLast)
{
    QByteArray many;
    for (int i = 1; i <= 40; ++i)
        many += QByteArray::number(i * 5) + "\t" + QByteArray::number(i * 5) + "\tL\n";
    const QString labels = sDir->filePath("many.txt");
    audiofix::WriteFile(labels, many);
    AudacityLabel* win = Import();
    ASSERT_NE(win, nullptr);
    Load(win, labels);
    fw::Listbox* rows = win->lstAudacityLabels();
    ASSERT_EQ(rows->ListCount(), 40);
    rows->SetScrollPosition(0);
    ASSERT_EQ(rows->ScrollPosition(), 0);
    // A click on the first row: the list scrolls to its end.
    QTest::mouseClick(rows->Widget(), Qt::LeftButton, {}, rows->CellRect(0, 1).center());
    EXPECT_EQ(rows->ListIndex(), 0);
    EXPECT_EQ(rows->ScrollPosition(), 40 - rows->VisibleRowCount());
    EXPECT_GT(rows->ScrollPosition(), 0);
}

TEST_F(LabelWindowTest, LabelsOfNoLengthEachMakeASegmentAndTheClockSelectsTheirRows)
{
    // A session of 0, 30 and 60 s, exported to a label window from the menu.
    Globals::sess = std::make_shared<Session>(true);
    ASSERT_TRUE(testsupport::ChooseMenu(w(), {"Segment Tools", "Add Segment"}));
    ASSERT_EQ(Globals::sess->numSegs(), 3);
    Globals::sess->segs[1]->SetSegmentTime(30);
    Globals::sess->segs[2]->SetSegmentTime(60);
    Globals::sess->CalcTotalTime(false);
    ASSERT_TRUE(testsupport::ChooseMenu(w(), kExportLabels));
    AudacityLabel* win = Globals::wAudacityLabel;
    ASSERT_NE(win, nullptr);
    fw::Listbox* rows = win->lstAudacityLabels();
    ASSERT_EQ(rows->ListCount(), 3);
    EXPECT_EQ((QStringList{rows->Cell(0, 4), rows->Cell(1, 4), rows->Cell(2, 4)}), (QStringList{"0", "30", "60"}));

    fw::DialogScript::PushMsgBoxResult(fw::MR_No);   // "Save Changes?"
    Click(win->FindControl("btnCreateSessFromAudacity"));
    EXPECT_EQ(Times(*Globals::sess), (QList<double>{0, 0, 30, 60}));
    EXPECT_EQ(Globals::sess->TotalTime(), 90);

    // Row n - 1 is the label of segment n: the 30 s label while 0..30 s plays, then the 60 s one.
    AddSongs({"long.wav"});
    Press(&SW::btnAudioPlay_Action);
    for (auto [position, row] : {std::pair{10.0, 1}, {45.0, 2}}) {
        backend().position = position;
        Press(&SW::AudioTimer1_Action);
        EXPECT_EQ(rows->ListIndex(), row) << position;
        EXPECT_EQ(rows->Cell(row, 4), row == 1 ? "30" : "60") << position;
    }
}
