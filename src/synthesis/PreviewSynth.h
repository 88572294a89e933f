#pragma once
// The sound preview's synthesis: a pure function over a span of frames, shared by the preview
// thread, the tests and the benchmark.
//
// Nine values glide on a straight line from the current segment (a) toward the next (b) and
// cover half the way in the next segment's time (t = n / 2h). Once the glide reaches the next
// segment's values (t = 1, for next segments under 0.5 s within the first block) every value
// holds there, and every sample stays within +-1.
#include <array>
#include <cstdint>

class Segment;

namespace preview {

// Each segment value's place here is its previewPlace in segparam::kParameters.
enum Param { F, PL, PR, BRI, VOL, DL, DS, PHL, PHS, kParams };

struct Glide {
    std::array<float, kParams> a{}, b{}, d{};
    int32_t h = 0;        // frames of the next segment's time
    double D = 0;         // 2h
};

constexpr double kPi = 3.1415926;
constexpr float kRate = 44100.0f;
constexpr float kLightTone = 19250.0f;
constexpr int kBlockFrames = 44100;

// The nine scaled values of a segment, in the order of Param.
std::array<float, kParams> SegmentValues(const Segment& s);
// The glide from one segment toward the next; h from the next segment's time.
Glide MakeGlide(const Segment& current, const Segment& next);
Glide MakeGlide(const std::array<float, kParams>& a, const std::array<float, kParams>& b, double nextSeconds);

// Writes frames n0 .. n0 + count - 1 of the glide into left[0 .. count) and right[0 .. count).
void Synthesize(const Glide& g, int64_t n0, int count, float* left, float* right);

} // namespace preview
