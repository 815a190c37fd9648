# 64-bit Windows (the module for the 64-bit host, crestsync~.mxe64) with MinGW-w64 x86-64.
set(CRESTSYNC_MINGW_PROCESSOR x86_64)
include(${CMAKE_CURRENT_LIST_DIR}/mingw.cmake)
