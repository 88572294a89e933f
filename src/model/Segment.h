#pragma once
// One timed step of a session: how long it lasts and the light and sound settings that hold
// during it. A segment shows itself in the main window's Editor page and takes the editor's
// texts back itself (through Globals::wnd; with no main window the display steps do nothing).
#include "codecs/SegmentValues.h"

#include <QString>
#include <QStringList>
#include <memory>

class Segment {
public:
    // noDefaults true keeps every value at 0 before the line is read; false applies the
    // defaults first (30 s, 10 Hz, 180/180 Hz, phases 0, depths 100, brightness and volume 100).
    // line is a segment value line (time;frequency;pitch left;pitch right;sound phase;
    // light phase;sound depth;light depth;volume;brightness) or empty. A line of fewer than
    // ten fields throws fw::OutOfBoundsException at the first missing field, with the fields
    // before it already stored. show false builds the segment without writing the editor
    // (used for sessions that are never shown, such as the card's play-length totals).
    explicit Segment(bool noDefaults = false, const QString& line = QString(), bool show = true);
    // A segment of the given values (a file reader's), held to the same limits as a line.
    explicit Segment(const SegValues& values, bool show = true);

    // Reads a segment value line into this segment, field by field (what the constructor does
    // with its line). Throws fw::OutOfBoundsException at the first missing field.
    void ReadValueLine(const QString& line);
    // Stores the ten values of a value line, in its field order, held to the same limits.
    // The orders of the value line, the editor fields, the grid columns and the graph's
    // parameters are those of segparam::kParameters (codecs/SegmentParameters.h).
    void ReadValues(const double (&values)[10]);

    // Stores the text of an editor value field (0 time, 1 frequency, 2 pitch left, 3 pitch
    // right, 4 light phase, 5 sound phase, 6 light depth, 7 sound depth, 8 brightness, 9 volume).
    // Index 0 also recomputes and shows the current session's total time.
    void SetValue(int fieldIndex, const QString& text);
    void SetValue1(int fieldIndex, const QString& text) { SetValue(fieldIndex, text); }
    // Resets to the defaults and writes the default texts into the editor fields.
    void SetDefaults();
    // Shows this segment's values as the current one in the Editor page, and its time.
    void DisplaySeg();
    // The grid value row: time, frequency, brightness, light phase, light depth, pitch left,
    // pitch right, volume, sound phase, sound depth.
    QStringList GetValues() const;
    // Graph parameter index: 0 frequency, 1 brightness, 2 light depth, 3 light phase,
    // 4 pitch left, 5 pitch right, 6 volume, 7 sound depth, 8 sound phase; others do nothing.
    void SetValueIndex(int index, double value);
    // Shows SegmentTime in the Editor page as minutes, seconds and a cut tenth.
    void CalcSegTime();
    // Sets SegmentTime from the minutes, seconds and tenths texts and shows it (show false
    // leaves the fields as they stand: they are being typed into).
    void SetSegTime(const QString& minutes, const QString& seconds, const QString& tenths,
                    bool show = true);
    // Shows the linked following segment beside the current one, linking it first if needed.
    void DisplayNextSeg();
    // Links nextSeg to the following segment of the current session.
    void SetNextSeg();
    void ClearNextSeg() { nextSeg.reset(); }
    // Links nextSeg to a given segment (the display pass of a session links its own list).
    void LinkNextSeg(const std::shared_ptr<Segment>& next) { nextSeg = next; }

    // The value line of this segment, joined with ";" and nothing after the last value.
    QString ValueLine() const;

    // Plain stored values; no check, no side effect.
    const SegValues& Values() const { return mValues; }
    void SetValues(const SegValues& v) { mValues = v; }
    // The stored value of a SegValues member, as a getter (for tables of getters).
    template <double SegValues::*M>
    double Get() const { return mValues.*M; }
    double SegmentTime() const { return mValues.SegmentTime; }
    void SetSegmentTime(double v) { mValues.SegmentTime = v; }
    double Frequency() const { return mValues.Frequency; }
    void SetFrequency(double v) { mValues.Frequency = v; }
    double PitchLeft() const { return mValues.PitchLeft; }
    void SetPitchLeft(double v) { mValues.PitchLeft = v; }
    double PitchRight() const { return mValues.PitchRight; }
    void SetPitchRight(double v) { mValues.PitchRight = v; }
    double PhaseLight() const { return mValues.PhaseLight; }
    void SetPhaseLight(double v) { mValues.PhaseLight = v; }
    double PhaseSound() const { return mValues.PhaseSound; }
    void SetPhaseSound(double v) { mValues.PhaseSound = v; }
    double DepthLight() const { return mValues.DepthLight; }
    void SetDepthLight(double v) { mValues.DepthLight = v; }
    double DepthSound() const { return mValues.DepthSound; }
    void SetDepthSound(double v) { mValues.DepthSound = v; }
    double Brightness() const { return mValues.Brightness; }
    void SetBrightness(double v) { mValues.Brightness = v; }
    double Volume() const { return mValues.Volume; }
    void SetVolume(double v) { mValues.Volume = v; }
    int SegmentNumber() const { return mSegmentNumber; }   // 0-based place in its session
    void SetSegmentNumber(int n) { mSegmentNumber = n; }

    const std::shared_ptr<Segment>& NextSeg() const { return nextSeg; }

    // Copies the nine light and sound values (not the time, not the number) from another.
    void CopyValuesFrom(const Segment& other);

private:
    // Holds every stored value to what the device can play (a long time stays).
    void HoldToLimits();

    // Every value 0 until the defaults or a line are applied.
    SegValues mValues{0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    int mSegmentNumber = 0;
    std::shared_ptr<Segment> nextSeg;

    void ApplyDefaults();
};

using SegmentPtr = std::shared_ptr<Segment>;
