#!/usr/bin/env python3
# Holds the package against the class the module registers: the help patch (every tab and
# sub-patcher of it) and the reference page document every message and attribute as crestsync-host
# reports them and the ports the object's front end makes, the help patch's examples work as its
# comments say, clicked on its simulated tabs (help_views.py), its comments' key sentences hold
# (help_prose.py), and its console tab quotes every console message the object can post, its tabs
# and layout are what the hosts' users expect (help_tabs.py, help_layout.py), its attributes tab
# shows what each attribute does in any order of clicks (help_settings.py), its text fits in the
# face it is drawn in (font_widths.py), its drawings are made and the package README's is current,
# the installed package folder (and zip) is complete, and its description, READMEs and module agree
# on the hosts that can load it and where they look for packages.
# Only the host itself can show: that it loads the module and honours package-info.json, and which
# packages folders Max 6.1 searches; the tabs, and whether its tab bar leaves room for the window's
# content; the header scripts finding the reference page, and helpstarter.js filling the "?" tab
# (and whether Max 6.1 has it), and where it puts its boxes there (our text fills the tab's top);
# that an object box's context menu offers "Open crestsync~ Reference" (the "?" tab names it); its
# fonts (text room is estimated from Arial's widths, each glyph also rounded to whole pixels); the
# box counts it gives (help_layout.py's table is our assumption, info~'s outlets above all:
# simulate.py reads the rate from the first and the length in ms from the sixth; the help uses one
# outlet of each info~, and every tab must look the same whichever way round the host runs fan-outs,
# the outlets of one info~ and the loadbangs); an attrui showing its attribute's label, and the room
# its value takes (help_layout.ATTRUI_VALUE_ROOM); a trigger's `a` outlet passing a message on as it
# came, and a message box with commas sending its parts one after the other; buffer~ banging its
# right outlet once a file is read, taking `sr RATE` (the rate, samples kept), `sizeinsamps N` (the
# length, channels kept) and `clear` (silence) at once, before the next message, and boxes of one
# name sharing their samples; info~ reporting a buffer's current length and rate after `sizeinsamps`
# and `sr` or the module's resize; waveform~ showing its buffername as it opens, redrawing on `set
# NAME CHANNEL` (channels counted from 1), taking the display start and length in ms in its left two
# inlets, keeping that span when the object resizes its buffer, what it draws past its buffer's end,
# and its vertical scale; the rate of a buffer~ made with a length in ms (simulate.py takes 44.1
# kHz; help_settings.py opens the attributes tab at other rates too); whether Max 7 and later's
# toolbars take height from the window (the attributes tab's shown boxes end at y 641 of 700); what
# Max 6.1, without tabs, shows.
import argparse
import json
import os
import re
import shlex
import struct
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree
import zipfile
import zlib

# The package's scripts and the help checks are imported from the source tree, leaving no
# compiled files behind in it.
sys.dont_write_bytecode = True
sys.path[:0] = [os.path.dirname(os.path.abspath(__file__)),
                os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "package",
                             "help")]
import font_widths  # noqa: E402
import help_layout  # noqa: E402
import help_prose  # noqa: E402
import help_settings  # noqa: E402
import help_tabs  # noqa: E402
import help_views  # noqa: E402
import patcher  # noqa: E402
import simulate  # noqa: E402

# Reference page types of the host's attribute types.
REF_TYPES = {"long": "int", "float32": "float", "float64": "float", "symbol": "symbol"}

HELP = "help/crestsync~.maxhelp"
# The drawing of the help that the package README shows, installed beside the help.
README_DRAWING = "help/drawings/3-attributes.svg"
# What the package README says of the drawing beside the tab a user sees: the wiring, which the
# locked tab hides, is drawn too.
README_DRAWING_SAYS = "hidden boxes and cords"
REFPAGE = "docs/refpages/crestsync~.maxref.xml"
MEDIA = ["media/crestsync-ir1.wav", "media/crestsync-ir2.wav", "media/crestsync-ir3.wav"]
TOP_FILES = ["package-info.json", "README.md", "LICENSE", "icon.png"]
# The host's package manager asks for a square icon of this size.
ICON_SIZE = 500
# The modules the package ships, each with the PE machine type of the host that loads it.
MODULES = {"externals/crestsync~.mxe": 0x14C, "externals/crestsync~.mxe64": 0x8664}
PACKAGE_NAME = "crestsync"
# First words of the host's own reference categories ("MSP Sampling", "Max Data", ...).
HOST_CATEGORY_WORDS = {"Max", "MSP", "Jitter", "Gen", "M4L"}
# Objects the reference page refers to: those that hold and show the buffers in the help.
SEEALSO = ["buffer~", "waveform~"]
# Reference page argument names that say how a method's list is read.
METHOD_ARGUMENTS = {"alignto": "targets then sources"}
# PE machine types and the package-info.json platform of each; Max from this major version on
# is 64-bit only, and the latest Max whose packages folder the README names is this one.
PE_PLATFORMS = {0x14C: "ia32", 0x8664: "x64"}
FIRST_64_BIT_ONLY_MAX = 8
LATEST_KNOWN_MAX = 9
# Max 6 keeps a user's packages in Documents\Max\Packages, without a number; Max 7 and later
# in Documents\Max N\Packages.
UNNUMBERED_FOLDER_MAX = 6
# Host calls that give an object a port, each to the left of those made before it, and the
# reference page type of what the port carries; every object also has its standard inlet,
# which takes any message.
PORT_MAKERS = {"bangout": ("outlet", "bang"), "intout": ("outlet", "int"),
               "floatout": ("outlet", "float"), "listout": ("outlet", "list"),
               "outlet_new": ("outlet", "message"), "inlet_new": ("inlet", "message")}
