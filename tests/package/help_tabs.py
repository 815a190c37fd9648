# What the help patch offers the users of the package's hosts, beyond documenting the class: saved
# by a version of the package's range, laid out as the hosts' own help files are (tabs basic,
# alignto, attributes, console and "?", the help starter on the top patcher, which names the first
# tab and the "?" one, headers of the hosts' sizes), a "?" tab with a text of its own, a waveform~
# for every buffer a request names, storing its buffer's name and set to it when the buffer is
# loaded and when the object writes it, then given the tab's common time span, an alignto tab's
# displays labelled as targets and sources, attrui boxes for the attributes, buffers filled from a
# loadbang, what the help is about shown and all its wiring hidden, worded as the hosts' users say
# it (and naming the module where the two modules differ), and buffer names of the package's own,
# one buffer~ box each. Cords are followed into left inlets only, as only those make a box send; a
# message reaches the object straight or through triggers that pass it on (patcher.senders_into).
import os
import re

import help_views as V
import patcher as P

TABS = ["basic", "alignto", "attributes", "console", "?"]
# The working request each tab shows.
TAB_REQUESTS = {"basic": "align", "alignto": "alignto", "attributes": "alignto"}
# Saved by a version with tabs, on the architecture the package's module is built for.
APP_MAJOR, APP_ARCHITECTURE = 7, "x86"
# Boxes that send from their outlets right to left, one after the other.
TRIGGERS = ("t", "trigger")
# Boxes the help shows, beside the object, the messages that reach it and, on the top patcher,
# the boxes of the tabs (Max 6.1, without tabs, opens them by a double-click); every other box
# is wiring, and hidden.
SHOWN = ("waveform~", "attrui", "button", "jsui", "comment", "number", "flonum")
# A tab whose request is alignto labels its displays of targets and of sources with these.
GROUP_LABELS = V.GROUP_LABELS
# The "?" tab names the menu item of an object box that opens its reference page.
REFERENCE_MENU = "Open %s Reference"
# The hosts' header scripts: (box class, script, least and most height the hosts' help files
# give it) for the top patcher, which names the object, and for each tab but "?", which also
# shows the reference page's digest and description. Both are drawn with no border and let
# clicks through (border 0, ignoreclick 1).
TOP_HEADER = ("jsui", "helpname.js", 53, 58)
TAB_HEADER = ("jsui", "helpdetails.js", 96, 170)
HEADER_SETTINGS = {"border": 0, "ignoreclick": 1}
# On the top patcher, the host's script that fills the "?" tab, and the names it finds the
# tabs by: (tab, varname of the box that holds it).
STARTER = "js helpstarter.js"
TAB_NAMES = [("basic", "basic_tab"), ("?", "q_tab")]
# Words the hosts' users would not use, with what to say: (where, pattern, instead). The top
# patcher is read only in Max 6.1 (no tabs), whose console is the Max window; tabs in Max 7
# and later, where it is the Max Console; BOTH_CONSOLES names it for both, anywhere. Quoted
# console messages are left out.
# The two modules take a wavestore~ differently (the 64-bit one refuses it): what a comment
# says of one, outside quoted console lines, names the module it holds for.
MODULE_WORDS = (r"\bwavestore~", r"\b(32|64)-bit module\b")
WORDING = [("all", r"\bframes?\b", "sample"),
           ("tabs", r"\bMax window\b", "Max Console"),
           ("top", r"\bMax Console\b", "Max Console (the Max window in Max 6.1)")]
BOTH_CONSOLES = WORDING[-1][2]


def is_number(words):
    return len(words) == 1 and re.match(r"-?(\d+\.?\d*|\.\d+)$", words[0]) is not None


def words_of(box):
    return str(box.get("text", "")).split()


def is_loading(box):
    """Boxes that fill the buffers when the patch opens."""
    return P.box_class(box) in ("loadbang", "buffer~") or \
        (box.get("maxclass") == "message" and words_of(box)[:1] == ["replace"])


def patchers(top):
    """Every patcher as (path, boxes by id, cords as (source box, outlet, destination box,
    inlet, patchline) between boxes it has)."""
    for path, patcher, _ in P.walk(top):
        boxes = {b.get("id"): b for b in P.boxes_of(patcher)}
        yield path, boxes, [(boxes[s], o, boxes[d], i, line) for s, o, d, i, line in
                            P.cords_of(patcher) if s in boxes and d in boxes]


