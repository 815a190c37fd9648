#!/usr/bin/env python3
# Draws every patcher of a help patch (the top one, each tab, each sub-patcher) as an SVG, so
# its layout can be looked at without the host: boxes at their patching_rect with their text
# wrapped as the package check estimates it, in Liberation Sans (Arial's widths, which the
# estimate uses), inlets and outlets on their edges, cords from outlet to inlet, hidden boxes
# and cords faint and dashed as an unlocked patcher shows them (a shown cord at a hidden box, a
# fault, in red), the headers with the reference page's text, and every display as simulate.py
# runs the patcher: each waveform~ filled with the channel it is set to over its time span (no
# text in it, as the host draws none; its buffer, channel and span are the display's SVG title),
# each number box with its value.
# Without options the patchers are drawn as they open; with --aligned, as after one click on
# each request, and a patcher with attrui boxes once more for each of simulate.SETTINGS.
#   Usage: draw_help.py [--aligned] HELP.maxhelp OUTPUT_DIR    (writes N-NAME[-SETTING].svg)
import os
import re
import sys
import unicodedata
import xml.etree.ElementTree as ElementTree
from xml.sax.saxutils import escape

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import displays as D  # noqa: E402
import patcher as P  # noqa: E402
import simulate as S  # noqa: E402

TITLE_HEIGHT = 26
BACKGROUND = "#ececec"
FONT = "Liberation Sans, Arial, Helvetica, sans-serif"
FILLS = {"newobj": ("#3b3b3b", "#ffffff"), "message": ("#cfcfcf", "#111111"),
         "attrui": ("#dcdcdc", "#111111"), "number": ("#dcdcdc", "#111111"),
         "flonum": ("#dcdcdc", "#111111")}
# The headers' text: the object's name, its digest and (helpdetails.js) its description.
NAME_SIZE, DIGEST_SIZE, DESCRIPTION_SIZE = 24.0, 13.0, 11.0


def envelope_path(parts, x, y, w, h):
    """The min/max envelope PARTS (one per column) across a w x h area, at the display's
    fixed scale of -1 to 1; it ends where the buffer does."""
    mid, half = y + h / 2.0, h / 2.0 - 3.0
    parts = parts[:next((c for c, part in enumerate(parts) if part is None), len(parts))]
    edges = [high for _, high in parts] + [low for low, _ in reversed(parts)]
    points = [(x + D.DISPLAY_BORDER / 2 + (c if c < len(parts) else 2 * len(parts) - 1 - c),
               mid - max(-1.0, min(1.0, v)) * half) for c, v in enumerate(edges)]
    return "M" + " ".join("%.1f %.1f" % p for p in points) + " Z" if points else ""


def text_lines(out, lines, x, y, size, bold, colour, anchor="start"):
    for i, line in enumerate(lines):
        out.append('<text x="%.1f" y="%.1f" font-size="%g"%s fill="%s" text-anchor="%s">%s'
                   '</text>' % (x, y + P.TEXT_INSET / 2 + (i + 0.85) * P.LINE_HEIGHT * size,
                                size, ' font-weight="bold"' if bold else "", colour, anchor,
                                escape(line)))


def number_text(value, kind="flonum"):
    """A value as a number box of KIND shows it: a flonum's whole ones with a point."""
    if value is None:
        return ""
    if kind != "flonum":
        return "%d" % value
    return ("%.3f" % value).rstrip("0") if value != int(value) else "%d." % value


def reference_texts(help_path, name):
    """(digest, description, attribute -> label, attribute -> style) of the reference page of
    NAME beside the help patch's folder."""
    path = os.path.join(os.path.dirname(os.path.abspath(help_path)), "..", "docs", "refpages",
                        name + ".maxref.xml")
    try:
        root = ElementTree.parse(path).getroot()
        inner = {key: {a.get("name"): b.get("value") for a in root.iter("attribute")
                       for b in a.iter("attribute") if b.get("name") == key}
                 for key in ("label", "style")}
        return tuple(" ".join("".join(root.find(tag).itertext()).split())
                     for tag in ("digest", "description")) + (inner["label"], inner["style"])
    except (OSError, ElementTree.ParseError, AttributeError):
        return "", "", {}, {}


