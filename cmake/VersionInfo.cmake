# Every Windows program and DLL of the build carries version information, as
# its Properties show it under Details: the project's version as file and
# product version, the product's name, what the file is and the copyright.
# tavrix_version_info() gives it to each, at the end of the top
# CMakeLists.txt once every target exists; a test reads it back through the
# system's own functions (tests/winversion/).

# What each file is. A test program <layer>_tests is the tests of its layer.
set(tavrix_descriptions
  tavrix-suite "TAVRIX suite: the administration tree's host program"
  runtime "TAVRIX window and thread runtime"
  platform "TAVRIX runtime: what it asks of the operating system"
  platform_refusing "TAVRIX runtime: what it asks of the operating system, the tests' build"
  classlib "TAVRIX window-manager class library"
  rq40 "TAVRIX shared data of the suite (RQ40)"
  kvb40 "TAVRIX system services of the suite (KVB40)"
  berko "TAVRIX administration procedures (BERKO)"
  wupa "TAVRIX document formats (WUPA)"
  zept9 "TAVRIX administrative structures (ZEPT9)"
  padreno "TAVRIX references of multiple relations (PADRENO)"
  gostu "TAVRIX policies tree (GOSTU)"
  nux "TAVRIX help of the suite (NUX)"
  tavrix "TAVRIX administration tree module"
  tavdesk "TAVRIX desktop display: the native windows"
  otherhost "TAVRIX example: a program of someone else's that shows the tree"
  wintool "TAVRIX tests: the window tool"
  test_procedures "TAVRIX tests: procedures of the tests")
# A stranger's DLL, planted for the tests, is no file of ours.
set(tavrix_strangers planted_module)

function(tavrix_targets_below folder out)
  get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(folders DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
  foreach(child IN LISTS folders)
    tavrix_targets_below(${child} below)
    list(APPEND targets ${below})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

function(tavrix_version_info)
  tavrix_targets_below(${PROJECT_SOURCE_DIR} targets)
  set(major ${PROJECT_VERSION_MAJOR})
  set(minor ${PROJECT_VERSION_MINOR})
  set(patch ${PROJECT_VERSION_PATCH})
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    get_target_property(source ${target} SOURCE_DIR)
    # GoogleTest's own libraries, built from Debian's source, are static.
    if(NOT type MATCHES "^(EXECUTABLE|SHARED_LIBRARY)$" OR target IN_LIST tavrix_strangers
       OR NOT source MATCHES "^${PROJECT_SOURCE_DIR}/")
      continue()
    endif()
    list(FIND tavrix_descriptions ${target} at)
    if(at GREATER_EQUAL 0)
      math(EXPR at "${at} + 1")
      list(GET tavrix_descriptions ${at} description)
    elseif(target MATCHES "^(.*)_tests$")
      set(description "TAVRIX tests: ${CMAKE_MATCH_1}")
    else()
      message(FATAL_ERROR "${target} has no description in cmake/VersionInfo.cmake")
    endif()
    get_target_property(internal_name ${target} OUTPUT_NAME)
    if(NOT internal_name)
      set(internal_name ${target})
    endif()
    if(type STREQUAL "EXECUTABLE")
      set(file_type VFT_APP)
      set(file_name ${internal_name}.exe)
    else()
      set(file_type VFT_DLL)
      set(file_name ${internal_name}.dll)
    endif()
    set(resource ${PROJECT_BINARY_DIR}/version-info/${target}.rc)
    configure_file(${PROJECT_SOURCE_DIR}/cmake/VersionInfo.rc.in ${resource} @ONLY)
    target_sources(${target} PRIVATE ${resource})
  endforeach()
endfunction()
