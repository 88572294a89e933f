#!/usr/bin/env bash
# bench.sh [benchmark filter] : builds the benchmarks (release, build/bench) and runs them, then
# the start-up comparison of the editor with a bare Qt Widgets window (bench/startup/startup.sh),
# printing their figures. Take figures on a quiet machine: a loaded one makes them rough.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="${JOBS:-$(nproc)}"
cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DORVANE_TESTS=OFF -DORVANE_BENCH=ON >/dev/null
cmake --build build/bench -j "$jobs"
[ -x build/bench/bench/orvane_bench ] || { echo "bench.sh: no benchmarks built (is libbenchmark-dev installed?)" >&2; exit 2; }
echo "== benchmarks (load average: $(cut -d' ' -f1-3 /proc/loadavg))"
QT_QPA_PLATFORM=offscreen build/bench/bench/orvane_bench --benchmark_counters_tabular=true \
  ${1:+--benchmark_filter="$1"}
echo "== start-up and idle memory beside a bare Qt Widgets window"
bash bench/startup/startup.sh build/bench 5
