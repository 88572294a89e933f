#pragma once
// Audacity label text: one label a line, start and end seconds and the label text separated
// by tabs. The export writes one label per segment; the label window reads such files into
// rows whose Time is the distance between successive label starts.
#include "codecs/SegmentValues.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace labels {

// One row of the label window's list: Seg#, In, Out, Name, Time.
struct Row {
    QString seg, in, out, name, time;
    QStringList cells() const { return {seg, in, out, name, time}; }
};

struct Export {
    QString raw;          // the label lines, each followed by the platform's line end
    QList<Row> rows;
};

// Labels of a session: segment i spans the session positions before and after it.
Export FromSegments(const QList<SegValues>& segs);

// The label of segment i (0-based): "01: 10.hz".
QString LabelName(int i, double frequency);

// The rows of a label file text (any line ends). A trailing line end yields no empty row.
QList<Row> ParseText(const QString& text);

// The text with every line end turned into the platform's.
QString NormaliseLineEnds(const QString& text);

} // namespace labels
