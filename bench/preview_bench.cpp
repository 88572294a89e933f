// The sound preview's synthesis: a 255-segment session of several hours rendered to memory on
// one core. The counter "x_realtime" is the multiple of real time; the portable rendering is
// measured beside the one the processor picks.
#include "mainwindow/preview/PreviewSynth.h"
#include "mainwindow/preview/PreviewSynthKernels.h"

#include <benchmark/benchmark.h>
#include <vector>

namespace {

using Render = void (*)(const preview::Glide&, int64_t, int, float*, float*);

void RenderSession(benchmark::State& state, Render render)
{
    // 255 segments of 60 s each (4 h 15 min), each gliding toward the next.
    std::vector<preview::Glide> glides;
    for (int i = 0; i < 255; ++i) {
        std::array<float, preview::kParams> a{}, b{};
        a = {float(4 + i % 20), 200.0f, 210.0f, 0.05f, 0.15f, 0.5f, 1.0f, 0.0f, 3.14f};
        b = {float(4 + (i + 1) % 20), 220.0f, 228.0f, 0.04f, 0.12f, 0.7f, 0.8f, 1.0f, 0.0f};
        glides.push_back(preview::MakeGlide(a, b, 60.0));
    }
    std::vector<float> left(preview::kBlockFrames), right(preview::kBlockFrames);
    double frames = 0;
    for (auto _ : state) {
        for (const preview::Glide& g : glides)
            for (int64_t n = 0; n < g.h; n += preview::kBlockFrames) {
                render(g, n, preview::kBlockFrames, left.data(), right.data());
                benchmark::DoNotOptimize(left.data());
                benchmark::DoNotOptimize(right.data());
            }
        frames += 255.0 * 60.0 * 44100.0;
    }
    state.counters["x_realtime"] = benchmark::Counter(frames / 44100.0, benchmark::Counter::kIsRate);
}
} // namespace

// What the preview runs: the vectorised rendering where the processor has it.
static void BM_PreviewSessionRender(benchmark::State& state) { RenderSession(state, &preview::Synthesize); }
BENCHMARK(BM_PreviewSessionRender)->Unit(benchmark::kSecond)->Iterations(1);

// The portable rendering, for comparison.
static void BM_PreviewSessionRenderPortable(benchmark::State& state)
{
    RenderSession(state, &preview::detail::SynthesizePortable);
}
BENCHMARK(BM_PreviewSessionRenderPortable)->Unit(benchmark::kSecond)->Iterations(1);
