/*
 * Holds fixed tables that let one handler serve several controls, each keyed by the control's name
 * as the form spells it. The tables whose handler needs an argument for its control also have a
 * lookup by name, and those lookups share one template search. The other tables are only handed
 * out whole, as spans for callers to walk. Nothing here changes at run time, so returned pointers
 * and spans stay usable for as long as the program runs.
 */
#include "mainwindow/form/HandlerTables.h"

#include <QLatin1String>
#include <iterator>

namespace handlers {

namespace {

using editor::LengthPart;

// The factor stands beside the name and is not read out of it. With a frequency of 12, bvlPitchX16
// finds factor 16 and gives a pitch of 192.
const PitchMultipleRow kPitchMultiples[] = {
    {"bvlPitchX8", 8},
    {"bvlPitchX10", 10},
    {"bvlPitchX16", 16},
    {"bvlPitchX32", 32},
    {"bvlPitchX64", 64},
};

const LengthArrowRow kLengthArrows[] = {
    {"arrowMins", LengthPart::Minutes},
    {"arrowSecs", LengthPart::Seconds},
    {"arrowTenths", LengthPart::Tenths},
};

// txtWzFreq and txtWzSndFreq clear their range fields on a key release: own KeyUp handlers.
const WizardFieldRow kWizardFields[] = {
    {"txtWzSessLen", true},
    {"txtWzSegLen", true},
    {"txtWzFreq", false},
    {"txtWzFreqHi", true},
    {"txtWzFreqLo", true},
    {"txtWzSndFreq", false},
    {"txtWzSndFreqHi", true},
    {"txtWzSndFreqLo", true},
};

const OpenTextRow kOpenTexts[] = {
    {"lblMood", ""},
    {"lblAudioPitch", ""},
    {"sCoordinates", ""},
    {"lblSoundFile", ""},
    {"lblAudioSegDisplay", ""},
    {"AudioLabel1", "00:00:00"},
    {"AudioLabel2", "00:00:00"},
    {"AudioLabel4", "00:00:00"},
};

// The tab buttons.
const char* const kManualUndoOnOpen[] = {
    "bvlHome", "bvlWizard", "bvlEditor", "bvlGrid", "bvlGraph", "bvlAudio",
};

// A row is identified by control and event together: bvlShop has one row for MouseEnter and one
// for MouseExit. A lookup by control name alone would find just the first of these.
const IdleRow kIdleEvents[] = {
    // parts of the program still to come
    {"cnvLightSync1", "MouseEnter"},
    {"Timer2", "Action"},
    {"hbThread", "Run"},
    {"bvlShop", "MouseEnter"},
    {"bvlShop", "MouseExit"},
    {"wndInitTimer", "Action"},
    {"ToolbarTimer", "Action"},
    {"WinTooltipRefresh", "Action"},
    // Open events with nothing to prepare
    {"arrowMins", "Open"},
    {"arrowSecs", "Open"},
    {"arrowTenths", "Open"},
    {"txtWzSessLen", "Open"},
    {"txtWzSegLen", "Open"},
    {"txtWzFreq", "Open"},
    {"txtWzFreqHi", "Open"},
    {"txtWzFreqLo", "Open"},
    {"txtWzSndFreq", "Open"},
    {"txtWzSndFreqHi", "Open"},
    {"txtWzSndFreqLo", "Open"},
    {"txtWzFadeInTime", "Open"},
    {"txtWzFadeOuttime", "Open"},
    {"Canvas11", "Open"},
    {"Canvas13", "Open"},
    {"Canvas14", "Open"},
    {"Canvas15", "Open"},
    {"Canvas20", "Open"},
    {"cnvWz", "Open"},
    {"Canvas17", "Open"},
    {"Canvas18", "Open"},
    {"Canvas4", "Open"},
    {"Canvas7", "Open"},
    {"cnvHomeBtns", "Open"},
    {"ProgressBar1", "Open"},
    {"btnTapTempoPlay", "Open"},
    {"cnvChkEdit", "Open"},
    {"cnvChkLocks", "Open"},
    {"cnvLightSync", "Open"},
    {"cnvSegTime", "Open"},
    {"cnvSessTime", "Open"},
    {"eMinY", "Open"},
    {"eMaxY", "Open"},
    {"eTickY", "Open"},
    {"lblEdFreq", "Open"},
    {"lblEdFreqNext", "Open"},
};

// Returns the first row whose name equals the control's, or null, so callers must test the result.
// The comparison is exact and case-sensitive: "bvlPitchX81" does not find the row of "bvlPitchX8".
// Row needs a member called control.
template <class Row, std::size_t N>
const Row* FindIn(const Row (&rows)[N], const QString& control)
{
    for (const Row& r : rows)
        if (control == QLatin1String(r.control))
            return &r;
    return nullptr;
}

} // namespace

std::span<const PitchMultipleRow> PitchMultiples() { return kPitchMultiples; }
const PitchMultipleRow* FindPitchMultiple(const QString& control) { return FindIn(kPitchMultiples, control); }
std::span<const LengthArrowRow> LengthArrows() { return kLengthArrows; }
const LengthArrowRow* FindLengthArrow(const QString& control) { return FindIn(kLengthArrows, control); }
std::span<const WizardFieldRow> WizardFields() { return kWizardFields; }
std::span<const OpenTextRow> OpenTexts() { return kOpenTexts; }
const OpenTextRow* FindOpenText(const QString& control) { return FindIn(kOpenTexts, control); }
std::span<const char* const> ManualUndoOnOpen() { return kManualUndoOnOpen; }
std::span<const IdleRow> IdleEvents() { return kIdleEvents; }

} // namespace handlers
