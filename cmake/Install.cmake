# Where things stand once installed, said here for the whole build: the
# Debian package and the Windows installer and ZIP (cmake/Package.cmake) hold
# what this installs, and nothing else.
#
# Linux: the suite in bin/ and the project's libraries together in a folder
# of their own, lib/tavrix/, so that none of them meets another program's
# library of the same name; the desktop entry and the icon where the desktop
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
  set(TAVRIX_INSTALL_LIBRARIES lib/tavrix)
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
  foreach(library IN LISTS TAVRIX_INSTALLED_LIBRARIES)
    if(TARGET ${library})
      # A DLL's import library is for linking against it, which no one who
      # installs the suite does.
      install(TARGETS ${library} RUNTIME DESTINATION ${TAVRIX_INSTALL_LIBRARIES}
        LIBRARY DESTINATION ${TAVRIX_INSTALL_LIBRARIES} ARCHIVE DESTINATION lib COMPONENT development EXCLUDE_FROM_ALL)
    endif()
  endforeach()
  if(WIN32)
    install(FILES ${TAVRIX_MINGW_RUNTIME} DESTINATION ${TAVRIX_INSTALL_LIBRARIES})
  endif()
endfunction()
