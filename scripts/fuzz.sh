#!/usr/bin/env bash
# fuzz.sh [target|all] [seconds] : builds the fuzz targets with clang, libFuzzer, ASan and UBSan
# into build/fuzz and runs one target (or each in turn) for the given time (60 s by default).
# New inputs go to build/fuzz/corpus/<target>/, findings to build/fuzz/findings/: an input that
# runs over 10 s is a time-out (<target>-timeout-*, a generous bound so a loaded machine gives
# no false ones); one over 2 s is reported apart as slow (<target>-slow-unit-*). To keep a
# finding, fix the reader and copy its input into fuzz/corpus/<target>/; to shrink a corpus:
#   build/fuzz/fuzz/fuzz_<target> -merge=1 <new folder> fuzz/corpus/<target>
set -euo pipefail
cd "$(dirname "$0")/.."
target="${1:-all}"
seconds="${2:-60}"
jobs="${JOBS:-$(nproc)}"
cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" \
  -DORVANE_FUZZ=ON -DORVANE_SANITIZE=ON -DORVANE_TESTS=OFF -DORVANE_BENCH=OFF >/dev/null
list=build/fuzz/fuzz/targets.txt
names=()
while read -r name maxlen; do
  if [ "$target" = all ] || [ "$target" = "$name" ]; then names+=("$name"); fi
done < "$list"
if [ ${#names[@]} -eq 0 ]; then
  echo "no fuzz target named $target; there are: $(cut -d' ' -f1 "$list" | tr '\n' ' ')" >&2
  exit 2
fi
cmake --build build/fuzz -j "$jobs" --target "${names[@]/#/fuzz_}"
export QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0
mkdir -p build/fuzz/findings
for name in "${names[@]}"; do
  maxlen=$(awk -v n="$name" '$1 == n { print $2 }' "$list")
  mkdir -p "build/fuzz/corpus/$name"
  dict=()
  [ -f "fuzz/$name.dict" ] && dict=("-dict=fuzz/$name.dict")
  echo "== $name: $seconds s, inputs up to $maxlen bytes"
  "build/fuzz/fuzz/fuzz_$name" "${dict[@]}" -max_len="$maxlen" -timeout=10 -report_slow_units=2 -rss_limit_mb=4096 \
    -max_total_time="$seconds" -print_final_stats=1 \
    -artifact_prefix="build/fuzz/findings/$name-" "build/fuzz/corpus/$name" "fuzz/corpus/$name"
done
