#pragma once
// Reading a Gnaural schedule: its usable voices (type "0" or "3") with their labels, and the
// entries of one voice turned into segment values.
#include "codecs/Reading.h"
#include "codecs/SegmentValues.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace gnaural {

struct Entry {
    QString duration, beatfreq, basefreq, volume_left;   // attribute texts, "" when missing
};

struct Voice {
    QString label;          // description, or "Voice " + its number among the usable voices
    QList<Entry> entries;   // of its first "entries" element after the type
    bool hasEntries = false;
};

struct Schedule {
    QList<Voice> voices;    // usable voices only, in document order
};

// Parses the text; nothing is read (with the parser's reason) when the text is not a loadable
// XML document. Document type declarations are refused, so no entity is ever expanded or
// fetched.
Reading<Schedule> Parse(const QString& text);

struct Conversion {
    QList<SegValues> segs;   // one per entry
    int held = 0;            // entries with a value brought within the editor's limits
};

// Turns a voice's entries into binaural segments: time = duration, frequency = beat,
// left pitch = base + beat, right pitch = base, sound depth 0, volume = volume_left x 100
// (100 when that is 0). Every attribute is converted to a number first; a negative or
// non-finite value (an overflowing literal such as "1e999" included) refuses the whole voice:
// nothing is read, and the error is the message that names the entry and the value.
// Values above the editor's limits are brought down to them, the beat first and the pitches
// from it, so the two tones stay as far apart as the held beat: the right pitch comes down
// when base + beat would pass the pitch limit. Times are left for the session's own
// 600-second split.
Reading<Conversion> ToSegments(const Voice& v);

// The attribute as a number: the whole text when it is a number (exponents included),
// otherwise the number at its start, 0 when there is none. *finite is false for "nan", "inf"
// and a literal too large for a double.
double Number(const QString& attribute, bool* finite = nullptr);

} // namespace gnaural
