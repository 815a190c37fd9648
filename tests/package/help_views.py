# What each patcher of the help shows as a user clicks it, simulated (simulate.py) with the real
# module running the requests through crestsync-host: every request clicked on the freshly
# opened tab. Held against those states: each request's outcome (a working one bangs once and
# lines up its targets, a failing one posts the console line the comment beside it quotes), what
# the comments claim of the buffers and displays (CLAIMS: peaks, lengths, rates, channel counts,
# display spans, attribute ranges; a number with a unit that no row checks fails), every length
# readout (one a user cannot drag) against the buffer its label names, every claim by the place it
# is about (a buffer's comment, label or bare name lined up with its display, a "channel N"
# label by each display of a buffer of several channels, a group's label over its first display,
# a readout by its label), every target of a working request holding samples as the
# tab opens, every display holding the main peak of its buffer, every button a user clicks (one
# nothing wires into) giving back the picture the tab opened with, and every state looking the
# same when the host runs what it does not promise the order of (fan-outs, info~'s outlets,
# loadbangs) the other way round.
import re
import struct

import displays as D
import patcher as P
import simulate as S

# Console lines the stand-in prints for what the module posts.
REPORTS = ("error:", "warning:", "fault:")
# The labels of an alignto request's displays of targets and of sources.
GROUP_LABELS = ("Targets", "Sources")
# Number words the comments use.
NUMBER_WORDS = {"one": 1, "two": 2, "three": 3, "four": 4}
# A number with a unit in a comment, which some row of CLAIMS must check.
MEASURE = re.compile(r"\b\d[\d.]*\s*(?:ms|kHz|Hz|samples?)\b|\bsamples?\s+\d")


def float32(value):
    """A printed sample (%.9g) back to the 32-bit float the buffer holds."""
    return struct.unpack("<f", struct.pack("<f", value))[0]


class ModuleRequest:
    """A request function for simulate.Tab that runs each request on the tab's buffers through
    RUN (a crestsync-host script -> its output lines) and reads the buffers back. Keeps, per
    request, the buffers as they were when it ran (name -> frames, rate, silent) and the
    console lines and bangs it gave (`runs`)."""

    def __init__(self, run):
        self.run, self.runs = run, []

    def __call__(self, message, attributes, buffers):
        script = []
        for name, buffer in sorted(buffers.items()):
            script.append("buffer %s %d %d %.9g" % (name, buffer.frames(), len(buffer.channels),
                                                    buffer.rate))
            for c, values in enumerate(buffer.channels):
                for at in range(0, len(values), 64):
                    if any(values[at:at + 64]):
                        script.append("set %s %d %d %s" % (name, c, at, " ".join(
                            "%.9g" % v for v in values[at:at + 64])))
        script.append("new %s %s" % (S.OBJECT, " ".join(
            "@%s %d" % item for item in sorted(attributes.items()))))
        script.append("send " + " ".join("%.9g" % w if isinstance(w, float) else w
                                         for w in message))
        script += ["print " + name for name in sorted(buffers)]
        before = {name: (b.frames(), b.rate, not any(any(c) for c in b.channels))
                  for name, b in buffers.items()}
        out = self.run("\n".join(script) + "\n")
        for line in out:
            head = re.match(r"(\S+): buffer~ frames=(\d+) channels=(\d+) rate=(\S+)", line)
            sample = re.match(r"(\S+)\[(\d+)\]:(.*)", line)
            if head and head.group(1) in buffers:
                frames, count = int(head.group(2)), int(head.group(3))
                buffers[head.group(1)] = S.Buffer([[0.0] * frames for _ in range(count)],
                                                  float(head.group(4)))
            elif sample and sample.group(1) in buffers:
                buffers[sample.group(1)].channels[int(sample.group(2))] = \
                    [float32(float(v)) for v in sample.group(3).split()]
        self.runs.append({"message": message, "before": before, "bangs": out.count("bang"),
                          "reports": [line for line in out if line.startswith(REPORTS)]})
        return "bang" in out


