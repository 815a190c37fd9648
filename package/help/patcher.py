# Reading a patcher file (.maxhelp, .maxpat) for our scripts: every patcher in it (tabs and
# other sub-patchers included), their boxes and cords, which boxes send a message on to a box
# (through triggers that pass it as it came), where a box's inlets and outlets sit, and how much
# room a box's text takes. Used by draw_help.py and the package check.
import json

# Advance widths of Arial (metrically the same as Helvetica) in thousandths of the font size;
# characters not listed count as the widest lower-case letter.
_WIDTHS = dict(zip(" !\"#$%&'()*+,-./", [278, 278, 355, 556, 556, 889, 667, 191, 333, 333, 389,
                                          584, 278, 333, 278, 278]))
_WIDTHS.update(dict.fromkeys("0123456789", 556))
_WIDTHS.update(dict(zip(":;<=>?@[\\]^_`{|}~", [278, 278, 584, 584, 584, 556, 1015, 278, 278,
                                                278, 469, 556, 333, 334, 260, 334, 584])))
_WIDTHS.update(dict(zip("abcdefghijklmnopqrstuvwxyz",
                        [556, 556, 500, 556, 556, 278, 556, 556, 222, 222, 500, 222, 833, 556,
                         556, 556, 556, 333, 500, 278, 556, 500, 722, 500, 500, 500])))
_WIDTHS.update(dict(zip("ABCDEFGHIJKLMNOPQRSTUVWXYZ",
                        [667, 667, 722, 722, 667, 611, 778, 722, 278, 500, 667, 556, 833, 722,
                         778, 667, 778, 722, 667, 611, 722, 667, 944, 667, 667, 611])))
_BOLD_FACTOR = 1.10          # bold Arial is up to this much wider
LINE_HEIGHT = 1.14           # a text line, in font sizes
TEXT_INSET = 4.0             # text starts this far inside a box, on each side
TEXT_CLEARANCE = 3.0         # and the longest line keeps this much room to spare
BOX_EXTRA_HEIGHT = 6.0       # a text box is this much taller than its lines
PORT_WIDTH = 7.0             # an inlet or outlet drawn on a box's edge


def load(path):
    """The file's top patcher (its "patcher" object)."""
    with open(path, encoding="utf-8") as f:
        return json.load(f)["patcher"]


def box_class(box):
    """A newobj box's class (the first word of its text), or any other box's maxclass."""
    if box.get("maxclass") == "newobj":
        words = str(box.get("text", "")).split()
        return words[0] if words else ""
    return box.get("maxclass", "")


def boxes_of(patcher):
    return [entry.get("box", {}) for entry in patcher.get("boxes", [])]


def cords_of(patcher):
    """(source id, outlet, destination id, inlet, patchline) of every cord."""
    cords = []
    for entry in patcher.get("lines", []):
        line = entry.get("patchline", {})
        (src, outlet), (dst, inlet) = line.get("source"), line.get("destination")
        cords.append((src, outlet, dst, inlet, line))
    return cords


def walk(top, name="top"):
    """Every patcher from TOP down, depth first, as (name path, patcher, box holding it):
    "top", "top/basic", "top/basic/sub" ... named by the text of the box that holds them."""
    found = [(name, top, None)]
    for box in boxes_of(top):
        inner = box.get("patcher")
        if isinstance(inner, dict):
            words = str(box.get("text", "")).split()
            found += [(path, patcher, holder or box) for path, patcher, holder in
                      walk(inner, name + "/" + (" ".join(words[1:]) or box.get("id", "?")))]
    return found


# Trigger arguments that pass the message a trigger gets on as it came.
PASSES_ON = ("a",)


def senders_into(boxes, cords, key):
    """Ids of the boxes whose own message reaches the left inlet of box KEY: along a cord, or
    through triggers (`t a b`) whose outlet passes it on as it came. BOXES by id, CORDS as
    cords_of gives them."""
    found, todo, seen = [], [key], set()
    while todo:
        into = todo.pop()
        for src, outlet, dst, inlet, _ in cords:
            if dst != into or inlet != 0 or src not in boxes or src in seen:
                continue
            seen.add(src)
            words = str(boxes[src].get("text", "")).split()
            if box_class(boxes[src]) in ("t", "trigger") and \
                    words[1 + outlet:2 + outlet] and words[1 + outlet] in PASSES_ON:
                todo.append(src)
            else:
                found.append(src)
    return found


def is_tab(patcher):
    return patcher.get("showontab") == 1


def text_width(text, fontsize, bold=False):
    """Estimated width of one line of text in pixels: the wider of the text with its glyphs
    placed at fractional pixels and with every glyph's width rounded to whole pixels, as a
    renderer without subpixel placement draws it."""
    scale = fontsize / 1000.0 * (_BOLD_FACTOR if bold else 1.0)
    glyphs = [_WIDTHS.get(c, 556) * scale for c in text]
    return max(sum(glyphs), sum(float(int(g + 0.5)) for g in glyphs))


def wrap(text, width, fontsize, bold=False):
    """The lines a text box of WIDTH shows: words go on a line while they fit (with
    TEXT_CLEARANCE to spare); a word too long for a line is a line of its own."""
    room = width - 2 * TEXT_INSET - TEXT_CLEARANCE
    lines = []
    for paragraph in str(text).split("\n"):
        line = ""
        for word in paragraph.split(" "):
            trial = word if not line else line + " " + word
            if line and text_width(trial, fontsize, bold) > room:
                lines.append(line)
                line = word
            else:
                line = trial
        lines.append(line)
    return lines


def text_box_width(text, fontsize, bold=False):
    """The least width of a one-line box (message, object) that shows TEXT."""
    return text_width(text, fontsize, bold) + 2 * TEXT_INSET + TEXT_CLEARANCE


def font_of(box, patcher):
    """(font size, bold) of a box: its own or the patcher's default."""
    size = float(box.get("fontsize", patcher.get("default_fontsize", 12.0)))
    return size, int(box.get("fontface", patcher.get("default_fontface", 0))) in (1, 3)


def text_height(lines, fontsize):
    """Height of a text box showing LINES lines."""
    return lines * LINE_HEIGHT * fontsize + BOX_EXTRA_HEIGHT


def port_x(rect, index, count):
    """Left edge of port INDEX of COUNT along a box's top or bottom: the first at the left
    edge, the last at the right edge, the others evenly between."""
    x, _, width, _ = rect
    if count <= 1:
        return x
    return x + (width - PORT_WIDTH) * index / (count - 1)
