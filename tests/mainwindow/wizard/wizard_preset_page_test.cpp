// A saved preset loads back into the real Wizard page.
#include "../NavigationFixture.h"

#include "codecs/WizardPreset.h"
#include "support/WizardPresetSample.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

// Controls are reached by name, index and property name. An index of -1 addresses a control that
// stands alone, while a button group such as rdLightPhase takes the button's position, 0 to 2.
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

    // The preset goes out as XML text and is parsed again before loading, so writer and reader are
    // checked together. The assert stops the test here on failure, since the page would still hold
    // the values set above.
    ASSERT_TRUE(Globals::LoadWzPreset(fw::XmlDocument(wizardpreset::Document(p).ToString())));

    // ListIndex 2 was chosen above, so loading has to move the popup back to "Custom".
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
    // These numbers are written out instead of being read from p, so a change to the sample preset
    // has to be repeated here.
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

TEST_F(WizardPresetPage, TheFilesSegmentLengthOutlastsTheFadeTimesSuggestion)
{
    // Each fade time suggests a segment length from the session length in the preset's unit
    // (600 s with fades of 20 and 40 suggest 54; 12 minutes with fades of 20 and 40 suggest
    // 66): the file's own length is what the page shows after Load Preset.
    struct Case {
        // The page starts on the unit the file does not use (0 against 1, then 1 against 0), so
        // each load has to switch it.
        int pageUnit;
        const char* sessLen;
        int unit;
        const char* caption;
    };
    const Case cases[] = {{0, "600", 1, "secs"}, {1, "12", 0, "mins"}};
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        // The page as the user left it: another unit, its own lengths and no fades.
        w().bvlTimeSel()->SetMenuValue(c.pageUnit);
        FormEvent e;
        w().bvlTimeSel_Action(w().bvlTimeSel(), e);
        set("txtWzSessLen", -1, "Text", "30");
        set("txtWzSegLen", -1, "Text", "99");
        set("txtWzFadeInTime", -1, "Text", "0");
        set("txtWzFadeOuttime", -1, "Text", "0");

        WizardPreset p = testsupport::SamplePreset();
        p.sectionLength = QString::fromLatin1(c.sessLen);
        p.sectionUnits = c.unit;
        // 45 differs from both suggestions, 54 and 66, and from the 99 left on the page, so a
        // wrong source shows up in the result.
        p.segmentLength = "45";
        p.fadeIn = p.fadeOut = true;
        p.fadeInTime = "20";
        p.fadeOutTime = "40";
        const QString path = dir.filePath(QStringLiteral("preset%1.orp").arg(c.unit));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(wizardpreset::Document(p).ToString().toUtf8());
        // Closing flushes the text to disk before the page reads the file.
        f.close();
        // The path is queued before the button's handler runs, so that it is waiting when the
        // handler asks for a file.
        fw::DialogScript::PushPath(path);
        w().btnLoadWzPreset_Action(w().btnLoadWzPreset(), e);

        EXPECT_EQ(w().bvlTimeSel()->MenuValue(), c.unit);
        EXPECT_EQ(w().bvlTimeSel()->Caption(), c.caption);
        EXPECT_EQ(w().txtWzSessLen()->Text(), c.sessLen);
        EXPECT_EQ(w().txtWzSegLen()->Text(), "45");
        EXPECT_EQ(w().txtWzFadeInTime()->Text(), "20");
        EXPECT_EQ(w().txtWzFadeOuttime()->Text(), "40");
        EXPECT_TRUE(prop("chkWzFadeIn", -1, "Value").toBool());
        EXPECT_TRUE(prop("chkWzFadeOut", -1, "Value").toBool());
    }
    // The last case already ends on minutes; this keeps the end state the same if the cases are
    // reordered.
    w().bvlTimeSel()->SetMenuValue(0);
    FormEvent e;
    w().bvlTimeSel_Action(w().bvlTimeSel(), e);
}

TEST_F(WizardPresetPage, DisplayFillsTheXmlList)
{
    // A default preset is enough here: its document gives 27 list rows, and the first cell holds
    // its name.
    Globals::DisplayXML(wizardpreset::Document(WizardPreset()));
    EXPECT_EQ(w().XMLList()->ListCount(), 27);
    EXPECT_EQ(w().XMLList()->Cell(0, 0), "Test Preset 1");
}
