# The installers and packages: what cmake/Install.cmake installs, as a Debian
# package on Linux (`make package`: cpack -G DEB) and, for each Windows
# build, as an installer and a ZIP of the same files (`make windows-package`:
# cpack -G "NSIS;ZIP"), each in its build folder under the name
# TAVRIX_PACKAGE_FILES gives.
set(CPACK_PACKAGE_NAME tavrix)
set(CPACK_PACKAGE_VENDOR "the TAVRIX developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "administration tree of a Spanish-language business suite")
set(CPACK_PACKAGE_INSTALL_DIRECTORY TAVRIX)
set(CPACK_STRIP_FILES ON)
set(CPACK_SOURCE_GENERATOR "")
if(WIN32)
  # The build's bits, which its packages' names and tests carry.
  if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    set(TAVRIX_PACKAGE_BITS 64)
  else()
    set(TAVRIX_PACKAGE_BITS 32)
  endif()
  set(CPACK_GENERATOR "NSIS;ZIP")
  set(CPACK_PACKAGE_FILE_NAME TAVRIX-${PROJECT_VERSION}-win${TAVRIX_PACKAGE_BITS})
  set(TAVRIX_PACKAGE_FILES ${CPACK_PACKAGE_FILE_NAME}.exe ${CPACK_PACKAGE_FILE_NAME}.zip)
  # The installer is the template's own (packaging/windows/NSIS.template.in):
  # for every user into Program Files, or for the user alone into the
  # user's programs folder, with one entry in the Start menu. (CPack hands
  # the template only variables named CPACK_.) The ZIP unpacks into a folder
  # of its own name.
  list(APPEND CMAKE_MODULE_PATH ${PROJECT_SOURCE_DIR}/packaging/windows)
  set(CPACK_NSIS_DISPLAY_NAME TAVRIX)
  set(CPACK_NSIS_PACKAGE_NAME TAVRIX)
  set(CPACK_NSIS_COMPRESSOR "/SOLID lzma")
  set(CPACK_TAVRIX_NSIS_BITS ${TAVRIX_PACKAGE_BITS})
  set(CPACK_TAVRIX_NSIS_PROGRAM tavrix-suite.exe)
  set(CPACK_TAVRIX_NSIS_ICON ${PROJECT_SOURCE_DIR}/tavrix/images/tavrix.ico)
  set(CPACK_TAVRIX_NSIS_VERSION4 ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.0)
  set(CPACK_TAVRIX_NSIS_COPYRIGHT "${TAVRIX_COPYRIGHT}")
else()
  set(CPACK_GENERATOR DEB)
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  execute_process(COMMAND dpkg --print-architecture OUTPUT_VARIABLE architecture OUTPUT_STRIP_TRAILING_WHITESPACE
    ERROR_QUIET)
  if(architecture STREQUAL "")
    set(architecture amd64)
  endif()
  set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${architecture})
  set(CPACK_DEBIAN_FILE_NAME tavrix_${PROJECT_VERSION}_${architecture}.deb)
  set(TAVRIX_PACKAGE_FILES ${CPACK_DEBIAN_FILE_NAME})
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER "TAVRIX developers <tavrix@example.org>")
  set(CPACK_DEBIAN_PACKAGE_SECTION misc)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  # After the summary, one line each: CPack lays them out as Debian asks,
  # an empty line as a paragraph's end.
  set(CPACK_DEBIAN_PACKAGE_DESCRIPTION [[
TAVRIX shows the suite's administration tree: a window with a tree-shaped
menu of the suite's administration and help procedures, showing only what
the signed-in user may use. From it the user searches entries, expands and
collapses the tree and starts the chosen procedure.

The program tavrix-suite plays the suite's main program, on the desktop or as
a text console for a terminal and for scripts.]])
  # The libraries the suite links are found by dpkg-shlibdeps, the project's
  # own in the package itself.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CPACK_PACKAGING_INSTALL_PREFIX}/${TAVRIX_INSTALL_LIBRARIES})
  set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)
endif()
# Every generator installs and strips the files anew, and strip stamps a
# Windows program or DLL with the time it ran unless SOURCE_DATE_EPOCH names
# one: the time of the commit (of the configure outside a checkout), so that
# the installer and the ZIP hold the same bytes and a package made again
# from the same sources is the same.
set(epoch "")
if(NOT TAVRIX_COMMIT STREQUAL "")
  execute_process(COMMAND ${GIT_EXECUTABLE} log -1 --format=%ct WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
endif()
if(NOT epoch MATCHES "^[0-9]+$")
  string(TIMESTAMP epoch "%s" UTC)
endif()
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/packaging/PackageTime.cmake)
file(CONFIGURE OUTPUT ${CPACK_PROJECT_CONFIG_FILE} CONTENT "set(ENV{SOURCE_DATE_EPOCH} ${epoch})\n")
include(CPack)
