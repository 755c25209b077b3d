# Where things stand once installed, said here for the whole build: the
# Debian package and the Windows installer and ZIP (cmake/Package.cmake) hold
# what this installs, and nothing else.
#
# Linux: the suite in bin/ and the project's libraries together in a folder
# of their own, lib/<the machine's multiarch triplet>/tavrix/ (as Debian
# places a package's private libraries), so that none of them meets another
# program's library of the same name; the desktop entry and the icon where the desktop
# looks for them. Windows: the program and every DLL in one folder (Program
# Files\TAVRIX), where the system and the suite look for them.
#
# Nothing is found through the build tree's paths. Each program and library
# finds the libraries it links through a run path relative to itself
# ($ORIGIN), in the build (bin/ and lib/) as once installed, and the suite
# finds the module and the desktop display beside the runtime's library
# (runtime/base/LibraryFolder.h), on Windows in its own folder.
if(WIN32)
  set(TAVRIX_INSTALL_PROGRAMS .)
  set(TAVRIX_INSTALL_LIBRARIES .)
else()
  set(TAVRIX_INSTALL_PROGRAMS bin)
  if(CMAKE_LIBRARY_ARCHITECTURE)
    set(TAVRIX_INSTALL_LIBRARIES lib/${CMAKE_LIBRARY_ARCHITECTURE}/tavrix)
  else()
    set(TAVRIX_INSTALL_LIBRARIES lib/tavrix)
  endif()
endif()
set(CMAKE_BUILD_RPATH_USE_ORIGIN ON)
set(CMAKE_INSTALL_RPATH "$ORIGIN")
file(RELATIVE_PATH tavrix_to_libraries /${TAVRIX_INSTALL_PROGRAMS} /${TAVRIX_INSTALL_LIBRARIES})
set(TAVRIX_PROGRAM_INSTALL_RPATH "$ORIGIN/${tavrix_to_libraries}")

# What is installed: the suite, the libraries it loads, and on Windows the
# MinGW runtime's DLLs they share. No test, no test build of a library, and
# not the program of someone else's (tests/otherhost), which is the README's
# example.
set(TAVRIX_INSTALLED_PROGRAMS tavrix-suite)
set(TAVRIX_INSTALLED_LIBRARIES runtime platform classlib rq40 kvb40 berko wupa zept9 padreno gostu nux tavrix tavdesk)

# Called at the end of the top CMakeLists.txt, once every target exists.
function(tavrix_install)
  foreach(program IN LISTS TAVRIX_INSTALLED_PROGRAMS)
    if(TARGET ${program})
      set_target_properties(${program} PROPERTIES INSTALL_RPATH "${TAVRIX_PROGRAM_INSTALL_RPATH}")
      install(TARGETS ${program} RUNTIME DESTINATION ${TAVRIX_INSTALL_PROGRAMS})
    endif()
  endforeach()
  if(WIN32)
    tavrix_install_dlls()
    return()
  endif()
  foreach(library IN LISTS TAVRIX_INSTALLED_LIBRARIES)
    if(TARGET ${library})
      install(TARGETS ${library} LIBRARY DESTINATION ${TAVRIX_INSTALL_LIBRARIES})
    endif()
  endforeach()
  # The desktop's menu shows the suite from its entry, with the icon of the
  # icon theme that every desktop falls back to (packaging/linux/).
  set(linux ${PROJECT_SOURCE_DIR}/packaging/linux)
  install(FILES ${linux}/tavrix-suite.desktop DESTINATION share/applications)
  install(DIRECTORY ${linux}/icons/hicolor DESTINATION share/icons)
  # What Debian asks of every package: its copyright and its changelog,
  # compressed without a time stamp, whose latest entry is this version.
  file(STRINGS ${linux}/changelog latest LIMIT_COUNT 1)
  if(NOT latest MATCHES "^tavrix \\(${PROJECT_VERSION}\\) ")
    message(FATAL_ERROR "packaging/linux/changelog has no entry for version ${PROJECT_VERSION} first")
  endif()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${linux}/changelog)
  file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/packaging)
  execute_process(COMMAND gzip -9nc ${linux}/changelog OUTPUT_FILE ${PROJECT_BINARY_DIR}/packaging/changelog.gz
    RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "cannot compress packaging/linux/changelog with gzip")
  endif()
  install(FILES ${linux}/copyright ${PROJECT_BINARY_DIR}/packaging/changelog.gz DESTINATION share/doc/tavrix)
endfunction()

# The DLLs, ours and the MinGW runtime's, as files: install(TARGETS) would
# install a DLL's import library too, which is for linking against it and of
# no use to whoever installs the suite. A stripped installation (cpack,
# `cmake --install --strip`) strips them as it strips the program; the
# runtime's DLLs come with their debugging information.
function(tavrix_install_dlls)
  set(files ${TAVRIX_MINGW_RUNTIME})
  foreach(library IN LISTS TAVRIX_INSTALLED_LIBRARIES)
    if(TARGET ${library})
      list(APPEND files $<TARGET_FILE:${library}>)
    endif()
  endforeach()
  install(FILES ${files} DESTINATION ${TAVRIX_INSTALL_LIBRARIES})
  set(names "")
  foreach(file IN LISTS files)
    if(file MATCHES "^[$]<TARGET_FILE:(.*)>$")
      list(APPEND names "$<TARGET_FILE_NAME:${CMAKE_MATCH_1}>")
    else()
      get_filename_component(name ${file} NAME)
      list(APPEND names ${name})
    endif()
  endforeach()
  install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
      foreach(name IN ITEMS ${names})
        execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-all
          \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${TAVRIX_INSTALL_LIBRARIES}/\${name}\" RESULT_VARIABLE status)
        if(NOT status EQUAL 0)
          message(FATAL_ERROR \"cannot strip \${name}\")
        endif()
      endforeach()
    endif()")
endfunction()
