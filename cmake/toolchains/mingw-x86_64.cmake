# Windows, 64 bits, cross-compiled with MinGW-w64 (the `windows` preset).
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(TAVRIX_MINGW_TRIPLE x86_64-w64-mingw32)
set(TAVRIX_WINE_LOADER /usr/lib/wine/wine64)
include(${CMAKE_CURRENT_LIST_DIR}/MinGW.cmake)
