/*
 * Gives controls their hover behaviour from a single table: the pointer shown on entry, the help
 * text, what leaving does and whether the grid's selection type changes meanwhile. On entry the
 * window looks up the control's row by name and array index, sets the pointer, then resolves the
 * text, either from the row itself or from the navigation, player or editor code, and writes it to
 * the help display. On exit it looks the same row up again, so no state is carried from one event
 * to the other. A control without a row is left untouched by both handlers.
 */
#include "mainwindow/form/HoverTexts.h"

#include "mainwindow/editor/EditorSupport.h"
#include "mainwindow/form/SessionWindow.h"
#include "mainwindow/navigation/NavigationTexts.h"
#include "mainwindow/player/PlayerTexts.h"

#include <QLatin1String>

namespace hover {

namespace {

using P = Pointer;
using S = Source;
using X = Exit;
// Short form of kAnyIndex for the table's index column, marking a row that serves its control
// whatever its array index is. The value has to differ from each index written out in the table, 0
// to 8 for bvlGraphSel, because otherwise the row of one member would answer for the whole array.
constexpr int Any = kAnyIndex;

// Paragraphs are separated by an empty line ("\n\n", as navigation::JoinParagraphs joins them).
const Row kRows[] = {
    // control, index, pointer on entry, text source, text, tab page, exit, single grid selection
    {"txtTotalSeg", Any, P::Keep, S::Literal,
     "The total number of segments in the session.",
     -1, X::Unbound, false},
    {"txtCurSeg", Any, P::IBeam, S::Literal,
     "The number of the current segment. You can enter a segment number in this field to navigate "
     "to it.",
     -1, X::Standard, false},
    {"btnDelete", Any, P::Finger, S::Literal,
     "Deletes the current segment from the session. A confirmation message will appear to avoid "
     "accidental erasure.",
     -1, X::Standard, false},
    {"btnDupe", Any, P::Finger, S::Literal,
     "Duplicates the current segment settings to a new segment at the next location in the "
     "session.",
     -1, X::Standard, false},
    {"btnInsert", Any, P::Finger, S::Literal,
     "Inserts a new segment at the current location.",
     -1, X::Standard, false},
    {"btnAddSeg", Any, P::Finger, S::Literal,
     "Adds a new segment at the end of the current session.",
     -1, X::Standard, false},
    {"btnPreview", Any, P::Finger, S::Literal,
     "Previews the current segment by RududIzavod. Select the Orvane as the audio output device "
     "to preview the segment output. You can also just listen to the audio on your computer "
     "speakers if the Orvane is not connected.",
     -1, X::Standard, true},
    {"btnPreviewStop", Any, P::Finger, S::Literal,
     "Stop the playback of the RududIzavod preview.",
     -1, X::Standard, true},
    {"cnvTabBtns", Any, P::Finger, S::None, "", -1, X::Standard, false},
    {"bvlAudio", Any, P::Keep, S::TabPage, "", 5, X::Nothing, false},
    {"bvlGraph", Any, P::Keep, S::TabPage, "", 4, X::Nothing, false},
    {"bvlGrid", Any, P::Keep, S::TabPage, "", 3, X::Nothing, false},
    {"bvlEditor", Any, P::Keep, S::TabPage, "", 2, X::Nothing, false},
    {"bvlWizard", Any, P::Keep, S::TabPage, "", 1, X::Nothing, false},
    {"bvlHome", Any, P::Keep, S::TabPage, "", 0, X::Nothing, false},
    {"cnvOpen1", Any, P::Finger, S::Literal,
     "Open a saved session from your hard drive.",
     -1, X::Standard, false},
    {"cnvSave", Any, P::Finger, S::Literal,
     "Save the current session to your hard drive.",
     -1, X::Standard, false},
    {"cnvNew", Any, P::Finger, S::Literal,
     "Create a new session with default settings.",
     -1, X::Standard, false},
    {"cnvOrvaneBrowser", Any, P::Finger, S::Literal,
     "If the Orvane is mounted on your computer, launches the Orvane Browser window to show the "
     "contents of the SD card.",
     -1, X::Standard, false},
    {"cnvHelp", Any, P::Finger, S::Literal, "Launch the Context Help window.", -1, X::Standard, false},
    {"TabPanel1", Any, P::Standard, S::None, "", -1, X::Unbound, false},
    {"Canvas7", Any, P::Standard, S::None, "", -1, X::Unbound, false},
    {"bvlHomeWizard", Any, P::Finger, S::Literal,
     "Use the Wizard to create a new randomized session.",
     -1, X::Standard, false},
    {"bvlHomeEdit", Any, P::Finger, S::Literal,
     "View the current and next segments in the Editor.",
     -1, X::Standard, false},
    {"bvlTour", Any, P::Finger, S::Literal,
     "Take an interactive tour of features of the software.",
     -1, X::Standard, false},
    {"bvlHomeOpen", Any, P::Finger, S::Literal,
     "Open a session stored on your hard drive.",
     -1, X::Standard, false},
    {"bvlHomeUpdate", Any, P::Finger, S::Literal,
     "Update the firmware on your Orvane.",
     -1, X::Standard, false},
    {"bvlHomeBrowser", Any, P::Finger, S::Literal,
     "Manage files on your Orvane. Only available if the Orvane SD card is detected.",
     -1, X::Standard, false},
    {"lstParams", Any, P::Standard, S::Literal,
     "The Grid Panel shows a list of the segments in your session.\n"
     "\n"
     "You can drag segments within the list to reorder them.\n"
     "\n"
     "You can select mulitple rows in the list.\n"
     "\n"
     "Double click a row to open that segment in the Editor\n"
     "\n"
     "You can Option/Alt Click (or Control+Shift Click) in a cell to edit the value directly or "
     "click the 'Edit Cells' "
     "checkbox and select a cell in the list to edit.\n"
     "\n"
     "An additional set of commands is available by right clicking on a row.\n"
     "\n"
     "You can also lock rows to prevent them from being changed when creating new random values "
     "with the Wizard.",
     -1, X::Standard, false},
    // the Graph page's parameter buttons, one text per parameter code
    {"bvlGraphSel", 0, P::Finger, S::Literal,
     "View the setting for sound Pitch Left on all segments.",
     -1, X::Standard, false},
    {"bvlGraphSel", 1, P::Finger, S::Literal,
     "View the setting for sound Pitch Right on all segments.",
     -1, X::Standard, false},
    {"bvlGraphSel", 2, P::Finger, S::Literal,
     "View the setting for light Brightness on all segments.",
     -1, X::Standard, false},
    {"bvlGraphSel", 3, P::Finger, S::Literal,
     "View the setting for light Phase on all segments.",
     -1, X::Standard, false},
    {"bvlGraphSel", 4, P::Finger, S::Literal,
     "View the setting for Depth of light modulation on all segments.",
     -1, X::Standard, false},
    {"bvlGraphSel", 5, P::Finger, S::Literal,
     "View the setting for sound Volume on all segments.",
     -1, X::Standard, false},
    {"bvlGraphSel", 6, P::Finger, S::Literal,
     "View the setting for sound Phase on all segments.",
     -1, X::Standard, false},
    {"bvlGraphSel", 7, P::Finger, S::Literal,
     "View the setting for Depth of sound modulation on all segments.",
     -1, X::Standard, false},
    {"bvlGraphSel", 8, P::Finger, S::Literal,
     "View the setting for Frequency on all segments.",
     -1, X::Standard, false},
    {"btnOpenSoundFile", Any, P::Finger, S::Audio, "", -1, X::Standard, false},
    {"sldVolume", Any, P::ResizeLeftRight, S::Audio, "", -1, X::Standard, false},
    {"btnAudioFolder", Any, P::Finger, S::Audio, "", -1, X::Standard, false},
    {"btnAudioPlay", Any, P::Finger, S::Audio, "", -1, X::Standard, false},
    {"btnAudioPause", Any, P::Finger, S::Audio, "", -1, X::Standard, false},
    {"btnAudioStop", Any, P::Finger, S::Audio, "", -1, X::Standard, false},
    {"btnPrevSong", Any, P::Finger, S::Audio, "", -1, X::Standard, false},
    {"btnNextSong", Any, P::Finger, S::Audio, "", -1, X::Standard, false},
    {"chkShuffle", Any, P::Finger, S::Audio, "", -1, X::Standard, false},
    {"chkLoopSong", Any, P::Finger, S::Audio, "", -1, X::Standard, false},
    {"btnAudioFadeOut", Any, P::Finger, S::Audio, "", -1, X::Standard, false},
    {"GraffitiRadialProgress1", Any, P::Keep, S::Audio, "", -1, X::Unbound, false},
    {"SegmentedControl1", Any, P::Finger, S::Audio, "", -1, X::Standard, false},
    {"AudioLabel1", Any, P::Keep, S::Audio, "", -1, X::Unbound, false},
    {"AudioLabel4", Any, P::Keep, S::Audio, "", -1, X::Unbound, false},
    {"AudioLabel2", Any, P::Keep, S::Audio, "", -1, X::Unbound, false},
    {"mnuWzSessType", Any, P::Finger, S::Literal,
     "Select preconfigured session starting points for specific purposes. A set of useful values "
     "are entered in the text field.",
     -1, X::Standard, false},
    {"txtWzFreq", Any, P::IBeam, S::Literal,
     "The primary light frequency for the Wizard output in hertz from 0.01Hz to 65.00Hz. The "
     "generated session will use this setting as a baseline point to create values.",
     -1, X::Standard, false},
    {"txtWzFreqHi", Any, P::IBeam, S::Literal,
     "The highest light frequency that will be output in the Wizard generator. Sets the upper "
     "limits from 0.01Hz to 65.00Hz.",
     -1, X::Standard, false},
    {"txtWzFreqLo", Any, P::IBeam, S::Literal,
     "The lowest light frequency that will be output in the Wizard generator. Set the lower "
     "limits from 0.01Hz to 65.00Hz.",
     -1, X::Standard, false},
    {"mnuWzSndType", Any, P::Finger, S::Literal,
     "Choose the sound simulation type. Choices are binaural, isochronic or mixed.",
     -1, X::Standard, false},
    {"txtWzSndFreqLo", Any, P::IBeam, S::Literal,
     "The lowest sound frequency that will be output in the Wizard generator. Set the lower "
     "limits from 0.01Hz to 655.00Hz.",
     -1, X::Standard, false},
    {"txtWzSndFreqHi", Any, P::IBeam, S::Literal,
     "The highest sound frequency that will be output in the Wizard generator. Sets the upper "
     "limits from 0.01Hz to 655.00Hz.",
     -1, X::Standard, false},
    {"txtWzSndFreq", Any, P::IBeam, S::Literal,
     "The primary sound frequency for the Wizard output in hertz from 0.01Hz to 655.00Hz. The "
     "generated session will use this setting as a baseline point to create values.",
     -1, X::Standard, false},
    {"bvlWzGen", Any, P::Finger, S::Literal,
     "Use this button to generate a new session based on the settings in the Wizard text fields. "
     "Values will first be checked for acceptable input.",
     -1, X::Standard, false},
    {"Canvas11", Any, P::Finger, S::Literal,
     "Selects whether to fade the session in and out by setting the brightness and volume to a "
     "value of 0 at the beginning and end.",
     -1, X::Standard, false},
    {"Canvas13", Any, P::Finger, S::Literal,
     "Selects whether the sound channels are set to the same frequency or differently based on "
     "the light frequency setting for binaural beats. Mixed mode randomly mixes isochronic and "
     "binaural stimulation.",
     -1, X::Standard, false},
    {"Canvas14", Any, P::Finger, S::Literal,
     "Selects whether the LEDs are flashing in sync or alternating between the left and right "
     "eyes. The Mixed setting allows the Wizard to generate either of these at random.",
     -1, X::Standard, false},
    {"Canvas15", Any, P::Finger, S::Literal,
     "Randomizes the length of segments by a small amount for variety. Uses the value in the "
     "Segment Length text field as a baseline.",
     -1, X::Standard, false},
    {"bvlClearWz", Any, P::Finger, S::Literal,
     "Clears all values in the Wizard text fields to start over.",
     -1, X::Standard, false},
    {"bvlTimeSel", Any, P::Finger, S::Literal,
     "Set the units for the session length text field. Options are minutes and seconds.\n"
     "An additional value 'frozen' allows you to lock the current time of the session but still "
     "apply the Wizard settings to the segments.",
     -1, X::Standard, false},
    {"sldWzPrimaryLikely", Any, P::ResizeLeftRight, S::Literal,
     "Sets the probability that the Primary Frequency will appear in Wizard output. The higher "
     "the slider value to the right the more that the Primary Frequency will appear.",
     -1, X::Standard, false},
    {"sldWzPrimarySndLikely", Any, P::ResizeLeftRight, S::Literal,
     "Sets the probability that the Primary Sound Frequency will appear in Wizard output. The "
     "higher the slider value to the right the more that the Primary Sound Frequency will appear.",
     -1, X::Standard, false},
    {"txtWzFadeInTime", Any, P::IBeam, S::Literal,
     "Set the amount of seconds you would like the session to fade in. The corresponding checkbox "
     "must be engaged as well for this setting to apply.",
     -1, X::Standard, false},
    {"txtWzFadeOuttime", Any, P::IBeam, S::Literal,
     "Set the amount of seconds you would like the session to fade out. The corresponding "
     "checkbox must be engaged as well for this setting to apply.",
     -1, X::Standard, false},
    {"Canvas20", Any, P::Finger, S::Literal,
     "Selects whether to fade the session in and out by setting the brightness and volume to a "
     "value of 0 at the beginning and end.",
     -1, X::Standard, false},
    {"chkSyncLightSnd", Any, P::Finger, S::Literal,
     "This checkbox synchronizes the Light and Sound settings output from the Wizard so that for "
     "alternating/sychronizing effects they will match. If unchecked then the Light and Sound can "
     "get different values from the Wizard for more complex effects.",
     -1, X::Standard, false},
    {"bvlWzAppend", Any, P::Finger, S::Literal,
     "Use this button to append segment values based on the settings in the Wizard text fields. "
     "This will add segments to an existing session rather than replace. Values will first be "
     "checked for acceptable input.",
     -1, X::Standard, false},
    {"chkWarnOverwrite", Any, P::Finger, S::Literal,
     "Enables display of a reminder if the Wizard will overwrite an existing session. It is very "
     "useful if you intended to push the Append button rather than Generate.",
     -1, X::Standard, false},
    {"btnSaveWzPreset", Any, P::Finger, S::Literal,
     "Save the current Wizard settings to disk as a .orp file.",
     -1, X::Standard, false},
    {"btnLoadWzPreset", Any, P::Finger, S::Literal,
     "Load Wizard settings stored in a .orp file from disk.",
     -1, X::Standard, false},
    {"lblLoFreq", Any, P::Keep, S::Literal,
     "The lowest frequency set in a session and its value range.",
     -1, X::Unbound, false},
    {"lblAvgFreq", Any, P::Keep, S::Literal,
     "Shows a calculated value for the average frequency of all segments in a session. Also the "
     "value range of the average frequency is shown.",
     -1, X::Unbound, false},
    {"cnvChkLocks", Any, P::Finger, S::Literal,
     "Click the Show Locks checkbox to reveal the first column of checkboxes. Here you can select "
     "rows that will not be affected by the randomization of the Wizard.",
     -1, X::Standard, false},
    {"cnvChkEdit", Any, P::Finger, S::Literal,
     "Click the Edit Cells checkbox to put the Grid View into an edit mode that allows you to "
     "enter values directly by clicking a cell and typing a new value.\n"
     "\n"
     "You can also hold down the Option/Alt key (or Control and Shift) and click on a cell to enter "
     "and exit Edit Cells mode.",
     -1, X::Standard, false},
    {"lblHiFreq", Any, P::Keep, S::Literal,
     "The highest frequency set in the session and its value range.",
     -1, X::Unbound, false},
    {"eMaxY", Any, P::IBeam, S::Literal,
     "Set the maximum Y value to display in the Graph. Use the Set button to the right to view "
     "your changes.",
     -1, X::Standard, false},
    {"bvlGridLines", Any, P::Finger, S::Literal,
     "Click to set all the values entered for Min and Max Y as well as the increment between grid "
     "lines.",
     -1, X::Standard, false},
    {"eMinY", Any, P::IBeam, S::Literal,
     "Set the mininum Y value to display in the Graph. Use the Set button to the right to view "
     "your changes.",
     -1, X::Standard, false},
    {"eTickY", Any, P::IBeam, S::Literal,
     "Set the steps between the grid lines in the Graph. Use the Set button to the right to view "
     "your changes.",
     -1, X::Standard, false},
    {"bZoomXout", Any, P::Finger, S::Literal,
     "Click to zoom out the Graph along the X axis.",
     -1, X::Standard, false},
    {"bZoomXin", Any, P::Finger, S::Literal,
     "Click to zoom in the Graph along the X axis.",
     -1, X::Standard, false},
    {"bZoomYout", Any, P::Finger, S::Literal,
     "Click to zoom out the Graph along the Y axis.",
     -1, X::Standard, false},
    {"bZoomYin", Any, P::Finger, S::Literal,
     "Click to zoom in the Graph along the Y axis.",
     -1, X::Standard, false},
    {"bAutoFit", Any, P::Finger, S::Literal,
     "Click to reset the zoom on the Graph along both axes. The entire session nodes will be "
     "scaled to fit the Graph display.",
     -1, X::Standard, false},
    {"PopupMenu1", Any, P::Finger, S::Literal,
     "Select a parameter to edit on the Graph. To edit, you must press the Edit button.\n"
     "\n"
     "The graph display will change to show the nodes with filled boxes. You can drag the nodes "
     "up and down to change the values.\n"
     "\n"
     "Holding the Option/Alt key (or Control and Shift) will increment the values by tenths. The "
     "Command/Control key "
     "will increment by hundredths. The Shift key will allow you to edit the time of the "
     "segment.\n"
     "\n"
     "When you release the mouse button the value is saved.\n"
     "\n"
     "While editing, the label on the Edit button changes to Done. Click this button to exit the "
     "edit mode when you are finished. You can also double click the Graph while in Edit mode to "
     "save the changes.",
     -1, X::Standard, false},
    {"bvlEditGraph", Any, P::Finger, S::Literal,
     "If not editing, this button will be labelled 'Edit'. Press this button to put the Graph "
     "into editing mode with the parameter you have selected in the menu loaded for editing.\n"
     "\n"
     "If editing, this button will be labelled 'Done'. Press this button to exit Edit mode and "
     "save the changes you have made.",
     -1, X::Standard, false},
    {"cnvEditor", Any, P::Standard, S::None, "", -1, X::Unbound, false},
    {"bvlBinauralSwap", Any, P::Finger, S::Literal,
     "Swap channels switches the values for left and right sound pitches. It is most useful for "
     "binaural beats where the frequency in each channel is different.",
     -1, X::Standard, false},
    {"bvlVolume", Any, P::Finger, S::Literal,
     "Click to set Volume of the sound to 0. If set on the first segment, the volume will fade "
     "in. If on the last segment, the volume will fade out.\n"
     "\n"
     "If all segments are set to Volume 0 then there will be no sound. This can be useful if you "
     "intend to use music from the Auxilliary Input of the Orvane.\n"
     "\n"
     "Also note that the settings in the segments are independent of the volume control on the "
     "Orvane console. You can still use its volume buttons to adjust volume to a comfortable "
     "level.",
     -1, X::Standard, false},
    {"bvlBinaural", Any, P::Finger, S::Literal,
     "Binaural beats are a method of delivering audio entrainment.",
     -1, X::Standard, false},
    {"bvlGanz", Any, P::Finger, S::Literal,
     "The Ganzfeld button sets the Depth of the light modulation to 0. It creates a "
     "non-flickering field of light.\n"
     "\n"
     "Ganzfeld is German for 'complete field'.\n"
     "\n"
     "This setting is especially interesting with Random Color Sets on the Orvane.",
     -1, X::Standard, false},
    {"bvlFadeIn", Any, P::Finger, S::Literal,
     "Click to set Brightness of lights to 0. If set on the first segment, the lights will fade "
     "in. If on the last segment, the lights will fade out.",
     -1, X::Standard, false},
    {"txtORL", Any, P::IBeam, S::ValueField, "", -1, X::Standard, false},
    {"cnvLightSync", Any, P::Finger, S::Literal,
     "These radio buttons set the phase of the light to common effects. The first is the classic "
     "'synchronized' mode where the lights in both eyes flash together. The second option, "
     "'alternating' pulses the LEDs out of phase across the eyes creating a 'split' pattern.\n"
     "\n"
     "Note that when the alternating setting is chosen, the frequency setting is perceived at "
     "half of its value. Also, at slow speeds alternating can create an illusion of rotation.\n"
     "\n"
     "The custom setting allows you to experiment with values between 0% (0 degrees out of phase) "
     "to 50% (90 degrees out of phase) to 100% (360 degrees).",
     -1, X::Standard, false},
    {"segmOctave", Any, P::Finger, S::Literal,
     "Select an octave range for the musical note by which to set the Pitch. The value will not "
     "be entered until the Set button is pressed.",
     -1, X::Standard, false},
    {"pupMusicNote", Any, P::Finger, S::Literal,
     "Select a musical note name from the list to set the Pitch. The value will not be entered "
     "until the Set button is pressed.",
     -1, X::Standard, false},
    {"bvlPitchX8", Any, P::Finger, S::Literal,
     "Click to set the Pitch to 8 times the value of the Frequency.",
     -1, X::Standard, false},
    {"bvlPitchX10", Any, P::Finger, S::Literal,
     "Click to set the Pitch to 10 times the value of the Frequency.",
     -1, X::Standard, false},
    {"bvlPitchX16", Any, P::Finger, S::Literal,
     "Click to set the Pitch to 16 times the value of the Frequency.",
     -1, X::Standard, false},
    {"bvlPitchX32", Any, P::Finger, S::Literal,
     "Click to set the Pitch to 32 times the value of the Frequency.",
     -1, X::Standard, false},
    {"bvlPitchX64", Any, P::Finger, S::Literal,
     "Click to set the Pitch to 64 times the value of the Frequency.",
     -1, X::Standard, false},
    {"bvlPitchX81", Any, P::Finger, S::Literal,
     "Click to multiply the current Frequency by 2. You must press the return key in the "
     "Frequency field to accept the entered value.",
     -1, X::Standard, false},
    {"bvlPitchX812", Any, P::Finger, S::Literal,
     "Click to divide the current Frequency by 2. You must press the return key in the Frequency "
     "field to accept the entered value.",
     -1, X::Standard, false},
    {"btnTapTempoPlay", Any, P::Finger, S::Literal,
     "Push to play back a click track set to the entered frequency. This button is unavailable "
     "until a tempo has been entered by the Tap button.",
     -1, X::Standard, false},
    {"txtORLNext", Any, P::IBeam, S::ValueField, "", -1, X::Standard, false},
    {"lblEdFreq", Any, P::Keep, S::Literal,
     "Calculates the brainwave range of the frequency setting. Either Delta,Theta,Alpha,Beta or "
     "Gamma.",
     -1, X::Unbound, false},
    {"lblEdFreqNext", Any, P::Keep, S::Literal,
     "Calculates the brainwave range of the frequency setting. Either Delta,Theta,Alpha,Beta or "
     "Gamma.",
     -1, X::Unbound, false},
    {"txtPos", Any, P::Keep, S::Literal,
     "The total length of all segments in Hours:Minutes:Seconds:Tenths. A Read Only property. Use "
     "the Segment Time fields to set the time for a segment which will change the overall time.\n"
     "If there are enough segments, click this field to open a dialog that allows you to enter a "
     "new value for the time.",
     -1, X::Unbound, false},
    {"txtSegTime", Any, P::IBeam, S::None, "", -1, X::Standard, false},
    {"arrowMins", Any, P::Finger, S::None, "", -1, X::Standard, false},
    {"arrowSecs", Any, P::Finger, S::None, "", -1, X::Standard, false},
    {"arrowTenths", Any, P::Finger, S::None, "", -1, X::Standard, false},
    {"cnvSessTime", Any, P::Keep, S::Literal,
     "Displays the starting time position of the segment within the session. A Read Only "
     "property. Use the Segment Length fields to change the duration of segments and this value "
     "wil reflect those changes.",
     -1, X::Unbound, false},
};

} // namespace

// Exposes the table itself, in table order and without a copy. That order matters to a reader that
// wants the same answer as Find, which takes the earliest row that fits.
std::span<const Row> Rows() { return kRows; }

// Finds the row for a control by exact name and array index, or returns null when nothing fits.
// For bvlGraphSel with index 3 the rows for 0, 1 and 2 fail on the index and the fourth one
// matches, giving the light Phase text; index 9 runs through the table and yields null. The
// pointer refers to the static table, so the caller does not own it and may keep it.
const Row* Find(const QString& control, int index)
{
    // The first match ends the search. A row with Any placed ahead of rows for single members of
    // the same control would hide them, so special cases must come before the general row. The
    // name is compared before the index, and case counts: "txtWzFadeOuttime" has to be spelled
    // with its small t.
    for (const Row& r : kRows)
        if (control == QLatin1String(r.control) && (r.index == kAnyIndex || r.index == index))
            return &r;
    return nullptr;
}

// Asks only whether the name occurs in the table, not whether a particular member has a row. It
// can therefore be true where Find returns null: bvlGraphSel is known here, yet Find has no row
// for it at index 9. Use Find when the row itself is needed.
bool Has(const QString& control)
{
    for (const Row& r : kRows)
        if (control == QLatin1String(r.control))
            return true;
    return false;
}

// Turns a row into the text to show. The index is that of the control under the pointer, not the
// row's own, since a row with Any holds no real index; only the ValueField source uses it. An
// empty result means that there is nothing to show, and Hover_MouseEnter then leaves the help
// display alone.
QString HelpText(const Row& row, int index)
{
    switch (row.source) {
    // Such rows exist for their pointer alone. txtSegTime, for example, gets the IBeam on entry
    // but leaves the help text as it was.
    case Source::None: return {};
    // Long texts are written as adjacent string literals, which are joined with nothing in
    // between, so each piece has to bring its own trailing blank or line break.
    case Source::Literal: return QString::fromUtf8(row.text);
    // The page number counts from 0, one less than the form's TabPanelIndex: bvlGraph has 4 here,
    // while PgGraph is 5. Rows of other sources hold -1 in this column, so the page is meaningful
    // only in this case.
    case Source::TabPage: return navigation::TabHelp(row.page, true);
    // The control's name is the key to the text, so renaming an audio control affects this call as
    // well as the table row. The name is read as Latin-1, just as Find compares it.
    case Source::Audio: return player::AudioHelp(QString::fromLatin1(row.control));
    // One row covers the whole field array, and the index selects the text. txtORL and txtORLNext
    // both come here, so member 3 of either asks for FieldHelp(3).
    case Source::ValueField: return editor::FieldHelp(index);
    }
    // Reached only if source holds a value that no case above covers. The switch has no default,
    // which lets compilers that check enum switches warn when a new Source is added without a
    // case.
    return {};
}

} // namespace hover

