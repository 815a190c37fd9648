# Runs the driver with the canary module and requires the sanitizer's report: a nonzero exit
# status and standard error matching REPORT (which names the canary's source file).
#   cmake -DDRIVER=crestsync-host -DMODULE=canary.so -DCANARY=overflow -DSCRIPT=x.script
#         -DREPORT=regex -P check_sanitizer_report.cmake
cmake_minimum_required(VERSION 3.25)
set(ENV{CRESTSYNC_MODULE} ${MODULE})
set(ENV{CRESTSYNC_CANARY} ${CANARY})
execute_process(COMMAND ${DRIVER} ${SCRIPT}
  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status)
if(status EQUAL 0)
  message(FATAL_ERROR "canary ${CANARY}: the run succeeded; no sanitizer stopped it\n${err}")
endif()
if(NOT err MATCHES "${REPORT}")
  message(FATAL_ERROR "canary ${CANARY}: no report matching ${REPORT}:\n${err}")
endif()
