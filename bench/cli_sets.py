"""The sets of sound files bench/run aligns with `crestsync-host align`, and what it times on
each: the tool, a plain `cp` and `cat` of the inputs, a SoX `pad` loop (one sox per file, the
shifts taken from the tool's --json), the numpy + soundfile script (bench/peer_cli.py), and the
floor: the module's own alignto job on the same read channels (bench_job_timing) plus the cp.
The sets are written once into a folder of their own under the temporary folder and kept for
the next run (delete it to write them again)."""
import json
import os
import shutil
import subprocess
import sys
import tempfile

RATE = 48000
GIB_FRAMES = (1 << 30) // 6  # one stereo 24-bit file of 1 GiB of samples

# (name, files, channels, frames, container, aims): "floor" align within 1.5 x its floor,
# "sox" faster than the SoX loop, "numpy" faster than the numpy + soundfile script. A FLAC
# set's floor is printed too, without an aim: its files are decoded and encoded, which no copy
# of the inputs does.
SETS = [
    ("1 x 2 ch x 10 s", 1, 2, 10 * RATE, "WAV", ("floor", "sox")),
    ("4 x 2 ch x 10 s", 4, 2, 10 * RATE, "WAV", ("floor", "sox")),
    ("16 x 2 ch x 10 s", 16, 2, 10 * RATE, "WAV", ("floor", "sox")),
    ("48 x 2 ch x 10 s", 48, 2, 10 * RATE, "WAV", ("floor", "sox")),
    ("64 x 8 ch x 30 s", 64, 8, 30 * RATE, "WAV", ("floor", "sox")),
    ("4 x 64 ch x 20 s", 4, 64, 20 * RATE, "WAV", ("floor", "sox")),
    ("128 x 2 ch x 60 s", 128, 2, 60 * RATE, "WAV", ("floor",)),
    ("1 x 2 ch x 1 GiB", 1, 2, GIB_FRAMES, "WAV", ("floor",)),
    ("16 x 2 ch x 10 s FLAC", 16, 2, 10 * RATE, "FLAC", ("numpy",)),
    ("8 x 8 ch x 30 s FLAC", 8, 8, 30 * RATE, "FLAC", ("numpy",)),
]
FLOOR_AIM, MEMORY_SLACK_MB = 1.5, 32


def set_folder(root, name):
    return os.path.join(root, name.replace(" ", "").replace("x", "_"))


