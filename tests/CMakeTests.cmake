# Which test programs exist and what each links. Each layer's tests join once
# their folder has sources.
if(TARGET runtime)
  tavrix_test_program(runtime runtime test_procedures)
  tavrix_refuses_starts(runtime_tests)
endif()
if(TARGET classlib)
  tavrix_test_program(classlib classlib runtime)
endif()
if(TARGET rq40 AND TARGET kvb40)
  # The kit's call traces are read back as the siblings write them.
  tavrix_test_program(siblings rq40 kvb40 berko wupa zept9 padreno gostu nux siblingkit classlib runtime)
  # The security store: one contract that every kind of store keeps, run
  # against each, and each kind's own tests; they look into a file with
  # SQLite and into a server through ODBC, as another program would.
  # A server is reached where the build reaches one: not by the 32-bit
  # Windows build (see the ODBC tests below).
  if(WIN32 AND CMAKE_SIZEOF_VOID_P EQUAL 4)
    tavrix_test_program(store kvb40 rq40 SQLite::SQLite3 test_odbc test_folders runtime)
    target_compile_definitions(store_tests PRIVATE TAVRIX_STORE_SERVER=0)
  else()
    tavrix_test_program(store kvb40 rq40 SQLite::SQLite3 test_odbc test_folders runtime POSTGRES)
    target_compile_definitions(store_tests PRIVATE TAVRIX_STORE_SERVER=1)
  endif()
endif()
# The databases' client libraries as each build links them: SQLite (on
# Windows built from Debian's source) and ODBC to a real PostgreSQL server,
# which under Wine goes through Wine's odbc32 to the machine's unixODBC.
tavrix_test_program(sqlite SQLite::SQLite3 test_folders runtime)
# Wine's 32-bit odbc32 would need the i386 unixODBC and driver, which no
# set-up installs: the 32-bit build reaches no server.
if(NOT (WIN32 AND CMAKE_SIZEOF_VOID_P EQUAL 4))
  tavrix_test_program(odbc ODBC::ODBC runtime POSTGRES)
  if(WIN32)
    # The server's own tests are Linux's: Windows programs only use one.
    get_target_property(odbc_sources odbc_tests SOURCES)
    list(FILTER odbc_sources EXCLUDE REGEX "/PostgresServerTest\\.cpp$")
    set_target_properties(odbc_tests PROPERTIES SOURCES "${odbc_sources}")
  else()
    add_dependencies(odbc_tests tavrix-postgres)
    target_compile_definitions(odbc_tests PRIVATE TAVRIX_POSTGRES_RUN="$<TARGET_FILE:tavrix-postgres>")
  endif()
endif()
if(TARGET tavrix AND TARGET hostkit)
  # The module's tests open their trees through the host kit, as the suite does.
  tavrix_test_program(tavrix tavrix_module hostkit rq40 kvb40 berko wupa zept9 padreno gostu nux classlib runtime)
  tavrix_refuses_starts(tavrix_tests)
endif()
# The host kit, and through the module and the real program: a tree that a
# test opens through the kit is the tree that the suite opens.
if(TARGET hostkit AND TARGET tavrix AND TARGET treeconsole AND TARGET tavrix-suite)
  tavrix_test_program(host hostkit tavrix_module treeconsole console rq40 kvb40 berko wupa zept9 padreno gostu nux classlib runtime)
  target_sources(host_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/console/SuiteProcess.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/console/SuiteProcessWindows.cpp)
  add_dependencies(host_tests tavrix-suite)
endif()
# The tree console's own parts: its command language, and what a command
# costs beside many trees, through the module opened by the host kit.
if(TARGET treeconsole AND TARGET tavrix)
  tavrix_test_program(treeconsole treeconsole hostkit tavrix_module console rq40 kvb40 berko wupa zept9 padreno gostu nux
    classlib runtime)
endif()
if(TARGET console)
  if(WIN32)
    tavrix_test_program(console console runtime)
  else()
    # The terminal's tests drive the program through a pseudo-terminal
    # (forkpty); the end's tests hold the security database's lock as another
    # program would.
    tavrix_test_program(console console runtime util)
    find_package(SQLite3 REQUIRED)
    target_link_libraries(console_tests PRIVATE SQLite::SQLite3)
  endif()
  # The security database's tests through the program change the file as
  # another program would, with SQLite.
  target_link_libraries(console_tests PRIVATE SQLite::SQLite3 test_folders)
  # The console is tested through the real program, which runs from beside
  # the test program and loads the module from the build's lib folder.
  if(TARGET tavrix-suite)
    add_dependencies(console_tests tavrix-suite)
  endif()
  if(TARGET planted_module)
    add_dependencies(console_tests planted_module)
  endif()
  # What the program is to say of itself, the docs whose examples it runs, and
  # whether it was built with the desktop.
  target_compile_definitions(console_tests PRIVATE TAVRIX_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    TAVRIX_EXPECTED_VERSION="${PROJECT_VERSION}" TAVRIX_EXPECTED_COMMIT="${TAVRIX_COMMIT}"
    TAVRIX_SUITE_HAS_DESKTOP=$<TARGET_EXISTS:suitegui>)