def draw_header(out, box, x, y, w, h, dash, reference):
    name = " ".join(str(a) for a in box.get("jsarguments", []))
    out.append('<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" fill="#ffffff" '
               'stroke="#999999"%s/>' % (x, y, w, h, dash))
    text_lines(out, [name], x + 8, y + 2, NAME_SIZE, True, "#111111")
    if box.get("filename") == "helpdetails.js":
        digest, description = reference[:2]
        text_lines(out, [digest], x + 8, y + 32, DIGEST_SIZE, False, "#333333")
        text_lines(out, P.wrap(description, w - 8, DESCRIPTION_SIZE), x + 8, y + 50,
                   DESCRIPTION_SIZE, False, "#333333")


def draw_display(out, tab, key, x, y, w, h, dash):
    out.append('<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" fill="#2d3a45" '
               'stroke="#111111"%s/>' % (x, y, w, h, dash))
    out.append('<line x1="%.1f" y1="%.1f" x2="%.1f" y2="%.1f" stroke="#55636e"/>' %
               (x, y + h / 2, x + w, y + h / 2))
    parts = D.display_envelope(tab, key)
    if parts:
        out.append('<path d="%s" fill="#9fd3ff" stroke="#9fd3ff" stroke-width="0.5"/>' %
                   envelope_path(parts, x, y, w, h))
    shown = tab.shown[key]
    buffer = tab.buffers.get(shown["buffer"])
    channel = ", channel %d" % shown["channel"] if buffer and len(buffer.channels) > 1 else ""
    start = shown["start"] or 0
    span = "%g to %g ms" % (start, start + shown["length"]) if shown["length"] else \
        "whole buffer"
    out.append("<title>%s</title>" % escape("%s%s, %s" % (shown["buffer"] or "", channel, span)))


def draw_box(out, tab, key, patcher, reference):
    box = tab.boxes[key]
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
    elif kind == "jsui" and box.get("filename") in ("helpdetails.js", "helpname.js"):
        draw_header(out, box, x, y, w, h, dash, reference)
    elif kind == "waveform~":
        draw_display(out, tab, key, x, y, w, h, dash)
    elif kind == "button":
        out.append('<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" fill="#3b3b3b" rx="3"'
                   '%s/>' % (x, y, w, h, dash))
        out.append('<circle cx="%.1f" cy="%.1f" r="%.1f" fill="none" stroke="#dddddd" '
                   'stroke-width="2"/>' % (x + w / 2, y + h / 2, min(w, h) / 2 - 4))
    else:
        fill, ink = FILLS.get(kind, ("#ffffff", "#111111"))
        # An attrui shows the attribute's label (its name where it has none) and its value: a
        # number, or for an attribute of style onoff a box, crossed when on.
        onoff = kind == "attrui" and reference[3].get(box.get("attr")) == "onoff"
        name = reference[2].get(box.get("attr"), box.get("attr", ""))
        label = box.get("text", "") if kind in ("newobj", "message") else name if onoff else \
            "%s  %s" % (name, number_text(tab.shown.get(key), kind)) if kind == "attrui" else \
            number_text(tab.shown.get(key), kind) if kind in ("number", "flonum") else kind
        out.append('<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" rx="%d" fill="%s" '
                   'stroke="#222222"%s/>' % (x, y, w, h, 5 if kind == "message" else 2,
                                             fill, dash))
        text_lines(out, P.wrap(label, w, size, bold), x + P.TEXT_INSET, y, size, bold, ink)
        if onoff:
            side, left = h - 8, x + P.TEXT_INSET + P.text_width(name, size, bold) + 8
            out.append('<rect class="onoff" x="%.1f" y="%.1f" width="%.1f" height="%.1f" '
                       'fill="#ffffff" stroke="#222222"/>' % (left, y + 4, side, side))
            if tab.shown.get(key):
                out.append('<path d="M%.1f %.1fL%.1f %.1fM%.1f %.1fL%.1f %.1f" stroke="#111111" '
                           'stroke-width="1.5"/>' % (left + 3, y + 7, left + side - 3,
                                                     y + side + 1, left + side - 3, y + 7,
                                                     left + 3, y + side + 1))
    for count, edge in ((box.get("numinlets", 0), y), (box.get("numoutlets", 0), y + h - 3)):
        for i in range(count):
            out.append('<rect x="%.1f" y="%.1f" width="%.1f" height="3" fill="#9aa0a6"/>' %
                       (P.port_x((x, y, w, h), i, count), edge, P.PORT_WIDTH))
    out.append("</g>")


