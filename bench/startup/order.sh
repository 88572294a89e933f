#!/usr/bin/env bash
# order.sh [BUILD_DIR] [OUT] [first|hot]: writes the start-up order of the editor's functions.
# Runs BUILD_DIR/OrvaneEditor (default build/bench, a release build) under callgrind on an Xvfb
# display of its own, with a fresh home folder and the splash off as in startup.sh, until its
# first window is idle (the processor nearly unused for three seconds under valgrind, which
# takes some 15-30 s), has callgrind write its counts then, and ends it. The mangled names of
# the functions of the editor's own file that ran are written to OUT (default
# cmake/startup-order.txt), one a line: in the order they first ran ("first", the default,
# to within a slice of a million basic blocks, the busiest first inside a slice) or the busiest
# first ("hot"). The program's link (orvane_startup_order in cmake/Orvane.cmake) lays these out
# side by side at the start of .text, so that the rest of the code is never read in.
#
# Run it again, and commit the file, whenever the code that runs at start-up changes: names
# that are gone are skipped at the link without a word, and a function new to start-up stays
# among the rest of the code, so a stale file costs resident memory but never breaks the build.
# Needs valgrind (callgrind, callgrind_control), Xvfb and nm.
set -euo pipefail
export LC_ALL=C
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="$(cd "${1:-$root/build/bench}" && pwd)"
out="${2:-$root/cmake/startup-order.txt}"
mode="${3:-first}"
editor="$build/OrvaneEditor"
[ -x "$editor" ] || { echo "order.sh: $editor is missing (scripts/bench.sh builds it)" >&2; exit 2; }
case "$mode" in first | hot) ;; *) echo "order.sh: the order is 'first' or 'hot'" >&2; exit 2 ;; esac
for tool in valgrind callgrind_control Xvfb nm; do
  command -v "$tool" >/dev/null || { echo "order.sh: $tool is missing (scripts/setup.sh installs it)" >&2; exit 2; }
done

work="$(mktemp -d)"
xvfb_pid=""
pid=""
cleanup() {
  [ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  [ -n "${ORDER_KEEP:-}" ] && echo "order.sh: kept $work" >&2 || rm -rf "$work"
}
trap cleanup EXIT

# Xvfb on a free display: sets disp and xvfb_pid.
. "$root/bench/startup/xvfb.sh"

home="$work/home"
mkdir -p "$home/.config"
printf 'Splash Screen=false\n' >"$home/.config/com.orvane.basiceditor"
# One dump per million basic blocks (callgrind zeroes its counts at each), so the first dump
# in which a function has a cost tells when it first ran. Only the numbered dumps of the editor's
# own process are read below (a child it forks writes files of its own).
env -i PATH="$PATH" HOME="$home" DISPLAY=":$disp" QT_QPA_PLATFORM=xcb \
  XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" \
  XDG_CACHE_HOME="$home/.cache" XDG_RUNTIME_DIR="$home/run" \
  valgrind --tool=callgrind --demangle=no --separate-recs=1 --dump-instr=no \
  --dump-every-bb=1000000 --callgrind-out-file="$work/cg.%p" "$editor" >"$work/valgrind.log" 2>&1 &
pid=$!

ticks() { awk '{ print $14 + $15 }' "/proc/$pid/stat" 2>/dev/null || echo -1; }
hz="$(getconf CLK_TCK)"
last="$(ticks)"
quiet=0
for second in $(seq 180); do
  sleep 1
  now="$(ticks)"
  [ "$now" = -1 ] && { echo "order.sh: the editor ended early:" >&2; cat "$work/valgrind.log" >&2; exit 1; }
  # Quiet: under 50 ms of processor time in a second.
  if [ $(((now - last) * 1000 / hz)) -lt 50 ]; then quiet=$((quiet + 1)); else quiet=0; fi
  last="$now"
  [ "$second" -ge 5 ] && [ "$quiet" -ge 3 ] && break
done
[ "$quiet" -ge 3 ] || echo "order.sh: the editor did not go idle in 180 s; taking its counts as they are" >&2
callgrind_control -d "$pid" >"$work/control.log" 2>&1 || { cat "$work/control.log" >&2; exit 1; }
sleep 2
kill -KILL "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
pid_of_run="$pid"
pid=""

parts=()
while IFS= read -r f; do parts+=("$f"); done < <(ls "$work/cg.$pid_of_run".* 2>/dev/null | awk -F. '{ print $NF, $0 }' | sort -n | cut -d' ' -f2-)
[ ${#parts[@]} -gt 0 ] || { echo "order.sh: callgrind wrote no counts" >&2; cat "$work/valgrind.log" >&2; exit 1; }

# The functions the editor's file defines: only these can be ordered at its link.
nm --defined-only "$editor" | awk '$2 ~ /^[tTwW]$/ { print $3 }' | sort -u >"$work/defined"

# A callgrind file names an object or function at its first use in that file ("fn=(12) name")
# and by number after that ("fn=(12)"); the numbers hold across the dumps of a run. A cost line
# right after "calls=" is the inclusive cost of that call, not the function's own.
exe="$(readlink -f "$editor")"
awk -v exe="$exe" -v mode="$mode" '
  function id(s) { return substr(s, 1, index(s, ")")) }
  function rest(s) { i = index(s, ") "); return i ? substr(s, i + 2) : "" }
  FNR == 1 { part++ }
  /^(ob|cob)=/ { v = substr($0, index($0, "=") + 1); n = rest(v); if (n != "") obname[id(v)] = n
                 if ($0 ~ /^ob=/) ob = obname[id(v)]; next }
  /^(fn|cfn)=/ { v = substr($0, index($0, "=") + 1); n = rest(v); if (n != "") fnname[id(v)] = n
                 if ($0 ~ /^fn=/) fn = (ob == exe) ? fnname[id(v)] : ""; next }
  /^calls=/ { skip = 1; next }
  /^[0-9+*-]/ {
    if (skip) { skip = 0; next }
    if (fn == "" || fn ~ /^0x/ || fn ~ /[ ()]/) next
    if (!(fn in first)) { first[fn] = part; seen[++count] = fn }
    if (first[fn] == part) early[fn] += $2
    total[fn] += $2
    next
  }
  END {
    for (i = 1; i <= count; i++) {
      f = seen[i]
      if (mode == "hot") printf "%020.0f %s\n", 1e15 - total[f], f
      else printf "%06d %020.0f %s\n", first[f], 1e15 - early[f], f
    }
  }' "${parts[@]}" | LC_ALL=C sort | awk '{ print $NF }' >"$work/ran"

# Keep the file order; drop what the editor does not define (names of other objects' code).
awk 'NR == FNR { defined[$0] = 1; next } ($0 in defined) && !($0 in done) { done[$0] = 1; print }' \
  "$work/defined" "$work/ran" >"$work/order"
ran=$(wc -l <"$work/ran")
kept=$(wc -l <"$work/order")
[ "$kept" -gt 0 ] || { echo "order.sh: none of the functions that ran is the editor's" >&2; exit 1; }
mv "$work/order" "$out"
echo "order.sh: $kept functions in $out ($mode order; $((ran - kept)) names not in the editor's symbol table)"
