# The key sentences of the help's comments, each held with what it states: a row names the
# patcher whose comments must say it and a check of the fact, shown by the tab as simulated
# (help_views.View), by a small request run through the real module (crestsync-host), or, for
# what only the other module or the host shows, by the transcripts' goldens (a 32-bit module's
# lines in tests/transcripts/*/NAME.expected, the 64-bit one's in NAME.max64.expected) and the
# package README. A comment that loses a sentence, or says its opposite, fails; so does a fact
# that stops holding while the sentence stays.
import os
import re

import help_views as V
import simulate as S


class Context:
    """What the checks read: the simulated VIEWS, RUN (a crestsync-host script -> its output
    lines), WORKING ((tab, selector) of every working request), the transcripts folder and the
    package README's text."""

    def __init__(self, views, run, working, transcripts, readme):
        self.views = {v.path: v for v in views}
        self.run, self.working, self.transcripts, self.readme = run, working, transcripts, readme


def request(ctx, message, buffers, **attributes):
    """MESSAGE run by the module on BUFFERS (name -> (channels, rate)) with ATTRIBUTES over the
    defaults: (the buffers after it, the console lines, the bangs)."""
    held = {n: S.Buffer([list(c) for c in channels], rate) for n, (channels, rate) in
            buffers.items()}
    module = V.ModuleRequest(ctx.run)
    module(message.split(), dict(S.ATTRIBUTES, **attributes), held)
    return held, module.runs[-1]["reports"], module.runs[-1]["bangs"]


def golden(ctx, name, module):
    """The golden transcript NAME of MODULE ("32-bit", "64-bit"), as one text."""
    for folder in sorted(os.listdir(ctx.transcripts)):
        path = os.path.join(ctx.transcripts, folder, name + (".max64" if module == "64-bit" else
                                                             "") + ".expected")
        if os.path.isfile(path):
            with open(path, encoding="utf-8") as f:
                return f.read()
    return ""


# ---- facts the tabs show


def tabs_for(pairs, attributes):
    """Each (tab, selector) of PAIRS has a working request, and the attributes tab an attrui of
    each of ATTRIBUTES."""
    def check(ctx):
        missing = [p for p in pairs if p not in ctx.working]
        view = ctx.views.get("top/attributes")
        controls = {b.get("attr") for b in view.boxes.values()} if view else set()
        missing += [a for a in attributes if a not in controls]
        return "no working request or attrui for %s" % missing if missing else None
    return check


def behind_leading_zeros(path):
    """Every target of the tab's working requests is its source behind the zeros that move its
    peak onto the latest one: the zeros lead, the source follows whole."""
    def check(ctx):
        view = ctx.views[path]
        for click in view.working():
            for target, source in zip(click.targets, click.sources):
                was = view.opened.buffers[source].channels[0]
                now = click.tab.buffers[target].channels[0]
                ahead = len(now) - len(was)
                if ahead < 0 or any(now[:ahead]) or now[ahead:] != was:
                    return "%s is not %s behind leading zeros" % (target, source)
        moved = [len(c.tab.buffers[t].channels[0]) - len(view.opened.buffers[s].channels[0])
                 for c in view.working() for t, s in zip(c.targets, c.sources)]
        return None if any(moved) else "no target was moved"
    return check


def sources_stay(path):
    def check(ctx):
        return V.claim_sources_unchanged(ctx.views[path], None, None)
    return check


def bangs_on_success(path, failing=None):
    """The tab's working requests bang once; its request failing (FAILING: an attribute setting
    that makes it fail; else a buffer the request names removed) posts an error and no bang."""
    def check(ctx):
        view = ctx.views[path]
        if not view.working() or any(sum(r["bangs"] for r in c.runs) != 1
                                     for c in view.working()):
            return "its requests do not each bang once"
        click = view.working()[0]
        buffers = {n: (b.channels, b.rate) for n, b in view.opened.buffers.items()}
        attributes = {}
        if failing:
            attributes[failing[0]] = failing[1]
        else:
            buffers.pop(click.sources[-1])
        _, reports, bangs = request(ctx, " ".join(click.words), buffers, **attributes)
        return None if reports and not bangs else \
            "a failing request posts %s and bangs %d times" % (reports, bangs)
    return check


