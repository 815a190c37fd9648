# Runs the wiring of one help patcher as the host would, for the boxes the help uses, so that
# the drawings and the package check see what a tab shows: its loadbangs when it opens, a click
# on a message box or a button, an attrui set to a value. Buffers are lists of channels of
# samples with a rate; a buffer~ made with a length in ms gets the host's rate (a Tab's
# host_rate); a crestsync~ request goes to a function given, the model below (crestsync~ as the
# module does it, for the drawings) or the real module (the package check runs it).
# The host promises the order of a trigger's outlets (right to left) and of a message box's
# parts; it runs an outlet wired to several inlets right to left by their boxes' places, and the
# outlets of other boxes (info~) and the loadbangs of a patcher in an order of its own. A Tab
# runs those as the host is seen to (ORDERS[0]) or the other way round (ORDERS[1]), so that the
# check can tell a patcher that depends on them.
import math
import os

import displays as D
import patcher as P

OBJECT = "crestsync~"
ATTRIBUTES = {"resize": 1, "readchan": 1, "writechan": 1}   # the object's defaults
# The rate `buffer~ NAME MS CHANNELS` is made at: the host's audio rate, 44.1 kHz unless a Tab
# is given another.
HOST_RATE = 44100.0
# The info~ outlets the help reads: the buffer's sample rate and its length in ms.
INFO_RATE_OUTLET, INFO_MS_OUTLET = 0, 5
# The orders a Tab runs what the host does not promise: fan-outs right to left by the place of
# the boxes they reach, info~'s outlets right to left and loadbangs in file order; or all the
# other way round.
ORDERS = ("host", "reversed")
# The setting each attrui of the help is drawn and checked under, besides the defaults.
SETTINGS = [("resize", 0), ("readchan", 2), ("writechan", 2)]
# What each argument of a trigger sends.
TRIGGER_SENDS = {"b": "bang", "i": "int", "f": "float"}


class Buffer:
    def __init__(self, channels, rate):
        self.channels, self.rate = channels, rate

    def frames(self):
        return len(self.channels[0]) if self.channels else 0


def atoms(text):
    """A box text as the host's atoms: numbers as floats, other words as they are."""
    found = []
    for word in str(text).split():
        try:
            found.append(float(word))
        except ValueError:
            found.append(word)
    return found


def messages(text):
    """The messages a message box sends when clicked, one after the other: its text split at
    commas, each as atoms."""
    return [atoms(part) for part in str(text).split(",") if part.split()]


def first_peak(values):
    return max(range(len(values)), key=lambda i: (abs(values[i]), -i)) if values else 0


