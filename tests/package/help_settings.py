# The attributes tab shows what each attribute does, in the order a user clicks. Simulated with
# the request run by the real module (help_views.ModuleRequest): after a click on its request,
# with the attributes at their defaults and with each attrui at the other setting of
# simulate.SETTINGS, the tab shows every channel of every target and each target's length in ms
# and in samples (readouts its labels' buffers have), the comment beside a setting's attrui
# quotes the console lines the request then posts and says what it does to the targets (SAYS),
# no two settings look the same, and each looks the same at every host rate of HOST_RATES, with
# the host's unpromised orders the other way round and in draw_help.py's model of the request. In
# one walk through the tab that goes once from every setting to every other, each click looks as
# it does on the freshly opened tab: every click starts from the same targets.
import itertools

import displays as D
import help_views as V
import patcher as P
import simulate as S

TAB = "attributes"
# Host audio rates the tab is opened at: what it shows does not depend on them.
HOST_RATES = (S.HOST_RATE, 48000.0, 96000.0)


class State:
    """The tab opened, set to SETTING (None: the defaults) and its request clicked once."""

    def __init__(self, patcher, media, request, setting, host_rate=S.HOST_RATE,
                 order=S.ORDERS[0]):
        self.setting, self.request = setting, request
        self.opened = S.Tab(patcher, media, request, host_rate, order).open()
        self.tab = S.Tab(patcher, media, request, host_rate, order).open()
        if setting:
            self.tab.set_attribute(*setting)
        self.keys = S.requests_of(self.tab)
        for key in self.keys[:1]:
            self.tab.click(key)
        self.picture = D.picture(self.tab)


def text_of_label(label):
    return V.text_of(label)[:-1] if label else None


def label(setting):
    return "%s %s" % setting if setting else "the defaults"


def attributes_of(setting):
    found = dict(S.ATTRIBUTES)
    if setting:
        found[setting[0]] = setting[1]
    return found


def aligned(state):
    """Target -> what the request writes into it, from the sources as the tab opened."""
    words = str(state.tab.boxes[state.keys[0]].get("text", "")).split()
    return V.aligned(state.opened.buffers, *V.split_request(words),
                     channel=int(attributes_of(state.setting)["readchan"]) - 1)


def length_written(state):
    return all(state.tab.buffers[t].frames() == len(v) for t, v in aligned(state).items())


def length_kept(state):
    before = state.request.runs[-1]["before"]
    return all(state.tab.buffers[t].frames() == before[t][0] for t in aligned(state))


def channel_written(state):
    into = int(attributes_of(state.setting)["writechan"]) - 1
    for target, values in aligned(state).items():
        channels = state.tab.buffers[target].channels
        for c, held in enumerate(channels):
            wanted = (values + [0.0] * len(held))[:len(held)] if c == into % len(channels) \
                else [0.0] * len(held)
            if held != wanted:
                return False
    return True


def silence_kept(state):
    before = state.request.runs[-1]["before"]
    targets, _ = V.split_request(str(state.tab.boxes[state.keys[0]].get("text", "")).split())
    return all(state.tab.buffers[t].frames() == before[t][0] and before[t][2] and
               not any(any(c) for c in state.tab.buffers[t].channels) for t in targets)


# What the comment beside an attribute's attrui says the request does to the targets under a
# value of it (None: any value), the words of an on/off attribute beginning with the value they
# are said of ("On:", "Off:"), so that a comment that says them of the other value fails:
# (attribute, value, whether the request then fails (posts a console line), words, check of a
# State).
SAYS = [("resize", 1, False, "On: a target takes the length of what is written into it",
         length_written),
        ("resize", 0, False, "Off: it keeps its length", length_kept),
        ("writechan", None, False, "The channel written in every target", channel_written),
        ("readchan", 2, True, "the targets keep the silence the click gave them", silence_kept)]
# Units a target's length is read out in, each by a readout labelled with the target.
UNITS = ("ms", "samples")


def every_change(count):
    """States 0 to COUNT - 1 in an order that starts and ends at 0 and goes once from every
    state to every other (an Euler circuit of the complete directed graph)."""
    left = {a: [b for b in range(count) if b != a] for a in range(count)}
    stack, walk = [0], []
    while stack:
        if left[stack[-1]]:
            stack.append(left[stack[-1]].pop())
        else:
            walk.append(stack.pop())
    return walk[::-1]


