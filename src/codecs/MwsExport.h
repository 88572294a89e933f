#pragma once
// The Mind Workstation session text: a fixed template filled with the session length, the
// block's duration and one node per segment (frequency and running time).
#include "codecs/SegmentValues.h"

namespace mws {

// The template, one element a line, no indentation.
QString TemplateText();

// hh:mm:ss of whole seconds; hours of three or more digits are written in full.
QString TimeText(qint64 seconds);

// The whole file text, indented, without XML declaration and without a final line end.
// Empty, with the parser's message in error, when the template cannot be read.
QString Build(const QList<SegValues>& segs, double totalTime, QString* error = nullptr);

} // namespace mws
