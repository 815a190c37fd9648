#!/usr/bin/env python3
# Draws the package's icon.png: three impulse responses, one above the other, their main peaks
# lined up on one vertical line, on a rounded square. Plain Python (zlib for the PNG), no
# randomness, so the same pixels come out every time.  Usage: make_icon.py [OUTPUT.png]
import math
import os
import struct
import sys
import zlib

SIZE = 500                       # the host's package manager asks for 500 x 500
CORNER = 86                      # radius of the background's corners
BACKGROUND = (22, 46, 74)
PEAK_LINE = (255, 96, 88)
PEAK_X = 186.0                   # where every peak lies
LINE_HALF_WIDTH = 2.0
TRACE_LEFT, TRACE_RIGHT = 55.0, 445.0
SUBCOLUMNS = 4                   # horizontal supersampling of the traces
# (centre y, half height, decay in pixels, two ringing periods in pixels, colour)
TRACES = [
    (146.0, 72.0, 68.0, (22.5, 8.8), (126, 211, 255)),
    (250.0, 72.0, 107.0, (30.3, 12.7), (255, 209, 102)),
    (354.0, 72.0, 47.0, (16.6, 6.8), (140, 233, 154)),
]
TRACE_HALF_THICKNESS = 2.0       # so the silent part before the peak shows as a thin line


def response(x, decay, periods):
    """The trace at x: silence, a narrow peak of 1, then decaying ringing of half that height."""
    t = x - PEAK_X
    peak = math.exp(-(t / 4.0) ** 2)
    if t < 0.0:
        return peak
    ring = 0.62 * math.sin(2.0 * math.pi * t / periods[0]) + \
        0.38 * math.sin(2.0 * math.pi * t / periods[1])
    return peak + 0.5 * math.exp(-t / decay) * ring


def span_coverage(lo, hi, row):
    """The part of pixel row [row, row + 1) that the interval [lo, hi] covers."""
    return max(0.0, min(hi, row + 1.0) - max(lo, row))


def trace_coverage(trace):
    """Coverage (0 to 1) of every pixel by one trace: per subcolumn the range of the response
    over the subcolumn, widened by the line's thickness, averaged over the pixel's subcolumns."""
    centre, half, decay, periods, _ = trace
    cover = {}
    for column in range(int(TRACE_LEFT), int(TRACE_RIGHT)):
        for sub in range(SUBCOLUMNS):
            x0 = column + sub / SUBCOLUMNS
            values = [response(x0 + k / (4.0 * SUBCOLUMNS), decay, periods) for k in range(5)]
            lo = centre - max(values) * half - TRACE_HALF_THICKNESS
            hi = centre - min(values) * half + TRACE_HALF_THICKNESS
            for row in range(int(lo), int(hi) + 1):
                c = span_coverage(lo, hi, row) / SUBCOLUMNS
                if c > 0.0:
                    cover[(column, row)] = cover.get((column, row), 0.0) + c
    return cover


def background_alpha(x, y):
    """Coverage of pixel (x, y) by the rounded square, from 4 x 4 samples near the corners."""
    def inside(px, py):
        cx = min(max(px, CORNER), SIZE - CORNER)
        cy = min(max(py, CORNER), SIZE - CORNER)
        return (px - cx) ** 2 + (py - cy) ** 2 <= CORNER ** 2
    if CORNER <= x < SIZE - CORNER or CORNER <= y < SIZE - CORNER:
        return 1.0
    hits = sum(inside(x + (i + 0.5) / 4.0, y + (j + 0.5) / 4.0) for i in range(4) for j in range(4))
    return hits / 16.0


def blend(under, over, amount):
    return tuple(u + (o - u) * amount for u, o in zip(under, over))


def icon_rows():
    """The picture as SIZE rows of RGBA bytes."""
    covers = [(trace_coverage(t), t[4]) for t in TRACES]
    rows = []
    for y in range(SIZE):
        row = bytearray()
        for x in range(SIZE):
            alpha = background_alpha(x, y)
            colour = BACKGROUND
            if alpha > 0.0:
                line = span_coverage(PEAK_X - LINE_HALF_WIDTH, PEAK_X + LINE_HALF_WIDTH, x)
                if TRACE_LEFT - 20.0 <= y < SIZE - TRACE_LEFT + 20.0:
                    colour = blend(colour, PEAK_LINE, 0.85 * line)
                for cover, trace_colour in covers:
                    colour = blend(colour, trace_colour, min(1.0, cover.get((x, y), 0.0)))
            row += bytes(int(round(c)) for c in colour) + bytes([int(round(alpha * 255))])
        rows.append(bytes(row))
    return rows


def png_bytes(rows):
    """An 8-bit RGBA PNG of the rows, each row unfiltered."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + \
            struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    header = struct.pack(">IIBBBBB", len(rows[0]) // 4, len(rows), 8, 6, 0, 0, 0)
    data = zlib.compress(b"".join(b"\0" + r for r in rows), 9)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", data) + \
        chunk(b"IEND", b"")


def main():
    path = sys.argv[1] if len(sys.argv) > 1 else \
        os.path.join(os.path.dirname(os.path.abspath(__file__)), "icon.png")
    with open(path, "wb") as out:
        out.write(png_bytes(icon_rows()))


if __name__ == "__main__":
    main()
