# Fails when a product library exports a name that only tests may have.
#   cmake -DNM=<nm> -DLIBRARIES=<folder> -DTESTING=<folder> -DNAMES=<a;b;...> -P CheckExports.cmake
#   cmake -DOBJDUMP=<objdump> -DCXXFILT=<c++filt> -DSKIP=<regex> ... (DLLs)
# Every shared library right inside LIBRARIES is a product library and must
# export none of NAMES; a name matches whole (Watch does not match Watcher).
# The libraries in TESTING must export at least one of them between them, so
# that a scan that finds nothing means the names are absent, not that the scan
# is broken. With OBJDUMP the libraries are DLLs, whose export table it reads
# (PeExports.cmake); a DLL whose file name matches SKIP (the MinGW runtime's)
# is not ours.

include(${CMAKE_CURRENT_LIST_DIR}/PeExports.cmake)

function(exported_names library out)
  if(OBJDUMP)
    pe_exports(${OBJDUMP} ${library} names)
    # An export table's names carry no leading underscore, not even in a
    # 32-bit DLL, whose c++filt would strip one by default: -n keeps them whole.
    execute_process(COMMAND ${CXXFILT} -n ${names} OUTPUT_VARIABLE symbols ERROR_VARIABLE problem
      RESULT_VARIABLE status)
  else()
    execute_process(COMMAND ${NM} -D --defined-only -C ${library}
      OUTPUT_VARIABLE symbols ERROR_VARIABLE problem RESULT_VARIABLE status)
  endif()
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${NM}${CXXFILT} failed on ${library}: ${problem}")
  endif()
  set(found "")
  foreach(name IN LISTS NAMES)
    string(REGEX REPLACE "([][+.*()^$?|\\\\])" "\\\\\\1" pattern "${name}")
    if(symbols MATCHES "(^|[^A-Za-z0-9_])${pattern}([^A-Za-z0-9_]|$)")
      list(APPEND found ${name})
    endif()
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

file(GLOB products LIST_DIRECTORIES false ${LIBRARIES}/*.so ${LIBRARIES}/*.so.* ${LIBRARIES}/*.dll)
file(GLOB testing LIST_DIRECTORIES false ${TESTING}/*.so ${TESTING}/*.so.* ${TESTING}/*.dll)
if(SKIP)
  list(FILTER products EXCLUDE REGEX "${SKIP}")
endif()
if(NOT products OR NOT testing)
  message(FATAL_ERROR "no libraries in ${LIBRARIES} or ${TESTING}")
endif()

set(failed FALSE)
foreach(library IN LISTS products)
  exported_names(${library} found)
  if(found)
    message(SEND_ERROR "${library} exports test-only names: ${found}")
    set(failed TRUE)
  endif()
endforeach()
set(found_in_testing "")
foreach(library IN LISTS testing)
  exported_names(${library} found)
  list(APPEND found_in_testing ${found})
endforeach()
if(NOT found_in_testing)
  message(SEND_ERROR "no library in ${TESTING} exports any of ${NAMES}: the scan finds nothing")
  set(failed TRUE)
endif()
if(NOT failed)
  list(LENGTH products count)
  message(STATUS "${count} product libraries export no test-only name")
endif()
