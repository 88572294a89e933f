#!/usr/bin/env python3
"""Lists the sounds and the silences between them in a recording of the player's output.

    gaps.py FILE [--from SEC] [--to SEC] [--threshold RMS]

FILE is raw s16le stereo at 44.1 kHz, as `parec -d SINK.monitor --latency-msec=20 --raw
--format=s16le --rate=44100 --channels=2 > FILE` records it while the player plays. The left
channel is read in 10 ms windows; a window whose RMS lies below the threshold (default 60, a
full-scale sine has 23170) is silence. One line per sound: its start and end in seconds from
the recording's start, its length, its pitch (by zero crossings, so make each test song a sine
of its own pitch), its median level, and the silence before it. A sound that changes pitch
without a silence (a gapless change of song) is split where the pitch of 200 ms blocks moves
by more than 12 Hz.
"""
import argparse
import array
import math

RATE = 44100
WIN = RATE // 100       # 10 ms
BLOCK = 20              # windows per pitch block (200 ms)
MIN_PIECE = 30          # windows: a shorter piece of a split sound is its rise or its fall


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("file")
    ap.add_argument("--from", dest="start", type=float, default=0.0, help="seconds")
    ap.add_argument("--to", dest="end", type=float, default=None, help="seconds")
    ap.add_argument("--threshold", type=float, default=60.0, help="RMS of silence")
    o = ap.parse_args()

    with open(o.file, "rb") as f:
        f.seek(int(o.start * RATE) * 4)
        data = f.read(int((o.end - o.start) * RATE) * 4) if o.end is not None else f.read()
    samples = array.array("h")
    samples.frombytes(data[: len(data) // 4 * 4])
    left = samples[0::2]
    n = len(left) // WIN
    rms = [math.sqrt(sum(x * x for x in left[w * WIN:(w + 1) * WIN]) / WIN) for w in range(n)]

    def pitch(w0, w1):
        s = left[w0 * WIN:w1 * WIN]
        if len(s) < 2:
            return 0.0
        crossings = sum(1 for k in range(1, len(s)) if (s[k - 1] < 0) != (s[k] < 0))
        return crossings / 2 / (len(s) / RATE)

    sounds = []
    w = 0
    while w < n:
        if rms[w] < o.threshold:
            w += 1
            continue
        run_start = w
        while w < n and rms[w] >= o.threshold:
            w += 1
        pieces, cur, prev = [], run_start, None
        for k in range(run_start, w - BLOCK + 1, BLOCK):
            p = pitch(k, k + BLOCK)
            if prev is not None and abs(p - prev) > 12 and k > cur:
                pieces.append([cur, k])
                cur = k
            prev = p
        pieces.append([cur, w])
        # The blocks over a sound's rise or fall read a wrong pitch: a short first piece joins
        # the one after it, a short later piece the one before it.
        if len(pieces) > 1 and pieces[0][1] - pieces[0][0] < MIN_PIECE:
            pieces[1][0] = pieces[0][0]
            pieces.pop(0)
        joined = [pieces[0]]
        for p in pieces[1:]:
            if p[1] - p[0] < MIN_PIECE:
                joined[-1][1] = p[1]
            else:
                joined.append(p)
        sounds.extend(joined)

    last_end = None
    for s, e in sounds:
        inner = (s + 10, e - 10) if e - s > 40 else (s, e)
        level = sorted(rms[s:e])[(e - s) // 2]
        gap = "" if last_end is None else "gap %6d ms" % ((s - last_end) * 10)
        print("%9.2f-%9.2f s  len %7.2f s  pitch %7.1f Hz  level %6.0f  %s" % (
            o.start + s / 100, o.start + e / 100, (e - s) / 100, pitch(*inner), level, gap))
        last_end = e


if __name__ == "__main__":
    main()
