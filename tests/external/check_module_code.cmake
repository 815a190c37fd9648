# Checks of the built module's code: it exports its entry (ENTRY: main, the default, or
# ext_main) and nothing else, and (with -DSSE2_KERNEL=name) no SSE or SSE2 instruction appears
# outside the kernel function of that name.
# Run as cmake -DMODULE=... -DNM=... -DOBJDUMP=... [-DENTRY=...] [-DSSE2_KERNEL=...] -P this file.
if(NOT ENTRY)
  set(ENTRY main)
endif()
if(NM) # ELF dynamic symbols; the Windows leg checks PE exports itself
  execute_process(COMMAND ${NM} -D --defined-only ${MODULE}
                  OUTPUT_VARIABLE symbols RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${NM} failed on ${MODULE}")
  endif()
  string(REGEX MATCHALL "[0-9a-f]+ [A-Za-z] [^\n]+" entries "${symbols}")
  set(exported)
  foreach(entry ${entries})
    string(REGEX REPLACE "^[0-9a-f]+ [A-Za-z] " "" name "${entry}")
    list(APPEND exported ${name})
  endforeach()
  if(NOT exported STREQUAL ENTRY)
    message(FATAL_ERROR "the module must export ${ENTRY} alone; it exports: ${exported}")
  endif()
endif()

if(SSE2_KERNEL)
  execute_process(COMMAND ${OBJDUMP} -d --no-show-raw-insn ${MODULE}
                  OUTPUT_VARIABLE code RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${OBJDUMP} failed on ${MODULE}")
  endif()
  # Instructions on xmm registers, and the SSE ones that name none: fences, non-temporal
  # stores and the loads and stores of the SSE control word.
  set(sse_instruction
      "%xmm|[ \t](mfence|lfence|sfence|movnti|clflush|maskmovq|movntq|ldmxcsr|stmxcsr)")
  string(REPLACE "\n" ";" code_lines "${code}")
  set(function "")
  set(offending)
  foreach(line ${code_lines})
    if(line MATCHES "^[0-9a-f]+ <([^>]+)>:")
      set(function "${CMAKE_MATCH_1}")
    elseif(line MATCHES "${sse_instruction}")
      if(NOT function MATCHES "${SSE2_KERNEL}")
        list(APPEND offending "${function}: ${line}")
      endif()
    endif()
  endforeach()
  if(offending)
    list(JOIN offending "\n" shown)
    message(FATAL_ERROR "SSE instructions outside ${SSE2_KERNEL}:\n${shown}")
  endif()
endif()
