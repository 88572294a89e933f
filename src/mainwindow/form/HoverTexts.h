#pragma once
// The pointer help of the main window's controls as data: for each control the pointer shape
// it takes when the pointer enters, the help text it writes to the help window, and what
// leaving it does. One handler pair serves every row (SessionWindow::Hover_MouseEnter and
// Hover_MouseExit): it looks the control's name and array index up here. The form binds the
// pair to each row's MouseEnter, and to its MouseExit unless the row's exit is Unbound.
//
// Controls whose hover does more than this keep handlers of their own: txtWzSessLen and
// txtWzSegLen (the segment count hint), sldMood (the flag the mood slider reads), bvlOster and
// bvlSetPitch (a caption or preview shown while over), bvlTapTempo and UpDownArrows1 (the
// tempo caption, undo checking), cnvSegTime and bvlTimePreset (the first segment's status
// note), sldSeg (the slider's state and status line), lstAudioPlaylist (its selection type on
// exit), Canvas101 (a tooltip) and DUT (the graph's tooltip hidden on exit).
#include <QString>
#include <cstdint>
#include <span>

namespace hover {

// The pointer shape a row sets; Keep leaves the pointer as it is.
enum class Pointer : std::uint8_t { Keep, Standard, Finger, IBeam, ResizeLeftRight };

// Where a row's help text comes from.
enum class Source : std::uint8_t {
    None,        // the row writes no text
    Literal,     // the row's text
    TabPage,     // the tab button's hover text of the row's page (navigation::TabHelp)
    Audio,       // the Audio page's text of the control (player::AudioHelp)
    ValueField,  // the value field's text by its index (editor::FieldHelp); none for some fields
};

// What MouseExit does: Unbound, the form binds no MouseExit for the control; Nothing, it is
// bound and does nothing; Standard, the standard pointer comes back.
enum class Exit : std::uint8_t { Unbound, Nothing, Standard };

constexpr int kAnyIndex = -1;   // the row holds for every member of an array (or no array)

struct Row {
    const char* control;
    int index;              // array member, or kAnyIndex
    Pointer enter;          // set first
    Source source;
    const char* text;       // Literal: the help text; "" otherwise
    int page;               // TabPage: the page 0..5; -1 otherwise
    Exit exit;
    // While the pointer is over the control the grid takes single selection: on entry (after
    // the pointer, before the text) SetSelectionType(0), on exit (after the pointer) 1.
    bool singleGridSelection;
};

// Every row, in the order the form creates the controls.
std::span<const Row> Rows();
// The row of a control and array member (a row for kAnyIndex matches every member); nullptr
// when the control has no row.
const Row* Find(const QString& control, int index);
// Whether any row names the control.
bool Has(const QString& control);
// The help text the row writes on entry for array member index; empty when it writes none.
// An empty text is never written (only some value fields have none, and they leave the help
// window as it is).
QString HelpText(const Row& row, int index);

} // namespace hover
