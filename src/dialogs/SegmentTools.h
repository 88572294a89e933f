#pragma once
// The rules shared by the segment tools dialogs, free of any window so they run headless:
// the key filter and field kinds of their numeric fields, the locked-row rule and the apply
// of one value across segments.
#include "model/Segment.h"

#include <QList>
#include <QString>
#include <functional>

class Session;

namespace segtools {

enum class FieldKind { Percent, Frequency, Pitch };

// True when the key may reach a numeric field: digits, ".", "!", backspace, forward delete
// and the arrow keys.
bool KeyPasses(const QString& key);

// The text a field of the kind must hold instead of text; text itself when it may stay.
QString FieldRule(FieldKind kind, const QString& text);
QString DisplayFormat(FieldKind kind);
// Whether the rule replaces text by the kind's upper limit (a number above it).
bool HeldAtLimit(FieldKind kind, const QString& text);

// A segment handed to a dialog, with its own grid row at the moment of the apply (-1 when it
// is no longer in the session).
struct Target {
    SegmentPtr seg;
    int row = -1;
};
QList<Target> TargetsIn(const Session& session, const QList<SegmentPtr>& segs);

// Whether the row is left alone: only while "Show Locks" is on and the row is locked.
bool Skipped(int row, const QList<int>& locked, bool showLocks);

enum class Outcome { Applied, Refused, NothingToDo };
struct Result {
    Outcome outcome = Outcome::NothingToDo;
    QString message;   // the refusal's text
    int changed = 0;   // segments written
};

// Writes value with set into every target in the session that the lock rule does not skip.
Result ApplyToTargets(const QList<Target>& targets, const QList<int>& locked, bool showLocks,
                      const std::function<void(Segment&)>& set);

// What the value dialogs share: which segment field they write and what their OK says when
// the field is empty or no session is open.
enum class ValueKind { Brightness, Volume, Frequency };
QString EmptyMessage(ValueKind kind);

// The OK of Set Brightness, Set Volume and Set Frequency over a session: refused with the
// dialog's message when the text is empty or there is no session; otherwise the value (a
// frequency raised to at least 0.01) goes into every target the lock rule leaves.
Result ApplyValue(Session* session, const QList<SegmentPtr>& segs, ValueKind kind,
                  const QString& text, const QList<int>& locked, bool showLocks);

// The percentage Set Brightness, Set Volume and Set Depth apply for a field text: the number
// as typed, fraction kept, 0 to 100.
double PercentOf(const QString& text);

// The frequency Set Frequency applies for a field text: at least 0.01, at most 65.
double FrequencyOf(const QString& text);

// The pitch a pitch field's text gives: 0 to 655 Hz.
double PitchOf(const QString& text);

// Set Depth: the percentage into the light depth, the sound depth or both of every target;
// refused when the text is empty or there is no session.
Result ApplyDepth(Session* session, const QList<SegmentPtr>& segs, const QString& text, bool light,
                  bool sound, const QList<int>& locked, bool showLocks);

// Set Pitch: each side whose text is not empty goes into that pitch of every target.
Result ApplyPitch(Session* session, const QList<SegmentPtr>& segs, const QString& left,
                  const QString& right, const QList<int>& locked, bool showLocks);

// The brainwave bands of the pitch map: a frequency at a band's upper limit belongs to it.
enum class Band { Delta, Theta, Alpha, Beta, Gamma, None };
Band BandOf(double frequency);

// Pitch by Band: both pitches of every target become the pitch of its frequency's band.
// bandTexts holds the five fields' texts, delta first. Refused, with nothing written, when a
// band that some target needs has an empty field.
Result ApplyPitchByBand(Session* session, const QList<SegmentPtr>& segs, const QStringList& bandTexts,
                        const QList<int>& locked, bool showLocks);

// The pitches a segment gets from a multiplier: f x m, raised to at least 80 Hz; a binaural
// segment (pitches not equal) keeps its beat, right = left + f. Held to 655 Hz: a binaural
// segment then ends at 655 - f and 655.
struct Pitches {
    double left = 0;
    double right = 0;
};
Pitches MultipliedPitches(double frequency, double left, double right, int multiplier);

// Sound multiplier: refused when no multiplier is chosen (0) or there is no session.
Result ApplyMultiplier(Session* session, const QList<SegmentPtr>& segs, int multiplier,
                       const QList<int>& locked, bool showLocks);

} // namespace segtools
