#pragma once
// A wizard preset that differs from the page's defaults everywhere, with empty values and text
// that needs escaping in the file.
#include "codecs/WizardPreset.h"

namespace testsupport {

inline WizardPreset SamplePreset()
{
    WizardPreset p;
    p.sectionLength = "25";
    p.sectionUnits = 1;
    p.segmentLength = "";
    p.segmentVary = true;
    p.mood = 17;
    p.primaryLight = "7.83";
    p.lightProbability = 4;
    p.highLight = "12 \"hi\" <b> & more";
    p.lowLight = "4";
    p.soundType = 2;
    p.primarySound = "220";
    p.soundProbability = 3;
    p.highSound = "300";
    p.lowSound = "";
    p.ledPattern[0] = false;
    p.ledPattern[1] = true;
    p.soundPattern[0] = false;
    p.soundPattern[2] = true;
    p.alignment = false;
    p.fadeIn = false;
    p.fadeOut = true;
    p.fadeInTime = "0";
    p.fadeOutTime = "45";
    return p;
}

} // namespace testsupport
