#!/usr/bin/env bash
# Installs what is needed, builds the editor (release) and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
# A word before a build that has work to do: the first one takes a while.
pending=yes
if [ -f build/release/build.ninja ]; then
  case "$(ninja -C build/release -n 2>/dev/null || true)" in
    *"no work to do"*) pending=no ;;
  esac
fi
if [ "$pending" = yes ]; then
  echo "Building the editor (first run only) ..."
fi
bash scripts/build.sh release
exec build/release/OrvaneEditor "$@"