def split_request(words):
    """(targets, sources) of the words of an align or alignto request."""
    names = words[1:]
    if words[0] == "align":
        return names, names
    return names[:len(names) // 2], names[len(names) // 2:]


def aligned(buffers, targets, sources, channel=0):
    """Target -> what a request writes into it: channel CHANNEL of its source in BUFFERS,
    behind the zeros that put its peak on the latest peak of the sources."""
    read = {s: buffers[s].channels[channel] for s in sources}
    latest = max(S.first_peak(v) for v in read.values())
    return {t: [0.0] * (latest - S.first_peak(read[s])) + read[s]
            for t, s in zip(targets, sources)}


def console_text(line):
    """What the module posted, from a console line of the stand-in ("error: crestsync~: ...")."""
    return line.split(": ", 2)[2] if line.count(": ") >= 2 else line


class Click:
    """A request clicked on a freshly opened tab: its box, words, the tab after the click, and
    what the module did (ModuleRequest.runs)."""

    def __init__(self, patcher, media, run, key, host_rate, order=S.ORDERS[0]):
        request = ModuleRequest(run)
        self.tab = S.Tab(patcher, media, request, host_rate, order).open().click(key)
        self.key, self.runs = key, request.runs
        self.words = str(self.tab.boxes[key].get("text", "")).split()
        self.targets, self.sources = split_request(self.words)
        self.reports = [line for r in self.runs for line in r["reports"]]
        self.works = bool(self.runs) and not self.reports and \
            sum(r["bangs"] for r in self.runs) > 0


class View:
    """A patcher of the help as it opens and after each of its requests clicked on its own;
    ATTRS are the class's attributes as parse_class gives them; ORDER as simulate.Tab takes
    it."""

    def __init__(self, path, patcher, media, run, attrs, host_rate=S.HOST_RATE,
                 order=S.ORDERS[0]):
        self.path, self.patcher, self.media, self.run = path, patcher, media, run
        self.attrs = attrs
        self.opened = S.Tab(patcher, media, ModuleRequest(run), host_rate, order).open()
        self.boxes = self.opened.boxes
        self.clicks = [Click(patcher, media, run, key, host_rate, order)
                       for key in S.requests_of(self.opened)]

    def working(self):
        return [c for c in self.clicks if c.works]

    def states(self):
        """(what, tab) of each state: as opened, and after each click."""
        return [("as it opens", self.opened)] + \
            [("after a click on %s" % c.key, c.tab) for c in self.clicks]


def views_of(top, media, run, attrs):
    return [View(path, patcher, media, run, attrs) for path, patcher, _ in P.walk(top)]


# ---- places on a patcher

# A readout's row: its label, readouts and units at most this far apart.
READOUT_GAP = 8.0
# A label of a display ("NAME: ...", "channel N", a group's "Targets") lines up with it: the
# same left edge, and at most this far above or below it (a label of a buffer's displays may
# have its readouts' row between).
LABEL_REACH = {"name": 60.0, "channel": 6.0, "group": 60.0}
CHANNEL_LABEL = re.compile(r"^channel (\d+)$")


def rect_of(box):
    return [float(v) for v in box.get("patching_rect", [0, 0, 0, 0])]


def same_row(a, b):
    (_, ay, _, ah), (_, by, _, bh) = rect_of(a), rect_of(b)
    return min(ay + ah, by + bh) > max(ay, by)


def beside(boxes, box, side=1):
    """The comment next to BOX on its row: the nearest to its right (SIDE 1) or left (-1)."""
    x, _, w, _ = rect_of(box)
    found = [b for b in boxes.values() if b.get("maxclass") == "comment" and same_row(box, b)
             and (rect_of(b)[0] >= x + w if side > 0 else rect_of(b)[0] + rect_of(b)[2] <= x)]
    return min(found, key=lambda b: abs(rect_of(b)[0] - x), default=None)


def text_of(box):
    return str(box.get("text", "")) if box else ""


# ---- the buffers


def peak_of(values):
    """Index of the first sample of largest magnitude, None for silence."""
    return S.first_peak(values) if any(values) else None


def ms_of(buffer):
    return 1000.0 * buffer.frames() / buffer.rate if buffer.rate else 0.0


def close(a, b):
    return abs(float(a) - float(b)) <= 1e-6 * max(1.0, abs(float(b)))


# ---- what the comments claim: (pattern, what it claims, check(view, match, box) -> what the
# tab shows instead, or None)


def group_of(view, which):
    """The targets (WHICH 0) or sources (1) of the tab's working requests, in their order."""
    names = []
    for click in view.working():
        for name in (click.targets, click.sources)[which]:
            if name not in names:
                names.append(name)
    return names


def opened(view, name):
    return view.opened.buffers.get(name)


def after(view, name):
    """NAME as the last working request that writes it leaves it."""
    tabs = [c.tab for c in view.working() if name in c.targets]
    return tabs[-1].buffers.get(name) if tabs else None


def number(word):
    return NUMBER_WORDS.get(word, None) if not word.isdigit() else int(word)


def claim_length_rate(view, m, box):
    found = [(n, ms_of(opened(view, n)), opened(view, n).rate / 1000.0)
             for n in group_of(view, 1)]
    return None if found and all(close(ms, m["ms"]) and close(k, m["khz"]) for _, ms, k in found) \
        else "sources (ms, kHz) %s" % found


def claim_peaks(view, m, box):
    found = [peak_of(opened(view, n).channels[0]) for n in group_of(view, 1)]
    wanted = [int(v) for v in re.findall(r"\d+", m["list"])]
    return None if found == wanted else "the sources' peaks are at %s" % found


def claim_latest(view, m, box):
    peaks = [peak_of(opened(view, n).channels[0]) for n in group_of(view, 1)]
    moved = [peak_of(after(view, n).channels[0]) for n in group_of(view, 0)]
    latest = max(p for p in peaks if p is not None) if any(p is not None for p in peaks) else None
    return None if peaks and latest == int(m["n"]) and set(moved) == {latest} else \
        "the latest peak is %s; after the request the targets' are at %s" % (latest, moved)


def claim_span(view, m, box):
    """Every display of a buffer with samples, in every state of the tab."""
    spans = sorted({(s["start"] or 0.0, s["length"] or 0.0) for _, tab in view.states()
                    for k, s in tab.shown.items() if P.box_class(tab.boxes[k]) == "waveform~"
                    and tab.buffers.get(s["buffer"]) and tab.buffers[s["buffer"]].frames()})
    return None if spans == [(0.0, float(m["ms"]))] else "the displays show (start, ms) %s" % spans


def labelled(view, box):
    """The buffer a comment "NAME: ..." is about."""
    name = text_of(box).split(":")[0]
    return name if name in view.opened.buffers else None


def claim_named_peak(view, m, box):
    found = peak_of(opened(view, m["name"]).channels[0]) if opened(view, m["name"]) else None
    return None if found == int(m["n"]) else "%s's peak is at %s" % (m["name"], found)


def claim_peak_after(view, m, box):
    name = labelled(view, box)
    found = peak_of(after(view, name).channels[0]) if name and after(view, name) else None
    return None if found == int(m["n"]) else "%s's peak after the request is at %s" % (name,
                                                                                      found)


def claim_stays(view, m, box):
    name = labelled(view, box)
    found = [peak_of(b.channels[0]) if b else None for b in (opened(view, name or ""),
                                                            after(view, name or ""))]
    return None if name and found[0] is not None and found[0] == found[1] else \
        "%s's peak is at %s as it opens and at %s after the request" % (name, *found)


def claim_sources_unchanged(view, m, box):
    changed = [n for c in view.working() for n in c.sources if n not in c.targets and
               c.tab.buffers[n].channels != opened(view, n).channels]
    return None if view.working() and not changed else "the request changes %s" % changed


def claim_channels(view, m, box):
    wanted = {"mono": 1, "stereo": 2}[m["kind"]]
    found = {n: len(opened(view, n).channels) for n in group_of(view, 1)}
    return None if found and set(found.values()) == {wanted} else "the sources have channels %s" \
        % found


def claim_targets(view, m, box):
    found = {n: len(opened(view, n).channels) for n in group_of(view, 0)}
    return None if len(found) == number(m["count"]) and \
        set(found.values()) == {number(m["channels"])} else "the targets have channels %s" % found


def claim_cleared(view, m, box):
    """At every request of the tab, each target is SAMPLES samples of silence at KHZ (MS)."""
    found = {(r["before"][n][0], r["before"][n][1] / 1000.0, r["before"][n][2])
             for c in view.clicks for r in c.runs for n in c.targets}
    wanted = (int(m["samples"]), float(m["khz"]), True)
    return None if found == {wanted} and close(wanted[0] / wanted[1], m["ms"]) else \
        "at the requests the targets are (samples, kHz, silent) %s" % sorted(found)


def claim_range(view, m, box):
    controls = [b for b in view.boxes.values() if b.get("maxclass") == "attrui" and
                beside(view.boxes, b) is box]
    ranges = {b.get("attr"): view.attrs.get(b.get("attr"), {}).get("range") for b in controls}
    wanted = "%g %g" % (float(m["low"]), float(m["high"]))
    return None if ranges and set(ranges.values()) == {wanted} else \
        "the attribute beside it clips to %s" % ranges


CLAIMS = [
    (r"(?P<ms>\d+) ms at (?P<khz>\d+(?:\.\d+)?) kHz", "the sources' length and rate",
     claim_length_rate),
    (r"peaks at samples (?P<list>\d+(?:(?:,| and|, and) \d+)*)", "the sources' peaks",
     claim_peaks),
    (r"the latest one, sample (?P<n>\d+)", "the latest peak, where every peak moves",
     claim_latest),
    (r"first (?P<ms>\d+) ms", "every display's span", claim_span),
    (r"^(?P<name>[\w.]+): peak at sample (?P<n>\d+)", "a buffer's peak", claim_named_peak),
    (r"after align(?:to)? (?P<n>\d+)", "a buffer's peak after the request", claim_peak_after),
    (r"it stays there", "a peak the request leaves in place", claim_stays),
    (r"sources stay as they are", "the request leaves its sources", claim_sources_unchanged),
    (r"\b(?P<kind>mono|stereo)\b", "the sources' channel count", claim_channels),
    (r"(?P<count>\w+) targets of (?P<channels>\w+) channels", "the targets' channel counts",
     claim_targets),
    (r"(?P<samples>\d+) samples of silence at (?P<khz>\d+(?:\.\d+)?) kHz \((?P<ms>\d+) ms\)",
     "the targets at every request", claim_cleared),
    (r"\b(?P<low>\d+) to (?P<high>\d+)\b", "the range of the attribute beside it",
     claim_range),
]


def check_claims(view, fail):
    for box in view.boxes.values():
        if box.get("maxclass") != "comment":
            continue
        text, rest = text_of(box), text_of(box)
        for pattern, what, check in CLAIMS:
            for m in re.finditer(pattern, text):
                wrong = check(view, m, box)
                if wrong:
                    fail("%s/%s says %r (%s), but %s" % (view.path, box.get("id"), m.group(0),
                                                        what, wrong))
                rest = rest.replace(m.group(0), " ")
        for m in MEASURE.finditer(rest):
            fail("%s/%s says %r, which no claim of help_views.CLAIMS checks" %
                 (view.path, box.get("id"), m.group(0)))


# ---- what the tab shows


def readouts_of(tab):
    """Number box id -> (its label comment "NAME:", the nearest such to its left on its row, or
    None; the unit the comment right of it names)."""
    found = {}
    for key, box in tab.boxes.items():
        if box.get("maxclass") not in ("number", "flonum"):
            continue
        labels = [b for b in tab.boxes.values() if b.get("maxclass") == "comment" and
                  same_row(box, b) and rect_of(b)[0] < rect_of(box)[0] and
                  text_of(b).endswith(":") and text_of(b)[:-1] in tab.buffers]
        found[key] = (max(labels, key=lambda b: rect_of(b)[0], default=None),
                      text_of(beside(tab.boxes, box)).strip(" ,.;"))
    return found


def shown_boxes(boxes):
    return [b for b in boxes.values() if b.get("hidden") != 1]


def check_readouts(where, tab, fail):
    """Every number box is a readout a user cannot drag (ignoreclick 1) that shows the length
    of the buffer its row's label ("NAME:", the nearest such comment to its left) names, in the
    unit the comment right of it names (ms or samples); from the label to the unit the row is
    readouts and their units only, each at most READOUT_GAP from the one before, so that a
    label sits by the boxes it names."""
    for key, (label, unit) in readouts_of(tab).items():
        box = tab.boxes[key]
        if box.get("ignoreclick") != 1:
            fail("%s/%s: the readout %s can be dragged; wants ignoreclick 1" %
                 (where, key, box.get("maxclass")))
        if label is None or unit not in ("ms", "samples"):
            fail("%s/%s %s: a number box without a buffer label (NAME:) to its left and a "
                 "unit (ms, samples) to its right" % (where, key, box.get("maxclass")))
            continue
        row = sorted((b for b in shown_boxes(tab.boxes) if same_row(box, b) and
                      rect_of(label)[0] <= rect_of(b)[0] <= rect_of(box)[0]),
                     key=lambda b: rect_of(b)[0]) + [beside(tab.boxes, box)]
        for a, b in zip(row, row[1:]):
            if b is not label and b is not row[-1] and b.get("maxclass") == "comment" and \
                    text_of(b).strip(" ,.;") not in ("ms", "samples") or \
                    rect_of(b)[0] - rect_of(a)[0] - rect_of(a)[2] > READOUT_GAP:
                fail("%s/%s: the readout is not by its label %r: %s %r lies between or apart" %
                     (where, key, text_of(label), b.get("id"), text_of(b)))
                break
        buffer = tab.buffers[text_of(label)[:-1]]
        wanted = ms_of(buffer) if unit == "ms" else float(buffer.frames())
        if tab.shown.get(key) is None or not close(tab.shown[key], wanted):
            fail("%s/%s shows %s beside %r %s; that buffer is %s %s long" %
                 (where, key, tab.shown.get(key), text_of(label), unit, wanted, unit))


def check_peaks_shown(where, tab, fail):
    """Every display's span holds the main peak of the channel it shows."""
    for key, shown in tab.shown.items():
        if P.box_class(tab.boxes[key]) != "waveform~":
            continue
        buffer = tab.buffers.get(shown["buffer"])
        values = buffer.channels[shown["channel"] - 1] \
            if buffer and 0 < shown["channel"] <= len(buffer.channels) else []
        peak = peak_of(values)
        if peak is None:
            continue
        at, start, length = 1000.0 * peak / buffer.rate, shown["start"] or 0.0, shown["length"]
        if not length or not start <= at < start + length:
            fail("%s/%s: the peak of %s at %g ms lies outside the display's span %s to %s ms" %
                 (where, key, shown["buffer"], at, start, start + (length or 0)))


def check_buttons(view, fail):
    """A button nothing wires into is one a user clicks: after the tab's requests it gives back
    the picture the tab opened with."""
    into = {d for _, _, d, _, _ in view.opened.cords}
    for key, box in view.boxes.items():
        if P.box_class(box) != "button" or key in into:
            continue
        tab = S.Tab(view.patcher, view.media, ModuleRequest(view.run)).open()
        for click in view.clicks:
            tab.click(click.key)
        if D.picture(tab.click(key)) != D.picture(view.opened):
            fail("%s/%s: a click on the button %r beside it does not give back what the tab "
                 "showed as it opened" % (view.path, key, text_of(beside(view.boxes, box))))


def check_requests(views, messages, fail):
    """Each request clicked on its freshly opened tab: a working one bangs once and lines up
    every target's peak; a failing one posts the console lines that the comment beside it
    quotes, and one whose comment quotes a console line posts it. Every selector of MESSAGES has
    a working request. Gives the (tab, selector) of every working request."""
    working = set()
    for view in views:
        tab_name = view.path.split("/")[1] if "/" in view.path else "top"
        for click in view.clicks:
            request, comment = " ".join(click.words), text_of(beside(view.boxes,
                                                                    view.boxes[click.key]))
            quoted = re.findall(r'"([^"]+)"', comment)
            for line in click.reports:
                if line.startswith("fault:") or '"%s"' % console_text(line) not in comment:
                    fail('%s: request "%s" posts "%s", which the comment beside it (%r) does not '
                         'quote' % (view.path, request, line, comment))
            if quoted and not click.reports:
                fail('%s: request "%s" posts nothing, but the comment beside it quotes "%s"' %
                     (view.path, request, quoted[0]))
            if not click.works:
                continue
            working.add((tab_name, click.words[0]))
            if sum(r["bangs"] for r in click.runs) != 1:
                fail('%s: request "%s" banged %d times, wants once' %
                     (view.path, request, sum(r["bangs"] for r in click.runs)))
            for target, want in aligned(view.opened.buffers, click.targets,
                                        click.sources).items():
                got = click.tab.buffers[target]
                if got.frames() != len(want) or got.channels[0] != want:
                    index = next((i for i, (a, b) in enumerate(zip(got.channels[0], want))
                                  if a != b), min(got.frames(), len(want)))
                    fail('%s: request "%s": %s has %d samples, wants %d; first difference at %d'
                         % (view.path, request, target, got.frames(), len(want), index))
    for missing in sorted(set(messages) - {selector for _, selector in working}):
        fail("the help patch has no working %s request" % missing)
    return working


def lined_up(label, display, reach):
    """Whether LABEL has DISPLAY's left edge and lies at most REACH above or below it."""
    (lx, ly, _, lh), (dx, dy, _, dh) = rect_of(label), rect_of(display)
    return abs(lx - dx) <= 1.0 and (0 <= dy - (ly + lh) <= reach or 0 <= ly - (dy + dh) <= reach)


def check_places(where, tab, groups, fail):
    """Each claim sits by the display it is about: a comment "NAME: ..." or "NAME" lines up with
    a display of NAME; a "channel N" label with the display it is under or over, which shows
    channel N, and every display of a buffer of several channels has one; a group label (GROUPS:
    label -> the buffers of its group, in order) lines up with the first display of its
    group."""
    displays = {k: b for k, b in tab.boxes.items() if P.box_class(b) == "waveform~"}
    labelled = set()
    for key, box in tab.boxes.items():
        if box.get("maxclass") != "comment":
            continue
        text, name = text_of(box), text_of(box).split(":")[0]
        channel = CHANNEL_LABEL.match(text)
        if name in tab.buffers:
            if not any(tab.shown[k]["buffer"] == name and lined_up(box, d, LABEL_REACH["name"])
                       for k, d in displays.items()):
                fail("%s/%s: %r does not line up with a display of %s (same left edge, at most "
                     "%g px above or below)" % (where, key, text, name, LABEL_REACH["name"]))
        elif channel:
            under = [k for k, d in displays.items() if lined_up(box, d, LABEL_REACH["channel"])]
            labelled.update(under)
            if not under or tab.shown[under[0]]["channel"] != int(channel.group(1)):
                fail("%s/%s: %r is by no display of that channel (it is by %s)" %
                     (where, key, text, [(tab.shown[k]["buffer"], tab.shown[k]["channel"])
                                         for k in under]))
        elif text in groups:
            first = [k for k in displays if tab.shown[k]["buffer"] in groups[text][:1]]
            if not any(lined_up(box, displays[k], LABEL_REACH["group"]) and
                       rect_of(box)[1] < rect_of(displays[k])[1] for k in first):
                fail("%s/%s: the label %r does not line up above the first display of its "
                     "group (%s)" % (where, key, text, groups[text][:1]))
    for key, shown in sorted(displays.items()):
        buffer = tab.buffers.get(tab.shown[key]["buffer"])
        if buffer and len(buffer.channels) > 1 and key not in labelled:
            fail("%s/%s: the display of %s shows channel %d of %d but no \"channel N\" label "
                 "says which" % (where, key, tab.shown[key]["buffer"], tab.shown[key]["channel"],
                                 len(buffer.channels)))


def check_targets_sized(view, fail):
    """Every target of a working request holds samples as the tab opens: a host that does not
    take an empty buffer~ as valid would refuse the first click."""
    for click in view.working():
        for name in click.targets:
            buffer = opened(view, name)
            if buffer is None or not buffer.frames() or not buffer.channels:
                fail("%s: the target %s of %s is empty as the tab opens; give its buffer~ a "
                     "size" % (view.path, name, click.key))


def check_orders(view, fail):
    """What each state of the patcher shows does not depend on what the host does not promise:
    run with fan-outs, info~'s outlets and loadbangs the other way round (simulate.ORDERS), it
    looks the same. Where the order matters, a trigger must fix it."""
    other = View(view.path, view.patcher, view.media, view.run, view.attrs,
                 order=S.ORDERS[1])
    for (what, tab), (_, turned) in zip(view.states(), other.states()):
        one, two = D.picture(tab), D.picture(turned)
        differ = sorted(k for k in one if one[k] != two.get(k))
        if differ:
            fail("%s %s shows %s otherwise when the host runs fan-outs, info~'s outlets and "
                 "loadbangs in another order: wants a trigger to fix the order" %
                 (view.path, what, ", ".join(differ)))


def groups_of(view):
    """Group label -> the buffers it names, for a patcher whose working request is alignto."""
    if not any(c.words[0] == "alignto" for c in view.working()):
        return {}
    return {GROUP_LABELS[0]: group_of(view, 0), GROUP_LABELS[1]: group_of(view, 1)}


def check_help_views(views, fail):
    for view in views:
        check_claims(view, fail)
        for what, tab in view.states():
            check_readouts("%s %s" % (view.path, what), tab, fail)
            check_peaks_shown("%s %s" % (view.path, what), tab, fail)
            check_places("%s %s" % (view.path, what), tab, groups_of(view), fail)
        check_buttons(view, fail)
        check_targets_sized(view, fail)
        check_orders(view, fail)
