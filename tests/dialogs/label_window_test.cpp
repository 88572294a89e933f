// The Audacity label window under the offscreen platform.
#include "formats/FlowFixture.h"

#include "dialogs/AudacityLabel.h"
#include "framework_ui/Listbox.h"
#include "framework_ui/TextControls.h"

// Takes Audacity labels through their window in both directions: the session is exported as label
// rows and saved to a file, and label files are loaded and made into a new session. File paths and
// answers are queued before the button press that uses them. Creating turns label times into
// segment lengths, checks the result as a whole, asks about unsaved changes and only then replaces
// Globals::sess, so a refusal or a Cancel leaves the old session in place.
TEST_F(FlowTest, ExportFillsTheWindowAndCreateMakesASessionOfTheRows)
{
    Globals::ExportAudacityLabels();
    AudacityLabel* w = Globals::wAudacityLabel;
    ASSERT_TRUE(w);
    EXPECT_EQ(w->txtAAudacityRaw()->Text(), "0\t0\t01: 10.hz\n0\t30\t02: 10.hz\n");
    ASSERT_EQ(w->lstAudacityLabels()->ListCount(), 2);
    EXPECT_EQ(w->lstAudacityLabels()->Cell(1, 4), "30");

    fw::DialogScript::PushPath(computer + "/labels.txt");
    w->btnExportAudacityLabel_Action();
    EXPECT_EQ(Read(computer + "/labels.txt"), "0\t0\t01: 10.hz\n0\t30\t02: 10.hz\n");

    Write(computer + "/points.txt", "5\t5\tA\n12.5\t12.5\tB\n20\t20\tC\n");
    auto* fresh = AudacityLabel::OpenEmpty();
    fw::DialogScript::PushPath(computer + "/points.txt");
    fresh->btnLoadAudacity_Action();
    fresh->btnCreateSessFromAudacity_Action();
    // After an opening segment of 0 s, each length is the gap from the label before: 5 - 0, 12.5 -
    // 5 and 20 - 12.5.
    EXPECT_EQ(TimesOf(*Globals::sess), QList<double>({0, 5, 7.5, 7.5}));
    EXPECT_EQ(Globals::sess->TotalTime(), 20);
    EXPECT_EQ(win.title, "Orvane Basic Session Editor - points.txt*");
    EXPECT_TRUE(Globals::Changed);
    fresh->Close();
    w->Close();
    EXPECT_EQ(Globals::wAudacityLabel, nullptr);
}

TEST_F(FlowTest, LabelsOutOfOrderAreRefused)
{
    // The second label lies 6 s before the first, which would make a segment of -6 s.
    Write(computer + "/back.txt", "10\t10\tA\n4\t4\tB\n");
    auto* w = AudacityLabel::OpenEmpty();
    fw::DialogScript::PushPath(computer + "/back.txt");
    w->btnLoadAudacity_Action();
    const auto before = Globals::sess;
    w->btnCreateSessFromAudacity_Action();
    EXPECT_EQ(Globals::sess, before);
    ASSERT_EQ(Texts("MsgBox").size(), 1);
    EXPECT_TRUE(Texts("MsgBox")[0].contains("negative"));
    w->Close();
}

TEST_F(FlowTest, LabelsAreCheckedAsTheWholeNewSessionBeforeAnythingChanges)
{
    QByteArray many;
    for (int i = 1; i <= 300; ++i)
        many += QByteArray::number(i * 2) + "\t" + QByteArray::number(i * 2) + "\tL\n";
    Write(computer + "/gap.txt", "0\t0\tA\n200000\t200000\tB\n");
    Write(computer + "/many.txt", many);
    Globals::sess->segs.front()->SetFrequency(12);
    // The session has unsaved changes from here on, so a save question would come up if the size
    // check ran after it.
    Globals::handleChanged();
    const auto before = Globals::sess;
    const QString title = win.title;
    // The two files pass the limit in different ways: gap.txt has one gap of 200000 s, which at
    // 600 s a piece needs 334 segments, and many.txt has 300 labels 2 s apart.
    for (const char* file : {"gap.txt", "many.txt"}) {
        auto* w = AudacityLabel::OpenEmpty();
        fw::DialogScript::PushPath(computer + "/" + file);
        w->btnLoadAudacity_Action();
        fw::DialogScript::ClearRecords();
        w->btnCreateSessFromAudacity_Action();
        // One message, before the save question, and the session as it was.
        EXPECT_EQ(Texts(), QStringList({"A session can hold at most 255 segments. "
                                        "The session was not changed."})) << file;
        EXPECT_EQ(Globals::sess, before) << file;
        EXPECT_EQ(TimesOf(*Globals::sess), QList<double>({0, 30})) << file;
        EXPECT_EQ(win.title, title) << file;
        EXPECT_TRUE(Globals::Changed) << file;
        w->Close();
    }
}

TEST_F(FlowTest, LabelsPastTheSegmentLimitAreSplitAndZeroLengthsKept)
{
    // 1500 s after the first label: three pieces; the first label's 0 s row is a segment too.
    Write(computer + "/long.txt", "0\t0\tA\n1500\t1500\tB\n");
    auto* w = AudacityLabel::OpenEmpty();
    fw::DialogScript::PushPath(computer + "/long.txt");
    w->btnLoadAudacity_Action();
    w->btnCreateSessFromAudacity_Action();
    EXPECT_TRUE(Texts("MsgBox").isEmpty());
    // The first 0 opens the session, the second is the label at 0 s, and 1500 is cut into 600, 600
    // and 300.
    EXPECT_EQ(TimesOf(*Globals::sess), QList<double>({0, 0, 600, 600, 300}));
    EXPECT_EQ(Globals::sess->numSegs(), 5);
    EXPECT_EQ(Globals::sess->TotalTime(), 1500);
    EXPECT_EQ(win.grid.size(), 5);
    w->Close();
}

TEST_F(FlowTest, CreateFromLabelsAsksToSaveChangesFirst)
{
    Write(computer + "/points.txt", "5\t5\tA\n12.5\t12.5\tB\n");
    auto* w = AudacityLabel::OpenEmpty();
    fw::DialogScript::PushPath(computer + "/points.txt");
    w->btnLoadAudacity_Action();
    Globals::handleChanged();
    const auto before = Globals::sess;
    fw::DialogScript::ClearRecords();
    fw::DialogScript::PushMsgBoxResult(fw::MR_Cancel);
    w->btnCreateSessFromAudacity_Action();
    EXPECT_EQ(Texts("MsgBox"), QStringList({"Save Changes?"}));
    EXPECT_EQ(Globals::sess, before);

    fw::DialogScript::PushMsgBoxResult(fw::MR_No);
    // The window kept its rows through the Cancel, so the same press works again without another
    // load.
    w->btnCreateSessFromAudacity_Action();
    EXPECT_NE(Globals::sess, before);
    EXPECT_EQ(TimesOf(*Globals::sess), QList<double>({0, 5, 7.5}));
    w->Close();
}
