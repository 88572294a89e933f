#pragma once
// The equalizer display's drawing: eight red band bars standing on the bottom edge, and a blue
// level meter of one or two channels. The window keeps both canvases hidden on every system
// this program runs on (the player reads no band levels), but the drawing is whole.
#include <QByteArray>
#include <QColor>

namespace fw { class Graphics; }

namespace preview {

constexpr int kEqualizerBands = 8;

// Band i's colour: red from 128 (band 0) to 255 (band 7).
QColor BandColour(int band);
// The bars of the band levels (one byte per band, 0 to 255) into a picture of the canvas's
// size: bar width w = width / 8, height level * height / 256, 2 of the w pixels filled.
void DrawEqualizerBars(fw::Graphics& g, const QByteArray& levels);
// The meter into the meter canvas: 0 channels clear it, 1 fills its width from the left level,
// 2 give two columns of width / 2 pixels, any other count draws nothing.
void DrawLevelMeter(fw::Graphics& g, int count, int left, int right);

} // namespace preview