def draw_patcher(title, patcher, top, tab, reference):
    _, _, width, height = [float(v) for v in patcher.get("rect", top.get("rect"))]
    out = ['<?xml version="1.0" encoding="UTF-8"?>',
           '<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 %d %d %d" '
           'font-family="%s">' % (width, height + TITLE_HEIGHT, -TITLE_HEIGHT, width,
                                  height + TITLE_HEIGHT, FONT),
           '<rect x="0" y="%d" width="%d" height="%d" fill="#444444"/>' % (-TITLE_HEIGHT, width,
                                                                          TITLE_HEIGHT),
           '<text x="8" y="-8" font-size="13" fill="#ffffff">%s</text>' % escape(title),
           '<rect x="0" y="0" width="%d" height="%d" fill="%s"/>' % (width, height, BACKGROUND)]
    for key in tab.boxes:
        draw_box(out, tab, key, patcher, reference)
    for src, outlet, dst, inlet, line in tab.cords:
        a, b = tab.boxes.get(src), tab.boxes.get(dst)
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


def states(patcher, media, after):
    """(file name suffix, title suffix, simulated tab) of each drawing of PATCHER."""
    def run(setting):
        tab = S.Tab(patcher, media).open()
        if setting:
            tab.set_attribute(*setting)
        for key in S.requests_of(tab) if after else []:
            tab.click(key)
        return tab
    if not after:
        return [("", "", run(None))]
    drawn = [("", ", displays as after one click on each request", run(None))]
    if any(b.get("maxclass") == "attrui" for b in P.boxes_of(patcher)):
        drawn += [("-%s-%s" % setting, ", after one click on each request with %s %s" % setting,
                   run(setting)) for setting in S.SETTINGS]
    return drawn


def drawings(help_path, after):
    """(file name, SVG text) of every drawing of the help patch at HELP_PATH."""
    top = P.load(help_path)
    media = os.path.join(os.path.dirname(os.path.abspath(help_path)), "..", "media")
    header = next((b for _, p, _ in P.walk(top) for b in P.boxes_of(p)
                   if b.get("maxclass") == "jsui"), {})
    reference = reference_texts(help_path, " ".join(map(str, header.get("jsarguments", []))))
    found = []
    for index, (path, patcher, _) in enumerate(P.walk(top)):
        for suffix, title, tab in states(patcher, media, after):
            found.append((file_stem(index, path) + suffix + ".svg",
                          draw_patcher(path + (" (tab)" if P.is_tab(patcher) else "") + title,
                                       patcher, top, tab, reference)))
    return found


def main():
    after = sys.argv[1:2] == ["--aligned"]
    if len(sys.argv) != 3 + after:
        sys.exit("usage: draw_help.py [--aligned] HELP.maxhelp OUTPUT_DIR")
    help_path, folder = sys.argv[1 + after:]
    os.makedirs(folder, exist_ok=True)
    for name, text in drawings(help_path, after):
        with open(os.path.join(folder, name), "w", encoding="utf-8") as f:
            f.write(text)
        print("wrote " + os.path.join(folder, name))


if __name__ == "__main__":
    main()
