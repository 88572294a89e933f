#pragma once
// The ten values of one segment as plain data, in the order of the segment value line, with
// the defaults of a new segment; and the limits every segment keeps. The file codecs work on
// these so they can be tested without a session or a window; the model takes its defaults and
// limits from here too.
#include <QList>
#include <QString>

struct SegValues {
    double SegmentTime = 30;
    double Frequency = 10;
    double PitchLeft = 180;
    double PitchRight = 180;
    double PhaseSound = 0;
    double PhaseLight = 0;
    double DepthSound = 100;
    double DepthLight = 100;
    double Volume = 100;
    double Brightness = 100;
};

// The limits every segment keeps: values from the editor, the graph and imports are held
// within them, and saving refuses values outside them.
namespace SegmentLimits {
inline constexpr double kMaxTime = 600.0;       // seconds, inclusive
inline constexpr double kMaxFrequency = 65.0;   // Hz
inline constexpr double kMaxPitch = 655.0;      // Hz
inline constexpr double kMaxPercent = 100.0;
inline constexpr int kMaxSegments = 255;        // per session
} // namespace SegmentLimits

// Empty when every segment lies within the limits; otherwise a message that names the first
// offending segment (1-based) and value.
QString CheckSegLimits(const QList<SegValues>& segs);
