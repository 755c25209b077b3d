# Fails when a program or DLL of the build reaches a datum of one of our DLLs
# through the linker's auto-import (a reference patched at load time) rather
# than through a dllimport that a header declared: such a datum would work by
# accident of the linker, and not at all where a reference cannot be patched.
#   cmake -DNM=<nm> -DOBJDUMP=<objdump> -DLIBRARIES=<dll|...> -DBINARIES=<folder|...> -P CheckAutoImports.cmake
# LIBRARIES are our DLLs, whose export tables name what is ours; every .exe
# and .dll right inside BINARIES is scanned. The linker marks each datum it
# auto-imported with a symbol __fu<N>_<datum> in the image that imports it.
# The MinGW runtime's headers declare no dllimport, so its data (type_info's
# vtables) are auto-imported by every C++ image: the scan must find those, so
# that finding none of ours means there are none, not that the scan is broken.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/PeExports.cmake)

string(REPLACE "|" ";" LIBRARIES "${LIBRARIES}")
string(REPLACE "|" ";" BINARIES "${BINARIES}")
set(ours "")
foreach(dll IN LISTS LIBRARIES)
  pe_exports(${OBJDUMP} ${dll} names)
  list(APPEND ours ${names})
endforeach()
if(NOT ours)
  message(FATAL_ERROR "no exports in [${LIBRARIES}]")
endif()

set(images "")
foreach(folder IN LISTS BINARIES)
  file(GLOB found LIST_DIRECTORIES false ${folder}/*.exe ${folder}/*.dll)
  list(APPEND images ${found})
endforeach()
set(failed FALSE)
set(seen 0)
foreach(image IN LISTS images)
  execute_process(COMMAND ${NM} ${image} OUTPUT_VARIABLE symbols ERROR_VARIABLE problem RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    # A stripped image (the MinGW runtime's DLLs) has no symbols to read.
    continue()
  endif()
  string(REPLACE "\n" ";" lines "${symbols}")
  foreach(line IN LISTS lines)
    if(line MATCHES " __fu[0-9]+_(.+)$")
      math(EXPR seen "${seen} + 1")
      set(datum "${CMAKE_MATCH_1}")
      # i686 prefixes every C symbol with an underscore; the export table does not.
      string(REGEX REPLACE "^_" "" bare "${datum}")
      if(datum IN_LIST ours OR bare IN_LIST ours)
        message(SEND_ERROR "${image} auto-imports ${datum} from one of our DLLs")
        set(failed TRUE)
      endif()
    endif()
  endforeach()
endforeach()
if(seen EQUAL 0)
  message(FATAL_ERROR "no auto-imported datum in [${images}]: the scan finds nothing")
endif()
if(NOT failed)
  list(LENGTH images count)
  message(STATUS "${count} images auto-import ${seen} data, none of ours")
endif()
