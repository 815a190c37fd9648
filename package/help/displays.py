# What the displays of a help patcher show, for the drawings and the package check: the sound
# files the buffer~ boxes load from the package's media folder, the envelope a waveform~ draws
# of one channel over its time span, and the picture of a whole tab as simulate.py leaves it
# (every waveform~'s envelope, every number, flonum and attrui value), so that two states of a
# tab can be told apart as a user would see them.
import struct
import wave

import patcher as P

# A waveform~ draws this many columns fewer than its width (its border).
DISPLAY_BORDER = 4


def sound_of(path):
    """(channels as a buffer~ holds them, sample rate) of a 16-bit sound file, or None."""
    try:
        with wave.open(path) as f:
            if f.getsampwidth() != 2:
                return None
            frames, count = f.getnframes(), f.getnchannels()
            data = struct.unpack("<%dh" % (frames * count), f.readframes(frames))
            return [[v / 32768.0 for v in data[c::count]] for c in range(count)], \
                float(f.getframerate())
    except (OSError, wave.Error, EOFError, struct.error):
        return None


def envelope(values, rate, span, columns):
    """(lowest, highest) sample of each of COLUMNS equal parts of SPAN ((start, length) in ms;
    None parts: from 0, to the end) of VALUES; None for a part past the buffer's end."""
    start = (span[0] or 0.0) * rate / 1000.0
    length = span[1] * rate / 1000.0 if span[1] else len(values) - start
    parts = []
    for c in range(columns):
        first = int(start + length * c / columns)
        last = max(int(start + length * (c + 1) / columns), first + 1)
        part = values[max(first, 0):min(last, len(values))]
        parts.append((min(part), max(part)) if part else None)
    return parts


def display_envelope(tab, key):
    """The envelope the waveform~ KEY of TAB draws, or None when it shows no samples."""
    shown = tab.shown[key]
    buffer = tab.buffers.get(shown["buffer"])
    if buffer is None or not 1 <= shown["channel"] <= len(buffer.channels) or not buffer.rate:
        return None
    width = float(tab.boxes[key]["patching_rect"][2])
    return envelope(buffer.channels[shown["channel"] - 1], buffer.rate,
                    (shown["start"], shown["length"]), max(1, int(width) - DISPLAY_BORDER))


def picture(tab):
    """What TAB shows, box id -> what that box shows: a waveform~ its buffer, channel, span and
    envelope; a number, flonum or attrui its value."""
    seen = {}
    for key, shown in tab.shown.items():
        if P.box_class(tab.boxes[key]) == "waveform~":
            seen[key] = (shown["buffer"], shown["channel"], shown["start"], shown["length"],
                         tuple(display_envelope(tab, key) or ()))
        else:
            seen[key] = shown
    return seen
