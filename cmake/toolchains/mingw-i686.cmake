# Windows, 32 bits, cross-compiled with MinGW-w64 (the `windows32` preset).
# Its programs need Wine's 32-bit half (wine32, of the i386 architecture).
set(CMAKE_SYSTEM_PROCESSOR i686)
set(TAVRIX_MINGW_TRIPLE i686-w64-mingw32)
set(TAVRIX_WINE_LOADER /usr/bin/wine)
include(${CMAKE_CURRENT_LIST_DIR}/MinGW.cmake)