def check_state(state, fail):
    where = "help tab %s with %s" % (TAB, label(state.setting))
    if len(state.keys) != 1:
        fail("help tab %s has %d requests, wants one" % (TAB, len(state.keys)))
        return False
    words = str(state.tab.boxes[state.keys[0]].get("text", "")).split()
    targets, _ = V.split_request(words)
    shown = {(v[0], v[1]) for k, v in state.picture.items()
             if P.box_class(state.tab.boxes[k]) == "waveform~"}
    for name in targets:
        for channel in range(1, len(state.tab.buffers[name].channels) + 1):
            if (name, channel) not in shown:
                fail("%s: no waveform~ shows channel %d of the target %s" % (where, channel, name))
    V.check_readouts(where, state.tab, fail)
    readouts = {(text_of_label(label), unit) for label, unit in
                V.readouts_of(state.tab).values()}
    for name in targets:
        for unit in UNITS:
            if (name, unit) not in readouts:
                fail("%s: no readout shows the length of the target %s in %s" %
                     (where, name, unit))
    controls = {b.get("attr"): b for b in state.tab.boxes.values() if b.get("maxclass") == "attrui"}
    reports = [line for run in state.request.runs for line in run["reports"]]
    comment = V.text_of(V.beside(state.tab.boxes, controls[state.setting[0]])) \
        if state.setting and state.setting[0] in controls else ""
    for line in reports:
        if not state.setting or '"%s"' % V.console_text(line) not in comment:
            fail('%s: the request posts "%s", which the comment beside the attrui (%r) does not '
                 'quote' % (where, line, comment))
    values = attributes_of(state.setting)
    for name, value, fails, says, check in SAYS:
        if value is not None and values[name] != value or bool(reports) != fails:
            continue
        if says not in V.text_of(V.beside(state.tab.boxes, controls.get(name, {}))):
            fail("%s: the comment beside the attrui of %s does not say %r" % (where, name, says))
        elif not check(state):
            fail("%s: the comment beside the attrui of %s says %r, but the targets show "
                 "otherwise: %s" % (where, name, says, {t: (b.frames(), len(b.channels)) for
                                                        t, b in state.tab.buffers.items()
                                                        if t in targets}))
    return True


def check_help_settings(top, media, run, fail):
    tabs = [p for path, p, _ in P.walk(top) if path == "top/" + TAB]
    if not tabs:
        fail("the help patch has no %s tab" % TAB)
        return
    patcher, states = tabs[0], [None] + S.SETTINGS
    fresh = {}
    for setting in states:
        state = State(patcher, media, V.ModuleRequest(run), setting)
        if not check_state(state, fail):
            return
        fresh[setting] = state.picture
        model = State(patcher, media, S.model_request, setting).picture
        if model != state.picture:
            fail("help tab %s with %s: draw_help.py's model and the module differ in what %s "
                 "show" % (TAB, label(setting), ", ".join(sorted(
                     k for k in state.picture if state.picture[k] != model.get(k)))))
        turned = State(patcher, media, V.ModuleRequest(run), setting, order=S.ORDERS[1]).picture
        if turned != state.picture:
            fail("help tab %s with %s shows %s otherwise when the host runs fan-outs, info~'s "
                 "outlets and loadbangs in another order: wants a trigger to fix the order" %
                 (TAB, label(setting), ", ".join(sorted(
                     k for k in state.picture if state.picture[k] != turned.get(k)))))
        for rate in HOST_RATES[1:]:
            other = State(patcher, media, V.ModuleRequest(run), setting, rate).picture
            if other != state.picture:
                fail("help tab %s with %s shows %s otherwise at a host rate of %g Hz than at %g"
                     % (TAB, label(setting), ", ".join(sorted(
                         k for k in other if other[k] != state.picture.get(k))), rate,
                        HOST_RATES[0]))
    controls = {b.get("id") for b in P.boxes_of(patcher) if b.get("maxclass") == "attrui"}
    for (a, one), (b, other) in itertools.combinations(fresh.items(), 2):
        if {k: v for k, v in one.items() if k not in controls} == \
                {k: v for k, v in other.items() if k not in controls}:
            fail("help tab %s looks the same after its request with %s and with %s" %
                 (TAB, label(a), label(b)))
    tab = S.Tab(patcher, media, V.ModuleRequest(run)).open()
    walk = every_change(len(states))
    for before, now in zip([0] + walk, walk):
        if before != now and states[before]:
            tab.set_attribute(states[before][0], S.ATTRIBUTES[states[before][0]])
        if before != now and states[now]:
            tab.set_attribute(*states[now])
        for key in S.requests_of(tab)[:1]:
            tab.click(key)
        if D.picture(tab) != fresh[states[now]]:
            fail("help tab %s: a click with %s after one with %s looks otherwise than on the "
                 "freshly opened tab (%s): a click does not start from the same targets" %
                 (TAB, label(states[now]), label(states[before]), ", ".join(sorted(
                     k for k, v in D.picture(tab).items() if v != fresh[states[now]].get(k)))))