STANDARD_INLET = "message"
# The object's front end, where its class and ports are made.
FRONT_END_DIR = "external"
# The object's sources, whose console messages the documents must quote.
OBJECT_SOURCE_DIRS = ["external", "align", "buffers"]

failures = []


def fail(what):
    failures.append(what)
    print("FAIL: " + what)


# ---- the class as the module registers it


def run_driver(args, script):
    """Runs a script through crestsync-host on standard input; gives its stdout lines."""
    done = subprocess.run(args.launcher + [args.driver], input=script.encode(),
                          stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=300)
    out = done.stdout.decode(errors="replace").replace("\r\n", "\n").splitlines()
    if done.returncode != 0:
        fail("driver exit %d for script:\n%s\nstderr: %s" %
             (done.returncode, script, done.stderr.decode(errors="replace")))
    return out


def parse_class(lines):
    """The `class` listing: name, methods {selector: codes}, attrs {name: fields}."""
    cls = {"name": None, "methods": {}, "attrs": {}}
    for line in lines:
        words = shlex.split(line)
        if not words:
            continue
        if words[0] == "class":
            cls["name"] = words[1]
        elif words[0] == "method":
            cls["methods"][words[1]] = [int(w) for w in words[2:]]
        elif words[0] == "attr":
            fields, rest = {}, words[2:]
            while rest:
                key = rest.pop(0)
                if key == "filter" and rest and rest[0] == "clip":
                    fields["filter"] = "clip"
                    fields["range"] = "%g %g" % (float(rest[1]), float(rest[2]))
                    rest = rest[3:]
                else:
                    fields[key] = rest.pop(0)
            fields.setdefault("range", "none")
            cls["attrs"][words[1]] = fields
    if cls["name"] is None:
        fail("no class line in the `class` listing:\n" + "\n".join(lines))
    return cls


def messages_of(cls):
    """Selectors a patch can send: methods other than host services (type list 9, 0)."""
    return {sel for sel, codes in cls["methods"].items() if codes[:1] != [9]}


def defaults_of(args, cls):
    script = "new %s\n" % cls["name"] + "".join("attr %s\n" % a for a in cls["attrs"])
    values = {}
    for line in run_driver(args, script):
        words = line.split()
        if len(words) == 2 and words[0] in cls["attrs"]:
            values[words[0]] = words[1]
    for name in cls["attrs"]:
        if name not in values:
            fail("no default read back for %s" % name)
    return values


def class_ports(source_root):
    """{"inlet": types, "outlet": types} of the object's ports, left to right, in reference
    page types: the standard inlet, then those the front end's host calls make."""
    ports = {"inlet": [], "outlet": []}
    folder = os.path.join(source_root, FRONT_END_DIR)
    for name in sorted(os.listdir(folder)):
        if os.path.splitext(name)[1] in (".c", ".cpp"):
            with open(os.path.join(folder, name), encoding="utf-8") as f:
                code = re.sub(r"//[^\n]*|/\*.*?\*/", "", f.read(), flags=re.DOTALL)
            for call in re.findall(r"\b(%s)\s*\(" % "|".join(PORT_MAKERS), code):
                kind, kind_type = PORT_MAKERS[call]
                ports[kind].insert(0, kind_type)
    ports["inlet"].insert(0, STANDARD_INLET)
    return ports


# ---- the console messages of the object


