# The stand-in host as the DLLs the Windows module imports from, with export definitions made
# here from the host's names (host/<abi>/*.def) and every function that standin/standin.h
# declares. Included by standin/ after the MaxAPI target is defined.
#   max32: MAXCRT.dll is the host runtime's allocator (host_malloc.cpp: malloc and free with
#          the allocation tracking, whose queries the stand-in and the driver import too);
#          MaxAPI.dll is the rest of the stand-in and the host's sprintf.
#   max64: MaxAPI.dll is the whole stand-in, sysmem_newptr and sysmem_freeptr the allocator;
#          MaxAudio.dll exports the buffer functions, each forwarded to MaxAPI.dll's
#          implementation (exported there as standin_<name>).
# The host's allocator names are PRIVATE: kept out of the import libraries, so that the
# stand-in's and the driver's own C and C++ runtime never bind to them; only the module
# imports them.

set(crestsync_crt_source ${CMAKE_CURRENT_SOURCE_DIR}/host_malloc.cpp)
set(host_def_dir ${PROJECT_SOURCE_DIR}/host/${CRESTSYNC_HOST_ABI})

# The stand-in's interface functions, and which of them the allocator's source defines.
set(standin_header ${CMAKE_CURRENT_SOURCE_DIR}/standin.h)
file(GLOB host_defs ${host_def_dir}/*.def)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${standin_header}
             ${crestsync_crt_source} ${host_defs})
file(READ ${standin_header} text)
string(REGEX MATCHALL "[ *](standin_[a-z0-9_]+)\\(" declared "${text}")
list(TRANSFORM declared REPLACE "^[ *](.+)\\($" "\\1")

# The host's names of one of its DLLs: plain names, and `name == import_name` as import_name.
function(host_def_names dll out)
  file(STRINGS ${host_def_dir}/${dll}.def lines REGEX "^  [a-z_]+( == [a-z_]+)?$")
  set(names)
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^  ([a-z_]+ == )?([a-z_]+)$" "\\2" name "${line}")
    list(APPEND names ${name})
  endforeach()
  set(${out} ${names} PARENT_SCOPE)
endfunction()
host_def_names(MaxAPI host_names)

set(crestsync_export_dir ${CMAKE_BINARY_DIR}/exports)
function(write_def dll exports)
  list(JOIN exports "\n  " lines)
  file(CONFIGURE OUTPUT ${crestsync_export_dir}/${dll}.def
       CONTENT "LIBRARY ${dll}.dll\nEXPORTS\n  ${lines}\n")
endfunction()

if(CRESTSYNC_HOST_ABI STREQUAL "max64")
  set(api_exports "sysmem_newptr = standin_host_malloc PRIVATE"
                  "sysmem_freeptr = standin_host_free PRIVATE" ${declared})
  list(REMOVE_ITEM host_names sysmem_newptr sysmem_freeptr)
  list(APPEND api_exports ${host_names})
  host_def_names(MaxAudio audio_names)
  set(audio_exports)
  foreach(name IN LISTS audio_names)
    list(APPEND api_exports "standin_${name} = ${name} PRIVATE")
    list(APPEND audio_exports "${name} = MaxAPI.standin_${name}")
  endforeach()
  write_def(MaxAPI "${api_exports}")
  write_def(MaxAudio "${audio_exports}")
  target_sources(MaxAPI PRIVATE ${crestsync_export_dir}/MaxAPI.def)

  set(forwarders_source ${crestsync_export_dir}/max_audio_forwarders.cpp)
  file(CONFIGURE OUTPUT ${forwarders_source} CONTENT
       "/* MaxAudio.dll has no code: its exports are forwarded to MaxAPI.dll. */\ntypedef int max_audio_forwarders_only;\n")
  add_library(MaxAudio SHARED ${forwarders_source} ${crestsync_export_dir}/MaxAudio.def)
  add_dependencies(MaxAudio MaxAPI)
  set_target_properties(MaxAPI MaxAudio PROPERTIES PREFIX "")
  return()
endif()

get_target_property(maxapi_sources MaxAPI SOURCES)
list(REMOVE_ITEM maxapi_sources ${crestsync_crt_source})
set_property(TARGET MaxAPI PROPERTY SOURCES ${maxapi_sources})
file(READ ${crestsync_crt_source} text)
string(REGEX MATCHALL "[ *](standin_[a-z0-9_]+)\\([^)]*\\) {" defined "${text}")
list(TRANSFORM defined REPLACE "^[ *]([a-z0-9_]+)\\(.*$" "\\1")
set(crt_exports "malloc = standin_host_malloc PRIVATE" "free = standin_host_free PRIVATE"
                ${defined})
set(api_exports "sprintf = standin_host_sprintf PRIVATE")
list(REMOVE_ITEM host_names sprintf)
list(APPEND api_exports ${host_names})
foreach(name IN LISTS declared)
  if(NOT name IN_LIST defined)
    list(APPEND api_exports ${name})
  endif()
endforeach()
write_def(MaxAPI "${api_exports}")
write_def(MAXCRT "${crt_exports}")

add_library(MAXCRT SHARED ${crestsync_crt_source} ${crestsync_export_dir}/MAXCRT.def)
target_include_directories(MAXCRT PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(MAXCRT PUBLIC host_api)
target_sources(MaxAPI PRIVATE ${crestsync_export_dir}/MaxAPI.def)
target_link_libraries(MaxAPI PUBLIC MAXCRT)
set_target_properties(MaxAPI MAXCRT PROPERTIES PREFIX "")
