#!/usr/bin/env bash
# Runs the music player's soak (PlayerSoak.cpp) on one sound set-up:
#   player_soak.sh PROGRAM SONGS pulse|pulse-idle|alsa [CPUS]
# pulse: a PulseAudio server of its own with a null sink as the default output (ALSA's
# default goes to it too), its monitor read in 20 ms turns as a sound card drains its sink;
# pulse-idle: the same null sink with nothing reading it, which then runs in turns of 2 s, so a
# new stream starts only at the sink's next turn (up to 2 s late, as `paplay` is there too);
# alsa: no sound server, ALSA's default is its null device. With CPUS (say "9,10") the soak is
# pinned to those CPUs beside a busy loop on each of them. SOAK_REPEATS=N (see PlayerSoak.cpp)
# plays each song N more times, as Loop does. Songs: 40 half-second mp3 files made with lame
# (wav without it).
set -euo pipefail
prog=$(realpath "$1"); songs=$2; mode=$3; cpus=${4:-}
work=$(mktemp -d); trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$work"' EXIT
mkdir -p "$work/songs" "$work/run"
python3 - "$work/songs/tone.wav" <<'PY'
import math, struct, sys, wave
w = wave.open(sys.argv[1], "wb"); w.setnchannels(2); w.setsampwidth(2); w.setframerate(44100)
w.writeframes(b"".join(struct.pack("<hh", int(8000*math.sin(2*math.pi*440*i/44100)), 0) for i in range(22050)))
PY
for i in $(seq -w 0 39); do
  if command -v lame >/dev/null; then lame --quiet "$work/songs/tone.wav" "$work/songs/song $i.mp3"
  else cp "$work/songs/tone.wav" "$work/songs/song $i.wav"; fi
done
rm "$work/songs/tone.wav"
export XDG_RUNTIME_DIR="$work/run" HOME="$work/run" QT_QPA_PLATFORM=offscreen
unset PULSE_SERVER
if [ "$mode" = pulse ] || [ "$mode" = pulse-idle ]; then
  pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no --disable-shm=yes \
    --log-target=stderr -L "module-null-sink sink_name=soak" \
    -L "module-native-protocol-unix auth-anonymous=1 socket=$work/run/native" 2>"$work/pulse.log" &
  export PULSE_SERVER="unix:$work/run/native"
  for _ in $(seq 100); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
  pactl set-default-sink soak
  if [ "$mode" = pulse ]; then parec -d soak.monitor --latency-msec=20 >/dev/null & fi
  echo 'pcm.!default { type pulse }' > "$work/asound.conf"
else
  echo 'pcm.!default { type null }' > "$work/asound.conf"
fi
export ALSA_CONFIG_PATH="$work/asound.conf"
pin=()
if [ -n "$cpus" ]; then
  for c in ${cpus//,/ }; do taskset -c "$c" bash -c 'while :; do :; done' & done
  pin=(taskset -c "$cpus")
fi
echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
rc=0
"${pin[@]}" "$prog" "$songs" "$work/songs" "${SOAK_BACKTRACES:-$PWD/player_soak_$mode.bt}" || rc=$?
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
exit $rc
