#!/usr/bin/python3
"""The numpy peer of the benchmarked jobs: the same two jobs on the same data sizes, written
as a user would in numpy (take the channel, argmax of the magnitude, pad with zeros, store
float32). Prints one JSON object: each job's fastest time in milliseconds over the runs."""
import json
import sys
import time

import numpy as np

BUFFERS = 16
FRAMES = 1024 * 1024
RUNS = 7


def impulse_responses():
    """One impulse response per buffer, each peaking elsewhere (as bench_job's)."""
    frames = np.arange(FRAMES)
    out = []
    for b in range(BUFFERS):
        peak = 1000 + 7919 * b
        envelope = np.where(frames < peak, 1e-3, np.exp(-8.0 * (frames - peak) / FRAMES))
        x = envelope * 0.9 * np.sin(0.7 * frames + b)
        x[peak] = -0.99
        out.append(x)
    return out


def align(buffers, channel):
    """align: every buffer's channel delayed so that all peaks meet, stored back."""
    chans = [buf[:, channel] for buf in buffers]
    peaks = [int(np.argmax(np.abs(x))) for x in chans]
    latest = max(peaks)
    for i, (x, peak) in enumerate(zip(chans, peaks)):
        buffers[i] = np.pad(x, (latest - peak, 0)).astype(np.float32)[:, None]


def alignto_int24(sources, targets, channel, channels):
    """alignto: packed 24-bit sources read as floats, aligned, stored in float32 targets."""
    chans = []
    for raw in sources:
        b = raw.reshape(-1, channels, 3)[:, channel, :].astype(np.int32)
        words = b[:, 0] << 8 | b[:, 1] << 16 | b[:, 2] << 24
        chans.append(words * (1.0 / 2**31))
    peaks = [int(np.argmax(np.abs(x))) for x in chans]
    latest = max(peaks)
    for i, (x, peak) in enumerate(zip(chans, peaks)):
        targets[i] = np.pad(x, (latest - peak, 0)).astype(np.float32)


def fastest_ms(job, setup):
    times = []
    for _ in range(RUNS):
        args = setup()
        start = time.perf_counter()
        job(*args)
        times.append((time.perf_counter() - start) * 1e3)
    return min(times)


def main():
    irs = impulse_responses()
    floats = [x.astype(np.float32)[:, None] for x in irs]
    ints = [np.round(x * 8388607.0).astype(np.int32) for x in irs]
    packed = [np.stack([(v >> s) & 0xFF for s in (0, 8, 16)], axis=1).astype(np.uint8).ravel()
              for v in ints]
    result = {
        "numpy/align/16x1Mi": fastest_ms(align, lambda: ([f.copy() for f in floats], 0)),
        "numpy/alignto_int24/16x1Mi": fastest_ms(
            alignto_int24, lambda: (packed, [None] * BUFFERS, 0, 1)),
        "numpy_version": np.__version__,
    }
    json.dump(result, sys.stdout)
    print()


if __name__ == "__main__":
    main()