def reached(starts, cords):
    """Ids of the boxes that what leaves the outlets STARTS ((box, outlet) pairs) goes on to
    make act: along cords into left inlets, the ones that make a box send (a message box's
    right inlet only sets its text), and on from every outlet of each box reached."""
    seen, todo = set(), list(starts)
    while todo:
        box, outlet = todo.pop()
        for src, o, dst, inlet, _ in cords:
            if src is box and outlet in (None, o) and inlet == 0 and id(dst) not in seen:
                seen.add(id(dst))
                todo.append((dst, None))
    return seen


def senders_of(cls, boxes, cords):
    """(sending box, crestsync~ box) for each box whose message reaches an object box."""
    raw = [(s.get("id"), o, d.get("id"), i, line) for s, o, d, i, line in cords]
    return [(boxes[key], obj) for obj in boxes.values() if P.box_class(obj) == cls["name"]
            for key in P.senders_into(boxes, raw, obj.get("id"))]


def requests_of(cls, boxes, cords):
    """(request words, targets, sources, crestsync~ box) of each align or alignto message that
    reaches the object: align names buffers that are both, alignto the targets then the
    sources."""
    found = []
    for src, obj in senders_of(cls, boxes, cords):
        words = words_of(src)
        if src.get("maxclass") == "message" and words[:1] in (["align"], ["alignto"]):
            half = (len(words) - 1) // 2
            found.append((words, words[1:] if words[0] == "align" else words[1:1 + half],
                          words[1:] if words[0] == "align" else words[1 + half:], obj))
    return found


def buffers_of(boxes):
    """Buffer name -> its buffer~ box."""
    return {words_of(b)[1]: b for b in boxes.values()
            if P.box_class(b) == "buffer~" and len(words_of(b)) > 1}


def file_messages_into(box, cords):
    """The `replace FILE` and `read FILE` message boxes wired into BOX's left inlet."""
    return [src for src, _, dst, inlet, _ in cords if dst is box and inlet == 0 and
            src.get("maxclass") == "message" and words_of(src)[:1] in (["replace"], ["read"])]


def check_saved_for_hosts(top, versions, fail):
    """Saved by a version with tabs, within the package's Max VERSIONS (number tuples from
    max_version_min to max_version_max; None for a missing max: no upper bound), on the
    architecture its module is built for."""
    for path, patcher, _ in P.walk(top):
        app = patcher.get("appversion", {})
        saved = tuple(app.get(key) for key in ("major", "minor", "revision"))
        if app.get("major") != APP_MAJOR or app.get("architecture") != APP_ARCHITECTURE or \
                versions[0] is None or None in saved or not versions[0] <= saved or \
                (versions[1] is not None and not saved <= versions[1]):
            fail("%s: saved by %s %s, wants %d.x %s from %s to %s" %
                 (path, ".".join(map(str, saved)), app.get("architecture"), APP_MAJOR,
                  APP_ARCHITECTURE, ".".join(map(str, versions[0] or ["?"])),
                  ".".join(map(str, versions[1] or ["any"]))))


def check_header(where, boxes, header, name, fail):
    """BOXES hold one header box of kind HEADER naming the object NAME, of the hosts' height,
    with their settings."""
    kind, script, low, high = header
    found = [b for b in boxes if b.get("maxclass") == kind and b.get("filename") == script and
             b.get("jsarguments") == [name]]
    if len(found) != 1:
        fail("%s has %d headers (%s %s %s), wants one" % (where, len(found), kind, script, name))
        return
    height = found[0].get("patching_rect", [0, 0, 0, 0])[3]
    if not low <= height <= high:
        fail("%s: the %s header is %g px tall; the hosts' help files make it %d to %d" %
             (where, script, height, low, high))
    for key, value in HEADER_SETTINGS.items():
        if found[0].get(key) != value:
            fail("%s: the %s header has %s %s, wants %s" % (where, script, key, found[0].get(key),
                                                         value))


