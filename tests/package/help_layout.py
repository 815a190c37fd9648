# The layout of every patcher of the help patch (top, tabs, sub-patchers), as far as the file
# shows it: only boxes the host versions of the package know, with the inlet and outlet counts
# those versions give them, and only keys those versions write; every box inside its window, apart
# from the others and large enough for its text as patcher.py estimates it (a comment wide enough
# for its longest word, an attrui for its attribute's label and value); every cord from an
# existing outlet to an existing inlet, none at a comment, hidden exactly where it joins a hidden
# box (a hidden cord between shown boxes would leave them unjoined in the locked patcher), and
# none across a box it does not join, so that the patcher reads when it is unlocked.
import re

import patcher as P

# Box classes the help patch may use: (inlets, outlets, outlet types) as patchers saved by the
# host show them. For a sub-patcher (`p NAME`) the counts are those of its inlet and outlet
# boxes instead; a trigger's come from its arguments (TRIGGER_TYPES), an expr's inlets from the
# highest $ argument of its expression.
HOST_BOXES = {
    "comment": (1, 0, []),
    "message": (2, 1, [""]),
    "button": (1, 1, ["bang"]),
    "number": (1, 2, ["", "bang"]),
    "flonum": (1, 2, ["", "bang"]),
    "attrui": (1, 1, [""]),
    "jsui": (1, 1, [""]),              # with a help header script
    "js": (1, 1, [""]),                # with the help starter script
    "waveform~": (5, 6, ["float", "float", "float", "float", "list", ""]),
    "loadbang": (1, 1, ["bang"]),
    "buffer~": (1, 2, ["float", "bang"]),
    # The sample rate leftmost, the length in ms sixth (simulate.py reads these two).
    "info~": (1, 8, ["float", "float", "float", "float", "float", "float", "list", ""]),
    "crestsync~": (1, 1, ["bang"]),
    "inlet": (0, 1, [""]),
    "outlet": (1, 0, []),
}
# A trigger (`t b b`, `trigger i f`) has one inlet and an outlet per argument, of these types.
TRIGGER_TYPES = {"b": "bang", "i": "int", "f": "float", "l": "", "s": "", "a": ""}
# Keys of patchers, boxes and cords that files of the package's host versions carry.
PATCHER_KEYS = {"fileversion", "appversion", "rect", "bglocked", "openinpresentation",
                "default_fontsize", "default_fontface", "default_fontname", "gridonopen",
                "gridsize", "gridsnaponopen", "objectsnaponopen", "statusbarvisible",
                "toolbarvisible", "boxanimatetime", "imprint", "enablehscroll", "enablevscroll",
                "devicewidth", "description", "digest", "tags", "style", "subpatcher_template",
                "showontab", "showrootpatcherontab", "boxes", "lines", "dependency_cache",
                "autosave"}
BOX_KEYS = {"id", "maxclass", "text", "numinlets", "numoutlets", "outlettype",
            "patching_rect", "hidden", "linecount", "fontsize", "fontface", "fontname", "attr",
            "filename", "jsarguments", "parameter_enable", "patcher", "bubble", "minimum",
            "maximum", "varname", "border", "ignoreclick", "buffername"}
LINE_KEYS = {"source", "destination", "hidden"}
# An attrui shows its attribute's label (its name where the class gives none) and, right of it,
# the value: a number field or an on/off box, which takes this much room.
ATTRUI_VALUE_ROOM = 40.0
# A face this much wider than the estimate (another machine's Arial, a zoom) wraps a comment
# into more lines: the lines it grows by still overlap no box.
WIDER_FACE = 1.05


def expected_ports(box):
    kind = P.box_class(box)
    if kind == "p" and isinstance(box.get("patcher"), dict):
        inner = [P.box_class(b) for b in P.boxes_of(box["patcher"])]
        return inner.count("inlet"), inner.count("outlet"), [""] * inner.count("outlet")
    if kind in ("t", "trigger"):
        kinds = str(box.get("text", "")).split()[1:]
        return (1, len(kinds), [TRIGGER_TYPES.get(k, "?") for k in kinds]) if kinds else None
    if kind == "expr":
        arguments = [int(n) for n in re.findall(r"\$[fi](\d)", str(box.get("text", "")))]
        return max(arguments + [1]), 1, [""]
    return HOST_BOXES.get(kind)


