// File > Import > Audacity Label File: each Load Audacity Label File replaces what the window
// shows, the list as well as the text, so the session made from the labels is the last file's.
#include "AppWindowFixture.h"

#include "dialogs/AudacityLabel.h"
#include "framework_ui/Listbox.h"
#include "framework_ui/TextControls.h"
#include "support/UserInput.h"

namespace {

// Drives the label window through two loads, a session creation and a failed load, using files
// written to the fixture's folder. Write supplies the input files and Times reads the result back
// from the global session, so Times means something only after the session has been created.
class LabelWindowLoad : public AppWindowTest {
protected:
    void TearDown() override
    {
        // The test ends with the label window still open, so windows are closed before the base
        // teardown, which runs last.
        CloseOtherWindows();
        LeaveWindow();
        AppWindowTest::TearDown();
    }
    QString Write(const char* name, const QByteArray& text)
    {
        const QString path = dir.filePath(QString::fromLatin1(name));
        // The local QFile closes when Write returns, so the text is on disk before a load reads
        // it.
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        return path;
    }
    static QList<double> Times()
    {
        // These are segment lengths, not the labels' positions on the time line.
        QList<double> t;
        for (const SegmentPtr& s : Globals::sess->segs)
            t << s->SegmentTime();
        return t;
    }
};

} // namespace

TEST_F(LabelWindowLoad, ASecondLoadReplacesTheListAndTheSessionHoldsOnlyItsLabels)
{
    const QString a = Write("a.txt", "5\t5\tA1\n12\t12\tA2\n20\t20\tA3\n");
    const QString b = Write("b.txt", "3\t3\tB1\n9\t9\tB2\n");
    ASSERT_TRUE(userinput::Choose(*w, {QStringLiteral("File"), QStringLiteral("Import"),
                                       QStringLiteral("Audacity Label File")}));
    AudacityLabel* labels = Globals::wAudacityLabel;
    ASSERT_NE(labels, nullptr);
    ASSERT_TRUE(userinput::Activate(labels));
    auto* load = labels->FindControl(QStringLiteral("btnLoadAudacity"));
    auto* create = labels->FindControl(QStringLiteral("btnCreateSessFromAudacity"));
    ASSERT_TRUE(load && create);

    // The path is queued before the click, because the click is what asks for it.
    fw::DialogScript::PushPath(a);
    userinput::Click(load);
    // Three rows here make the later count of two proof of replacement: appending would give five.
    ASSERT_EQ(labels->lstAudacityLabels()->ListCount(), 3);
    fw::DialogScript::PushPath(b);
    userinput::Click(load);
    EXPECT_EQ(labels->txtAAudacityRaw()->Text(), QStringLiteral("3\t3\tB1\n9\t9\tB2\n"));
    ASSERT_EQ(labels->lstAudacityLabels()->ListCount(), 2);
    EXPECT_EQ(labels->lstAudacityLabels()->Cell(0, 3), QStringLiteral("B1"));
    // Column 0 holds a row number counted from one and padded to two digits.
    EXPECT_EQ(labels->lstAudacityLabels()->Cell(1, 0), QStringLiteral("02"));

    userinput::Click(create);
    // Labels at 3 and 9 give a first segment of 0, then 3 - 0 = 3 and 9 - 3 = 6, which add up to
    // 9.
    EXPECT_EQ(Times(), QList<double>({0, 3, 6}));
    EXPECT_EQ(Globals::sess->TotalTime(), 9);
    EXPECT_TRUE(w->Title().startsWith(QStringLiteral("Orvane Basic Session Editor - b.txt")));

    // A load that fails (the file is gone) keeps what the window shows.
    fw::DialogScript::PushPath(dir.filePath(QStringLiteral("gone.txt")));
    userinput::Click(load);
    EXPECT_EQ(labels->lstAudacityLabels()->ListCount(), 2);
    EXPECT_EQ(labels->txtAAudacityRaw()->Text(), QStringLiteral("3\t3\tB1\n9\t9\tB2\n"));
}
