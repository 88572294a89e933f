// The wizard preset on the main window: a parsed preset sets the Wizard page, and the XML
// page lists a preset document's values.
#include "globals/Globals.h"

#include "codecs/WizardPreset.h"
#include "model/SessionWindowView.h"

namespace Globals {

bool LoadWzPreset(const fw::XmlDocument& doc)
{
    const Reading<WizardPreset> read = wizardpreset::Read(doc);
    SessionWindowView* w = wnd;
    if (!read || !w)
        return false;
    const WizardPreset& p = *read;
    const QString value = QStringLiteral("Value");
    auto text = [w](const char* c, const QString& t) { w->SetText(QString::fromLatin1(c), t); };
    auto set = [w](const char* c, int i, const char* prop, const QVariant& v) {
        w->SetControlProperty(QString::fromLatin1(c), i, QString::fromLatin1(prop), v);
    };

    // In this order, so that each control's own change handling leaves the file's values.
    text("txtWzSessLen", p.sectionLength);
    w->SetWizardUnits(p.sectionUnits);
    set("mnuWzSessType", -1, "ListIndex", 0);
    text("txtWzSegLen", p.segmentLength);
    set("chkWzVary", -1, "Value", p.segmentVary);
    set("sldMood", -1, "Value", p.mood);
    text("txtWzFreq", p.primaryLight);
    set("sldWzPrimaryLikely", -1, "Value", p.lightProbability);
    text("txtWzFreqHi", p.highLight);
    text("txtWzFreqLo", p.lowLight);
    set("mnuWzSndType", -1, "ListIndex", p.soundType);
    text("txtWzSndFreq", p.primarySound);
    set("sldWzPrimarySndLikely", -1, "Value", p.soundProbability);
    text("txtWzSndFreqHi", p.highSound);
    text("txtWzSndFreqLo", p.lowSound);
    for (int k = 0; k < 3; ++k)
        set("rdLightPhase", k, "Value", p.ledPattern[k]);
    set("chkSyncLightSnd", -1, "Value", p.alignment);
    for (int k = 0; k < 3; ++k)
        set("rdSndPhase", k, "Value", p.soundPattern[k]);
    set("chkWzFadeIn", -1, "Value", p.fadeIn);
    set("chkWzFadeOut", -1, "Value", p.fadeOut);
    text("txtWzFadeInTime", p.fadeInTime);
    text("txtWzFadeOuttime", p.fadeOutTime);
    // The fade times suggest a segment length of their own; the file's length wins.
    text("txtWzSegLen", p.segmentLength);
    return true;
}

void DisplayXML(const fw::XmlDocument& doc)
{
    if (wnd)
        wnd->SetListRows(QStringLiteral("XMLList"), wizardpreset::ListRows(doc));
}

} // namespace Globals
