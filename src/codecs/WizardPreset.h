#pragma once
// The wizard preset file (.orp): an XML document whose root "Wizard" holds one empty element
// "Preset" with the Wizard page's settings as 26 attributes. The writer, the reader and the
// lister work on fw::XmlDocument and touch no window.
#include "codecs/Reading.h"
#include "framework_base/Xml.h"

#include <QString>
#include <QStringList>
#include <optional>

// The Wizard page's settings as a preset keeps them. Text fields are kept as typed.
struct WizardPreset {
    QString sectionLength;          // session length, in the units below
    int sectionUnits = 0;           // 0 mins, 1 secs, 2 frozen
    QString segmentLength;
    bool segmentVary = false;
    int mood = 1;                   // 1..40
    QString primaryLight, highLight, lowLight;
    int lightProbability = 10;      // 0..10
    int soundType = 0;              // 0 isochronic, 1 binaural, 2 mixed
    QString primarySound, highSound, lowSound;
    int soundProbability = 10;      // 0..10
    bool ledPattern[3] = {true, false, false};     // synchronized, alternating, mixed
    bool soundPattern[3] = {true, false, false};
    bool alignment = true;
    bool fadeIn = true, fadeOut = true;
    QString fadeInTime, fadeOutTime;

    bool operator==(const WizardPreset& o) const;
};

namespace wizardpreset {

inline constexpr int kMoodMin = 1, kMoodMax = 40, kLikelyMax = 10;
// The largest preset file the Load button reads.
inline constexpr qint64 kMaxFileBytes = 1024 * 1024;

// The document the Save button writes: root "Wizard", one "Preset" with 26 attributes in
// their fixed order ("name" always "Test Preset 1").
fw::XmlDocument Document(const WizardPreset& p);

// The preset of a parsed document: the root must be "Wizard" and the preset is its first
// child element (white space and comments before it are skipped); names and "True" are
// compared without regard to case. A missing attribute reads as empty text (0, off). Numbers
// are the whole part of the text's leading number, held to their control's range: units
// 0..2, mood 1..40, probabilities 0..10; a sound type other than 0..2 is isochronic.
// A document that is no preset reads nothing, with the error "holds no wizard preset.".
Reading<WizardPreset> Read(const fw::XmlDocument& doc);

// The lister's rows: for each child element of the root, in order, its value for each of the
// 27 listed keys (empty when absent).
QStringList ListRows(const fw::XmlDocument& doc);
// The 27 keys the lister shows, in its order.
const QStringList& ListKeys();

} // namespace wizardpreset