def write_set(folder, files, channels, frames, container):
    """FILES 24-bit files of CHANNELS x FRAMES: decaying noise, each with its peak in channel 1
    elsewhere. Written once; a stamp marks a set written whole."""
    stamp = os.path.join(folder, ".complete")
    ext = ".flac" if container == "FLAC" else ".wav"
    paths = [os.path.join(folder, f"ir{i:03d}{ext}") for i in range(files)]
    if os.path.exists(stamp):
        return paths
    import numpy as np
    import soundfile
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    rng = np.random.default_rng(20261219)
    base = rng.integers(-(1 << 19), 1 << 19, (frames, channels), dtype=np.int32) << 8
    base >>= np.minimum(np.arange(frames, dtype=np.int32) // (frames // 8 + 1), 7)[:, None]
    for i, path in enumerate(paths):
        peak = (1000 + 7919 * i) % (frames // 2)
        keep = base[peak, 0]
        base[peak, 0] = 0x73333300
        soundfile.write(path, base, RATE, subtype="PCM_24", format=container)
        base[peak, 0] = keep
    open(stamp, "w").close()
    return paths


def fastest_of(repetitions, run):
    """The fastest of REPETITIONS calls of RUN (which gives seconds and MB), and the largest
    memory figure."""
    results = [run() for _ in range(repetitions)]
    return min(r[0] for r in results), max(r[1] for r in results)


def measure_set(name, files, channels, frames, container, aims, tools, repetitions):
    """Times every comparison on one set; gives a dict of seconds (and align's memory)."""
    root, run_measured, bin_dir, bench_dir = tools
    paths = write_set(set_folder(root, name), files, channels, frames, container)
    host = os.path.join(bin_dir, "crestsync-host")
    work = tempfile.mkdtemp(prefix="crestsync-bench-out-", dir=root)
    count = [0]

    def fresh():
        count[0] += 1
        folder = os.path.join(work, str(count[0]))
        os.makedirs(folder)
        return folder

    def timed(command, env=None, keep=False):
        folder = fresh()
        seconds, memory = run_measured([c.replace("{out}", folder) for c in command], env)
        if not keep:
            shutil.rmtree(folder)
        return seconds, memory

    r = {}
    try:
        r["cp"] = fastest_of(repetitions, lambda: timed(["cp", *paths, "{out}"]))[0]
        r["cat"] = fastest_of(repetitions, lambda: timed(
            ["sh", "-c", 'cat "$@" >/dev/null', "cat", *paths]))[0]
        r["align"], r["memory"] = fastest_of(
            repetitions, lambda: timed([host, "align", "-o", "{out}", *paths]))
        job = subprocess.run([os.path.join(bin_dir, "bench_job_timing"), str(repetitions),
                              str(files), str(frames)],
                             check=True, stdout=subprocess.PIPE, text=True).stdout
        r["job"] = float(job.split()[0])
        r["floor"] = r["job"] + r["cp"]
        report = subprocess.run([host, "align", "--json", "-o", fresh(), *paths], check=True,
                                stdout=subprocess.PIPE, text=True).stdout
        shifts = [f["shift"] for f in json.loads(report)["files"]]
        # The module's blocks (8 bytes per read frame, 16 per frame of the longest) and its
        # float targets (4 bytes per frame, shift included), beside the int24 sources the tool
        # hands it, held once.
        r["memory_aim"] = (files * frames * (8 + 3) + frames * 16 +
                           4 * sum(frames + s for s in shifts)) / 2**20 + MEMORY_SLACK_MB
        if shutil.which("sox"):
            loop = "; ".join(
                f'sox "{p}" "{{out}}/{os.path.basename(p)}" pad {s}s || exit 1'
                for p, s in zip(paths, shifts))
            r["sox"] = fastest_of(repetitions, lambda: timed(["sh", "-c", loop]))[0]
        if tools_have_numpy():
            env = {k: v for k, v in os.environ.items()
                   if k not in ("OPENBLAS_CORETYPE", "OPENBLAS_L2_SIZE")}
            # The script holds every file whole: once is enough on the large sets.
            reps = repetitions if files * frames * channels <= 64 << 20 else 1
            r["numpy"] = fastest_of(reps, lambda: timed(
                ["/usr/bin/python3", os.path.join(bench_dir, "peer_cli.py"), "{out}", *paths],
                env))[0]
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return r


def tools_have_numpy():
    done = subprocess.run(["/usr/bin/python3", "-c", "import numpy, soundfile"],
                          stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return done.returncode == 0


def print_sets(results, shown):
    """One table: each set's figures, its ratios beside their aims, and whether they hold."""
    print("crestsync-host align on sets of 24-bit files at 48 kHz (whole process, wall clock, "
          "fastest run, page cache warm; floor = the module's job on the read channels + cp)")
    print(f"{'set':24}{'align':>10}{'cp':>10}{'cat':>10}{'job':>10}{'floor':>10}{'sox':>10}"
          f"{'numpy':>10}")
    for name, _, _, _, _, aims in SETS:
        if name not in results:
            continue
        r = results[name]
        cells = [shown(r[k]) if k in r else "skipped" for k in
                 ("align", "cp", "cat", "job", "floor", "sox", "numpy")]
        print(f"{name:24}" + "".join(f"{c:>10}" for c in cells))
    print(f"{'set':24}{'ratio':<30}{'value':>10}  {'aim':<10}met")
    for name, _, _, _, _, aims in SETS:
        if name not in results:
            continue
        r = results[name]
        rows = [("align / floor", r["align"] / r["floor"],
                 f"<= {FLOOR_AIM}" if "floor" in aims else "",
                 r["align"] / r["floor"] <= FLOOR_AIM if "floor" in aims else None),
                ("align / cp", r["align"] / r["cp"], "", None)]
        for peer, label in (("sox", "SoX loop / align"), ("numpy", "numpy script / align")):
            if peer not in r:
                rows.append((label, None, "> 1" if peer in aims else "",
                             f"skipped: no {'sox' if peer == 'sox' else 'numpy or soundfile'}"))
            else:
                rows.append((label, r[peer] / r["align"], "> 1" if peer in aims else "",
                             r[peer] > r["align"] if peer in aims else None))
        rows.append(("align memory (MB)", r["memory"], f"<= {r['memory_aim']:.0f}",
                     r["memory"] <= r["memory_aim"]))
        for label, value, aim, met in rows:
            text = "" if value is None else f"{value:10.2f}"
            verdict = met if isinstance(met, str) else "" if met is None else (
                "yes" if met else "no")
            print(f"{name:24}{label:<30}{text:>10}  {aim:<10}{verdict}")
            name = ""


def run_sets(tools, repetitions, shown, only=None):
    if not tools_have_numpy():
        print("bench/run: the sets are skipped: writing them needs numpy and soundfile (Debian "
              "packages python3-numpy and python3-soundfile, tools/install-deps bench)")
        return {}
    results = {}
    for name, files, channels, frames, container, aims in SETS:
        if only and not any(o in name for o in only):
            continue
        print(f"bench/run: {name} ...", file=sys.stderr, flush=True)
        results[name] = measure_set(name, files, channels, frames, container, aims, tools,
                                    repetitions)
    print_sets(results, shown)
    return results