namespace {

// Translates the table's pointer names into the toolkit's cursors. Keep has no cursor of its own,
// because it means that the present one stays. A caller has to test for it first, as
// Hover_MouseEnter does, since this function can only answer with some cursor.
fw::Cursor CursorOf(hover::Pointer p)
{
    switch (p) {
    case hover::Pointer::Standard: return fw::Cursor::Standard;
    case hover::Pointer::Finger: return fw::Cursor::Finger;
    case hover::Pointer::IBeam: return fw::Cursor::IBeam;
    case hover::Pointer::ResizeLeftRight: return fw::Cursor::ResizeLeftRight;
    // Leaves the switch for the Standard result below. Passing that on to SetMouseCursor would
    // replace the pointer instead of keeping it.
    case hover::Pointer::Keep: break;
    }
    return fw::Cursor::Standard;
}

} // namespace

// Serves the entry event of the controls in the hover table: pointer first, then the grid's
// selection type, then the help text. These steps are independent, so a row can use one without
// the others: cnvTabBtns sets a pointer but has no text, while lblLoFreq writes a text and keeps
// the pointer. The result is false on both paths, so it does not tell whether a row was found.
bool SessionWindow::Hover_MouseEnter(fw::Control* c, FormEvent&)
{
    // The null test guards the calls to Name and Index, and a null control then takes the same
    // early return as one without a row. Past that return, c and row can both be used without
    // another test.
    const hover::Row* row = c ? hover::Find(c->Name(), c->Index()) : nullptr;
    if (!row)
        return false;
    // The tab buttons, for instance, are Keep rows, so entering one leaves its cursor setting as
    // it is. Without this test CursorOf would give them the Standard pointer.
    if (row->enter != hover::Pointer::Keep)
        c->SetMouseCursor(CursorOf(row->enter));
    // Set in the rows of btnPreview and btnPreviewStop. The grid gets selection type 0 while the
    // pointer is over one of these buttons, and Hover_MouseExit puts type 1 in place afterwards.
    // Both halves depend on the same flag, and these rows need a Standard exit for the second half
    // to run.
    if (row->singleGridSelection)
        lstParams()->SetSelectionType(0);
    // Passes the control's actual index, because row->index may be kAnyIndex, which would not pick
    // out a member of txtORL.
    const QString text = hover::HelpText(*row, c->Index());
    // With an empty text the help already on display stays. Moving onto arrowMins, for example,
    // does not wipe out what the control before it wrote.
    if (!text.isEmpty())
        navigation::WriteHelp(text);
    return false;
}

