// One Generate for a 4-hour session, two ways: the model's work alone (the segment lengths and
// the generator, no window), and the Generate button's handler on the real offscreen main
// window, which adds the checks of the page and the grid and graph refresh the user waits for
// (target: 5 ms).
#include "BenchWindow.h"

#include "globals/Globals.h"
#include "model/Session.h"
#include "model/SessionWizard.h"
#include "framework_core/Dialogs.h"

#include <benchmark/benchmark.h>
#include <utility>

static void WizardGenerateModel4h(benchmark::State& state)
{
    auto* const wnd = Globals::wnd;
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
    Globals::wnd = wnd;
}
BENCHMARK(WizardGenerateModel4h)->Unit(benchmark::kMillisecond)->Apply([](auto* b) { bench::Steady(b); });

static void WizardGenerateButton4h(benchmark::State& state)
{
    bench::BenchWindow& w = bench::Window();
    bench::Use255Segments();
    const auto set = [&w](const char* c, const QVariant& v, const char* p = "Value") {
        w.SetControlProperty(QString::fromLatin1(c), -1, QString::fromLatin1(p), v);
    };
    // The fade times first: a change of theirs suggests a segment length of its own.
    for (const auto& [c, t] : {std::pair{"txtWzFadeInTime", "30"}, std::pair{"txtWzFadeOuttime", "30"},
                               std::pair{"txtWzSessLen", "240"}, std::pair{"txtWzSegLen", "60"},
                               std::pair{"txtWzFreq", "10"}, std::pair{"txtWzFreqHi", "13"},
                               std::pair{"txtWzFreqLo", "8"}, std::pair{"txtWzSndFreq", "180"},
                               std::pair{"txtWzSndFreqHi", "200"}, std::pair{"txtWzSndFreqLo", "160"}})
        w.SetText(QString::fromLatin1(c), QString::fromLatin1(t));
    set("bvlTimeSel", 0, "MenuValue");
    set("bvlTimeSel", "mins", "Caption");
    set("chkWarnOverwrite", false);
    set("chkWzFadeIn", true);
    set("chkWzFadeOut", true);
    set("chkWzVary", true);
    w.TabPanel1()->SetValue(2);
    FormEvent e;
    for (auto _ : state) {
        state.PauseTiming();
        w.TabPanel1()->SetValue(2);
        fw::DialogScript::ClearRecords();
        // "Total session time is greater than 1 hour. Continue?": Yes.
        fw::DialogScript::PushMsgBoxResult(fw::MR_Yes);
        state.ResumeTiming();
        w.bvlWzGen_Action(w.bvlWzGen(), e);
    }
    state.counters["segments"] = double(Globals::sess->numSegs());
    state.counters["total_s"] = Globals::sess->TotalTime();
    if (Globals::sess->TotalTime() < 14000)
        state.SkipWithError("Generate made no 4-hour session");
}
BENCHMARK(WizardGenerateButton4h)->Unit(benchmark::kMillisecond)->Apply([](auto* b) { bench::Steady(b); });
