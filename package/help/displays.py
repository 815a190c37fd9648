# What the waveform~ displays of a help patch show, for the drawings: the buffer each one is set
# to, the time span sent into its left two inlets, the samples the buffer~ loads from the
# package's media folder and, if asked, those samples after one click on each align or
# alignto message of the patcher (as crestsync~ does with its default attributes).
import os
import struct
import wave

import patcher as P

OBJECT = "crestsync~"


def words_of(box):
    return str(box.get("text", "")).split()


def sound_of(path):
    """(first channel as a buffer~ holds it, sample rate) of a 16-bit sound file, or None."""
    try:
        with wave.open(path) as f:
            if f.getsampwidth() != 2:
                return None
            frames, channels = f.getnframes(), f.getnchannels()
            data = struct.unpack("<%dh" % (frames * channels), f.readframes(frames))[::channels]
            return [v / 32768.0 for v in data], f.getframerate()
    except (OSError, wave.Error, EOFError, struct.error):
        return None


def loaded_buffers(top, media_dir):
    """Buffer name -> (samples, rate), from `replace FILE` messages wired to `buffer~ NAME`."""
    buffers = {}
    for _, patcher, _ in P.walk(top):
        boxes = {b.get("id"): b for b in P.boxes_of(patcher)}
        for src, _, dst, _, _ in P.cords_of(patcher):
            words, target = words_of(boxes.get(src, {})), words_of(boxes.get(dst, {}))
            if boxes.get(src, {}).get("maxclass") == "message" and words[:1] == ["replace"] \
                    and len(words) > 1 and target[:1] == ["buffer~"] and len(target) > 1:
                sound = sound_of(os.path.join(media_dir, words[1]))
                if sound is not None:
                    buffers[target[1]] = sound
    return buffers


def first_peak(values):
    return max(range(len(values)), key=lambda i: (abs(values[i]), -i))


def aligned(patcher, buffers):
    """BUFFERS after one click on each align and alignto message wired to the object in
    PATCHER, in the order of the cords: each target gets its source behind as many zeros as
    put its peak on the latest peak, at the first source's rate (resize on, channel 1). A
    request that names a source without samples, or a target that is no buffer~ of the
    patcher, is left out: it ends in an error."""
    boxes = {b.get("id"): b for b in P.boxes_of(patcher)}
    names = {words_of(b)[1] for b in boxes.values() if words_of(b)[:1] == ["buffer~"] and
             len(words_of(b)) > 1}
    result = dict(buffers)
    for src, _, dst, _, _ in P.cords_of(patcher):
        words = words_of(boxes.get(src, {}))
        if boxes.get(src, {}).get("maxclass") != "message" or \
                P.box_class(boxes.get(dst, {})) != OBJECT or words[:1] not in (["align"],
                                                                               ["alignto"]):
            continue
        half = (len(words) - 1) // 2
        pairs = [(n, n) for n in words[1:]] if words[0] == "align" else \
            list(zip(words[1:1 + half], words[1 + half:]))
        if not pairs or (words[0] == "alignto" and len(words) % 2 == 0) or \
                any(t not in names or not result.get(s, ([], 0))[0] for t, s in pairs):
            continue
        sources = {s: result[s] for _, s in pairs}
        latest = max(first_peak(values) for values, _ in sources.values())
        rate = sources[pairs[0][1]][1]
        for target, source in pairs:
            values = sources[source][0]
            result[target] = ([0.0] * (latest - first_peak(values)) + values, rate)
    return result


def shown_buffer(box, boxes, cords):
    """The buffer a waveform~ is set to by a `set NAME` message wired into its left inlet."""
    for src, _, dst, inlet, _ in cords:
        words = words_of(boxes.get(src, {}))
        if dst == box.get("id") and inlet == 0 and \
                boxes.get(src, {}).get("maxclass") == "message" and words[:1] == ["set"] and \
                len(words) > 1:
            return words[1]
    return None


def display_span(box, boxes, cords):
    """(start, length) in ms that number messages send into a waveform~'s left two inlets;
    None for a part not sent (the display then shows its buffer from 0, or whole)."""
    span = [None, None]
    for src, _, dst, inlet, _ in cords:
        words = words_of(boxes.get(src, {}))
        if dst == box.get("id") and inlet in (0, 1) and len(words) == 1 and \
                boxes.get(src, {}).get("maxclass") == "message":
            try:
                span[inlet] = float(words[0])
            except ValueError:
                pass
    return tuple(span)


def envelope(values, rate, span, columns):
    """(lowest, highest) sample of each of COLUMNS equal parts of SPAN (ms; None parts: from
    0, to the end) of VALUES; None for a part past the buffer's end."""
    start = (span[0] or 0.0) * rate / 1000.0
    length = span[1] * rate / 1000.0 if span[1] else len(values) - start
    parts = []
    for c in range(columns):
        first = int(start + length * c / columns)
        last = max(int(start + length * (c + 1) / columns), first + 1)
        part = values[max(first, 0):min(last, len(values))]
        parts.append((min(part), max(part)) if part else None)
    return parts
