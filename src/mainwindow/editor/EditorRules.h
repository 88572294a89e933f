#pragma once
// The rules of the Editor page that need no window: what a value field makes of its text,
// the brainwave range label, the key filters, the clipboard record of segment values, the
// tap-tempo sums, the segment length stepper and the bands of the light pattern picture.
#include <QString>
#include <QStringList>
#include <optional>

namespace editor {

// valType of a value field.
enum ValueKind { kPercent = 1, kTime = 2, kFrequency = 3, kPitch = 4 };

// A number as it stands while it is typed ("12.", ".", ".5") or a complete number; an empty
// text is none.
bool IsTypedNumber(const QString& text);

// What a value field does with a new text: the text it puts in its place (none when the
// text stays) and the display format it then shows (none: left as it was).
struct FieldRule {
    std::optional<QString> replacement;
    std::optional<QString> format;
};
// firstSegment: the current segment is the session's first (its length is always 0).
FieldRule ApplyFieldRule(int valType, const QString& text, bool firstSegment);

// The range label for a frequency; none when the frequency lies in none of the bands (below
// 0, or in the gaps 3.5..3.51, 7.99..8 and 13..13.1), so the label keeps its text.
std::optional<QString> RangeLabel(double frequency);

// The value fields' key filter: true when the key reaches the field. Digits, ".", backspace,
// forward delete, the arrows, Return and Enter pass; a key typed with Control (a shortcut)
// passes too. Everything else, "!" included, is swallowed.
bool ValueKeyPasses(const QString& key, bool controlDown);
// The segment length fields' filter: as the value fields, without Return and Enter.
bool TimeKeyPasses(const QString& key, bool controlDown);
// Return or Enter.
bool IsReturnKey(const QString& key);

// ---- the clipboard record of segment values ----
enum class RecordKind { Full, Light, Sound };
QString RecordTag(RecordKind kind);
// Editor field indexes of a record's values, in the record's order.
QList<int> RecordFields(RecordKind kind);
// The tag, then each value after one ",".
QString WriteRecord(RecordKind kind, const QStringList& values);
// The values of a record of this kind (the pieces after the tag), or none when the text is
// no such record: exactly one piece per field after a tag that matches without regard to case.
std::optional<QStringList> ReadRecord(RecordKind kind, const QString& text);
// The message that refuses a paste, by the menu (light or sound) and the record kind.
QString PasteRefusal(bool lightMenu, RecordKind kind);
// The message of a paste into the following group while there is no following segment.
QString NoNextSegmentMessage();

// ---- tap tempo ----
// A three-tap series: its tap times in milliseconds and the intervals of the last one.
struct TapSeries {
    int taps = 0;   // taps of the running series (0, 1 or 2)
    double t1 = 0, t2 = 0, t3 = 0;
    double subS = 0, subS1 = 0, subT = 0;
};
struct TapResult {
    double tempo = 0;       // whole beats per minute
    double frequency = 0;   // from the unrounded tempo: bpm / 30
};
// One tap at nowMs: the first two taps are stored; the third completes the series, gives
// the result and starts a new series. A series whose taps lie at one moment gives none.
std::optional<TapResult> Tap(TapSeries& series, double nowMs);
// The text a tempo or frequency shows in: "#.00".
QString TempoText(double value);
// The shortest beat the click track plays, in milliseconds.
inline constexpr double kShortestBeatMs = 20;
// The beat of a tempo in milliseconds, held to kShortestBeatMs; none while the tempo is not
// above 0.
std::optional<double> BeatMs(double tempo);

// ---- segment length ----
struct LengthTexts {
    QString minutes, seconds, tenths;
    bool operator==(const LengthTexts&) const = default;
};
enum class LengthPart { Minutes, Seconds, Tenths };
// One press of an arrow on the texts: the step, the part's range rule and the padding of
// minutes and seconds.
LengthTexts StepLength(LengthTexts texts, LengthPart part, bool up);
// The seconds the three texts stand for (minutes * 60 + seconds + tenths / 10; an empty or
// non-numeric text adds nothing).
double LengthSeconds(const LengthTexts& texts);

// ---- light pattern picture ----
enum class LightChoice { None, Synchronized, Alternating, Custom };
// The choice a press at (x, y) on the light pattern picture makes, given the sizes of the
// three radios it draws.
LightChoice LightBand(int x, int y, int syncWidth, int syncHeight, int altWidth, int customWidth);

// "-2x": half of a frequency written "0.0#".
QString HalfText(double frequency);

} // namespace editor
