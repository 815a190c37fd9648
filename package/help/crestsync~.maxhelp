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
     "filename": "helpdetails.js",
     "id": "obj-1",
     "jsarguments": [
      "crestsync~"
     ],
     "maxclass": "jsui",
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
     "linecount": 2,
     "maxclass": "comment",
     "numinlets": 1,
     "numoutlets": 0,
     "patching_rect": [
      10.0,
      75.0,
      640.0,
      33.0
     ],
     "text": "Double-click a box below to open a page of this help: basic for align, alignto for alignto, attributes for resize, readchan and writechan, console for what the Max window may say."
    }
   },
   {
    "box": {
     "id": "obj-3",
     "maxclass": "newobj",
     "numinlets": 0,
     "numoutlets": 0,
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
         "filename": "helpdetails.js",
         "id": "obj-1",
         "jsarguments": [
          "crestsync~"
         ],
         "maxclass": "jsui",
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
         "linecount": 2,
         "maxclass": "comment",
         "numinlets": 1,
         "numoutlets": 0,
         "patching_rect": [
          10.0,
          75.0,
          640.0,
          33.0
         ],
         "text": "Three impulse responses from the package's media folder, 50 ms at 48 kHz, their main peaks at frames 120, 600 and 300. align lines them up in place: every peak moves to the latest one, frame 600, behind leading zeros."
        }
       },
       {
        "box": {
         "id": "obj-3",
         "maxclass": "message",
         "numinlets": 2,
         "numoutlets": 1,
         "outlettype": [
          ""
         ],
         "patching_rect": [
          10.0,
          130.0,
          253.0,
          22.0
         ],
         "text": "align crestsync.ir1 crestsync.ir2 crestsync.ir3"
        }
       },
       {
        "box": {
         "id": "obj-4",
         "maxclass": "comment",
         "numinlets": 1,
         "numoutlets": 0,
         "patching_rect": [
          273.0,
          130.0,
          330.0,
          20.0
         ],
         "text": "align NAMES: every named buffer~ is aligned in place."
        }
       },
       {
        "box": {
         "id": "obj-5",
         "maxclass": "newobj",
         "numinlets": 1,
         "numoutlets": 1,
         "outlettype": [
          "bang"
         ],
         "patching_rect": [
          10.0,
          170.0,
          73.0,
          22.0
         ],
         "text": "crestsync~"
        }
       },
       {
        "box": {
         "id": "obj-6",
         "linecount": 2,
         "maxclass": "comment",
         "numinlets": 1,
         "numoutlets": 0,
         "patching_rect": [
          95.0,
          171.0,
          540.0,
          33.0
         ],
         "text": "Bangs when every buffer was written; the bang also redraws the displays below. Each shows the first 50 ms of its buffer, so a frame lies at the same place in all three."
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
          45.0,
          205.0,
          24.0,
          24.0
         ]
        }
       },
       {
        "box": {
         "hidden": 1,
         "id": "obj-8",
         "maxclass": "newobj",
         "numinlets": 1,
         "numoutlets": 1,
         "outlettype": [
          "bang"
         ],
         "patching_rect": [
          10.0,
          520.0,
          65.0,
          22.0
         ],
         "text": "loadbang"
        }
       },
       {
        "box": {
         "hidden": 1,
         "id": "obj-9",
         "maxclass": "message",
         "numinlets": 2,
         "numoutlets": 1,
         "outlettype": [
          ""
         ],
         "patching_rect": [
          10.0,
          555.0,
          151.0,
          22.0
         ],
         "text": "replace crestsync-ir1.wav"
        }
       },
       {
        "box": {
         "hidden": 1,
         "id": "obj-10",
         "maxclass": "newobj",
         "numinlets": 1,
         "numoutlets": 2,
         "outlettype": [
          "float",
          "bang"
         ],
         "patching_rect": [
          10.0,
          590.0,
          124.0,
          22.0
         ],
         "text": "buffer~ crestsync.ir1"
        }
       },
       {
        "box": {
         "hidden": 1,
         "id": "obj-11",
         "maxclass": "message",
         "numinlets": 2,
         "numoutlets": 1,
         "outlettype": [
          ""
         ],
         "patching_rect": [
          290.0,
          555.0,
          151.0,
          22.0
         ],
         "text": "replace crestsync-ir2.wav"
        }
       },
       {
        "box": {
         "hidden": 1,
         "id": "obj-12",
         "maxclass": "newobj",
         "numinlets": 1,
         "numoutlets": 2,
         "outlettype": [
          "float",
          "bang"
         ],
         "patching_rect": [
          290.0,
          590.0,
          124.0,
          22.0
         ],
         "text": "buffer~ crestsync.ir2"
        }
       },
       {
        "box": {
         "hidden": 1,
         "id": "obj-13",
         "maxclass": "message",
         "numinlets": 2,
         "numoutlets": 1,
         "outlettype": [
          ""
         ],
         "patching_rect": [
          570.0,
          555.0,
          151.0,
          22.0
         ],
         "text": "replace crestsync-ir3.wav"
        }
       },
       {
        "box": {
         "hidden": 1,
         "id": "obj-14",
         "maxclass": "newobj",
         "numinlets": 1,
         "numoutlets": 2,
         "outlettype": [
          "float",
          "bang"
         ],
         "patching_rect": [
          570.0,
          590.0,
          124.0,
          22.0
         ],
         "text": "buffer~ crestsync.ir3"
        }
       },
       {
        "box": {
         "id": "obj-15",
         "maxclass": "message",
         "numinlets": 2,
         "numoutlets": 1,
         "outlettype": [
          ""
         ],
         "patching_rect": [
          10.0,
          250.0,
          102.0,
          22.0
         ],
         "text": "set crestsync.ir1"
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
          10.0,
          277.0,
          270.0,
          100.0
         ]
        }
       },
       {
        "box": {
         "id": "obj-17",
         "maxclass": "comment",
         "numinlets": 1,
         "numoutlets": 0,
         "patching_rect": [
          10.0,
          382.0,
          270.0,
          20.0
         ],
         "text": "crestsync.ir1: peak at frame 120, after align 600"
        }
       },
       {
        "box": {
         "id": "obj-18",
         "maxclass": "message",
         "numinlets": 2,
         "numoutlets": 1,
         "outlettype": [
          ""
         ],
         "patching_rect": [
          290.0,
          250.0,
          102.0,
          22.0
         ],
         "text": "set crestsync.ir2"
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
          290.0,
          277.0,
          270.0,
          100.0
         ]
        }
       },
       {
        "box": {
         "id": "obj-20",
         "maxclass": "comment",
         "numinlets": 1,
         "numoutlets": 0,
         "patching_rect": [
          290.0,
          382.0,
          270.0,
          20.0
         ],
         "text": "crestsync.ir2: peak at frame 600, after align too"
        }
       },
       {
        "box": {
         "id": "obj-21",
         "maxclass": "message",
         "numinlets": 2,
         "numoutlets": 1,
         "outlettype": [
          ""
         ],
         "patching_rect": [
          570.0,
          250.0,
          102.0,
          22.0
         ],
         "text": "set crestsync.ir3"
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
          570.0,
          277.0,
          270.0,
          100.0
         ]
        }
       },
       {
        "box": {
         "id": "obj-23",
         "maxclass": "comment",
         "numinlets": 1,
         "numoutlets": 0,
         "patching_rect": [
          570.0,
          382.0,
          270.0,
          20.0
         ],
         "text": "crestsync.ir3: peak at frame 300, after align 600"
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
          10.0,
          420.0,
          24.0,
          24.0
         ]
        }
       },
       {
        "box": {
         "id": "obj-25",
         "maxclass": "comment",
         "numinlets": 1,
         "numoutlets": 0,
         "patching_rect": [
          40.0,
          422.0,
          400.0,
          20.0
         ],
         "text": "Load the three files again, to undo the alignment."
        }
       },
       {
        "box": {
         "hidden": 1,
         "id": "obj-26",
         "maxclass": "newobj",
         "numinlets": 1,
         "numoutlets": 3,
         "outlettype": [
          "bang",
          "bang",
          "bang"
         ],
         "patching_rect": [
          150.0,
          520.0,
          50.0,
          22.0
         ],
         "text": "t b b b"
        }
       },
       {
        "box": {
         "hidden": 1,
         "id": "obj-27",
         "maxclass": "message",
         "numinlets": 2,
         "numoutlets": 1,
         "outlettype": [
          ""
         ],
         "patching_rect": [
          210.0,
          520.0,
          29.0,
          22.0
         ],
         "text": "0."
        }
       },
       {
        "box": {
         "hidden": 1,
         "id": "obj-28",
         "maxclass": "message",
         "numinlets": 2,
         "numoutlets": 1,
         "outlettype": [
          ""
         ],
         "patching_rect": [
          249.0,
          520.0,
          34.0,
          22.0
         ],
         "text": "50."
        }
       }
      ],
      "lines": [
       {
        "patchline": {
         "destination": [
          "obj-5",
          0
         ],
         "source": [
          "obj-3",
          0
         ]
        }
       },
       {
        "patchline": {
         "destination": [
          "obj-7",
          0
         ],
         "source": [
          "obj-5",
          0
         ]
        }
       },
       {
        "patchline": {
         "destination": [
          "obj-9",
          0
         ],
         "hidden": 1,
         "source": [
          "obj-8",
          0
         ]
        }
       },
       {
        "patchline": {
         "destination": [
          "obj-10",
          0
         ],
         "hidden": 1,
         "source": [
          "obj-9",
          0
         ]
        }
       },
       {
        "patchline": {
         "destination": [
          "obj-11",
          0
         ],
         "hidden": 1,
         "source": [
          "obj-8",
          0
         ]
        }
       },
       {
        "patchline": {
         "destination": [
          "obj-12",
          0
         ],
         "hidden": 1,
         "source": [
          "obj-11",
          0
         ]
        }
       },
       {
        "patchline": {
         "destination": [
          "obj-13",
          0
         ],
         "hidden": 1,
         "source": [
          "obj-8",
          0
         ]
        }
       },
       {
        "patchline": {
         "destination": [
          "obj-14",
          0
         ],
         "hidden": 1,
         "source": [
          "obj-13",
          0
         ]
        }
       },
       {
        "patchline": {
         "destination": [
          "obj-16",
          0
         ],
         "source": [
          "obj-15",
          0
         ]
        }
       },
       {
        "patchline": {
         "destination": [
          "obj-19",
          0
         ],
         "source": [
          "obj-18",
          0
         ]
        }
       },
       {
        "patchline": {
         "destination": [
          "obj-22",
          0
         ],
         "source": [
          "obj-21",
          0
         ]
        }
       },
       {
        "patchline": {
         "destination": [
          "obj-9",
          0
         ],
         "hidden": 1,
         "source": [
          "obj-24",
          0
         ]
        }
       },
       {
        "patchline": {
         "destination": [
          "obj-11",
          0
         ],
         "hidden": 1,
         "source": [
          "obj-24",
          0
         ]
        }
       },
       {
        "patchline": {
         "destination": [
          "obj-13",
          0
         ],
         "hidden": 1,
         "source": [
          "obj-24",
          0
         ]
        }
       },
       {
        "patchline": {
         "destination": [
          "obj-26",
          0
         ],
         "hidden": 1,
         "source": [
          "obj-5",
          0
         ]
        }
       },
       {
        "patchline": {
         "destination": [
          "obj-26",
          0
         ],
         "hidden": 1,
         "source": [
          "obj-10",
          1
         ]
        }
       },
       {
        "patchline": {
         "destination": [
          "obj-26",
          0
         ],
         "hidden": 1,
         "source": [
          "obj-12",
          1
         ]
        }
       },
       {
        "patchline": {
         "destination": [
          "obj-26",
          0
         ],
         "hidden": 1,
         "source": [
          "obj-14",
          1
         ]
        }
       },
       {
        "patchline": {
         "destination": [
          "obj-15",
          0
         ],
         "hidden": 1,
         "source": [
          "obj-26",
          2
         ]
        }
       },
       {
        "patchline": {
         "destination": [
          "obj-18",
          0
         ],
         "hidden": 1,
         "source": [
          "obj-26",
          2
         ]
        }
       },
       {
        "patchline": {
         "destination": [
          "obj-21",
          0
         ],
         "hidden": 1,
         "source": [
          "obj-26",
          2
         ]
        }
       },
       {
        "patchline": {
         "destination": [
          "obj-27",
          0
         ],
         "hidden": 1,
         "source": [
          "obj-26",
          1
         ]
        }
       },
       {
        "patchline": {
         "destination": [
          "obj-28",
          0
         ],
         "hidden": 1,
         "source": [
          "obj-26",
          0
         ]
        }
       },
       {
        "patchline": {
         "destination": [
          "obj-16",
          0
         ],
         "hidden": 1,
         "source": [
          "obj-27",
          0
         ]
        }
       },
       {
        "patchline": {
         "destination": [
          "obj-16",
          1
         ],
         "hidden": 1,
         "source": [
          "obj-28",
          0
         ]
        }
       },
       {
        "patchline": {
         "destination": [
          "obj-19",
          0
         ],
         "hidden": 1,
         "source": [
          "obj-27",
          0
         ]
        }
       },
       {
        "patchline": {
         "destination": [
          "obj-19",
          1
         ],
         "hidden": 1,
         "source": [
          "obj-28",
          0
         ]
        }
       },
       {
        "patchline": {
         "destination": [
          "obj-22",
          0
         ],
         "hidden": 1,
         "source": [
          "obj-27",
          0
         ]
        }
       },
       {
        "patchline": {
         "destination": [
          "obj-22",
          1
         ],
         "hidden": 1,
         "source": [
          "obj-28",
          0
         ]
        }
       }
      ]
     },
     "patching_rect": [
      10.0,
      120.0,
      54.0,
      22.0
     ],
     "text": "p basic"
    }
   },
   {
    "box": {
     "id": "obj-4",
     "maxclass": "newobj",
     "numinlets": 0,
     "numoutlets": 0,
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
         "filename": "helpdetails.js",
         "id": "obj-1",
         "jsarguments": [
          "crestsync~"
         ],
         "maxclass": "jsui",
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
         "linecount": 2,
         "maxclass": "comment",
         "numinlets": 1,
         "numoutlets": 0,
         "patching_rect": [
          10.0,
          75.0,
          640.0,
          33.0
         ],
         "text": "alignto TARGETS SOURCES: as many targets as sources; source i, aligned with the others, is written into target i. The sources stay as they are; a buffer may be both a target and a source."
        }
       },
       {
        "box": {
         "id": "obj-3",
         "maxclass": "message",
         "numinlets": 2,
         "numoutlets": 1,
         "outlettype": [
          ""
         ],
         "patching_rect": [
          10.0,
          130.0,
          533.0,
          22.0
         ],
         "text": "alignto crestsync.out1 crestsync.out2 crestsync.out3 crestsync.src1 crestsync.src2 crestsync.src3"
        }
       },
       {
        "box": {
         "id": "obj-4",
         "maxclass": "newobj",
         "numinlets": 1,
         "numoutlets": 1,
         "outlettype": [
          "bang"
         ],
         "patching_rect": [
          10.0,
          165.0,
          73.0,
          22.0
         ],
         "text": "crestsync~"
        }
       },
       {
        "box": {
         "id": "obj-5",
         "linecount": 2,
         "maxclass": "comment",
         "numinlets": 1,
         "numoutlets": 0,
         "patching_rect": [
          95.0,
          166.0,
          540.0,
          33.0
         ],
         "text": "Bangs when every target was written; the bang also redraws the targets' displays. Each display shows the first 50 ms of its buffer, so a frame lies at the same place in all."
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
          45.0,
          200.0,
          24.0,
          24.0
         ]
        }
       },
       {
        "box": {
         "hidden": 1,
         "id": "obj-7",
         "maxclass": "newobj",
         "numinlets": 1,
         "numoutlets": 1,
         "outlettype": [
          "bang"
         ],
         "patching_rect": [
          10.0,
          555.0,
          65.0,
          22.0
         ],
         "text": "loadbang"
        }
       },
       {
        "box": {
         "hidden": 1,
         "id": "obj-8",
         "maxclass": "message",
         "numinlets": 2,
         "numoutlets": 1,
         "outlettype": [
          ""
         ],
         "patching_rect": [
          10.0,
          590.0,
          151.0,
          22.0
         ],
         "text": "replace crestsync-ir1.wav"
        }
       },
       {
        "box": {
         "hidden": 1,
         "id": "obj-9",
         "maxclass": "newobj",
         "numinlets": 1,
         "numoutlets": 2,
         "outlettype": [
          "float",
          "bang"
         ],
         "patching_rect": [
          10.0,
          625.0,
          133.0,
          22.0
         ],
         "text": "buffer~ crestsync.src1"
        }
       },
       {
        "box": {
         "hidden": 1,
         "id": "obj-10",
         "maxclass": "message",
         "numinlets": 2,
         "numoutlets": 1,
         "outlettype": [
          ""
         ],
         "patching_rect": [
          290.0,
          590.0,
          151.0,
          22.0
         ],
         "text": "replace crestsync-ir2.wav"
        }
       },
       {
        "box": {
         "hidden": 1,
         "id": "obj-11",
         "maxclass": "newobj",
         "numinlets": 1,
         "numoutlets": 2,
         "outlettype": [
          "float",
          "bang"
         ],
         "patching_rect": [
          290.0,
          625.0,
          133.0,
          22.0
         ],
         "text": "buffer~ crestsync.src2"
        }
       },
       {
        "box": {
         "hidden": 1,
         "id": "obj-12",
         "maxclass": "message",
         "numinlets": 2,
         "numoutlets": 1,
         "outlettype": [
          ""
         ],
         "patching_rect": [
          570.0,
          590.0,
          151.0,
          22.0
         ],
         "text": "replace crestsync-ir3.wav"
        }
       },
       {
        "box": {
         "hidden": 1,
         "id": "obj-13",
         "maxclass": "newobj",
         "numinlets": 1,
         "numoutlets": 2,
         "outlettype": [
          "float",
          "bang"
         ],
         "patching_rect": [
          570.0,
          625.0,
          133.0,
          22.0
         ],
         "text": "buffer~ crestsync.src3"
        }
       },
       {
        "box": {
         "hidden": 1,
         "id": "obj-14",
         "maxclass": "newobj",
         "numinlets": 1,
         "numoutlets": 2,
         "outlettype": [
          "float",
          "bang"
         ],
         "patching_rect": [
          150.0,
          555.0,
          134.0,
          22.0
         ],
         "text": "buffer~ crestsync.out1"
        }
       },
       {
        "box": {
         "id": "obj-15",
         "maxclass": "message",
         "numinlets": 2,
         "numoutlets": 1,
         "outlettype": [
          ""
         ],
         "patching_rect": [
          10.0,
          235.0,
          112.0,
          22.0
         ],
         "text": "set crestsync.out1"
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
          10.0,
          262.0,
          270.0,
          80.0
         ]
        }
       },
       {
        "box": {
         "hidden": 1,
         "id": "obj-17",
         "maxclass": "newobj",
         "numinlets": 1,
         "numoutlets": 2,
         "outlettype": [
          "float",
          "bang"
         ],
         "patching_rect": [
          290.0,
          555.0,
          134.0,
          22.0
         ],
         "text": "buffer~ crestsync.out2"
        }
       },
       {
        "box": {
         "id": "obj-18",
         "maxclass": "message",
         "numinlets": 2,
         "numoutlets": 1,
         "outlettype": [
          ""
         ],
         "patching_rect": [
          290.0,
          235.0,
          112.0,
          22.0
         ],
         "text": "set crestsync.out2"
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
          290.0,
          262.0,
          270.0,
          80.0
         ]
        }
       },
       {
        "box": {
         "hidden": 1,
         "id": "obj-20",
         "maxclass": "newobj",
         "numinlets": 1,
         "numoutlets": 2,
         "outlettype": [
          "float",
          "bang"
         ],
         "patching_rect": [
          430.0,
          555.0,
          134.0,
          22.0
         ],
         "text": "buffer~ crestsync.out3"
        }
       },
       {
        "box": {
         "id": "obj-21",
         "maxclass": "message",
         "numinlets": 2,
         "numoutlets": 1,
         "outlettype": [
          ""
         ],
         "patching_rect": [
          570.0,
          235.0,
          112.0,
          22.0
         ],
         "text": "set crestsync.out3"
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
          570.0,
          262.0,
          270.0,
          80.0
         ]
        }
       },
       {
        "box": {
         "fontface": 1,
         "id": "obj-23",
         "maxclass": "comment",
         "numinlets": 1,
         "numoutlets": 0,
         "patching_rect": [
          132.0,
          235.0,
          57.0,
          20.0
         ],
         "text": "Targets"
        }
       },
       {
        "box": {
         "id": "obj-24",
         "maxclass": "message",
         "numinlets": 2,
         "numoutlets": 1,
         "outlettype": [
          ""
         ],
         "patching_rect": [
          10.0,
          375.0,
          112.0,
          22.0
         ],
         "text": "set crestsync.src1"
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
          10.0,
          402.0,
          270.0,
          80.0
         ]
        }
       },
       {
        "box": {
         "id": "obj-26",
         "maxclass": "message",
         "numinlets": 2,
         "numoutlets": 1,
         "outlettype": [
          ""
         ],
         "patching_rect": [
          290.0,
          375.0,
          112.0,
          22.0
         ],
         "text": "set crestsync.src2"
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
          290.0,
          402.0,
          270.0,
          80.0
         ]
        }
       },
       {
        "box": {
         "id": "obj-28",
         "maxclass": "message",
         "numinlets": 2,
         "numoutlets": 1,
         "outlettype": [
          ""
         ],
         "patching_rect": [
          570.0,
          375.0,
          112.0,
          22.0
         ],
         "text": "set crestsync.src3"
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
          570.0,
          402.0,
          270.0,
          80.0
         ]
        }
       },
       {
        "box": {
         "fontface": 1,
         "id": "obj-30",
         "maxclass": "comment",
         "numinlets": 1,
         "numoutlets": 0,
         "patching_rect": [
          132.0,
          375.0,
          61.0,
          20.0
         ],
         "text": "Sources"
        }
       },
       {
        "box": {
         "hidden": 1,
         "id": "obj-31",
         "maxclass": "newobj",
         "numinlets": 1,
         "numoutlets": 3,
         "outlettype": [
          "bang",
          "bang",
          "bang"
         ],
         "patching_rect": [
          570.0,
          555.0,
          50.0,
          22.0
         ],
         "text": "t b b b"
        }
       },
       {
        "box": {
         "hidden": 1,
         "id": "obj-32",
         "maxclass": "message",
         "numinlets": 2,
         "numoutlets": 1,
         "outlettype": [
          ""
         ],
         "patching_rect": [
          630.0,
          555.0,
          29.0,
          22.0
         ],
         "text": "0."
        }
       },
       {
        "box": {
         "hidden": 1,
         "id": "obj-33",
         "maxclass": "message",
         "numinlets": 2,
         "numoutlets": 1,
         "outlettype": [
          ""
         ],
         "patching_rect": [
          669.0,
          555.0,
          34.0,
          22.0
         ],
         "text": "50."
        }
       }
      ],
      "lines": [
       {
        "patchline": {
         "destination": [
          "obj-4",
          0
         ],
         "source": [
          "obj-3",
          0
         ]
        }
       },
       {
        "patchline": {
         "destination": [
          "obj-6",
          0
         ],
         "source": [
          "obj-4",
          0
         ]
        }
       },
       {
        "patchline": {
         "destination": [
          "obj-8",
          0
         ],
         "hidden": 1,
         "source": [
          "obj-7",
          0
         ]
        }
       },
       {
        "patchline": {
         "destination": [
          "obj-9",
          0
         ],
         "hidden": 1,
         "source": [
          "obj-8",
          0
         ]
        }
       },
       {
        "patchline": {
         "destination": [
          "obj-10",
          0
         ],
         "hidden": 1,
         "source": [
          "obj-7",
          0
         ]
        }
       },
       {
        "patchline": {
         "destination": [
          "obj-11",
          0
         ],
         "hidden": 1,
         "source": [
          "obj-10",
          0
         ]
        }
       },
       {
        "patchline": {
         "destination": [
          "obj-12",
          0
         ],
         "hidden": 1,
         "source": [
          "obj-7",
          0
         ]
        }
       },
       {
        "patchline": {
         "destination": [
          "obj-13",
          0
         ],
         "hidden": 1,
         "source": [
          "obj-12",
          0
         ]
        }
       },
       {
        "patchline": {
         "destination": [
          "obj-16",
          0
         ],
         "source": [
          "obj-15",
          0
         ]
        }
       },
       {
        "patchline": {
         "destination": [
          "obj-19",
          0
         ],
         "source": [
          "obj-18",
          0
         ]
        }
       },
       {
        "patchline": {
         "destination": [
          "obj-22",
          0
         ],
         "source": [
          "obj-21",
          0
         ]
        }
       },
       {
        "patchline": {
         "destination": [
          "obj-25",
          0
         ],
         "source": [
          "obj-24",
          0
         ]
        }
       },
       {
        "patchline": {
         "destination": [
          "obj-27",
          0
         ],
         "source": [
          "obj-26",
          0
         ]
        }
       },
       {
        "patchline": {
         "destination": [
          "obj-29",
          0
         ],
         "source": [
          "obj-28",
          0
         ]
        }
       },
       {
        "patchline": {
         "destination": [
          "obj-31",
          0
         ],
         "hidden": 1,
         "source": [
          "obj-4",
          0
         ]
        }
       },
       {
        "patchline": {
         "destination": [
          "obj-31",
          0
         ],
         "hidden": 1,
         "source": [
          "obj-9",
          1
         ]
        }
       },
       {
        "patchline": {
         "destination": [
          "obj-31",
          0
         ],
         "hidden": 1,
         "source": [
          "obj-11",
          1
         ]
        }
       },
       {
        "patchline": {
         "destination": [
          "obj-31",
          0
         ],
         "hidden": 1,
         "source": [
          "obj-13",
          1
         ]
        }
       },
       {
        "patchline": {
         "destination": [
          "obj-15",
          0
         ],
         "hidden": 1,
         "source": [
          "obj-31",
          2
         ]
        }
       },
       {
        "patchline": {
         "destination": [
          "obj-18",
          0
         ],
         "hidden": 1,
         "source": [
          "obj-31",
          2
         ]
        }
       },
       {
        "patchline": {
         "destination": [
          "obj-21",
          0
         ],
         "hidden": 1,
         "source": [
          "obj-31",
          2
         ]
        }
       },
       {
        "patchline": {
         "destination": [
          "obj-24",
          0
         ],
         "hidden": 1,
         "source": [
          "obj-31",
          2
         ]
        }
       },
       {
        "patchline": {
         "destination": [
          "obj-26",
          0
         ],
         "hidden": 1,
         "source": [
          "obj-31",
          2
         ]
        }
       },
       {
        "patchline": {
         "destination": [
          "obj-28",
          0
         ],
         "hidden": 1,
         "source": [
          "obj-31",
          2
         ]
        }
       },
       {
        "patchline": {
         "destination": [
          "obj-32",
          0
         ],
         "hidden": 1,
         "source": [
          "obj-31",
          1
         ]
        }
       },
       {
        "patchline": {
         "destination": [
          "obj-33",
          0
         ],
         "hidden": 1,
         "source": [
          "obj-31",
          0
         ]
        }
       },
       {
        "patchline": {
         "destination": [
          "obj-16",
          0
         ],
         "hidden": 1,
         "source": [
          "obj-32",
          0
         ]
        }
       },
       {
        "patchline": {
         "destination": [
          "obj-16",
          1
         ],
         "hidden": 1,
         "source": [
          "obj-33",
          0
         ]
        }
       },
       {
        "patchline": {
         "destination": [
          "obj-19",
          0
         ],
         "hidden": 1,
         "source": [
          "obj-32",
          0
         ]
        }
       },
       {
        "patchline": {
         "destination": [
          "obj-19",
          1
         ],
         "hidden": 1,
         "source": [
          "obj-33",
          0
         ]
        }
       },
       {
        "patchline": {
         "destination": [
          "obj-22",
          0
         ],
         "hidden": 1,
         "source": [
          "obj-32",
          0
         ]
        }
       },
       {
        "patchline": {
         "destination": [
          "obj-22",
          1
         ],
         "hidden": 1,
         "source": [
          "obj-33",
          0
         ]
        }
       },
       {
        "patchline": {
         "destination": [
          "obj-25",
          0
         ],
         "hidden": 1,
         "source": [
          "obj-32",
          0
         ]
        }
       },
       {
        "patchline": {
         "destination": [
          "obj-25",
          1
         ],
         "hidden": 1,
         "source": [
          "obj-33",
          0
         ]
        }
       },
       {
        "patchline": {
         "destination": [
          "obj-27",
          0
         ],
         "hidden": 1,
         "source": [
          "obj-32",
          0
         ]
        }
       },
       {
        "patchline": {
         "destination": [
          "obj-27",
          1
         ],
         "hidden": 1,
         "source": [
          "obj-33",
          0
         ]
        }
       },
       {
        "patchline": {
         "destination": [
          "obj-29",
          0
         ],
         "hidden": 1,
         "source": [
          "obj-32",
          0
         ]
        }
       },
       {
        "patchline": {
         "destination": [
          "obj-29",
          1
         ],
         "hidden": 1,
         "source": [
          "obj-33",
          0
         ]
        }
       }
      ]
     },
     "patching_rect": [
      84.0,
      120.0,
      61.0,
      22.0
     ],
     "text": "p alignto"
    }
   },
   {
    "box": {
     "id": "obj-5",
     "maxclass": "newobj",
     "numinlets": 0,
     "numoutlets": 0,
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
         "filename": "helpdetails.js",
         "id": "obj-1",
         "jsarguments": [
          "crestsync~"
         ],
         "maxclass": "jsui",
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
         "linecount": 3,
         "maxclass": "comment",
         "numinlets": 1,
         "numoutlets": 0,
         "patching_rect": [
          10.0,
          75.0,
          640.0,
          47.0
         ],
         "text": "An attribute is set with an attrui (here), by message (resize 0), or typed in the box (crestsync~ @resize 0). A request reads them as they are when it runs. Here two impulse responses go into two targets of two channels, made 100 ms long; with resize on, a request gives each the length of what is written into it."
        }
       },
       {
        "box": {
         "attr": "resize",
         "id": "obj-3",
         "maxclass": "attrui",
         "numinlets": 1,
         "numoutlets": 1,
         "outlettype": [
          ""
         ],
         "parameter_enable": 0,
         "patching_rect": [
          10.0,
          130.0,
          150.0,
          22.0
         ]
        }
       },
       {
        "box": {
         "id": "obj-4",
         "linecount": 3,
         "maxclass": "comment",
         "numinlets": 1,
         "numoutlets": 0,
         "patching_rect": [
          240.0,
          130.0,
          410.0,
          47.0
         ],
         "text": "On: each target takes the length of what is written into it. Off: targets keep their length, the rest of the channel is zeroed, and a target too short for its material stops the request."
        }
       },
       {
        "box": {
         "attr": "readchan",
         "id": "obj-5",
         "maxclass": "attrui",
         "numinlets": 1,
         "numoutlets": 1,
         "outlettype": [
          ""
         ],
         "parameter_enable": 0,
         "patching_rect": [
          40.0,
          187.0,
          150.0,
          22.0
         ]
        }
       },
       {
        "box": {
         "id": "obj-6",
         "linecount": 2,
         "maxclass": "comment",
         "numinlets": 1,
         "numoutlets": 0,
         "patching_rect": [
          240.0,
          187.0,
          410.0,
          33.0
         ],
         "text": "The channel read from every source, 1 to 4. Every source must have it: these are mono, so 2 stops the request."
        }
       },
       {
        "box": {
         "attr": "writechan",
         "id": "obj-7",
         "maxclass": "attrui",
         "numinlets": 1,
         "numoutlets": 1,
         "outlettype": [
          ""
         ],
         "parameter_enable": 0,
         "patching_rect": [
          70.0,
          230.0,
          150.0,
          22.0
         ]
        }
       },
       {
        "box": {
         "id": "obj-8",
         "linecount": 2,
         "maxclass": "comment",
         "numinlets": 1,
         "numoutlets": 0,
         "patching_rect": [
          240.0,
          230.0,
          410.0,
          33.0
         ],
         "text": "The channel written in every target, 1 to 4; beyond a target's channel count it wraps around."
        }
       },
       {
        "box": {
         "id": "obj-9",
         "maxclass": "message",
         "numinlets": 2,
         "numoutlets": 1,
         "outlettype": [
          ""
         ],
         "patching_rect": [
          100.0,
          278.0,
          366.0,
          22.0
         ],
         "text": "alignto crestsync.fit1 crestsync.fit2 crestsync.pair1 crestsync.pair2"
        }
       },
       {
        "box": {
         "id": "obj-10",
         "maxclass": "newobj",
         "numinlets": 1,
         "numoutlets": 1,
         "outlettype": [
          "bang"
         ],
         "patching_rect": [
          10.0,
          313.0,
          73.0,
          22.0
         ],
         "text": "crestsync~"
        }
       },
       {
        "box": {
         "id": "obj-11",
         "linecount": 2,
         "maxclass": "comment",
         "numinlets": 1,
         "numoutlets": 0,
         "patching_rect": [
          95.0,
          314.0,
          540.0,
          33.0
         ],
         "text": "Bangs when both targets were written; the bang also redraws the targets' displays. Each display shows the first 50 ms of its buffer, so a frame lies at the same place in all."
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
          45.0,
          348.0,
          24.0,
          24.0
         ]
        }
       },
       {
        "box": {
         "hidden": 1,
         "id": "obj-13",
         "maxclass": "newobj",
         "numinlets": 1,
         "numoutlets": 1,
         "outlettype": [
          "bang"
         ],
         "patching_rect": [
          10.0,
          585.0,
          65.0,
          22.0
         ],
         "text": "loadbang"
        }
       },
       {
        "box": {
         "hidden": 1,
         "id": "obj-14",
         "maxclass": "message",
         "numinlets": 2,
         "numoutlets": 1,
         "outlettype": [
          ""
         ],
         "patching_rect": [
          10.0,
          620.0,
          151.0,
          22.0
         ],
         "text": "replace crestsync-ir1.wav"
        }
       },
       {
        "box": {
         "hidden": 1,
         "id": "obj-15",
         "maxclass": "newobj",
         "numinlets": 1,
         "numoutlets": 2,
         "outlettype": [
          "float",
          "bang"
         ],
         "patching_rect": [
          10.0,
          655.0,
          137.0,
          22.0
         ],
         "text": "buffer~ crestsync.pair1"
        }
       },
       {
        "box": {
         "hidden": 1,
         "id": "obj-16",
         "maxclass": "message",
         "numinlets": 2,
         "numoutlets": 1,
         "outlettype": [
          ""
         ],
         "patching_rect": [
          290.0,
          620.0,
          151.0,
          22.0
         ],
         "text": "replace crestsync-ir2.wav"
        }
       },
       {
        "box": {
         "hidden": 1,
         "id": "obj-17",
         "maxclass": "newobj",
         "numinlets": 1,
         "numoutlets": 2,
         "outlettype": [
          "float",
          "bang"
         ],
         "patching_rect": [
          290.0,
          655.0,
          137.0,
          22.0
         ],
         "text": "buffer~ crestsync.pair2"
        }
       },
       {
        "box": {
         "hidden": 1,
         "id": "obj-18",
         "maxclass": "newobj",
         "numinlets": 1,
         "numoutlets": 2,
         "outlettype": [
          "float",
          "bang"
         ],
         "patching_rect": [
          570.0,
          585.0,
          160.0,
          22.0
         ],
         "text": "buffer~ crestsync.fit1 100 2"
        }
       },
       {
        "box": {
         "id": "obj-19",
         "maxclass": "message",
         "numinlets": 2,
         "numoutlets": 1,
         "outlettype": [
          ""
         ],
         "patching_rect": [
          10.0,
          393.0,
          105.0,
          22.0
         ],
         "text": "set crestsync.fit1"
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
          10.0,
          420.0,
          410.0,
          50.0
         ]
        }
       },
       {
        "box": {
         "hidden": 1,
         "id": "obj-21",
         "maxclass": "newobj",
         "numinlets": 1,
         "numoutlets": 2,
         "outlettype": [
          "float",
          "bang"
         ],
         "patching_rect": [
          570.0,
          620.0,
          160.0,
          22.0
         ],
         "text": "buffer~ crestsync.fit2 100 2"
        }
       },
       {
        "box": {
         "id": "obj-22",
         "maxclass": "message",
         "numinlets": 2,
         "numoutlets": 1,
         "outlettype": [
          ""
         ],
         "patching_rect": [
          430.0,
          393.0,
          105.0,
          22.0
         ],
         "text": "set crestsync.fit2"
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
          430.0,
          420.0,
          410.0,
          50.0
         ]
        }
       },
       {
        "box": {
         "fontface": 1,
         "id": "obj-24",
         "maxclass": "comment",
         "numinlets": 1,
         "numoutlets": 0,
         "patching_rect": [
          125.0,
          393.0,
          172.0,
          20.0
         ],
         "text": "Targets, two channels each"
        }
       },
       {
        "box": {
         "id": "obj-25",
         "maxclass": "message",
         "numinlets": 2,
         "numoutlets": 1,
         "outlettype": [
          ""
         ],
         "patching_rect": [
          10.0,
          488.0,
          116.0,
          22.0
         ],
         "text": "set crestsync.pair1"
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
          10.0,
          515.0,
          410.0,
          50.0
         ]
        }
       },
       {
        "box": {
         "id": "obj-27",
         "maxclass": "message",
         "numinlets": 2,
         "numoutlets": 1,
         "outlettype": [
          ""
         ],
         "patching_rect": [
          430.0,
          488.0,
          116.0,
          22.0
         ],
         "text": "set crestsync.pair2"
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
          430.0,
          515.0,
          410.0,
          50.0
         ]
        }
       },
       {
        "box": {
         "fontface": 1,
         "id": "obj-29",
         "maxclass": "comment",
         "numinlets": 1,
         "numoutlets": 0,
         "patching_rect": [
          136.0,
          488.0,
          61.0,
          20.0
         ],
         "text": "Sources"
        }
       },
       {
        "box": {
         "hidden": 1,
         "id": "obj-30",
         "maxclass": "newobj",
         "numinlets": 1,
         "numoutlets": 3,
         "outlettype": [
          "bang",
          "bang",
          "bang"
         ],
         "patching_rect": [
          150.0,
          585.0,
          50.0,
          22.0
         ],
         "text": "t b b b"
        }
       },
       {
        "box": {
         "hidden": 1,
         "id": "obj-31",
         "maxclass": "message",
         "numinlets": 2,
         "numoutlets": 1,
         "outlettype": [
          ""
         ],
         "patching_rect": [
          210.0,
          585.0,
          29.0,
          22.0
         ],
         "text": "0."
        }
       },
       {
        "box": {
         "hidden": 1,
         "id": "obj-32",
         "maxclass": "message",
         "numinlets": 2,
         "numoutlets": 1,
         "outlettype": [
          ""
         ],
         "patching_rect": [
          249.0,
          585.0,
          34.0,
          22.0
         ],
         "text": "50."
        }
       }
      ],
      "lines": [
       {
        "patchline": {
         "destination": [
          "obj-10",
          0
         ],
         "source": [
          "obj-9",
          0
         ]
        }
       },
       {
        "patchline": {
         "destination": [
          "obj-12",
          0
         ],
         "source": [
          "obj-10",
          0
         ]
        }
       },
       {
        "patchline": {
         "destination": [
          "obj-10",
          0
         ],
         "source": [
          "obj-3",
          0
         ]
        }
       },
       {
        "patchline": {
         "destination": [
          "obj-10",
          0
         ],
         "source": [
          "obj-5",
          0
         ]
        }
       },
       {
        "patchline": {
         "destination": [
          "obj-10",
          0
         ],
         "source": [
          "obj-7",
          0
         ]
        }
       },
       {
        "patchline": {
         "destination": [
          "obj-14",
          0
         ],
         "hidden": 1,
         "source": [
          "obj-13",
          0
         ]
        }
       },
       {
        "patchline": {
         "destination": [
          "obj-15",
          0
         ],
         "hidden": 1,
         "source": [
          "obj-14",
          0
         ]
        }
       },
       {
        "patchline": {
         "destination": [
          "obj-16",
          0
         ],
         "hidden": 1,
         "source": [
          "obj-13",
          0
         ]
        }
       },
       {
        "patchline": {
         "destination": [
          "obj-17",
          0
         ],
         "hidden": 1,
         "source": [
          "obj-16",
          0
         ]
        }
       },
       {
        "patchline": {
         "destination": [
          "obj-20",
          0
         ],
         "source": [
          "obj-19",
          0
         ]
        }
       },
       {
        "patchline": {
         "destination": [
          "obj-23",
          0
         ],
         "source": [
          "obj-22",
          0
         ]
        }
       },
       {
        "patchline": {
         "destination": [
          "obj-26",
          0
         ],
         "source": [
          "obj-25",
          0
         ]
        }
       },
       {
        "patchline": {
         "destination": [
          "obj-28",
          0
         ],
         "source": [
          "obj-27",
          0
         ]
        }
       },
       {
        "patchline": {
         "destination": [
          "obj-30",
          0
         ],
         "hidden": 1,
         "source": [
          "obj-10",
          0
         ]
        }
       },
       {
        "patchline": {
         "destination": [
          "obj-30",
          0
         ],
         "hidden": 1,
         "source": [
          "obj-15",
          1
         ]
        }
       },
       {
        "patchline": {
         "destination": [
          "obj-30",
          0
         ],
         "hidden": 1,
         "source": [
          "obj-17",
          1
         ]
        }
       },
       {
        "patchline": {
         "destination": [
          "obj-19",
          0
         ],
         "hidden": 1,
         "source": [
          "obj-30",
          2
         ]
        }
       },
       {
        "patchline": {
         "destination": [
          "obj-22",
          0
         ],
         "hidden": 1,
         "source": [
          "obj-30",
          2
         ]
        }
       },
       {
        "patchline": {
         "destination": [
          "obj-25",
          0
         ],
         "hidden": 1,
         "source": [
          "obj-30",
          2
         ]
        }
       },
       {
        "patchline": {
         "destination": [
          "obj-27",
          0
         ],
         "hidden": 1,
         "source": [
          "obj-30",
          2
         ]
        }
       },
       {
        "patchline": {
         "destination": [
          "obj-31",
          0
         ],
         "hidden": 1,
         "source": [
          "obj-30",
          1
         ]
        }
       },
       {
        "patchline": {
         "destination": [
          "obj-32",
          0
         ],
         "hidden": 1,
         "source": [
          "obj-30",
          0
         ]
        }
       },
       {
        "patchline": {
         "destination": [
          "obj-20",
          0
         ],
         "hidden": 1,
         "source": [
          "obj-31",
          0
         ]
        }
       },
       {
        "patchline": {
         "destination": [
          "obj-20",
          1
         ],
         "hidden": 1,
         "source": [
          "obj-32",
          0
         ]
        }
       },
       {
        "patchline": {
         "destination": [
          "obj-23",
          0
         ],
         "hidden": 1,
         "source": [
          "obj-31",
          0
         ]
        }
       },
       {
        "patchline": {
         "destination": [
          "obj-23",
          1
         ],
         "hidden": 1,
         "source": [
          "obj-32",
          0
         ]
        }
       },
       {
        "patchline": {
         "destination": [
          "obj-26",
          0
         ],
         "hidden": 1,
         "source": [
          "obj-31",
          0
         ]
        }
       },
       {
        "patchline": {
         "destination": [
          "obj-26",
          1
         ],
         "hidden": 1,
         "source": [
          "obj-32",
          0
         ]
        }
       },
       {
        "patchline": {
         "destination": [
          "obj-28",
          0
         ],
         "hidden": 1,
         "source": [
          "obj-31",
          0
         ]
        }
       },
       {
        "patchline": {
         "destination": [
          "obj-28",
          1
         ],
         "hidden": 1,
         "source": [
          "obj-32",
          0
         ]
        }
       }
      ]
     },
     "patching_rect": [
      165.0,
      120.0,
      75.0,
      22.0
     ],
     "text": "p attributes"
    }
   },
   {
    "box": {
     "id": "obj-6",
     "maxclass": "newobj",
     "numinlets": 0,
     "numoutlets": 0,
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
         "filename": "helpdetails.js",
         "id": "obj-1",
         "jsarguments": [
          "crestsync~"
         ],
         "maxclass": "jsui",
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
         "linecount": 2,
         "maxclass": "comment",
         "numinlets": 1,
         "numoutlets": 0,
         "patching_rect": [
          10.0,
          75.0,
          840.0,
          33.0
         ],
         "text": "What the Max window may say. Each line begins with crestsync~:, and a request with an error sends no bang. Errors found while the names are checked change no buffer; a target that fails while being written is reported, and the other targets are still written."
        }
       },
       {
        "box": {
         "id": "obj-3",
         "maxclass": "message",
         "numinlets": 2,
         "numoutlets": 1,
         "outlettype": [
          ""
         ],
         "patching_rect": [
          10.0,
          135.0,
          41.0,
          22.0
         ],
         "text": "align"
        }
       },
       {
        "box": {
         "id": "obj-4",
         "maxclass": "comment",
         "numinlets": 1,
         "numoutlets": 0,
         "patching_rect": [
          66.0,
          135.0,
          784.0,
          20.0
         ],
         "text": "\"no buffers specified\": the message names no buffer."
        }
       },
       {
        "box": {
         "id": "obj-5",
         "maxclass": "message",
         "numinlets": 2,
         "numoutlets": 1,
         "outlettype": [
          ""
         ],
         "patching_rect": [
          40.0,
          165.0,
          131.0,
          22.0
         ],
         "text": "alignto crestsync.msg"
        }
       },
       {
        "box": {
         "id": "obj-6",
         "maxclass": "comment",
         "numinlets": 1,
         "numoutlets": 0,
         "patching_rect": [
          186.0,
          165.0,
          664.0,
          20.0
         ],
         "text": "\"target buffer with no matching input buffer\": alignto got an odd number of names; every target needs a source."
        }
       },
       {
        "box": {
         "id": "obj-7",
         "maxclass": "message",
         "numinlets": 2,
         "numoutlets": 1,
         "outlettype": [
          ""
         ],
         "patching_rect": [
          70.0,
          195.0,
          131.0,
          22.0
         ],
         "text": "align crestsync.msg 7"
        }
       },
       {
        "box": {
         "id": "obj-8",
         "maxclass": "comment",
         "numinlets": 1,
         "numoutlets": 0,
         "patching_rect": [
          216.0,
          195.0,
          634.0,
          20.0
         ],
         "text": "\"name of buffer expected, but number given\": a number stands where a buffer name belongs."
        }
       },
       {
        "box": {
         "id": "obj-9",
         "maxclass": "message",
         "numinlets": 2,
         "numoutlets": 1,
         "outlettype": [
          ""
         ],
         "patching_rect": [
          100.0,
          225.0,
          205.0,
          22.0
         ],
         "text": "align crestsync.msg crestsync.none"
        }
       },
       {
        "box": {
         "id": "obj-10",
         "linecount": 3,
         "maxclass": "comment",
         "numinlets": 1,
         "numoutlets": 0,
         "patching_rect": [
          320.0,
          225.0,
          530.0,
          47.0
         ],
         "text": "\"no buffer of name crestsync.none\": no buffer~, nor read-only sample store (wavestore~), has that name. A target must be a buffer~: writing a sample store reports this too, while the other targets are still written."
        }
       },
       {
        "box": {
         "id": "obj-11",
         "maxclass": "message",
         "numinlets": 2,
         "numoutlets": 1,
         "outlettype": [
          ""
         ],
         "patching_rect": [
          130.0,
          280.0,
          211.0,
          22.0
         ],
         "text": "align crestsync.msg crestsync.empty"
        }
       },
       {
        "box": {
         "id": "obj-12",
         "maxclass": "comment",
         "numinlets": 1,
         "numoutlets": 0,
         "patching_rect": [
          356.0,
          280.0,
          494.0,
          20.0
         ],
         "text": "\"buffer crestsync.empty has zero length \": a source holds no samples; fill it first."
        }
       },
       {
        "box": {
         "id": "obj-13",
         "maxclass": "newobj",
         "numinlets": 1,
         "numoutlets": 1,
         "outlettype": [
          "bang"
         ],
         "patching_rect": [
          10.0,
          315.0,
          73.0,
          22.0
         ],
         "text": "crestsync~"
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
          10.0,
          350.0,
          24.0,
          24.0
         ]
        }
       },
       {
        "box": {
         "id": "obj-15",
         "maxclass": "comment",
         "numinlets": 1,
         "numoutlets": 0,
         "patching_rect": [
          220.0,
          315.0,
          630.0,
          20.0
         ],
         "text": "\"buffer crestsync.msg is not valid\": the buffer exists but is not ready, for instance while a file is loading into it."
        }
       },
       {
        "box": {
         "id": "obj-16",
         "linecount": 2,
         "maxclass": "comment",
         "numinlets": 1,
         "numoutlets": 0,
         "patching_rect": [
          220.0,
          341.0,
          630.0,
          33.0
         ],
         "text": "\"sample rates do not match for all source buffers\" (a warning): the sources differ in sample rate, or one has none. The alignment still happens; the targets get the first nonzero rate."
        }
       },
       {
        "box": {
         "id": "obj-17",
         "maxclass": "comment",
         "numinlets": 1,
         "numoutlets": 0,
         "patching_rect": [
          220.0,
          380.0,
          630.0,
          20.0
         ],
         "text": "\"could not allocate temporary memory for internal storage\": not enough memory for the request."
        }
       },
       {
        "box": {
         "id": "obj-18",
         "linecount": 2,
         "maxclass": "comment",
         "numinlets": 1,
         "numoutlets": 0,
         "patching_rect": [
          220.0,
          406.0,
          630.0,
          33.0
         ],
         "text": "\"could not read buffer crestsync.msg (no buffers altered)\": a source has no channel readchan, holds samples in a format that cannot be read, or changed after it was checked; nothing was written."
        }
       },
       {
        "box": {
         "id": "obj-19",
         "linecount": 2,
         "maxclass": "comment",
         "numinlets": 1,
         "numoutlets": 0,
         "patching_rect": [
          220.0,
          445.0,
          630.0,
          33.0
         ],
         "text": "\"buffer crestsync.out1 is not long enough to complete write (no buffers altered)\": with resize off, a target is shorter than the aligned material (an empty one, for instance); nothing was written."
        }
       },
       {
        "box": {
         "id": "obj-20",
         "linecount": 2,
         "maxclass": "comment",
         "numinlets": 1,
         "numoutlets": 0,
         "patching_rect": [
          220.0,
          484.0,
          630.0,
          33.0
         ],
         "text": "\"not enough room in buffer crestsync.out1\": a target could not take the aligned material even after the resize. It is reported by name; the other targets are still written, and no bang follows."
        }
       },
       {
        "box": {
         "hidden": 1,
         "id": "obj-21",
         "maxclass": "newobj",
         "numinlets": 1,
         "numoutlets": 1,
         "outlettype": [
          "bang"
         ],
         "patching_rect": [
          10.0,
          390.0,
          65.0,
          22.0
         ],
         "text": "loadbang"
        }
       },
       {
        "box": {
         "hidden": 1,
         "id": "obj-22",
         "maxclass": "message",
         "numinlets": 2,
         "numoutlets": 1,
         "outlettype": [
          ""
         ],
         "patching_rect": [
          10.0,
          425.0,
          151.0,
          22.0
         ],
         "text": "replace crestsync-ir1.wav"
        }
       },
       {
        "box": {
         "hidden": 1,
         "id": "obj-23",
         "maxclass": "newobj",
         "numinlets": 1,
         "numoutlets": 2,
         "outlettype": [
          "float",
          "bang"
         ],
         "patching_rect": [
          10.0,
          460.0,
          133.0,
          22.0
         ],
         "text": "buffer~ crestsync.msg"
        }
       },
       {
        "box": {
         "hidden": 1,
         "id": "obj-24",
         "maxclass": "newobj",
         "numinlets": 1,
         "numoutlets": 2,
         "outlettype": [
          "float",
          "bang"
         ],
         "patching_rect": [
          10.0,
          495.0,
          143.0,
          22.0
         ],
         "text": "buffer~ crestsync.empty"
        }
       }
      ],
      "lines": [
       {
        "patchline": {
         "destination": [
          "obj-13",
          0
         ],
         "source": [
          "obj-3",
          0
         ]
        }
       },
       {
        "patchline": {
         "destination": [
          "obj-13",
          0
         ],
         "source": [
          "obj-5",
          0
         ]
        }
       },
       {
        "patchline": {
         "destination": [
          "obj-13",
          0
         ],
         "source": [
          "obj-7",
          0
         ]
        }
       },
       {
        "patchline": {
         "destination": [
          "obj-13",
          0
         ],
         "source": [
          "obj-9",
          0
         ]
        }
       },
       {
        "patchline": {
         "destination": [
          "obj-13",
          0
         ],
         "source": [
          "obj-11",
          0
         ]
        }
       },
       {
        "patchline": {
         "destination": [
          "obj-14",
          0
         ],
         "source": [
          "obj-13",
          0
         ]
        }
       },
       {
        "patchline": {
         "destination": [
          "obj-22",
          0
         ],
         "hidden": 1,
         "source": [
          "obj-21",
          0
         ]
        }
       },
       {
        "patchline": {
         "destination": [
          "obj-23",
          0
         ],
         "hidden": 1,
         "source": [
          "obj-22",
          0
         ]
        }
       }
      ]
     },
     "patching_rect": [
      260.0,
      120.0,
      67.0,
      22.0
     ],
     "text": "p console"
    }
   },
   {
    "box": {
     "id": "obj-7",
     "maxclass": "newobj",
     "numinlets": 0,
     "numoutlets": 0,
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
     },
     "patching_rect": [
      347.0,
      120.0,
      32.0,
      22.0
     ],
     "text": "p ?"
    }
   }
  ],
  "lines": [],
  "autosave": 0
 }
}
