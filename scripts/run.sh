#!/usr/bin/env bash
# Installs what is needed, builds the editor (release) and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
# A word before a build that has work to do: the first one takes a while. A dry run cannot
# tell (the source globs are checked on every build, and ninja -n always lists that check
# and a CMake re-run), so the build's own lines decide: the glob check and "no work to do"
# are no work, any other step is.
word="Building the editor (first run only) ..."
if [ ! -f build/release/build.ninja ]; then
  echo "$word"
  bash scripts/build.sh release
else
  bash scripts/build.sh release | {
    said=no
    while IFS= read -r line; do
      case "$line" in
        "ninja: Entering directory"* | *"Re-checking globbed directories..." | "ninja: no work to do.") ;;
        *)
          if [ "$said" = no ]; then
            echo "$word"
            said=yes
          fi
          ;;
      esac
      printf '%s\n' "$line"
    done
  }
fi
exec build/release/OrvaneEditor "$@"
