# Cross build for 64-bit Windows with Debian's mingw-w64 toolchain.
#
#   cmake -S . -B build-win -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
#   cmake --build build-win -j3
#   ctest --test-dir build-win          # runs the .exe files under wine
#
# Packages: g++-mingw-w64-x86-64 binutils-mingw-w64-x86-64 wine64 wine
# (.ci/install-windows-tools.sh installs them).

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(MINGW_TRIPLE x86_64-w64-mingw32)

# The -posix variants: the -win32 thread model has no std::thread/std::mutex.
set(CMAKE_C_COMPILER   ${MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER  ${MINGW_TRIPLE}-windres)

# Look for headers, libraries and packages only in the target sysroot and in
# the prefixes given for Windows files (CMAKE_PREFIX_PATH, as a variable or in
# the environment: an installed Windows package of the model library), for
# programs only on the build machine. A prefix is searched as it is only when
# it is a root itself; any other would be looked for under the sysroot.
set(CMAKE_FIND_ROOT_PATH /usr/${MINGW_TRIPLE} ${CMAKE_PREFIX_PATH})
if(DEFINED ENV{CMAKE_PREFIX_PATH})
  string(REPLACE ":" ";" qz_environment_prefixes "$ENV{CMAKE_PREFIX_PATH}")
  list(APPEND CMAKE_FIND_ROOT_PATH ${qz_environment_prefixes})
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Link libgcc, libstdc++ and winpthread statically so the DLLs and EXEs need
# nothing beyond system DLLs (KERNEL32, msvcrt). Pass
# -DMINGW_STATIC_RUNTIME=OFF to link the runtime DLLs instead; then wine needs
# WINEPATH pointing at their directories (see the note below).
if(NOT DEFINED MINGW_STATIC_RUNTIME)
  set(MINGW_STATIC_RUNTIME ON)
endif()
if(MINGW_STATIC_RUNTIME)
  set(CMAKE_EXE_LINKER_FLAGS_INIT    "-static")
  set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")
  set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static")
endif()
# Runtime DLL directories for a dynamic build:
#   WINEPATH="/usr/lib/gcc/x86_64-w64-mingw32/12-posix;/usr/x86_64-w64-mingw32/lib"

# Run target programs (tests, gtest discovery) under wine. wine64 is called
# directly: the /usr/bin/wine wrapper complains about a missing wine32.
# WINEPREFIX is taken from the environment (default ~/.wine); the first run in
# a new prefix creates it, which takes several seconds.
find_program(WINE_EXECUTABLE NAMES wine64 wine PATHS /usr/lib/wine)
if(WINE_EXECUTABLE)
  set(CMAKE_CROSSCOMPILING_EMULATOR
      env WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml= ${WINE_EXECUTABLE})
else()
  message(WARNING "wine not found: Windows test programs cannot be run here")
endif()
