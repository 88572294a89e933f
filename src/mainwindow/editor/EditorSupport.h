#pragma once
// What the Editor page's handlers share: the field group and segment an action addresses,
// the one way an action writes a segment, the status line and the pointer shapes.
#include "mainwindow/form/SessionWindow.h"
#include "model/Segment.h"

#include <QList>
#include <QPair>
#include <QString>
#include <functional>

namespace editor {

// Whether the session has a segment after the current one.
bool HasNextSegment();
// The segment an action addresses: the current one, or the one after it (nullptr when there
// is none, or no session).
SegmentPtr TargetSegment(bool next);
// Field i of the current (txtORL) or the following (txtORLNext) group.
ValueField* GroupField(const SessionWindow& w, bool next, int index);

// Ends a write into a segment as a key release does: the frequency summary, the grid's
// refresh flag, the session no longer the untouched default, and the changed mark.
void FinishEdit(SessionWindow& w);

// Runs write, which stores values into seg, as one step of Edit > Undo: undoing it puts the
// values it changed back into seg (Redo forward again) as a key release stores them, shows the
// segment that was current when it was written, and marks the session changed. A write that
// changes nothing is no step; a step ends with its segment (deleted, or the session replaced).
// Writes of the same non-empty key while the focus stays in the field join one step (typing).
// A step waits only while its segment holds what the step left there: a change it did not
// record ends it (and a redo waits only while the segment holds what the step took away).
// A graph trace being edited is plotted anew (followTrace false: the write is the trace's own,
// a node being dragged).
void WriteAsStep(SessionWindow& w, const SegmentPtr& seg, const QString& key,
                 const std::function<void()>& write, bool followTrace = true);

// Runs a command that may change the values of any segments, and records what it changed as
// one step: Undo puts back every value it changed, in every segment, at once. A write of
// WriteAsStep inside the command is part of this step. A command that replaces the session or
// adds, removes or moves segments records nothing: the steps of the segments it changed end.
// A change of the session while a graph trace is edited plots the trace anew (followTrace false:
// the command is the graph's own writing of the dragged nodes).
void WriteSessionAsStep(SessionWindow& w, const std::function<void()>& command, bool followTrace = true);

// The way every quick action and menu item writes: the texts go into the group's fields
// (each runs its field rule), then the segment takes each written field as a key release
// reads it (within the limits, percentages whole) as one undo step, then FinishEdit. With no
// segment to address it writes nothing at all and returns false.
using FieldWrites = QList<QPair<int, QString>>;
bool WriteGroup(SessionWindow& w, bool next, const FieldWrites& writes);

// The status strip's note (lblTooltip), repainted at once.
void ShowStatus(SessionWindow& w, const QString& text);

void Pointer(fw::Control* c, fw::Cursor shape);

// The help text of value field index (txtORL and txtORLNext); empty for a field without one.
QString FieldHelp(int index);

// The light phase radio that shows a phase: 50 Alternating, 0 Synchronized, else Custom;
// the picture is repainted. Shows only: no field or segment is written.
void ShowLightPhase(SessionWindow& w, double phase);

} // namespace editor