# ---- facts small requests show


def largest_magnitude(ctx):
    """The peak is the sample of largest magnitude (here negative, after a smaller one), and
    every buffer is delayed by leading zeros onto the latest."""
    a, b = [0.0, 0.5, 0.0, -1.0, 0.0], [1.0, 0.0, 0.0, 0.0, 0.0]
    got, reports, _ = request(ctx, "align a b", {"a": ([a], 48000.0), "b": ([b], 48000.0)})
    want = {"a": a, "b": [0.0] * 3 + b}
    return None if not reports and all(got[n].channels[0] == v for n, v in want.items()) else \
        "the module gives %s" % {n: got[n].channels[0] for n in got}


def rates_differ(ctx):
    """Sources at differing rates (one with none) warn, are still aligned (a bang), and the
    targets get the first nonzero rate."""
    got, reports, bangs = request(ctx, "align a b c", {"a": ([[0.0, 1.0]], 0.0),
                                                       "b": ([[1.0, 0.0]], 48000.0),
                                                       "c": ([[0.0, 1.0]], 44100.0)})
    rates = {n: got[n].rate for n in got}
    return None if bangs == 1 and reports and all(r.startswith("warning:") for r in reports) \
        and set(rates.values()) == {48000.0} and got["b"].channels[0] == [0.0, 1.0, 0.0] else \
        "the module posts %s, bangs %d times, gives rates %s" % (reports, bangs, rates)


def no_room(ctx):
    """A target with no room (a buffer~ of no channels) is reported by name, the other target
    is still written, and no bang follows."""
    out = ctx.run("buffer s 3 1 48000\nset s 0 0 0.25 1 0.25\nbuffer full 3 0 48000\n"
                  "buffer ok 1 1 48000\nnew crestsync~\nsend alignto full ok s s\nprint ok\n")
    return None if "error: crestsync~: not enough room in buffer full" in out and \
        "ok[0]: 0.25 1 0.25" in out and "bang" not in out else "the module gives %s" % out


def writechan_wraps(ctx):
    """writechan 3 into a target of two channels writes its first channel."""
    got, reports, _ = request(ctx, "alignto t s", {"t": ([[0.0] * 3, [0.0] * 3], 48000.0),
                                                   "s": ([[0.5, 1.0, 0.5]], 48000.0)},
                              writechan=3)
    return None if not reports and got["t"].channels == [[0.5, 1.0, 0.5], [0.0] * 3] else \
        "writechan 3 gives %s %s" % (reports, got["t"].channels)


def rest_zeroed(ctx):
    """With resize off a longer target keeps its length, and the rest of the channel written
    is zeroed (what it held before is gone)."""
    got, reports, _ = request(ctx, "alignto t s", {"t": ([[1.0] * 6], 48000.0),
                                                   "s": ([[0.5, 1.0, 0.5]], 48000.0)},
                              resize=0)
    return None if not reports and got["t"].channels == [[0.5, 1.0, 0.5, 0.0, 0.0, 0.0]] else \
        "resize 0 gives %s %s" % (reports, got["t"].channels)


# ---- facts of the modules, from the transcripts' goldens and the package README


def goldens(*wanted):
    """Each (transcript, module, pattern) of WANTED: that module's golden holds the pattern
    (a leading "!": does not)."""
    def check(ctx):
        for name, module, pattern in wanted:
            found = re.search(pattern.lstrip("!"), golden(ctx, name, module), re.M)
            if bool(found) == pattern.startswith("!"):
                return "the %s module's %s transcript %s %r" % (
                    module, name, "holds" if found else "lacks", pattern.lstrip("!"))
        return None
    return check


def readme_says(*wanted):
    def check(ctx):
        missing = [w for w in wanted if w not in ctx.readme]
        return "the package README does not say %s" % missing if missing else None
    return check


def both(*checks):
    def check(ctx):
        return next((w for w in (c(ctx) for c in checks) if w), None)
    return check


