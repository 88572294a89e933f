// The wizard preset file, as the Load Preset button reads it: any bytes either fail to parse
// (the document's error) or give a preset or none, and the lister's rows. A preset that reads,
// written again and read back, is the same preset.
#include "FuzzSupport.h"

#include "codecs/WizardPreset.h"
#include "framework_base/Exceptions.h"
#include "framework_base/Xml.h"

ORVANE_FUZZ_TARGET
{
    fw::XmlDocument doc;
    try {
        doc.LoadXml(fuzz::Text(data, size));
    } catch (const fw::XmlException&) {
        return 0;
    }
    const QStringList rows = wizardpreset::ListRows(doc);
    FUZZ_CHECK(rows.size() % 27 == 0, QString::number(rows.size()) + " rows");
    if (const Reading<WizardPreset> p = wizardpreset::Read(doc)) {
        FUZZ_CHECK(p->sectionUnits >= 0 && p->sectionUnits <= 2, "units");
        FUZZ_CHECK(p->mood >= wizardpreset::kMoodMin && p->mood <= wizardpreset::kMoodMax, "mood");
        FUZZ_CHECK(p->soundType >= 0 && p->soundType <= 2, "sound type");
        const Reading<WizardPreset> back = wizardpreset::Read(wizardpreset::Document(*p));
        FUZZ_CHECK(back && *back == *p, "the written preset reads back differently");
    }
    return 0;
}
