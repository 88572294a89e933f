#!/usr/bin/env bash
# startup.sh [BUILD_DIR] [ROUNDS]: the editor's start-up beside a bare Qt Widgets window.
# Alternates the two programs ROUNDS times (default 5) in one run, each on its own Xvfb display
# with no window manager, a fresh home folder and the editor's splash off, and prints the time
# from the start to the main window's first map and the idle memory (resident and proportional
# set), the median of each, and the editor's ratio to the reference (target: at most 1.15), then
# the median resident size of each loaded section of the editor's own file (its .text, .rodata,
# relocations, ...: what the start-up order of cmake/startup-order.txt is for).
# BUILD_DIR holds OrvaneEditor, bare_window_reference and startup_probe (default build/bench).
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="$(cd "${1:-$root/build/bench}" && pwd)"
rounds="${2:-5}"
editor="$build/OrvaneEditor"
reference="$build/bench/bare_window_reference"
probe="$build/bench/startup_probe"
for f in "$editor" "$reference" "$probe"; do
  [ -x "$f" ] || { echo "startup.sh: $f is missing (build with -DORVANE_BENCH=ON)" >&2; exit 2; }
done

work="$(mktemp -d)"
xvfb_pid=""
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# Xvfb on a free display: sets disp and xvfb_pid.
. "$root/bench/startup/xvfb.sh"

# One run of a program in a fresh home; prints the probe's line. With SECTIONS=FILE the probe
# writes the resident size of the program's sections into FILE.
run_one() {
  local home
  home="$(mktemp -d "$work/home.XXXX")"
  mkdir -p "$home/.config"
  printf 'Splash Screen=false\n' >"$home/.config/com.orvane.basiceditor"
  env -i PATH="$PATH" HOME="$home" DISPLAY=":$disp" QT_QPA_PLATFORM=xcb \
    XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" \
    XDG_CACHE_HOME="$home/.cache" XDG_RUNTIME_DIR="$home/run" \
    ${SECTIONS:+STARTUP_PROBE_SECTIONS="$SECTIONS"} \
    "$probe" "$@" 2>>"$work/probe.log"
  rm -rf "$home"
}

median() { sort -n | awk '{ a[NR] = $1 } END { if (NR % 2) print a[(NR + 1) / 2]; else printf "%.1f\n", (a[NR / 2] + a[NR / 2 + 1]) / 2 }'; }
field() { sed -n "s/.*$1=\([0-9.-]*\).*/\1/p"; }

echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
: >"$work/editor"; : >"$work/reference"
run_one "$reference" >/dev/null   # warms the file cache for both
run_one "$editor" >/dev/null
for i in $(seq "$rounds"); do
  e="$(SECTIONS="$work/sections.$i" run_one "$editor")"; r="$(run_one "$reference")"
  echo "$e" >>"$work/editor"; echo "$r" >>"$work/reference"
  printf 'round %d  editor: %s  reference: %s\n' "$i" "$e" "$r"
done
if [ "$(grep -c map_ms "$work/editor")" -ne "$rounds" ] || [ "$(grep -c map_ms "$work/reference")" -ne "$rounds" ]; then
  echo "startup.sh: a run failed:" >&2; cat "$work/probe.log" >&2; exit 1
fi
em="$(field map_ms <"$work/editor" | median)"; rm_="$(field map_ms <"$work/reference" | median)"
er="$(field rss_kb <"$work/editor" | median)"; rr="$(field rss_kb <"$work/reference" | median)"
ep="$(field pss_kb <"$work/editor" | median)"; rp="$(field pss_kb <"$work/reference" | median)"
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
awk -v em="$em" -v rm="$rm_" -v er="$er" -v rr="$rr" -v ep="$ep" -v rp="$rp" 'BEGIN {
  printf "start-up to first map (median ms): editor %.1f  reference %.1f  ratio %.2f (target <= 1.15)\n", em, rm, em / rm
  printf "idle resident memory (median MB):  editor %.1f  reference %.1f  ratio %.2f (target <= 1.15)\n", er / 1024, rr / 1024, er / rr
  printf "idle proportional set (median MB): editor %.1f  reference %.1f  ratio %.2f\n", ep / 1024, rp / 1024, ep / rp
}'
echo "the editor's own file at idle (median KB resident of each loaded section):"
cat "$work"/sections.* 2>/dev/null | awk '
  { name = $1; sub("size_kb=", "", $2); sub("resident_kb=", "", $3)
    if (!(name in size)) { order[++n] = name; size[name] = $2 }
    v[name, ++count[name]] = $3 + 0 }
  END {
    for (i = 1; i <= n; i++) {
      name = order[i]; c = count[name]
      for (a = 1; a <= c; a++) for (b = a + 1; b <= c; b++)
        if (v[name, b] < v[name, a]) { t = v[name, a]; v[name, a] = v[name, b]; v[name, b] = t }
      med = (c % 2) ? v[name, (c + 1) / 2] : (v[name, c / 2] + v[name, c / 2 + 1]) / 2
      printf "  %-20s size %8.1f KB  resident %8.0f KB\n", name, size[name], med
    }
  }'