def console_messages(source_root):
    """Every text the object's sources hand to object_error / object_warn: a literal in the
    call, or the literals of the constant or table the call names."""
    literal = r'"((?:[^"\\]|\\.)*)"'
    literals = r'((?:"(?:[^"\\]|\\.)*"\s*)+)'  # adjacent literals are one text
    call = re.compile(r"object_(?:error|warn)\s*\(\s*[^,;]+,\s*(?:" + literals +
                      r"|([A-Za-z_]\w*))")
    texts = set()
    for folder in OBJECT_SOURCE_DIRS:
        for base, _, names in os.walk(os.path.join(source_root, folder)):
            for name in sorted(names):
                if os.path.splitext(name)[1] not in (".c", ".cpp", ".h"):
                    continue
                with open(os.path.join(base, name), encoding="utf-8") as f:
                    code = f.read()
                for text, constant in call.findall(code):
                    if not constant:
                        texts.add("".join(re.findall(literal, text)))
                        continue
                    found = re.search(r"\b" + constant + r"\s*(?:\[\s*\w*\s*\])?\s*=\s*"
                                      r"(\{[^}]*\}|" + literal + ")", code)
                    if found is None:
                        fail("%s/%s: cannot find the text of %s" % (folder, name, constant))
                    else:
                        texts.update(re.findall(literal, found.group(1)))
    return texts


def quoted_pattern(text):
    """A console text as it is quoted in the documents: "…" with any name for %s."""
    parts = [re.escape(p) for p in text.split("%s")]
    return re.compile('"' + r"\S+".join(parts) + '"')


def check_console_messages(texts, where, prose):
    for text in sorted(texts):
        if not quoted_pattern(text).search(prose):
            fail('%s does not quote the console message "%s"' % (where, text))


# ---- the help patch


def load_help(path):
    """The help patch: its top patcher, the boxes and cords (source box, outlet, destination
    box, inlet) of all its patchers, tabs and sub-patchers alike, and each box's place
    ("top/basic/obj-3") and tab ("basic"; "top" for the top patcher's own)."""
    try:
        top = patcher.load(path)
    except (OSError, ValueError, KeyError, TypeError) as e:
        fail("%s is not a patcher file: %s" % (path, e))
        return None
    help_patch = {"top": top, "boxes": [], "wires": [], "where": {}, "tab": {}}
    for name, inner, _ in patcher.walk(top):
        if not isinstance(inner.get("boxes"), list) or not isinstance(inner.get("lines"), list):
            fail("%s: %s has no boxes and lines" % (path, name))
            continue
        boxes = {}
        for box in patcher.boxes_of(inner):
            for key in ("maxclass", "id", "patching_rect", "numinlets", "numoutlets"):
                if key not in box:
                    fail("help box %s lacks %s" % (json.dumps(box)[:120], key))
            boxes[box.get("id")] = box
            help_patch["boxes"].append(box)
            help_patch["where"][id(box)] = "%s/%s" % (name, box.get("id"))
            help_patch["tab"][id(box)] = name.split("/")[1] if "/" in name else "top"
        for src, outlet, dst, inlet, _ in patcher.cords_of(inner):
            if src in boxes and dst in boxes:
                help_patch["wires"].append((boxes[src], outlet, boxes[dst], inlet))
    return help_patch


def box_class(box):
    return patcher.box_class(box)


def check_help(help_patch, cls, package_root):
    """Every message and attribute has a control whose message reaches the object (straight or
    through triggers that pass it on): a message box or an attrui, nothing else."""
    boxes, wires, where = help_patch["boxes"], help_patch["wires"], help_patch["where"]
    objects = [b for b in boxes if box_class(b) == cls["name"]]
    if not objects:
        fail("the help patch has no %s box" % cls["name"])
    settable = messages_of(cls) | set(cls["attrs"])
    reached, feeds = set(), {}
    for _, inner, _ in patcher.walk(help_patch["top"]):
        by_id = {b.get("id"): b for b in patcher.boxes_of(inner)}
        for key, dst in by_id.items():
            if box_class(dst) != cls["name"]:
                continue
            for src in (by_id[k] for k in patcher.senders_into(by_id, patcher.cords_of(inner),
                                                               key)):
                if src["maxclass"] == "message":
                    selector = src["text"].split()[0]
                    feeds[id(src)] = selector
                elif src["maxclass"] == "attrui":
                    selector = src.get("attr")
                else:
                    fail("help box %s (%s) sends to %s directly" %
                         (where[id(src)], src["maxclass"], where[id(dst)]))
                    continue
                if selector not in settable:
                    fail("help box %s sends %s, which %s does not take" %
                         (where[id(src)], selector, cls["name"]))
                reached.add(selector)
    for missing in sorted(settable - reached):
        fail("the help patch has no control sending %s to %s" % (missing, cls["name"]))
    # Number boxes that set a clipped attribute offer its range.
    for src, _, dst, _ in wires:
        attr = cls["attrs"].get(feeds.get(id(dst)))
        if src["maxclass"] == "number" and attr and attr["range"] != "none":
            offered = "%g %g" % (src.get("minimum", float("nan")), src.get("maximum", float("nan")))
            if offered != attr["range"]:
                fail("help number box %s offers %s for %s, the class clips to %s" %
                     (where[id(src)], offered, feeds[id(dst)], attr["range"]))
    indicated = {dst["maxclass"] for src, _, dst, _ in wires if src in objects}
    if "button" not in indicated:
        fail("the outlet of %s is not wired to a button" % cls["name"])
    # Files the buffers are filled from are in the package's media folder.
    for box in boxes:
        for word in box.get("text", "").split():
            if word.lower().endswith(".wav") and \
                    not os.path.isfile(os.path.join(package_root, "media", word)):
                fail("help box %s names %s, which media/ lacks" % (where[id(box)], word))


