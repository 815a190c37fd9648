#!/usr/bin/python3
"""The peer of `crestsync-host align` on sound files: the same job as a user would script it
with numpy and soundfile. Every file is read whole in its own sample format (integers as
int32, floats as float32 or float64), its peak found in channel 1 (the first sample of
largest magnitude), every channel delayed by zeros so that all peaks meet, and the result
written in the input's format under its name in OUTDIR.
    peer_cli.py OUTDIR FILE..."""
import os
import sys

import numpy as np
import soundfile as sf

FLOAT_TYPES = {"FLOAT": "float32", "DOUBLE": "float64"}


def main():
    out_dir, paths = sys.argv[1], sys.argv[2:]
    os.makedirs(out_dir, exist_ok=True)
    files = []
    for path in paths:
        info = sf.info(path)
        dtype = FLOAT_TYPES.get(info.subtype, "int32")
        data, rate = sf.read(path, dtype=dtype, always_2d=True)
        files.append((path, info, data, rate))
    peaks = [int(np.argmax(np.abs(data[:, 0].astype(np.float64)))) for _, _, data, _ in files]
    common = max(peaks)
    for (path, info, data, rate), peak in zip(files, peaks):
        shift = common - peak
        aligned = np.concatenate([np.zeros((shift, data.shape[1]), data.dtype), data])
        sf.write(os.path.join(out_dir, os.path.basename(path)), aligned, rate,
                 subtype=info.subtype, format=info.format)
        print(f"{path} {peak} {shift} {len(aligned)}")


if __name__ == "__main__":
    main()
