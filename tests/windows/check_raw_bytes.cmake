# Runs one transcript script through the driver and compares the bytes it writes, unaltered:
# standard output must equal EXPECTED exactly, and neither stream may hold a carriage return.
# (The transcript runner reads output through execute_process, which drops CR before LF, so
# it cannot see line endings.)
# cmake -DLAUNCHER=wine-run -DDRIVER=crestsync-host.exe -DSCRIPT=x.script -DEXPECTED=x.expected
#       -DWORK_DIR=dir -P check_raw_bytes.cmake
cmake_minimum_required(VERSION 3.25)
file(MAKE_DIRECTORY ${WORK_DIR})
get_filename_component(stem ${SCRIPT} NAME_WE)
set(out ${WORK_DIR}/${stem}.raw.stdout)
set(err ${WORK_DIR}/${stem}.raw.stderr)
execute_process(COMMAND ${LAUNCHER} ${DRIVER} INPUT_FILE ${SCRIPT} OUTPUT_FILE ${out}
                ERROR_FILE ${err} WORKING_DIRECTORY ${WORK_DIR})
file(READ ${out} out_hex HEX)
file(READ ${err} err_hex HEX)
file(READ ${EXPECTED} expected_hex HEX)
set(failures)
foreach(stream out err)
  string(REGEX MATCH "^(..)*0d" cr "${${stream}_hex}")
  if(cr)
    string(LENGTH "${cr}" at)
    math(EXPR at "${at} / 2 - 1")
    list(APPEND failures "std${stream} (${${stream}}) has a carriage return at byte ${at}")
  endif()
endforeach()
if(NOT out_hex STREQUAL expected_hex)
  list(APPEND failures "stdout (${out}) differs from ${EXPECTED}")
endif()
if(failures)
  string(JOIN "\n  " failures ${failures})
  message(FATAL_ERROR "${SCRIPT}:\n  ${failures}")
endif()