def check_tabs(top, cls, digest, fail):
    holders = [b for b in P.boxes_of(top) if isinstance(b.get("patcher"), dict)]
    names = [" ".join(words_of(b)[1:]) for b in holders]
    if names != TABS or any(P.box_class(b) != "p" for b in holders):
        fail("help tabs %s, wants p boxes %s" % (names, TABS))
    check_header("the top patcher", P.boxes_of(top), TOP_HEADER, cls["name"], fail)
    starters = [b for b in P.boxes_of(top) if words_of(b) == STARTER.split() + [cls["name"]]]
    if len(starters) != 1 or starters[0].get("maxclass") != "newobj":
        fail("the top patcher has %d `%s %s` boxes, wants one" % (len(starters), STARTER,
                                                               cls["name"]))
    for tab, varname in TAB_NAMES:
        named = [" ".join(words_of(b)[1:]) for b in holders if b.get("varname") == varname]
        if named != [tab]:
            fail("the box of help tab %s is not the one named %s (named: %s)" %
                 (tab, varname, named))
    for name, box in zip(names, holders):
        inner = box["patcher"]
        if not P.is_tab(inner):
            fail("help sub-patcher %s is not shown on a tab (showontab 1)" % name)
        if name == "?":
            kinds = {b.get("maxclass") for b in P.boxes_of(inner)}
            if kinds != {"comment"}:
                fail("help tab ? holds %s, wants a text of its own: comments only" %
                     sorted(kinds))
            menu = '"%s"' % (REFERENCE_MENU % cls["name"])
            if not any(menu in str(b.get("text", "")) for b in P.boxes_of(inner)):
                fail("help tab ? does not say how to open the reference page: wants %s" % menu)
            continue
        check_header("help tab " + name, P.boxes_of(inner), TAB_HEADER, cls["name"], fail)
    # Hosts with tabs do not show the top patcher (showrootpatcherontab 0): its text is read
    # only where there are no tabs, so it does not speak of them.
    for box in P.boxes_of(top):
        if top.get("showrootpatcherontab") == 0 and box.get("maxclass") == "comment" and \
                re.search(r"\btabs?\b", str(box.get("text", "")), re.IGNORECASE):
            fail("top/%s: %r speaks of tabs, but only a Max without tabs shows the top patcher" %
                 (box.get("id"), box.get("text")))
    if " ".join(str(top.get("digest", "")).split()) != " ".join(digest.split()):
        fail("help patch digest %r, reference page digest %r" % (top.get("digest"), digest))


def check_wording(top, fail):
    """The comments say what WORDING says instead of the words its hosts' users would not use."""
    for path, patcher, _ in P.walk(top):
        for box in P.boxes_of(patcher):
            if box.get("maxclass") != "comment":
                continue
            text = re.sub(r'"[^"]*"', "", str(box.get("text", "")))
            if re.search(MODULE_WORDS[0], text) and not re.search(MODULE_WORDS[1], text):
                fail("%s/%s: %r speaks of wavestore~ without naming the module it holds for "
                     "(the 32-bit module or the 64-bit module)" %
                     (path, box.get("id"), box.get("text")))
            named = text.replace(BOTH_CONSOLES, "")
            for where, pattern, instead in WORDING:
                if where in ("all", "top" if path == "top" else "tabs") and \
                        re.search(pattern, named):
                    fail("%s/%s: %r says %s; a user of the host would say %s" %
                         (path, box.get("id"), box.get("text"),
                          re.search(pattern, named).group(0), instead))


def check_tab_contents(top, cls, working, fail):
    """Per tab: displays of the buffers its requests name, attrui controls, hidden loading."""
    for request_tab, selector in TAB_REQUESTS.items():
        if (request_tab, selector) not in working:
            fail("help tab %s has no working %s request" % (request_tab, selector))
    attrui_of = {}
    for path, boxes, cords in patchers(top):
        tab = path.split("/")[1] if "/" in path else "top"
        shown = {words_of(src)[1] for src, _, dst, inlet, _ in cords
                 if dst.get("maxclass") == "waveform~" and inlet == 0 and
                 src.get("maxclass") == "message" and words_of(src)[:1] == ["set"] and
                 len(words_of(src)) > 1}
        for src, _ in senders_of(cls, boxes, cords):
            if src.get("maxclass") == "attrui":
                attrui_of.setdefault(src.get("attr"), []).append(tab)
            words = words_of(src)
            if src.get("maxclass") == "message" and words[:1] and words[0] in cls["attrs"]:
                fail("%s: %s sets an attribute of %s; the help uses attrui for that" %
                     (path, src.get("id"), cls["name"]))
        requests = requests_of(cls, boxes, cords) if tab in TAB_REQUESTS else []
        for words, _, _, _ in requests:
            for name in sorted(set(words[1:]) - shown):
                fail("%s: %r names %s, which no waveform~ shows" % (path, " ".join(words), name))
        labels = {str(b.get("text", "")) for b in boxes.values()
                  if b.get("maxclass") == "comment" and P.font_of(b, {})[1]}
        if any(words[0] == "alignto" for words, _, _, _ in requests) and \
                not set(GROUP_LABELS) <= labels:
            fail("%s: the displays of the alignto request's targets and sources are not "
                 "labelled %s in bold (labels: %s)" % (path, " and ".join(GROUP_LABELS),
                                                       sorted(labels)))
        for box in boxes.values():
            if is_loading(box) and box.get("hidden") != 1:
                fail("%s: loading box %s %r is not hidden" % (path, box.get("id"),
                                                              box.get("text")))
        for src, outlet, dst, inlet, line in cords:
            if is_loading(src) and is_loading(dst) and line.get("hidden") != 1:
                fail("%s: loading cord %s -> %s is not hidden" % (path, src.get("id"),
                                                                  dst.get("id")))
    for name in cls["attrs"]:
        if "attributes" not in attrui_of.get(name, []):
            fail("help tab attributes has no attrui for %s wired to %s" % (name, cls["name"]))


