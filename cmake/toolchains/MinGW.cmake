# What both Windows toolchains share: MinGW-w64's cross compiler of the posix
# thread model (std::thread works), looking for libraries and headers only
# under the target's own root, and Wine to run what the build made. Included by
# the toolchain file of each target, which sets TAVRIX_MINGW_TRIPLE, the
# processor and the Wine loader first.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_CXX_COMPILER ${TAVRIX_MINGW_TRIPLE}-g++-posix)
set(CMAKE_C_COMPILER ${TAVRIX_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_RC_COMPILER ${TAVRIX_MINGW_TRIPLE}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${TAVRIX_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# ctest runs every test program through this: Wine, with the program's output
# read as Linux text (tests/support/wine-run).
get_filename_component(tavrix_source ${CMAKE_CURRENT_LIST_DIR}/../.. ABSOLUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR ${tavrix_source}/tests/support/wine-run ${TAVRIX_WINE_LOADER})
