// The wizard preset document: writing, reading and listing.
#include "codecs/WizardPreset.h"

#include "framework_base/Text.h"
#include "framework_base/WholePart.h"

#include <algorithm>

// Lengths, times and frequencies compare as the text they are kept in, so "5" and "5.0" make two
// presets differ. A new field has to be added here as well as in Document and Read, or a change to
// it goes unnoticed by this comparison.
bool WizardPreset::operator==(const WizardPreset& o) const
{
    return sectionLength == o.sectionLength && sectionUnits == o.sectionUnits
        && segmentLength == o.segmentLength && segmentVary == o.segmentVary && mood == o.mood
        && primaryLight == o.primaryLight && highLight == o.highLight && lowLight == o.lowLight
        && lightProbability == o.lightProbability && soundType == o.soundType
        && primarySound == o.primarySound && highSound == o.highSound && lowSound == o.lowSound
        && soundProbability == o.soundProbability
        && std::equal(ledPattern, ledPattern + 3, o.ledPattern)
        && std::equal(soundPattern, soundPattern + 3, o.soundPattern)
        && alignment == o.alignment && fadeIn == o.fadeIn && fadeOut == o.fadeOut
        && fadeInTime == o.fadeInTime && fadeOutTime == o.fadeOutTime;
}

namespace wizardpreset {

namespace {

QString flag(bool on) { return on ? QStringLiteral("True") : QStringLiteral("False"); }

// Anything but "True" in some letter case counts as off, including "1" and an empty text.
bool isTrue(const QString& v) { return v.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0; }

// Out-of-range numbers move to the nearer end: "7" with limits 0 and 2 gives 2. The caller must
// pass lo no greater than hi, as std::clamp requires.
int number(const QString& v, int lo, int hi)
{
    return std::clamp(fw::WholePart32(fw::Val(v)), lo, hi);
}

} // namespace

// Builds a Wizard root with one Preset element that carries every value as an attribute. The
// attribute names are the ones Read looks up, so a rename must be made in both, and in ListKeys
// too. Flags are written in the form isTrue accepts.
fw::XmlDocument Document(const WizardPreset& p)
{
    fw::XmlDocument doc;
    fw::XmlNode root = doc.AppendChild(doc.CreateElement(QStringLiteral("Wizard")));
    fw::XmlNode e = root.AppendElement(QStringLiteral("Preset"));
    auto set = [&e](const char* name, const QString& value) {
        e.SetAttribute(QString::fromLatin1(name), value);
    };
    set("name", QStringLiteral("Test Preset 1"));
    set("section_length", p.sectionLength);
    set("section_units", QString::number(p.sectionUnits));
    set("segment_length", p.segmentLength);
    set("segment_vary", flag(p.segmentVary));
    set("section_mood", QString::number(p.mood));
    set("primary_light_frequency", p.primaryLight);
    set("light_probability", QString::number(p.lightProbability));
    set("high_light_frequency", p.highLight);
    set("low_light_frequency", p.lowLight);
    set("sound_type", QString::number(p.soundType));
    set("primary_sound_frequency", p.primarySound);
    set("sound_probability", QString::number(p.soundProbability));
    set("high_sound_frequency", p.highSound);
    set("low_sound_frequency", p.lowSound);
    set("led_pattern_sync", flag(p.ledPattern[0]));
    set("led_pattern_alt", flag(p.ledPattern[1]));
    set("led_pattern_custom", flag(p.ledPattern[2]));
    set("sound_pattern_sync", flag(p.soundPattern[0]));
    set("sound_pattern_alt", flag(p.soundPattern[1]));
    set("sound_pattern_custom", flag(p.soundPattern[2]));
    set("alignment", flag(p.alignment));
    set("fade_in", flag(p.fadeIn));
    set("fade_out", flag(p.fadeOut));
    set("fadein_time", p.fadeInTime);
    set("fadeout_time", p.fadeOutTime);
    return doc;
}

namespace {
// Worded as the end of a sentence, so it needs a subject put in front when shown.
const QString kNoPreset = QStringLiteral("holds no wizard preset.");
} // namespace

// Takes the preset from the first element below a Wizard root, whatever that element is called;
// further ones are ignored. Numbers are brought into range here, while lengths, times and
// frequencies are passed on as the text found, without any check that they are numbers. The name
// attribute is not read.
Reading<WizardPreset> Read(const fw::XmlDocument& doc)
{
    const fw::XmlNode root = doc.DocumentElement();
    if (!root || root.Name().compare(QLatin1String("Wizard"), Qt::CaseInsensitive) != 0)
        return Reading<WizardPreset>::Failure(kNoPreset);
    fw::XmlNode e = root.FirstChild();
    // Steps over comments and white space that may stand before the first element.
    while (e && e.Type() != fw::XmlElementNode)
        e = e.NextSibling();
    if (!e)
        return Reading<WizardPreset>::Failure(kNoPreset);
    // Both helpers refer to e, so they read whichever node the loop above stopped at.
    auto text = [&e](const char* name) { return e.GetAttribute(QString::fromLatin1(name)); };
    auto on = [&text](const char* name) { return isTrue(text(name)); };

    WizardPreset p;
    p.sectionLength = text("section_length");
    p.sectionUnits = number(text("section_units"), 0, 2);
    p.segmentLength = text("segment_length");
    p.segmentVary = on("segment_vary");
    p.mood = number(text("section_mood"), kMoodMin, kMoodMax);
    p.primaryLight = text("primary_light_frequency");
    p.lightProbability = number(text("light_probability"), 0, kLikelyMax);
    p.highLight = text("high_light_frequency");
    p.lowLight = text("low_light_frequency");
    // An unknown sound type falls back to 0 instead of moving to the nearest limit, as number()
    // would do: a stored "5" gives 0 here, but 2 for section_units.
    const int type = fw::WholePart32(fw::Val(text("sound_type")));
    p.soundType = type >= 0 && type <= 2 ? type : 0;
    p.primarySound = text("primary_sound_frequency");
    p.soundProbability = number(text("sound_probability"), 0, kLikelyMax);
    p.highSound = text("high_sound_frequency");
    p.lowSound = text("low_sound_frequency");
    p.ledPattern[0] = on("led_pattern_sync");
    p.ledPattern[1] = on("led_pattern_alt");
    p.ledPattern[2] = on("led_pattern_custom");
    p.soundPattern[0] = on("sound_pattern_sync");
    p.soundPattern[1] = on("sound_pattern_alt");
    p.soundPattern[2] = on("sound_pattern_custom");
    p.alignment = on("alignment");
    p.fadeIn = on("fade_in");
    p.fadeOut = on("fade_out");
    p.fadeInTime = text("fadein_time");
    p.fadeOutTime = text("fadeout_time");
    return p;
}

// The order of the columns that ListRows produces. It differs from the order in which Document
// writes the attributes: alignment, for example, comes before the sound patterns here. Inserting
// or moving a key shifts the position of every later value in a row.
const QStringList& ListKeys()
{
    // Built on the first call and kept, so the returned reference stays valid.
    static const QStringList keys = {
        "name", "section_length", "section_units", "section_type", "segment_length",
        "segment_vary", "section_mood", "primary_light_frequency", "light_probability",
        "high_light_frequency", "low_light_frequency", "sound_type", "primary_sound_frequency",
        "sound_probability", "high_sound_frequency", "low_sound_frequency", "led_pattern_sync",
        "led_pattern_alt", "led_pattern_custom", "alignment", "sound_pattern_sync",
        "sound_pattern_alt", "sound_pattern_custom", "fade_in", "fade_out", "fadein_time",
        "fadeout_time"};
    return keys;
}

// Returns one flat list, with as many entries per element below the root as ListKeys has keys.
// With 27 keys, the segment_length (index 4) of the second element is at 27 + 4 = 31. Unlike Read,
// it accepts a root of any name and goes through all its child elements.
QStringList ListRows(const fw::XmlDocument& doc)
{
    QStringList rows;
    const fw::XmlNode root = doc.DocumentElement();
    if (!root)
        return rows;
    for (fw::XmlNode c = root.FirstChild(); c; c = c.NextSibling()) {
        if (c.Type() != fw::XmlElementNode)
            continue;
        // Adds an entry for each key whether or not the element has that attribute, which keeps
        // the rows equally long.
        for (const QString& key : ListKeys())
            rows << c.GetAttribute(key);
    }
    return rows;
}

} // namespace wizardpreset