def check_displays(top, cls, fail):
    """Every waveform~ stores the name of its buffer (buffername), so that it shows it as the
    patch opens, and is set to it by a `set NAME [CHANNEL]` message into its left inlet, which
    the buffer~'s right outlet (its bang once a file is read) reaches where the buffer is
    loaded, and the object's outlet where the object writes the buffer; no bang goes straight
    into a waveform~, which does not take one. After each set the display gets its time span,
    the same for every display of a patcher, so that a sample lies at the same place in all."""
    for path, boxes, cords in patchers(top):
        buffers = buffers_of(boxes)
        writers = {}
        for _, targets, _, obj in requests_of(cls, boxes, cords):
            for name in targets:
                writers.setdefault(name, []).append(obj)
        spans = {}
        for display in (b for b in boxes.values() if b.get("maxclass") == "waveform~"):
            where = "%s/%s" % (path, display.get("id"))
            for src, outlet, dst, _, _ in cords:
                types = src.get("outlettype", [])
                if dst is display and outlet < len(types) and types[outlet] == "bang":
                    fail("%s: a bang from %s %s goes straight into the waveform~" %
                         (where, src.get("id"), P.box_class(src)))
            setters = [src for src, _, dst, inlet, _ in cords if dst is display and inlet == 0
                       and src.get("maxclass") == "message" and words_of(src)[:1] == ["set"]]
            names = {" ".join(words_of(s)[1:2]) for s in setters}
            if len(setters) != 1 or next(iter(names)) not in buffers:
                fail("%s: the waveform~ is set by %s, wants one `set NAME [CHANNEL]` message of "
                     "a buffer~ of the tab into its left inlet" % (where, sorted(names)))
                continue
            name = names.pop()
            if display.get("buffername") != name:
                fail("%s: the waveform~ of %s stores the buffer name %r" %
                     (where, name, display.get("buffername")))
            origins = ([("the load of buffer~ %s" % name, buffers[name], 1)]
                       if file_messages_into(buffers[name], cords) else []) + \
                [("the bang of %s %s" % (cls["name"], obj.get("id")), obj, 0)
                 for obj in writers.get(name, [])]
            if not origins:
                fail("%s: the waveform~ of %s is set neither when it is loaded nor when %s "
                     "writes it" % (where, name, cls["name"]))
            for what, box, outlet in origins:
                if not any(id(s) in reached([(box, outlet)], cords) for s in setters):
                    fail("%s: %s does not reach the left inlet of `set %s` (%s)" %
                         (where, what, name, ", ".join(s.get("id") for s in setters)))
            # The span (start and length in ms, into the left two inlets) follows every set:
            # each cord into the set message leaves a trigger, which fires right to left, on an
            # outlet to the right of those that send the span.
            span = [[m for m, _, d, i, _ in cords if d is display and i == inlet and
                     m.get("maxclass") == "message" and is_number(words_of(m))]
                    for inlet in (0, 1)]
            spans.setdefault(tuple(tuple(sorted(m.get("text") for m in part))
                                   for part in span), []).append(display.get("id"))
            for src, outlet, dst, inlet, _ in cords:
                later = {id(d) for t, o, d, i, _ in cords if t is src and o < outlet and i == 0}
                if any(dst is s for s in setters) and inlet == 0 and not (
                        P.box_class(src) in TRIGGERS and
                        all(len(part) == 1 and id(part[0]) in later for part in span)):
                    fail("%s: `set %s` (%s) is not followed by the display's start and length: "
                         "wants them sent from the outlets left of %s %s's" %
                         (where, name, dst.get("id"), P.box_class(src), src.get("id")))
        if len(spans) > 1:
            fail("%s: the waveform~ displays show different time spans (start, length): %s" %
                 (path, sorted(spans.items())))


