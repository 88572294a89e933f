#pragma once
// The ten values of one segment as plain data, in the order of the segment value line.
// The file codecs work on these so they can be tested without a session or a window.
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

// The limits every segment keeps; saving refuses values outside them.
namespace SegLimits {
constexpr double MaxTime = 600;
constexpr double MaxFrequency = 65;
constexpr double MaxPitch = 655;
constexpr double MaxPercent = 100;
constexpr int MaxSegments = 255;
}

// Empty when every segment lies within the limits; otherwise a message that names the first
// offending segment (1-based) and value.
QString CheckSegLimits(const QList<SegValues>& segs);
