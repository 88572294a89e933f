// A saved preset loads back into the real Wizard page.
#include "../NavigationFixture.h"

#include "formats/codecs/WizardPreset.h"
#include "support/WizardPresetSample.h"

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
    const WizardPreset p = testsupport::SamplePreset();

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
    } texts[] = {{"txtWzSessLen", p.sectionLength}, {"txtWzSegLen", p.segmentLength},
                 {"txtWzFreq", p.primaryLight}, {"txtWzFreqHi", p.highLight},
                 {"txtWzFreqLo", p.lowLight}, {"txtWzSndFreq", p.primarySound},
                 {"txtWzSndFreqHi", p.highSound}, {"txtWzSndFreqLo", p.lowSound},
                 {"txtWzFadeInTime", p.fadeInTime}, {"txtWzFadeOuttime", p.fadeOutTime}};
    for (const auto& t : texts)
        EXPECT_EQ(prop(t.control, -1, "Text").toString(), t.text) << t.control;
    EXPECT_EQ(prop("sldMood", -1, "Value").toInt(), 17);
    EXPECT_EQ(prop("sldWzPrimaryLikely", -1, "Value").toInt(), 4);
    EXPECT_EQ(prop("sldWzPrimarySndLikely", -1, "Value").toInt(), 3);
    EXPECT_EQ(prop("mnuWzSndType", -1, "ListIndex").toInt(), 2);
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
