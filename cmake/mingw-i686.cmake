# 32-bit Windows (the module for the 32-bit host, crestsync~.mxe) with MinGW-w64 i686.
set(CRESTSYNC_MINGW_PROCESSOR i686)
include(${CMAKE_CURRENT_LIST_DIR}/mingw.cmake)
