#!/usr/bin/env python3
# Draws every patcher of a help patch (the top one, each tab, each sub-patcher) as an SVG, so
# its layout can be looked at without the host: boxes at their patching_rect with their text
# wrapped as the package check estimates it, inlets and outlets on their edges, cords from
# outlet to inlet, hidden boxes and cords faint and dashed (a shown cord at a hidden box, a
# fault, in red), and each waveform~ filled, over the time span the patch sends it, with the
# sound file its buffer~ loads from the package's media folder (displays.py) or, with
# --aligned, with what the display shows after one click on each request of its patcher.
#   Usage: draw_help.py [--aligned] HELP.maxhelp OUTPUT_DIR    (writes N-NAME.svg per patcher)
import os
import re
import sys
import unicodedata
from xml.sax.saxutils import escape

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import displays as D  # noqa: E402
import patcher as P  # noqa: E402

TITLE_HEIGHT = 26
BACKGROUND = "#ececec"
FILLS = {"newobj": ("#3b3b3b", "#ffffff"), "message": ("#cfcfcf", "#111111"),
         "attrui": ("#dcdcdc", "#111111"), "number": ("#dcdcdc", "#111111")}


def envelope_path(values, rate, span, x, y, w, h):
    """The min/max envelope of VALUES over a display's SPAN across a w x h area, at the
    display's fixed scale of -1 to 1; it ends where the buffer does."""
    mid, half = y + h / 2.0, h / 2.0 - 3.0
    parts = D.envelope(values, rate, span, max(1, int(w) - 4))
    parts = parts[:next((c for c, part in enumerate(parts) if part is None), len(parts))]
    edges = [high for _, high in parts] + [low for low, _ in reversed(parts)]
    points = [(x + 2 + (c if c < len(parts) else 2 * len(parts) - 1 - c),
               mid - max(-1.0, min(1.0, v)) * half) for c, v in enumerate(edges)]
    return "M" + " ".join("%.1f %.1f" % p for p in points) + " Z" if points else ""


def text_lines(out, lines, x, y, size, bold, colour, anchor="start"):
    for i, line in enumerate(lines):
        out.append('<text x="%.1f" y="%.1f" font-size="%g"%s fill="%s" text-anchor="%s">%s'
                   '</text>' % (x, y + P.TEXT_INSET / 2 + (i + 0.85) * P.LINE_HEIGHT * size,
                                size, ' font-weight="bold"' if bold else "", colour, anchor,
                                escape(line)))


def draw_box(out, box, patcher, top, boxes, cords, buffers):
    x, y, w, h = [float(v) for v in box["patching_rect"]]
    kind = P.box_class(box) if box.get("maxclass") != "newobj" else "newobj"
    size, bold = P.font_of(box, patcher)
    hidden = box.get("hidden") == 1
    out.append('<g%s>' % (' opacity="0.45"' if hidden else ""))
    dash = ' stroke-dasharray="4 3"' if hidden else ""
    if kind == "comment":
        out.append('<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" fill="none" '
                   'stroke="#bbbbbb" stroke-dasharray="1 3"/>' % (x, y, w, h))
        text_lines(out, P.wrap(box.get("text", ""), w, size, bold), x + P.TEXT_INSET, y, size,
                   bold, "#111111")
    elif kind == "jsui" and box.get("filename") == "helpdetails.js":
        name = " ".join(str(a) for a in box.get("jsarguments", []))
        out.append('<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" fill="#ffffff" '
                   'stroke="#999999"%s/>' % (x, y, w, h, dash))
        text_lines(out, [name], x + 8, y + 2, 24.0, True, "#111111")
        text_lines(out, [top.get("digest", "")], x + 8, y + 32, 13.0, False, "#333333")
    elif kind == "waveform~":
        out.append('<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" fill="#2d3a45" '
                   'stroke="#111111"%s/>' % (x, y, w, h, dash))
        out.append('<line x1="%.1f" y1="%.1f" x2="%.1f" y2="%.1f" stroke="#55636e"/>' %
                   (x, y + h / 2, x + w, y + h / 2))
        name = D.shown_buffer(box, boxes, cords)
        span = D.display_span(box, boxes, cords)
        if name in buffers:
            out.append('<path d="%s" fill="#9fd3ff" stroke="#9fd3ff" stroke-width="0.5"/>' %
                       envelope_path(*buffers[name], span, x, y, w, h))
        shown = "%g to %g ms" % (span[0] or 0, (span[0] or 0) + span[1]) if span[1] else \
            "whole buffer"
        text_lines(out, ["waveform~ %s, %s" % (name or "", shown)], x + 4, y, 10.0, False,
                   "#c8d2da")
    elif kind == "button":
        out.append('<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" fill="#3b3b3b" rx="3"'
                   '%s/>' % (x, y, w, h, dash))
        out.append('<circle cx="%.1f" cy="%.1f" r="%.1f" fill="none" stroke="#dddddd" '
                   'stroke-width="2"/>' % (x + w / 2, y + h / 2, min(w, h) / 2 - 4))
    else:
        fill, ink = FILLS.get(kind, ("#ffffff", "#111111"))
        label = box.get("text", "") if kind in ("newobj", "message") else \
            "%s  %s" % (box.get("attr", ""), "[...]") if kind == "attrui" else kind
        out.append('<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" rx="%d" fill="%s" '
                   'stroke="#222222"%s/>' % (x, y, w, h, 5 if kind == "message" else 2,
                                             fill, dash))
        text_lines(out, P.wrap(label, w, size, bold), x + P.TEXT_INSET, y, size, bold, ink)
    for count, edge in ((box.get("numinlets", 0), y), (box.get("numoutlets", 0), y + h - 3)):
        for i in range(count):
            out.append('<rect x="%.1f" y="%.1f" width="%.1f" height="3" fill="#9aa0a6"/>' %
                       (P.port_x((x, y, w, h), i, count), edge, P.PORT_WIDTH))
    out.append("</g>")


