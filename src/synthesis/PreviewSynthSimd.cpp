// The preview's frames four at a time with AVX2 and FMA, or eight at a time with AVX-512,
// chosen at run time.
//
// The sine reduces its argument by pi/2 in three parts (the first product exact thanks to the
// fused multiply-add, which holds for arguments up to about 2^26 * pi/2, far beyond the
// 19,250 Hz tone over 600 s), then evaluates the sine or cosine kernel of the quarter turn.
#include "synthesis/PreviewSynthKernels.h"

#include <algorithm>
#include <cmath>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
// Selects the vector bodies for both widths, AVX-512 as well as AVX2; without it the section after
// the #else defines the same functions, so callers link on every platform.
#define ORVANE_HAVE_AVX2_KERNEL 1
#endif

namespace preview::detail {

#ifdef ORVANE_HAVE_AVX2_KERNEL

bool HaveAvx2()
{
    // Asked once and then kept. Both features are needed because the functions below are compiled
    // for both, and a processor without either would stop at an illegal instruction.
    static const bool have = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
    return have;
}

namespace {

// Lets single functions use these instructions while the rest of the program is built for the
// plain processor. A helper is inlined only into callers with a matching target, so the entry
// points carry the same one.
#define AVX2_FN __attribute__((target("avx2,fma"))) inline

AVX2_FN __m256d Set(double v) { return _mm256_set1_pd(v); }

// Writes x as q * pi/2 + r, evaluates both polynomials for r and picks one by quarter, without a
// branch since the four lanes may differ. For x = 2, q = 1 and r = 0.4292, so the result is cos
// 0.4292 = 0.9093.
AVX2_FN __m256d Sin4(__m256d x)
{
    // The factor is 2/pi. Rounding to nearest, not down, keeps r within about +-pi/4, the range
    // the polynomials are made for.
    const __m256d q = _mm256_round_pd(_mm256_mul_pd(x, Set(0.6366197723675814)),
                                      _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC);
    __m256d r = _mm256_fnmadd_pd(q, Set(0x1.921fb54442d18p+0), x);
    // The two smaller parts restore bits of pi/2 that one double cannot hold; without them the
    // error in r would grow with q.
    r = _mm256_fnmadd_pd(q, Set(0x1.1a62633145c07p-54), r);
    r = _mm256_fnmadd_pd(q, Set(-0x1.f1976b7ed8fbcp-110), r);
    const __m256d z = _mm256_mul_pd(r, r);

    __m256d s = Set(1.58969099521155010221e-10);
    s = _mm256_fmadd_pd(s, z, Set(-2.50507602534068634195e-08));
    s = _mm256_fmadd_pd(s, z, Set(2.75573137070700676789e-06));
    s = _mm256_fmadd_pd(s, z, Set(-1.98412698298579493134e-04));
    s = _mm256_fmadd_pd(s, z, Set(8.33333333332248946124e-03));
    s = _mm256_fmadd_pd(s, z, Set(-1.66666666666666324348e-01));
    // r + r^3 * s, with r added last so that a small r keeps its full precision.
    const __m256d sinr = _mm256_fmadd_pd(_mm256_mul_pd(r, z), s, r);

    __m256d c = Set(-1.13596475577881948265e-11);
    c = _mm256_fmadd_pd(c, z, Set(2.08757232129817482790e-09));
    c = _mm256_fmadd_pd(c, z, Set(-2.75573143513906633035e-07));
    c = _mm256_fmadd_pd(c, z, Set(2.48015872894767294178e-05));
    c = _mm256_fmadd_pd(c, z, Set(-1.38888888888741095749e-03));
    c = _mm256_fmadd_pd(c, z, Set(4.16666666666666019037e-02));
    // 1 - z/2 + z^2 * c, where z is r squared.
    const __m256d cosr = _mm256_fmadd_pd(_mm256_mul_pd(z, z), c, _mm256_fnmadd_pd(Set(0.5), z, Set(1.0)));

    // Quarter k: sin r, cos r, -sin r, -cos r: bit 0 of k picks the cosine, bit 1 the sign.
    const __m256i k = _mm256_cvtepi32_epi64(_mm256_cvtpd_epi32(q));
    // The blend looks only at each lane's top bit, so bit 0 is moved there.
    const __m256d odd = _mm256_castsi256_pd(_mm256_slli_epi64(k, 63));
    // The shift also leaves bit 0 at place 62; the mask with -0.0 drops it and keeps the sign bit
    // alone. Negative quarters work too: k = -1 ends in bits 11, like quarter 3, and gives -cos r.
    const __m256d sign = _mm256_and_pd(_mm256_castsi256_pd(_mm256_slli_epi64(k, 62)), Set(-0.0));
    return _mm256_xor_pd(_mm256_blendv_pd(sinr, cosr, odd), sign);
}

// 1 + d * m / 2
AVX2_FN __m256d depth(__m256d d, __m256d m)
{
    return _mm256_add_pd(Set(1.0), _mm256_mul_pd(_mm256_mul_pd(d, m), Set(0.5)));
}

// The angle of a frequency p from n x 2 x pi: that times p, divided by the rate.
AVX2_FN __m256d Angle(__m256d turn, __m256d p) { return _mm256_div_pd(_mm256_mul_pd(turn, p), Set(double(kRate))); }

// A value of the glide as the portable rendering holds it: computed in double, kept as float.
AVX2_FN __m256d Value(const Glide& g, int i, __m256d t)
{
    const __m256d v = _mm256_add_pd(Set(double(g.a[size_t(i)])), _mm256_mul_pd(Set(double(g.d[size_t(i)])), t));
    // The rounding to float matters because the angle grows with n: near 200 Hz it can move a
    // pitch by 0.0000076 Hz, which after 600 s is about 0.03 radians.
    return _mm256_cvtps_pd(_mm256_cvtpd_ps(v));
}

// Renders the frames whose numbers are in n. It always writes four floats to each side, so the
// caller must provide that room.
AVX2_FN void Four(const Glide& g, __m256d n, float* left, float* right)
{
    // With D = 0 the values stay at a, and the division by zero is avoided. With h = 44100, D is
    // 88200: frame 44100 gives t = 0.5, and from frame 88200 on t stays 1.
    const __m256d t = g.D > 0 ? _mm256_min_pd(_mm256_div_pd(n, Set(g.D)), Set(1.0)) : _mm256_setzero_pd();
    const __m256d f = Value(g, F, t), pl = Value(g, PL, t), pr = Value(g, PR, t), bri = Value(g, BRI, t),
                  vol = Value(g, VOL, t), dl = Value(g, DL, t), ds = Value(g, DS, t), phl = Value(g, PHL, t),
                  phs = Value(g, PHS, t);
    // Multiplied in the portable rendering's order, since another order could round differently.
    const __m256d turn = _mm256_mul_pd(_mm256_mul_pd(n, Set(2.0)), Set(kPi));
    const __m256d wf = Angle(turn, f);
    // Both ears share this carrier; only its modulation differs between them.
    const __m256d light = Sin4(Angle(turn, Set(double(kLightTone))));
    const __m256d mod = Sin4(wf);
    const __m256d l = _mm256_add_pd(_mm256_mul_pd(vol, _mm256_mul_pd(Sin4(Angle(turn, pl)), depth(ds, mod))),
                                    _mm256_mul_pd(bri, _mm256_mul_pd(light, depth(dl, mod))));
    // The right ear's modulation is shifted by the sound and light phases, already in radians,
    // while the left ear's has no shift.
    const __m256d r = _mm256_add_pd(
        _mm256_mul_pd(vol, _mm256_mul_pd(Sin4(Angle(turn, pr)), depth(ds, Sin4(_mm256_add_pd(wf, phs))))),
        _mm256_mul_pd(bri, _mm256_mul_pd(light, depth(dl, Sin4(_mm256_add_pd(wf, phl))))));
    const __m256d lo = Set(-1.0), hi = Set(1.0);
    // Clamped while still double, then narrowed; the store needs no alignment, so any offset into
    // the output will do.
    _mm_storeu_ps(left, _mm256_cvtpd_ps(_mm256_min_pd(_mm256_max_pd(l, lo), hi)));
    _mm_storeu_ps(right, _mm256_cvtpd_ps(_mm256_min_pd(_mm256_max_pd(r, lo), hi)));
}


// ---- eight frames at a time with AVX-512 ----
// GCC 12 warns about the "undefined" pass-through operands inside its own AVX-512 headers once
// they are inlined here; they are left undefined on purpose.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

#define AVX512_FN __attribute__((target("avx512f,avx512dq,fma"))) inline

AVX512_FN __m512d Set8(double v) { return _mm512_set1_pd(v); }

// The same reduction and coefficients as Sin4, so a change to one belongs in the other too. For x
// = -1, q = -1 and r = 0.5708, which gives -cos 0.5708 = -0.8415.
AVX512_FN __m512d Sin8(__m512d x)
{
    const __m512d q = _mm512_roundscale_pd(_mm512_mul_pd(x, Set8(0.6366197723675814)),
                                           _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC);
    __m512d r = _mm512_fnmadd_pd(q, Set8(0x1.921fb54442d18p+0), x);
    r = _mm512_fnmadd_pd(q, Set8(0x1.1a62633145c07p-54), r);
    r = _mm512_fnmadd_pd(q, Set8(-0x1.f1976b7ed8fbcp-110), r);
    const __m512d z = _mm512_mul_pd(r, r);

    __m512d s = Set8(1.58969099521155010221e-10);
    s = _mm512_fmadd_pd(s, z, Set8(-2.50507602534068634195e-08));
    s = _mm512_fmadd_pd(s, z, Set8(2.75573137070700676789e-06));
    s = _mm512_fmadd_pd(s, z, Set8(-1.98412698298579493134e-04));
    s = _mm512_fmadd_pd(s, z, Set8(8.33333333332248946124e-03));
    s = _mm512_fmadd_pd(s, z, Set8(-1.66666666666666324348e-01));
    const __m512d sinr = _mm512_fmadd_pd(_mm512_mul_pd(r, z), s, r);

    __m512d c = Set8(-1.13596475577881948265e-11);
    c = _mm512_fmadd_pd(c, z, Set8(2.08757232129817482790e-09));
    c = _mm512_fmadd_pd(c, z, Set8(-2.75573143513906633035e-07));
    c = _mm512_fmadd_pd(c, z, Set8(2.48015872894767294178e-05));
    c = _mm512_fmadd_pd(c, z, Set8(-1.38888888888741095749e-03));
    c = _mm512_fmadd_pd(c, z, Set8(4.16666666666666019037e-02));
    const __m512d cosr = _mm512_fmadd_pd(_mm512_mul_pd(z, z), c, _mm512_fnmadd_pd(Set8(0.5), z, Set8(1.0)));

    // Passing through 32-bit integers limits q to their range; 19,250 Hz over 600 s reaches about
    // 46.2 million quarters, well inside it.
    const __m512i k = _mm512_cvtepi32_epi64(_mm512_cvtpd_epi32(q));
    // Here the blend takes a mask register, so bit 0 is tested in place instead of being shifted
    // to the top.
    const __mmask8 odd = _mm512_test_epi64_mask(k, _mm512_set1_epi64(1));
    const __m512i sign = _mm512_and_si512(_mm512_slli_epi64(k, 62), _mm512_set1_epi64(int64_t(1) << 63));
    return _mm512_castsi512_pd(_mm512_xor_si512(_mm512_castpd_si512(_mm512_mask_blend_pd(odd, sinr, cosr)), sign));
}

AVX512_FN __m512d Depth8(__m512d d, __m512d m)
{
    return _mm512_add_pd(Set8(1.0), _mm512_mul_pd(_mm512_mul_pd(d, m), Set8(0.5)));
}

AVX512_FN __m512d Angle8(__m512d turn, __m512d p) { return _mm512_div_pd(_mm512_mul_pd(turn, p), Set8(double(kRate))); }

AVX512_FN __m512d Value8(const Glide& g, int i, __m512d t)
{
    const __m512d v = _mm512_add_pd(Set8(double(g.a[size_t(i)])), _mm512_mul_pd(Set8(double(g.d[size_t(i)])), t));
    return _mm512_cvtps_pd(_mm512_cvtpd_ps(v));
}

// Keeps Four's formulas and order, and always writes eight floats to each side.
AVX512_FN void Eight(const Glide& g, __m512d n, float* left, float* right)
{
    const __m512d t = g.D > 0 ? _mm512_min_pd(_mm512_div_pd(n, Set8(g.D)), Set8(1.0)) : _mm512_setzero_pd();
    const __m512d f = Value8(g, F, t), pl = Value8(g, PL, t), pr = Value8(g, PR, t), bri = Value8(g, BRI, t),
                  vol = Value8(g, VOL, t), dl = Value8(g, DL, t), ds = Value8(g, DS, t), phl = Value8(g, PHL, t),
                  phs = Value8(g, PHS, t);
    const __m512d turn = _mm512_mul_pd(_mm512_mul_pd(n, Set8(2.0)), Set8(kPi));
    const __m512d wf = Angle8(turn, f);
    const __m512d light = Sin8(Angle8(turn, Set8(double(kLightTone))));
    const __m512d mod = Sin8(wf);
    const __m512d l = _mm512_add_pd(_mm512_mul_pd(vol, _mm512_mul_pd(Sin8(Angle8(turn, pl)), Depth8(ds, mod))),
                                    _mm512_mul_pd(bri, _mm512_mul_pd(light, Depth8(dl, mod))));
    const __m512d r = _mm512_add_pd(
        _mm512_mul_pd(vol, _mm512_mul_pd(Sin8(Angle8(turn, pr)), Depth8(ds, Sin8(_mm512_add_pd(wf, phs))))),
        _mm512_mul_pd(bri, _mm512_mul_pd(light, Depth8(dl, Sin8(_mm512_add_pd(wf, phl))))));
    const __m512d lo = Set8(-1.0), hi = Set8(1.0);
    // Eight doubles narrow to eight floats, which fill a 256-bit register, hence the narrower
    // store.
    _mm256_storeu_ps(left, _mm512_cvtpd_ps(_mm512_min_pd(_mm512_max_pd(l, lo), hi)));
    _mm256_storeu_ps(right, _mm512_cvtpd_ps(_mm512_min_pd(_mm512_max_pd(r, lo), hi)));
}

} // namespace

// Call only where HaveAvx2 is true. A count of zero or less writes nothing.
__attribute__((target("avx2,fma"))) void SynthesizeAvx2(const Glide& g, int64_t n0, int count, float* left, float* right)
{
    // The arguments run from the highest lane down, so lane 0 gets offset 0 and the frames land in
    // memory in order.
    const __m256d steps = _mm256_set_pd(3.0, 2.0, 1.0, 0.0);
    int k = 0;
    for (; k + 4 <= count; k += 4)
        Four(g, _mm256_add_pd(Set(double(n0 + k)), steps), left + k, right + k);
    if (k < count) {
        // The rest is rendered into local arrays so that nothing is written past count. With count
        // = 10 the loop covers 0 to 7, then frames 8 to 11 are computed and two are copied.
        float l[4], r[4];
        Four(g, _mm256_add_pd(Set(double(n0 + k)), steps), l, r);
        std::copy(l, l + (count - k), left + k);
        std::copy(r, r + (count - k), right + k);
    }
}

__attribute__((target("avx2,fma"))) void SineAvx2(const double* x, double* out)
{
    _mm256_storeu_pd(out, Sin4(_mm256_loadu_pd(x)));
}

bool HaveAvx512()
{
    // These are the features named in AVX512_FN's target; the two lists must stay in step.
    static const bool have = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512dq")
                          && __builtin_cpu_supports("fma");
    return have;
}

// Call only where HaveAvx512 is true.
__attribute__((target("avx512f,avx512dq,fma"))) void SynthesizeAvx512(const Glide& g, int64_t n0, int count,
                                                                       float* left, float* right)
{
    const __m512d steps = _mm512_set_pd(7.0, 6.0, 5.0, 4.0, 3.0, 2.0, 1.0, 0.0);
    int k = 0;
    for (; k + 8 <= count; k += 8)
        Eight(g, _mm512_add_pd(Set8(double(n0 + k)), steps), left + k, right + k);
    // A full block of 44100 frames comes here: 5512 rounds cover 44096 and leave four.
    if (k < count) {
        float l[8], r[8];
        Eight(g, _mm512_add_pd(Set8(double(n0 + k)), steps), l, r);
        std::copy(l, l + (count - k), left + k);
        std::copy(r, r + (count - k), right + k);
    }
}

__attribute__((target("avx512f,avx512dq,fma"))) void SineAvx512(const double* x, double* out)
{
    _mm512_storeu_pd(out, Sin8(_mm512_loadu_pd(x)));
}
#pragma GCC diagnostic pop

#else

// Both answers being false, Synthesize settles on SynthesizePortable; the vector names below
// remain callable and give the same frames.
bool HaveAvx2() { return false; }
bool HaveAvx512() { return false; }
void SynthesizeAvx512(const Glide& g, int64_t n0, int count, float* left, float* right)
{
    SynthesizePortable(g, n0, count, left, right);
}
void SineAvx512(const double* x, double* out)
{
    // Eight values, as the vector form reads and writes, so callers can use the same array sizes.
    for (int i = 0; i < 8; ++i)
        out[i] = std::sin(x[i]);
}
void SynthesizeAvx2(const Glide& g, int64_t n0, int count, float* left, float* right)
{
    SynthesizePortable(g, n0, count, left, right);
}
void SineAvx2(const double* x, double* out)
{
    for (int i = 0; i < 4; ++i)
        out[i] = std::sin(x[i]);
}

#endif

} // namespace preview::detail