# ---- the reference page


def check_refpage(path, cls, defaults, assists, ports):
    try:
        root = ElementTree.parse(path).getroot()
    except ElementTree.ParseError as e:
        fail("%s is not well-formed XML: %s" % (path, e))
        return None
    if root.tag != "c74object" or root.get("name") != cls["name"]:
        fail("refpage root is not <c74object name=%s>" % cls["name"])
    if root.get("module") != PACKAGE_NAME:
        fail("refpage module is %r, not the package's own %r" % (root.get("module"), PACKAGE_NAME))
    if not root.get("category") or root.get("category").split()[0] in HOST_CATEGORY_WORDS:
        fail("refpage category %r is not the package's own" % root.get("category"))
    for tag in ("digest", "description", "discussion", "metadatalist"):
        if root.find(tag) is None or not "".join(root.find(tag).itertext()).strip():
            fail("refpage lacks %s" % tag)
    methods = {m.get("name"): m for m in root.findall("methodlist/method")}
    if set(methods) != messages_of(cls):
        fail("refpage methods %s, class messages %s" % (sorted(methods),
                                                       sorted(messages_of(cls))))
    for name, method in methods.items():
        arguments = [(a.get("name"), a.get("type")) for a in method.findall("arglist/arg")]
        if not arguments or method.find("digest") is None:
            fail("refpage method %s lacks its arguments or digest" % name)
        # A method that takes any atoms has one argument: the list.
        if cls["methods"].get(name) == [8, 0] and \
                (len(arguments) != 1 or arguments[0][1] != "list"):
            fail("refpage method %s takes any atoms, but lists arguments %s" % (name, arguments))
        wanted = METHOD_ARGUMENTS.get(name)
        if wanted is not None and [a for a, _ in arguments] != [wanted]:
            fail("refpage method %s argument %s, wants %r" % (name, arguments, wanted))
    attrs = {a.get("name"): a for a in root.findall("attributelist/attribute")}
    if set(attrs) != set(cls["attrs"]):
        fail("refpage attributes %s, class attributes %s" % (sorted(attrs),
                                                            sorted(cls["attrs"])))
    for name, attr in attrs.items():
        want = cls["attrs"].get(name)
        if want is None:
            continue
        if attr.get("type") != REF_TYPES.get(want["type"]) or attr.get("size") != "1":
            fail("refpage attribute %s: type %s size %s, class type %s" %
                 (name, attr.get("type"), attr.get("size"), want["type"]))
        inner = {a.get("name"): a.get("value") for a in attr.findall("attributelist/attribute")}
        # No entry where the class has none: no range without a clip, no style "none".
        expected = {"label": want.get("label"), "category": want.get("category"),
                    "style": want.get("style"), "range": want["range"],
                    "default": defaults.get(name)}
        for key, value in expected.items():
            value = None if value == "none" else value
            if inner.get(key) != value:
                fail("refpage attribute %s: %s is %r, the class has %r" %
                     (name, key, inner.get(key), value))
        for entry in attr.findall("attributelist/attribute[@name='range']"):
            if entry.get("size") != str(len(entry.get("value", "").split())):
                fail("refpage attribute %s: range of size %s holds %r" %
                     (name, entry.get("size"), entry.get("value")))
    outputs = {e.get("name"): "".join(e.itertext()).strip()
               for e in root.findall("misc[@name='Output']/entry")}
    if not outputs.get("bang"):
        fail("refpage has no described misc Output entry for the bang, has %s" % sorted(outputs))
    seealso = {s.get("name") for s in root.findall("seealsolist/seealso")}
    for name in SEEALSO:
        if name not in seealso:
            fail("refpage does not refer to %s in its seealso list" % name)
    for kind in ("inlet", "outlet"):
        digests = [(p.find("digest").text or "").strip()
                   for p in root.findall("%slist/%s" % (kind, kind))]
        if assists.get(kind) is not None and digests != [assists[kind]]:
            fail("refpage %ss %s, assistance %r" % (kind, digests, assists[kind]))
        listed = [(p.get("id"), p.get("type")) for p in root.findall("%slist/%s" % (kind, kind))]
        if listed != [(str(i), t) for i, t in enumerate(ports[kind])]:
            fail("refpage %ss (id, type) %s, the class has %s" %
                 (kind, listed, list(enumerate(ports[kind]))))
    return "".join(root.find("discussion").itertext()) if root.find("discussion") is not None \
        else ""


