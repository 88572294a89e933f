#pragma once
// Events of several controls that one handler serves, as data: each table names its controls
// and, where the handler needs one, the control's argument. The shared handler looks its
// control's name up in its table. SessionWindow::HandlerTable() binds every row by the name
// the form uses ("bvlPitchX8_Action"), so the form binds them like any other handler.
#include "mainwindow/editor/EditorRules.h"

#include <QString>
#include <span>

namespace handlers {

// The pitch multiple buttons: Action sets both pitches to the frequency times the factor
// (SessionWindow::PitchMultiple_Action). Their hover help is in HoverTexts.
struct PitchMultipleRow { const char* control; int factor; };
std::span<const PitchMultipleRow> PitchMultiples();
const PitchMultipleRow* FindPitchMultiple(const QString& control);

// The segment length arrows: Up and Down step their part of the length
// (SessionWindow::LengthArrow_Up / LengthArrow_Down).
struct LengthArrowRow { const char* control; editor::LengthPart part; };
std::span<const LengthArrowRow> LengthArrows();
const LengthArrowRow* FindLengthArrow(const QString& control);

// The Wizard page's number fields: KeyDown lets only the keys of a number through
// (SessionWindow::WizardField_KeyDown); where keyUp is set, KeyUp runs the field's key
// release rule (SessionWindow::WizardField_KeyUp; the others have handlers of their own).
struct WizardFieldRow { const char* control; bool keyUp; };
std::span<const WizardFieldRow> WizardFields();

// Labels whose Open sets their text (SessionWindow::OpenText_Open).
struct OpenTextRow { const char* control; const char* text; };
std::span<const OpenTextRow> OpenTexts();
const OpenTextRow* FindOpenText(const QString& control);

// Controls whose Open makes their undo manual (SessionWindow::ManualUndo_Open).
std::span<const char* const> ManualUndoOnOpen();

// Bound events that nothing answers yet (SessionWindow::Idle): the handler reports the
// event as not handled.
struct IdleRow { const char* control; const char* event; };
std::span<const IdleRow> IdleEvents();

} // namespace handlers
