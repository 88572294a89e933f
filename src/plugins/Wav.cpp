// The WAV reader: RIFF chunks with bounds checks, then samples to mono float at 44,100 Hz.
#include "plugins/Wav.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace plugins {
namespace {

// Puts the value together byte by byte, lowest first, so neither the alignment of p nor the
// machine's byte order matters. The caller must have checked that four bytes are there.
uint32_t U32(const unsigned char* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
uint16_t U16(const unsigned char* p) { return uint16_t(p[0] | p[1] << 8); }

// Returns false in every case, so a caller can set the reason and leave in one statement.
bool Fail(QString* error, const char* text)
{
    if (error)
        *error = QString::fromUtf8(text);
    return false;
}

// One sample of a frame, in -1 .. 1.
double Sample(const unsigned char* p, int format, int bits)
{
    if (format == 3) {
        if (bits == 32) {
            float f;
            std::memcpy(&f, p, 4);
            // A NaN or an infinity becomes silence; otherwise it would spread into the channel
            // average and the interpolated neighbours.
            return std::isfinite(f) ? std::clamp(double(f), -1.0, 1.0) : 0.0;
        }
        double d;
        std::memcpy(&d, p, 8);
        return std::isfinite(d) ? std::clamp(d, -1.0, 1.0) : 0.0;
    }
    switch (bits) {
    // 8-bit samples are unsigned with silence at 128: 0 gives -1.0 and 255 gives 127 / 128. The
    // wider integer formats are signed.
    case 8: return (double(p[0]) - 128.0) / 128.0;
    case 16: return double(int16_t(U16(p))) / 32768.0;
    case 24: {
        // The three bytes go into the top of the word so that the shift back down extends the
        // sign: FF FF FF becomes 0xFFFFFF00, then -1.
        int32_t v = int32_t(uint32_t(p[0]) << 8 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 24) >> 8;
        return double(v) / 8388608.0;
    }
    // Only 32 bits can arrive here, because ReadWav refuses other widths before it reads a sample.
    default: return double(int32_t(U32(p))) / 2147483648.0;
    }
}

} // namespace

bool ReadWav(const QByteArray& bytes, std::vector<float>* samples, QString* error, WavInfo* info)
{
    // Cleared before any check, so each failing return leaves the output empty.
    samples->clear();
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.constData());
    const size_t size = size_t(bytes.size());
    if (size < 12 || std::memcmp(b, "RIFF", 4) != 0 || std::memcmp(b + 8, "WAVE", 4) != 0)
        return Fail(error, "The sound is not a WAV file.");

    bool haveFormat = false;
    int format = 0, channels = 0, rate = 0, bits = 0, align = 0;
    const unsigned char* data = nullptr;
    size_t dataBytes = 0;
    size_t pos = 12;
    // A chunk needs its 8 header bytes, a name and a length, before either may be read; fewer
    // bytes left over end the walk.
    while (pos + 8 <= size) {
        const unsigned char* id = b + pos;
        const size_t length = U32(b + pos + 4);
        const size_t body = pos + 8;
        const size_t available = size - body;
        if (std::memcmp(id, "fmt ", 4) == 0) {
            if (length < 16 || length > available)
                return Fail(error, "The sound's format chunk is broken.");
            format = U16(b + body);
            channels = U16(b + body + 2);
            rate = int(U32(b + body + 4));
            align = U16(b + body + 12);
            bits = U16(b + body + 14);
            if (format == 0xFFFE) {   // extensible: the sub-format's first two bytes name it
                if (length < 40)
                    return Fail(error, "The sound's format chunk is broken.");
                format = U16(b + body + 24);
            }
            haveFormat = true;
        } else if (std::memcmp(id, "data", 4) == 0) {
            // The walk ends at the first data chunk, so a format chunk is found only when it comes
            // before it.
            data = b + body;
            dataBytes = std::min(length, available);   // a cut-off file keeps what it has
            break;
        } else if (length > available) {
            break;
        }
        // Chunks are padded to an even length.
        const size_t next = body + length + (length & 1);
        // Stops when the next chunk would start beyond the bytes, and also if the sum wrapped
        // round, which could otherwise repeat the loop without end.
        if (next <= pos || next > size)
            break;
        pos = next;
    }
    if (!haveFormat)
        return Fail(error, "The sound has no format chunk.");
    const bool pcm = format == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
    const bool flt = format == 3 && (bits == 32 || bits == 64);
    // The frame size must be exactly channels times sample width, such as 2 * 16 / 8 = 4 for
    // 16-bit stereo. This keeps the division below from being by zero and each channel's read
    // inside its frame.
    if (!(pcm || flt) || channels < 1 || channels > 8 || rate < 1000 || rate > 384000
        || align != channels * bits / 8)
        return Fail(error, "The sound's sample format is not supported.");
    if (!data)
        return Fail(error, "The sound has no data chunk.");

    // A partial frame at the end is dropped: 10 bytes with 4-byte frames give 2 frames.
    long long frames = (long long)(dataBytes / size_t(align));
    frames = std::min<long long>(frames, (long long)(kMaxWavSeconds * rate));
    if (frames <= 0)
        return Fail(error, "The sound holds no samples.");
    std::vector<float> mono(static_cast<size_t>(frames));
    const int width = bits / 8;
    for (long long i = 0; i < frames; ++i) {
        const unsigned char* f = data + size_t(i) * size_t(align);
        double sum = 0;
        for (int c = 0; c < channels; ++c)
            sum += Sample(f + c * width, format, bits);
        mono[size_t(i)] = float(sum / channels);
    }
    if (rate == kWavOutputRate) {
        *samples = std::move(mono);
    } else {
        // Input frames per output sample: 22,050 Hz gives 0.5, so each second output falls between
        // two input frames.
        const double step = double(rate) / kWavOutputRate;
        // Counts the positions that do not pass the last input frame: 100 frames at step 0.5 give
        // floor(99 / 0.5) + 1 = 199, the last one at 198 * 0.5 = 99.
        const long long out = std::max<long long>(1, (long long)std::floor(double(frames - 1) / step) + 1);
        samples->resize(size_t(out));
        for (long long i = 0; i < out; ++i) {
            const double x = double(i) * step;
            const long long k = std::min<long long>((long long)x, frames - 1);
            const double frac = x - double(k);
            const float a = mono[size_t(k)];
            // The last frame has no successor and stands in for it, so nothing is read past the
            // end of mono.
            const float c = k + 1 < frames ? mono[size_t(k + 1)] : a;
            (*samples)[size_t(i)] = float(a + (c - a) * frac);
        }
    }
    if (info)
        *info = WavInfo{format, channels, rate, bits, frames};
    if (error)
        error->clear();
    return true;
}

} // namespace plugins