def refpage_digest(path):
    try:
        return "".join(ElementTree.parse(path).getroot().find("digest").itertext()).strip()
    except (ElementTree.ParseError, AttributeError):
        return ""


def assistance(args, cls):
    out = run_driver(args, "new %s\nassist inlet\nassist outlet\n" % cls["name"])
    return {"inlet": out[0].strip() if len(out) > 0 else None,
            "outlet": out[1].strip() if len(out) > 1 else None}


# ---- the hosts the package is for


def pe_machine(path):
    """The machine type in a PE module's file header, or None when it is not a PE file."""
    with open(path, "rb") as f:
        head = f.read(4096)
    if head[:2] != b"MZ" or len(head) < 0x40:
        return None
    pe = struct.unpack_from("<I", head, 0x3C)[0]
    if head[pe:pe + 4] != b"PE\0\0":
        return None
    return struct.unpack_from("<H", head, pe + 4)[0]


def version_numbers(text):
    return tuple(int(p) for p in text.split(".")) if re.match(r"\d+(\.\d+)*$", text) else None


def check_packages_folders(where, text, low, high):
    """TEXT names a user packages folder for each major Max version from LOW to HIGH (version
    number tuples) and for no other."""
    named = {int(n) if n else UNNUMBERED_FOLDER_MAX
             for n in re.findall(r"Documents\\Max(?: (\d+)[\d.]*)?\\Packages", text)}
    wanted = set(range(low[0], high[0] + 1))
    for major in sorted(named - wanted):
        fail("%s sends users to the packages folder of Max %d, outside %s to %s" %
             (where, major, ".".join(map(str, low)), ".".join(map(str, high))))
    for major in sorted(wanted - named):
        fail("%s names no packages folder for Max %d (%s)" %
             (where, major, "Documents\\Max\\Packages" if major == UNNUMBERED_FOLDER_MAX
              else "Documents\\Max %d\\Packages" % major))


def check_hosts(info, machines, readme, intro):
    """The modules' machine types (MACHINES, by file), package-info.json's platforms and Max
    versions, and the versions and packages folders the package README (and the project
    README's INTRO) name all say the same: a platform per module, the 32-bit module for the
    32-bit Max applications, the 64-bit one for Max 8 and later."""
    platforms = info.get("os", {}).get("windows", {}).get("platform")
    if not platforms or not set(platforms) <= set(PE_PLATFORMS.values()):
        fail("package-info.json os.windows.platform %s names no known architecture" % platforms)
        return
    for name, machine in sorted(machines.items()):
        if PE_PLATFORMS.get(machine) not in platforms:
            fail("%s has machine type %s, which package-info.json os.windows.platform %s "
                 "does not name" % (name, hex(machine), platforms))
    if machines and sorted(platforms) != sorted(PE_PLATFORMS.get(m) for m in machines.values()):
        fail("package-info.json os.windows.platform %s, the modules are %s" %
             (platforms, sorted(PE_PLATFORMS.get(m, hex(m)) for m in machines.values())))
    low, high = info.get("max_version_min", ""), info.get("max_version_max")
    low_numbers = version_numbers(low)
    high_numbers = version_numbers(high) if high is not None else (LATEST_KNOWN_MAX,)
    if low_numbers is None or high_numbers is None or low_numbers > high_numbers:
        fail("package-info.json Max versions %r to %r are not a range" % (low, high))
        return
    if "x64" not in platforms and high_numbers[0] >= FIRST_64_BIT_ONLY_MAX:
        fail("package-info.json names Max %s, which is 64-bit only; the modules are %s" %
             (".".join(map(str, high_numbers)), platforms))
    for version in [low] + ([high] if high is not None else []):
        if not re.search(r"(?<![\d.])%s(?![\d.])" % re.escape(version), readme):
            fail("the package README does not name Max %s, of package-info.json" % version)
    for where, text in (("the package README", readme), ("the project README's introduction",
                                                        intro)):
        check_packages_folders(where, text, low_numbers, high_numbers)
    for name in sorted(MODULES):
        module = name.split("/")[-1]
        for where, text in (("the package README", readme), ("the project README's introduction",
                                                            intro)):
            if module not in text:
                fail("%s does not say which Max loads %s" % (where, module))


