# What both MinGW-w64 toolchain files share: Debian's posix-thread-model compilers for
# VEXILON_MINGW_TRIPLE (the win32 model has no std::thread in GCC 12), the libraries of that
# target only, and a static runtime.
set(CMAKE_SYSTEM_NAME Windows)

set(CMAKE_C_COMPILER ${VEXILON_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${VEXILON_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${VEXILON_MINGW_TRIPLE}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${VEXILON_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static")
