# Bad script lines, one case a run: each must end the run with exit status 2 and exactly one
# line on standard error naming the line, after the lines before it were done.
#   cmake -DDRIVER=crestsync-host [-DLAUNCHER=wine] -DWORK_DIR=dir -P bad_input.cmake
cmake_minimum_required(VERSION 3.25)

# Every case runs after these lines (so its own line is line 4).
set(prelude "buffer b 4 2 48000\nwavestore w int16 2 1 48000\nother c\n")
# Each case: the bad line, a bar, the expected message after "line 4: ".
set(cases
  "set b 2 0 1|channel 2 frame 0 is outside b (2 channels, 4 frames)"
  "set b 0 3 1 2|channel 0 frame 4 is outside b (2 channels, 4 frames)"
  "set b 0 0 x|V must be a number, not \"x\""
  "set w 0 0 32768|32768 does not fit the sample format of w"
  "set w 0 0 0.5|0.5 does not fit the sample format of w"
  "set c 0 0 1|\"c\" is not a buffer~ or wavestore~"
  "set nobody 0 0 1|no object named \"nobody\""
  "valid c 1|\"c\" is not a buffer~ or wavestore~"
  "valid b yes|VALID must be an integer, not \"yes\""
  "quirk w ignore-resize|\"w\" is not a buffer~"
  "quirk b shrink|unknown quirk \"shrink\" (ignore-resize, invalid-after-resize, empty-claim-fails)"
  "buffer x -1 1 48000|FRAMES must be an integer of 0 or more, not \"-1\""
  "buffer x 1 1 fast|RATE must be a number, not \"fast\""
  "buffer x 100000 100000 48000|buffer x of 100000 frames and 100000 channels is too large"
  "wavestore x int8 1 1 48000|FORMAT must be float32, int16, int24, int32 or an integer code, not \"int8\""
  "unbind nobody|no object named \"nobody\""
  "print nobody|no object named \"nobody\""
  "trace nobody|no object named \"nobody\""
  "attr writechan|no instance: create one with new first"
  "assist inlet|no instance: create one with new first"
  "assist side|assist takes inlet or outlet, not \"side\""
  "send-threads 2 align b|no instance: create one with new first"
  "failalloc -1|N must be an integer of 0 or more, not \"-1\""
  "hold now|usage: hold"
  "class crestsync~|usage: class"
  "print|usage: print NAME"
  "save c out.wav|\"c\" is not a buffer~"
  "new|usage: new CLASS ARGS..."
  "Buffer b 1 1 1|unknown command \"Buffer\"")

file(MAKE_DIRECTORY ${WORK_DIR})
set(failed 0)
foreach(case IN LISTS cases)
  string(FIND "${case}" "|" bar)
  string(SUBSTRING "${case}" 0 ${bar} line)
  math(EXPR from "${bar} + 1")
  string(SUBSTRING "${case}" ${from} -1 message)
  file(WRITE ${WORK_DIR}/case.script "${prelude}${line}\nprint b\n")
  execute_process(COMMAND ${LAUNCHER} ${DRIVER}
    INPUT_FILE ${WORK_DIR}/case.script
    OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status
    WORKING_DIRECTORY ${WORK_DIR})
  set(expected "crestsync-host: line 4: ${message}\n")
  if(NOT status STREQUAL "2" OR NOT err STREQUAL expected OR NOT out STREQUAL "")
    message("case \"${line}\": status ${status}, stdout \"${out}\"\n  stderr   ${err}  expected ${expected}")
    set(failed 1)
  endif()
endforeach()
if(failed)
  message(FATAL_ERROR "bad input cases failed")
endif()
