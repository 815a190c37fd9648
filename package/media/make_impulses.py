#!/usr/bin/env python3
# Makes the three sample impulse responses of the help patch: a faint noise floor, one main
# peak at a different delay in each, and decaying noise behind it. Fixed seeds, so the same
# bytes come out every time.  Usage: make_impulses.py [OUTPUT_DIR]
import math
import os
import random
import struct
import sys
import wave

RATE = 48000
FRAMES = 2400  # 50 ms
# (file, peak index, peak value, decay time in frames, seed)
IMPULSES = [
    ("crestsync-ir1.wav", 120, 0.9, 300.0, 11),
    ("crestsync-ir2.wav", 600, -0.8, 500.0, 12),
    ("crestsync-ir3.wav", 300, 0.7, 200.0, 13),
]


def impulse(peak_index, peak_value, decay, seed):
    rng = random.Random(seed)
    samples = []
    for i in range(FRAMES):
        noise = rng.random() * 2.0 - 1.0
        if i < peak_index:
            value = 0.002 * noise
        elif i == peak_index:
            value = peak_value
        else:
            value = 0.45 * abs(peak_value) * math.exp(-(i - peak_index) / decay) * noise
        samples.append(max(-32768, min(32767, int(round(value * 32767.0)))))
    return samples


def write_wav(path, samples):
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(struct.pack("<%dh" % len(samples), *samples))


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    for name, peak_index, peak_value, decay, seed in IMPULSES:
        write_wav(os.path.join(folder, name), impulse(peak_index, peak_value, decay, seed))


if __name__ == "__main__":
    main()
