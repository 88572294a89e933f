// Importing real Gnaural schedules into the current session.
#include "FlowFixture.h"
#include "formats/SessionFiles.h"

#include "formats/codecs/GnauralSchedule.h"

#include <cmath>

TEST_F(FlowTest, RealSchedulesImportOneSegmentPerEntrySplitAt600Seconds)
{
    for (const char* name : {"PowerNap.gnaural", "DefaultMeditationSession.gnaural"}) {
        SCOPED_TRACE(name);
        const QString path = computer + "/" + name;
        QFile::remove(path);
        ASSERT_TRUE(QFile::copy(FormatsFixture(name), path));
        const auto voice = gnaural::Parse(QString::fromUtf8(Read(path))).voices.value(0);
        ASSERT_FALSE(voice.entries.isEmpty());
        int expected = 1;
        double total = 0;
        for (const auto& e : voice.entries) {
            const double d = gnaural::Number(e.duration);
            total += d;
            if (d > 0) expected += int(std::ceil(d / 600));
        }
        Globals::sess = std::make_shared<Session>(true);
        Globals::sess->SetSessPath(computer + "/Earlier");
        Globals::orlOnCard = fw::FolderItem(card + "/3 ORL/Earlier.orl");
        Globals::removeChanged();
        fw::DialogScript::ClearRecords();
        fw::DialogScript::PushPath(path);
        sessionfiles::ImportGnaural(*Globals::sess);
        EXPECT_EQ(Texts("MsgBox"), QStringList());
        const Session& s = *Globals::sess;
        EXPECT_EQ(int(s.segs.size()), expected);
        EXPECT_EQ(s.numSegs(), expected);
        EXPECT_EQ(s.segs.front()->SegmentTime(), 0);
        for (const auto& seg : s.segs) {
            EXPECT_LE(seg->SegmentTime(), 600);
            EXPECT_EQ(seg->DepthSound(), 0);
            EXPECT_LE(seg->Frequency(), 65);
            EXPECT_LE(seg->PitchLeft(), 655);
            EXPECT_NEAR(seg->PitchLeft() - seg->PitchRight(), seg->Frequency(), 1e-6);
        }
        double sum = 0;
        for (const auto& seg : s.segs) sum += seg->SegmentTime();
        EXPECT_NEAR(sum, total, 1e-6);
        EXPECT_EQ(s.SessName(), QString(name).remove(".gnaural"));
        EXPECT_EQ(win.title, "Orvane Basic Session Editor - " + s.SessName() + "*");
        EXPECT_TRUE(s.SessPath().isEmpty());
        EXPECT_TRUE(Globals::orlOnCard.IsNull());
        EXPECT_TRUE(Globals::Changed);
        EXPECT_EQ(win.Prop("TabPanel1", "Value").toInt(), 3);
        EXPECT_TRUE(win.Prop("bvlGraphSel", "Value", 8).toBool());
    }
}

TEST_F(FlowTest, SchedulesWithoutUsableEntriesChangeNothing)
{
    const QString waves = computer + "/waves.gnaural";
    ASSERT_TRUE(QFile::copy(FormatsFixture("waves.gnaural"), waves));
    Write(computer + "/broken.gnaural", "<schedule><voice>");
    Write(computer + "/negative.gnaural",
          "<schedule><voice><type>0</type><entries><entry duration=\"-30\" beatfreq=\"4\" "
          "basefreq=\"100\" volume_left=\"1\"/></entries></voice></schedule>");
    struct Case { QString path; QString message; } cases[] = {
        {waves, "Could not locate entries to import"},
        {computer + "/broken.gnaural", "Could not load file. Check for corruption."},
        {computer + "/negative.gnaural", "duration"},
        {computer + "/missing.gnaural", "The selected file is not a valid GNaural schedule."},
    };
    Globals::sess->SetSessName("Mine");
    const QString title = win.title;
    for (const Case& c : cases) {
        fw::DialogScript::ClearRecords();
        fw::DialogScript::PushPath(c.path);
        sessionfiles::ImportGnaural(*Globals::sess);
        ASSERT_EQ(Texts("MsgBox").size(), 1) << c.path.toStdString();
        EXPECT_TRUE(Texts("MsgBox")[0].contains(c.message)) << Texts("MsgBox")[0].toStdString();
        EXPECT_EQ(Globals::sess->segs.size(), 2u);
        EXPECT_EQ(Globals::sess->SessName(), "Mine");
        EXPECT_EQ(win.title, title);
        EXPECT_FALSE(Globals::Changed);
    }
}

TEST_F(FlowTest, GnauralImportAsksBeforeReplacingChanges)
{
    const QString path = computer + "/PowerNap.gnaural";
    ASSERT_TRUE(QFile::copy(FormatsFixture("PowerNap.gnaural"), path));
    Globals::handleChanged();
    fw::DialogScript::PushPath(path);
    fw::DialogScript::PushMsgBoxResult(fw::MR_Cancel);
    sessionfiles::ImportGnaural(*Globals::sess);
    EXPECT_EQ(Texts("MsgBox"), QStringList({"Save Changes?"}));
    EXPECT_EQ(Globals::sess->segs.size(), 2u);
}
