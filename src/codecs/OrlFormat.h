#pragma once
// The device's basic session file (.orl): a 21-byte header, a 13-byte record for the first
// segment (no time), 14-byte records for the later segments and one trailing zero byte.
// 16-bit numbers are little-endian; times and frequencies are hundredths, the six levels
// are one byte each (percent x 2.55, rounded up).
#include "codecs/SegmentValues.h"

#include <QByteArray>
#include <QList>
#include <QString>

// Brings every value of a segment within its limit (0 to the maximum of SegmentLimits; a
// value that is no number becomes 0) and returns how many values it changed.
int HoldSegLimits(SegValues& s);

namespace orl {

constexpr int HeaderSize = 21;
constexpr int FirstRecordSize = 13;
constexpr int RecordSize = 14;

// Size of the image of n segments (n >= 1).
constexpr int ImageSize(int n) { return HeaderSize + FirstRecordSize + RecordSize * (n - 1) + 1; }

// Builds the image. The caller checks the session first (CheckForSave); a session outside
// the limits is never encoded, so nothing is stored beyond a field or the block.
QByteArray Encode(const QList<SegValues>& segs, double totalTime);

// Empty when the session can be saved as a basic session file, else the message to show.
QString CheckForSave(const QList<SegValues>& segs);

struct ReadResult {
    bool ok = false;
    QList<SegValues> segs;   // one per record read, in file order (also those before an error)
    QString error;           // the message when !ok
};

// Reads the records the header announces. Never reads beyond the block. The first segment's
// time is 0; times and frequencies are the stored hundredths / 100 (the double nearest to the
// two-decimal number); a level is the whole percentage floor(level / 2.55). The values are
// as stored: holding them within the limits is the caller's.
ReadResult Decode(const QByteArray& bytes);

// Reader messages.
QString StructureMessage();     // "Problem with session structure."
QString EndOfFileMessage();     // "End of file reached. Check file structure."

} // namespace orl