// Undoes what entry changed, for rows whose exit is Standard. The help text is not among the
// things undone: this handler never writes it, so the last text remains after the pointer has
// left. The row is looked up afresh with the same name and index as on entry, and it supplies the
// exit rule and the grid flag.
bool SessionWindow::Hover_MouseExit(fw::Control* c, FormEvent&)
{
    const hover::Row* row = c ? hover::Find(c->Name(), c->Index()) : nullptr;
    // Unbound and Nothing rows both stop here, so a call for one of them is harmless. In the
    // table, each row that sets a pointer other than Standard on entry has a Standard exit. A new
    // row with Finger, IBeam or ResizeLeftRight needs the same, or this handler would leave that
    // pointer on the control.
    if (!row || row->exit != hover::Exit::Standard)
        return false;
    // The pointer from before the entry is not remembered; Standard is set whatever it was. This
    // fits the table, where no Keep row has a Standard exit, so a pointer that entry left alone is
    // not overwritten here.
    c->SetMouseCursor(fw::Cursor::Standard);
    // Type 1 is written as a fixed value and not as the type found on entry. A change of the
    // grid's normal selection type elsewhere therefore has to be made here too, or leaving a
    // preview button would bring 1 back.
    if (row->singleGridSelection)
        lstParams()->SetSelectionType(1);
    // The same result as the early return above, so callers cannot tell from it whether anything
    // was reset.
    return false;
}
