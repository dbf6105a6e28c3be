# Cross build for Windows (i686) with Debian's MinGW-w64.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(VEXILON_MINGW_TRIPLE i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/toolchain-mingw-common.cmake)

# No emulator: 32-bit programs cannot run on the build machines (the kernel runs no 32-bit
# code), so this build is compile-only.
