# The Windows build, cross-compiled with MinGW-w64 (cmake/toolchains/): every
# library a DLL and every DLL and program in bin/, beside the MinGW runtime's
# own DLLs, so that the folder runs as it is on a Windows machine.
#
# The Qt desktop and the benchmarks are Linux-only; the layers built here are
# those below the host program, the native display (display/win32) and the
# suite's frame on it (apps/suite/win, before the suite itself), and their
# tests.
set(TAVRIX_WITH_QT OFF CACHE BOOL "" FORCE)
set(TAVRIX_WITH_BENCH OFF CACHE BOOL "" FORCE)
set(TAVRIX_WINDOWS_LAYERS runtime classlib siblings tavrix display/console display/win32 apps/host apps/treeconsole
  apps/suite/win apps/suite tests)

# Resources: every program's and DLL's version information
# (cmake/VersionInfo.cmake), the display's images and manifest.
enable_language(RC)
include(${CMAKE_CURRENT_LIST_DIR}/VersionInfo.cmake)

# Windows names a DLL without a "lib": tavrt.dll, rq40.dll, tavrix.dll.
set(CMAKE_SHARED_LIBRARY_PREFIX "")
set(CMAKE_IMPORT_LIBRARY_PREFIX "")

# Windows 10's API: WaitOnAddress and GetCurrentThreadStackLimits are Windows 8's.
add_compile_definitions(_WIN32_WINNT=0x0A00 WIN32_LEAN_AND_MEAN NOMINMAX UNICODE _UNICODE)

# The MinGW runtime as DLLs, one copy for the process: with a static copy in
# each DLL every library would have its own heap bookkeeping of the standard
# library, and on i686 (DWARF unwinding) an exception could not leave the DLL
# that threw it.
add_link_options(-shared-libgcc)
# A DLL exports what its headers mark and nothing else. Data of ours crosses a
# DLL boundary only where a header says so (dllimport), never by the linker's
# auto-import, which patches the reference at load time; the MinGW runtime's
# own headers mark nothing, so auto-import stays on for it, and a test
# (tests/support/CheckDlls.cmake) fails on any datum of ours imported that way.
add_link_options($<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,SHARED_LIBRARY>:-Wl,--exclude-all-symbols>)

if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(tavrix_libgcc libgcc_s_seh-1.dll)
else()
  set(tavrix_libgcc libgcc_s_dw2-1.dll)
endif()
set(TAVRIX_MINGW_RUNTIME "")
foreach(dll libstdc++-6.dll ${tavrix_libgcc} libwinpthread-1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
    OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT IS_ABSOLUTE "${path}" OR NOT EXISTS "${path}")
    message(FATAL_ERROR "the MinGW runtime's ${dll} is missing")
  endif()
  file(REAL_PATH "${path}" path)
  file(COPY "${path}" DESTINATION ${CMAKE_BINARY_DIR}/bin)
  list(APPEND TAVRIX_MINGW_RUNTIME "${path}")
endforeach()

# nlohmann-json and CLI11 are headers only: Debian's, each seen through a
# folder of its own, since the Linux include folder itself has no place on a
# Windows compile. Under the names their CMake packages give on Linux.
function(tavrix_windows_headers_only target folder)
  if(TARGET ${target}::${target} OR NOT EXISTS /usr/include/${folder})
    return()
  endif()
  add_library(${target} INTERFACE)
  add_library(${target}::${target} ALIAS ${target})
  set(root ${CMAKE_BINARY_DIR}/include/${target})
  if(NOT IS_SYMLINK ${root}/${folder})
    file(MAKE_DIRECTORY ${root})
    file(CREATE_LINK /usr/include/${folder} ${root}/${folder} SYMBOLIC)
  endif()
  target_include_directories(${target} SYSTEM INTERFACE ${root})
endfunction()
tavrix_windows_headers_only(nlohmann_json nlohmann)
tavrix_windows_headers_only(CLI11 CLI)
set(CLI11_FOUND TRUE)

# GoogleTest built from Debian's source with the cross compiler, under the
# names its CMake package gives on Linux.
macro(tavrix_windows_gtest)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
  foreach(gtest_target gtest gtest_main gmock gmock_main)
    set_target_properties(${gtest_target} PROPERTIES COMPILE_OPTIONS "" UNITY_BUILD OFF)
  endforeach()
  foreach(gtest_target gtest gtest_main gmock)
    if(NOT TARGET GTest::${gtest_target})
      add_library(GTest::${gtest_target} ALIAS ${gtest_target})
    endif()
  endforeach()
endmacro()
