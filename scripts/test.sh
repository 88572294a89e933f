#!/usr/bin/env bash
# Installs what is needed, builds the tests (with AddressSanitizer and UBSan) and runs them all.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh test
export QT_QPA_PLATFORM=offscreen
cd build/test
ctest --output-on-failure -j "${JOBS:-$(nproc)}" --timeout 300