def overlap(a, b):
    ax, ay, aw, ah = a
    bx, by, bw, bh = b
    return min(ax + aw, bx + bw) > max(ax, bx) and min(ay + ah, by + bh) > max(ay, by)


def crosses(start, end, rect):
    """Whether the straight cord from START to END passes through the inside of RECT (its
    edges shrunk by a pixel, so that a cord along an edge does not count)."""
    (x1, y1), (x2, y2) = start, end
    left, top, width, height = rect
    low, high = 0.0, 1.0
    for delta, near, far in ((x2 - x1, left + 1 - x1, left + width - 1 - x1),
                             (y2 - y1, top + 1 - y1, top + height - 1 - y1)):
        if delta == 0:
            if not near < 0 < far:
                return False
            continue
        a, b = sorted((near / delta, far / delta))
        low, high = max(low, a), min(high, b)
    return low < high


def cord_ends(boxes, src, outlet, dst, inlet):
    """Where a cord leaves its outlet and reaches its inlet, as the host draws it."""
    a, b = boxes[src], boxes[dst]
    ax, ay, aw, ah = a["patching_rect"]
    return ((P.port_x(a["patching_rect"], outlet, a.get("numoutlets", 1)) + P.PORT_WIDTH / 2,
             ay + ah),
            (P.port_x(b["patching_rect"], inlet, b.get("numinlets", 1)) + P.PORT_WIDTH / 2,
             b["patching_rect"][1]))


def attrui_width(box, size, bold, attrs):
    """The least width of an attrui that shows its label and value in full."""
    label = attrs.get(box.get("attr"), {}).get("label") or str(box.get("attr", ""))
    return P.TEXT_INSET + P.text_width(label, size, bold) + P.TEXT_CLEARANCE + \
        ATTRUI_VALUE_ROOM


def grown(box, patcher, factor):
    """The rectangle a comment takes when its text is FACTOR times as wide as estimated."""
    x, y, w, h = box["patching_rect"]
    size, bold = P.font_of(box, patcher)
    room = 2 * P.TEXT_INSET + P.TEXT_CLEARANCE
    lines = P.wrap(str(box.get("text", "")), (w - room) / factor + room, size, bold)
    return [x, y, w, max(h, P.text_height(len(lines), size))]


def check_box(where, box, patcher, width, height, attrs, fail):
    unknown = set(box) - BOX_KEYS
    if unknown:
        fail("%s: box keys %s are not written by the package's host versions" %
             (where, sorted(unknown)))
    ports = expected_ports(box)
    counts = (box.get("numinlets"), box.get("numoutlets"), box.get("outlettype", []))
    if ports is None:
        fail("%s: %s is not a box class the help patch may use" % (where, P.box_class(box)))
    elif counts != ports:
        fail("%s: %s has inlets, outlets, types %s; the host gives it %s" %
             (where, P.box_class(box), counts, ports))
    rect = box.get("patching_rect")
    if not (isinstance(rect, list) and len(rect) == 4 and rect[2] > 0 and rect[3] > 0):
        fail("%s: patching_rect %s is no rectangle" % (where, rect))
        return
    x, y, w, h = rect
    if x < 0 or y < 0 or x + w > width or y + h > height:
        fail("%s: box %s lies outside the window of %g x %g" % (where, rect, width, height))
    size, bold = P.font_of(box, patcher)
    text = str(box.get("text", ""))
    if box.get("maxclass") == "comment":
        lines = P.wrap(text, w, size, bold)
        if h + 0.5 < P.text_height(len(lines), size):
            fail("%s: comment of height %g shows %d lines, wants %.0f: %r" %
                 (where, h, len(lines), P.text_height(len(lines), size), text[:60]))
        if box.get("linecount", 1) < len(lines):
            fail("%s: comment linecount %s, its text wraps to %d lines" %
                 (where, box.get("linecount", 1), len(lines)))
        for line in lines:
            if P.text_box_width(line, size, bold) > w:
                fail("%s: comment of width %g cannot hold %r, which needs %.0f" %
                     (where, w, line, P.text_box_width(line, size, bold)))
    elif box.get("maxclass") in ("message", "newobj"):
        need = P.text_box_width(text, size, bold)
        if w < need:
            fail("%s: %r needs a width of %.0f, has %g" % (where, text, need, w))
    elif box.get("maxclass") == "attrui" and w < attrui_width(box, size, bold, attrs):
        fail("%s: the attrui of %s needs a width of %.0f for its label and value, has %g" %
             (where, box.get("attr"), attrui_width(box, size, bold, attrs), w))


