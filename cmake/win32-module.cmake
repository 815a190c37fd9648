# The Windows module, crestsync~.mxe: a PE32 DLL that links no C runtime (-nostdlib), whose
# only export is `main` (by a .def), and that imports the host operations and sprintf from
# MaxAPI.dll and malloc and free from MAXCRT.dll through import libraries made with dlltool
# from our own host/*.def. libgcc is linked statically for the helpers the compiler may call
# (64-bit division, stack probes). Included by external/ for the module target.

set(crestsync_import_dir ${CMAKE_BINARY_DIR}/imports)
foreach(dll MaxAPI MAXCRT)
  set(def ${PROJECT_SOURCE_DIR}/host/${dll}.def)
  set(implib ${crestsync_import_dir}/lib${dll}-imports.a)
  add_custom_command(OUTPUT ${implib}
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${crestsync_import_dir}
                     COMMAND ${CMAKE_DLLTOOL} -d ${def} -l ${implib}
                     DEPENDS ${def}
                     COMMENT "Import library for ${dll}.dll from host/${dll}.def")
  list(APPEND crestsync_import_libs ${implib})
endforeach()
add_custom_target(crestsync_import_libs DEPENDS ${crestsync_import_libs})
set_property(GLOBAL PROPERTY CRESTSYNC_HOST_IMPORT_LIBS ${crestsync_import_libs})

set(crestsync_module_def ${CMAKE_BINARY_DIR}/imports/crestsync_module.def)
file(WRITE ${crestsync_module_def} "EXPORTS\n  main\n")

# Turns TARGET (a MODULE library made of the object library OBJECTS) into the Windows module.
# The objects call the host's sprintf, not MinGW's inline replacement: stdio.h is read first,
# with MinGW's own stdio off (the C++ runtime's headers switch it on for later headers).
function(crestsync_win32_module target objects)
  target_compile_options(${objects} PRIVATE -U__USE_MINGW_ANSI_STDIO -D__USE_MINGW_ANSI_STDIO=0
                         "SHELL:-include stdio.h")
  set(entry ${PROJECT_SOURCE_DIR}/external/module_entry_win32.cpp)
  target_sources(${target} PRIVATE ${entry} ${crestsync_module_def})
  # The memory primitives must not be turned back into calls to themselves.
  set_source_files_properties(${entry} PROPERTIES COMPILE_OPTIONS
    "-fno-builtin;-fno-tree-loop-distribute-patterns;${CRESTSYNC_MODULE_ARCH_FLAGS}")
  add_dependencies(${target} crestsync_import_libs)
  set_target_properties(${target} PROPERTIES SUFFIX ".mxe")
  target_link_options(${target} PRIVATE -nostdlib -Wl,-e,_crestsync_dll_entry@12)
  target_link_libraries(${target} PRIVATE ${crestsync_import_libs} gcc)
endfunction()
