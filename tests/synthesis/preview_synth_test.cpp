// The preview's synthesis, checked by single-bin frequency analysis over whole seconds.
#include "synthesis/PreviewSynth.h"
#include "synthesis/PreviewSynthKernels.h"
#include "support/AudioFixtures.h"

#include <cmath>
#include <random>
#include <gtest/gtest.h>
#include <vector>

using namespace preview;

namespace {

using Values = std::array<float, kParams>;

// Values as a segment gives them: percentages scaled as the preview scales them.
Values Seg(double f, double pl, double pr, double vol, double bri, double ds, double dl, double phs = 0, double phl = 0)
{
    Values v{};
    v[F] = float(f);
    v[PL] = float(pl);
    v[PR] = float(pr);
    v[VOL] = float(vol * 0.003 / 2.0);
    v[BRI] = float(bri * 0.001 / 2.0);
    v[DS] = float(ds / 100.0);
    v[DL] = float(dl / 100.0);
    v[PHS] = float(phs * 3.6 * kPi / 180.0);
    v[PHL] = float(phl * 3.6 * kPi / 180.0);
    return v;
}

struct Out {
    std::vector<float> l, r;
};

Out Render(const Glide& g, int64_t n0, int frames)
{
    Out o{std::vector<float>(size_t(frames)), std::vector<float>(size_t(frames))};
    Synthesize(g, n0, frames, o.l.data(), o.r.data());
    return o;
}

// The amplitude of one frequency over whole seconds of samples.
double Amp(const std::vector<float>& x, double hz) { return audiofix::ToneLevel(x.data(), x.size(), hz); }

std::vector<float> Sum(const Out& o)
{
    std::vector<float> s(o.l.size());
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = o.l[i] + o.r[i];
    return s;
}

} // namespace

TEST(PreviewSynth, TonesAndSidebands)
{
    const double tol = 0.0015;
    // Isochronic: the carrier at the pitch, sidebands a quarter of it at pitch +- frequency.
    const Values iso = Seg(10, 400, 400, 100, 0, 100, 0);
    const Out a = Render(MakeGlide(iso, iso, 10), 0, 44100);
    EXPECT_NEAR(Amp(a.l, 400), 0.15, tol);
    EXPECT_NEAR(Amp(a.l, 390), 0.0375, tol);
    EXPECT_NEAR(Amp(a.l, 410), 0.0375, tol);
    EXPECT_LT(Amp(a.l, 10), tol);
    // Binaural: the right ear at pitch + beat.
    const Values bin = Seg(10, 200, 210, 100, 0, 0, 0);
    const Out b = Render(MakeGlide(bin, bin, 10), 0, 44100);
    EXPECT_NEAR(Amp(b.l, 200), 0.15, tol);
    EXPECT_NEAR(Amp(b.r, 210), 0.15, tol);
    EXPECT_LT(Amp(b.r, 200), tol);
    // The light-control tone at full brightness.
    const Values light = Seg(10, 200, 200, 0, 100, 0, 0);
    EXPECT_NEAR(Amp(Render(MakeGlide(light, light, 10), 0, 44100).l, 19250), 0.05, tol);
    // Sound phase 50 %: the sidebands cancel in left + right.
    const Values phase = Seg(10, 400, 400, 100, 0, 100, 0, 50);
    const std::vector<float> both = Sum(Render(MakeGlide(phase, phase, 10), 0, 44100));
    EXPECT_NEAR(Amp(both, 400), 0.3, tol);
    EXPECT_LT(Amp(both, 390), tol);
    EXPECT_LT(Amp(both, 410), tol);
    // Depths 0: no sidebands; nothing at all: silence.
    const Values flat = Seg(10, 400, 400, 100, 100, 0, 0);
    const Out c = Render(MakeGlide(flat, flat, 10), 0, 44100);
    EXPECT_LT(Amp(c.l, 390), tol);
    EXPECT_NEAR(Amp(c.l, 19250), 0.05, tol);
    const Values quiet = Seg(10, 400, 400, 0, 0, 100, 100);
    const Out q = Render(MakeGlide(quiet, quiet, 10), 0, 44100);
    for (size_t i = 0; i < q.l.size(); ++i)
        ASSERT_EQ(q.l[i], 0.0f);
}

