{
 "patcher": {
  "fileversion": 1,
  "appversion": {
   "major": 7,
   "minor": 3,
   "revision": 5,
   "architecture": "x86",
   "modernui": 1
  },
  "rect": [
   100.0,
   100.0,
   860.0,
   700.0
  ],
  "bglocked": 0,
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
  "boxanimatetime": 200,
  "enablehscroll": 1,
  "enablevscroll": 1,
  "description": "Help for crestsync~",
  "digest": "Line up the main peaks of impulse responses",
  "tags": "",
  "style": "",
  "subpatcher_template": "",
  "showrootpatcherontab": 0,
  "showontab": 0,
  "boxes": [
   {
    "box": {
     "id": "obj-1",
     "maxclass": "jsui",
     "filename": "helpdetails.js",
     "jsarguments": [
      "crestsync~"
     ],
     "numinlets": 1,
     "numoutlets": 1,
     "outlettype": [
      ""
     ],
     "parameter_enable": 0,
     "patching_rect": [
      10.0,
      10.0,
      620.0,
      57.0
     ]
    }
   },
   {
    "box": {
     "id": "obj-2",
     "maxclass": "comment",
     "text": "The tabs above show crestsync~ at work. In a Max without tabs, double-click a box below to open its page.",
     "numinlets": 1,
     "numoutlets": 0,
     "patching_rect": [
      10,
      75,
      640,
      20
     ]
    }
   },
   {
    "box": {
     "id": "obj-3",
     "maxclass": "newobj",
     "text": "p basic",
     "numinlets": 0,
     "numoutlets": 0,
     "patching_rect": [
      10,
      120,
      54.0,
      22.0
     ],
     "patcher": {
      "fileversion": 1,
      "appversion": {
       "major": 7,
       "minor": 3,
       "revision": 5,
       "architecture": "x86",
       "modernui": 1
      },
      "rect": [
       100.0,
       100.0,
       860.0,
       700.0
      ],
      "bglocked": 0,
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
      "boxanimatetime": 200,
      "enablehscroll": 1,
      "enablevscroll": 1,
      "description": "",
      "digest": "",
      "tags": "",
      "style": "",
      "subpatcher_template": "",
      "showontab": 1,
      "boxes": [
       {
        "box": {
         "id": "obj-1",
         "maxclass": "jsui",
         "filename": "helpdetails.js",
         "jsarguments": [
          "crestsync~"
         ],
         "numinlets": 1,
         "numoutlets": 1,
         "outlettype": [
          ""
         ],
         "parameter_enable": 0,
         "patching_rect": [
          10.0,
          10.0,
          620.0,
          57.0
         ]
        }
       },
       {
        "box": {
         "id": "obj-2",
         "maxclass": "comment",
         "text": "Three impulse responses from the package's media folder, 50 ms at 48 kHz, their main peaks at frames 120, 600 and 300. align lines them up in place: every peak moves to the latest one, frame 600, behind leading zeros.",
         "numinlets": 1,
         "numoutlets": 0,
         "patching_rect": [
          10,
          75,
          640,
          33
         ],
         "linecount": 2
        }
       },
       {
        "box": {
         "id": "obj-3",
         "maxclass": "message",
         "text": "align crestsync.ir1 crestsync.ir2 crestsync.ir3",
         "numinlets": 2,
         "numoutlets": 1,
         "outlettype": [
          ""
         ],
         "patching_rect": [
          10,
          130,
          253.0,
          22.0
         ]
        }
       },
       {
        "box": {
         "id": "obj-4",
         "maxclass": "comment",
         "text": "align NAMES: every named buffer~ is aligned in place.",
         "numinlets": 1,
         "numoutlets": 0,
         "patching_rect": [
          273.0,
          130,
          330,
          20
         ]
        }
       },
       {
        "box": {
         "id": "obj-5",
         "maxclass": "newobj",
         "text": "crestsync~",
         "numinlets": 1,
         "numoutlets": 1,
         "patching_rect": [
          10,
          170,
          73.0,
          22.0
         ],
         "outlettype": [
          "bang"
         ]
        }
       },
       {
        "box": {
         "id": "obj-6",
         "maxclass": "comment",
         "text": "Bangs when every buffer was written; the bang also redraws the displays below.",
         "numinlets": 1,
         "numoutlets": 0,
         "patching_rect": [
          95,
          171,
          540,
          20
         ]
        }
       },
       {
        "box": {
         "id": "obj-7",
         "maxclass": "button",
         "numinlets": 1,
         "numoutlets": 1,
         "outlettype": [
          "bang"
         ],
         "parameter_enable": 0,
         "patching_rect": [
          45,
          205,
          24.0,
          24.0
         ]
        }
       },
       {
        "box": {
         "id": "obj-8",
         "maxclass": "newobj",
         "text": "loadbang",
         "numinlets": 1,
         "numoutlets": 1,
         "patching_rect": [
          10,
          520,
          65.0,
          22.0
         ],
         "outlettype": [
          "bang"
         ],
         "hidden": 1
        }
       },
       {
        "box": {
         "id": "obj-9",
         "maxclass": "message",
         "text": "replace crestsync-ir1.wav",
         "numinlets": 2,
         "numoutlets": 1,
         "outlettype": [
          ""
         ],
         "patching_rect": [
          10,
          555,
          151.0,
          22.0
         ],
         "hidden": 1
        }
       },
       {
        "box": {
         "id": "obj-10",
         "maxclass": "newobj",
         "text": "buffer~ crestsync.ir1",
         "numinlets": 1,
         "numoutlets": 2,
         "patching_rect": [
          10,
          590,
          124.0,
          22.0
         ],
         "outlettype": [
          "float",
          "bang"
         ],
         "hidden": 1
        }
       },
       {
        "box": {
         "id": "obj-11",
         "maxclass": "message",
         "text": "replace crestsync-ir2.wav",
         "numinlets": 2,
         "numoutlets": 1,
         "outlettype": [
          ""
         ],
         "patching_rect": [
          290,
          555,
          151.0,
          22.0
         ],
         "hidden": 1
        }
       },
       {
        "box": {
         "id": "obj-12",
         "maxclass": "newobj",
         "text": "buffer~ crestsync.ir2",
         "numinlets": 1,
         "numoutlets": 2,
         "patching_rect": [
          290,
          590,
          124.0,
          22.0
         ],
         "outlettype": [
          "float",
          "bang"
         ],
         "hidden": 1
        }
       },
       {
        "box": {
         "id": "obj-13",
         "maxclass": "message",
         "text": "replace crestsync-ir3.wav",
         "numinlets": 2,
         "numoutlets": 1,
         "outlettype": [
          ""
         ],
         "patching_rect": [
          570,
          555,
          151.0,
          22.0
         ],
         "hidden": 1
        }
       },
       {
        "box": {
         "id": "obj-14",
         "maxclass": "newobj",
         "text": "buffer~ crestsync.ir3",
         "numinlets": 1,
         "numoutlets": 2,
         "patching_rect": [
          570,
          590,
          124.0,
          22.0
         ],
         "outlettype": [
          "float",
          "bang"
         ],
         "hidden": 1
        }
       },
       {
        "box": {
         "id": "obj-15",
         "maxclass": "message",
         "text": "set crestsync.ir1",
         "numinlets": 2,
         "numoutlets": 1,
         "outlettype": [
          ""
         ],
         "patching_rect": [
          10,
          250,
          102.0,
          22.0
         ]
        }
       },
       {
        "box": {
         "id": "obj-16",
         "maxclass": "waveform~",
         "numinlets": 5,
         "numoutlets": 6,
         "outlettype": [
          "float",
          "float",
          "float",
          "float",
          "list",
          ""
         ],
         "patching_rect": [
          10,
          277,
          270,
          100
         ]
        }
       },
       {
        "box": {
         "id": "obj-17",
         "maxclass": "comment",
         "text": "crestsync.ir1, peak at frame 120",
         "numinlets": 1,
         "numoutlets": 0,
         "patching_rect": [
          10,
          382,
          270,
          20
         ]
        }
       },
       {
        "box": {
         "id": "obj-18",
         "maxclass": "message",
         "text": "set crestsync.ir2",
         "numinlets": 2,
         "numoutlets": 1,
         "outlettype": [
          ""
         ],
         "patching_rect": [
          290,
          250,
          102.0,
          22.0
         ]
        }
       },
       {
        "box": {
         "id": "obj-19",
         "maxclass": "waveform~",
         "numinlets": 5,
         "numoutlets": 6,
         "outlettype": [
          "float",
          "float",
          "float",
          "float",
          "list",
          ""
         ],
         "patching_rect": [
          290,
          277,
          270,
          100
         ]
        }
       },
       {
        "box": {
         "id": "obj-20",
         "maxclass": "comment",
         "text": "crestsync.ir2, peak at frame 600",
         "numinlets": 1,
         "numoutlets": 0,
         "patching_rect": [
          290,
          382,
          270,
          20
         ]
        }
       },
       {
        "box": {
         "id": "obj-21",
         "maxclass": "message",
         "text": "set crestsync.ir3",
         "numinlets": 2,
         "numoutlets": 1,
         "outlettype": [
          ""
         ],
         "patching_rect": [
          570,
          250,
          102.0,
          22.0
         ]
        }
       },
       {
        "box": {
         "id": "obj-22",
         "maxclass": "waveform~",
         "numinlets": 5,
         "numoutlets": 6,
         "outlettype": [
          "float",
          "float",
          "float",
          "float",
          "list",
          ""
         ],
         "patching_rect": [
          570,
          277,
          270,
          100
         ]
        }
       },
       {
        "box": {
         "id": "obj-23",
         "maxclass": "comment",
         "text": "crestsync.ir3, peak at frame 300",
         "numinlets": 1,
         "numoutlets": 0,
         "patching_rect": [
          570,
          382,
          270,
          20
         ]
        }
       },
       {
        "box": {
         "id": "obj-24",
         "maxclass": "button",
         "numinlets": 1,
         "numoutlets": 1,
         "outlettype": [
          "bang"
         ],
         "parameter_enable": 0,
         "patching_rect": [
          10,
          420,
          24.0,
          24.0
         ]
        }
       },
       {
        "box": {
         "id": "obj-25",
         "maxclass": "comment",
         "text": "Load the three files again, to undo the alignment.",
         "numinlets": 1,
         "numoutlets": 0,
         "patching_rect": [
          40,
          422,
          400,
          20
         ]
        }
       }
      ],
      "lines": [
       {
        "patchline": {
         "source": [
          "obj-3",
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
          "obj-7",
          0
         ]
        }
       },
       {
        "patchline": {
         "source": [
          "obj-8",
          0
         ],
         "destination": [
          "obj-9",
          0
         ],
         "hidden": 1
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
         ],
         "hidden": 1
        }
       },
       {
        "patchline": {
         "source": [
          "obj-8",
          0
         ],
         "destination": [
          "obj-11",
          0
         ],
         "hidden": 1
        }
       },
       {
        "patchline": {
         "source": [
          "obj-11",
          0
         ],
         "destination": [
          "obj-12",
          0
         ],
         "hidden": 1
        }
       },
       {
        "patchline": {
         "source": [
          "obj-8",
          0
         ],
         "destination": [
          "obj-13",
          0
         ],
         "hidden": 1
        }
       },
       {
        "patchline": {
         "source": [
          "obj-13",
          0
         ],
         "destination": [
          "obj-14",
          0
         ],
         "hidden": 1
        }
       },
       {
        "patchline": {
         "source": [
          "obj-15",
          0
         ],
         "destination": [
          "obj-16",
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
          "obj-15",
          0
         ]
        }
       },
       {
        "patchline": {
         "source": [
          "obj-10",
          1
         ],
         "destination": [
          "obj-15",
          0
         ],
         "hidden": 1
        }
       },
       {
        "patchline": {
         "source": [
          "obj-18",
          0
         ],
         "destination": [
          "obj-19",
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
          "obj-18",
          0
         ]
        }
       },
       {
        "patchline": {
         "source": [
          "obj-12",
          1
         ],
         "destination": [
          "obj-18",
          0
         ],
         "hidden": 1
        }
       },
       {
        "patchline": {
         "source": [
          "obj-21",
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
          "obj-5",
          0
         ],
         "destination": [
          "obj-21",
          0
         ]
        }
       },
       {
        "patchline": {
         "source": [
          "obj-14",
          1
         ],
         "destination": [
          "obj-21",
          0
         ],
         "hidden": 1
        }
       },
       {
        "patchline": {
         "source": [
          "obj-24",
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
          "obj-24",
          0
         ],
         "destination": [
          "obj-11",
          0
         ]
        }
       },
       {
        "patchline": {
         "source": [
          "obj-24",
          0
         ],
         "destination": [
          "obj-13",
          0
         ]
        }
       }
      ]
     }
    }
   },
   {
    "box": {
     "id": "obj-4",
     "maxclass": "newobj",
     "text": "p alignto",
     "numinlets": 0,
     "numoutlets": 0,
     "patching_rect": [
      84.0,
      120,
      61.0,
      22.0
     ],
     "patcher": {
      "fileversion": 1,
      "appversion": {
       "major": 7,
       "minor": 3,
       "revision": 5,
       "architecture": "x86",
       "modernui": 1
      },
      "rect": [
       100.0,
       100.0,
       860.0,
       700.0
      ],
      "bglocked": 0,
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
      "boxanimatetime": 200,
      "enablehscroll": 1,
      "enablevscroll": 1,
      "description": "",
      "digest": "",
      "tags": "",
      "style": "",
      "subpatcher_template": "",
      "showontab": 1,
      "boxes": [
       {
        "box": {
         "id": "obj-1",
         "maxclass": "jsui",
         "filename": "helpdetails.js",
         "jsarguments": [
          "crestsync~"
         ],
         "numinlets": 1,
         "numoutlets": 1,
         "outlettype": [
          ""
         ],
         "parameter_enable": 0,
         "patching_rect": [
          10.0,
          10.0,
          620.0,
          57.0
         ]
        }
       },
       {
        "box": {
         "id": "obj-2",
         "maxclass": "comment",
         "text": "alignto TARGETS SOURCES: as many targets as sources; source i, aligned with the others, is written into target i. The sources stay as they are; a buffer may be both a target and a source.",
         "numinlets": 1,
         "numoutlets": 0,
         "patching_rect": [
          10,
          75,
          640,
          33
         ],
         "linecount": 2
        }
       },
       {
        "box": {
         "id": "obj-3",
         "maxclass": "message",
         "text": "alignto crestsync.out1 crestsync.out2 crestsync.out3 crestsync.src1 crestsync.src2 crestsync.src3",
         "numinlets": 2,
         "numoutlets": 1,
         "outlettype": [
          ""
         ],
         "patching_rect": [
          10,
          130,
          533.0,
          22.0
         ]
        }
       },
       {
        "box": {
         "id": "obj-4",
         "maxclass": "newobj",
         "text": "crestsync~",
         "numinlets": 1,
         "numoutlets": 1,
         "patching_rect": [
          10,
          165,
          73.0,
          22.0
         ],
         "outlettype": [
          "bang"
         ]
        }
       },
       {
        "box": {
         "id": "obj-5",
         "maxclass": "comment",
         "text": "Bangs when every target was written; the bang also redraws the targets' displays.",
         "numinlets": 1,
         "numoutlets": 0,
         "patching_rect": [
          95,
          166,
          540,
          20
         ]
        }
       },
       {
        "box": {
         "id": "obj-6",
         "maxclass": "button",
         "numinlets": 1,
         "numoutlets": 1,
         "outlettype": [
          "bang"
         ],
         "parameter_enable": 0,
         "patching_rect": [
          45,
          200,
          24.0,
          24.0
         ]
        }
       },
       {
        "box": {
         "id": "obj-7",
         "maxclass": "newobj",
         "text": "loadbang",
         "numinlets": 1,
         "numoutlets": 1,
         "patching_rect": [
          10,
          555,
          65.0,
          22.0
         ],
         "outlettype": [
          "bang"
         ],
         "hidden": 1
        }
       },
       {
        "box": {
         "id": "obj-8",
         "maxclass": "message",
         "text": "replace crestsync-ir1.wav",
         "numinlets": 2,
         "numoutlets": 1,
         "outlettype": [
          ""
         ],
         "patching_rect": [
          10,
          590,
          151.0,
          22.0
         ],
         "hidden": 1
        }
       },
       {
        "box": {
         "id": "obj-9",
         "maxclass": "newobj",
         "text": "buffer~ crestsync.src1",
         "numinlets": 1,
         "numoutlets": 2,
         "patching_rect": [
          10,
          625,
          133.0,
          22.0
         ],
         "outlettype": [
          "float",
          "bang"
         ],
         "hidden": 1
        }
       },
       {
        "box": {
         "id": "obj-10",
         "maxclass": "message",
         "text": "replace crestsync-ir2.wav",
         "numinlets": 2,
         "numoutlets": 1,
         "outlettype": [
          ""
         ],
         "patching_rect": [
          290,
          590,
          151.0,
          22.0
         ],
         "hidden": 1
        }
       },
       {
        "box": {
         "id": "obj-11",
         "maxclass": "newobj",
         "text": "buffer~ crestsync.src2",
         "numinlets": 1,
         "numoutlets": 2,
         "patching_rect": [
          290,
          625,
          133.0,
          22.0
         ],
         "outlettype": [
          "float",
          "bang"
         ],
         "hidden": 1
        }
       },
       {
        "box": {
         "id": "obj-12",
         "maxclass": "message",
         "text": "replace crestsync-ir3.wav",
         "numinlets": 2,
         "numoutlets": 1,
         "outlettype": [
          ""
         ],
         "patching_rect": [
          570,
          590,
          151.0,
          22.0
         ],
         "hidden": 1
        }
       },
       {
        "box": {
         "id": "obj-13",
         "maxclass": "newobj",
         "text": "buffer~ crestsync.src3",
         "numinlets": 1,
         "numoutlets": 2,
         "patching_rect": [
          570,
          625,
          133.0,
          22.0
         ],
         "outlettype": [
          "float",
          "bang"
         ],
         "hidden": 1
        }
       },
       {
        "box": {
         "id": "obj-14",
         "maxclass": "newobj",
         "text": "buffer~ crestsync.out1",
         "numinlets": 1,
         "numoutlets": 2,
         "patching_rect": [
          150,
          555,
          134.0,
          22.0
         ],
         "outlettype": [
          "float",
          "bang"
         ],
         "hidden": 1
        }
       },
       {
        "box": {
         "id": "obj-15",
         "maxclass": "message",
         "text": "set crestsync.out1",
         "numinlets": 2,
         "numoutlets": 1,
         "outlettype": [
          ""
         ],
         "patching_rect": [
          10,
          235,
          112.0,
          22.0
         ]
        }
       },
       {
        "box": {
         "id": "obj-16",
         "maxclass": "waveform~",
         "numinlets": 5,
         "numoutlets": 6,
         "outlettype": [
          "float",
          "float",
          "float",
          "float",
          "list",
          ""
         ],
         "patching_rect": [
          10,
          262,
          270,
          80
         ]
        }
       },
       {
        "box": {
         "id": "obj-17",
         "maxclass": "newobj",
         "text": "buffer~ crestsync.out2",
         "numinlets": 1,
         "numoutlets": 2,
         "patching_rect": [
          290,
          555,
          134.0,
          22.0
         ],
         "outlettype": [
          "float",
          "bang"
         ],
         "hidden": 1
        }
       },
       {
        "box": {
         "id": "obj-18",
         "maxclass": "message",
         "text": "set crestsync.out2",
         "numinlets": 2,
         "numoutlets": 1,
         "outlettype": [
          ""
         ],
         "patching_rect": [
          290,
          235,
          112.0,
          22.0
         ]
        }
       },
       {
        "box": {
         "id": "obj-19",
         "maxclass": "waveform~",
         "numinlets": 5,
         "numoutlets": 6,
         "outlettype": [
          "float",
          "float",
          "float",
          "float",
          "list",
          ""
         ],
         "patching_rect": [
          290,
          262,
          270,
          80
         ]
        }
       },
       {
        "box": {
         "id": "obj-20",
         "maxclass": "newobj",
         "text": "buffer~ crestsync.out3",
         "numinlets": 1,
         "numoutlets": 2,
         "patching_rect": [
          430,
          555,
          134.0,
          22.0
         ],
         "outlettype": [
          "float",
          "bang"
         ],
         "hidden": 1
        }
       },
       {
        "box": {
         "id": "obj-21",
         "maxclass": "message",
         "text": "set crestsync.out3",
         "numinlets": 2,
         "numoutlets": 1,
         "outlettype": [
          ""
         ],
         "patching_rect": [
          570,
          235,
          112.0,
          22.0
         ]
        }
       },
       {
        "box": {
         "id": "obj-22",
         "maxclass": "waveform~",
         "numinlets": 5,
         "numoutlets": 6,
         "outlettype": [
          "float",
          "float",
          "float",
          "float",
          "list",
          ""
         ],
         "patching_rect": [
          570,
          262,
          270,
          80
         ]
        }
       },
       {
        "box": {
         "id": "obj-23",
         "maxclass": "comment",
         "text": "Targets",
         "numinlets": 1,
         "numoutlets": 0,
         "patching_rect": [
          132.0,
          235,
          57.0,
          20
         ],
         "fontface": 1
        }
       },
       {
        "box": {
         "id": "obj-24",
         "maxclass": "message",
         "text": "set crestsync.src1",
         "numinlets": 2,
         "numoutlets": 1,
         "outlettype": [
          ""
         ],
         "patching_rect": [
          10,
          375,
          112.0,
          22.0
         ]
        }
       },
       {
        "box": {
         "id": "obj-25",
         "maxclass": "waveform~",
         "numinlets": 5,
         "numoutlets": 6,
         "outlettype": [
          "float",
          "float",
          "float",
          "float",
          "list",
          ""
         ],
         "patching_rect": [
          10,
          402,
          270,
          80
         ]
        }
       },
       {
        "box": {
         "id": "obj-26",
         "maxclass": "message",
         "text": "set crestsync.src2",
         "numinlets": 2,
         "numoutlets": 1,
         "outlettype": [
          ""
         ],
         "patching_rect": [
          290,
          375,
          112.0,
          22.0
         ]
        }
       },
       {
        "box": {
         "id": "obj-27",
         "maxclass": "waveform~",
         "numinlets": 5,
         "numoutlets": 6,
         "outlettype": [
          "float",
          "float",
          "float",
          "float",
          "list",
          ""
         ],
         "patching_rect": [
          290,
          402,
          270,
          80
         ]
        }
       },
       {
        "box": {
         "id": "obj-28",
         "maxclass": "message",
         "text": "set crestsync.src3",
         "numinlets": 2,
         "numoutlets": 1,
         "outlettype": [
          ""
         ],
         "patching_rect": [
          570,
          375,
          112.0,
          22.0
         ]
        }
       },
       {
        "box": {
         "id": "obj-29",
         "maxclass": "waveform~",
         "numinlets": 5,
         "numoutlets": 6,
         "outlettype": [
          "float",
          "float",
          "float",
          "float",
          "list",
          ""
         ],
         "patching_rect": [
          570,
          402,
          270,
          80
         ]
        }
       },
       {
        "box": {
         "id": "obj-30",
         "maxclass": "comment",
         "text": "Sources",
         "numinlets": 1,
         "numoutlets": 0,
         "patching_rect": [
          132.0,
          375,
          61.0,
          20
         ],
         "fontface": 1
        }
       }
      ],
      "lines": [
       {
        "patchline": {
         "source": [
          "obj-3",
          0
         ],
         "destination": [
          "obj-4",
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
          "obj-6",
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
         ],
         "hidden": 1
        }
       },
       {
        "patchline": {
         "source": [
          "obj-8",
          0
         ],
         "destination": [
          "obj-9",
          0
         ],
         "hidden": 1
        }
       },
       {
        "patchline": {
         "source": [
          "obj-7",
          0
         ],
         "destination": [
          "obj-10",
          0
         ],
         "hidden": 1
        }
       },
       {
        "patchline": {
         "source": [
          "obj-10",
          0
         ],
         "destination": [
          "obj-11",
          0
         ],
         "hidden": 1
        }
       },
       {
        "patchline": {
         "source": [
          "obj-7",
          0
         ],
         "destination": [
          "obj-12",
          0
         ],
         "hidden": 1
        }
       },
       {
        "patchline": {
         "source": [
          "obj-12",
          0
         ],
         "destination": [
          "obj-13",
          0
         ],
         "hidden": 1
        }
       },
       {
        "patchline": {
         "source": [
          "obj-15",
          0
         ],
         "destination": [
          "obj-16",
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
          "obj-15",
          0
         ]
        }
       },
       {
        "patchline": {
         "source": [
          "obj-18",
          0
         ],
         "destination": [
          "obj-19",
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
          "obj-18",
          0
         ]
        }
       },
       {
        "patchline": {
         "source": [
          "obj-21",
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
          "obj-4",
          0
         ],
         "destination": [
          "obj-21",
          0
         ]
        }
       },
       {
        "patchline": {
         "source": [
          "obj-24",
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
          "obj-9",
          1
         ],
         "destination": [
          "obj-24",
          0
         ],
         "hidden": 1
        }
       },
       {
        "patchline": {
         "source": [
          "obj-26",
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
          "obj-11",
          1
         ],
         "destination": [
          "obj-26",
          0
         ],
         "hidden": 1
        }
       },
       {
        "patchline": {
         "source": [
          "obj-28",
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
          1
         ],
         "destination": [
          "obj-28",
          0
         ],
         "hidden": 1
        }
       }
      ]
     }
    }
   },
   {
    "box": {
     "id": "obj-5",
     "maxclass": "newobj",
     "text": "p attributes",
     "numinlets": 0,
     "numoutlets": 0,
     "patching_rect": [
      165.0,
      120,
      75.0,
      22.0
     ],
     "patcher": {
      "fileversion": 1,
      "appversion": {
       "major": 7,
       "minor": 3,
       "revision": 5,
       "architecture": "x86",
       "modernui": 1
      },
      "rect": [
       100.0,
       100.0,
       860.0,
       700.0
      ],
      "bglocked": 0,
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
      "boxanimatetime": 200,
      "enablehscroll": 1,
      "enablevscroll": 1,
      "description": "",
      "digest": "",
      "tags": "",
      "style": "",
      "subpatcher_template": "",
      "showontab": 1,
      "boxes": [
       {
        "box": {
         "id": "obj-1",
         "maxclass": "jsui",
         "filename": "helpdetails.js",
         "jsarguments": [
          "crestsync~"
         ],
         "numinlets": 1,
         "numoutlets": 1,
         "outlettype": [
          ""
         ],
         "parameter_enable": 0,
         "patching_rect": [
          10.0,
          10.0,
          620.0,
          57.0
         ]
        }
       },
       {
        "box": {
         "id": "obj-2",
         "maxclass": "comment",
         "text": "An attribute is set with an attrui (here), by message (resize 0), or typed in the box (crestsync~ @resize 0). A request reads them as they are when it runs. Here two impulse responses go into two targets of two channels, 100 ms long.",
         "numinlets": 1,
         "numoutlets": 0,
         "patching_rect": [
          10,
          75,
          640,
          33
         ],
         "linecount": 2
        }
       },
       {
        "box": {
         "id": "obj-3",
         "maxclass": "attrui",
         "attr": "resize",
         "numinlets": 1,
         "numoutlets": 1,
         "outlettype": [
          ""
         ],
         "parameter_enable": 0,
         "patching_rect": [
          10,
          130,
          150.0,
          22.0
         ]
        }
       },
       {
        "box": {
         "id": "obj-4",
         "maxclass": "comment",
         "text": "On: each target takes the length of what is written into it. Off: targets keep their length, the rest of the channel is zeroed, and a target too short for its material stops the request.",
         "numinlets": 1,
         "numoutlets": 0,
         "patching_rect": [
          240,
          130,
          410,
          47
         ],
         "linecount": 3
        }
       },
       {
        "box": {
         "id": "obj-5",
         "maxclass": "attrui",
         "attr": "readchan",
         "numinlets": 1,
         "numoutlets": 1,
         "outlettype": [
          ""
         ],
         "parameter_enable": 0,
         "patching_rect": [
          40,
          187,
          150.0,
          22.0
         ]
        }
       },
       {
        "box": {
         "id": "obj-6",
         "maxclass": "comment",
         "text": "The channel read from every source, 1 to 4. Every source must have it: these are mono, so 2 stops the request.",
         "numinlets": 1,
         "numoutlets": 0,
         "patching_rect": [
          240,
          187,
          410,
          33
         ],
         "linecount": 2
        }
       },
       {
        "box": {
         "id": "obj-7",
         "maxclass": "attrui",
         "attr": "writechan",
         "numinlets": 1,
         "numoutlets": 1,
         "outlettype": [
          ""
         ],
         "parameter_enable": 0,
         "patching_rect": [
          70,
          230,
          150.0,
          22.0
         ]
        }
       },
       {
        "box": {
         "id": "obj-8",
         "maxclass": "comment",
         "text": "The channel written in every target, 1 to 4; beyond a target's channel count it wraps around.",
         "numinlets": 1,
         "numoutlets": 0,
         "patching_rect": [
          240,
          230,
          410,
          33
         ],
         "linecount": 2
        }
       },
       {
        "box": {
         "id": "obj-9",
         "maxclass": "message",
         "text": "alignto crestsync.fit1 crestsync.fit2 crestsync.pair1 crestsync.pair2",
         "numinlets": 2,
         "numoutlets": 1,
         "outlettype": [
          ""
         ],
         "patching_rect": [
          100,
          278,
          366.0,
          22.0
         ]
        }
       },
       {
        "box": {
         "id": "obj-10",
         "maxclass": "newobj",
         "text": "crestsync~",
         "numinlets": 1,
         "numoutlets": 1,
         "patching_rect": [
          10,
          313,
          73.0,
          22.0
         ],
         "outlettype": [
          "bang"
         ]
        }
       },
       {
        "box": {
         "id": "obj-11",
         "maxclass": "comment",
         "text": "Bangs when both targets were written; the bang also redraws the targets' displays.",
         "numinlets": 1,
         "numoutlets": 0,
         "patching_rect": [
          95,
          314,
          540,
          20
         ]
        }
       },
       {
        "box": {
         "id": "obj-12",
         "maxclass": "button",
         "numinlets": 1,
         "numoutlets": 1,
         "outlettype": [
          "bang"
         ],
         "parameter_enable": 0,
         "patching_rect": [
          45,
          348,
          24.0,
          24.0
         ]
        }
       },
       {
        "box": {
         "id": "obj-13",
         "maxclass": "newobj",
         "text": "loadbang",
         "numinlets": 1,
         "numoutlets": 1,
         "patching_rect": [
          10,
          585,
          65.0,
          22.0
         ],
         "outlettype": [
          "bang"
         ],
         "hidden": 1
        }
       },
       {
        "box": {
         "id": "obj-14",
         "maxclass": "message",
         "text": "replace crestsync-ir1.wav",
         "numinlets": 2,
         "numoutlets": 1,
         "outlettype": [
          ""
         ],
         "patching_rect": [
          10,
          620,
          151.0,
          22.0
         ],
         "hidden": 1
        }
       },
       {
        "box": {
         "id": "obj-15",
         "maxclass": "newobj",
         "text": "buffer~ crestsync.pair1",
         "numinlets": 1,
         "numoutlets": 2,
         "patching_rect": [
          10,
          655,
          137.0,
          22.0
         ],
         "outlettype": [
          "float",
          "bang"
         ],
         "hidden": 1
        }
       },
       {
        "box": {
         "id": "obj-16",
         "maxclass": "message",
         "text": "replace crestsync-ir2.wav",
         "numinlets": 2,
         "numoutlets": 1,
         "outlettype": [
          ""
         ],
         "patching_rect": [
          290,
          620,
          151.0,
          22.0
         ],
         "hidden": 1
        }
       },
       {
        "box": {
         "id": "obj-17",
         "maxclass": "newobj",
         "text": "buffer~ crestsync.pair2",
         "numinlets": 1,
         "numoutlets": 2,
         "patching_rect": [
          290,
          655,
          137.0,
          22.0
         ],
         "outlettype": [
          "float",
          "bang"
         ],
         "hidden": 1
        }
       },
       {
        "box": {
         "id": "obj-18",
         "maxclass": "newobj",
         "text": "buffer~ crestsync.fit1 100 2",
         "numinlets": 1,
         "numoutlets": 2,
         "patching_rect": [
          570,
          585,
          160.0,
          22.0
         ],
         "outlettype": [
          "float",
          "bang"
         ],
         "hidden": 1
        }
       },
       {
        "box": {
         "id": "obj-19",
         "maxclass": "message",
         "text": "set crestsync.fit1",
         "numinlets": 2,
         "numoutlets": 1,
         "outlettype": [
          ""
         ],
         "patching_rect": [
          10,
          393,
          105.0,
          22.0
         ]
        }
       },
       {
        "box": {
         "id": "obj-20",
         "maxclass": "waveform~",
         "numinlets": 5,
         "numoutlets": 6,
         "outlettype": [
          "float",
          "float",
          "float",
          "float",
          "list",
          ""
         ],
         "patching_rect": [
          10,
          420,
          410,
          50
         ]
        }
       },
       {
        "box": {
         "id": "obj-21",
         "maxclass": "newobj",
         "text": "buffer~ crestsync.fit2 100 2",
         "numinlets": 1,
         "numoutlets": 2,
         "patching_rect": [
          570,
          620,
          160.0,
          22.0
         ],
         "outlettype": [
          "float",
          "bang"
         ],
         "hidden": 1
        }
       },
       {
        "box": {
         "id": "obj-22",
         "maxclass": "message",
         "text": "set crestsync.fit2",
         "numinlets": 2,
         "numoutlets": 1,
         "outlettype": [
          ""
         ],
         "patching_rect": [
          430,
          393,
          105.0,
          22.0
         ]
        }
       },
       {
        "box": {
         "id": "obj-23",
         "maxclass": "waveform~",
         "numinlets": 5,
         "numoutlets": 6,
         "outlettype": [
          "float",
          "float",
          "float",
          "float",
          "list",
          ""
         ],
         "patching_rect": [
          430,
          420,
          410,
          50
         ]
        }
       },
       {
        "box": {
         "id": "obj-24",
         "maxclass": "comment",
         "text": "Targets, two channels each",
         "numinlets": 1,
         "numoutlets": 0,
         "patching_rect": [
          125.0,
          393,
          172.0,
          20
         ],
         "fontface": 1
        }
       },
       {
        "box": {
         "id": "obj-25",
         "maxclass": "message",
         "text": "set crestsync.pair1",
         "numinlets": 2,
         "numoutlets": 1,
         "outlettype": [
          ""
         ],
         "patching_rect": [
          10,
          488,
          116.0,
          22.0
         ]
        }
       },
       {
        "box": {
         "id": "obj-26",
         "maxclass": "waveform~",
         "numinlets": 5,
         "numoutlets": 6,
         "outlettype": [
          "float",
          "float",
          "float",
          "float",
          "list",
          ""
         ],
         "patching_rect": [
          10,
          515,
          410,
          50
         ]
        }
       },
       {
        "box": {
         "id": "obj-27",
         "maxclass": "message",
         "text": "set crestsync.pair2",
         "numinlets": 2,
         "numoutlets": 1,
         "outlettype": [
          ""
         ],
         "patching_rect": [
          430,
          488,
          116.0,
          22.0
         ]
        }
       },
       {
        "box": {
         "id": "obj-28",
         "maxclass": "waveform~",
         "numinlets": 5,
         "numoutlets": 6,
         "outlettype": [
          "float",
          "float",
          "float",
          "float",
          "list",
          ""
         ],
         "patching_rect": [
          430,
          515,
          410,
          50
         ]
        }
       },
       {
        "box": {
         "id": "obj-29",
         "maxclass": "comment",
         "text": "Sources",
         "numinlets": 1,
         "numoutlets": 0,
         "patching_rect": [
          136.0,
          488,
          61.0,
          20
         ],
         "fontface": 1
        }
       }
      ],
      "lines": [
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
          "obj-10",
          0
         ],
         "destination": [
          "obj-12",
          0
         ]
        }
       },
       {
        "patchline": {
         "source": [
          "obj-3",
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
          "obj-5",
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
          "obj-7",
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
          "obj-13",
          0
         ],
         "destination": [
          "obj-14",
          0
         ],
         "hidden": 1
        }
       },
       {
        "patchline": {
         "source": [
          "obj-14",
          0
         ],
         "destination": [
          "obj-15",
          0
         ],
         "hidden": 1
        }
       },
       {
        "patchline": {
         "source": [
          "obj-13",
          0
         ],
         "destination": [
          "obj-16",
          0
         ],
         "hidden": 1
        }
       },
       {
        "patchline": {
         "source": [
          "obj-16",
          0
         ],
         "destination": [
          "obj-17",
          0
         ],
         "hidden": 1
        }
       },
       {
        "patchline": {
         "source": [
          "obj-19",
          0
         ],
         "destination": [
          "obj-20",
          0
         ]
        }
       },
       {
        "patchline": {
         "source": [
          "obj-10",
          0
         ],
         "destination": [
          "obj-19",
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
          "obj-10",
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
          "obj-15",
          1
         ],
         "destination": [
          "obj-25",
          0
         ],
         "hidden": 1
        }
       },
       {
        "patchline": {
         "source": [
          "obj-27",
          0
         ],
         "destination": [
          "obj-28",
          0
         ]
        }
       },
       {
        "patchline": {
         "source": [
          "obj-17",
          1
         ],
         "destination": [
          "obj-27",
          0
         ],
         "hidden": 1
        }
       }
      ]
     }
    }
   },
   {
    "box": {
     "id": "obj-6",
     "maxclass": "newobj",
     "text": "p console",
     "numinlets": 0,
     "numoutlets": 0,
     "patching_rect": [
      260.0,
      120,
      67.0,
      22.0
     ],
     "patcher": {
      "fileversion": 1,
      "appversion": {
       "major": 7,
       "minor": 3,
       "revision": 5,
       "architecture": "x86",
       "modernui": 1
      },
      "rect": [
       100.0,
       100.0,
       860.0,
       700.0
      ],
      "bglocked": 0,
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
      "boxanimatetime": 200,
      "enablehscroll": 1,
      "enablevscroll": 1,
      "description": "",
      "digest": "",
      "tags": "",
      "style": "",
      "subpatcher_template": "",
      "showontab": 1,
      "boxes": [
       {
        "box": {
         "id": "obj-1",
         "maxclass": "jsui",
         "filename": "helpdetails.js",
         "jsarguments": [
          "crestsync~"
         ],
         "numinlets": 1,
         "numoutlets": 1,
         "outlettype": [
          ""
         ],
         "parameter_enable": 0,
         "patching_rect": [
          10.0,
          10.0,
          620.0,
          57.0
         ]
        }
       },
       {
        "box": {
         "id": "obj-2",
         "maxclass": "comment",
         "text": "What the Max window may say. Each line begins with crestsync~:, and a request with an error sends no bang. Errors found while the names are checked change no buffer; a target that fails while being written is reported, and the other targets are still written.",
         "numinlets": 1,
         "numoutlets": 0,
         "patching_rect": [
          10,
          75,
          840,
          33
         ],
         "linecount": 2
        }
       },
       {
        "box": {
         "id": "obj-3",
         "maxclass": "message",
         "text": "align",
         "numinlets": 2,
         "numoutlets": 1,
         "outlettype": [
          ""
         ],
         "patching_rect": [
          10,
          135,
          41.0,
          22.0
         ]
        }
       },
       {
        "box": {
         "id": "obj-4",
         "maxclass": "comment",
         "text": "\"no buffers specified\": the message names no buffer.",
         "numinlets": 1,
         "numoutlets": 0,
         "patching_rect": [
          66.0,
          135,
          784.0,
          20
         ]
        }
       },
       {
        "box": {
         "id": "obj-5",
         "maxclass": "message",
         "text": "alignto crestsync.msg",
         "numinlets": 2,
         "numoutlets": 1,
         "outlettype": [
          ""
         ],
         "patching_rect": [
          40,
          165,
          131.0,
          22.0
         ]
        }
       },
       {
        "box": {
         "id": "obj-6",
         "maxclass": "comment",
         "text": "\"target buffer with no matching input buffer\": alignto got an odd number of names; every target needs a source.",
         "numinlets": 1,
         "numoutlets": 0,
         "patching_rect": [
          186.0,
          165,
          664.0,
          20
         ]
        }
       },
       {
        "box": {
         "id": "obj-7",
         "maxclass": "message",
         "text": "align crestsync.msg 7",
         "numinlets": 2,
         "numoutlets": 1,
         "outlettype": [
          ""
         ],
         "patching_rect": [
          70,
          195,
          131.0,
          22.0
         ]
        }
       },
       {
        "box": {
         "id": "obj-8",
         "maxclass": "comment",
         "text": "\"name of buffer expected, but number given\": a number stands where a buffer name belongs.",
         "numinlets": 1,
         "numoutlets": 0,
         "patching_rect": [
          216.0,
          195,
          634.0,
          20
         ]
        }
       },
       {
        "box": {
         "id": "obj-9",
         "maxclass": "message",
         "text": "align crestsync.msg crestsync.none",
         "numinlets": 2,
         "numoutlets": 1,
         "outlettype": [
          ""
         ],
         "patching_rect": [
          100,
          225,
          205.0,
          22.0
         ]
        }
       },
       {
        "box": {
         "id": "obj-10",
         "maxclass": "comment",
         "text": "\"no buffer of name crestsync.none\": no buffer~ (or wavestore~) has that name. A target must be a buffer~: a wavestore~ can only be read, so writing it reports this too, while the other targets are still written.",
         "numinlets": 1,
         "numoutlets": 0,
         "patching_rect": [
          320.0,
          225,
          530.0,
          47
         ],
         "linecount": 3
        }
       },
       {
        "box": {
         "id": "obj-11",
         "maxclass": "message",
         "text": "align crestsync.msg crestsync.empty",
         "numinlets": 2,
         "numoutlets": 1,
         "outlettype": [
          ""
         ],
         "patching_rect": [
          130,
          280,
          211.0,
          22.0
         ]
        }
       },
       {
        "box": {
         "id": "obj-12",
         "maxclass": "comment",
         "text": "\"buffer crestsync.empty has zero length \": a source holds no samples; fill it first.",
         "numinlets": 1,
         "numoutlets": 0,
         "patching_rect": [
          356.0,
          280,
          494.0,
          20
         ]
        }
       },
       {
        "box": {
         "id": "obj-13",
         "maxclass": "newobj",
         "text": "crestsync~",
         "numinlets": 1,
         "numoutlets": 1,
         "patching_rect": [
          10,
          315,
          73.0,
          22.0
         ],
         "outlettype": [
          "bang"
         ]
        }
       },
       {
        "box": {
         "id": "obj-14",
         "maxclass": "button",
         "numinlets": 1,
         "numoutlets": 1,
         "outlettype": [
          "bang"
         ],
         "parameter_enable": 0,
         "patching_rect": [
          10,
          350,
          24.0,
          24.0
         ]
        }
       },
       {
        "box": {
         "id": "obj-15",
         "maxclass": "comment",
         "text": "\"buffer crestsync.msg is not valid\": the buffer exists but is not ready, for instance while a file is loading into it.",
         "numinlets": 1,
         "numoutlets": 0,
         "patching_rect": [
          220,
          315,
          630,
          20
         ]
        }
       },
       {
        "box": {
         "id": "obj-16",
         "maxclass": "comment",
         "text": "\"sample rates do not match for all source buffers\" (a warning): the sources differ in sample rate, or one has none. The alignment still happens; the targets get the first nonzero rate.",
         "numinlets": 1,
         "numoutlets": 0,
         "patching_rect": [
          220,
          341,
          630,
          33
         ],
         "linecount": 2
        }
       },
       {
        "box": {
         "id": "obj-17",
         "maxclass": "comment",
         "text": "\"could not allocate temporary memory for internal storage\": not enough memory for the request.",
         "numinlets": 1,
         "numoutlets": 0,
         "patching_rect": [
          220,
          380,
          630,
          20
         ]
        }
       },
       {
        "box": {
         "id": "obj-18",
         "maxclass": "comment",
         "text": "\"could not read buffer crestsync.msg (no buffers altered)\": a source has no channel readchan, holds samples in a format that cannot be read, or changed after it was checked; nothing was written.",
         "numinlets": 1,
         "numoutlets": 0,
         "patching_rect": [
          220,
          406,
          630,
          33
         ],
         "linecount": 2
        }
       },
       {
        "box": {
         "id": "obj-19",
         "maxclass": "comment",
         "text": "\"buffer crestsync.out1 is not long enough to complete write (no buffers altered)\": with resize off, a target is shorter than the aligned material (an empty one, for instance); nothing was written.",
         "numinlets": 1,
         "numoutlets": 0,
         "patching_rect": [
          220,
          445,
          630,
          33
         ],
         "linecount": 2
        }
       },
       {
        "box": {
         "id": "obj-20",
         "maxclass": "comment",
         "text": "\"not enough room in buffer crestsync.out1\": a target could not take the aligned material even after the resize. It is reported by name; the other targets are still written, and no bang follows.",
         "numinlets": 1,
         "numoutlets": 0,
         "patching_rect": [
          220,
          484,
          630,
          33
         ],
         "linecount": 2
        }
       },
       {
        "box": {
         "id": "obj-21",
         "maxclass": "newobj",
         "text": "loadbang",
         "numinlets": 1,
         "numoutlets": 1,
         "patching_rect": [
          10,
          390,
          65.0,
          22.0
         ],
         "outlettype": [
          "bang"
         ],
         "hidden": 1
        }
       },
       {
        "box": {
         "id": "obj-22",
         "maxclass": "message",
         "text": "replace crestsync-ir1.wav",
         "numinlets": 2,
         "numoutlets": 1,
         "outlettype": [
          ""
         ],
         "patching_rect": [
          10,
          425,
          151.0,
          22.0
         ],
         "hidden": 1
        }
       },
       {
        "box": {
         "id": "obj-23",
         "maxclass": "newobj",
         "text": "buffer~ crestsync.msg",
         "numinlets": 1,
         "numoutlets": 2,
         "patching_rect": [
          10,
          460,
          133.0,
          22.0
         ],
         "outlettype": [
          "float",
          "bang"
         ],
         "hidden": 1
        }
       },
       {
        "box": {
         "id": "obj-24",
         "maxclass": "newobj",
         "text": "buffer~ crestsync.empty",
         "numinlets": 1,
         "numoutlets": 2,
         "patching_rect": [
          10,
          495,
          143.0,
          22.0
         ],
         "outlettype": [
          "float",
          "bang"
         ],
         "hidden": 1
        }
       }
      ],
      "lines": [
       {
        "patchline": {
         "source": [
          "obj-3",
          0
         ],
         "destination": [
          "obj-13",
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
          "obj-13",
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
          "obj-13",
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
          "obj-13",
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
          "obj-13",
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
          "obj-14",
          0
         ]
        }
       },
       {
        "patchline": {
         "source": [
          "obj-21",
          0
         ],
         "destination": [
          "obj-22",
          0
         ],
         "hidden": 1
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
         ],
         "hidden": 1
        }
       }
      ]
     }
    }
   },
   {
    "box": {
     "id": "obj-7",
     "maxclass": "newobj",
     "text": "p ?",
     "numinlets": 0,
     "numoutlets": 0,
     "patching_rect": [
      347.0,
      120,
      32.0,
      22.0
     ],
     "patcher": {
      "fileversion": 1,
      "appversion": {
       "major": 7,
       "minor": 3,
       "revision": 5,
       "architecture": "x86",
       "modernui": 1
      },
      "rect": [
       100.0,
       100.0,
       860.0,
       700.0
      ],
      "bglocked": 0,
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
      "boxanimatetime": 200,
      "enablehscroll": 1,
      "enablevscroll": 1,
      "description": "",
      "digest": "",
      "tags": "",
      "style": "",
      "subpatcher_template": "",
      "showontab": 1,
      "boxes": [],
      "lines": []
     }
    }
   }
  ],
  "lines": [],
  "autosave": 0
 }
}
