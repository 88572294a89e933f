#!/usr/bin/env bash
# Installs what is needed, builds the tests (with AddressSanitizer and UBSan) and runs them all.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh test
export QT_QPA_PLATFORM=offscreen
cd build/test
ctest --output-on-failure -j "${JOBS:-$(nproc)}" --timeout 300
# The libFuzzer build is a second, clang build of the libraries: run on request only
# (FUZZ_SECONDS=5 runs each fuzz target five seconds). The tests above already replay every
# committed fuzz input once.
if [ -n "${FUZZ_SECONDS:-}" ]; then
  cd ../..
  bash scripts/fuzz.sh all "$FUZZ_SECONDS"
fi
