// The playlist menu's two wizard items set the Wizard page's unit as the selector does when
// the user picks "mins": caption, length locks and the session length's conversion follow,
// also when a song's length cannot be read.
#include "PlayerFixture.h"

#include "model/Session.h"
#include "framework_core/Clipboard.h"
#include "framework_base/Text.h"
#include "framework_ui/Menu.h"

namespace {

class PlaylistWizardItems : public PlayerTest {
protected:
    void SetUp() override
    {
        PlayerTest::SetUp();
        Globals::lstParamsChkd.clear();
        // Three segments of 20 s, so that "frozen" can be chosen.
        auto s = std::make_shared<Session>(true);
        s->segs.clear();
        for (int i = 0; i < 3; ++i) {
            SegmentPtr seg = s->MakeSegment(false);
            seg->SetSegmentTime(i == 0 ? 0 : 20);
            s->segs.push_back(seg);
        }
        s->SetNumSegs(3);
        s->NumberSegments();
        s->SetCurSegNum(1);
        Globals::sess = s;
        AddSongs({"long.wav"});
        w().lstAudioPlaylist()->SetListIndex(0);
        w().TabPanel1()->SetValue(5);
    }
    void TearDown() override
    {
        Pick(0);   // leave the page in minutes, its lengths usable
        Globals::sess.reset();
        PlayerTest::TearDown();
    }
    // The user's pick in the units selector's menu.
    static void Pick(int unit)
    {
        w().bvlTimeSel()->SetMenuValue(unit);
        FormEvent e;
        e.name = QStringLiteral("Action");
        w().bvlTimeSel_Action(w().bvlTimeSel(), e);
    }
    static bool LengthsUsable()
    {
        return w().txtWzSessLen()->Enabled() && w().txtWzSegLen()->Enabled() && w().chkWzVary()->Enabled();
    }
};

} // namespace

TEST_F(PlaylistWizardItems, EveryWizardItemEndsOnMinutesAsTheSelectorSetsThem)
{
    struct Case {
        const char* item;
        double song;        // the selected row's length cell
        int from;           // the unit the page was on
        const char* sessLen;   // the session length shown before
        QString wantLen;    // the session length shown after
        bool refused;       // "Current song length cannot be read."
    };
    const Case cases[] = {
        // A song whose length cannot be read still moves the page to minutes, converting
        // what it showed as the selector does, and from "frozen" frees the lengths again.
        {"Set Wizard to Selected Song Length", 0, 1, "120", fw::Str(120.0 / 60.0), true},
        {"Set Wizard to Selected Song Length", 0.5, 2, "7", "7", true},
        {"Set Wizard to Selected Song Length", 245, 1, "120", fw::Str(245.0 / 60.0), false},
        {"Set Wizard to Selected Song Length", 245, 2, "7", fw::Str(245.0 / 60.0), false},
        {"Set Wizard to Current Playlist Length", 245, 1, "120", fw::Str(300.0 / 60.0), false},
        {"Set Wizard to Current Playlist Length", 245, 2, "7", fw::Str(300.0 / 60.0), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.item) + " song " + std::to_string(c.song) + " from " + std::to_string(c.from));
        Pick(0);
        Pick(c.from);
        w().txtWzSessLen()->SetText(QString::fromLatin1(c.sessLen));
        ASSERT_EQ(w().bvlTimeSel()->Caption(), c.from == 1 ? "secs" : "frozen");
        ASSERT_EQ(LengthsUsable(), c.from != 2);
        w().lstAudioPlaylist()->SetCellTag(0, 2, c.song);
        fw::DialogScript::ClearRecords();

        Menu(QString::fromLatin1(c.item));

        EXPECT_EQ(w().bvlTimeSel()->MenuValue(), 0);
        EXPECT_EQ(w().bvlTimeSel()->Caption(), "mins");
        EXPECT_TRUE(LengthsUsable());
        EXPECT_EQ(w().txtWzSessLen()->Text(), c.wantLen);
        if (c.refused) {
            ASSERT_FALSE(fw::DialogScript::Records().isEmpty());
            EXPECT_EQ(fw::DialogScript::LastText(), "Current song length cannot be read.");
            EXPECT_EQ(w().TabPanel1()->Value(), 5);
        } else {
            EXPECT_TRUE(fw::DialogScript::Records().isEmpty()) << fw::DialogScript::LastText().toStdString();
            EXPECT_EQ(w().TabPanel1()->Value(), 1);
        }
    }
}
