# Fails unless the module's library exports exactly the names EXPECT, with C
# linkage (undecorated: "TreeApp", never "_TreeApp@0" nor a C++ name).
#   cmake -DMODULE=<library> -DEXPECT=<a|b|...> -DNM=<nm> -P CheckModuleExports.cmake
#   cmake -DMODULE=<dll> -DEXPECT=<a|b|...> -DOBJDUMP=<objdump> -P CheckModuleExports.cmake
# An ELF library's names are its defined dynamic symbols; a DLL's are its
# export table.
include(${CMAKE_CURRENT_LIST_DIR}/PeExports.cmake)

string(REPLACE "|" ";" EXPECT "${EXPECT}")
if(NOT EXISTS "${MODULE}")
  message(FATAL_ERROR "no module at ${MODULE}")
endif()
if(OBJDUMP)
  pe_exports(${OBJDUMP} ${MODULE} names)
else()
  execute_process(COMMAND ${NM} -D --defined-only --format=posix ${MODULE}
    OUTPUT_VARIABLE symbols ERROR_VARIABLE problem RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${NM} failed on ${MODULE}: ${problem}")
  endif()
  string(REPLACE "\n" ";" lines "${symbols}")
  set(names "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^([^ ]+) ")
      list(APPEND names "${CMAKE_MATCH_1}")
    endif()
  endforeach()
endif()
list(SORT names)
set(expected ${EXPECT})
list(SORT expected)
if(NOT names STREQUAL expected)
  message(FATAL_ERROR "${MODULE} exports [${names}]; it must export exactly [${expected}]")
endif()
message(STATUS "${MODULE} exports exactly ${names}")
