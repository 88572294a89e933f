// The wizard preset document: written in its fixed form, read back whole, and read safely
// from files the program did not write.
#include "codecs/WizardPreset.h"
#include "support/WizardPresetSample.h"

#include <gtest/gtest.h>

namespace {

WizardPreset sample() { return testsupport::SamplePreset(); }

// Parses from text, so the tests meet a document as it would come from a file, not one built in
// memory.
fw::XmlDocument parse(const QString& xml) { return fw::XmlDocument(xml); }

} // namespace

// The order of the attributes is part of the fixed form, so they are compared as a list and not
// looked up one by one. Booleans are written as "True" and "False".
TEST(WizardPresetTest, WritesTwentySixAttributesInOrderAndReadsThemBack)
{
    const fw::XmlDocument doc = wizardpreset::Document(sample());
    const fw::XmlNode e = doc.DocumentElement().FirstChild();
    EXPECT_EQ(doc.DocumentElement().Name(), "Wizard");
    EXPECT_EQ(e.Name(), "Preset");
    const QStringList order = {
        "name", "section_length", "section_units", "segment_length", "segment_vary",
        "section_mood", "primary_light_frequency", "light_probability", "high_light_frequency",
        "low_light_frequency", "sound_type", "primary_sound_frequency", "sound_probability",
        "high_sound_frequency", "low_sound_frequency", "led_pattern_sync", "led_pattern_alt",
        "led_pattern_custom", "sound_pattern_sync", "sound_pattern_alt", "sound_pattern_custom",
        "alignment", "fade_in", "fade_out", "fadein_time", "fadeout_time"};
    QStringList names;
    for (int i = 0; i < e.AttributeCount(); ++i)
        names << e.AttributeName(i);
    EXPECT_EQ(names, order);
    EXPECT_EQ(e.GetAttribute("name"), "Test Preset 1");
    EXPECT_EQ(e.GetAttribute("segment_vary"), "True");
    EXPECT_EQ(e.GetAttribute("alignment"), "False");

    // Through the text, as a file holds it.
    const Reading<WizardPreset> back = wizardpreset::Read(parse(doc.ToString()));
    ASSERT_TRUE(back);
    EXPECT_TRUE(*back == sample());
    // Quotes, angle brackets and the ampersand have to be escaped on writing and restored on
    // reading for this text to survive.
    EXPECT_EQ(back->highLight, "12 \"hi\" <b> & more");
}

// The reader accepts the root name in lower case, steps over comments and white space before the
// preset, and takes "TRUE" as well as "true". Index 0 of ledPattern is the sync attribute, absent
// here and therefore off; index 1 is the alt one.
TEST(WizardPresetTest, PrettyPrintedAndCommentedFilesLoad)
{
    const QString xml = "<?xml version=\"1.0\"?>\n<!-- saved by hand -->\n<wizard>\n"
                        "  <!-- the settings -->\n"
                        "  <Preset section_length=\"30\" section_units=\"0\" fade_in=\"TRUE\"\n"
                        "          led_pattern_alt=\"true\"/>\n</wizard>\n";
    const auto p = wizardpreset::Read(parse(xml));
    ASSERT_TRUE(p);
    EXPECT_EQ(p->sectionLength, "30");
    EXPECT_TRUE(p->fadeIn);
    EXPECT_TRUE(p->ledPattern[1]);
    EXPECT_FALSE(p->ledPattern[0]);
}

// A preset counts only inside the root element, so one that is itself the root gives no result.
// Neither does a root holding just blanks and a comment, nor an empty document.
TEST(WizardPresetTest, DocumentsWithoutAPresetAreIgnored)
{
    for (const char* xml : {"<Preset section_length=\"30\"/>", "<Wizard/>",
                            "<Wizard>  <!-- nothing --> </Wizard>"}) {
        SCOPED_TRACE(xml);
        EXPECT_FALSE(wizardpreset::Read(parse(xml)));
    }
    EXPECT_FALSE(wizardpreset::Read(fw::XmlDocument()));
}

TEST(WizardPresetTest, ValuesAreHeldToTheirControls)
{
    struct Case {
        const char* attrs;
        int units, mood, light, sound, type;
        bool vary, fadeIn;
        QString length;
    };
    // Numbers lose their fraction and are then held to a range: units 0 to 2, mood 1 to 40,
    // probabilities 0 to 10. So 1.9 becomes 1, a mood of 99 becomes 40, and 1e99 units become 2.
    // The sound type is different: 7 goes back to 0, not to the nearest valid type. Only "true" in
    // any case switches a flag on; "yes" and "1" leave it off. The section length is kept as text,
    // even "x".
    const Case cases[] = {
        // Missing attributes: empty text, 0 (held to the range), off.
        {"", 0, 1, 0, 0, 0, false, false, ""},
        {"section_units=\"1.9\" section_mood=\"20\"", 1, 20, 0, 0, 0, false, false, ""},
        {"section_units=\"7\" sound_type=\"7\" light_probability=\"12\" section_mood=\"99\"", 2,
         40, 10, 0, 0, false, false, ""},
        {"section_units=\"-3\" sound_type=\"-1\" sound_probability=\"-5\" segment_vary=\"yes\"", 0,
         1, 0, 0, 0, false, false, ""},
        {"sound_type=\"2\" sound_probability=\"6.9\" fade_in=\"1\" section_length=\"x\"", 0, 1, 0,
         6, 2, false, false, "x"},
        {"section_units=\"1e99\" segment_vary=\"true\" fade_in=\"True\"", 2, 1, 0, 0, 0, true,
         true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attrs);
        const auto p = wizardpreset::Read(
            parse(QString("<Wizard><Preset %1/></Wizard>").arg(QString::fromLatin1(c.attrs))));
        // Out-of-range values never make the whole read fail; they are mended and the preset is
        // still returned.
        ASSERT_TRUE(p);
        EXPECT_EQ(p->sectionUnits, c.units);
        EXPECT_EQ(p->mood, c.mood);
        EXPECT_EQ(p->lightProbability, c.light);
        EXPECT_EQ(p->soundProbability, c.sound);
        EXPECT_EQ(p->soundType, c.type);
        EXPECT_EQ(p->segmentVary, c.vary);
        EXPECT_EQ(p->fadeIn, c.fadeIn);
        EXPECT_EQ(p->sectionLength, c.length);
    }
}

// The 26 written attributes and the empty "section_type" row make 27. The rows keep an order of
// their own, with the alignment ahead of the sound patterns, although the document writes it after
// them.
TEST(WizardPresetTest, ListerGivesTwentySevenRowsPerPreset)
{
    const fw::XmlDocument doc = wizardpreset::Document(sample());
    QStringList rows = wizardpreset::ListRows(doc);
    ASSERT_EQ(rows.size(), 27);
    EXPECT_EQ(rows[0], "Test Preset 1");
    EXPECT_EQ(rows[3], "");          // "section_type", never written
    EXPECT_EQ(rows[19], "False");    // "alignment" comes before the sound patterns
    EXPECT_EQ(rows[20], "False");    // sound_pattern_sync
    EXPECT_EQ(rows[26], "45");

    fw::XmlNode root = doc.DocumentElement();
    // The new element is added through a node of doc, so the next listing of doc sees it. It has
    // only a name, yet still takes 27 rows, so each preset starts at a multiple of 27.
    fw::XmlNode second = root.AppendElement("Preset");
    second.SetAttribute("name", "Second");
    rows = wizardpreset::ListRows(doc);
    ASSERT_EQ(rows.size(), 54);
    EXPECT_EQ(rows[0], "Test Preset 1");
    EXPECT_EQ(rows[27], "Second");
}
