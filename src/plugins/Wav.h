#pragma once
// Reading a sound from WAV bytes into mono float samples at the mixer's rate.
//
// The RIFF chunks are walked with every length checked against the bytes that are there: a
// chunk that claims more than the file holds ends the walk (a data chunk keeps the whole frames
// present), and nothing is read outside the bytes. PCM of 8, 16, 24 and 32 bits and float of 32
// and 64 bits are read, with 1 to 8 channels (averaged to one) at 1,000 to 384,000 Hz
// (resampled linearly to 44,100 Hz). A sound is cut at kMaxWavSeconds.
#include <QByteArray>
#include <QString>
#include <vector>

namespace plugins {

constexpr int kWavOutputRate = 44100;
constexpr double kMaxWavSeconds = 30.0;

struct WavInfo {
    int format = 0;        // 1 PCM, 3 float (an extensible file gives its sub-format)
    int channels = 0;
    int rate = 0;
    int bits = 0;
    long long frames = 0;  // frames read from the file, before resampling
};

// The samples, or false with a reason in *error (the output is then empty).
bool ReadWav(const QByteArray& bytes, std::vector<float>* samples, QString* error = nullptr,
             WavInfo* info = nullptr);

} // namespace plugins
