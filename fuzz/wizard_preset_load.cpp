// The whole Load Preset path after the file has been read: the document is parsed, and a
// preset it holds is written into the wizard's fields of the main window. A document without a
// preset changes no field; one with a preset sets exactly the preset's values.
#include "FuzzSupport.h"
#include "../tests/support/FakeSessionWindow.h"

#include "codecs/WizardPreset.h"
#include "globals/Globals.h"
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
    FakeSessionWindow w;
    FakeSessionWindow::Scope scope(w);
    const Reading<WizardPreset> p = wizardpreset::Read(doc);
    const bool loaded = Globals::LoadWzPreset(doc);
    FUZZ_CHECK(loaded == p.ok());
    if (!p) {
        FUZZ_CHECK(w.Text(QStringLiteral("txtWzSegLen")).isEmpty());
        return 0;
    }
    FUZZ_CHECK(w.Text(QStringLiteral("txtWzSegLen")) == p->segmentLength);
    FUZZ_CHECK(w.Text(QStringLiteral("txtWzFreq")) == p->primaryLight);
    FUZZ_CHECK(w.Text(QStringLiteral("txtWzSndFreqLo")) == p->lowSound);
    FUZZ_CHECK(w.Text(QStringLiteral("txtWzFadeOuttime")) == p->fadeOutTime);
    return 0;
}
