# The stand-in host as the two DLLs the Windows module imports from. MAXCRT.dll is the host
# runtime's allocator (host_malloc.cpp: malloc and free with the allocation tracking, whose
# queries the stand-in and the driver import too); MaxAPI.dll is the rest of the stand-in and
# the host's sprintf. Their export definitions are made here: the host's names (host/*.def,
# sprintf, malloc and free given to the stand-in's functions) and every function that
# standin/standin.h declares, in the DLL whose sources define it.
# Included by standin/ after the MaxAPI target is defined.

set(crestsync_crt_source ${CMAKE_CURRENT_SOURCE_DIR}/host_malloc.cpp)
get_target_property(maxapi_sources MaxAPI SOURCES)
list(REMOVE_ITEM maxapi_sources ${crestsync_crt_source})
set_property(TARGET MaxAPI PROPERTY SOURCES ${maxapi_sources})

# The stand-in's interface functions, and which of them the allocator's source defines.
set(standin_header ${CMAKE_CURRENT_SOURCE_DIR}/standin.h)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${standin_header}
             ${crestsync_crt_source} ${PROJECT_SOURCE_DIR}/host/MaxAPI.def)
file(READ ${standin_header} text)
string(REGEX MATCHALL "[ *](standin_[a-z0-9_]+)\\(" declared "${text}")
list(TRANSFORM declared REPLACE "^[ *](.+)\\($" "\\1")
file(READ ${crestsync_crt_source} text)
string(REGEX MATCHALL "[ *](standin_[a-z0-9_]+)\\([^)]*\\) {" defined "${text}")
list(TRANSFORM defined REPLACE "^[ *]([a-z0-9_]+)\\(.*$" "\\1")
# The host's names are PRIVATE: kept out of the import libraries, so that the stand-in's and
# the driver's own C and C++ runtime never bind to them; only the module imports them.
set(crt_exports "malloc = standin_host_malloc PRIVATE" "free = standin_host_free PRIVATE"
                ${defined})
set(api_exports "sprintf = standin_host_sprintf PRIVATE")
file(STRINGS ${PROJECT_SOURCE_DIR}/host/MaxAPI.def host_names REGEX "^  [a-z_]+$")
list(TRANSFORM host_names STRIP)
list(REMOVE_ITEM host_names sprintf)
list(APPEND api_exports ${host_names})
foreach(name IN LISTS declared)
  if(NOT name IN_LIST defined)
    list(APPEND api_exports ${name})
  endif()
endforeach()

set(crestsync_export_dir ${CMAKE_BINARY_DIR}/exports)
foreach(dll MaxAPI MAXCRT)
  if(dll STREQUAL "MaxAPI")
    list(JOIN api_exports "\n  " lines)
  else()
    list(JOIN crt_exports "\n  " lines)
  endif()
  file(CONFIGURE OUTPUT ${crestsync_export_dir}/${dll}.def
       CONTENT "LIBRARY ${dll}.dll\nEXPORTS\n  ${lines}\n")
endforeach()

add_library(MAXCRT SHARED ${crestsync_crt_source} ${crestsync_export_dir}/MAXCRT.def)
target_include_directories(MAXCRT PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(MAXCRT PUBLIC host_api)
target_sources(MaxAPI PRIVATE ${crestsync_export_dir}/MaxAPI.def)
target_link_libraries(MaxAPI PUBLIC MAXCRT)
set_target_properties(MaxAPI MAXCRT PROPERTIES PREFIX "")
