// One Generate for a 4-hour session: the segment lengths and the generator, with no main
// window (the work itself, without drawing the window).
#include "globals/Globals.h"
#include "model/Session.h"
#include "model/SessionWizard.h"

#include <benchmark/benchmark.h>

static void BM_WizardGenerate4Hours(benchmark::State& state)
{
    Globals::wnd = nullptr;
    Globals::lstParamsChkd.clear();
    Globals::sess = std::make_shared<Session>(true);
    wizard::WizardSettings s;
    s.sndType = 2;                       // mixed sound
    s.syncLightSnd = false;
    s.lightPhase[0] = false;
    s.lightPhase[2] = true;              // mixed light phases
    s.sndPhase[0] = false;
    s.sndPhase[2] = true;                // mixed sound phases
    s.fadeIn = s.fadeOut = true;
    for (auto _ : state) {
        const auto times = Globals::CalcSegTimes(14400 - 60, 25, 10, 60, 30, 30, 0, true);
        const bool ok = Globals::sess->Wizard(s, times, true, wizard::SystemDraws());
        benchmark::DoNotOptimize(ok);
    }
    state.counters["segments"] = double(Globals::sess->numSegs());
    Globals::sess.reset();
}
BENCHMARK(BM_WizardGenerate4Hours)->Unit(benchmark::kMillisecond);