endif()
# The suite with its rights on a database server: the real program against
# the tests' own PostgreSQL server (on Windows the one tavrix-postgres starts
# around each test), where the build reaches one.
if(TARGET tavrix-suite AND TARGET console AND NOT (WIN32 AND CMAKE_SIZEOF_VOID_P EQUAL 4))
  # Its tests change the server behind the suite's back through ODBC, as
  # another program would.
  tavrix_test_program(serversuite console test_odbc test_folders runtime POSTGRES)
  target_sources(serversuite_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/console/SuiteProcess.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/console/SuiteProcessWindows.cpp)
  add_dependencies(serversuite_tests tavrix-suite)
  target_compile_definitions(serversuite_tests PRIVATE TAVRIX_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
endif()
# Windows: suites of both builds on one server, run by the Linux build's
# program of those tests (which `make test-windows` builds first), with this
# build's suite under Wine beside the Linux one.
if(WIN32 AND TARGET tavrix-suite AND CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(TAVRIX_LINUX_SERVERSUITE ${PROJECT_SOURCE_DIR}/build/test/bin/serversuite_tests
    CACHE FILEPATH "The Linux program of the tests of suites of both builds on one server")
  foreach(mixed ARightSavedOnOneBuildShowsInTheNextTreeOfTheOther EightSuitesOfBothBuildsSavingAtOnce)
    add_test(NAME MixedBuilds.${mixed} COMMAND ${TAVRIX_LINUX_SERVERSUITE} --gtest_filter=MixedBuilds.${mixed})
    set_tests_properties(MixedBuilds.${mixed} PROPERTIES TIMEOUT 600
      ENVIRONMENT "TAVRIX_WINDOWS_SUITE=$<TARGET_FILE:tavrix-suite>;TAVRIX_WINE_LOADER=${TAVRIX_WINE_LOADER}")
  endforeach()
endif()
if(TARGET qtdisplay)
  # The Qt display's tests drive the real widgets with QtTest; the libraries
  # above it join as they are built, for the tests of the tree window itself.
  # Qt's platform accessibility is switched on in the tests that record what a
  # screen reader hears; that switch is only in Qt's private headers.
  set(qt_test_libraries qtdisplay Qt6::Test Qt6::GuiPrivate runtime)
  foreach(library suitegui hostkit tavrix_module rq40 kvb40 berko wupa zept9 padreno gostu nux classlib)
    if(TARGET ${library})
      list(APPEND qt_test_libraries ${library})
    endif()
  endforeach()
  tavrix_test_program(qt ${qt_test_libraries})
endif()
# The module in a program that installs no display: the runtime takes the
# desktop itself (the Qt display, from the library beside the runtime). The
# program links no display; each test is a process of its own, since the
# choice is made once per process. Linux's: on Windows the program of
# someone else's (tests/otherhost) is the test of the native desktop.
if(TARGET tavrix AND TARGET tavdesk AND TARGET qtdisplay)
  tavrix_test_program(desktop tavrix_module rq40 kvb40 berko wupa zept9 padreno gostu nux classlib runtime Qt6::Widgets
    DESKTOP)
  add_dependencies(desktop_tests tavdesk)
endif()
# Stress, faults and access properties, through the module, the siblings and
# the real host program. Under the thread sanitizer each stress test (suites
# named Stress...) runs several times over in one process, so that a rare
# interleaving has more chances to show; the tests know how many times
# (TAVRIX_STRESS_REPEAT) and share what they count in thread starts among the
# repetitions. Fault and property tests are deterministic and run once.
if(TARGET tavrix AND TARGET hostkit AND TARGET console)
  set(stress_repeat 1)
  if(TAVRIX_SANITIZER STREQUAL "thread")
    set(stress_repeat 5)
  endif()
  tavrix_test_program(stress tavrix_module hostkit rq40 kvb40 berko wupa zept9 padreno gostu nux classlib runtime console
    EXTRA_ARGS --gtest_repeat=${stress_repeat} FOR "Stress*")
  target_compile_definitions(stress_tests PRIVATE TAVRIX_STRESS_REPEAT=${stress_repeat})
  tavrix_refuses_starts(stress_tests)
  # The program's end is tested through the real program, found beside the
  # test program, where the build has it.
  if(TARGET tavrix-suite)
    target_sources(stress_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/console/SuiteProcess.cpp
      ${CMAKE_CURRENT_SOURCE_DIR}/console/SuiteProcessWindows.cpp)
    add_dependencies(stress_tests tavrix-suite)
  else()
    get_target_property(stress_sources stress_tests SOURCES)
    list(FILTER stress_sources EXCLUDE REGEX "/SuiteShutdownTest\\.cpp$")
    set_target_properties(stress_tests PROPERTIES SOURCES "${stress_sources}")
  endif()
endif()
# Windows: one scripted session through the Linux program (the `test`
# preset's, which `make test-windows` builds first) and through this one
# under Wine prints the same lines.
if(WIN32 AND TARGET tavrix-suite)
  set(TAVRIX_LINUX_SUITE ${PROJECT_SOURCE_DIR}/build/test/bin/tavrix-suite
    CACHE FILEPATH "The Linux program whose session the Windows one is compared with")
  add_test(NAME SameSession.LinuxAndWindowsPrintTheSameLines
    COMMAND ${PROJECT_SOURCE_DIR}/tests/support/same-session ${TAVRIX_LINUX_SUITE} ${TAVRIX_WINE_LOADER}
      $<TARGET_FILE:tavrix-suite> ${PROJECT_SOURCE_DIR}/tests/console/session.txt)
endif()
if(TARGET win32display AND TARGET tavrix AND TARGET hostkit)
  # The native display's tests drive the real common controls under Wine with
  # their own messages, on the tree window of the module, opened through the
  # host kit as the suite opens it.
  # The programs of one Wine server share one desktop, whose active window and
  # focus are one for all of them: the tests take turns with it.
  tavrix_test_program(win32 win32display hostkit tavrix_module rq40 kvb40 berko wupa zept9 padreno gostu nux classlib
    runtime PROPERTIES RESOURCE_LOCK wine_desktop)
  target_link_libraries(win32_tests PRIVATE oleacc ole32 oleaut32 mingw_zlib)
  # The file the suite's program icon is made of, compared with what the program holds.
  target_compile_definitions(win32_tests PRIVATE
    TAVRIX_APPLICATION_ICON_FILE="${PROJECT_SOURCE_DIR}/tavrix/images/tavrix.ico")
  if(TARGET tavrix-suite)
    add_dependencies(win32_tests tavrix-suite)
  endif()
  if(TARGET suitewin)
    target_link_libraries(win32_tests PRIVATE suitewin)
  endif()
endif()
# What the Properties of every Windows program and DLL show, and what the
# suite's manifest says (cmake/VersionInfo.cmake).
if(WIN32 AND TARGET tavrix-suite)
  tavrix_test_program(winversion runtime)
  target_link_libraries(winversion_tests PRIVATE version)
  target_compile_definitions(winversion_tests PRIVATE TAVRIX_EXPECTED_VERSION="${PROJECT_VERSION}"
    TAVRIX_EXPECTED_COPYRIGHT="${TAVRIX_COPYRIGHT}")
  foreach(target IN LISTS TAVRIX_INSTALLED_PROGRAMS TAVRIX_INSTALLED_LIBRARIES)
    if(TARGET ${target})
      add_dependencies(winversion_tests ${target})
    endif()
  endforeach()
endif()
if(TARGET win32_tests)
  # The picture of the tree window needs an X display under Wine: one program
  # apart, run by tests/support/wine-x-run with an Xvfb and a Wine server of
  # its own.
  file(GLOB win32_picture_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/win32picture/*.cpp)
  add_executable(win32_picture_tests ${win32_picture_sources})
  set_target_properties(win32_picture_tests PROPERTIES UNITY_BUILD OFF)
  target_link_libraries(win32_picture_tests PRIVATE win32display hostkit tavrix_module rq40 kvb40 berko wupa zept9
    padreno gostu nux classlib runtime GTest::gtest ole32)
  target_include_directories(win32_picture_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  tavrix_headers(win32_picture_tests tests)
  if(TARGET suitewin)
    target_link_libraries(win32_picture_tests PRIVATE suitewin)
  endif()
  add_test(NAME Win32Picture.TheTreeWindowOnAnXDisplay
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/support/wine-x-run ${TAVRIX_WINE_LOADER} $<TARGET_FILE:win32_picture_tests>)
  # The sessions of wine-x-run's prefix take turns (tests/otherhost too).
  set_tests_properties(Win32Picture.TheTreeWindowOnAnXDisplay PROPERTIES TIMEOUT 300 RESOURCE_LOCK wine_x_session)
  # The same windows at 144 dots per inch, in a prefix of its own made so.
  add_test(NAME Win32Picture.At144DotsPerInch
    COMMAND ${CMAKE_COMMAND} -E env TAVRIX_WINE_DPI=144 TAVRIX_WINE_X_PREFIX=${PROJECT_SOURCE_DIR}/build/wine-x-144
      ${CMAKE_CURRENT_SOURCE_DIR}/support/wine-x-run ${TAVRIX_WINE_LOADER} $<TARGET_FILE:win32_picture_tests>
      --gtest_filter=HighDpi.*)
  set_tests_properties(Win32Picture.At144DotsPerInch PROPERTIES TIMEOUT 300)
endif()
