{
 "patcher": {
  "fileversion": 1,
  "appversion": {
   "major": 8,
   "minor": 5,
   "revision": 0,
   "architecture": "x86",
   "modernui": 1
  },
  "classnamespace": "box",
  "rect": [
   100.0,
   100.0,
   1200.0,
   720.0
  ],
  "openinpresentation": 0,
  "default_fontsize": 12.0,
  "default_fontface": 0,
  "default_fontname": "Arial",
  "gridonopen": 1,
  "gridsize": [
   15.0,
   15.0
  ],
  "gridsnaponopen": 1,
  "objectsnaponopen": 1,
  "statusbarvisible": 2,
  "toolbarvisible": 1,
  "description": "Help for crestsync~",
  "digest": "Line up the main peaks of impulse responses",
  "tags": "",
  "boxes": [
   {
    "box": {
     "id": "obj-1",
     "maxclass": "comment",
     "text": "crestsync~",
     "numinlets": 1,
     "numoutlets": 0,
     "patching_rect": [
      15,
      10,
      300,
      33
     ],
     "linecount": 1,
     "fontsize": 24.0,
     "fontface": 1
    }
   },
   {
    "box": {
     "id": "obj-2",
     "maxclass": "comment",
     "text": "Line up the main peaks of impulse responses held in buffer~ objects",
     "numinlets": 1,
     "numoutlets": 0,
     "patching_rect": [
      15,
      45,
      620,
      20
     ],
     "linecount": 1
    }
   },
   {
    "box": {
     "id": "obj-3",
     "maxclass": "comment",
     "text": "Three impulse responses from the package's media folder, 50 ms at 48 kHz, their main peaks at frames 120, 600 and 300. Click a replace message to bring back the original after an align; double-click a buffer~ to look at it.",
     "numinlets": 1,
     "numoutlets": 0,
     "patching_rect": [
      15,
      80,
      620,
      47
     ],
     "linecount": 3
    }
   },
   {
    "box": {
     "id": "obj-4",
     "maxclass": "newobj",
     "text": "loadbang",
     "numinlets": 1,
     "numoutlets": 1,
     "outlettype": [
      "bang"
     ],
     "patching_rect": [
      15,
      135,
      60,
      22
     ]
    }
   },
   {
    "box": {
     "id": "obj-5",
     "maxclass": "message",
     "text": "replace crestsync-ir1.wav",
     "numinlets": 2,
     "numoutlets": 1,
     "outlettype": [
      ""
     ],
     "patching_rect": [
      15,
      170,
      170,
      22
     ]
    }
   },
   {
    "box": {
     "id": "obj-6",
     "maxclass": "newobj",
     "text": "buffer~ ir1",
     "numinlets": 1,
     "numoutlets": 2,
     "outlettype": [
      "float",
      "bang"
     ],
     "patching_rect": [
      15,
      205,
      90,
      22
     ]
    }
   },
   {
    "box": {
     "id": "obj-7",
     "maxclass": "message",
     "text": "replace crestsync-ir2.wav",
     "numinlets": 2,
     "numoutlets": 1,
     "outlettype": [
      ""
     ],
     "patching_rect": [
      225,
      170,
      170,
      22
     ]
    }
   },
   {
    "box": {
     "id": "obj-8",
     "maxclass": "newobj",
     "text": "buffer~ ir2",
     "numinlets": 1,
     "numoutlets": 2,
     "outlettype": [
      "float",
      "bang"
     ],
     "patching_rect": [
      225,
      205,
      90,
      22
     ]
    }
   },
   {
    "box": {
     "id": "obj-9",
     "maxclass": "message",
     "text": "replace crestsync-ir3.wav",
     "numinlets": 2,
     "numoutlets": 1,
     "outlettype": [
      ""
     ],
     "patching_rect": [
      435,
      170,
      170,
      22
     ]
    }
   },
   {
    "box": {
     "id": "obj-10",
     "maxclass": "newobj",
     "text": "buffer~ ir3",
     "numinlets": 1,
     "numoutlets": 2,
     "outlettype": [
      "float",
      "bang"
     ],
     "patching_rect": [
      435,
      205,
      90,
      22
     ]
    }
   },
   {
    "box": {
     "id": "obj-11",
     "maxclass": "message",
     "text": "align ir1 ir2 ir3",
     "numinlets": 2,
     "numoutlets": 1,
     "outlettype": [
      ""
     ],
     "patching_rect": [
      15,
      260,
      115,
      22
     ]
    }
   },
   {
    "box": {
     "id": "obj-12",
     "maxclass": "comment",
     "text": "align NAMES: aligns the named buffers in place. Every peak moves to the latest peak, frame 600: ir1 gets 480 leading zeros, ir3 gets 300, ir2 stays as it is. Channel readchan of each buffer is read, channel writechan written.",
     "numinlets": 1,
     "numoutlets": 0,
     "patching_rect": [
      140,
      255,
      500,
      47
     ],
     "linecount": 3
    }
   },
   {
    "box": {
     "id": "obj-13",
     "maxclass": "message",
     "text": "alignto out1 out2 out3 ir1 ir2 ir3",
     "numinlets": 2,
     "numoutlets": 1,
     "outlettype": [
      ""
     ],
     "patching_rect": [
      15,
      320,
      235,
      22
     ]
    }
   },
   {
    "box": {
     "id": "obj-14",
     "maxclass": "comment",
     "text": "alignto TARGETS SOURCES: as many targets as sources; source i, aligned, goes into target i. The sources stay as they are.",
     "numinlets": 1,
     "numoutlets": 0,
     "patching_rect": [
      260,
      310,
      380,
      47
     ],
     "linecount": 3
    }
   },
   {
    "box": {
     "id": "obj-15",
     "maxclass": "newobj",
     "text": "buffer~ out1",
     "numinlets": 1,
     "numoutlets": 2,
     "outlettype": [
      "float",
      "bang"
     ],
     "patching_rect": [
      15,
      360,
      80,
      22
     ]
    }
   },
   {
    "box": {
     "id": "obj-16",
     "maxclass": "newobj",
     "text": "buffer~ out2",
     "numinlets": 1,
     "numoutlets": 2,
     "outlettype": [
      "float",
      "bang"
     ],
     "patching_rect": [
      115,
      360,
      80,
      22
     ]
    }
   },
   {
    "box": {
     "id": "obj-17",
     "maxclass": "newobj",
     "text": "buffer~ out3",
     "numinlets": 1,
     "numoutlets": 2,
     "outlettype": [
      "float",
      "bang"
     ],
     "patching_rect": [
      215,
      360,
      80,
      22
     ]
    }
   },
   {
    "box": {
     "id": "obj-18",
     "maxclass": "comment",
     "text": "resize (default on)",
     "numinlets": 1,
     "numoutlets": 0,
     "patching_rect": [
      15,
      400,
      160,
      20
     ],
     "linecount": 1
    }
   },
   {
    "box": {
     "id": "obj-19",
     "maxclass": "attrui",
     "numinlets": 1,
     "numoutlets": 1,
     "outlettype": [
      ""
     ],
     "patching_rect": [
      15,
      425,
      160,
      22
     ],
     "attr": "resize",
     "parameter_enable": 0
    }
   },
   {
    "box": {
     "id": "obj-20",
     "maxclass": "comment",
     "text": "On: each target takes the length of what is written into it. Off: targets keep their length, the rest of the channel is zeroed, and a target that is too short stops the request.",
     "numinlets": 1,
     "numoutlets": 0,
     "patching_rect": [
      15,
      450,
      200,
      74
     ],
     "linecount": 5
    }
   },
   {
    "box": {
     "id": "obj-21",
     "maxclass": "comment",
     "text": "readchan (1 to 4)",
     "numinlets": 1,
     "numoutlets": 0,
     "patching_rect": [
      230,
      400,
      120,
      20
     ],
     "linecount": 1
    }
   },
   {
    "box": {
     "id": "obj-22",
     "maxclass": "number",
     "numinlets": 1,
     "numoutlets": 2,
     "outlettype": [
      "",
      "bang"
     ],
     "patching_rect": [
      230,
      425,
      50,
      22
     ],
     "minimum": 1,
     "maximum": 4,
     "parameter_enable": 0
    }
   },
   {
    "box": {
     "id": "obj-23",
     "maxclass": "message",
     "text": "readchan $1",
     "numinlets": 2,
     "numoutlets": 1,
     "outlettype": [
      ""
     ],
     "patching_rect": [
      230,
      455,
      80,
      22
     ]
    }
   },
   {
    "box": {
     "id": "obj-24",
     "maxclass": "comment",
     "text": "writechan (1 to 4)",
     "numinlets": 1,
     "numoutlets": 0,
     "patching_rect": [
      360,
      400,
      120,
      20
     ],
     "linecount": 1
    }
   },
   {
    "box": {
     "id": "obj-25",
     "maxclass": "number",
     "numinlets": 1,
     "numoutlets": 2,
     "outlettype": [
      "",
      "bang"
     ],
     "patching_rect": [
      360,
      425,
      50,
      22
     ],
     "minimum": 1,
     "maximum": 4,
     "parameter_enable": 0
    }
   },
   {
    "box": {
     "id": "obj-26",
     "maxclass": "message",
     "text": "writechan $1",
     "numinlets": 2,
     "numoutlets": 1,
     "outlettype": [
      ""
     ],
     "patching_rect": [
      360,
      455,
      85,
      22
     ]
    }
   },
   {
    "box": {
     "id": "obj-27",
     "maxclass": "message",
     "text": "set 1",
     "numinlets": 2,
     "numoutlets": 1,
     "outlettype": [
      ""
     ],
     "patching_rect": [
      490,
      398,
      40,
      22
     ]
    }
   },
   {
    "box": {
     "id": "obj-28",
     "maxclass": "comment",
     "text": "The channel read from every source and the one written in every target, counted from 1; values outside 1 to 4 are brought into range. Every source must have channel readchan; writechan wraps around in a target with fewer channels.",
     "numinlets": 1,
     "numoutlets": 0,
     "patching_rect": [
      230,
      485,
      260,
      61
     ],
     "linecount": 4
    }
   },
   {
    "box": {
     "id": "obj-29",
     "maxclass": "newobj",
     "text": "crestsync~",
     "numinlets": 1,
     "numoutlets": 1,
     "outlettype": [
      "bang"
     ],
     "patching_rect": [
      15,
      550,
      75,
      22
     ]
    }
   },
   {
    "box": {
     "id": "obj-30",
     "maxclass": "button",
     "numinlets": 1,
     "numoutlets": 1,
     "outlettype": [
      "bang"
     ],
     "patching_rect": [
      15,
      585,
      24,
      24
     ],
     "parameter_enable": 0
    }
   },
   {
    "box": {
     "id": "obj-31",
     "maxclass": "comment",
     "text": "Bangs once all targets were written without error.",
     "numinlets": 1,
     "numoutlets": 0,
     "patching_rect": [
      45,
      587,
      420,
      20
     ],
     "linecount": 1
    }
   },
   {
    "box": {
     "id": "obj-32",
     "maxclass": "comment",
     "text": "The request runs on the main thread, soon after the message arrives; it reads the attributes as they are then.",
     "numinlets": 1,
     "numoutlets": 0,
     "patching_rect": [
      15,
      620,
      620,
      33
     ],
     "linecount": 2
    }
   },
   {
    "box": {
     "id": "obj-33",
     "maxclass": "comment",
     "text": "What the Max window may say (each line begins with crestsync~:)",
     "numinlets": 1,
     "numoutlets": 0,
     "patching_rect": [
      660,
      10,
      520,
      20
     ],
     "linecount": 1,
     "fontface": 1
    }
   },
   {
    "box": {
     "id": "obj-34",
     "maxclass": "comment",
     "text": "Try the messages below. A request with an error sends no bang. Errors found while checking the names change no buffer; a target that fails while being written is reported, and the other targets are still written.",
     "numinlets": 1,
     "numoutlets": 0,
     "patching_rect": [
      660,
      35,
      520,
      47
     ],
     "linecount": 3
    }
   },
   {
    "box": {
     "id": "obj-35",
     "maxclass": "message",
     "text": "align",
     "numinlets": 2,
     "numoutlets": 1,
     "outlettype": [
      ""
     ],
     "patching_rect": [
      660,
      92,
      140,
      22
     ]
    }
   },
   {
    "box": {
     "id": "obj-36",
     "maxclass": "comment",
     "text": "\"no buffers specified\": the message names no buffer.",
     "numinlets": 1,
     "numoutlets": 0,
     "patching_rect": [
      810,
      92,
      370,
      34
     ],
     "linecount": 2
    }
   },
   {
    "box": {
     "id": "obj-37",
     "maxclass": "message",
     "text": "alignto out1 ir1 ir2",
     "numinlets": 2,
     "numoutlets": 1,
     "outlettype": [
      ""
     ],
     "patching_rect": [
      660,
      136,
      140,
      22
     ]
    }
   },
   {
    "box": {
     "id": "obj-38",
     "maxclass": "comment",
     "text": "\"target buffer with no matching input buffer\": alignto got an odd number of names; every target needs a source.",
     "numinlets": 1,
     "numoutlets": 0,
     "patching_rect": [
      810,
      136,
      370,
      48
     ],
     "linecount": 3
    }
   },
   {
    "box": {
     "id": "obj-39",
     "maxclass": "message",
     "text": "align ir1 7",
     "numinlets": 2,
     "numoutlets": 1,
     "outlettype": [
      ""
     ],
     "patching_rect": [
      660,
      194,
      140,
      22
     ]
    }
   },
   {
    "box": {
     "id": "obj-40",
     "maxclass": "comment",
     "text": "\"name of buffer expected, but number given\": a number stands where a buffer name belongs (a target, for alignto).",
     "numinlets": 1,
     "numoutlets": 0,
     "patching_rect": [
      810,
      194,
      370,
      48
     ],
     "linecount": 3
    }
   },
   {
    "box": {
     "id": "obj-41",
     "maxclass": "message",
     "text": "align ir1 ir9",
     "numinlets": 2,
     "numoutlets": 1,
     "outlettype": [
      ""
     ],
     "patching_rect": [
      660,
      252,
      140,
      22
     ]
    }
   },
   {
    "box": {
     "id": "obj-42",
     "maxclass": "comment",
     "text": "\"no buffer of name ir9\": no buffer~ (or wavestore~) has that name. A target must be a buffer~: a wavestore~ can only be read, so writing it reports this too, while the other targets are still written.",
     "numinlets": 1,
     "numoutlets": 0,
     "patching_rect": [
      810,
      252,
      370,
      62
     ],
     "linecount": 4
    }
   },
   {
    "box": {
     "id": "obj-43",
     "maxclass": "newobj",
     "text": "crestsync~",
     "numinlets": 1,
     "numoutlets": 1,
     "outlettype": [
      "bang"
     ],
     "patching_rect": [
      660,
      324,
      75,
      22
     ]
    }
   },
   {
    "box": {
     "id": "obj-44",
     "maxclass": "button",
     "numinlets": 1,
     "numoutlets": 1,
     "outlettype": [
      "bang"
     ],
     "patching_rect": [
      750,
      324,
      22,
      22
     ],
     "parameter_enable": 0
    }
   },
   {
    "box": {
     "id": "obj-45",
     "maxclass": "comment",
     "text": "\"buffer ir1 is not valid\": the buffer exists but is not ready, for instance while a file is loading into it.",
     "numinlets": 1,
     "numoutlets": 0,
     "patching_rect": [
      660,
      358,
      520,
      34
     ],
     "linecount": 2
    }
   },
   {
    "box": {
     "id": "obj-46",
     "maxclass": "comment",
     "text": "\"buffer ir1 has zero length \": a source holds no samples; fill it first.",
     "numinlets": 1,
     "numoutlets": 0,
     "patching_rect": [
      660,
      400,
      520,
      20
     ],
     "linecount": 1
    }
   },
   {
    "box": {
     "id": "obj-47",
     "maxclass": "comment",
     "text": "\"sample rates do not match for all source buffers\" (a warning): the sources differ in sample rate, or one has none. The alignment still happens; the targets get the first nonzero rate.",
     "numinlets": 1,
     "numoutlets": 0,
     "patching_rect": [
      660,
      428,
      520,
      48
     ],
     "linecount": 3
    }
   },
   {
    "box": {
     "id": "obj-48",
     "maxclass": "comment",
     "text": "\"could not allocate temporary memory for internal storage\": not enough memory for the request.",
     "numinlets": 1,
     "numoutlets": 0,
     "patching_rect": [
      660,
      484,
      520,
      34
     ],
     "linecount": 2
    }
   },
   {
    "box": {
     "id": "obj-49",
     "maxclass": "comment",
     "text": "\"could not read buffer ir1 (no buffers altered)\": a source has no channel readchan, holds samples in a format that cannot be read, or changed after it was checked; nothing was written.",
     "numinlets": 1,
     "numoutlets": 0,
     "patching_rect": [
      660,
      526,
      520,
      48
     ],
     "linecount": 3
    }
   },
   {
    "box": {
     "id": "obj-50",
     "maxclass": "comment",
     "text": "\"buffer out1 is not long enough to complete write (no buffers altered)\": with resize off, a target is shorter than the aligned material (an empty one, for instance); nothing was written.",
     "numinlets": 1,
     "numoutlets": 0,
     "patching_rect": [
      660,
      582,
      520,
      48
     ],
     "linecount": 3
    }
   },
   {
    "box": {
     "id": "obj-51",
     "maxclass": "comment",
     "text": "\"not enough room in buffer out1\": a target could not take the aligned material even after the resize. It is reported by name; the other targets are still written, and no bang follows.",
     "numinlets": 1,
     "numoutlets": 0,
     "patching_rect": [
      660,
      638,
      520,
      48
     ],
     "linecount": 3
    }
   }
  ],
  "lines": [
   {
    "patchline": {
     "source": [
      "obj-4",
      0
     ],
     "destination": [
      "obj-5",
      0
     ]
    }
   },
   {
    "patchline": {
     "source": [
      "obj-5",
      0
     ],
     "destination": [
      "obj-6",
      0
     ]
    }
   },
   {
    "patchline": {
     "source": [
      "obj-4",
      0
     ],
     "destination": [
      "obj-7",
      0
     ]
    }
   },
   {
    "patchline": {
     "source": [
      "obj-7",
      0
     ],
     "destination": [
      "obj-8",
      0
     ]
    }
   },
   {
    "patchline": {
     "source": [
      "obj-4",
      0
     ],
     "destination": [
      "obj-9",
      0
     ]
    }
   },
   {
    "patchline": {
     "source": [
      "obj-9",
      0
     ],
     "destination": [
      "obj-10",
      0
     ]
    }
   },
   {
    "patchline": {
     "source": [
      "obj-4",
      0
     ],
     "destination": [
      "obj-27",
      0
     ]
    }
   },
   {
    "patchline": {
     "source": [
      "obj-27",
      0
     ],
     "destination": [
      "obj-22",
      0
     ]
    }
   },
   {
    "patchline": {
     "source": [
      "obj-27",
      0
     ],
     "destination": [
      "obj-25",
      0
     ]
    }
   },
   {
    "patchline": {
     "source": [
      "obj-22",
      0
     ],
     "destination": [
      "obj-23",
      0
     ]
    }
   },
   {
    "patchline": {
     "source": [
      "obj-25",
      0
     ],
     "destination": [
      "obj-26",
      0
     ]
    }
   },
   {
    "patchline": {
     "source": [
      "obj-11",
      0
     ],
     "destination": [
      "obj-29",
      0
     ]
    }
   },
   {
    "patchline": {
     "source": [
      "obj-13",
      0
     ],
     "destination": [
      "obj-29",
      0
     ]
    }
   },
   {
    "patchline": {
     "source": [
      "obj-19",
      0
     ],
     "destination": [
      "obj-29",
      0
     ]
    }
   },
   {
    "patchline": {
     "source": [
      "obj-23",
      0
     ],
     "destination": [
      "obj-29",
      0
     ]
    }
   },
   {
    "patchline": {
     "source": [
      "obj-26",
      0
     ],
     "destination": [
      "obj-29",
      0
     ]
    }
   },
   {
    "patchline": {
     "source": [
      "obj-29",
      0
     ],
     "destination": [
      "obj-30",
      0
     ]
    }
   },
   {
    "patchline": {
     "source": [
      "obj-35",
      0
     ],
     "destination": [
      "obj-43",
      0
     ]
    }
   },
   {
    "patchline": {
     "source": [
      "obj-37",
      0
     ],
     "destination": [
      "obj-43",
      0
     ]
    }
   },
   {
    "patchline": {
     "source": [
      "obj-39",
      0
     ],
     "destination": [
      "obj-43",
      0
     ]
    }
   },
   {
    "patchline": {
     "source": [
      "obj-41",
      0
     ],
     "destination": [
      "obj-43",
      0
     ]
    }
   },
   {
    "patchline": {
     "source": [
      "obj-43",
      0
     ],
     "destination": [
      "obj-44",
      0
     ]
    }
   }
  ],
  "autosave": 0
 }
}