TEST(PreviewSynth, TheLastSecondOfALongGlide)
{
    // 100 Hz toward 300 Hz over a 600 s next segment: the value is half-way (200 Hz) at its end,
    // and since the angle is n times the gliding pitch, the heard pitch there is the next
    // segment's 300 Hz.
    const Glide g = MakeGlide(Seg(10, 100, 100, 100, 0, 0, 0), Seg(10, 300, 300, 100, 0, 0, 0), 600);
    ASSERT_EQ(g.h, 26460000);
    const Out o = Render(g, g.h - 44100, 44100);
    EXPECT_NEAR(Amp(o.l, 300), 0.15, 0.01);
    EXPECT_LT(Amp(o.l, 200), 0.02);
    for (float s : o.l)
        ASSERT_TRUE(std::isfinite(s) && std::fabs(s) <= 0.3f);
}

TEST(PreviewSynth, FrameCountsOfNextSegments)
{
    struct Case { double seconds; int32_t h; };
    const Values v = Seg(10, 200, 200, 100, 0, 0, 0);
    for (const Case c : {Case{0, 0}, {0.1, 4410}, {0.5, 22050}, {0.7, 30869}, {1, 44100}, {1.5, 66150}}) {
        const Glide g = MakeGlide(v, v, c.seconds);
        EXPECT_EQ(g.h, c.h) << c.seconds;
        EXPECT_EQ(g.D, 2.0 * c.h) << c.seconds;
    }
}

TEST(PreviewSynth, AShortFallHoldsAtTheNextValues)
{
    // A 0.1 s fall from 100 % to 0 %: the glide reaches silence at frame 8,820 and stays there,
    // instead of going on into a loud inverted tone.
    const Glide g = MakeGlide(Seg(10, 300, 300, 100, 100, 100, 100), Seg(10, 300, 300, 0, 0, 100, 100), 0.1);
    const Out o = Render(g, 0, 44100);
    for (size_t i = 0; i < o.l.size(); ++i) {
        ASSERT_LE(std::fabs(o.l[i]), 0.3f) << i;
        ASSERT_LE(std::fabs(o.r[i]), 0.3f) << i;
        if (i >= 8820) {
            ASSERT_EQ(o.l[i], 0.0f) << i;
        }
    }
    // A glide past its values in frequency holds at the next segment's frequency too.
    const Glide up = MakeGlide(Seg(10, 100, 100, 100, 0, 0, 0), Seg(10, 200, 200, 100, 0, 0, 0), 0.1);
    const Out u = Render(up, 8820, 44100);
    EXPECT_NEAR(Amp(u.l, 200), 0.15, 0.002);
}

// The angle of a frequency p is n x 2 x 3.1415926 x p / 44,100, each step rounded in turn: in
// the last second of a 600 s glide, where the angles are largest, the rendering gives exactly
// the frames of the formula worked in that order (another order moves thousands of them by a
// float step).
TEST(PreviewSynth, TheAngleIsWorkedFromLeftToRight)
{
    const Glide g = MakeGlide(Seg(10, 200, 210, 80, 60, 100, 50, 50, 25), Seg(4, 100, 104, 20, 90, 20, 100, 0, 75), 600.0);
    const int64_t n0 = int64_t(g.h) - 44100;
    const Out got = Render(g, n0, 44100);
    Out portable{std::vector<float>(44100), std::vector<float>(44100)};
    detail::SynthesizePortable(g, n0, 44100, portable.l.data(), portable.r.data());
    for (int k = 0; k < 44100; ++k) {
        const int64_t n = n0 + k;
        const double t = double(n) / g.D;
        float v[kParams];
        for (int i = 0; i < kParams; ++i)
            v[i] = float(double(g.a[size_t(i)]) + double(g.d[size_t(i)]) * t);
        auto w = [&](double p) { return double(n) * 2.0 * 3.1415926 * p / 44100.0; };
        const double l = v[VOL] * (std::sin(w(v[PL])) * (1.0 + v[DS] * std::sin(w(v[F])) / 2.0))
                       + v[BRI] * (std::sin(w(19250.0)) * (1.0 + v[DL] * std::sin(w(v[F])) / 2.0));
        const double r = v[VOL] * (std::sin(w(v[PR])) * (1.0 + v[DS] * std::sin(w(v[F]) + v[PHS]) / 2.0))
                       + v[BRI] * (std::sin(w(19250.0)) * (1.0 + v[DL] * std::sin(w(v[F]) + v[PHL]) / 2.0));
        ASSERT_EQ(portable.l[size_t(k)], float(l)) << "frame " << n;
        ASSERT_EQ(portable.r[size_t(k)], float(r)) << "frame " << n;
        ASSERT_EQ(got.l[size_t(k)], float(l)) << "frame " << n;
        ASSERT_EQ(got.r[size_t(k)], float(r)) << "frame " << n;
    }
}

