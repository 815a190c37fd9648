# The text room the help check estimates (patcher.py's Arial width table and bold factor) is
# never less than the room the text takes in the face draw_help.py draws with, Liberation Sans
# (metrically Arial; Debian's fonts-liberation2): every line the help shows is measured with
# the advance widths of the installed TrueType files.
import os
import struct

import patcher as P

FONT_DIR = "/usr/share/fonts/truetype/liberation2"
FACES = {False: "LiberationSans-Regular.ttf", True: "LiberationSans-Bold.ttf"}
# Text boxes that show their text: one line per wrapped line (comments) or their whole text.
WRAPPED, ONE_LINE = ("comment",), ("message", "newobj")


def advance_widths(path):
    """Character -> advance width in thousandths of the font size, from a TrueType file's
    cmap (platform 3, encoding 1, format 4), hmtx, hhea and head tables."""
    with open(path, "rb") as f:
        data = f.read()
    tables = {}
    for i in range(struct.unpack_from(">H", data, 4)[0]):
        tag, _, offset, _ = struct.unpack_from(">4sIII", data, 12 + 16 * i)
        tables[tag] = offset
    units = struct.unpack_from(">H", data, tables[b"head"] + 18)[0]
    metrics = struct.unpack_from(">H", data, tables[b"hhea"] + 34)[0]
    advances = [struct.unpack_from(">H", data, tables[b"hmtx"] + 4 * g)[0] for g in range(metrics)]
    cmap = tables[b"cmap"]
    sub = next(cmap + offset for platform, encoding, offset in
               (struct.unpack_from(">HHI", data, cmap + 4 + 8 * i)
                for i in range(struct.unpack_from(">H", data, cmap + 2)[0]))
               if (platform, encoding) == (3, 1))
    segments = struct.unpack_from(">H", data, sub + 6)[0] // 2
    ends = struct.unpack_from(">%dH" % segments, data, sub + 14)
    starts = struct.unpack_from(">%dH" % segments, data, sub + 16 + 2 * segments)
    deltas = struct.unpack_from(">%dh" % segments, data, sub + 16 + 4 * segments)
    range_at = sub + 16 + 6 * segments
    widths = {}
    for code in range(32, 127):
        i = next(k for k, end in enumerate(ends) if end >= code)
        if starts[i] > code:
            continue
        offset = struct.unpack_from(">H", data, range_at + 2 * i)[0]
        glyph = code if offset == 0 else struct.unpack_from(
            ">H", data, range_at + 2 * i + offset + 2 * (code - starts[i]))[0]
        glyph = (glyph + deltas[i]) & 0xFFFF if offset == 0 or glyph else 0
        widths[chr(code)] = advances[min(glyph, metrics - 1)] * 1000.0 / units
    return widths


def check_text_widths(top, fail):
    faces = {}
    for bold, name in FACES.items():
        try:
            faces[bold] = advance_widths(os.path.join(FONT_DIR, name))
        except (OSError, KeyError, StopIteration, struct.error) as e:
            fail("cannot read %s/%s (%s): install fonts-liberation2 (tools/install-deps)" %
                 (FONT_DIR, name, e))
            return
    for path, patcher, _ in P.walk(top):
        for box in P.boxes_of(patcher):
            size, bold = P.font_of(box, patcher)
            text, width = str(box.get("text", "")), box.get("patching_rect", [0, 0, 0, 0])[2]
            lines = P.wrap(text, width, size, bold) if box.get("maxclass") in WRAPPED else \
                [text] if box.get("maxclass") in ONE_LINE else []
            for line in lines:
                drawn = sum(faces[bold].get(c, 1000.0) for c in line) * size / 1000.0
                # The table holds whole thousandths: half of one per character is rounding.
                if drawn > P.text_width(line, size, bold) + 0.0005 * size * len(line):
                    fail("%s/%s: %r is %.1f px wide in %s, the check estimates %.1f" %
                         (path, box.get("id"), line, drawn, FACES[bold],
                          P.text_width(line, size, bold)))
