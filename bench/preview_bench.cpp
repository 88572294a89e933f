// The sound preview's synthesis, two ways.
//
// PreviewSynthesisKernel255: a 255-segment session of 4 h 15 min rendered to memory by the
// kernel alone, in one-second blocks on one core. "x_realtime_cpu" is audio seconds per second of
// processor time (a rate, which Google Benchmark divides by CPU time); "x_realtime_wall" is
// audio seconds per second of wall time, measured here around the loop. The portable rendering
// is measured beside the one the processor picks, on the first 25 segments.
//
// PreviewThreadRealTime: the path the user's preview runs, started by the Preview button on
// the real offscreen main window: the preview thread's 4,410-frame slices with a yield to the
// event loop after each, and every block interleaved into a stereo ring of two blocks. The
// stand-in device takes every block at once, so the figure is how much faster than real time
// the thread could feed a device (x_realtime_wall) for a next segment of 600 s.
#include "BenchWindow.h"

#include "globals/Globals.h"
#include "synthesis/PreviewSynth.h"
#include "synthesis/PreviewSynthKernels.h"
#include "mainwindow/preview/SoundPreview.h"
#include "model/Session.h"
#include "framework_core/Thread.h"
#include "plugins/AudioOut.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <chrono>
#include <vector>

namespace {

using Render = void (*)(const preview::Glide&, int64_t, int, float*, float*);

double WallSeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void RenderSession(benchmark::State& state, Render render, int segments = 255)
{
    // Segments of 60 s each (255 of them: 4 h 15 min), each gliding toward the next.
    std::vector<preview::Glide> glides;
    for (int i = 0; i < segments; ++i) {
        std::array<float, preview::kParams> a{}, b{};
        a = {float(4 + i % 20), 200.0f, 210.0f, 0.05f, 0.15f, 0.5f, 1.0f, 0.0f, 3.14f};
        b = {float(4 + (i + 1) % 20), 220.0f, 228.0f, 0.04f, 0.12f, 0.7f, 0.8f, 1.0f, 0.0f};
        glides.push_back(preview::MakeGlide(a, b, 60.0));
    }
    std::vector<float> left(preview::kBlockFrames), right(preview::kBlockFrames);
    double audioSeconds = 0, wall = 0;
    for (auto _ : state) {
        const double t0 = WallSeconds();
        for (const preview::Glide& g : glides)
            for (int64_t n = 0; n < g.h; n += preview::kBlockFrames) {
                render(g, n, preview::kBlockFrames, left.data(), right.data());
                benchmark::DoNotOptimize(left.data());
                benchmark::DoNotOptimize(right.data());
            }
        wall += WallSeconds() - t0;
        audioSeconds += double(segments) * 60.0;
    }
    state.counters["x_realtime_cpu"] = benchmark::Counter(audioSeconds, benchmark::Counter::kIsRate);
    state.counters["x_realtime_wall"] = wall > 0 ? audioSeconds / wall : 0;
    state.counters["wall_s"] = wall / double(state.iterations());
}

// What the preview runs: the vectorised rendering where the processor has it.
void PreviewSynthesisKernel255(benchmark::State& state) { RenderSession(state, &preview::Synthesize); }
BENCHMARK(PreviewSynthesisKernel255)->Unit(benchmark::kSecond)->Iterations(1);

// The portable rendering, for comparison: the first 25 segments (25 minutes), which take about
// as long as the whole session does vectorised.
void PreviewSynthesisKernelPortable25(benchmark::State& state)
{
    RenderSession(state, &preview::detail::SynthesizePortable, 25);
}
BENCHMARK(PreviewSynthesisKernelPortable25)->Unit(benchmark::kSecond)->Iterations(1);

// A device that plays every block the moment it is queued. The blocks go into a stereo ring of
// two blocks, interleaved frame by frame as the program's output stream does.
class InstantDevice : public AudioOutStream {
public:
    int OpenDefaultStream(int outputChannels, double) override
    {
        mRing.assign(size_t(2 * kBlockFrames) * size_t(outputChannels), 0.0f);
        mOpen = true;
        return 0;
    }
    QString ErrorText() const override { return QString(); }
    int IsStreamActive() const override { return 0; }
    double OutputPosition() const override { return mWritten; }
    int FreeSpace() const override { return mOpen ? 2 * kBlockFrames : 0; }
    bool AddFloatAudioStereo(const float* left, const float* right, int frames) override
    {
        if (!mOpen || frames > 2 * kBlockFrames)
            return false;
        const size_t capacity = size_t(2 * kBlockFrames);
        for (int i = 0; i < frames; ++i) {
            const size_t at = ((mHead + size_t(i)) % capacity) * 2;
            mRing[at] = left[i];
            mRing[at + 1] = right[i];
        }
        benchmark::DoNotOptimize(mRing.data());
        mHead += size_t(frames);
        mWritten += 2.0 * frames;
        return true;
    }
    int Start() override { return 0; }
    int Stop() override { return 0; }
    int Close() override { mOpen = false; return 0; }

private:
    std::vector<float> mRing;
    size_t mHead = 0;
    double mWritten = 0;
    bool mOpen = false;
};

void PreviewThreadRealTime(benchmark::State& state)
{
    bench::BenchWindow& w = bench::Window();
    bench::Use255Segments();
    Session& s = *Globals::sess;
    s.segs[2]->SetSegmentTime(600);
    s.SetCurSegNum(2);
    s.CalcTotalTime(true);
    const double seconds = s.segs[2]->SegmentTime();
    preview::SetStreamFactory([] { return std::make_shared<InstantDevice>(); });
    FormEvent e;
    double wall = 0;
    for (auto _ : state) {
        const double t0 = WallSeconds();
        w.btnPreview_Action(w.btnPreview(), e);
        // The preview ends when its clean-up gives the Preview button back.
        while (!w.btnPreview()->Enabled() || w.ASPreviewThread()->IsRunning())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        wall += WallSeconds() - t0;
    }
    preview::SetStreamFactory(nullptr);
    state.counters["audio_s"] = seconds;
    state.counters["x_realtime_wall"] = wall > 0 ? seconds * double(state.iterations()) / wall : 0;
}
BENCHMARK(PreviewThreadRealTime)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace
