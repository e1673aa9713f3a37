# Cross build for Windows on x86-64 with mingw-w64:
#   cmake -S . -B build-windows -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake
# The posix thread variant of the compiler: the win32 variant has no std::mutex. Everything is
# linked statically, so tolmarix.dll and the test programs need only the system's DLLs. Test
# programs run under wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(TOLMARIX_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${TOLMARIX_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TOLMARIX_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${TOLMARIX_MINGW_TRIPLE}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${TOLMARIX_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")

find_program(TOLMARIX_WINE wine)
if(TOLMARIX_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${TOLMARIX_WINE})
else()
  message(WARNING "wine not found: the Windows test programs build but cannot run here")
endif()