def check_loading(top, cls, media, fail):
    """Every buffer~ that a file fills, and every source of a tab's example request, is filled
    when the patch opens: a loadbang reaches a `replace FILE` or `read FILE` message, FILE in
    the folder MEDIA, wired into the buffer~'s left inlet."""
    for path, boxes, cords in patchers(top):
        opened = reached([(b, 0) for b in boxes.values() if P.box_class(b) == "loadbang"], cords)
        sources = set()
        for _, _, names, _ in requests_of(cls, boxes, cords) \
                if path.split("/")[-1] in TAB_REQUESTS else []:
            sources |= set(names)
        buffers = buffers_of(boxes)
        for name in sorted(sources - set(buffers)):
            fail("%s: the source %s of the example is no buffer~ of the tab" % (path, name))
        for name, box in sorted(buffers.items()):
            fills = file_messages_into(box, cords)
            if (fills or name in sources) and not any(
                    id(m) in opened and len(words_of(m)) == 2 and
                    os.path.isfile(os.path.join(media, words_of(m)[1])) for m in fills):
                fail("%s/%s: buffer~ %s is not filled when the help opens: wants a loadbang "
                     "reaching a `replace FILE` message (FILE in media/) into its left inlet" %
                     (path, box.get("id"), name))


def check_shown(top, cls, fail):
    """The boxes the help is about are shown: the object, the displays, the attribute
    controls, the buttons, the number boxes, the header, the comments, every message box that
    reaches the object and the top patcher's boxes of the tabs. All others, its wiring, are
    hidden: in a locked tab they would be clutter, and a click on one would send a part of
    what the wiring sends."""
    for path, boxes, cords in patchers(top):
        objects = {id(b) for b in boxes.values() if P.box_class(b) == cls["name"]}
        for box in boxes.values():
            about = P.box_class(box) in (cls["name"],) + SHOWN or \
                (path == "top" and isinstance(box.get("patcher"), dict)) or \
                (box.get("maxclass") == "message" and bool(reached([(box, 0)], cords) & objects))
            if about and box.get("hidden") == 1:
                fail("%s/%s: %s %r is hidden, but the help is about it" %
                     (path, box.get("id"), P.box_class(box), box.get("text", "")))
            elif not about and box.get("hidden") != 1:
                fail("%s/%s: %s %r is wiring, but shown" %
                     (path, box.get("id"), P.box_class(box), box.get("text", "")))


def check_buffer_names(top, package, fail):
    """Buffers of the help are named PACKAGE.SOMETHING, so the help never touches a user's, and
    each name has one buffer~ box: buffer~ boxes of one name share their samples, so a tab
    would align or reload another tab's buffer."""
    places = {}
    for path, patcher, _ in P.walk(top):
        for box in P.boxes_of(patcher):
            words = words_of(box)
            if P.box_class(box) == "buffer~":
                named = words[1:2]
                places.setdefault(" ".join(named), []).append("%s/%s" % (path, box.get("id")))
            elif box.get("maxclass") == "message" and words[:1] in (["set"], ["align"],
                                                                    ["alignto"]):
                named = [w for w in words[1:] if not w.replace(".", "").isdigit()]
            else:
                continue
            for name in named:
                if not name.startswith(package + "."):
                    fail("%s/%s: buffer name %s is not the package's own (%s.NAME)" %
                         (path, box.get("id"), name, package))
    for name, where in sorted(places.items()):
        if len(where) > 1:
            fail("buffer~ %s is made %d times, in %s; wants one buffer~ box per name" %
                 (name, len(where), ", ".join(where)))


def check_help_tabs(top, cls, working, versions, digest, package, media, fail):
    check_saved_for_hosts(top, versions, fail)
    check_tabs(top, cls, digest, fail)
    check_wording(top, fail)
    check_tab_contents(top, cls, working, fail)
    check_displays(top, cls, fail)
    check_loading(top, cls, media, fail)
    check_shown(top, cls, fail)
    check_buffer_names(top, package, fail)