def check_patcher(path, patcher, width, height, attrs, fail):
    unknown = set(patcher) - PATCHER_KEYS
    if unknown:
        fail("%s: patcher keys %s are not written by the package's host versions" %
             (path, sorted(unknown)))
    boxes = {}
    for box in P.boxes_of(patcher):
        where = "%s/%s" % (path, box.get("id"))
        if box.get("id") in boxes:
            fail("%s: box id used twice" % where)
        boxes[box.get("id")] = box
        check_box(where, box, patcher, width, height, attrs, fail)
    placed = [b for b in boxes.values() if isinstance(b.get("patching_rect"), list)]
    for i, a in enumerate(placed):
        for b in placed[i + 1:]:
            if overlap(a["patching_rect"], b["patching_rect"]):
                fail("%s: boxes %s %s and %s %s overlap" % (path, a.get("id"),
                                                           a["patching_rect"], b.get("id"),
                                                           b["patching_rect"]))
    for a in placed:
        if a.get("maxclass") != "comment":
            continue
        wider = grown(a, patcher, WIDER_FACE)
        for b in placed:
            if b is not a and not overlap(a["patching_rect"], b["patching_rect"]) and \
                    overlap(wider, b["patching_rect"]):
                fail("%s: comment %s, in a face %g times as wide, grows to %s over %s %s" %
                     (path, a.get("id"), WIDER_FACE, wider, b.get("id"), b["patching_rect"]))
    seen = set()
    for src, outlet, dst, inlet, line in P.cords_of(patcher):
        where = "%s: cord %s %s -> %s %s" % (path, src, outlet, dst, inlet)
        if set(line) - LINE_KEYS:
            fail("%s has keys %s" % (where, sorted(set(line) - LINE_KEYS)))
        if src not in boxes or dst not in boxes:
            fail("%s joins a missing box" % where)
            continue
        if not 0 <= outlet < boxes[src].get("numoutlets", 0):
            fail("%s leaves from an outlet %s lacks" % (where, P.box_class(boxes[src])))
        if not 0 <= inlet < boxes[dst].get("numinlets", 0):
            fail("%s reaches an inlet %s lacks" % (where, P.box_class(boxes[dst])))
        if "comment" in (boxes[src].get("maxclass"), boxes[dst].get("maxclass")):
            fail("%s hangs off a comment" % where)
        # A shown cord to a hidden box would hang in the air of the locked patcher; a hidden one
        # between shown boxes leaves them unjoined there.
        joins_hidden = 1 in (boxes[src].get("hidden"), boxes[dst].get("hidden"))
        if joins_hidden and line.get("hidden") != 1:
            fail("%s joins a hidden box but is not hidden (\"hidden\": 1)" % where)
        elif not joins_hidden and line.get("hidden") == 1:
            fail("%s joins two shown boxes but is hidden" % where)
        if (src, outlet, dst, inlet) in seen:
            fail("%s is there twice" % where)
        seen.add((src, outlet, dst, inlet))
        start, end = cord_ends(boxes, src, outlet, dst, inlet)
        across = [k for k, b in boxes.items() if k not in (src, dst) and
                  isinstance(b.get("patching_rect"), list) and
                  crosses(start, end, b["patching_rect"])]
        if across:
            fail("%s crosses %s" % (where, ", ".join("%s %s" % (k, P.box_class(boxes[k]))
                                                     for k in across)))


def check_help_layout(top, attrs, fail):
    """Every patcher of the help patch; a tab is shown in the top patcher's window, so it has
    the window's size. ATTRS: the class's attributes as parse_class gives them (their labels)."""
    _, _, width, height = top.get("rect", [0, 0, 0, 0])
    for path, patcher, _ in P.walk(top):
        rect = patcher.get("rect")
        if not (isinstance(rect, list) and len(rect) == 4):
            fail("%s: patcher rect %s is no rectangle" % (path, rect))
            continue
        if P.is_tab(patcher) and rect[2:] != [width, height]:
            fail("%s: tab of %s in a window of %s" % (path, rect[2:], [width, height]))
        check_patcher(path, patcher, rect[2], rect[3], attrs, fail)
