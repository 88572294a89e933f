// A saved preset loads back into the real Wizard page.
#include "../NavigationFixture.h"

#include "formats/codecs/WizardPreset.h"

namespace {

class WizardPresetPage : public NavigationTest {
protected:
    QVariant prop(const char* c, int i, const char* p) const
    {
        return sWindow->ControlProperty(QString::fromLatin1(c), i, QString::fromLatin1(p));
    }
    void set(const char* c, int i, const char* p, const QVariant& v)
    {
        sWindow->SetControlProperty(QString::fromLatin1(c), i, QString::fromLatin1(p), v);
    }
};

} // namespace

TEST_F(WizardPresetPage, LoadRestoresTheListedControls)
{
    WizardPreset p;
    p.sectionLength = "15";
    p.sectionUnits = 1;
    p.segmentLength = "45";
    p.segmentVary = true;
    p.mood = 9;
    p.primaryLight = "7.83";
    p.lightProbability = 4;
    p.highLight = "12";
    p.lowLight = "6";
    p.soundType = 1;
    p.primarySound = "220";
    p.soundProbability = 3;
    p.highSound = "300";
    p.lowSound = "150";
    p.ledPattern[0] = false;
    p.ledPattern[1] = true;
    p.soundPattern[0] = false;
    p.soundPattern[2] = true;
    p.alignment = false;
    p.fadeIn = false;
    p.fadeOut = true;
    p.fadeInTime = "0";
    p.fadeOutTime = "40";

    // A page that differs everywhere.
    set("mnuWzSessType", -1, "ListIndex", 2);
    set("rdLightPhase", 2, "Value", true);
    set("txtWzSegLen", -1, "Text", "99");
    set("chkWzFadeIn", -1, "Value", true);

    ASSERT_TRUE(Globals::LoadWzPreset(fw::XmlDocument(wizardpreset::Document(p).ToString())));

    EXPECT_EQ(prop("mnuWzSessType", -1, "Text").toString(), "Custom");
    EXPECT_EQ(prop("bvlTimeSel", -1, "MenuValue").toInt(), 1);
    EXPECT_EQ(prop("bvlTimeSel", -1, "Caption").toString(), "secs");
    const struct {
        const char* control;
        QString text;
    } texts[] = {{"txtWzSessLen", "15"}, {"txtWzSegLen", "45"}, {"txtWzFreq", "7.83"},
                 {"txtWzFreqHi", "12"}, {"txtWzFreqLo", "6"}, {"txtWzSndFreq", "220"},
                 {"txtWzSndFreqHi", "300"}, {"txtWzSndFreqLo", "150"},
                 {"txtWzFadeInTime", "0"}, {"txtWzFadeOuttime", "40"}};
    for (const auto& t : texts)
        EXPECT_EQ(prop(t.control, -1, "Text").toString(), t.text) << t.control;
    EXPECT_EQ(prop("sldMood", -1, "Value").toInt(), 9);
    EXPECT_EQ(prop("sldWzPrimaryLikely", -1, "Value").toInt(), 4);
    EXPECT_EQ(prop("sldWzPrimarySndLikely", -1, "Value").toInt(), 3);
    EXPECT_EQ(prop("mnuWzSndType", -1, "ListIndex").toInt(), 1);
    EXPECT_TRUE(prop("chkWzVary", -1, "Value").toBool());
    EXPECT_FALSE(prop("chkSyncLightSnd", -1, "Value").toBool());
    EXPECT_FALSE(prop("chkWzFadeIn", -1, "Value").toBool());
    EXPECT_TRUE(prop("chkWzFadeOut", -1, "Value").toBool());
    // One button on in each group.
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(prop("rdLightPhase", k, "Value").toBool(), k == 1) << k;
        EXPECT_EQ(prop("rdSndPhase", k, "Value").toBool(), k == 2) << k;
    }
}

TEST_F(WizardPresetPage, DisplayFillsTheXmlList)
{
    Globals::DisplayXML(wizardpreset::Document(WizardPreset()));
    EXPECT_EQ(w().XMLList()->ListCount(), 27);
    EXPECT_EQ(w().XMLList()->Cell(0, 0), "Test Preset 1");
}
