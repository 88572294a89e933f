// The Audacity label window under the offscreen platform.
#include "FlowFixture.h"

#include "formats/AudacityLabel.h"
#include "platform/framework/ui/Listbox.h"
#include "platform/framework/ui/TextControls.h"

TEST_F(FlowTest, ExportFillsTheWindowAndCreateMakesASessionOfTheRows)
{
    Globals::ExportAudacityLabels();
    AudacityLabel* w = Globals::wAudacityLabel;
    ASSERT_TRUE(w);
    // The expected text follows from the fixture's session of two 10 Hz segments lasting 0 s and
    // 30 s: each row runs from the end of the row before, so the second spans 0 to 30.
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
    // Each label after the first gives the gap to its predecessor: 5 - 0 = 5, 12.5 - 5 = 7.5 and
    // 20 - 12.5 = 7.5. A segment of 0 s leads them, so the total equals the last label, 20.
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
    // The step from 10 back to 4 would make a segment of -6 s, hence the word "negative" in the
    // message.
    Write(computer + "/back.txt", "10\t10\tA\n4\t4\tB\n");
    auto* w = AudacityLabel::OpenEmpty();
    fw::DialogScript::PushPath(computer + "/back.txt");
    w->btnLoadAudacity_Action();
    // The copied pointer keeps the old session alive, so equality later proves that no new one
    // took its place.
    const auto before = Globals::sess;
    w->btnCreateSessFromAudacity_Action();
    EXPECT_EQ(Globals::sess, before);
    ASSERT_EQ(Texts("MsgBox").size(), 1);
    EXPECT_TRUE(Texts("MsgBox")[0].contains("negative"));
    w->Close();
}
