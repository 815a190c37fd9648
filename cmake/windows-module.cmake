# The Windows module: a DLL that links no C runtime (-nostdlib), whose only export is the
# host's entry (by a .def), and that imports the host operations through import libraries
# made with dlltool from our own host/<abi>/*.def. libgcc is linked statically for the
# helpers the compiler may call (64-bit division, stack probes). Included by external/ for the
# module target.
#   max32: crestsync~.mxe, PE32; exports `main`; MaxAPI.dll (with sprintf) and MAXCRT.dll
#          (malloc, free).
#   max64: crestsync~.mxe64, PE32+; exports `ext_main`; MaxAPI.dll (malloc and free as
#          sysmem_newptr and sysmem_freeptr) and MaxAudio.dll (the buffer functions).

if(CRESTSYNC_HOST_ABI STREQUAL "max64")
  set(crestsync_host_dlls MaxAPI MaxAudio)
  set(crestsync_module_suffix ".mxe64")
  set(crestsync_dll_entry crestsync_dll_entry)
  set(crestsync_entry_name ext_main)
else()
  set(crestsync_host_dlls MaxAPI MAXCRT)
  set(crestsync_module_suffix ".mxe")
  set(crestsync_dll_entry _crestsync_dll_entry@12)
  set(crestsync_entry_name main)
endif()

set(crestsync_import_dir ${CMAKE_BINARY_DIR}/imports)
foreach(dll IN LISTS crestsync_host_dlls)
  set(def ${PROJECT_SOURCE_DIR}/host/${CRESTSYNC_HOST_ABI}/${dll}.def)
  set(implib ${crestsync_import_dir}/lib${dll}-imports.a)
  add_custom_command(OUTPUT ${implib}
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${crestsync_import_dir}
                     COMMAND ${CMAKE_DLLTOOL} -d ${def} -l ${implib}
                     DEPENDS ${def}
                     COMMENT "Import library for ${dll}.dll from host/${CRESTSYNC_HOST_ABI}/${dll}.def")
  list(APPEND crestsync_import_libs ${implib})
endforeach()
add_custom_target(crestsync_import_libs DEPENDS ${crestsync_import_libs})
set_property(GLOBAL PROPERTY CRESTSYNC_HOST_IMPORT_LIBS ${crestsync_import_libs})

set(crestsync_module_def ${CMAKE_BINARY_DIR}/imports/crestsync_module.def)
file(WRITE ${crestsync_module_def} "EXPORTS\n  ${crestsync_entry_name}\n")

# Turns TARGET (a MODULE library made of the object library OBJECTS) into the Windows module.
# The 32-bit module's objects call the host's sprintf, not MinGW's inline replacement:
# stdio.h is read first, with MinGW's own stdio off (the C++ runtime's headers switch it on for
# later headers).
function(crestsync_windows_module target objects)
  if(CRESTSYNC_HOST_ABI STREQUAL "max32")
    target_compile_options(${objects} PRIVATE -U__USE_MINGW_ANSI_STDIO -D__USE_MINGW_ANSI_STDIO=0
                           "SHELL:-include stdio.h")
  endif()
  set(entry ${PROJECT_SOURCE_DIR}/external/dll_entry_windows.cpp)
  target_sources(${target} PRIVATE ${entry} ${crestsync_module_def})
  # The memory primitives must not be turned back into calls to themselves.
  set_source_files_properties(${entry} PROPERTIES COMPILE_OPTIONS
    "-fno-builtin;-fno-tree-loop-distribute-patterns;${CRESTSYNC_MODULE_ARCH_FLAGS}")
  add_dependencies(${target} crestsync_import_libs)
  set_target_properties(${target} PROPERTIES SUFFIX ${crestsync_module_suffix})
  target_link_options(${target} PRIVATE -nostdlib -Wl,-e,${crestsync_dll_entry})
  target_link_libraries(${target} PRIVATE ${crestsync_import_libs} gcc)
endfunction()