REFUSED = r"cannot use wavestore~ \S+: this 64-bit module"
# (patcher, sentence, what it states, check(Context) -> what is shown instead, or None)
PROSE = [
    ("top", "basic for align, alignto for alignto, attributes for resize, readchan and "
     "writechan", "which tab shows what",
     tabs_for([("basic", "align"), ("alignto", "alignto")], ("resize", "readchan", "writechan"))),
    ("top/basic", "every peak moves to the latest one", "align moves the peaks",
     behind_leading_zeros("top/basic")),
    ("top/basic", "behind leading zeros", "the zeros go before the material",
     behind_leading_zeros("top/basic")),
    ("top/basic", "Bangs when every buffer was written", "a bang on success only",
     bangs_on_success("top/basic")),
    ("top/alignto", "source i, aligned with the others, is written into target i",
     "alignto writes source i into target i", behind_leading_zeros("top/alignto")),
    ("top/alignto", "The sources stay as they are", "alignto leaves its sources",
     sources_stay("top/alignto")),
    ("top/alignto", "Bangs when every target was written", "a bang on success only",
     bangs_on_success("top/alignto")),
    ("top/attributes", "Off: it keeps its length; the rest is zeroed", "resize 0",
     rest_zeroed),
    ("top/attributes", "past a target's channel count it wraps around", "writechan wraps",
     writechan_wraps),
    ("top/attributes", "Bangs when both targets were written.", "a bang on success only",
     bangs_on_success("top/attributes", ("readchan", 2))),
    ("top/?", "it finds the sample of largest magnitude and delays every buffer by leading "
     "zeros, so that all peaks fall on the same sample", "what a peak is", largest_magnitude),
    ("top/console", "a request with an error sends no bang", "no bang on an error",
     both(bangs_on_success("top/basic"), no_room)),
    ("top/console", "a target that fails while being written is reported, and the other "
     "targets are still written", "a failing target spares the others", no_room),
    ("top/console", "The alignment still happens; the targets get the first nonzero rate",
     "differing rates warn only", rates_differ),
    ("top/console", "It is reported by name; the other targets are still written, and no bang "
     "follows", "no room in a target", no_room),
    ("top/console", "nor, for the 32-bit module, a read-only sample store, wavestore~",
     "the 32-bit module reads wavestore~ sources",
     goldens(("integer_sources", "32-bit", r"^bang$"),
             ("integer_sources", "32-bit", "!" + REFUSED),
             ("integer_sources", "64-bit", REFUSED))),
    ("top/console", "The 32-bit module also says this of a wavestore~ target, while the other "
     "targets are still written", "the 32-bit module refuses a wavestore~ target by name",
     goldens(("wavestore_target", "32-bit", r"^error: crestsync~: no buffer of name ws$"),
             ("wavestore_target", "32-bit", r"^t\[0\]: 0 0\.5 0"),
             ("wavestore_target", "64-bit", "!no buffer of name ws"))),
    ("top/console", "the 64-bit module refuses every wavestore~ first",
     "the 64-bit module refuses wavestore~ before anything",
     goldens(("wavestore_target", "64-bit", r"\A" + "error: crestsync~: " + REFUSED),
             ("wavestore_target", "64-bit", r"^t\[0\]: 0 0 0 0 0 0$"))),
    ("top/console", "the 64-bit module (Max 8 and 9, and 64-bit Max 6.1 and 7) takes no "
     "wavestore~, as source or target", "who loads the 64-bit module",
     both(readme_says("| Max 8 and 9 (64-bit only) | `externals/crestsync~.mxe64`",
                      "The 64-bit applications of Max 6.1 and 7 look for the `.mxe64`"),
          goldens(("integer_sources", "64-bit", REFUSED),
                  ("wavestore_target", "64-bit", REFUSED)))),
]


def check_help_prose(ctx, fail):
    for path, sentence, what, check in PROSE:
        view = ctx.views.get(path)
        said = " ".join(V.text_of(b) for b in view.boxes.values()
                        if b.get("maxclass") == "comment") if view else ""
        if sentence not in said:
            fail("%s does not say %r (%s)" % (path, sentence, what))
            continue
        wrong = check(ctx)
        if wrong:
            fail("%s says %r (%s), but %s" % (path, sentence, what, wrong))
