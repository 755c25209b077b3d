# SQLite, as the target SQLite::SQLite3 in every build, so that a library
# links it the same way on Linux and on Windows.
#
# Linux: Debian's libsqlite3-dev, through CMake's own FindSQLite3.
#
# Windows: Debian has no SQLite for MinGW, so the build compiles the single
# file that cmake/sqlite-source makes from Debian's source package of the
# release (`make windows` makes it when it is missing). It is a static library
# that the one DLL using it (kvb40.dll) takes in whole, for two reasons:
# - a DLL named sqlite3.dll would be bound by name to any other sqlite3.dll
#   that a program of someone else's hosting the module had loaded first
#   (Windows loads a DLL of a given name once per process), a different
#   SQLite of other options under our code;
# - SQLite's header marks nothing dllimport: as a DLL, its data
#   (sqlite3_version, sqlite3_temp_directory) would reach us by the linker's
#   auto-import, which tests/support/CheckAutoImports.cmake refuses for
#   every DLL of ours, and it would export nothing under the build's
#   --exclude-all-symbols unless its API were marked dllexport throughout;
#   linked in, SQLite crosses no DLL boundary and kvb40.dll exports none of
#   it.
# Both Windows builds take it alike; on i686, SQLite's 64-bit arithmetic calls
# libgcc's helpers, which the build's -shared-libgcc takes from the libgcc_s
# DLL already beside the programs, and its API is cdecl as on every build.
# A test program that links SQLite besides kvb40.dll has a copy of its own.
# On Windows that is sound: SQLite locks a file with the system's locks on
# each open handle, so two copies in one process behave as two processes do
# (unlike POSIX locks, which is why Linux has the one shared library).
#
# FindSQLite3's variables are set too, so that find_package(SQLite3) finds
# this library on Windows as it finds Debian's on Linux.
if(NOT WIN32)
  find_package(SQLite3 REQUIRED)
  return()
endif()

set(TAVRIX_SQLITE_SOURCE ${PROJECT_SOURCE_DIR}/build/sqlite3
  CACHE PATH "SQLite's single-file source, made by cmake/sqlite-source from Debian's source package")
if(NOT EXISTS ${TAVRIX_SQLITE_SOURCE}/sqlite3.c OR NOT EXISTS ${TAVRIX_SQLITE_SOURCE}/sqlite3.h)
  message(FATAL_ERROR "SQLite's source is missing from ${TAVRIX_SQLITE_SOURCE}: `make windows` makes it, "
    "or `cmake/sqlite-source ${TAVRIX_SQLITE_SOURCE}`")
endif()
# Reconfigured when the source is made anew.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${TAVRIX_SQLITE_SOURCE}/sqlite3.h)

add_library(sqlite3 STATIC ${TAVRIX_SQLITE_SOURCE}/sqlite3.c)
# SQLite's code, not ours: built with none of the project's warnings (which
# are errors in the test presets) and on its own, outside the unity batches.
set_target_properties(sqlite3 PROPERTIES COMPILE_OPTIONS "" UNITY_BUILD OFF)
target_include_directories(sqlite3 SYSTEM INTERFACE ${TAVRIX_SQLITE_SOURCE})
# The options of Debian's own build that change what SQL or the API does, so
# that a file behaves alike in both builds; the extensions of Debian's build
# (full-text search, R-trees, sessions) are left out, since nothing here uses
# them. SQLite's Windows code takes UTF-8 file names and opens them with the
# wide API; the shell's and the Tcl interface's code is not in the file.
target_compile_definitions(sqlite3 PRIVATE SQLITE_THREADSAFE=1 SQLITE_SECURE_DELETE SQLITE_USE_URI=1
  SQLITE_LIKE_DOESNT_MATCH_BLOBS SQLITE_MAX_SCHEMA_RETRY=25 SQLITE_MAX_VARIABLE_NUMBER=250000
  SQLITE_ENABLE_COLUMN_METADATA SQLITE_ENABLE_UNLOCK_NOTIFY SQLITE_ENABLE_DBSTAT_VTAB SQLITE_ENABLE_MATH_FUNCTIONS)
if(NOT TARGET SQLite::SQLite3)
  add_library(SQLite::SQLite3 ALIAS sqlite3)
endif()

file(STRINGS ${TAVRIX_SQLITE_SOURCE}/sqlite3.h version_line REGEX "^#define SQLITE_VERSION +\"[0-9.]+\"")
string(REGEX MATCH "[0-9.]+" SQLite3_VERSION "${version_line}")
set(SQLite3_INCLUDE_DIR ${TAVRIX_SQLITE_SOURCE} CACHE PATH "" FORCE)
set(SQLite3_LIBRARY sqlite3 CACHE STRING "" FORCE)
set(SQLite3_FOUND TRUE)
set(SQLite3_INCLUDE_DIRS ${TAVRIX_SQLITE_SOURCE})
set(SQLite3_LIBRARIES SQLite::SQLite3)
message(STATUS "SQLite ${SQLite3_VERSION} for Windows from ${TAVRIX_SQLITE_SOURCE}")