// The vectorised renderings against the portable one: the sines within a few units in the last
// place over the arguments the preview makes (the light tone over 600 s reaches 7.3e7), and the
// frames equal to the last bit, at block starts anywhere in a long glide and with counts that
// leave a remainder of the vector width.
TEST(PreviewSynth, VectorisedRenderingsMatchThePortableOne)
{
    auto ulps = [](double got, double want) {
        return std::fabs(got - want) / (std::nextafter(std::fabs(want), INFINITY) - std::fabs(want));
    };
    std::mt19937_64 rng(7);
    for (double range : {1.0, 4000.0, 7.3e7}) {
        std::uniform_real_distribution<double> pick(-range, range);
        double worst = 0;
        for (int i = 0; i < 20000; ++i) {
            double x[8], s4[8], s8[8];
            for (double& v : x)
                v = pick(rng);
            for (int k = 0; k < 8; ++k)
                s4[k] = s8[k] = std::sin(x[k]);
            if (detail::HaveAvx2()) {
                detail::SineAvx2(x, s4);
                detail::SineAvx2(x + 4, s4 + 4);
            }
            if (detail::HaveAvx512())
                detail::SineAvx512(x, s8);
            for (int k = 0; k < 8; ++k) {
                const double want = std::sin(x[k]);
                if (std::fabs(want) > 1e-3)
                    worst = std::max({worst, ulps(s4[k], want), ulps(s8[k], want)});
            }
        }
        EXPECT_LE(worst, 4.0) << "arguments within +-" << range;
    }

    using Render = void (*)(const Glide&, int64_t, int, float*, float*);
    const std::pair<const char*, Render> vectorised[] = {{"AVX2", &detail::SynthesizeAvx2},
                                                         {"AVX-512", &detail::SynthesizeAvx512}};
    const Glide glides[] = {
        MakeGlide(Seg(10, 200, 210, 80, 60, 100, 50, 50, 25), Seg(4, 100, 104, 20, 90, 20, 100, 0, 75), 600.0),
        MakeGlide(Seg(40, 400, 430, 100, 100, 100, 100), Seg(1, 50, 60, 0, 0, 0, 0), 0.1),
        MakeGlide(Seg(5, 150, 150, 50, 50, 50, 50), Seg(5, 150, 150, 50, 50, 50, 50), 0.0),
    };
    for (const Glide& g : glides)
        for (int64_t n0 : {int64_t(0), int64_t(4413), int64_t(44100) * 599 + 7}) {
            const int count = 4410 + 3;
            const Out want = [&] {
                Out o{std::vector<float>(size_t(count)), std::vector<float>(size_t(count))};
                detail::SynthesizePortable(g, n0, count, o.l.data(), o.r.data());
                return o;
            }();
            for (const auto& [name, render] : vectorised) {
                if ((render == &detail::SynthesizeAvx2 && !detail::HaveAvx2())
                    || (render == &detail::SynthesizeAvx512 && !detail::HaveAvx512()))
                    continue;
                Out got{std::vector<float>(size_t(count)), std::vector<float>(size_t(count))};
                render(g, n0, count, got.l.data(), got.r.data());
                for (int k = 0; k < count; ++k) {
                    ASSERT_EQ(got.l[size_t(k)], want.l[size_t(k)]) << name << " frame " << n0 + k;
                    ASSERT_EQ(got.r[size_t(k)], want.r[size_t(k)]) << name << " frame " << n0 + k;
                }
            }
        }
}
