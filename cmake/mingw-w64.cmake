# Cross-compiles TULVE's core and tulve-cli for 64-bit Windows with Debian's
# MinGW-w64 (package g++-mingw-w64-x86-64-posix, the flavour with POSIX
# threads, which std::thread needs):
#   cmake -S . -B build/windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DTULVE_BUILD_GUI=OFF
# The C++ runtime, libgcc and winpthread are linked into the programs, so that
# tulve-cli.exe runs alone, without DLLs beside it. The programs run under Wine
# for the tests (CMAKE_CROSSCOMPILING_EMULATOR).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(TULVE_MINGW_PREFIX x86_64-w64-mingw32)
find_program(CMAKE_C_COMPILER NAMES ${TULVE_MINGW_PREFIX}-gcc-posix ${TULVE_MINGW_PREFIX}-gcc REQUIRED)
find_program(CMAKE_CXX_COMPILER NAMES ${TULVE_MINGW_PREFIX}-g++-posix ${TULVE_MINGW_PREFIX}-g++
  REQUIRED)
find_program(CMAKE_RC_COMPILER NAMES ${TULVE_MINGW_PREFIX}-windres)

# Libraries and headers of the target come from the MinGW tree; Boost.Math,
# which is headers only, from the host (added in the project's CMakeLists.txt).
set(CMAKE_FIND_ROOT_PATH /usr/${TULVE_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# Debian's wine64 package keeps its loader out of PATH.
find_program(TULVE_WINE NAMES wine64 wine PATHS /usr/lib/wine)
if(TULVE_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${TULVE_WINE})
endif()