# ---- the installed package


def check_install(args, package_root):
    """The installed folder (and zip) against the package; gives its package-info.json."""
    expected = [HELP, README_DRAWING, REFPAGE] + MEDIA + TOP_FILES + \
        (sorted(MODULES) if args.modules else [])
    # A file left in the package folder by something else: never installed, never zipped.
    planted = "externals/left-behind~.mxe"
    with tempfile.TemporaryDirectory() as prefix:
        os.makedirs(os.path.join(prefix, "crestsync", "externals"))
        with open(os.path.join(prefix, "crestsync", planted), "w") as f:
            f.write("not part of the package\n")
        done = subprocess.run([args.cmake, "--install", args.build, "--prefix", prefix,
                               "--component", "package"], stdout=subprocess.PIPE,
                              stderr=subprocess.STDOUT)
        if done.returncode != 0:
            fail("install failed:\n" + done.stdout.decode(errors="replace"))
            return {}
        folder = os.path.join(prefix, "crestsync")
        found = sorted(os.path.relpath(os.path.join(b, n), folder).replace(os.sep, "/")
                       for b, _, names in os.walk(folder) for n in names)
        found.remove(planted)
        if found != sorted(expected):
            fail("installed %s, wants %s" % (found, sorted(expected)))
        for name in [HELP, README_DRAWING, REFPAGE] + MEDIA + ["README.md", "icon.png"]:
            with open(os.path.join(folder, name), "rb") as a, \
                    open(os.path.join(package_root, name), "rb") as b:
                if a.read() != b.read():
                    fail("installed %s differs from the package's" % name)
        info = {}
        try:
            with open(os.path.join(folder, "package-info.json"), encoding="utf-8") as f:
                info = json.load(f)
            for key in ("name", "displayname", "version", "author", "description", "tags"):
                if key not in info:
                    fail("package-info.json lacks %s" % key)
            if info.get("version") != args.version or info.get("name") != "crestsync":
                fail("package-info.json names %s %s, wants crestsync %s" %
                     (info.get("name"), info.get("version"), args.version))
            if "website" in info and not re.match(r"https?://\S+$", str(info["website"])):
                fail("package-info.json website %r is not an address" % info["website"])
        except (OSError, ValueError) as e:
            fail("package-info.json: %s" % e)
        machines = {}
        for name, wanted in sorted(MODULES.items()):
            if args.modules and os.path.isfile(os.path.join(folder, name)):
                machines[name] = pe_machine(os.path.join(folder, name))
                if machines[name] != wanted:
                    fail("%s has PE machine type %s, wants %s (%s)" %
                         (name, machines[name], hex(wanted), PE_PLATFORMS[wanted]))
        with open(os.path.join(folder, "README.md"), encoding="utf-8") as f, \
                open(os.path.join(args.source, "README.md"), encoding="utf-8") as g:
            readme = f.read()
            check_hosts(info, machines, readme, g.read().split("\n## ")[0])
        # The README's contents table has a row for every folder and file at the top.
        for entry in sorted({n.split("/")[0] + ("/" if "/" in n else "") for n in found}):
            if not re.search(r"^\| `%s[^`]*` \|" % re.escape(entry), readme, re.MULTILINE):
                fail("the package README's contents table has no row for %s" % entry)
        zip_path = os.path.join(prefix, "crestsync-%s.zip" % args.version)
        if args.zip:
            try:
                with zipfile.ZipFile(zip_path) as z:
                    zipped = sorted(n[len("crestsync/"):] for n in z.namelist()
                                    if not n.endswith("/"))
                    if zipped != found:
                        fail("zip holds %s, folder %s" % (zipped, found))
            except (OSError, zipfile.BadZipFile) as e:
                fail("zip: %s" % e)
    return info