def draw_patcher(name, patcher, top, buffers, after):
    _, _, width, height = [float(v) for v in patcher.get("rect", top.get("rect"))]
    boxes = {b.get("id"): b for b in P.boxes_of(patcher)}
    cords = P.cords_of(patcher)
    out = ['<?xml version="1.0" encoding="UTF-8"?>',
           '<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 %d %d %d" '
           'font-family="Arial, Helvetica, sans-serif">' % (width, height + TITLE_HEIGHT,
                                                           -TITLE_HEIGHT, width,
                                                           height + TITLE_HEIGHT),
           '<rect x="0" y="%d" width="%d" height="%d" fill="#444444"/>' % (-TITLE_HEIGHT, width,
                                                                          TITLE_HEIGHT),
           '<text x="8" y="-8" font-size="13" fill="#ffffff">%s%s</text>' %
           (escape(name), (" (tab)" if P.is_tab(patcher) else "") +
            (", displays as after one click on each request" if after else "")),
           '<rect x="0" y="0" width="%d" height="%d" fill="%s"/>' % (width, height, BACKGROUND)]
    if after:
        buffers = D.aligned(patcher, buffers)
    for box in boxes.values():
        draw_box(out, box, patcher, top, boxes, cords, buffers)
    for src, outlet, dst, inlet, line in cords:
        a, b = boxes.get(src), boxes.get(dst)
        if a is None or b is None:
            continue
        ax, ay, aw, ah = [float(v) for v in a["patching_rect"]]
        bx, by, bw, bh = [float(v) for v in b["patching_rect"]]
        x1 = P.port_x((ax, ay, aw, ah), outlet, a.get("numoutlets", 1)) + P.PORT_WIDTH / 2
        x2 = P.port_x((bx, by, bw, bh), inlet, b.get("numinlets", 1)) + P.PORT_WIDTH / 2
        hidden = line.get("hidden") == 1
        # A shown cord at a hidden box is a fault of the patch: it hangs in the air.
        fault = not hidden and 1 in (a.get("hidden"), b.get("hidden"))
        colour, stroke = ("#e0201b", "2.5") if fault else ("#9a9a9a", "1") if hidden else \
            ("#303030", "1.5")
        out.append('<line x1="%.1f" y1="%.1f" x2="%.1f" y2="%.1f" stroke="%s" '
                   'stroke-width="%s"%s/>' % (x1, ay + ah, x2, by, colour, stroke,
                                              ' stroke-dasharray="3 3"' if hidden else ""))
    out.append("</svg>")
    return "\n".join(out) + "\n"


def file_stem(index, path):
    """N-NAME for the patcher at PATH: its name in letters, digits and dashes, or, for a name
    of signs only (the customary "?" tab), the names of its signs ("question-mark")."""
    name = path.split("/")[-1]
    leaf = re.sub(r"[^A-Za-z0-9]+", "-", name).strip("-") or \
        "-".join(unicodedata.name(c, "sign").lower().replace(" ", "-") for c in name)
    return "%d-%s" % (index, leaf or "patcher")


def main():
    after = sys.argv[1:2] == ["--aligned"]
    if len(sys.argv) != 3 + after:
        sys.exit("usage: draw_help.py [--aligned] HELP.maxhelp OUTPUT_DIR")
    help_path, folder = sys.argv[1 + after:]
    top = P.load(help_path)
    buffers = D.loaded_buffers(top, os.path.join(os.path.dirname(os.path.abspath(help_path)),
                                                 "..", "media"))
    os.makedirs(folder, exist_ok=True)
    for index, (path, patcher, _) in enumerate(P.walk(top)):
        name = os.path.join(folder, file_stem(index, path) + ".svg")
        with open(name, "w", encoding="utf-8") as f:
            f.write(draw_patcher(path, patcher, top, buffers, after))
        print("wrote " + name)


if __name__ == "__main__":
    main()
