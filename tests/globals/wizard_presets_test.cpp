// A preset sets the Wizard page in a fixed order, and the XML page lists its values.
#include "codecs/WizardPreset.h"
#include "globals/Globals.h"
#include "support/FakeSessionWindow.h"

#include <gtest/gtest.h>

namespace {

// Records the order in which the preset sets the page's controls.
class RecordingWindow : public FakeSessionWindow {
public:
    void SetControlProperty(const QString& control, int index, const QString& property,
                            const QVariant& value) override
    {
        // A negative index means a single control, recorded as "sldMood.Value"; a member of a
        // control array carries its number, as in "rdLightPhase2.Value". The order checks below
        // look up these exact texts.
        order << control + (index >= 0 ? QString::number(index) : QString()) + "." + property;
        // The call is passed on so that the values can still be read back through Text and Prop.
        FakeSessionWindow::SetControlProperty(control, index, property, value);
    }
    QStringList order;
};

} // namespace

TEST(WizardPresetsTest, LoadSetsThePageInOrderAndTheSegmentLengthLast)
{
    RecordingWindow w;
    FakeSessionWindow::Scope scope(w);
    WizardPreset p;
    p.sectionLength = "40";
    p.sectionUnits = 1;
    p.segmentLength = "45";
    p.mood = 12;
    p.ledPattern[0] = false;
    p.ledPattern[2] = true;
    p.fadeInTime = "4";
    ASSERT_TRUE(Globals::LoadWzPreset(wizardpreset::Document(p)));

    EXPECT_EQ(w.Text("txtWzSessLen"), "40");
    EXPECT_EQ(w.Prop("bvlTimeSel", "MenuValue"), 1);
    // The caption is not set by the test; it has to follow from the unit value 1.
    EXPECT_EQ(w.Prop("bvlTimeSel", "Caption"), "secs");
    EXPECT_EQ(w.Prop("mnuWzSessType", "ListIndex"), 0);
    EXPECT_EQ(w.Prop("sldMood", "Value"), 12);
    // The place in ledPattern is also the index of the control, so entry 2 switches rdLightPhase
    // 2.
    EXPECT_EQ(w.Prop("rdLightPhase", "Value", 2), true);
    EXPECT_EQ(w.Prop("rdLightPhase", "Value", 0), false);
    EXPECT_EQ(w.Text("txtWzFadeInTime"), "4");

    const QStringList o = w.order;
    // This finds the first time a control is set. The segment length is set more than once, which
    // is why its checks use lastIndexOf.
    const auto at = [&o](const char* k) { return o.indexOf(QString::fromLatin1(k)); };
    EXPECT_LT(at("txtWzSessLen.Text"), at("bvlTimeSel.MenuValue"));
    EXPECT_LT(at("mnuWzSessType.ListIndex"), at("txtWzFreq.Text"));
    EXPECT_LT(at("sldMood.Value"), at("txtWzFreq.Text"));
    EXPECT_LT(at("rdLightPhase2.Value"), at("chkSyncLightSnd.Value"));
    EXPECT_LT(at("chkSyncLightSnd.Value"), at("rdSndPhase0.Value"));
    // The segment length comes again after the fade times, whose suggestion would replace it.
    EXPECT_EQ(o.lastIndexOf("txtWzSegLen.Text"), o.size() - 1);
    EXPECT_GT(o.lastIndexOf("txtWzSegLen.Text"), at("txtWzFadeOuttime.Text"));
}

TEST(WizardPresetsTest, ADocumentWithoutAPresetChangesNothing)
{
    RecordingWindow w;
    FakeSessionWindow::Scope scope(w);
    // The first document has Preset as its root element and is refused although it carries a
    // preset attribute; the second has a root with nothing in it.
    for (const char* xml : {"<Preset section_length=\"30\"/>", "<Wizard/>"}) {
        EXPECT_FALSE(Globals::LoadWzPreset(fw::XmlDocument(QString::fromLatin1(xml))));
    }
    // The refusal must come before the first control is set, or the page would be left half
    // changed.
    EXPECT_TRUE(w.order.isEmpty());
}

TEST(WizardPresetsTest, DisplayListsTheValues)
{
    FakeSessionWindow w;
    FakeSessionWindow::Scope scope(w);
    fw::XmlDocument doc = wizardpreset::Document(WizardPreset());
    Globals::DisplayXML(doc);
    QStringList rows = w.Prop("XMLList", "Rows").toStringList();
    // One preset takes 27 rows, and its name comes first.
    ASSERT_EQ(rows.size(), 27);
    EXPECT_EQ(rows.first(), "Test Preset 1");
    // The added element has no attributes, yet it still takes its full 27 rows. Two presets make
    // 54; if the second call kept the old rows, there would be 81.
    doc.DocumentElement().AppendElement("Preset");
    Globals::DisplayXML(doc);
    EXPECT_EQ(w.Prop("XMLList", "Rows").toStringList().size(), 54);   // replaced, not added
}
