#!/usr/bin/env bash
# Installs what is needed, builds the editor (release) and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh release
exec build/release/OrvaneEditor "$@"