def model_request(message, attributes, buffers):
    """An align or alignto MESSAGE on BUFFERS as the module does it, with its ATTRIBUTES;
    True when it succeeds (the object then bangs). Every source is read and, with resize
    off, every target's length checked before any target is written."""
    selector, names = message[0], message[1:]
    if not names or any(not isinstance(n, str) or n not in buffers for n in names):
        return False
    if selector == "align":
        pairs = [(n, n) for n in names]
    elif len(names) % 2 == 0:
        pairs = list(zip(names[:len(names) // 2], names[len(names) // 2:]))
    else:
        return False
    channel = int(attributes["readchan"]) - 1
    read = {}
    for _, source in pairs:
        if buffers[source].frames() == 0 or channel >= len(buffers[source].channels):
            return False
        read[source] = list(buffers[source].channels[channel])
    latest = max(first_peak(v) for v in read.values())
    rate = next((buffers[s].rate for _, s in pairs if buffers[s].rate), 0.0)
    written = {t: [0.0] * (latest - first_peak(read[s])) + read[s] for t, s in pairs}
    if not attributes["resize"] and any(buffers[t].frames() < len(written[t]) for t in written):
        return False
    for target, values in written.items():
        buffer = buffers[target]
        if attributes["resize"]:
            buffer.channels = [(c + [0.0] * len(values))[:len(values)] for c in buffer.channels]
        into = (int(attributes["writechan"]) - 1) % len(buffer.channels)
        buffer.channels[into] = values + [0.0] * (buffer.frames() - len(values))
        buffer.rate = rate or buffer.rate
    return True


class Tab:
    """One patcher's boxes and cords, the buffers its buffer~ boxes hold and what each box
    shows: a waveform~ its buffer, channel and time span; a number, flonum or attrui its
    value."""

    def __init__(self, patcher, media, request=model_request, host_rate=HOST_RATE,
                 order=ORDERS[0]):
        self.boxes = {b.get("id"): b for b in P.boxes_of(patcher)}
        self.cords = P.cords_of(patcher)
        self.media, self.request, self.reversed = media, request, order != ORDERS[0]
        self.buffers, self.shown, self.attributes, self.inlets = {}, {}, {}, {}
        for key, box in self.boxes.items():
            kind, words = P.box_class(box), atoms(box.get("text", ""))
            if kind == "buffer~" and len(words) > 1:
                ms, count = (words[2:3] or [0.0])[0], (words[3:4] or [1.0])[0]
                frames = int(ms * host_rate / 1000.0)
                self.buffers[words[1]] = Buffer([[0.0] * frames for _ in range(int(count))],
                                                host_rate)
            elif kind == "waveform~":
                self.shown[key] = {"buffer": box.get("buffername"), "channel": 1,
                                   "start": None, "length": None}
            elif kind == OBJECT:
                given = dict(ATTRIBUTES)
                for name, value in zip(words[1::2], words[2::2]):
                    if str(name).lstrip("@") in given:
                        given[str(name).lstrip("@")] = value
                self.attributes[key] = given
        for key, box in self.boxes.items():
            if box.get("maxclass") == "attrui":
                for src, _, dst, _, _ in self.cords:
                    if src == key and dst in self.attributes:
                        self.shown[key] = self.attributes[dst].get(box.get("attr"))

    def open(self):
        loadbangs = [k for k, b in self.boxes.items() if P.box_class(b) == "loadbang"]
        for key in reversed(loadbangs) if self.reversed else loadbangs:
            self.send(key, 0, ["bang"])
        return self

    def click(self, key):
        self.receive(key, 0, ["bang"])
        return self

    def set_attribute(self, name, value):
        for key, box in self.boxes.items():
            if box.get("maxclass") == "attrui" and box.get("attr") == name:
                self.shown[key] = value
                self.send(key, 0, [name, float(value)])
        return self

    def send(self, key, outlet, message):
        """MESSAGE out of OUTLET of box KEY into every inlet wired to it: right to left by
        the boxes' places (then bottom to top), or the other way round."""
        into = [(dst, inlet) for src, o, dst, inlet, _ in self.cords
                if src == key and o == outlet and dst in self.boxes]
        into.sort(key=lambda d: (self.boxes[d[0]]["patching_rect"][0],
                                 self.boxes[d[0]]["patching_rect"][1]),
                  reverse=not self.reversed)
        for dst, inlet in into:
            self.receive(dst, inlet, list(message))

    def receive(self, key, inlet, message):
        box = self.boxes[key]
        kind, words = P.box_class(box), atoms(box.get("text", ""))
        number = message[0] if message and isinstance(message[0], float) else None
        if box.get("maxclass") == "message" and inlet == 0:
            for each in messages(box.get("text", "")):
                self.send(key, 0, each)
        elif kind == "button":
            self.send(key, 0, ["bang"])
        elif kind in ("t", "trigger"):
            for outlet in reversed(range(len(words) - 1)):
                sends = TRIGGER_SENDS.get(words[outlet + 1])
                self.send(key, outlet, ["bang"] if sends == "bang" else
                          [float(int(number or 0))] if sends == "int" else
                          [float(number or 0)] if sends == "float" else message)
        elif kind == "buffer~" and inlet == 0 and message[:1] in (["replace"], ["read"]):
            sound = D.sound_of(os.path.join(self.media, str(message[1]))) \
                if len(message) > 1 else None
            if sound is not None:
                self.buffers[words[1]] = Buffer(*sound)
                self.send(key, 1, ["bang"])
        elif kind == "buffer~" and inlet == 0 and words[1:2] and message:
            buffer = self.buffers[words[1]]
            if message[0] == "sr" and len(message) > 1:
                buffer.rate = float(message[1])
            elif message[0] == "sizeinsamps" and len(message) > 1:
                frames = max(0, int(message[1]))
                buffer.channels = [(c + [0.0] * frames)[:frames] for c in buffer.channels]
            elif message == ["clear"]:
                buffer.channels = [[0.0] * len(c) for c in buffer.channels]
            else:
                raise ValueError("buffer~ message %r is more than this model runs" % message)
        elif kind == "waveform~":
            shown = self.shown[key]
            if inlet == 0 and message[:1] == ["set"] and len(message) > 1:
                shown.update(buffer=message[1], channel=int(message[2]) if len(message) > 2
                             else 1)
            elif number is not None and inlet in (0, 1):
                shown["start" if inlet == 0 else "length"] = number
        elif kind == "info~" and message == ["bang"] and words[1:2] and \
                words[1] in self.buffers:
            buffer = self.buffers[words[1]]
            sent = [(INFO_MS_OUTLET, [1000.0 * buffer.frames() / buffer.rate]),
                    (INFO_RATE_OUTLET, [buffer.rate])]
            for outlet, value in reversed(sent) if self.reversed else sent:
                self.send(key, outlet, value)
        elif kind == "expr" and number is not None:
            held = self.inlets.setdefault(key, {})
            held[inlet] = number
            if inlet == 0:
                self.send(key, 0, [float(expression(box.get("text", ""), held))])
        elif box.get("maxclass") in ("number", "flonum") and inlet == 0 and number is not None:
            self.shown[key] = float(math.trunc(number)) if box["maxclass"] == "number" \
                else number
            self.send(key, 0, [self.shown[key]])
        elif kind == OBJECT and inlet == 0 and message:
            if message[0] in ATTRIBUTES and number is None and len(message) > 1:
                self.attributes[key][message[0]] = message[1]
            elif message[0] in ("align", "alignto") and \
                    self.request(message, self.attributes[key], self.buffers):
                self.send(key, 0, ["bang"])


def expression(text, held):
    """The value of an `expr` box's expression (numbers, + - * /, parentheses and int()) with
    $fN (and $iN) standing for what its inlet N - 1 holds."""
    body = str(text).split(None, 1)[1]
    for n in range(9, 0, -1):
        value = repr(held.get(n - 1, 0.0))
        body = body.replace("$f%d" % n, value).replace("$i%d" % n, "int(%s)" % value)
    if set(body) - set("0123456789.+-*/() int"):
        raise ValueError("expr %r is more than this model evaluates" % text)
    return eval(body, {"__builtins__": {}, "int": int})  # only digits, operators and int()


def requests_of(tab):
    """Ids of the align and alignto message boxes whose message reaches the object, in box
    order."""
    senders = {s for key, box in tab.boxes.items() if P.box_class(box) == OBJECT
               for s in P.senders_into(tab.boxes, tab.cords, key)}
    return [key for key, box in tab.boxes.items() if box.get("maxclass") == "message" and
            atoms(box.get("text", ""))[:1] in (["align"], ["alignto"]) and key in senders]
