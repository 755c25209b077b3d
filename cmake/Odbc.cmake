# ODBC, as the target ODBC::ODBC in every build: the system's own driver
# manager, through which a program reaches a database server with the
# server's driver.
#
# Linux: unixODBC (Debian's unixodbc-dev), through CMake's FindODBC.
# Windows: odbc32, whose import library MinGW-w64 ships; under Wine, Wine's
# odbc32 hands the calls on to the machine's unixODBC and its drivers, and
# has only the wide (W) entry points of some calls, so the wide API is the
# one to use throughout.
if(NOT WIN32)
  find_package(ODBC REQUIRED)
  return()
endif()
if(NOT TARGET ODBC::ODBC)
  add_library(ODBC::ODBC INTERFACE IMPORTED)
  set_target_properties(ODBC::ODBC PROPERTIES INTERFACE_LINK_LIBRARIES odbc32)
endif()
