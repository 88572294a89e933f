// The preview's frames: two ear tones and the light-control tone, each amplitude-modulated at
// the segment's frequency.
#include "synthesis/PreviewSynth.h"
#include "synthesis/PreviewSynthKernels.h"

#include "codecs/SegmentParameters.h"
#include "model/Segment.h"

#include <algorithm>
#include <cmath>

namespace preview {

namespace {

// Each preview value takes its place from the segment values' table.
static_assert(segparam::kParameters[segparam::Frequency].previewPlace == F);
static_assert(segparam::kParameters[segparam::PitchLeft].previewPlace == PL);
static_assert(segparam::kParameters[segparam::PitchRight].previewPlace == PR);
static_assert(segparam::kParameters[segparam::Brightness].previewPlace == BRI);
static_assert(segparam::kParameters[segparam::Volume].previewPlace == VOL);
static_assert(segparam::kParameters[segparam::DepthLight].previewPlace == DL);
static_assert(segparam::kParameters[segparam::DepthSound].previewPlace == DS);
static_assert(segparam::kParameters[segparam::PhaseLight].previewPlace == PHL);
static_assert(segparam::kParameters[segparam::PhaseSound].previewPlace == PHS);
static_assert(segparam::kParameters[segparam::Time].previewPlace == segparam::kNone);

// A segment value as the synthesis uses it: frequencies and pitches as they are, brightness
// and volume as tone amplitudes, depths as fractions and phases (percent of a turn) as radians.
double Scaled(int place, double v)
{
    switch (place) {
    case BRI: return v * 0.001 / 2.0;
    case VOL: return v * 0.003 / 2.0;
    case DL:
    case DS: return v / 100.0;
    case PHL:
    case PHS: return v * 3.6 * (kPi / 180.0);
    default: return v;
    }
}

} // namespace

std::array<float, kParams> SegmentValues(const Segment& s)
{
    std::array<float, kParams> v{};
    for (const segparam::Parameter& p : segparam::All())
        if (p.previewPlace != segparam::kNone)
            v[size_t(p.previewPlace)] = float(Scaled(p.previewPlace, s.Values().*p.value));
    return v;
}

Glide MakeGlide(const std::array<float, kParams>& a, const std::array<float, kParams>& b, double nextSeconds)
{
    Glide g;
    g.a = a;
    g.b = b;
    for (int i = 0; i < kParams; ++i)
        g.d[size_t(i)] = b[size_t(i)] - a[size_t(i)];
    const double frames = std::isfinite(nextSeconds) ? std::clamp(nextSeconds, 0.0, SegmentLimits::kMaxTime) * 44100.0 : 0.0;
    g.h = int32_t(frames);
    g.D = double(int64_t(g.h) * 2);
    return g;
}

Glide MakeGlide(const Segment& current, const Segment& next)
{
    return MakeGlide(SegmentValues(current), SegmentValues(next), next.SegmentTime());
}

void Synthesize(const Glide& g, int64_t n0, int count, float* left, float* right)
{
    static const auto render = detail::HaveAvx512() ? &detail::SynthesizeAvx512
                             : detail::HaveAvx2()   ? &detail::SynthesizeAvx2
                                                    : &detail::SynthesizePortable;
    render(g, n0, count, left, right);
}

void detail::SynthesizePortable(const Glide& g, int64_t n0, int count, float* left, float* right)
{
    for (int k = 0; k < count; ++k) {
        const int64_t n = n0 + k;
        const double t = g.D > 0 ? std::min(double(n) / g.D, 1.0) : 0.0;
        float v[kParams];
        for (int i = 0; i < kParams; ++i)
            v[i] = float(double(g.a[size_t(i)]) + double(g.d[size_t(i)]) * t);
        // The angle of a frequency p: n x 2 x pi x p / rate, worked from left to right.
        const double turn = double(n) * 2.0 * kPi;
        auto angle = [&](double p) { return turn * p / double(kRate); };
        const double wf = angle(v[F]);
        const double light = std::sin(angle(double(kLightTone)));
        const double mod = std::sin(wf);
        const double l = v[VOL] * (std::sin(angle(v[PL])) * (1.0 + v[DS] * mod / 2.0))
                       + v[BRI] * (light * (1.0 + v[DL] * mod / 2.0));
        const double r = v[VOL] * (std::sin(angle(v[PR])) * (1.0 + v[DS] * std::sin(wf + v[PHS]) / 2.0))
                       + v[BRI] * (light * (1.0 + v[DL] * std::sin(wf + v[PHL]) / 2.0));
        left[k] = float(std::clamp(l, -1.0, 1.0));
        right[k] = float(std::clamp(r, -1.0, 1.0));
    }
}

} // namespace preview
