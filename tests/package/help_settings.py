# The attributes tab shows what each attribute does: simulated as it opens and after a click
# on its request, with the attributes at their defaults and with each attrui at the other
# setting of simulate.SETTINGS, the request run by the real module through crestsync-host, the
# tab shows every channel of every target and each target's length in ms and in samples, no two
# settings look the same, and draw_help.py's model of the request draws what the module does.
import itertools
import re
import struct

import displays as D
import patcher as P
import simulate as S

TAB = "attributes"


def float32(value):
    """A printed sample (%.9g) back to the 32-bit float the buffer holds."""
    return struct.unpack("<f", struct.pack("<f", value))[0]


def module_request(run):
    """A request function for simulate.Tab that runs the request on the tab's buffers through
    RUN (a crestsync-host script -> its output lines) and reads the buffers back."""
    def request(message, attributes, buffers):
        script = []
        for name, buffer in sorted(buffers.items()):
            script.append("buffer %s %d %d %.9g" % (name, buffer.frames(), len(buffer.channels),
                                                    buffer.rate))
            for c, values in enumerate(buffer.channels):
                for at in range(0, len(values), 64):
                    script.append("set %s %d %d %s" % (name, c, at, " ".join(
                        "%.9g" % v for v in values[at:at + 64])))
        script.append("new %s %s" % (S.OBJECT, " ".join(
            "@%s %d" % item for item in sorted(attributes.items()))))
        script.append("send " + " ".join("%.9g" % w if isinstance(w, float) else w
                                         for w in message))
        script += ["print " + name for name in sorted(buffers)]
        out = run("\n".join(script) + "\n")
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
        return "bang" in out
    return request


def lengths(tab, names):
    """(ms, samples) of each buffer NAME of TAB, as info~ gives them and rounded as shown."""
    found = {}
    for name in names:
        buffer = tab.buffers[name]
        ms = 1000.0 * buffer.frames() / buffer.rate
        found[name] = (ms, float(int(ms * buffer.rate / 1000.0 + 0.5)))
    return found


def check_help_settings(top, media, run, fail):
    tabs = [p for path, p, _ in P.walk(top) if path == "top/" + TAB]
    if not tabs:
        fail("the help patch has no %s tab" % TAB)
        return
    patcher = tabs[0]
    pictures = {}
    for setting in [None] + S.SETTINGS:
        label = "%s %s" % setting if setting else "the defaults"
        seen = {}
        for who, request in (("the module", module_request(run)), ("draw_help.py's model",
                                                                   S.model_request)):
            tab = S.Tab(patcher, media, request).open()
            if setting:
                tab.set_attribute(*setting)
            requests = S.requests_of(tab)
            if len(requests) != 1:
                fail("help tab %s has %d requests, wants one" % (TAB, len(requests)))
                return
            tab.click(requests[0])
            seen[who] = (tab, D.picture(tab))
        tab, picture = seen["the module"]
        model = seen["draw_help.py's model"][1]
        if picture != model:
            fail("help tab %s with %s: draw_help.py's model and the module differ in what %s "
                 "show" % (TAB, label, ", ".join(sorted(k for k in picture
                                                       if picture[k] != model.get(k)))))
        words = tab.boxes[requests[0]]["text"].split()
        targets = words[1:] if words[0] == "align" else words[1:1 + (len(words) - 1) // 2]
        shown = {(v[0], v[1]) for k, v in picture.items()
                 if P.box_class(tab.boxes[k]) == "waveform~"}
        for name in targets:
            for channel in range(1, len(tab.buffers[name].channels) + 1):
                if (name, channel) not in shown:
                    fail("help tab %s with %s: no waveform~ shows channel %d of the target %s" %
                         (TAB, label, channel, name))
        values = [v for k, v in picture.items() if tab.boxes[k].get("maxclass") in
                  ("number", "flonum")]
        for name, (ms, samples) in sorted(lengths(tab, targets).items()):
            if ms not in values or samples not in values:
                fail("help tab %s with %s: the target %s is %g ms, %d samples long; its "
                     "number boxes show %s" % (TAB, label, name, ms, samples, values))
        pictures[label] = {k: v for k, v in picture.items()
                           if tab.boxes[k].get("maxclass") != "attrui"}
    for (a, one), (b, other) in itertools.combinations(pictures.items(), 2):
        if one == other:
            fail("help tab %s looks the same after its request with %s and with %s" % (TAB, a, b))
