#pragma once
// The two renderings of the preview's frames behind Synthesize: the portable one (the C
// library's sine, one frame at a time) and, on processors with AVX2 and FMA or with AVX-512, ones
// that work on four or eight frames at a time with a vectorised sine accurate to a few units in
// the last place. All keep the same formulas in the same order; Synthesize picks the widest the
// processor runs at the first call.
#include "synthesis/PreviewSynth.h"

namespace preview::detail {

void SynthesizePortable(const Glide& g, int64_t n0, int count, float* left, float* right);
// Whether this processor runs SynthesizeAvx2.
bool HaveAvx2();
void SynthesizeAvx2(const Glide& g, int64_t n0, int count, float* left, float* right);
bool HaveAvx512();
void SynthesizeAvx512(const Glide& g, int64_t n0, int count, float* left, float* right);
// The vectorised sines on their own, for tests: out[i] = sin(x[i]) for i < 4 (AVX2) or 8.
void SineAvx2(const double* x, double* out);
void SineAvx512(const double* x, double* out);

} // namespace preview::detail
