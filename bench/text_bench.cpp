// Throughput of the number conversions that fill the grid and the value fields.
#include "framework_base/Text.h"

#include <benchmark/benchmark.h>

static void BM_Str(benchmark::State& state)
{
    // This double needs all 17 significant digits to be told from 196.2.
    double v = 196.20000000000002;
    for (auto _ : state) {
        benchmark::DoNotOptimize(fw::Str(v));
        // A new value each pass, so the timing does not rest on one number.
        v += 0.01;
    }
}
BENCHMARK(BM_Str);

static void BM_Val(benchmark::State& state)
{
    // Leading spaces, an exponent and a trailing unit make the parser handle more than plain
    // digits. Built before the loop, so its construction is not timed.
    const QString s = QStringLiteral("  123.456e-1 Hz");
    for (auto _ : state)
        benchmark::DoNotOptimize(fw::Val(s));
}
BENCHMARK(BM_Val);

static void BM_Format(benchmark::State& state)
{
    double v = 7.126;
    for (auto _ : state) {
        benchmark::DoNotOptimize(fw::Format(v, QStringLiteral("0.00")));
        v += 0.001;
    }
}
BENCHMARK(BM_Format);

static void BM_FormatPercent(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(fw::Format(1.2345, QStringLiteral("#.0#%")));
}
BENCHMARK(BM_FormatPercent);

static void BM_TruncDecimals(benchmark::State& state)
{
    double v = 8.2;
    for (auto _ : state) {
        benchmark::DoNotOptimize(fw::TruncDecimals(v, 1));
        // 0.1 has no exact binary form, so the sums drift off exact tenths.
        v += 0.1;
    }
}
BENCHMARK(BM_TruncDecimals);
