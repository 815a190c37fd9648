# Windows with Debian's MinGW-w64 cross compilers, posix-threads variant (so that std::thread
# works in the driver), for the processor CRESTSYNC_MINGW_PROCESSOR (i686 or x86_64) that the
# toolchain file including this one names. Programs and the stand-in DLLs link the compiler's runtime
# statically, so no libstdc++, libgcc or libwinpthread DLL is needed anywhere. Tests run under
# Wine through a launcher in the build tree (see tests/windows/), which keeps its own prefix.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR ${CRESTSYNC_MINGW_PROCESSOR})

set(CRESTSYNC_MINGW_PREFIX ${CRESTSYNC_MINGW_PROCESSOR}-w64-mingw32)
set(CMAKE_C_COMPILER ${CRESTSYNC_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${CRESTSYNC_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${CRESTSYNC_MINGW_PREFIX}-windres)
set(CMAKE_DLLTOOL ${CRESTSYNC_MINGW_PREFIX}-dlltool)
set(CMAKE_OBJDUMP ${CRESTSYNC_MINGW_PREFIX}-objdump)

set(CMAKE_FIND_ROOT_PATH /usr/${CRESTSYNC_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# pkg-config sees only the target's own .pc files, never the build machine's (Debian ships
# no MinGW libsndfile, so the Windows driver is built without sound files).
set(ENV{PKG_CONFIG_LIBDIR} ${CMAKE_FIND_ROOT_PATH}/lib/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")

# Host-side programs print with MinGW's own C99 printf (%.9g as on Linux, two-digit
# exponents). The 32-bit module undoes this: its sprintf is the host's, from MaxAPI.dll.
set(CMAKE_C_FLAGS_INIT "-D__USE_MINGW_ANSI_STDIO=1")
set(CMAKE_CXX_FLAGS_INIT "-D__USE_MINGW_ANSI_STDIO=1")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# Executables run under Wine through the build tree's launcher (made by tests/windows/).
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_BINARY_DIR}/wine-run)
