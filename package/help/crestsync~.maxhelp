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
     "border": 0,
     "filename": "helpname.js",
     "id": "obj-1",
     "ignoreclick": 1,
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
      840.0,
      55.0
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
     "text": "Double-click a box below to open a page of this help: basic for align, alignto for alignto, attributes for resize, readchan and writechan, console for what the Max Console (the Max window in Max 6.1) may say."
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
         "border": 0,
         "filename": "helpdetails.js",
         "id": "obj-1",
         "ignoreclick": 1,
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
          840.0,
          100.0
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
          118.0,
          840.0,
          33.0
         ],
         "text": "Three impulse responses from the package's media folder, 50 ms at 48 kHz, with their main peaks at samples 120, 600 and 300. align lines them up in place: every peak moves to the latest one, sample 600, behind leading zeros."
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
          160.0,
          251.0,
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
          269.0,
          160.0,
          400.0,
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
          195.0,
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
          195.0,
          745.0,
          33.0
         ],
         "text": "Bangs when every buffer was written; the bang also redraws the displays below. Each shows the first 50 ms of its buffer, so a sample lies at the same place in all three."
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
          232.0,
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
         "numoutlets": 3,
         "outlettype": [
          "bang",
          "bang",
          "bang"
         ],
         "patching_rect": [
          10.0,
          265.0,
          50.0,
          22.0
         ],
         "text": "t b b b"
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
          40.0,
          295.0,
          29.0,
          22.0
         ],
         "text": "0."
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
          73.0,
          295.0,
          28.0,
          22.0
         ],
         "text": "50."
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
          106.0,
          295.0,
          98.0,
          22.0
         ],
         "text": "set crestsync.ir1"
        }
       },
       {
        "box": {
         "buffername": "crestsync.ir1",
         "id": "obj-12",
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
          40.0,
          330.0,
          260.0,
          100.0
         ]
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
          310.0,
          295.0,
          29.0,
          22.0
         ],
         "text": "0."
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
          343.0,
          295.0,
          28.0,
          22.0
         ],
         "text": "50."
        }
       },
       {
        "box": {
         "hidden": 1,
         "id": "obj-15",
         "maxclass": "message",
         "numinlets": 2,
         "numoutlets": 1,
         "outlettype": [
          ""
         ],
         "patching_rect": [
          376.0,
          295.0,
          98.0,
          22.0
         ],
         "text": "set crestsync.ir2"
        }
       },
       {
        "box": {
         "buffername": "crestsync.ir2",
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
          310.0,
          330.0,
          260.0,
          100.0
         ]
        }
       },
       {
        "box": {
         "hidden": 1,
         "id": "obj-17",
         "maxclass": "message",
         "numinlets": 2,
         "numoutlets": 1,
         "outlettype": [
          ""
         ],
         "patching_rect": [
          580.0,
          295.0,
          29.0,
          22.0
         ],
         "text": "0."
        }
       },
       {
        "box": {
         "hidden": 1,
         "id": "obj-18",
         "maxclass": "message",
         "numinlets": 2,
         "numoutlets": 1,
         "outlettype": [
          ""
         ],
         "patching_rect": [
          613.0,
          295.0,
          28.0,
          22.0
         ],
         "text": "50."
        }
       },
       {
        "box": {
         "hidden": 1,
         "id": "obj-19",
         "maxclass": "message",
         "numinlets": 2,
         "numoutlets": 1,
         "outlettype": [
          ""
         ],
         "patching_rect": [
          646.0,
          295.0,
          98.0,
          22.0
         ],
         "text": "set crestsync.ir3"
        }
       },
       {
        "box": {
         "buffername": "crestsync.ir3",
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
          580.0,
          330.0,
          260.0,
          100.0
         ]
        }
       },
       {
        "box": {
         "id": "obj-21",
         "linecount": 2,
         "maxclass": "comment",
         "numinlets": 1,
         "numoutlets": 0,
         "patching_rect": [
          40.0,
          435.0,
          260.0,
          33.0
         ],
         "text": "crestsync.ir1: peak at sample 120, after align 600."
        }
       },
       {
        "box": {
         "id": "obj-22",
         "linecount": 2,
         "maxclass": "comment",
         "numinlets": 1,
         "numoutlets": 0,
         "patching_rect": [
          310.0,
          435.0,
          260.0,
          33.0
         ],
         "text": "crestsync.ir2: peak at sample 600, the latest: it stays there."
        }
       },
       {
        "box": {
         "id": "obj-23",
         "linecount": 2,
         "maxclass": "comment",
         "numinlets": 1,
         "numoutlets": 0,
         "patching_rect": [
          580.0,
          435.0,
          260.0,
          33.0
         ],
         "text": "crestsync.ir3: peak at sample 300, after align 600."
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
          40.0,
          485.0,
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
          70.0,
          487.0,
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
         "numoutlets": 1,
         "outlettype": [
          "bang"
         ],
         "patching_rect": [
          700.0,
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
         "id": "obj-27",
         "maxclass": "newobj",
         "numinlets": 1,
         "numoutlets": 1,
         "outlettype": [
          "bang"
         ],
         "patching_rect": [
          10.0,
          620.0,
          32.0,
          22.0
         ],
         "text": "t b"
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
          40.0,
          550.0,
          149.0,
          22.0
         ],
         "text": "replace crestsync-ir1.wav"
        }
       },
       {
        "box": {
         "hidden": 1,
         "id": "obj-29",
         "maxclass": "newobj",
         "numinlets": 1,
         "numoutlets": 2,
         "outlettype": [
          "float",
          "bang"
         ],
         "patching_rect": [
          40.0,
          585.0,
          120.0,
          22.0
         ],
         "text": "buffer~ crestsync.ir1"
        }
       },
       {
        "box": {
         "hidden": 1,
         "id": "obj-30",
         "maxclass": "message",
         "numinlets": 2,
         "numoutlets": 1,
         "outlettype": [
          ""
         ],
         "patching_rect": [
          310.0,
          550.0,
          149.0,
          22.0
         ],
         "text": "replace crestsync-ir2.wav"
        }
       },
       {
        "box": {
         "hidden": 1,
         "id": "obj-31",
         "maxclass": "newobj",
         "numinlets": 1,
         "numoutlets": 2,
         "outlettype": [
          "float",
          "bang"
         ],
         "patching_rect": [
          310.0,
          585.0,
          120.0,
          22.0
         ],
         "text": "buffer~ crestsync.ir2"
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
          580.0,
          550.0,
          149.0,
          22.0
         ],
         "text": "replace crestsync-ir3.wav"
        }
       },
       {
        "box": {
         "hidden": 1,
         "id": "obj-33",
         "maxclass": "newobj",
         "numinlets": 1,
         "numoutlets": 2,
         "outlettype": [
          "float",
          "bang"
         ],
         "patching_rect": [
          580.0,
          585.0,
          120.0,
          22.0
         ],
         "text": "buffer~ crestsync.ir3"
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
          "obj-8",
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
          "obj-11",
          0
         ],
         "hidden": 1,
         "source": [
          "obj-8",
          2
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
          1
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
          "obj-9",
          0
         ]
        }
       },
       {
        "patchline": {
         "destination": [
          "obj-12",
          1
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
          "obj-11",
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
          "obj-8",
          2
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
          1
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
          "obj-8",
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
          "obj-16",
          1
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
         "hidden": 1,
         "source": [
          "obj-8",
          2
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
          "obj-8",
          1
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
          "obj-8",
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
          "obj-17",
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
          "obj-18",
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
          "obj-19",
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
          "obj-26",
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
          "obj-24",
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
          "obj-28",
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
          "obj-29",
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
          "obj-26",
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
          "obj-24",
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
          "obj-30",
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
          "obj-31",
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
          "obj-26",
          0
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
          "obj-24",
          0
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
          "obj-32",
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
          "obj-33",
          1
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
          "obj-27",
          0
         ]
        }
       }
      ]
     },
     "patching_rect": [
      10.0,
      120.0,
      50.0,
      22.0
     ],
     "text": "p basic",
     "varname": "basic_tab"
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
         "border": 0,
         "filename": "helpdetails.js",
         "id": "obj-1",
         "ignoreclick": 1,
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
          840.0,
          100.0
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
          118.0,
          840.0,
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
          160.0,
          531.0,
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
          195.0,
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
          195.0,
          745.0,
          33.0
         ],
         "text": "Bangs when every target was written; the bang also redraws the targets' displays. Each display shows the first 50 ms of its buffer, so a sample lies at the same place in all."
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
          232.0,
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
         "numoutlets": 3,
         "outlettype": [
          "bang",
          "bang",
          "bang"
         ],
         "patching_rect": [
          10.0,
          265.0,
          50.0,
          22.0
         ],
         "text": "t b b b"
        }
       },
       {
        "box": {
         "fontface": 1,
         "id": "obj-8",
         "maxclass": "comment",
         "numinlets": 1,
         "numoutlets": 0,
         "patching_rect": [
          70.0,
          265.0,
          60.0,
          20.0
         ],
         "text": "Targets"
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
          40.0,
          295.0,
          29.0,
          22.0
         ],
         "text": "0."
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
          73.0,
          295.0,
          28.0,
          22.0
         ],
         "text": "50."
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
          106.0,
          295.0,
          108.0,
          22.0
         ],
         "text": "set crestsync.out1"
        }
       },
       {
        "box": {
         "buffername": "crestsync.out1",
         "id": "obj-12",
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
          70.0,
          330.0,
          250.0,
          70.0
         ]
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
          300.0,
          295.0,
          29.0,
          22.0
         ],
         "text": "0."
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
          333.0,
          295.0,
          28.0,
          22.0
         ],
         "text": "50."
        }
       },
       {
        "box": {
         "hidden": 1,
         "id": "obj-15",
         "maxclass": "message",
         "numinlets": 2,
         "numoutlets": 1,
         "outlettype": [
          ""
         ],
         "patching_rect": [
          366.0,
          295.0,
          108.0,
          22.0
         ],
         "text": "set crestsync.out2"
        }
       },
       {
        "box": {
         "buffername": "crestsync.out2",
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
          330.0,
          330.0,
          250.0,
          70.0
         ]
        }
       },
       {
        "box": {
         "hidden": 1,
         "id": "obj-17",
         "maxclass": "message",
         "numinlets": 2,
         "numoutlets": 1,
         "outlettype": [
          ""
         ],
         "patching_rect": [
          560.0,
          295.0,
          29.0,
          22.0
         ],
         "text": "0."
        }
       },
       {
        "box": {
         "hidden": 1,
         "id": "obj-18",
         "maxclass": "message",
         "numinlets": 2,
         "numoutlets": 1,
         "outlettype": [
          ""
         ],
         "patching_rect": [
          593.0,
          295.0,
          28.0,
          22.0
         ],
         "text": "50."
        }
       },
       {
        "box": {
         "hidden": 1,
         "id": "obj-19",
         "maxclass": "message",
         "numinlets": 2,
         "numoutlets": 1,
         "outlettype": [
          ""
         ],
         "patching_rect": [
          626.0,
          295.0,
          108.0,
          22.0
         ],
         "text": "set crestsync.out3"
        }
       },
       {
        "box": {
         "buffername": "crestsync.out3",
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
          590.0,
          330.0,
          250.0,
          70.0
         ]
        }
       },
       {
        "box": {
         "hidden": 1,
         "id": "obj-21",
         "maxclass": "newobj",
         "numinlets": 1,
         "numoutlets": 4,
         "outlettype": [
          "bang",
          "bang",
          "bang",
          "bang"
         ],
         "patching_rect": [
          10.0,
          430.0,
          58.0,
          22.0
         ],
         "text": "t b b b b"
        }
       },
       {
        "box": {
         "fontface": 1,
         "id": "obj-22",
         "maxclass": "comment",
         "numinlets": 1,
         "numoutlets": 0,
         "patching_rect": [
          70.0,
          430.0,
          64.0,
          20.0
         ],
         "text": "Sources"
        }
       },
       {
        "box": {
         "hidden": 1,
         "id": "obj-23",
         "maxclass": "message",
         "numinlets": 2,
         "numoutlets": 1,
         "outlettype": [
          ""
         ],
         "patching_rect": [
          40.0,
          455.0,
          29.0,
          22.0
         ],
         "text": "0."
        }
       },
       {
        "box": {
         "hidden": 1,
         "id": "obj-24",
         "maxclass": "message",
         "numinlets": 2,
         "numoutlets": 1,
         "outlettype": [
          ""
         ],
         "patching_rect": [
          73.0,
          455.0,
          28.0,
          22.0
         ],
         "text": "50."
        }
       },
       {
        "box": {
         "hidden": 1,
         "id": "obj-25",
         "maxclass": "message",
         "numinlets": 2,
         "numoutlets": 1,
         "outlettype": [
          ""
         ],
         "patching_rect": [
          106.0,
          455.0,
          108.0,
          22.0
         ],
         "text": "set crestsync.src1"
        }
       },
       {
        "box": {
         "buffername": "crestsync.src1",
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
          70.0,
          480.0,
          250.0,
          70.0
         ]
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
          300.0,
          455.0,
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
          333.0,
          455.0,
          28.0,
          22.0
         ],
         "text": "50."
        }
       },
       {
        "box": {
         "hidden": 1,
         "id": "obj-29",
         "maxclass": "message",
         "numinlets": 2,
         "numoutlets": 1,
         "outlettype": [
          ""
         ],
         "patching_rect": [
          366.0,
          455.0,
          108.0,
          22.0
         ],
         "text": "set crestsync.src2"
        }
       },
       {
        "box": {
         "buffername": "crestsync.src2",
         "id": "obj-30",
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
          330.0,
          480.0,
          250.0,
          70.0
         ]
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
          560.0,
          455.0,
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
          593.0,
          455.0,
          28.0,
          22.0
         ],
         "text": "50."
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
          626.0,
          455.0,
          108.0,
          22.0
         ],
         "text": "set crestsync.src3"
        }
       },
       {
        "box": {
         "buffername": "crestsync.src3",
         "id": "obj-34",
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
          590.0,
          480.0,
          250.0,
          70.0
         ]
        }
       },
       {
        "box": {
         "hidden": 1,
         "id": "obj-35",
         "maxclass": "newobj",
         "numinlets": 1,
         "numoutlets": 1,
         "outlettype": [
          "bang"
         ],
         "patching_rect": [
          700.0,
          580.0,
          65.0,
          22.0
         ],
         "text": "loadbang"
        }
       },
       {
        "box": {
         "hidden": 1,
         "id": "obj-36",
         "maxclass": "newobj",
         "numinlets": 1,
         "numoutlets": 1,
         "outlettype": [
          "bang"
         ],
         "patching_rect": [
          10.0,
          675.0,
          32.0,
          22.0
         ],
         "text": "t b"
        }
       },
       {
        "box": {
         "hidden": 1,
         "id": "obj-37",
         "maxclass": "newobj",
         "numinlets": 1,
         "numoutlets": 2,
         "outlettype": [
          "float",
          "bang"
         ],
         "patching_rect": [
          40.0,
          580.0,
          150.0,
          22.0
         ],
         "text": "buffer~ crestsync.out1 50"
        }
       },
       {
        "box": {
         "hidden": 1,
         "id": "obj-38",
         "maxclass": "newobj",
         "numinlets": 1,
         "numoutlets": 2,
         "outlettype": [
          "float",
          "bang"
         ],
         "patching_rect": [
          200.0,
          580.0,
          150.0,
          22.0
         ],
         "text": "buffer~ crestsync.out2 50"
        }
       },
       {
        "box": {
         "hidden": 1,
         "id": "obj-39",
         "maxclass": "newobj",
         "numinlets": 1,
         "numoutlets": 2,
         "outlettype": [
          "float",
          "bang"
         ],
         "patching_rect": [
          360.0,
          580.0,
          150.0,
          22.0
         ],
         "text": "buffer~ crestsync.out3 50"
        }
       },
       {
        "box": {
         "hidden": 1,
         "id": "obj-40",
         "maxclass": "message",
         "numinlets": 2,
         "numoutlets": 1,
         "outlettype": [
          ""
         ],
         "patching_rect": [
          40.0,
          610.0,
          149.0,
          22.0
         ],
         "text": "replace crestsync-ir1.wav"
        }
       },
       {
        "box": {
         "hidden": 1,
         "id": "obj-41",
         "maxclass": "newobj",
         "numinlets": 1,
         "numoutlets": 2,
         "outlettype": [
          "float",
          "bang"
         ],
         "patching_rect": [
          40.0,
          640.0,
          129.0,
          22.0
         ],
         "text": "buffer~ crestsync.src1"
        }
       },
       {
        "box": {
         "hidden": 1,
         "id": "obj-42",
         "maxclass": "message",
         "numinlets": 2,
         "numoutlets": 1,
         "outlettype": [
          ""
         ],
         "patching_rect": [
          310.0,
          610.0,
          149.0,
          22.0
         ],
         "text": "replace crestsync-ir2.wav"
        }
       },
       {
        "box": {
         "hidden": 1,
         "id": "obj-43",
         "maxclass": "newobj",
         "numinlets": 1,
         "numoutlets": 2,
         "outlettype": [
          "float",
          "bang"
         ],
         "patching_rect": [
          310.0,
          640.0,
          129.0,
          22.0
         ],
         "text": "buffer~ crestsync.src2"
        }
       },
       {
        "box": {
         "hidden": 1,
         "id": "obj-44",
         "maxclass": "message",
         "numinlets": 2,
         "numoutlets": 1,
         "outlettype": [
          ""
         ],
         "patching_rect": [
          580.0,
          610.0,
          149.0,
          22.0
         ],
         "text": "replace crestsync-ir3.wav"
        }
       },
       {
        "box": {
         "hidden": 1,
         "id": "obj-45",
         "maxclass": "newobj",
         "numinlets": 1,
         "numoutlets": 2,
         "outlettype": [
          "float",
          "bang"
         ],
         "patching_rect": [
          580.0,
          640.0,
          129.0,
          22.0
         ],
         "text": "buffer~ crestsync.src3"
        }
       },
       {
        "box": {
         "id": "obj-46",
         "maxclass": "comment",
         "numinlets": 1,
         "numoutlets": 0,
         "patching_rect": [
          70.0,
          402.0,
          100.0,
          20.0
         ],
         "text": "crestsync.out1"
        }
       },
       {
        "box": {
         "id": "obj-47",
         "maxclass": "comment",
         "numinlets": 1,
         "numoutlets": 0,
         "patching_rect": [
          330.0,
          402.0,
          100.0,
          20.0
         ],
         "text": "crestsync.out2"
        }
       },
       {
        "box": {
         "id": "obj-48",
         "maxclass": "comment",
         "numinlets": 1,
         "numoutlets": 0,
         "patching_rect": [
          590.0,
          402.0,
          100.0,
          20.0
         ],
         "text": "crestsync.out3"
        }
       },
       {
        "box": {
         "id": "obj-49",
         "maxclass": "comment",
         "numinlets": 1,
         "numoutlets": 0,
         "patching_rect": [
          70.0,
          552.0,
          100.0,
          20.0
         ],
         "text": "crestsync.src1"
        }
       },
       {
        "box": {
         "id": "obj-50",
         "maxclass": "comment",
         "numinlets": 1,
         "numoutlets": 0,
         "patching_rect": [
          330.0,
          552.0,
          100.0,
          20.0
         ],
         "text": "crestsync.src2"
        }
       },
       {
        "box": {
         "id": "obj-51",
         "maxclass": "comment",
         "numinlets": 1,
         "numoutlets": 0,
         "patching_rect": [
          590.0,
          552.0,
          100.0,
          20.0
         ],
         "text": "crestsync.src3"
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
          "obj-7",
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
          "obj-11",
          0
         ],
         "hidden": 1,
         "source": [
          "obj-7",
          2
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
          "obj-7",
          1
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
          "obj-12",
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
          "obj-12",
          1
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
          "obj-11",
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
          "obj-7",
          2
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
          "obj-7",
          1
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
          "obj-7",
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
          "obj-16",
          1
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
         "hidden": 1,
         "source": [
          "obj-7",
          2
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
          "obj-7",
          1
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
          "obj-7",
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
          "obj-17",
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
          "obj-18",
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
          "obj-19",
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
          "obj-21",
          3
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
          "obj-21",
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
          "obj-21",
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
          "obj-23",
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
          "obj-25",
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
          "obj-21",
          3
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
          "obj-21",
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
          "obj-21",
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
          "obj-27",
          0
         ]
        }
       },
       {
        "patchline": {
         "destination": [
          "obj-30",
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
          "obj-30",
          0
         ],
         "hidden": 1,
         "source": [
          "obj-29",
          0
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
          "obj-21",
          3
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
          "obj-21",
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
          "obj-21",
          1
         ]
        }
       },
       {
        "patchline": {
         "destination": [
          "obj-34",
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
          "obj-34",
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
          "obj-34",
          0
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
          "obj-40",
          0
         ],
         "hidden": 1,
         "source": [
          "obj-35",
          0
         ]
        }
       },
       {
        "patchline": {
         "destination": [
          "obj-41",
          0
         ],
         "hidden": 1,
         "source": [
          "obj-40",
          0
         ]
        }
       },
       {
        "patchline": {
         "destination": [
          "obj-36",
          0
         ],
         "hidden": 1,
         "source": [
          "obj-41",
          1
         ]
        }
       },
       {
        "patchline": {
         "destination": [
          "obj-42",
          0
         ],
         "hidden": 1,
         "source": [
          "obj-35",
          0
         ]
        }
       },
       {
        "patchline": {
         "destination": [
          "obj-43",
          0
         ],
         "hidden": 1,
         "source": [
          "obj-42",
          0
         ]
        }
       },
       {
        "patchline": {
         "destination": [
          "obj-36",
          0
         ],
         "hidden": 1,
         "source": [
          "obj-43",
          1
         ]
        }
       },
       {
        "patchline": {
         "destination": [
          "obj-44",
          0
         ],
         "hidden": 1,
         "source": [
          "obj-35",
          0
         ]
        }
       },
       {
        "patchline": {
         "destination": [
          "obj-45",
          0
         ],
         "hidden": 1,
         "source": [
          "obj-44",
          0
         ]
        }
       },
       {
        "patchline": {
         "destination": [
          "obj-36",
          0
         ],
         "hidden": 1,
         "source": [
          "obj-45",
          1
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
          "obj-36",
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
          "obj-7",
          0
         ],
         "hidden": 1
        }
       }
      ]
     },
     "patching_rect": [
      80.0,
      120.0,
      58.0,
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
         "border": 0,
         "filename": "helpdetails.js",
         "id": "obj-1",
         "ignoreclick": 1,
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
          840.0,
          100.0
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
          118.0,
          840.0,
          47.0
         ],
         "text": "An attribute is set with an attrui (here), by message (resize 0) or typed in the box (crestsync~ @resize 0); a request reads them as they are when it runs. Here two mono impulse responses go into two targets of two channels. A click on the request first makes both targets 4800 samples of silence at 48 kHz (100 ms) again, so that every click shows what the attributes do."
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
          172.0,
          180.0,
          22.0
         ]
        }
       },
       {
        "box": {
         "id": "obj-4",
         "maxclass": "comment",
         "numinlets": 1,
         "numoutlets": 0,
         "patching_rect": [
          260.0,
          172.0,
          590.0,
          20.0
         ],
         "text": "On: a target takes the length of what is written into it. Off: it keeps its length; the rest is zeroed."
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
          198.0,
          180.0,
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
          260.0,
          198.0,
          590.0,
          34.0
         ],
         "text": "The channel read from every source, 1 to 4. The sources are mono: 2 stops the request with \"could not read buffer crestsync.pair1 (no buffers altered)\", and the targets keep the silence the click gave them."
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
          237.0,
          180.0,
          22.0
         ]
        }
       },
       {
        "box": {
         "id": "obj-8",
         "maxclass": "comment",
         "numinlets": 1,
         "numoutlets": 0,
         "patching_rect": [
          260.0,
          237.0,
          590.0,
          20.0
         ],
         "text": "The channel written in every target, 1 to 4; past a target's channel count it wraps around."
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
          265.0,
          364.0,
          22.0
         ],
         "text": "alignto crestsync.fit1 crestsync.fit2 crestsync.pair1 crestsync.pair2"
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
          "",
          "bang"
         ],
         "patching_rect": [
          100.0,
          293.0,
          35.0,
          22.0
         ],
         "text": "t a b"
        }
       },
       {
        "box": {
         "hidden": 1,
         "id": "obj-11",
         "maxclass": "newobj",
         "numinlets": 1,
         "numoutlets": 1,
         "outlettype": [
          "bang"
         ],
         "patching_rect": [
          160.0,
          293.0,
          63.0,
          22.0
         ],
         "text": "loadbang"
        }
       },
       {
        "box": {
         "id": "obj-12",
         "maxclass": "newobj",
         "numinlets": 1,
         "numoutlets": 1,
         "outlettype": [
          "bang"
         ],
         "patching_rect": [
          10.0,
          321.0,
          73.0,
          22.0
         ],
         "text": "crestsync~"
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
          "bang",
          "bang"
         ],
         "patching_rect": [
          100.0,
          321.0,
          359.0,
          22.0
         ],
         "text": "t b b"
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
          70.0,
          349.0,
          24.0,
          24.0
         ]
        }
       },
       {
        "box": {
         "id": "obj-15",
         "maxclass": "newobj",
         "text": "t b b b b b",
         "patching_rect": [
          100.0,
          349.0,
          65.0,
          22.0
         ],
         "hidden": 1,
         "numinlets": 1,
         "numoutlets": 5,
         "outlettype": [
          "bang",
          "bang",
          "bang",
          "bang",
          "bang"
         ]
        }
       },
       {
        "box": {
         "id": "obj-16",
         "maxclass": "comment",
         "numinlets": 1,
         "numoutlets": 0,
         "patching_rect": [
          175.0,
          349.0,
          262.0,
          20.0
         ],
         "text": "Bangs when both targets were written."
        }
       },
       {
        "box": {
         "id": "obj-17",
         "maxclass": "newobj",
         "text": "info~ crestsync.fit1",
         "patching_rect": [
          190.0,
          377.0,
          111.0,
          22.0
         ],
         "hidden": 1,
         "numinlets": 1,
         "numoutlets": 8,
         "outlettype": [
          "float",
          "float",
          "float",
          "float",
          "float",
          "float",
          "list",
          ""
         ]
        }
       },
       {
        "box": {
         "id": "obj-60",
         "maxclass": "newobj",
         "text": "info~ crestsync.fit1",
         "patching_rect": [
          310.0,
          377.0,
          111.0,
          22.0
         ],
         "hidden": 1,
         "numinlets": 1,
         "numoutlets": 8,
         "outlettype": [
          "float",
          "float",
          "float",
          "float",
          "float",
          "float",
          "list",
          ""
         ]
        }
       },
       {
        "box": {
         "id": "obj-18",
         "maxclass": "newobj",
         "text": "info~ crestsync.fit2",
         "patching_rect": [
          465.0,
          377.0,
          111.0,
          22.0
         ],
         "hidden": 1,
         "numinlets": 1,
         "numoutlets": 8,
         "outlettype": [
          "float",
          "float",
          "float",
          "float",
          "float",
          "float",
          "list",
          ""
         ]
        }
       },
       {
        "box": {
         "id": "obj-61",
         "maxclass": "newobj",
         "text": "info~ crestsync.fit2",
         "patching_rect": [
          585.0,
          377.0,
          111.0,
          22.0
         ],
         "hidden": 1,
         "numinlets": 1,
         "numoutlets": 8,
         "outlettype": [
          "float",
          "float",
          "float",
          "float",
          "float",
          "float",
          "list",
          ""
         ]
        }
       },
       {
        "box": {
         "hidden": 1,
         "id": "obj-19",
         "maxclass": "newobj",
         "numinlets": 2,
         "numoutlets": 1,
         "outlettype": [
          ""
         ],
         "patching_rect": [
          270.0,
          405.0,
          174.0,
          22.0
         ],
         "text": "expr int($f1 * $f2 / 1000. + 0.5)"
        }
       },
       {
        "box": {
         "hidden": 1,
         "id": "obj-20",
         "maxclass": "newobj",
         "numinlets": 2,
         "numoutlets": 1,
         "outlettype": [
          ""
         ],
         "patching_rect": [
          560.0,
          405.0,
          174.0,
          22.0
         ],
         "text": "expr int($f1 * $f2 / 1000. + 0.5)"
        }
       },
       {
        "box": {
         "fontface": 1,
         "id": "obj-22",
         "maxclass": "comment",
         "numinlets": 1,
         "numoutlets": 0,
         "patching_rect": [
          70.0,
          405.0,
          62.0,
          20.0
         ],
         "text": "Targets"
        }
       },
       {
        "box": {
         "id": "obj-21",
         "maxclass": "newobj",
         "text": "t b b b",
         "patching_rect": [
          10.0,
          429.0,
          45.0,
          22.0
         ],
         "hidden": 1,
         "numinlets": 1,
         "numoutlets": 3,
         "outlettype": [
          "bang",
          "bang",
          "bang"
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
          70.0,
          429.0,
          88.0,
          20.0
         ],
         "text": "crestsync.fit1:"
        }
       },
       {
        "box": {
         "id": "obj-24",
         "maxclass": "flonum",
         "numinlets": 1,
         "numoutlets": 2,
         "outlettype": [
          "",
          "bang"
         ],
         "parameter_enable": 0,
         "patching_rect": [
          160.0,
          429.0,
          60.0,
          22.0
         ],
         "ignoreclick": 1
        }
       },
       {
        "box": {
         "id": "obj-25",
         "maxclass": "comment",
         "numinlets": 1,
         "numoutlets": 0,
         "patching_rect": [
          222.0,
          429.0,
          32.0,
          20.0
         ],
         "text": "ms,"
        }
       },
       {
        "box": {
         "id": "obj-26",
         "maxclass": "number",
         "numinlets": 1,
         "numoutlets": 2,
         "outlettype": [
          "",
          "bang"
         ],
         "parameter_enable": 0,
         "patching_rect": [
          256.0,
          429.0,
          50.0,
          22.0
         ],
         "ignoreclick": 1
        }
       },
       {
        "box": {
         "id": "obj-27",
         "maxclass": "comment",
         "numinlets": 1,
         "numoutlets": 0,
         "patching_rect": [
          308.0,
          429.0,
          58.0,
          20.0
         ],
         "text": "samples"
        }
       },
       {
        "box": {
         "id": "obj-28",
         "maxclass": "comment",
         "numinlets": 1,
         "numoutlets": 0,
         "patching_rect": [
          460.0,
          429.0,
          88.0,
          20.0
         ],
         "text": "crestsync.fit2:"
        }
       },
       {
        "box": {
         "id": "obj-29",
         "maxclass": "flonum",
         "numinlets": 1,
         "numoutlets": 2,
         "outlettype": [
          "",
          "bang"
         ],
         "parameter_enable": 0,
         "patching_rect": [
          550.0,
          429.0,
          60.0,
          22.0
         ],
         "ignoreclick": 1
        }
       },
       {
        "box": {
         "id": "obj-30",
         "maxclass": "comment",
         "numinlets": 1,
         "numoutlets": 0,
         "patching_rect": [
          612.0,
          429.0,
          32.0,
          20.0
         ],
         "text": "ms,"
        }
       },
       {
        "box": {
         "id": "obj-31",
         "maxclass": "number",
         "numinlets": 1,
         "numoutlets": 2,
         "outlettype": [
          "",
          "bang"
         ],
         "parameter_enable": 0,
         "patching_rect": [
          646.0,
          429.0,
          50.0,
          22.0
         ],
         "ignoreclick": 1
        }
       },
       {
        "box": {
         "id": "obj-32",
         "maxclass": "comment",
         "numinlets": 1,
         "numoutlets": 0,
         "patching_rect": [
          698.0,
          429.0,
          58.0,
          20.0
         ],
         "text": "samples"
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
          10.0,
          457.0,
          22.0,
          22.0
         ],
         "text": "0."
        }
       },
       {
        "box": {
         "hidden": 1,
         "id": "obj-34",
         "maxclass": "message",
         "numinlets": 2,
         "numoutlets": 1,
         "outlettype": [
          ""
         ],
         "patching_rect": [
          36.0,
          457.0,
          35.0,
          22.0
         ],
         "text": "100."
        }
       },
       {
        "box": {
         "hidden": 1,
         "id": "obj-35",
         "maxclass": "message",
         "numinlets": 2,
         "numoutlets": 1,
         "outlettype": [
          ""
         ],
         "patching_rect": [
          75.0,
          457.0,
          111.0,
          22.0
         ],
         "text": "set crestsync.fit1 1"
        }
       },
       {
        "box": {
         "buffername": "crestsync.fit1",
         "id": "obj-36",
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
          70.0,
          485.0,
          185.0,
          40.0
         ]
        }
       },
       {
        "box": {
         "hidden": 1,
         "id": "obj-37",
         "maxclass": "message",
         "numinlets": 2,
         "numoutlets": 1,
         "outlettype": [
          ""
         ],
         "patching_rect": [
          270.0,
          457.0,
          111.0,
          22.0
         ],
         "text": "set crestsync.fit1 2"
        }
       },
       {
        "box": {
         "buffername": "crestsync.fit1",
         "id": "obj-38",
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
          265.0,
          485.0,
          185.0,
          40.0
         ]
        }
       },
       {
        "box": {
         "hidden": 1,
         "id": "obj-39",
         "maxclass": "message",
         "numinlets": 2,
         "numoutlets": 1,
         "outlettype": [
          ""
         ],
         "patching_rect": [
          465.0,
          457.0,
          111.0,
          22.0
         ],
         "text": "set crestsync.fit2 1"
        }
       },
       {
        "box": {
         "buffername": "crestsync.fit2",
         "id": "obj-40",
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
          460.0,
          485.0,
          185.0,
          40.0
         ]
        }
       },
       {
        "box": {
         "hidden": 1,
         "id": "obj-41",
         "maxclass": "message",
         "numinlets": 2,
         "numoutlets": 1,
         "outlettype": [
          ""
         ],
         "patching_rect": [
          660.0,
          457.0,
          111.0,
          22.0
         ],
         "text": "set crestsync.fit2 2"
        }
       },
       {
        "box": {
         "buffername": "crestsync.fit2",
         "id": "obj-42",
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
          655.0,
          485.0,
          185.0,
          40.0
         ]
        }
       },
       {
        "box": {
         "id": "obj-62",
         "maxclass": "comment",
         "text": "channel 1",
         "patching_rect": [
          70.0,
          527.0,
          72.0,
          20.0
         ],
         "numinlets": 1,
         "numoutlets": 0
        }
       },
       {
        "box": {
         "id": "obj-63",
         "maxclass": "comment",
         "text": "channel 2",
         "patching_rect": [
          265.0,
          527.0,
          72.0,
          20.0
         ],
         "numinlets": 1,
         "numoutlets": 0
        }
       },
       {
        "box": {
         "id": "obj-64",
         "maxclass": "comment",
         "text": "channel 1",
         "patching_rect": [
          460.0,
          527.0,
          72.0,
          20.0
         ],
         "numinlets": 1,
         "numoutlets": 0
        }
       },
       {
        "box": {
         "id": "obj-65",
         "maxclass": "comment",
         "text": "channel 2",
         "patching_rect": [
          655.0,
          527.0,
          72.0,
          20.0
         ],
         "numinlets": 1,
         "numoutlets": 0
        }
       },
       {
        "box": {
         "hidden": 1,
         "id": "obj-43",
         "maxclass": "newobj",
         "numinlets": 1,
         "numoutlets": 3,
         "outlettype": [
          "bang",
          "bang",
          "bang"
         ],
         "patching_rect": [
          10.0,
          551.0,
          45.0,
          22.0
         ],
         "text": "t b b b"
        }
       },
       {
        "box": {
         "fontface": 1,
         "id": "obj-44",
         "maxclass": "comment",
         "numinlets": 1,
         "numoutlets": 0,
         "patching_rect": [
          70.0,
          551.0,
          64.0,
          20.0
         ],
         "text": "Sources"
        }
       },
       {
        "box": {
         "hidden": 1,
         "id": "obj-47",
         "maxclass": "message",
         "numinlets": 2,
         "numoutlets": 1,
         "outlettype": [
          ""
         ],
         "patching_rect": [
          75.0,
          575.0,
          112.0,
          22.0
         ],
         "text": "set crestsync.pair1"
        }
       },
       {
        "box": {
         "hidden": 1,
         "id": "obj-45",
         "maxclass": "message",
         "numinlets": 2,
         "numoutlets": 1,
         "outlettype": [
          ""
         ],
         "patching_rect": [
          192.0,
          575.0,
          22.0,
          22.0
         ],
         "text": "0."
        }
       },
       {
        "box": {
         "hidden": 1,
         "id": "obj-46",
         "maxclass": "message",
         "numinlets": 2,
         "numoutlets": 1,
         "outlettype": [
          ""
         ],
         "patching_rect": [
          218.0,
          575.0,
          35.0,
          22.0
         ],
         "text": "100."
        }
       },
       {
        "box": {
         "hidden": 1,
         "id": "obj-49",
         "maxclass": "message",
         "numinlets": 2,
         "numoutlets": 1,
         "outlettype": [
          ""
         ],
         "patching_rect": [
          465.0,
          575.0,
          112.0,
          22.0
         ],
         "text": "set crestsync.pair2"
        }
       },
       {
        "box": {
         "buffername": "crestsync.pair1",
         "id": "obj-48",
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
          70.0,
          601.0,
          185.0,
          40.0
         ]
        }
       },
       {
        "box": {
         "buffername": "crestsync.pair2",
         "id": "obj-50",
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
          460.0,
          601.0,
          185.0,
          40.0
         ]
        }
       },
       {
        "box": {
         "hidden": 1,
         "id": "obj-51",
         "maxclass": "newobj",
         "numinlets": 1,
         "numoutlets": 1,
         "outlettype": [
          "bang"
         ],
         "patching_rect": [
          270.0,
          575.0,
          63.0,
          22.0
         ],
         "text": "loadbang"
        }
       },
       {
        "box": {
         "hidden": 1,
         "id": "obj-52",
         "maxclass": "message",
         "numinlets": 2,
         "numoutlets": 1,
         "outlettype": [
          ""
         ],
         "patching_rect": [
          270.0,
          601.0,
          149.0,
          22.0
         ],
         "text": "replace crestsync-ir1.wav"
        }
       },
       {
        "box": {
         "hidden": 1,
         "id": "obj-53",
         "maxclass": "message",
         "numinlets": 2,
         "numoutlets": 1,
         "outlettype": [
          ""
         ],
         "patching_rect": [
          655.0,
          601.0,
          149.0,
          22.0
         ],
         "text": "replace crestsync-ir2.wav"
        }
       },
       {
        "box": {
         "hidden": 1,
         "id": "obj-54",
         "maxclass": "newobj",
         "numinlets": 1,
         "numoutlets": 2,
         "outlettype": [
          "float",
          "bang"
         ],
         "patching_rect": [
          270.0,
          645.0,
          134.0,
          22.0
         ],
         "text": "buffer~ crestsync.pair1"
        }
       },
       {
        "box": {
         "hidden": 1,
         "id": "obj-56",
         "maxclass": "newobj",
         "numinlets": 1,
         "numoutlets": 2,
         "outlettype": [
          "float",
          "bang"
         ],
         "patching_rect": [
          655.0,
          645.0,
          134.0,
          22.0
         ],
         "text": "buffer~ crestsync.pair2"
        }
       },
       {
        "box": {
         "hidden": 1,
         "id": "obj-55",
         "maxclass": "message",
         "numinlets": 2,
         "numoutlets": 1,
         "outlettype": [
          ""
         ],
         "patching_rect": [
          452.0,
          645.0,
          197.0,
          22.0
         ],
         "text": "sr 48000, sizeinsamps 4800, clear"
        }
       },
       {
        "box": {
         "hidden": 1,
         "id": "obj-58",
         "maxclass": "newobj",
         "numinlets": 1,
         "numoutlets": 2,
         "outlettype": [
          "float",
          "bang"
         ],
         "patching_rect": [
          452.0,
          673.0,
          156.0,
          22.0
         ],
         "text": "buffer~ crestsync.fit1 100 2"
        }
       },
       {
        "box": {
         "hidden": 1,
         "id": "obj-59",
         "maxclass": "newobj",
         "numinlets": 1,
         "numoutlets": 2,
         "outlettype": [
          "float",
          "bang"
         ],
         "patching_rect": [
          618.0,
          673.0,
          156.0,
          22.0
         ],
         "text": "buffer~ crestsync.fit2 100 2"
        }
       },
       {
        "box": {
         "hidden": 1,
         "id": "obj-57",
         "maxclass": "newobj",
         "numinlets": 1,
         "numoutlets": 1,
         "outlettype": [
          "bang"
         ],
         "patching_rect": [
          10.0,
          673.0,
          25.0,
          22.0
         ],
         "text": "t b"
        }
       }
      ],
      "lines": [
       {
        "patchline": {
         "destination": [
          "obj-12",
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
          "obj-12",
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
          "obj-12",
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
          "obj-10",
          0
         ],
         "source": [
          "obj-9",
          0
         ],
         "hidden": 1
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
         ],
         "hidden": 1
        }
       },
       {
        "patchline": {
         "destination": [
          "obj-13",
          0
         ],
         "source": [
          "obj-10",
          1
         ],
         "hidden": 1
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
         ],
         "hidden": 1
        }
       },
       {
        "patchline": {
         "destination": [
          "obj-55",
          0
         ],
         "source": [
          "obj-13",
          1
         ],
         "hidden": 1
        }
       },
       {
        "patchline": {
         "destination": [
          "obj-58",
          0
         ],
         "source": [
          "obj-55",
          0
         ],
         "hidden": 1
        }
       },
       {
        "patchline": {
         "destination": [
          "obj-59",
          0
         ],
         "source": [
          "obj-55",
          0
         ],
         "hidden": 1
        }
       },
       {
        "patchline": {
         "destination": [
          "obj-15",
          0
         ],
         "source": [
          "obj-13",
          0
         ],
         "hidden": 1
        }
       },
       {
        "patchline": {
         "destination": [
          "obj-14",
          0
         ],
         "source": [
          "obj-12",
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
         "source": [
          "obj-12",
          0
         ],
         "hidden": 1
        }
       },
       {
        "patchline": {
         "destination": [
          "obj-60",
          0
         ],
         "source": [
          "obj-15",
          4
         ],
         "hidden": 1
        }
       },
       {
        "patchline": {
         "destination": [
          "obj-17",
          0
         ],
         "source": [
          "obj-15",
          3
         ],
         "hidden": 1
        }
       },
       {
        "patchline": {
         "destination": [
          "obj-61",
          0
         ],
         "source": [
          "obj-15",
          2
         ],
         "hidden": 1
        }
       },
       {
        "patchline": {
         "destination": [
          "obj-18",
          0
         ],
         "source": [
          "obj-15",
          1
         ],
         "hidden": 1
        }
       },
       {
        "patchline": {
         "destination": [
          "obj-21",
          0
         ],
         "source": [
          "obj-15",
          0
         ],
         "hidden": 1
        }
       },
       {
        "patchline": {
         "destination": [
          "obj-24",
          0
         ],
         "source": [
          "obj-17",
          5
         ],
         "hidden": 1
        }
       },
       {
        "patchline": {
         "destination": [
          "obj-19",
          0
         ],
         "source": [
          "obj-17",
          5
         ],
         "hidden": 1
        }
       },
       {
        "patchline": {
         "destination": [
          "obj-19",
          1
         ],
         "source": [
          "obj-60",
          0
         ],
         "hidden": 1
        }
       },
       {
        "patchline": {
         "destination": [
          "obj-26",
          0
         ],
         "source": [
          "obj-19",
          0
         ],
         "hidden": 1
        }
       },
       {
        "patchline": {
         "destination": [
          "obj-29",
          0
         ],
         "source": [
          "obj-18",
          5
         ],
         "hidden": 1
        }
       },
       {
        "patchline": {
         "destination": [
          "obj-20",
          0
         ],
         "source": [
          "obj-18",
          5
         ],
         "hidden": 1
        }
       },
       {
        "patchline": {
         "destination": [
          "obj-20",
          1
         ],
         "source": [
          "obj-61",
          0
         ],
         "hidden": 1
        }
       },
       {
        "patchline": {
         "destination": [
          "obj-31",
          0
         ],
         "source": [
          "obj-20",
          0
         ],
         "hidden": 1
        }
       },
       {
        "patchline": {
         "destination": [
          "obj-35",
          0
         ],
         "source": [
          "obj-21",
          2
         ],
         "hidden": 1
        }
       },
       {
        "patchline": {
         "destination": [
          "obj-36",
          0
         ],
         "source": [
          "obj-35",
          0
         ],
         "hidden": 1
        }
       },
       {
        "patchline": {
         "destination": [
          "obj-36",
          0
         ],
         "source": [
          "obj-33",
          0
         ],
         "hidden": 1
        }
       },
       {
        "patchline": {
         "destination": [
          "obj-36",
          1
         ],
         "source": [
          "obj-34",
          0
         ],
         "hidden": 1
        }
       },
       {
        "patchline": {
         "destination": [
          "obj-37",
          0
         ],
         "source": [
          "obj-21",
          2
         ],
         "hidden": 1
        }
       },
       {
        "patchline": {
         "destination": [
          "obj-38",
          0
         ],
         "source": [
          "obj-37",
          0
         ],
         "hidden": 1
        }
       },
       {
        "patchline": {
         "destination": [
          "obj-38",
          0
         ],
         "source": [
          "obj-33",
          0
         ],
         "hidden": 1
        }
       },
       {
        "patchline": {
         "destination": [
          "obj-38",
          1
         ],
         "source": [
          "obj-34",
          0
         ],
         "hidden": 1
        }
       },
       {
        "patchline": {
         "destination": [
          "obj-39",
          0
         ],
         "source": [
          "obj-21",
          2
         ],
         "hidden": 1
        }
       },
       {
        "patchline": {
         "destination": [
          "obj-40",
          0
         ],
         "source": [
          "obj-39",
          0
         ],
         "hidden": 1
        }
       },
       {
        "patchline": {
         "destination": [
          "obj-40",
          0
         ],
         "source": [
          "obj-33",
          0
         ],
         "hidden": 1
        }
       },
       {
        "patchline": {
         "destination": [
          "obj-40",
          1
         ],
         "source": [
          "obj-34",
          0
         ],
         "hidden": 1
        }
       },
       {
        "patchline": {
         "destination": [
          "obj-41",
          0
         ],
         "source": [
          "obj-21",
          2
         ],
         "hidden": 1
        }
       },
       {
        "patchline": {
         "destination": [
          "obj-42",
          0
         ],
         "source": [
          "obj-41",
          0
         ],
         "hidden": 1
        }
       },
       {
        "patchline": {
         "destination": [
          "obj-42",
          0
         ],
         "source": [
          "obj-33",
          0
         ],
         "hidden": 1
        }
       },
       {
        "patchline": {
         "destination": [
          "obj-42",
          1
         ],
         "source": [
          "obj-34",
          0
         ],
         "hidden": 1
        }
       },
       {
        "patchline": {
         "destination": [
          "obj-33",
          0
         ],
         "source": [
          "obj-21",
          1
         ],
         "hidden": 1
        }
       },
       {
        "patchline": {
         "destination": [
          "obj-34",
          0
         ],
         "source": [
          "obj-21",
          0
         ],
         "hidden": 1
        }
       },
       {
        "patchline": {
         "destination": [
          "obj-47",
          0
         ],
         "source": [
          "obj-43",
          2
         ],
         "hidden": 1
        }
       },
       {
        "patchline": {
         "destination": [
          "obj-48",
          0
         ],
         "source": [
          "obj-47",
          0
         ],
         "hidden": 1
        }
       },
       {
        "patchline": {
         "destination": [
          "obj-48",
          0
         ],
         "source": [
          "obj-45",
          0
         ],
         "hidden": 1
        }
       },
       {
        "patchline": {
         "destination": [
          "obj-48",
          1
         ],
         "source": [
          "obj-46",
          0
         ],
         "hidden": 1
        }
       },
       {
        "patchline": {
         "destination": [
          "obj-49",
          0
         ],
         "source": [
          "obj-43",
          2
         ],
         "hidden": 1
        }
       },
       {
        "patchline": {
         "destination": [
          "obj-50",
          0
         ],
         "source": [
          "obj-49",
          0
         ],
         "hidden": 1
        }
       },
       {
        "patchline": {
         "destination": [
          "obj-50",
          0
         ],
         "source": [
          "obj-45",
          0
         ],
         "hidden": 1
        }
       },
       {
        "patchline": {
         "destination": [
          "obj-50",
          1
         ],
         "source": [
          "obj-46",
          0
         ],
         "hidden": 1
        }
       },
       {
        "patchline": {
         "destination": [
          "obj-45",
          0
         ],
         "source": [
          "obj-43",
          1
         ],
         "hidden": 1
        }
       },
       {
        "patchline": {
         "destination": [
          "obj-46",
          0
         ],
         "source": [
          "obj-43",
          0
         ],
         "hidden": 1
        }
       },
       {
        "patchline": {
         "destination": [
          "obj-52",
          0
         ],
         "source": [
          "obj-51",
          0
         ],
         "hidden": 1
        }
       },
       {
        "patchline": {
         "destination": [
          "obj-53",
          0
         ],
         "source": [
          "obj-51",
          0
         ],
         "hidden": 1
        }
       },
       {
        "patchline": {
         "destination": [
          "obj-54",
          0
         ],
         "source": [
          "obj-52",
          0
         ],
         "hidden": 1
        }
       },
       {
        "patchline": {
         "destination": [
          "obj-56",
          0
         ],
         "source": [
          "obj-53",
          0
         ],
         "hidden": 1
        }
       },
       {
        "patchline": {
         "destination": [
          "obj-57",
          0
         ],
         "source": [
          "obj-54",
          1
         ],
         "hidden": 1
        }
       },
       {
        "patchline": {
         "destination": [
          "obj-57",
          0
         ],
         "source": [
          "obj-56",
          1
         ],
         "hidden": 1
        }
       },
       {
        "patchline": {
         "destination": [
          "obj-43",
          0
         ],
         "source": [
          "obj-57",
          0
         ],
         "hidden": 1
        }
       }
      ]
     },
     "patching_rect": [
      157.0,
      120.0,
      71.0,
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
         "border": 0,
         "filename": "helpdetails.js",
         "id": "obj-1",
         "ignoreclick": 1,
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
          840.0,
          100.0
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
          123.0,
          840.0,
          33.0
         ],
         "text": "What the Max Console may say. Each line begins with crestsync~:, and a request with an error sends no bang. Errors found while the names are checked change no buffer; a target that fails while being written is reported, and the other targets are still written."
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
          183.0,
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
          183.0,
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
          213.0,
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
          213.0,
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
          243.0,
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
          243.0,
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
          273.0,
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
          273.0,
          530.0,
          48.0
         ],
         "text": "\"no buffer of name crestsync.none\": no buffer~ has that name (nor, for the 32-bit module, a read-only sample store, wavestore~). The 32-bit module also says this of a wavestore~ target, while the other targets are still written; the 64-bit module refuses every wavestore~ first (below)."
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
          342.0,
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
          342.0,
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
          377.0,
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
          412.0,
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
          377.0,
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
          403.0,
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
          442.0,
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
          468.0,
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
          507.0,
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
          546.0,
          630.0,
          33.0
         ],
         "text": "\"not enough room in buffer crestsync.out1\": a target could not take the aligned material even after the resize. It is reported by name; the other targets are still written, and no bang follows."
        }
       },
       {
        "box": {
         "id": "obj-25",
         "linecount": 2,
         "maxclass": "comment",
         "numinlets": 1,
         "numoutlets": 0,
         "patching_rect": [
          220.0,
          585.0,
          630.0,
          34.0
         ],
         "text": "\"cannot use wavestore~ crestsync.store: this 64-bit module reads and writes buffer~ objects only (no buffers altered)\": the 64-bit module (Max 8 and 9, and 64-bit Max 6.1 and 7) takes no wavestore~, as source or target."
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
          438.0,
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
          473.0,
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
          508.0,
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
          543.0,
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
      248.0,
      120.0,
      64.0,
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
      "boxes": [
       {
        "box": {
         "id": "obj-1",
         "linecount": 3,
         "maxclass": "comment",
         "numinlets": 1,
         "numoutlets": 0,
         "patching_rect": [
          10.0,
          10.0,
          840.0,
          47.0
         ],
         "text": "crestsync~ lines up the main peaks of impulse responses held in buffer~ objects: in one channel of each it finds the sample of largest magnitude and delays every buffer by leading zeros, so that all peaks fall on the same sample. Use it on responses recorded one after another, before they are compared, averaged or mixed."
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
          70.0,
          840.0,
          33.0
         ],
         "text": "The reference page of crestsync~ describes every message and attribute: right-click a crestsync~ box in another tab and choose \"Open crestsync~ Reference\". The other tabs show them at work, and the console tab lists what the Max Console may say."
        }
       }
      ],
      "lines": []
     },
     "patching_rect": [
      331.0,
      120.0,
      28.0,
      22.0
     ],
     "text": "p ?",
     "varname": "q_tab"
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
      ""
     ],
     "patching_rect": [
      10.0,
      165.0,
      154.0,
      22.0
     ],
     "text": "js helpstarter.js crestsync~"
    }
   }
  ],
  "lines": [],
  "autosave": 0
 }
}