def check_help_drawing(package_root, cls):
    """package/help/draw_help.py draws every patcher of the help patch as well-formed SVG, with
    the displays as the patch opens and as after a click on each request (--aligned; a patcher
    with attrui boxes also once for each other setting) and no text in a waveform~, where the
    host draws none; the drawing the package README shows is the one it draws now, and the
    README says that the drawing shows the hidden wiring."""
    top = patcher.load(os.path.join(package_root, HELP))
    patchers = patcher.walk(top)
    settings = sum(len(simulate.SETTINGS) for _, p, _ in patchers
                   if any(b.get("maxclass") == "attrui" for b in patcher.boxes_of(p)))
    with open(os.path.join(package_root, "README.md"), encoding="utf-8") as f:
        readme = f.read()
    shown = re.findall(r"!\[[^\]]*\]\(([^)\s]+\.svg)\)", readme)
    if len(shown) != 1:
        fail("the package README shows %d drawings of the help, wants one" % len(shown))
    elif README_DRAWING_SAYS not in " ".join(
            readme.split("![")[0].strip().split("\n\n")[-1].split()):
        fail("the package README does not say, before its drawing, that it shows the %s" %
             README_DRAWING_SAYS)
    for options, count in (([], len(patchers)), (["--aligned"], len(patchers) + settings)):
        with tempfile.TemporaryDirectory() as folder:
            done = subprocess.run([sys.executable, "-B", os.path.join(package_root, "help",
                                                                      "draw_help.py")] +
                                  options + [os.path.join(package_root, HELP), folder],
                                  stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
            if done.returncode != 0:
                fail("draw_help.py %s failed:\n%s" % (" ".join(options),
                                                      done.stdout.decode(errors="replace")))
                continue
            drawn = sorted(os.listdir(folder))
            if len(drawn) != count:
                fail("draw_help.py %s drew %s, wants %d drawings" % (" ".join(options), drawn,
                                                                    count))
            for name in drawn:
                try:
                    svg = ElementTree.parse(os.path.join(folder, name)).getroot()
                except ElementTree.ParseError as e:
                    fail("draw_help.py %s drew %s, which is not well-formed: %s" %
                         (" ".join(options), name, e))
                    continue
                displays = [b["patching_rect"] for b in patcher.boxes_of(
                    patchers[int(name.split("-")[0])][1]) if b.get("maxclass") == "waveform~"]
                texts = [(float(t.get("x")), float(t.get("y")), t.text or "")
                         for t in svg.iter("{http://www.w3.org/2000/svg}text")]
                for x, y, text in texts:
                    if any(l < x < l + w and t < y < t + h for l, t, w, h in displays):
                        fail("%s draws %r in a waveform~ of %s, which the host leaves without "
                             "text" % (" ".join(["draw_help.py"] + options), text, name))
                check_attrui_drawn(name, svg, texts, patchers[int(name.split("-")[0])][1], cls)
            for path in shown if options else []:
                mine = os.path.join(folder, os.path.basename(path))
                try:
                    with open(os.path.join(package_root, path), "rb") as a, open(mine, "rb") as b:
                        if a.read() != b.read():
                            fail("the package README's drawing %s is not what draw_help.py "
                                 "--aligned draws now" % path)
                except OSError as e:
                    fail("the package README's drawing %s is not one draw_help.py --aligned "
                         "draws: %s" % (path, e))


def check_attrui_drawn(name, svg, texts, drawn, cls):
    """An attrui of an attribute the class gives style onoff is drawn with an on/off box and no
    number; any other with its number."""
    boxes = [(float(r.get("x")), float(r.get("y"))) for r in
             svg.iter("{http://www.w3.org/2000/svg}rect") if r.get("class") == "onoff"]
    for box in patcher.boxes_of(drawn):
        if box.get("maxclass") != "attrui":
            continue
        l, t, w, h = box["patching_rect"]
        inside = [text for x, y, text in texts if l < x < l + w and t < y < t + h]
        onoff = cls["attrs"].get(box.get("attr"), {}).get("style") == "onoff"
        numbered = any(re.search(r"\d", text) for text in inside)
        boxed = any(l < x < l + w and t < y < t + h for x, y in boxes)
        if onoff != boxed or onoff == numbered:
            fail("draw_help.py draws the attrui of %s (style %s) in %s %s" %
                 (box.get("attr"), cls["attrs"].get(box.get("attr"), {}).get("style"), name,
                  "with a number" if numbered else "without its number" if not onoff else
                  "without an on/off box"))


def check_media(package_root):
    """The sample impulse responses are what their script makes."""
    with tempfile.TemporaryDirectory() as folder:
        subprocess.run([sys.executable, os.path.join(package_root, "media", "make_impulses.py"),
                        folder], check=True)
        for name in MEDIA:
            with open(os.path.join(folder, os.path.basename(name)), "rb") as a, \
                    open(os.path.join(package_root, name), "rb") as b:
                if a.read() != b.read():
                    fail("%s is not what media/make_impulses.py makes" % name)


def png_rows(path):
    """Width, height, channels and the unfiltered rows of an 8-bit RGB or RGBA PNG."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("no PNG signature")
    at, header, packed = 8, None, b""
    while at < len(data):
        length, kind = struct.unpack_from(">I4s", data, at)
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            packed += body
        at += 12 + length
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace:
        raise ValueError("not an 8-bit RGB(A) non-interlaced PNG")
    channels = 4 if colour == 6 else 3
    raw, stride, rows = zlib.decompress(packed), width * channels, []
    previous = bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up, corner = previous[i], previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc
                                      else corner)) & 255
        rows.append(bytes(line))
        previous = line
    return width, height, channels, rows


def check_icon(package_root):
    """icon.png is ICON_SIZE square and has the pixels package/make_icon.py draws."""
    path = os.path.join(package_root, "icon.png")
    try:
        width, height, channels, rows = png_rows(path)
    except (OSError, ValueError, TypeError, zlib.error, struct.error) as e:
        fail("icon.png: %s" % e)
        return
    if (width, height) != (ICON_SIZE, ICON_SIZE):
        fail("icon.png is %d x %d, wants %d x %d" % (width, height, ICON_SIZE, ICON_SIZE))
    sys.path.insert(0, package_root)
    import make_icon
    drawn = make_icon.icon_rows()
    if channels != 4 or rows != drawn:
        y = next((i for i, (a, b) in enumerate(zip(rows, drawn)) if a != b), min(len(rows),
                                                                                 len(drawn)))
        fail("icon.png is not what package/make_icon.py draws; first differing row %d" % y)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--source", required=True, help="the project's source folder")
    parser.add_argument("--build", required=True, help="the build folder to install from")
    parser.add_argument("--cmake", default="cmake")
    parser.add_argument("--version", required=True)
    parser.add_argument("--driver", required=True)
    parser.add_argument("--launcher", action="append", default=[])
    parser.add_argument("--modules", action="store_true",
                        help="the build installs the package's modules")
    parser.add_argument("--zip", action="store_true")
    args = parser.parse_args()
    package_root = os.path.join(args.source, "package")

    cls = parse_class(run_driver(args, "class\n"))
    defaults = defaults_of(args, cls)
    texts = console_messages(args.source)
    if not texts:
        fail("found no console messages in the object's sources")
    discussion = check_refpage(os.path.join(package_root, REFPAGE), cls, defaults,
                               assistance(args, cls), class_ports(args.source))
    if discussion is not None:
        check_console_messages(texts, "the reference page", discussion)
    info = check_install(args, package_root)
    # A missing max_version_max is no upper bound.
    versions = [version_numbers(str(info[key])) if key in info else None
                for key in ("max_version_min", "max_version_max")]
    help_patch = load_help(os.path.join(package_root, HELP))
    if help_patch:
        check_help(help_patch, cls, package_root)
        comments = "\n".join(b.get("text", "") for b in help_patch["boxes"]
                             if b["maxclass"] == "comment" and
                             help_patch["tab"][id(b)] == "console")
        check_console_messages(texts, "the help patch's console tab", comments)
        views = help_views.views_of(help_patch["top"], os.path.join(package_root, "media"),
                                    lambda script: run_driver(args, script), cls["attrs"])
        working = help_views.check_requests(views, messages_of(cls), fail)
        help_views.check_help_views(views, fail)
        with open(os.path.join(package_root, "README.md"), encoding="utf-8") as f:
            readme = f.read()
        help_prose.check_help_prose(help_prose.Context(
            views, lambda script: run_driver(args, script), working,
            os.path.join(args.source, "tests", "transcripts"), readme), fail)
        help_layout.check_help_layout(help_patch["top"], cls["attrs"], fail)
        help_tabs.check_help_tabs(help_patch["top"], cls, working, versions,
                                  refpage_digest(os.path.join(package_root, REFPAGE)),
                                  PACKAGE_NAME, os.path.join(package_root, "media"), fail)
        help_settings.check_help_settings(help_patch["top"], os.path.join(package_root, "media"),
                                          lambda script: run_driver(args, script), fail)
        font_widths.check_text_widths(help_patch["top"], fail)
        check_help_drawing(package_root, cls)
    check_media(package_root)
    check_icon(package_root)
    if failures:
        print("%d package check(s) failed" % len(failures))
        return 1
    print("package checks passed: %d messages, %d attributes, %d console texts" %
          (len(messages_of(cls)), len(cls["attrs"]), len(texts)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
