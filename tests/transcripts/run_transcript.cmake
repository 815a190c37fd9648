# Runs one transcript test: feeds SCRIPT to the driver on standard input and compares what it
# prints on standard output with EXPECTED, byte for byte, showing a diff on failure. The exit
# status must be 0, or N when the script's first line is `# exit: N`; when <name>.stderr sits
# beside the script, standard error must equal it exactly.
#   cmake -DDRIVER=crestsync-host [-DLAUNCHER=wine] -DSCRIPT=x.script -DEXPECTED=x.expected
#         [-DSOURCE_DIR=dir] [-DWORK_DIR=dir] [-DMODULE=path] [-DENTRY=name] [-DDEFER=host]
#         -P run_transcript.cmake
# In the script and the expected texts, @SOURCE_DIR@ and @WORK_DIR@ stand for those folders
# (the working directory of the run is WORK_DIR). MODULE sets CRESTSYNC_MODULE, and @MODULE@
# stands for it; @ENTRY@ for ENTRY, the module's entry (main or ext_main). DEFER=host has the stand-in's defer run jobs as the host does
# (CRESTSYNC_DEFER).
cmake_minimum_required(VERSION 3.25)

foreach(required DRIVER SCRIPT EXPECTED)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "run_transcript: -D${required}= is required")
  endif()
endforeach()
if(NOT DEFINED WORK_DIR)
  set(WORK_DIR ${CMAKE_CURRENT_BINARY_DIR})
endif()
file(MAKE_DIRECTORY ${WORK_DIR})

function(read_with_folders path out)
  file(READ ${path} text)
  if(DEFINED SOURCE_DIR)
    string(REPLACE "@SOURCE_DIR@" "${SOURCE_DIR}" text "${text}")
  endif()
  string(REPLACE "@WORK_DIR@" "${WORK_DIR}" text "${text}")
  if(DEFINED MODULE)
    string(REPLACE "@MODULE@" "${MODULE}" text "${text}")
  endif()
  if(DEFINED ENTRY)
    string(REPLACE "@ENTRY@" "${ENTRY}" text "${text}")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

if(NOT EXISTS ${EXPECTED})
  message(FATAL_ERROR "run_transcript: no expected output ${EXPECTED}")
endif()
read_with_folders(${SCRIPT} script_text)
read_with_folders(${EXPECTED} expected_out)
get_filename_component(stem ${SCRIPT} NAME_WE)
get_filename_component(folder ${SCRIPT} DIRECTORY)
set(expected_status 0)
if(script_text MATCHES "^# exit: ([0-9]+)")
  set(expected_status ${CMAKE_MATCH_1})
endif()

set(fed ${WORK_DIR}/${stem}.fed)
file(WRITE ${fed} "${script_text}")
if(DEFINED MODULE)
  set(ENV{CRESTSYNC_MODULE} ${MODULE})
endif()
if(DEFINED DEFER)
  set(ENV{CRESTSYNC_DEFER} ${DEFER})
endif()
execute_process(COMMAND ${LAUNCHER} ${DRIVER}
  INPUT_FILE ${fed}
  OUTPUT_VARIABLE actual_out
  ERROR_VARIABLE actual_err
  RESULT_VARIABLE status
  WORKING_DIRECTORY ${WORK_DIR})

set(failures "")

# Shows where two texts part: the first differing line, and a unified diff when `diff` exists.
function(report_difference what expected actual)
  set(expected_file ${WORK_DIR}/${stem}.${what}.expected)
  set(actual_file ${WORK_DIR}/${stem}.${what}.actual)
  file(WRITE ${expected_file} "${expected}")
  file(WRITE ${actual_file} "${actual}")
  string(REPLACE "\n" ";" expected_lines "${expected}")
  string(REPLACE "\n" ";" actual_lines "${actual}")
  list(LENGTH expected_lines n_expected)
  list(LENGTH actual_lines n_actual)
  set(line 0)
  while(line LESS n_expected AND line LESS n_actual)
    list(GET expected_lines ${line} e)
    list(GET actual_lines ${line} a)
    if(NOT e STREQUAL a)
      break()
    endif()
    math(EXPR line "${line} + 1")
  endwhile()
  math(EXPR shown "${line} + 1")
  message("${what} differs from line ${shown} on (expected ${expected_file}, got ${actual_file})")
  find_program(DIFF diff)
  if(DIFF)
    execute_process(COMMAND ${DIFF} -u ${expected_file} ${actual_file})
  else()
    message("--- expected\n${expected}--- got\n${actual}")
  endif()
endfunction()

if(NOT actual_out STREQUAL expected_out)
  report_difference(stdout "${expected_out}" "${actual_out}")
  list(APPEND failures "standard output")
endif()
if(NOT status STREQUAL expected_status)
  message("exit status ${status}, expected ${expected_status}")
  list(APPEND failures "exit status")
endif()
if(EXISTS ${folder}/${stem}.stderr)
  read_with_folders(${folder}/${stem}.stderr expected_err)
  if(NOT actual_err STREQUAL expected_err)
    report_difference(stderr "${expected_err}" "${actual_err}")
    list(APPEND failures "standard error")
  endif()
elseif(NOT actual_err STREQUAL "")
  message("standard error:\n${actual_err}")
endif()

if(failures)
  string(REPLACE ";" ", " failures "${failures}")
  message(FATAL_ERROR "transcript ${stem}: mismatch in ${failures}")
endif()
