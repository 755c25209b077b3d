# The tests' own folders in the build (TestFolder.h) and their PostgreSQL
# server (PostgresServer.h), with the ODBC configuration that reaches it: for
# the tests (this folder's CMakeLists.txt), and for the benchmarks, which
# open a tree with its rights on that server and in a file, also in a build
# without the tests (tests/CMakeLists.txt). Included, not a folder of its own,
# so the sources are named from here.
add_library(test_folders STATIC ${CMAKE_CURRENT_LIST_DIR}/TestFolder.cpp)
tavrix_headers(test_folders tests/support/TestFolder.h)
set_target_properties(test_folders PROPERTIES UNITY_BUILD OFF)

# ODBC in the tests reads the configuration of the build's odbc/ folder, to
# which the test presets point ODBCSYSINI (the drivers) and ODBCINI (the
# user's DSNs): not the machine's, whose driver entry as Debian registers it
# logs every connection to a file in /tmp, nor the user's home folder, where
# unixODBC makes an .odbc.ini of its own when a DSN is looked for and none is
# there. The one driver is PostgreSQL's Unicode driver, by the name that both
# Windows and Debian give it, found in unixODBC's own folder of drivers of
# the machine (a 64-bit Wine's odbc32 uses the 64-bit one). The servers of the
# tests put their DSNs in an odbc.ini of their own (PostgresServer.h). A
# program that the presets do not run (the benchmarks) points ODBC here
# itself.
set(TAVRIX_TEST_ODBC_FOLDER ${CMAKE_BINARY_DIR}/odbc CACHE INTERNAL "The ODBC configuration of the build's programs")
file(MAKE_DIRECTORY ${TAVRIX_TEST_ODBC_FOLDER})
file(CONFIGURE OUTPUT ${TAVRIX_TEST_ODBC_FOLDER}/odbcinst.ini CONTENT
"[ODBC]
Trace=No

[PostgreSQL Unicode]
Description=PostgreSQL's ODBC driver, Unicode
Driver=psqlodbcw.so
Debug=0
CommLog=0
")
file(CONFIGURE OUTPUT ${TAVRIX_TEST_ODBC_FOLDER}/odbc.ini CONTENT "")

# A PostgreSQL server for a test (PostgresServer.h): started by the test on
# Linux; on Windows the one that tavrix-postgres, a Linux program of the
# `test` preset's build, starts around the test program.
add_library(test_postgres STATIC ${CMAKE_CURRENT_LIST_DIR}/PostgresServer.cpp)
tavrix_headers(test_postgres tests/support/PostgresServer.h)
target_link_libraries(test_postgres PUBLIC test_folders)
set_target_properties(test_postgres PROPERTIES UNITY_BUILD OFF)
